// What the importer reads of a file besides its shapes.
#ifndef VELMOR_MODELDATA_READOPTIONS_HXX
#define VELMOR_MODELDATA_READOPTIONS_HXX

namespace velmor {

/// What ModelData_ModelReader reads of a file besides its shapes, assembly
/// structure and names. A default-made value reads everything the file has;
/// a caller turns off what it will not use, and the reader skips the work.
struct ModelData_ReadOptions {
    /// Colours and transparency, as appearances.
    bool colors = true;
    /// PMI: the saved views of STEP AP242 files, with their cameras and
    /// annotations. Translating GD&T and saved views takes a large share of
    /// the time on big files; a caller that does not draw them turns this
    /// off.
    bool pmi = true;
    /// Files a model refers to (glTF buffers and images, OBJ material
    /// libraries and textures) are read only from the model's folder and
    /// the folders below it, links followed, unless this is true. Whatever
    /// it is, only regular files are read, never the standard input.
    bool allowReferencesOutsideFolder = false;
};

} // namespace velmor

#endif
