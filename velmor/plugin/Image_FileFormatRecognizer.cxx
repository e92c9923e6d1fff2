/*
 * Tells the framework that the image writer reads no files and writes only the extensions listed
 * in the shared picture format table.
 */
#include <Image_FileFormatRecognizer.hxx>
#include <Image_PictureFormats.hxx>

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
    // The list keeps the order of Image_PictureFormats, so what velmor-formats prints changes
    // together with that table.
    for (const Image_PictureFormat& format : Image_PictureFormats) {
        extensions.emplace_back(format.extension.begin(), format.extension.end());
    }
    return extensions;
}

Image_FileFormatRecognizer::~Image_FileFormatRecognizer() = default;

} // namespace internal
} // namespace velmor
