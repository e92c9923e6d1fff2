// Parts of shapes that are triangle meshes only (glTF, OBJ).
#ifndef VELMOR_IMPORT_MESHPART_HXX
#define VELMOR_IMPORT_MESHPART_HXX

#include <velmor/ModelData_Part.hxx>

#include <functional>
#include <optional>

class TopoDS_Shape;

namespace velmor::internal {

/// True when the shape has faces and none of them has a surface: a mesh
/// read from a mesh format, which the B-rep mesher could not triangulate.
bool IsMeshOnly(const TopoDS_Shape& shape);

/// A part whose poly representation (under mask 0x10) holds the faces'
/// triangles, with their normals where the mesh has them, one triangle set
/// per colour: a face takes the colour faceColor gives it, else none (the
/// part's colour then applies). A null part when a vertex coordinate is not
/// a finite number.
ModelData_Part MakeMeshPart(
    const TopoDS_Shape& shape, const Base_UTF16String& name,
    const std::function<std::optional<ModelData_Color>(const TopoDS_Shape& face)>& faceColor);

} // namespace velmor::internal

#endif
