// Limits on nesting in files, so crafted files cannot exhaust the stack.
#ifndef VELMOR_IMPORT_NESTINGLIMITS_HXX
#define VELMOR_IMPORT_NESTINGLIMITS_HXX

class TopoDS_Shape;

namespace velmor::internal {

/// Deepest nesting accepted for lists (STEP), compounds and assemblies. OCCT
/// reads, meshes and frees nested structures recursively (and some of it in
/// quadratic time); real models stay far below this.
constexpr int theMaxNesting = 500;

/// True when compounds inside shape nest deeper than theMaxNesting.
bool HasTooDeepCompounds(const TopoDS_Shape& shape);

/// Drops shape without OCCT's recursive release, which overflows the stack
/// on deeply nested compounds. Other holders of its parts lose them too.
void ReleaseIteratively(TopoDS_Shape& shape);

} // namespace velmor::internal

#endif
