// Small models built in code, for tests of the framework and its plug-ins.
#ifndef VELMOR_TESTSUPPORT_MODELBUILDER_HXX
#define VELMOR_TESTSUPPORT_MODELBUILDER_HXX

#include <velmor/ModelData_Assembly.hxx>
#include <velmor/ModelData_Drawing.hxx>
#include <velmor/ModelData_Instance.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PMISavedView.hxx>
#include <velmor/ModelData_PMITable.hxx>
#include <velmor/ModelData_Part.hxx>

#include <TopoDS_Shape.hxx>
#include <gp_Trsf.hxx>

#include <string>
#include <vector>

namespace velmor {
namespace testsupport {

/// Solid box from the origin to (dx, dy, dz).
TopoDS_Shape MakeBoxShape(double dx, double dy, double dz);

/// B-rep representation holding one box body.
ModelData_BRepRepresentation MakeBoxBRep(double dx, double dy, double dz);

/// Poly representation of a box from the origin to (dx, dy, dz): 8 points,
/// 12 outward-facing triangles, no normals; coloured when color is given.
ModelData_PolyRepresentation MakeBoxPoly(double dx, double dy, double dz,
                                         const std::string& name = std::string());
ModelData_PolyRepresentation MakeBoxPoly(double dx, double dy, double dz,
                                         const ModelData_Color& color);

/// Part with a B-rep box only.
ModelData_Part MakeBoxPart(const std::string& name, double dx = 10, double dy = 10, double dz = 10);

/// Part with a poly box registered under mask (0x10, 0x20 or 0x40) and no B-rep.
ModelData_Part MakePolyPart(const std::string& name, double dx = 10, double dy = 10, double dz = 10,
                            ModelData_RepresentationMask mask = ModelData_RM_FinePoly);

/// Translation by (x, y, z).
gp_Trsf Translation(double x, double y, double z);

/// Assembly with one instance per element, each translated by (i * step, 0, 0).
ModelData_Assembly MakeAssembly(const std::string& name,
                                const std::vector<ModelData_SceneGraphElement>& elements,
                                double step = 20.0);

/// Model whose roots are the given elements.
ModelData_Model MakeModel(const std::vector<ModelData_SceneGraphElement>& roots,
                          const std::string& name = std::string());

/// "Assembly" holding two instances of one B-rep box part ("Box") and one
/// instance of a poly-only part ("Mesh").
ModelData_Model MakeMixedAssemblyModel();

/// Camera looking from location at target with up.
ModelData_PMICamera MakeCamera(const ModelData_Point& location, const ModelData_Point& target,
                               const ModelData_Direction& up = ModelData_Direction(0, 0, 1));

/// Graphical element drawn as a closed square frame of side size in the
/// plane z = height, with its lower-left corner at (x, y).
ModelData_PMIGraphicalElement MakeFrameElement(const std::string& name, double x, double y,
                                               double height, double size = 5.0);

/// Saved view with `elements` frame elements (named "<name>.<i>") followed
/// by `nullElements` null ones, and the given camera (null allowed).
ModelData_PMISavedView MakeSavedView(const std::string& name, int elements,
                                     const ModelData_PMICamera& camera = ModelData_PMICamera(),
                                     int nullElements = 0);

/// Table holding the views in order (null views allowed).
ModelData_PMITable MakePMITable(const std::vector<ModelData_PMISavedView>& views);

/// Drawing with `sheets` A4-landscape sheets named "Sheet <i>"; sheet i holds
/// a border polyline, i + 1 lines and one circle.
ModelData_Drawing MakeDrawing(int sheets);

} // namespace testsupport
} // namespace velmor

#endif
