// Reading a file through an XDE document: what the STEP, IGES, glTF and OBJ
// readers share.
#ifndef VELMOR_IMPORT_XDEDOCUMENT_HXX
#define VELMOR_IMPORT_XDEDOCUMENT_HXX

#include "FormatReader.hxx"
#include "ShapeColours.hxx"

#include <TDocStd_Document.hxx>

#include <functional>
#include <vector>

namespace velmor::internal {

/// What one reading of a file takes besides shapes, names and structure.
struct XdeExtras {
    bool colors = true;
    bool pmi = true;
};

/// One rung of a reader's ladder: the extras to read, and what a read that
/// had to come down to this rung left out ("its colours"; null on the first
/// rung).
struct XdeAttempt {
    XdeExtras extras;
    const char* leftOut;
};

/// One reading of the file with extras, into a document of its own; parsed
/// turns true once the file is parsed, so that a fault after it is known to
/// be the translator's.
using XdeReadOnce = std::function<ImportResult(const XdeExtras& extras, bool& parsed)>;

/// Reads with the ladder's first rung, and with the next one each time OCCT's
/// translator faults (an exception, or a signal in a process that turned on
/// OCCT's signal handling) on a file it parsed: the shapes without extras
/// rather than nothing. A fault makes the file "malformed <format> file".
/// A read that had to come down starts with a warning that names what it
/// left out.
ImportResult ReadWithFallbacks(const char* formatName, const std::vector<XdeAttempt>& ladder,
                               const XdeReadOnce& readOnce);

/// The roots of a translated document with the builder's warnings
/// (XdeModelBuilder; colours only when colors is true, with fileColours
/// over the document's own); the reason when it holds nothing to draw, or
/// assemblies nested deeper than theMaxNesting.
ImportResult RootsOfDocument(const Handle(TDocStd_Document) & doc, const char* formatName,
                             bool colors, const ShapeColours* fileColours = nullptr);

/// "malformed STEP file" and the like.
std::string MalformedText(const char* formatName);

} // namespace velmor::internal

#endif
