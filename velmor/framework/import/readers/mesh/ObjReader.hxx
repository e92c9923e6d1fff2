// The OBJ reader of the mesh module.
#ifndef VELMOR_IMPORT_OBJREADER_HXX
#define VELMOR_IMPORT_OBJREADER_HXX

#include "FormatReader.hxx"

namespace velmor::internal {

/// Roots of an .obj file and its material libraries, or the reason there
/// are none.
ImportResult ReadObj(const ImportFile& file, const ModelData_ReadOptions& options);

} // namespace velmor::internal

#endif
