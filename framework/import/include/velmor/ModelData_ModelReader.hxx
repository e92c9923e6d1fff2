// Reads CAD files (STEP, IGES, BREP, STL) into a framework model.
#ifndef VELMOR_MODELDATA_MODELREADER_HXX
#define VELMOR_MODELDATA_MODELREADER_HXX

#include <velmor/Base_UTF16String.hxx>

namespace velmor {
class ModelData_Model;

/// Importer of CAD files, chosen by the file name's extension (any case):
/// - ".step", ".stp": assemblies, instances with their placements and names,
///   parts with a B-rep representation;
/// - ".iges", ".igs": parts with a B-rep representation;
/// - ".brep", ".rle": one part with a B-rep representation;
/// - ".stl" (ASCII or binary): one part with a poly representation under
///   mask 0x10, no B-rep.
/// A part's bodies are the top-level members of its shape when that is a
/// compound, else the shape itself. Nothing is written to standard output.
/// Some malformed files make OCCT's translators fault; in a process that
/// turned on OCCT's signal handling (OSD::SetSignal) such faults are caught
/// and the file is reported as malformed.
class VELMOR_CORE_EXPORT ModelData_ModelReader {
public:
    ModelData_ModelReader() = default;

    /// Reads path and appends the file's roots to model. On failure returns
    /// false, leaves model unchanged and explains why in ErrorText().
    bool Read(const Base_UTF16String& path, ModelData_Model& model);

    /// One-line reason of the last failure (empty after a success).
    const Base_UTF16String& ErrorText() const { return myErrorText; }

    /// True when path has an extension this reader handles.
    static bool IsSupported(const Base_UTF16String& path);

private:
    Base_UTF16String myErrorText;
};

} // namespace velmor

#endif
