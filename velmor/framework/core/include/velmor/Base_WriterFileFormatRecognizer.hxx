// Recognizer of a format that is only written.
#ifndef VELMOR_BASE_WRITERFILEFORMATRECOGNIZER_HXX
#define VELMOR_BASE_WRITERFILEFORMATRECOGNIZER_HXX

#include <velmor/Base_FileFormatRecognizer.hxx>

namespace velmor {
namespace internal {

/// Reads nothing: RecognizeFileToRead is false and ReadExtensions empty.
/// Derived classes list WriteExtensions().
class VELMOR_CORE_EXPORT Base_WriterFileFormatRecognizer : public Base_FileFormatRecognizer {
public:
    bool RecognizeFileToRead(const Base_UTF16String& name) const override;
    ExtensionList ReadExtensions() const override;
    ~Base_WriterFileFormatRecognizer() override;
};

} // namespace internal
} // namespace velmor

#endif
