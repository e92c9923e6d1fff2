// STEP and IGES files through an XDE document: what the two readers share.
#ifndef VELMOR_IMPORT_IMPORTXDE_HXX
#define VELMOR_IMPORT_IMPORTXDE_HXX

#include "Importers.hxx"
#include "StepFacts.hxx"

#include <TDocStd_Document.hxx>

#include <string>

namespace velmor::internal {

/// What to read besides shapes, names and structure.
struct XdeExtras {
    bool colors = true;
    bool pmi = true;
};

enum class XdeRead { Done, Malformed, NoShape };

/// Reads the file at path into doc with OCCT's translator of one format;
/// parsed turns true once the file is parsed, so that a failure after it is
/// known to be the translator's. facts: what the file says that the
/// translation loses (STEP only).
using XdeReadFunction = XdeRead (*)(const std::string& path, const XdeExtras& extras,
                                    Handle(TDocStd_Document) & doc, bool& parsed, StepFacts& facts);

/// The file's roots read with readFile (STEP or IGES, as format says), with
/// assembly structure, names, colours and (STEP) saved views. Holds the
/// translator lock (TranslatorLock.hxx) while OCCT's translator works; when
/// the translator fails on the colours or PMI of a file it parsed, the file
/// is read again without them, with a warning.
ImportResult ImportXde(ImportFormat format, const ImportFile& file, XdeReadFunction readFile);

} // namespace velmor::internal

#endif
