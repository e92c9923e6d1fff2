// WriteFile: copy the kept picture into an OCCT image buffer and save it over
// the named file; a failure is logged with its reason.
#include <Image_ErrorLog.hxx>
#include <Image_PictureFile.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>
#include <velmor/Base_FileName.hxx>

#include <Image_AlienPixMap.hxx>

#include <cstring>
#include <string>

namespace velmor {
namespace internal {

namespace {

// The export buffer; lives on WriteFile's stack.
class PixMapExporter : public Image_AlienPixMap {
public:
    ~PixMapExporter() override = default;
};

Image_Format RequestedFormat(ModelData_PixelFormat format) {
    switch (format) {
    case ModelData_PF_RGB:
        return Image_Format_RGB;
    case ModelData_PF_RGBA:
        return Image_Format_RGBA;
    case ModelData_PF_Alpha:
        return Image_Format_Alpha;
    case ModelData_PF_Gray:
        return Image_Format_Gray;
    default:
        return Image_Format_UNKNOWN;
    }
}

// Rows are copied as whole blocks, so both sides must lay a row out alike:
// same size, same pixel size, same padded row size, and enough source bytes.
bool HaveSameLayout(const ModelData_PixMap& source, const Image_PixMap& target) {
    return target.SizeX() == source.Width() && target.SizeY() == source.Height() &&
           target.SizePixelBytes() == source.BytesPerPixel() &&
           target.SizeRowBytes() == source.RowBytes() &&
           source.SizeBytes() >= target.SizeRowBytes() * target.SizeY();
}

bool FillBuffer(const ModelData_PixMap& source, Image_AlienPixMap& buffer) {
    const Image_Format requested = RequestedFormat(source.PixelFormat());
    if (!buffer.InitTrash(requested, source.Width(), source.Height(), 0)) {
        return false;
    }
    if (!HaveSameLayout(source, buffer)) {
        return false;
    }
    const std::size_t rowBytes = buffer.SizeRowBytes();
    const unsigned char* data = source.PixelData();
    for (std::size_t row = 0; row < buffer.SizeY(); ++row) {
        std::memcpy(buffer.ChangeRow(row), data + row * rowBytes, rowBytes);
    }
    if (buffer.Format() != requested) {
        // OCCT keeps the other channel order (BGR on FreeImage builds).
        Image_PixMap::SwapRgbaBgra(buffer);
    }
    return true;
}

// The picture's rows in an OCCT buffer, saved under name; "" or why not.
std::string SavePicture(const ModelData_PixMap& source, const Base_UTF16String& name) {
    PixMapExporter buffer;
    if (!FillBuffer(source, buffer)) {
        return "the picture cannot be prepared for saving (out of memory?)";
    }
    return Image_SavePictureFile(buffer, Base_FileName::ToPath(name));
}

} // namespace

bool Image_Writer_Private::WriteFile(const Base_UTF16String& path) {
    Base_AnalyticsCollector& collector = Base_AnalyticsCollector::GlobalInstance();
    Base_AnalyticsCollector::Sentry sentry(eventToken);
    if (pixMap.IsNull()) {
        Image_LogCannotWrite(path, "there is no picture to write",
                             Base_LoggerLocationInfo(__FILE__, __func__, __LINE__));
        return false;
    }
    const std::string problem = SavePicture(pixMap, path);
    const bool result = problem.empty();
    if (!result) {
        Image_LogCannotWrite(path, problem, Base_LoggerLocationInfo(__FILE__, __func__, __LINE__));
    }
    collector.AddResultIfNotExists(eventToken, result);
    return result;
}

} // namespace internal
} // namespace velmor
