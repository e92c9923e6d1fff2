/*
 * Matches file names against lists of ASCII extensions by comparing the end of the UTF-16 name
 * with each extension, folding only A-Z to lower case. Reading and writing recognition share that
 * check, differing in the list they ask for; the writer-only recognizer reports no file as
 * readable.
 */
#include <velmor/Base_ConverterExportedFactory.hxx>
#include <velmor/Base_FileFormatRecognizer.hxx>
#include <velmor/Base_WriterFileFormatRecognizer.hxx>

namespace velmor {
namespace internal {

namespace {
// Only A-Z are folded; other units compare exactly, so non-ASCII letters must match in case.
char16_t LowerAscii(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c - u'A' + u'a') : c;
}
} // namespace

// Example: name "a.STP" (5 units) and extension ".stp" (4): offset 1, each unit lowers to match,
// true. A name of ".stp" alone has the same length as the extension and is skipped.
bool Base_FileFormatRecognizer::EndsWithExtension(const Base_UTF16String& name,
                                                  const ExtensionList& extensions) {
    const Base_UTF16String::Storage& units = name.Units();
    for (const Base_ByteString& extension : extensions) {
        // Extensions are ASCII; a name must have something before the dot.
        if (extension.empty() || units.size() <= extension.size()) {
            continue;
        }
        const std::size_t offset = units.size() - extension.size();
        bool same = true;
        for (std::size_t i = 0; i < extension.size() && same; ++i) {
            // Going through unsigned char keeps bytes 0x80 and above from sign-extending into
            // large char16_t values.
            const auto wanted = static_cast<char16_t>(static_cast<unsigned char>(extension[i]));
            same = LowerAscii(units[offset + i]) == LowerAscii(wanted);
        }
        if (same) {
            return true;
        }
    }
    return false;
}

bool Base_FileFormatRecognizer::RecognizeFileToRead(const Base_UTF16String& name) const {
    return EndsWithExtension(name, ReadExtensions());
}

bool Base_FileFormatRecognizer::RecognizeFileToWrite(const Base_UTF16String& name) const {
    return EndsWithExtension(name, WriteExtensions());
}

Base_FileFormatRecognizer::~Base_FileFormatRecognizer() = default;

// A writer-only format reads nothing, whatever the name.
bool Base_WriterFileFormatRecognizer::RecognizeFileToRead(const Base_UTF16String&) const {
    return false;
}

Base_FileFormatRecognizer::ExtensionList Base_WriterFileFormatRecognizer::ReadExtensions() const {
    return {};
}

Base_WriterFileFormatRecognizer::~Base_WriterFileFormatRecognizer() = default;

Base_ConverterExportedFactory::~Base_ConverterExportedFactory() = default;

} // namespace internal
} // namespace velmor
