// Reads CAD files (STEP, IGES, BREP, STL, glTF, OBJ) into a framework model.
#ifndef VELMOR_MODELDATA_MODELREADER_HXX
#define VELMOR_MODELDATA_MODELREADER_HXX

#include <velmor/Base_UTF16String.hxx>
#include <velmor/Import_Macros.hxx>
#include <velmor/ModelData_ReadOptions.hxx>

#include <string>
#include <vector>

namespace velmor {
class ModelData_Model;

/// Importer of CAD files, chosen by the file name's extension (any case):
/// - ".step", ".stp": assemblies, instances with their placements and names,
///   parts with a B-rep representation; colours (with transparency) as
///   appearances of assemblies, instances, parts, bodies and faces; the
///   saved views of STEP AP242 files as a PMI table on the first root (see
///   below; only when the options ask for PMI);
/// - ".iges", ".igs": parts with a B-rep representation and their colours;
/// - ".brep", ".rle": one part with a B-rep representation;
/// - ".stl" (ASCII or binary): one part with a poly representation under
///   mask 0x10, no B-rep;
/// - ".gltf", ".glb" (glTF 2.0), ".obj": a part per glTF mesh or OBJ group
///   with a poly representation under mask 0x10 (a triangle, line or point
///   set per primitive or material, with normals, texture coordinates and
///   point colours where the file has them; the material's base colour and
///   texture on the set), assemblies and instances for glTF nodes. Their +Y
///   up becomes +Z up and their front (+Z) faces +Y, the side the default
///   view looks at; glTF's metres become millimetres. Referenced files are
///   read only as the options allow (see ModelData_ReadOptions). What is
///   read, refused and ignored: framework/import/readers/mesh/README.md.
/// Colours are read only when the options ask for them.
/// A part's bodies are the top-level members of its shape when that is a
/// compound, else the shape itself. Nothing is written to standard output.
///
/// Saved views: each becomes a ModelData_PMISavedView with its name, its
/// camera (projection point, view and up directions, perspective or
/// parallel, view window) and one graphical element per annotation it
/// shows that has a presentation (polylines in the annotation's colour).
/// Items of a file that cannot be used (a malformed colour, a camera with a
/// zero or parallel up direction, an empty view, annotation geometry that
/// cannot be placed) are left out with one warning each through
/// Base_Logger::GlobalInstance(); the read still succeeds.
/// Some malformed files make OCCT's translators fault; in a process that
/// turned on OCCT's signal handling (OSD::SetSignal) such faults are caught
/// and the file is reported as malformed.
///
/// The file opened is exactly the name's bytes (see Base_FileName); messages
/// show the name with Base_FileName::ToDisplayText.
///
/// Each format is read by a module of its own beside the importer library
/// (libVelmorImportStep, libVelmorImportIges, libVelmorImportMesh for glTF
/// and OBJ, libVelmorImportBRep, libVelmorImportStl, each with OCCT's
/// translator of its format), loaded by the first read of such a file and
/// kept until the process ends. A reader that cannot be loaded fails the
/// read: "the STEP reader cannot be loaded (<the system's reason>)".
///
/// Threads: any number of readers may run at once on different threads,
/// each with its own reader object and target model. OCCT's STEP and IGES
/// translators are not re-entrant, so those reads are serialised inside the
/// framework (one STEP or IGES file is translated at a time in the process;
/// the others wait); BREP, STL, glTF and OBJ reads run in parallel. One reader object
/// or one model must not be used by two threads at once.
class VELMOR_IMPORT_EXPORT ModelData_ModelReader {
public:
    /// A format this reader reads, for help texts.
    struct SupportedFormat {
        /// Upper-case name, e.g. "STEP".
        Base_UTF16String name;
        /// Its extensions in lower case with the dot, e.g. ".step", ".stp".
        std::vector<Base_UTF16String> extensions;
    };

    ModelData_ModelReader() = default;

    /// Reads path and appends the file's roots to model, with what options
    /// ask for besides the shapes. On failure returns false, leaves model
    /// unchanged and explains why in ErrorText().
    bool Read(const Base_UTF16String& path, ModelData_Model& model,
              const ModelData_ReadOptions& options);

    /// Reads everything the file has (default ModelData_ReadOptions).
    bool Read(const Base_UTF16String& path, ModelData_Model& model);

    /// One line on the last failure, FailureText(path, reason) (empty after
    /// a success).
    const Base_UTF16String& ErrorText() const { return myErrorText; }

    /// The sentence of a failure to read path: "cannot read \"<path>\":
    /// <reason>", the name shown with Base_FileName::ToDisplayText. Callers
    /// that fail to read a file by other means (a reading process that
    /// crashed) say so with it too, so every such line has one shape.
    static Base_UTF16String FailureText(const Base_UTF16String& path, const std::string& reason);

    /// True when path has an extension this reader handles.
    static bool IsSupported(const Base_UTF16String& path);

    /// Every format this reader handles, in the order help texts list them.
    static std::vector<SupportedFormat> SupportedFormats();

    /// Loads the reader of path's format now rather than at the first Read
    /// of such a file: a program that reads in processes it forks calls this
    /// first, so that they share the loaded reader instead of each loading
    /// it. False when the format is not supported or its reader cannot be
    /// loaded (Read then says why).
    static bool PrepareReaderFor(const Base_UTF16String& path);

private:
    Base_UTF16String myErrorText;
};

} // namespace velmor

#endif
