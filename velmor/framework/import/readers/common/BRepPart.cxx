#include "BRepPart.hxx"

#include <velmor/ModelData_Body.hxx>

#include <TopExp_Explorer.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shape.hxx>

namespace velmor::internal {

ModelData_Part MakeBRepPart(const TopoDS_Shape& shape, const Base_UTF16String& name) {
    ModelData_BRepRepresentation brep(Base_PublicObject::initialized);
    if (shape.ShapeType() == TopAbs_COMPOUND) {
        // The iterator composes the compound's placement into each member.
        for (TopoDS_Iterator member(shape); member.More(); member.Next()) {
            brep.AddBody(ModelData_Body(member.Value()));
        }
    }
    if (brep.NumberOfBodies() == 0) {
        brep.AddBody(ModelData_Body(shape));
    }
    return ModelData_Part(brep, name);
}

bool HasGeometry(const TopoDS_Shape& shape) {
    // Faces of meshes (glTF, OBJ) hold triangles without vertices.
    return !shape.IsNull() && (TopExp_Explorer(shape, TopAbs_VERTEX).More() ||
                               TopExp_Explorer(shape, TopAbs_FACE).More());
}

} // namespace velmor::internal
