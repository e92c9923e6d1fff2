// The glTF reader of the mesh module.
#ifndef VELMOR_IMPORT_GLTFREADER_HXX
#define VELMOR_IMPORT_GLTFREADER_HXX

#include "FormatReader.hxx"

namespace velmor::internal {

/// Roots of a .gltf or .glb file (glTF 2.0), or the reason there are none.
ImportResult ReadGltf(const ImportFile& file, const ModelData_ReadOptions& options);

} // namespace velmor::internal

#endif
