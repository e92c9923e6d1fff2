// How WriteFile replaces files: links, permissions, names of every valid
// length and any bytes, and the reason it logs when it cannot.
#include "ImageTestSupport.hxx"
#include "WriterTestSupport.hxx"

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

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::ErrorLog;
using testing::FileBytes;
using testing::Hold;
using testing::TestFolder;

// Tests how WriteFile replaces files, and how it refuses names it cannot use. ReplacedFile rows
// set up a folder and hand back a name. After a successful save, the picture must decode at the
// file each row names. A link must still be a link, the mode must be kept, and no ".img-"
// temporary file may remain. RefusedName rows expect false, exactly one logged reason, and an
// unchanged folder listing. The last tests cover a NUL inside a name, a writer holding no picture,
// and escaped display of non-UTF-8 names. They also cover files that an ordinary user may not
// write, checked in a child process that has given up the superuser's rights.
fs::perms Mode(const fs::path& path) {
    return fs::status(path).permissions() & fs::perms::mask;
}

// Opens in binary and truncates. The short "old" text is not a picture, so a later successful
// decode proves the file was really replaced.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// --------------------------------------------------------------------------
// Names and files that are replaced

struct ReplaceRow {
    // Used by the instantiation lambda as the test's name, so it must be a valid gtest identifier
    // and unique among the rows.
    const char* name;
    /// Prepares the folder; returns the name to write.
    std::function<fs::path(const fs::path& folder)> prepare;
    /// The file that must then hold the picture.
    std::function<fs::path(const fs::path& folder)> written;
    /// Its mode afterwards (none: not checked).
    fs::perms mode = fs::perms::unknown;
};

class ReplacedFile : public ::testing::TestWithParam<ReplaceRow> {};

TEST_P(ReplacedFile, IsReplacedTheWayCarefulToolsDo) {
    const ReplaceRow& row = GetParam();
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 21, 13));
    TestFolder folder;
    const fs::path name = row.prepare(folder.Path());
    // Read before the save: if the writer replaced a link with a plain file, is_symlink would
    // afterwards be false and the check on the write would catch it.
    const bool wasLink = fs::is_symlink(name);
    ErrorLog log;
    ASSERT_TRUE(writer.WriteFile(Base_FileName::FromPath(name)));
    EXPECT_TRUE(log.Texts().empty());

    const fs::path written = row.written(folder.Path());
    Image_AlienPixMap decoded;
    // Decodes the file that written() returns, not the name written to, so link rows prove the
    // data reached the link's target.
    ASSERT_TRUE(testing::Decode(written.native(), decoded));
    EXPECT_EQ(decoded.SizeX(), 21u);
    EXPECT_EQ(fs::is_symlink(name), wasLink);
    // unknown is the default for rows that give only three fields, and means the mode is not
    // checked.
    if (row.mode != fs::perms::unknown) {
        EXPECT_EQ(Mode(written), row.mode);
    }
    // Nothing beside the picture: no temporary file stays behind.
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
        // rfind with position 0 only matches at the start: ".img-x1" gives 0 and fails, while
        // "new.png" gives npos.
        EXPECT_EQ(entry.path().filename().native().rfind(".img-", 0), std::string::npos)
            << entry.path();
    }
}

// 255 bytes, the longest name a file may have here.
const std::string theLongestName = std::string(251, 'n') + ".png";

// Rows with three fields keep mode at unknown; only the two "KeepsMode" rows check a mode.
const ReplaceRow theReplaceRows[] = {
    {"NewFile", [](const fs::path& f) { return f / "new.png"; },
     [](const fs::path& f) { return f / "new.png"; }},
    {"ReplacedFileKeepsMode0600",
     [](const fs::path& f) {
         WriteText(f / "old.png", "old");
         fs::permissions(f / "old.png", fs::perms::owner_read | fs::perms::owner_write);
         return f / "old.png";
     },
     [](const fs::path& f) { return f / "old.png"; },
     fs::perms::owner_read | fs::perms::owner_write},
    {"ReplacedFileKeepsMode0664",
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
    {"WrittenThroughALinkToItsTarget",
     [](const fs::path& f) {
         fs::create_directory(f / "real");
         WriteText(f / "real" / "picture.png", "old");
         // A relative link target resolves against the link's own folder, giving
         // f/real/picture.png.
         fs::create_symlink("real/picture.png", f / "link.png");
         return f / "link.png";
     },
     [](const fs::path& f) { return f / "real" / "picture.png"; }},
    {"WrittenThroughAChainOfLinks",
     [](const fs::path& f) {
         WriteText(f / "target.bmp", "old");
         // The first hop is absolute and the second relative, so the writer must resolve both
         // kinds through the chain.
         fs::create_symlink(f / "target.bmp", f / "second.bmp");
         fs::create_symlink("second.bmp", f / "first.bmp");
         return f / "first.bmp";
     },
     [](const fs::path& f) { return f / "target.bmp"; }},
    {"LinkToAFileNotThereYet",
     [](const fs::path& f) {
         // A dangling link: the save must create later.png at the place the link points to.
         fs::create_symlink("later.png", f / "link.png");
         return f / "link.png";
     },
     [](const fs::path& f) { return f / "later.png"; }},
    {"LongestValidName", [](const fs::path& f) { return f / theLongestName; },
     [](const fs::path& f) { return f / theLongestName; }},
    {"NameThatIsNotUTF8", [](const fs::path& f) { return f / "caf\xE9.png"; },
     [](const fs::path& f) { return f / "caf\xE9.png"; }},
    {"FolderWhoseNameIsNotUTF8",
     [](const fs::path& f) {
         // The bytes E9 and E0 alone are not valid UTF-8, so the folder's name cannot round-trip
         // through a UTF-8 string.
         fs::create_directory(f / "d\xE9j\xE0");
         return f / "d\xE9j\xE0" / "picture.jpg";
     },
     [](const fs::path& f) { return f / "d\xE9j\xE0" / "picture.jpg"; }},
};

INSTANTIATE_TEST_SUITE_P(Rows, ReplacedFile, ::testing::ValuesIn(theReplaceRows),
                         [](const auto& info) { return std::string(info.param.name); });

// reason is the text expected after "\": " in the single logged message.
struct RefuseRow {
    const char* name;
    std::function<fs::path(const fs::path& folder)> prepare;
    const char* reason;
};

class RefusedName : public ::testing::TestWithParam<RefuseRow> {};

TEST_P(RefusedName, FailsWithItsReasonAndChangesNothing) {
    const RefuseRow& row = GetParam();
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    TestFolder folder;
    const fs::path name = row.prepare(folder.Path());
    // Snapshot taken before the save, so the check at the end catches a file created or removed by
    // a refused save.
    const std::set<std::string> before = folder.Entries();
    ErrorLog log;
    EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
    // The expected name goes through ToDisplayText, so the empty name and non-UTF-8 names are
    // shown just as the writer shows them.
    EXPECT_EQ(log.Texts(),
              std::vector<std::string>{"cannot write \"" +
                                       Base_FileName::ToDisplayText(Base_FileName::FromPath(name)) +
                                       "\": " + row.reason});
    EXPECT_EQ(folder.Entries(), before);
}

// NameLongerThan255Bytes has 252 + 4 = 256 bytes, one over the 255 of theLongestName.
const RefuseRow theRefuseRows[] = {
    {"EmptyName", [](const fs::path&) { return fs::path(); }, "the name is empty"},
    {"OnlyAnExtension", [](const fs::path& f) { return f / ".png"; },
     "the name has no file name before its extension"},
    {"NoExtension", [](const fs::path& f) { return f / "picture"; },
     "the name has no extension to choose the picture format by"},
    {"UnknownExtension", [](const fs::path& f) { return f / "picture.xyz"; },
     "\".xyz\" is not a picture format the writer saves (.bmp, .jpeg, .jpg, .png)"},
    {"AFormatTheWriterDoesNotName", [](const fs::path& f) { return f / "picture.tif"; },
     "\".tif\" is not a picture format the writer saves (.bmp, .jpeg, .jpg, .png)"},
    {"AFolder",
     [](const fs::path& f) {
         // The folder carries a picture extension, so only the check on the file's type can refuse
         // it.
         fs::create_directory(f / "taken.png");
         return f / "taken.png";
     },
     "it is a folder"},
    {"ALinkToAFolder",
     [](const fs::path& f) {
         fs::create_directory(f / "inside");
         fs::create_symlink("inside", f / "link.png");
         return f / "link.png";
     },
     "it is a folder"},
    {"NameEndingInASeparator", [](const fs::path& f) { return f / "picture.png" / ""; },
     "it is a folder"},
    {"NameLongerThan255Bytes",
     [](const fs::path& f) { return f / (std::string(252, 'n') + ".png"); }, "File name too long"},
    {"MissingFolder", [](const fs::path& f) { return f / "missing" / "picture.png"; },
     "No such file or directory"},
    {"ParentIsAFile",
     [](const fs::path& f) {
         // A regular file used as a folder along the path fails with ENOTDIR.
         WriteText(f / "plain.txt", "x");
         return f / "plain.txt" / "picture.png";
     },
     "Not a directory"},
    {"LinksInALoop",
     [](const fs::path& f) {
         // Two links that point at each other; resolving them ends in ELOOP.
         fs::create_symlink("b.png", f / "a.png");
         fs::create_symlink("a.png", f / "b.png");
         return f / "a.png";
     },
     "Too many levels of symbolic links"},
    {"ANamedPipe",
     [](const fs::path& f) {
         ::mkfifo((f / "pipe.png").c_str(), 0666);
         return f / "pipe.png";
     },
     "it is not a regular file"},
};

INSTANTIATE_TEST_SUITE_P(Rows, RefusedName, ::testing::ValuesIn(theRefuseRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The first 11 bytes of the name are exactly "victim.step", so an API that stops at the NUL would
// overwrite that file.
TEST(ImageWriterFiles, ANameWithANulNeverReachesTheFileBeforeIt) {
    TestFolder folder;
    WriteText(folder.Path() / "victim.step", "model");
    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    // The explicit length 16 (11 + 1 + 4) keeps the NUL, which the const char* constructor would
    // drop.
    const fs::path name = folder.Path() / std::string("victim.step\0.png", 16);
    ErrorLog log;
    EXPECT_FALSE(writer.WriteFile(Base_FileName::FromPath(name)));
    ASSERT_EQ(log.Texts().size(), 1u);
    // Only the tail of the message is matched, since how the NUL is displayed is not fixed here.
    EXPECT_NE(log.Texts().front().find("\": the name contains a NUL character"), std::string::npos)
        << log.Texts().front();
    EXPECT_EQ(FileBytes(folder.File("victim.step")), "model");
    EXPECT_EQ(folder.Entries(), std::set<std::string>{"victim.step"});
}

// Nothing is held, so the writer has no picture even though the name is valid.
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
    // The folder is missing so that the save fails and the name appears in the log; byte E9 must
    // show as the four characters \xE9.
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
    // Not the superuser, so permissions already apply to this process and no child is needed.
    if (::geteuid() != 0) {
        return check();
    }
    const pid_t child = ::fork();
    // setgid must come first: once setuid gives up root, the process may no longer change its
    // group. 65534 serves as both uid and gid. _exit skips the exit handlers and gtest's teardown
    // inside the child.
    if (child == 0) {
        const uid_t nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
            std::fprintf(stderr, "cannot become an ordinary user: %s\n", std::strerror(errno));
            ::_exit(2);
        }
        ::_exit(check() ? 0 : 1);
    }
    // False when fork failed (child is -1), the wait failed, the child was killed, or it exited
    // with a non-zero code.
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

/// An EXPECT for the child: prints what differs, gives the outcome.
bool Same(const std::string& what, const std::string& actual, const std::string& expected) {
    // The child cannot report through gtest's EXPECT to the parent, so differences go to standard
    // error and the result is folded into the exit code.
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
    // Mode 0444: no one may write it, and its content must still be "old" afterwards.
    fs::permissions(folder.Path() / "locked.png",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::create_directory(folder.Path() / "closed");
    // Mode 0755 with root as owner: the ordinary user may enter and list "closed", but may not
    // create new.png in it.
    fs::permissions(folder.Path() / "closed", fs::perms::owner_all | fs::perms::group_read |
                                                  fs::perms::group_exec | fs::perms::others_read |
                                                  fs::perms::others_exec);

    Image_Writer writer;
    Hold(writer, testing::Pattern(ModelData_PF_RGB, 8, 8));
    // After fork the child works on its own copy of writer and folder; only the exit code comes
    // back.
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
            // Each save is expected to fail, so the negated result is folded into good.
            good &= !writer.WriteFile(Base_UTF16String(row.name));
            const std::vector<std::string> texts = log.Texts();
            // An empty log compares as "", so front() is never called on an empty vector.
            good &= Same(row.name, texts.empty() ? "" : texts.front(),
                         "cannot write \"" + row.name + "\": " + row.reason);
        }
        good &= Same("locked file", FileBytes(folder.File("locked.png")), "old");
        return good;
    });
    EXPECT_TRUE(ok);
    // Checked in the parent: the failed saves added nothing at the top of the folder, not even a
    // temporary file.
    EXPECT_EQ(folder.Entries(), (std::set<std::string>{"closed", "locked.png"}));
}

} // namespace
} // namespace velmor
