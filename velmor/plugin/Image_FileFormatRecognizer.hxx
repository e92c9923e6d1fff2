// File names the image writer writes.
#ifndef VELMOR_IMAGE_FILEFORMATRECOGNIZER_HXX
#define VELMOR_IMAGE_FILEFORMATRECOGNIZER_HXX

#include <velmor/Base_WriterFileFormatRecognizer.hxx>

namespace velmor {
namespace internal {

/// Writes ".bmp", ".jpeg", ".jpg" and ".png"; reads nothing.
class Image_FileFormatRecognizer : public Base_WriterFileFormatRecognizer {
public:
    /// False: pictures are never read.
    bool RecognizeFileToRead(const Base_UTF16String& name) const override;
    /// Empty.
    ExtensionList ReadExtensions() const override;
    /// ".bmp", ".jpeg", ".jpg", ".png", in this order.
    ExtensionList WriteExtensions() const override;
    ~Image_FileFormatRecognizer() override;
};

} // namespace internal
} // namespace velmor

#endif
