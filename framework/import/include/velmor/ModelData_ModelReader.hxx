// Reads CAD files (STEP, IGES, BREP, STL) into a framework model.
#ifndef VELMOR_MODELDATA_MODELREADER_HXX
#define VELMOR_MODELDATA_MODELREADER_HXX

#include <velmor/Base_UTF16String.hxx>

#include <vector>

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
///
/// The file opened is exactly the name's bytes (see Base_FileName); messages
/// show the name with Base_FileName::ToDisplayText.
///
/// Threads: any number of readers may run at once on different threads,
/// each with its own reader object and target model. OCCT's STEP and IGES
/// translators are not re-entrant, so those reads are serialised inside the
/// framework (one STEP or IGES file is translated at a time in the process;
/// the others wait); BREP and STL reads run in parallel. One reader object
/// or one model must not be used by two threads at once.
class VELMOR_CORE_EXPORT ModelData_ModelReader {
public:
    /// A format this reader reads, for help texts.
    struct SupportedFormat {
        /// Upper-case name, e.g. "STEP".
        Base_UTF16String name;
        /// Its extensions in lower case with the dot, e.g. ".step", ".stp".
        std::vector<Base_UTF16String> extensions;
    };

    ModelData_ModelReader() = default;

    /// Reads path and appends the file's roots to model. On failure returns
    /// false, leaves model unchanged and explains why in ErrorText().
    bool Read(const Base_UTF16String& path, ModelData_Model& model);

    /// One-line reason of the last failure (empty after a success).
    const Base_UTF16String& ErrorText() const { return myErrorText; }

    /// True when path has an extension this reader handles.
    static bool IsSupported(const Base_UTF16String& path);

    /// Every format this reader handles, in the order help texts list them.
    static std::vector<SupportedFormat> SupportedFormats();

private:
    Base_UTF16String myErrorText;
};

} // namespace velmor

#endif
