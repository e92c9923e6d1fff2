// WriteFile: copy the kept picture into an OCCT image buffer and save it.
#include <Image_Writer_Private.hxx>

#include <velmor/Base_AnalyticsCollector.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>
#include <TCollection_ExtendedString.hxx>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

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
// removed when destroyed unless it was moved into place.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::filesystem::path& target) {
        // A name that differs per process, time and attempt; exclusive
        // creation settles any clash. (No random device: it may throw.)
        const auto unique = static_cast<unsigned long long>(::getpid()) * 1000003ull +
                            static_cast<unsigned long long>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
        const std::filesystem::path folder = target.parent_path();
        for (int attempt = 0; attempt < 16; ++attempt) {
            const std::filesystem::path candidate =
                folder /
                ("." + target.stem().string() + ".tmp" +
                 std::to_string((unique + attempt) % 1000000007ull) + target.extension().string());
            if (std::FILE* file = std::fopen(candidate.c_str(), "wx")) {
                std::fclose(file);
                myPath = candidate;
                return;
            }
            if (errno != EEXIST) {
                return;
            }
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (!myPath.empty()) {
            std::error_code ignored;
            std::filesystem::remove(myPath, ignored);
        }
    }

    /// Empty when the folder could not take a file.
    const std::filesystem::path& Path() const { return myPath; }

    /// Renames the file to target; it is then no longer ours to remove.
    bool MoveTo(const std::filesystem::path& target) {
        std::error_code error;
        std::filesystem::rename(myPath, target, error);
        if (error) {
            return false;
        }
        myPath.clear();
        return true;
    }

private:
    std::filesystem::path myPath;
};

// Saves through a temporary and renames it into place, so a failed save (or
// an exception of the saver) never leaves a partial or empty file behind.
bool SaveAtomically(Image_AlienPixMap& buffer, const std::string& utf8Path) {
    if (utf8Path.empty()) {
        return false;
    }
    const std::filesystem::path target(utf8Path);
    if (!target.has_filename()) {
        return false;
    }
    TemporaryFile temporary(target);
    if (temporary.Path().empty()) {
        return false;
    }
    return buffer.Save(TCollection_AsciiString(temporary.Path().c_str())) &&
           temporary.MoveTo(target);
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
