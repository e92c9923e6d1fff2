// The save's system layer and temporary file on their own. The same tests
// run natively and, built for Windows, under Wine, so both implementations
// of Image_FileSystem keep the save's promises.
#include <Image_FileSystem.hxx>
#include <Image_TemporaryFile.hxx>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace velmor {
namespace {

namespace fs = std::filesystem;
using internal::Image_TemporaryFile;
namespace Image_FileSystem = internal::Image_FileSystem;

/// A fresh folder, removed with its contents at the end.
class Folder {
public:
    // The steady clock's tick count in the name keeps the folders of successive tests apart.
    Folder() {
        const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
        myPath = fs::temp_directory_path() / ("velmor-save-parts-" + std::to_string(ticks));
        fs::create_directories(myPath);
    }
    // AReadOnlyFileMayNotBeWritten leaves locked.png read-only, so owner rights are given back
    // first to let remove_all delete it. The error_code overloads report failure instead of
    // throwing, which matters in a destructor.
    ~Folder() {
        std::error_code ignored;
        fs::permissions(myPath / "locked.png", fs::perms::owner_all, ignored);
        fs::remove_all(myPath, ignored);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const fs::path& Path() const { return myPath; }

    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(myPath)) {
            // Collects bare filenames in sorted order, so a test can compare the folder's whole
            // contents in one expectation.
            names.insert(entry.path().filename().u8string());
        }
        return names;
    }

private:
    fs::path myPath;
};

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The 200-character target name shows the temporary name does not grow with the target. It must
// stay within 16 characters, start with ".img-", keep the target's extension and lie in the
// target's folder.
TEST(SaveParts, TheTemporaryFileIsNewShortHiddenBesideTheTargetAndGoesAway) {
    Folder folder;
    const fs::path target = folder.Path() / (std::string(200, 'n') + ".jpeg");
    fs::path first;
    {
        std::error_code error;
        Image_TemporaryFile a(target, error);
        ASSERT_FALSE(error) << error.message();
        Image_TemporaryFile b(target, error);
        ASSERT_FALSE(error) << error.message();
        first = a.Path();
        // Two temporaries made for the same target at the same time must get different names.
        EXPECT_NE(a.Path(), b.Path());
        EXPECT_EQ(a.Path().parent_path(), folder.Path());
        EXPECT_EQ(a.Path().extension(), ".jpeg");
        const std::string name = a.Path().filename().u8string();
        EXPECT_EQ(name.rfind(".img-", 0), 0u) << name;
        EXPECT_LE(name.size(), 16u) << name;
        EXPECT_TRUE(fs::exists(a.Path()));
        EXPECT_TRUE(a.File());
    }
    // Leaving the scope destroys both temporaries, which must delete their files, so the folder
    // ends empty.
    EXPECT_FALSE(fs::exists(first));
    EXPECT_TRUE(folder.Entries().empty());
}

TEST(SaveParts, MoveOverCreatesOrReplacesTheTarget) {
    Folder folder;
    const fs::path target = folder.Path() / "picture.png";
    // The first pass creates picture.png and the second replaces it, so MoveOver is checked both
    // without and with an existing target.
    for (const char* text : {"first", "second"}) {
        SCOPED_TRACE(text);
        std::error_code error;
        Image_TemporaryFile temporary(target, error);
        ASSERT_FALSE(error) << error.message();
        // The encoder writes the file through a name of its own.
        WriteText(temporary.Path(), text);
        // These functions return a std::error_code, and EXPECT_FALSE passes when it holds no
        // error.
        EXPECT_FALSE(Image_FileSystem::FlushToDisk(temporary.File()));
        const fs::path used = temporary.Path();
        EXPECT_FALSE(temporary.MoveOver(target));
        EXPECT_EQ(ReadText(target), text);
        // After the move, the temporary name is gone and only the target holds the text.
        EXPECT_FALSE(fs::exists(used));
    }
    // Neither pass may leave a temporary behind.
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"picture.png"});
}

TEST(SaveParts, ExclusiveCreationRefusesATakenName) {
    Folder folder;
    WriteText(folder.Path() / "taken.png", "old");
    std::error_code error;
    const internal::Image_FileHandle file =
        Image_FileSystem::CreateNew(folder.Path() / "taken.png", error);
    // The taken name is refused with file_exists, and the existing contents stay "old".
    EXPECT_FALSE(file);
    EXPECT_EQ(error, std::errc::file_exists) << error.message();
    EXPECT_EQ(ReadText(folder.Path() / "taken.png"), "old");

    // A missing parent folder is reported as no_such_file_or_directory and is not created.
    Image_FileSystem::CreateNew(folder.Path() / "missing" / "new.png", error);
    EXPECT_EQ(error, std::errc::no_such_file_or_directory) << error.message();
}

TEST(SaveParts, AReadOnlyFileMayNotBeWritten) {
    Folder folder;
    const fs::path file = folder.Path() / "locked.png";
    WriteText(file, "old");
    std::error_code error;
    // Before the permission change, the writable file gives true and no error.
    EXPECT_TRUE(Image_FileSystem::MayWrite(file, error));
    EXPECT_FALSE(error) << error.message();
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
#if !defined(_WIN32)
    // The superuser is not held back by permission bits, so on POSIX the refusal cannot be seen
    // when running as root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser may write read-only files";
    }
#endif
    // A refusal comes back as false with no error, which keeps it apart from a check that failed.
    EXPECT_FALSE(Image_FileSystem::MayWrite(file, error));
    EXPECT_FALSE(error) << error.message();
}

TEST(SaveParts, WritesToAHealthyDiskSucceed) {
    Folder folder;
    std::error_code error;
    Image_TemporaryFile temporary(folder.Path() / "picture.bmp", error);
    ASSERT_FALSE(error) << error.message();
    // The probe and the flush both report no error on a healthy disk. The probe also leaves bytes
    // in the file, so its size is above zero.
    EXPECT_FALSE(Image_FileSystem::ProbeWrite(temporary.File()));
    EXPECT_FALSE(Image_FileSystem::FlushToDisk(temporary.File()));
    EXPECT_GT(fs::file_size(temporary.Path()), 0u);
}

} // namespace
} // namespace velmor
