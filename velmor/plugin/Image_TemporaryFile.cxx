#include <Image_TemporaryFile.hxx>

#include <chrono>
#include <cstdint>
#include <string>

namespace velmor {
namespace internal {

namespace {

/// Six base-36 digits: short, and with the attempt loop enough to avoid
/// other writers in the same folder.
std::string ShortName(std::uint64_t seed) {
    static constexpr char theDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string name(6, '0');
    for (char& digit : name) {
        digit = theDigits[seed % 36];
        seed /= 36;
    }
    return name;
}

/// Mixes the bits of x (splitmix64's finaliser), so that neighbouring
/// seeds give unrelated names.
std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

} // namespace

Image_TemporaryFile::Image_TemporaryFile(const std::filesystem::path& target,
                                         std::error_code& error) {
    // Process, time and this object's address tell writers apart; exclusive
    // creation settles any clash. (No random device: it may throw.)
    const std::uint64_t seed =
        Mix(static_cast<std::uint64_t>(Image_FileSystem::ProcessNumber()) ^
            Mix(static_cast<std::uint64_t>(
                std::chrono::steady_clock::now().time_since_epoch().count())) ^
            Mix(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this))));
    const std::filesystem::path folder = target.parent_path();
    for (std::uint64_t attempt = 0; attempt < 32; ++attempt) {
        std::filesystem::path candidate = folder / (".img-" + ShortName(Mix(seed + attempt)));
        candidate += target.extension();
        myFile = Image_FileSystem::CreateNew(candidate, error);
        if (myFile) {
            myPath = std::move(candidate);
            return;
        }
        if (error != std::errc::file_exists) {
            return;
        }
    }
}

Image_TemporaryFile::~Image_TemporaryFile() {
    myFile.Reset();
    if (!myPath.empty()) {
        std::error_code ignored;
        std::filesystem::remove(myPath, ignored);
    }
}

std::error_code Image_TemporaryFile::MoveOver(const std::filesystem::path& target) {
    // Closed first: some systems refuse to rename a file that is open.
    myFile.Reset();
    const std::error_code error = Image_FileSystem::MoveOver(myPath, target);
    if (!error) {
        myPath.clear();
    }
    return error;
}

} // namespace internal
} // namespace velmor
