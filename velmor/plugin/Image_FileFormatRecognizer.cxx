#include <Image_FileFormatRecognizer.hxx>

namespace velmor {
namespace internal {

bool Image_FileFormatRecognizer::RecognizeFileToRead(const Base_UTF16String&) const {
    return false;
}

Base_FileFormatRecognizer::ExtensionList Image_FileFormatRecognizer::ReadExtensions() const {
    return ExtensionList();
}

Base_FileFormatRecognizer::ExtensionList Image_FileFormatRecognizer::WriteExtensions() const {
    ExtensionList extensions;
    extensions.emplace_back(".bmp");
    extensions.emplace_back(".jpeg");
    extensions.emplace_back(".jpg");
    extensions.emplace_back(".png");
    return extensions;
}

Image_FileFormatRecognizer::~Image_FileFormatRecognizer() = default;

} // namespace internal
} // namespace velmor
