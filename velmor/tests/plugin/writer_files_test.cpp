// How WriteFile replaces files: links, permissions, names of every valid
// length and any bytes, a full disk, and the reason it logs when it cannot.
#include "ImageTestSupport.hxx"

#include <Image_Writer.hxx>
#include <Image_Writer_Private.hxx>

#include <velmor/Base_FileName.hxx>
#include <velmor/Base_Logger.hxx>
#include <velmor/Base_LoggerCapture.hxx>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using internal::Image_Writer_Private;
using testing::FileBytes;
using testing::TestFolder;

/// A picture of noise: it does not compress, so its files are large.
ModelData_PixMap Noise(std::uint32_t width, std::uint32_t height) {
    ModelData_PixMap picture(ModelData_PF_RGB, width, height);
    std::uint32_t state = 12345;
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = picture.ChangeRow(y);
        for (std::uint32_t x = 0; x < width * 3; ++x) {
            state = state * 1664525u + 1013904223u;
            row[x] = static_cast<unsigned char>(state >> 24);
        }
    }
    return picture;
}

/// Gives writer a picture without rendering one.
void Hold(Image_Writer& writer, const ModelData_PixMap& picture) {
    static_cast<Image_Writer_Private*>(writer.Private())->pixMap = picture;
}

fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

/// Texts of the error records logged while it lives.
class ErrorLog {
public:
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Base_LoggerRecord& record : myCapture.Records()) {
            EXPECT_EQ(record.level, Base_Logger::Error);
            EXPECT_FALSE(record.fileName.empty());
            texts.push_back(record.message.ToUTF8());
        }
        return texts;
    }

private:
    Base_LoggerCapture myCapture;
};

// --------------------------------------------------------------------------
// Names and files that are replaced

struct ReplaceRow {
    const char* name;
    /// Prepares the folder; returns the name to write.
    std::function<fs::path(const fs::path& folder)> prepare;
    /// The file that must then hold the picture.
    std::function<fs::path(const fs::path& folder)> written;
    /// Its mode afterwards (none: not checked).
    fs::perms mode = fs::perms::unknown;
};

TEST(ImageWriterFiles, FilesAreReplacedTheWayCarefulToolsDo) {
    const std::string longest = std::string(251, 'n') + ".png"; // 255 bytes
    const ReplaceRow rows[] = {
        {"new file", [](const fs::path& f) { return f / "new.png"; },
         [](const fs::path& f) { return f / "new.png"; }},
        {"replaced file keeps mode 0600",
         [](const fs::path& f) {
             WriteText(f / "old.png", "old");
             fs::permissions(f / "old.png", fs::perms::owner_read | fs::perms::owner_write);
             return f / "old.png";
         },
         [](const fs::path& f) { return f / "old.png"; },
         fs::perms::owner_read | fs::perms::owner_write},
        {"replaced file keeps mode 0664",
         [](const fs::path& f) {
             WriteText(f / "shared.jpg", "old");
             fs::permissions(f / "shared.jpg", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::group_read | fs::perms::group_write |
                                                   fs::perms::others_read);
             return f / "shared.jpg";
         },
         [](const fs::path& f) { return f / "shared.jpg"; },
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
             fs::perms::group_write | fs::perms::others_read},
        {"written through a link to its target",
         [](const fs::path& f) {
             fs::create_directory(f / "real");
             WriteText(f / "real" / "picture.png", "old");
             fs::create_symlink("real/picture.png", f / "link.png");
             return f / "link.png";
         },
         [](const fs::path& f) { return f / "real" / "picture.png"; }},
        {"written through a chain of links",
         [](const fs::path& f) {
             WriteText(f / "target.bmp", "old");
             fs::create_symlink(f / "target.bmp", f / "second.bmp");
             fs::create_symlink("second.bmp", f / "first.bmp");
             return f / "first.bmp";
         },
         [](const fs::path& f) { return f / "target.bmp"; }},
        {"link to a file not there yet",
         [](const fs::path& f) {
             fs::create_symlink("later.png", f / "link.png");
             return f / "link.png";
         },
         [](const fs::path& f) { return f / "later.png"; }},
        {"longest valid name", [longest](const fs::path& f) { return f / longest; },
         [longest](const fs::path& f) { return f / longest; }},
        {"name that is not UTF-8", [](const fs::path& f) { return f / "caf\xE9.png"; },
         [](const fs::path& f) { return f / "caf\xE9.png"; }},
        {"folder whose name is not UTF-8",
         [](const fs::path& f) {
             fs::create_directory(f / "d\xE9j\xE0");
             return f / "d\xE9j\xE0" / "picture.jpg";
         },
         [](const fs::path& f) { return f / "d\xE9j\xE0" / "picture.jpg"; }},
    };
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 21, 13));
    for (const ReplaceRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestFolder folder;
        const fs::path name = row.prepare(folder.Path());
        const bool wasLink = fs::is_symlink(name);
        ErrorLog log;
        ASSERT_TRUE(writer.WriteFile(Base_FileName::FromPath(name)));
        EXPECT_TRUE(log.Texts().empty());

        const fs::path written = row.written(folder.Path());
        Image_AlienPixMap decoded;
        ASSERT_TRUE(testing::Decode(written.native(), decoded));
        EXPECT_EQ(decoded.SizeX(), 21u);
        EXPECT_EQ(fs::is_symlink(name), wasLink);
        if (row.mode != fs::perms::unknown) {
            EXPECT_EQ(Mode(written), row.mode);
        }
        // Nothing beside the picture: no temporary file stays behind.
        for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
            EXPECT_EQ(entry.path().filename().native().rfind(".img-", 0), std::string::npos)
                << entry.path();
        }
    }
}

struct RefuseRow {
    const char* name;
    std::function<fs::path(const fs::path& folder)> prepare;
    const char* reason;
};

TEST(ImageWriterFiles, UnwritableNamesFailWithTheirReasonAndChangeNothing) {
    const RefuseRow rows[] = {
        {"empty name", [](const fs::path&) { return fs::path(); }, "the name is empty"},
        {"only an extension", [](const fs::path& f) { return f / ".png"; },
         "the name has no file name before its extension"},
        {"no extension", [](const fs::path& f) { return f / "picture"; },
         "the name has no extension to choose the picture format by"},
        {"unknown extension", [](const fs::path& f) { return f / "picture.xyz"; },
         "\".xyz\" is not a picture format the writer saves (.bmp, .jpeg, .jpg, .png)"},
        {"a format the writer does not name", [](const fs::path& f) { return f / "picture.tif"; },
         "\".tif\" is not a picture format the writer saves (.bmp, .jpeg, .jpg, .png)"},
        {"a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "taken.png");
             return f / "taken.png";
         },
         "it is a folder"},
        {"a link to a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "inside");
             fs::create_symlink("inside", f / "link.png");
             return f / "link.png";
         },
         "it is a folder"},
        {"name ending in a separator", [](const fs::path& f) { return f / "picture.png" / ""; },
         "it is a folder"},
        {"name longer than 255 bytes",
         [](const fs::path& f) { return f / (std::string(252, 'n') + ".png"); },
         "File name too long"},
        {"missing folder", [](const fs::path& f) { return f / "missing" / "picture.png"; },
         "No such file or directory"},
        {"parent is a file",
         [](const fs::path& f) {
             WriteText(f / "plain.txt", "x");
             return f / "plain.txt" / "picture.png";
         },
         "Not a directory"},
        {"links in a loop",
         [](const fs::path& f) {
             fs::create_symlink("b.png", f / "a.png");
             fs::create_symlink("a.png", f / "b.png");
             return f / "a.png";
         },
         "Too many levels of symbolic links"},
        {"a named pipe",
         [](const fs::path& f) {
             ::mkfifo((f / "pipe.png").c_str(), 0666);
             return f / "pipe.png";
         },
         "it is not a regular file"},
    };
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    for (const RefuseRow& row : rows) {
        SCOPED_TRACE(row.name);
        TestFolder folder;
        const fs::path name = row.prepare(folder.Path());
        const std::set<std::string> before = folder.Entries();
        ErrorLog log;
        EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{
                                   "cannot write \"" +
                                   Base_FileName::ToDisplayText(Base_FileName::FromPath(name)) +
                                   "\": " + row.reason});
        EXPECT_EQ(folder.Entries(), before);
    }
}

TEST(ImageWriterFiles, ANameWithANulNeverReachesTheFileBeforeIt) {
    TestFolder folder;
    WriteText(folder.Path() / "victim.step", "model");
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    const fs::path name = folder.Path() / std::string("victim.step\0.png", 16);
    ErrorLog log;
    EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
    ASSERT_EQ(log.Texts().size(), 1u);
    EXPECT_NE(log.Texts().front().find("\": the name contains a NUL character"), std::string::npos)
        << log.Texts().front();
    EXPECT_EQ(FileBytes(folder.File("victim.step")), "model");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"victim.step"});
}

TEST(ImageWriterFiles, NoPictureIsAReasonToo) {
    TestFolder folder;
    Image_Writer writer;
    ErrorLog log;
    EXPECT_FALSE(writer.WriteFile(Base_UTF16String(folder.File("a.png"))));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"cannot write \"" + folder.File("a.png") +
                                                    "\": there is no picture to write"});
}

TEST(ImageWriterFiles, NamesThatAreNotUTF8AreShownEscaped) {
    TestFolder folder;
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    const fs::path name = folder.Path() / "missing" / "caf\xE9.png";
    ErrorLog log;
    EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"cannot write \"" + folder.File("missing") +
                                                    "/caf\\xE9.png\": No such file or directory"});
}

// --------------------------------------------------------------------------
// Permissions, seen by a caller who is not the superuser

/// Runs check as an ordinary user: in this process when it is one, in a
/// child that gives up the superuser's rights otherwise. False when the
/// check failed (its messages are on standard error).
bool AsOrdinaryUser(const std::function<bool()>& check) {
    if (::geteuid() != 0) {
        return check();
    }
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            std::fprintf(stderr, "cannot become an ordinary user: %s\n", std::strerror(errno));
            ::_exit(2);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

/// An EXPECT for the child: prints what differs, gives the outcome.
bool Same(const std::string& what, const std::string& actual, const std::string& expected) {
    if (actual != expected) {
        std::fprintf(stderr, "%s: \"%s\" instead of \"%s\"\n", what.c_str(), actual.c_str(),
                     expected.c_str());
        return false;
    }
    return true;
}

TEST(ImageWriterFiles, FilesTheCallerMayNotWriteAreNotReplaced) {
    TestFolder folder;
    // The folder is open to everyone: only the file's own mode may stop the
    // save (renaming over a file needs no right to write it).
    fs::permissions(folder.Path(), fs::perms::all);
    WriteText(folder.Path() / "locked.png", "old");
    fs::permissions(folder.Path() / "locked.png",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(folder.Path() / "closed");
    fs::permissions(folder.Path() / "closed", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);

    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    const bool ok = AsOrdinaryUser([&]() {
        bool good = true;
        const struct {
            std::string name;
            std::string reason;
        } rows[] = {
            {folder.File("locked.png"), "the file is read-only"},
            {folder.File("closed/new.png"), "Permission denied"},
        };
        for (const auto& row : rows) {
            ErrorLog log;
            good &= !writer.WriteFile(Base_UTF16String(row.name));
            const std::vector<std::string> texts = log.Texts();
            good &= Same(row.name, texts.empty() ? "" : texts.front(),
                         "cannot write \"" + row.name + "\": " + row.reason);
        }
        good &= Same("locked file", FileBytes(folder.File("locked.png")), "old");
        return good;
    });
    EXPECT_TRUE(ok);
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"closed", "locked.png"}));
}

// --------------------------------------------------------------------------
// A full disk

/// A small tmpfs mounted over a folder for the test's lifetime; IsMounted()
/// is false where the test may not mount one (not the superuser).
class SmallDisk {
public:
    explicit SmallDisk(const fs::path& folder, std::size_t bytes) : myFolder(folder) {
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        myIsMounted = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
        myError = myIsMounted ? 0 : errno;
    }
    ~SmallDisk() {
        if (myIsMounted) {
            ::umount2(myFolder.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool IsMounted() const { return myIsMounted; }
    std::string Error() const { return std::strerror(myError); }

    /// Fills the disk until only about `left` bytes are free.
    void FillUpTo(std::size_t left) const {
        struct statvfs info {};
        ASSERT_EQ(::statvfs(myFolder.c_str(), &info), 0);
        const std::size_t free = info.f_bavail * info.f_frsize;
        ASSERT_GT(free, left);
        std::ofstream(myFolder / "filler", std::ios::binary) << std::string(free - left, 'f');
    }

private:
    fs::path myFolder;
    bool myIsMounted = false;
    int myError = 0;
};

TEST(ImageWriterFiles, AFullDiskKeepsTheOldPictureAndSaysSo) {
    for (const char* extension : {".png", ".jpg", ".bmp"}) {
        SCOPED_TRACE(extension);
        TestFolder folder;
        const fs::path mount = folder.Path() / "disk";
        fs::create_directory(mount);
        const SmallDisk disk(mount, 2 * 1024 * 1024);
        if (!disk.IsMounted()) {
            GTEST_SKIP() << "cannot mount a small tmpfs for a full disk (" << disk.Error()
                         << "); the superuser can";
        }
        const fs::path name = mount / (std::string("picture") + extension);
        Image_Writer first;
        Hold(first, testing::Pattern(ModelData_PF_RGB, 16, 16));
        ASSERT_TRUE(first.WriteFile(Base_FileName::FromPath(name)));
        const std::string old = FileBytes(name.string());
        disk.FillUpTo(64 * 1024);

        // About 770 KB of noise in any of the three formats.
        Image_Writer writer;
        Hold(writer, Noise(512, 512));
        ErrorLog log;
        EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
        EXPECT_EQ(log.Texts(), std::vector<std::string>{"cannot write \"" + name.string() +
                                                        "\": No space left on device"});
        EXPECT_EQ(FileBytes(name.string()), old);
        std::set<std::string> entries;
        for (const auto& entry : fs::directory_iterator(mount)) {
            entries.insert(entry.path().filename().string());
        }
        EXPECT_EQ(entries, (std::set<std::string>{"filler", name.filename().string()}));
    }
}

} // namespace
} // namespace velmor
