#include "XdeDocument.hxx"

#include "NestingLimits.hxx"
#include "XdeModelBuilder.hxx"

#include <Standard_ErrorHandler.hxx>
#include <Standard_Failure.hxx>

namespace velmor::internal {

namespace {
/// One attempt. parsed and threw tell whether the file was parsed and
/// whether OCCT failed after that; they live in the caller, as this frame's
/// own variables are not reliable after a fault jumps back.
ImportResult TryOnce(const char* formatName, const XdeAttempt& attempt, const XdeReadOnce& readOnce,
                     bool& parsed, bool& threw) {
    ImportResult result;
    try {
        // A fault jumps back here and skips the destructors of what the
        // reading made: RAII that must run lives outside this block.
        OCC_CATCH_SIGNALS
        result = readOnce(attempt.extras, parsed);
    } catch (const Standard_Failure&) {
        result = ImportResult::Failure(MalformedText(formatName));
        threw = true;
    }
    return result;
}
} // namespace

std::string MalformedText(const char* formatName) {
    return std::string("malformed ") + formatName + " file";
}

ImportResult ReadWithFallbacks(const char* formatName, const std::vector<XdeAttempt>& ladder,
                               const XdeReadOnce& readOnce) {
    ImportResult result;
    for (const XdeAttempt& attempt : ladder) {
        bool parsed = false;
        bool threw = false;
        result = TryOnce(formatName, attempt, readOnce, parsed, threw);
        if (!result.error && attempt.leftOut != nullptr) {
            result.warnings.insert(result.warnings.begin(),
                                   std::string("OCCT's translator failed on the file's extras; it "
                                               "was read again without ") +
                                       attempt.leftOut);
        }
        if (!parsed || !threw) {
            break;
        }
    }
    return result;
}

ImportResult RootsOfDocument(const Handle(TDocStd_Document) & doc, const char* formatName,
                             bool colors, const ShapeColours* fileColours) {
    ImportResult result;
    XdeModelBuilder builder(doc, colors, fileColours);
    result.roots = builder.Roots();
    result.warnings = builder.Warnings();
    if (builder.IsTooDeep()) {
        result.roots.clear();
        result.error = MalformedText(formatName) + ": assemblies nested more than " +
                       std::to_string(theMaxNesting) + " levels deep";
    } else if (result.roots.empty()) {
        result.error = "no geometry in the file";
    }
    return result;
}

} // namespace velmor::internal
