// WriteFile: copy the kept picture into an OCCT image buffer and save it.
#include <Image_Writer_Private.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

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

// A file of our own beside the target, with the target's extension so the
// saver picks the same format. Created exclusively so nothing is clobbered;
// an empty path means the folder cannot take it.
std::filesystem::path ReserveTemporaryBeside(const std::filesystem::path& target) {
    std::random_device entropy;
    const std::filesystem::path folder = target.parent_path();
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string name = "." + target.stem().string() + ".tmp" + std::to_string(entropy()) +
                                 target.extension().string();
        const std::filesystem::path candidate = folder / name;
        if (std::FILE* file = std::fopen(candidate.c_str(), "wx")) {
            std::fclose(file);
            return candidate;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}

// Saves through a temporary and renames it into place, so a failed save
// never leaves a partial or empty file under the requested name.
bool SaveAtomically(Image_AlienPixMap& buffer, const std::string& utf8Path) {
    if (utf8Path.empty()) {
        return false;
    }
    const std::filesystem::path target(utf8Path);
    if (!target.has_filename()) {
        return false;
    }
    const std::filesystem::path temporary = ReserveTemporaryBeside(target);
    if (temporary.empty()) {
        return false;
    }
    std::error_code ignored;
    bool saved = buffer.Save(TCollection_AsciiString(temporary.c_str()));
    if (saved) {
        std::error_code renameError;
        std::filesystem::rename(temporary, target, renameError);
        saved = !renameError;
    }
    if (!saved) {
        std::filesystem::remove(temporary, ignored);
    }
    return saved;
}

} // namespace

bool Image_Writer_Private::WriteFile(const Base_UTF16String& path) {
    Base_AnalyticsCollector& collector = Base_AnalyticsCollector::GlobalInstance();
    Base_AnalyticsCollector::Sentry sentry(eventToken);
    if (pixMap.IsNull()) {
        return false;
    }
    const bool result = SaveTo(path);
    collector.AddResultIfNotExists(eventToken, result);
    // A written file is a success of the export, not a failure.
    if (result) {
        sentry.Disable();
    }
    return result;
}

bool Image_Writer_Private::SaveTo(const Base_UTF16String& path) const {
    PixMapExporter buffer;
    if (!FillBuffer(pixMap, buffer)) {
        return false;
    }
    // Replacement character 0 keeps the path as UTF-8.
    const TCollection_AsciiString utf8Path(path.ToExtendedString(), '\0');
    return SaveAtomically(buffer, std::string(utf8Path.ToCString(), utf8Path.Length()));
}

} // namespace internal
} // namespace velmor
