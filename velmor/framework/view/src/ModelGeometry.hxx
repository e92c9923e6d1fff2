#pragma once

#include "RenderGeometry.hxx"

class TopoDS_Shape;

namespace velmor {
class ModelAlgo_BRepMesherParameters;
class ModelData_BRepRepresentation;
class ModelData_DrawingSheet;
class ModelData_PMIGraphicalElement;
class ModelData_PolyRepresentation;
} // namespace velmor

namespace velmor::internal {

/// Faces (smooth normals, orientation respected) and edges of a shape,
/// triangulated with the mesher settings (deflection relative to size).
/// Faces and free edges carry no colour: they take the inherited one.
NodeGeometry TessellateShape(const TopoDS_Shape& shape,
                             const ModelAlgo_BRepMesherParameters& parameters);

/// The same for the bodies of a B-rep, faces grouped by the colour that
/// the appearances of their body and sub-shapes give them (the nearest
/// wins); free edges likewise take curve colours. Face boundaries are
/// DefaultEdgeColor.
NodeGeometry TessellateBRep(const ModelData_BRepRepresentation& brep,
                            const ModelAlgo_BRepMesherParameters& parameters);

class SharedTextures;

/// Every triangle, line and point set of a poly representation, with its
/// normals, colours, texture coordinates and texture (converted through
/// textures).
NodeGeometry PolyGeometry(const ModelData_PolyRepresentation& representation,
                          SharedTextures& textures);

/// The polylines of a PMI element in its colour.
NodeGeometry PmiGeometry(const ModelData_PMIGraphicalElement& element);

/// White paper of a sheet with a border, in the plane z = 0.
NodeGeometry SheetPaperGeometry(const ModelData_DrawingSheet& sheet);

/// The curves of a sheet, in the plane z = 0.
NodeGeometry SheetCurvesGeometry(const ModelData_DrawingSheet& sheet);

} // namespace velmor::internal
