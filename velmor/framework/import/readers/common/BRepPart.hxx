// A part made from one OCCT shape.
#ifndef VELMOR_IMPORT_BREPPART_HXX
#define VELMOR_IMPORT_BREPPART_HXX

#include <velmor/ModelData_Part.hxx>

class TopoDS_Shape;

namespace velmor::internal {

/// A part whose B-rep holds shape: one body per top-level member when shape
/// is a compound (placed as in the compound), else shape as its one body.
ModelData_Part MakeBRepPart(const TopoDS_Shape& shape, const Base_UTF16String& name);

/// True when shape holds at least one vertex or face, i.e. something to draw.
bool HasGeometry(const TopoDS_Shape& shape);

} // namespace velmor::internal

#endif
