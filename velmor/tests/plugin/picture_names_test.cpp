// The plug-in's rules for picture file names, as programs that link it ask
// them before they render: which extensions choose a format, which names
// can be a picture's, and which file a save under a name replaces.
#include "ImageTestSupport.hxx"

#include <Image_FileFormatRecognizer.hxx>
#include <Image_PictureFormats.hxx>
#include <Image_PictureTarget.hxx>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace velmor {
namespace {

namespace fs = std::filesystem;
using testing::TestFolder;

// The extension list as the reasons print it, in the recognizer's sorted order.
const std::string theOffered = "(.bmp, .jpeg, .jpg, .png)";

// --------------------------------------------------------------------------
// Extension to format

struct FormatRow {
    const char* name;
    const char* extension;
    const char* format; // "" for none
};

class PictureFormatOf : public ::testing::TestWithParam<FormatRow> {};

// A null format becomes the empty string. The rows show the lookup ignores letter case, needs the
// leading dot and takes no prefix match, so ".pngx" fails.
TEST_P(PictureFormatOf, ChoosesByExtensionInAnyCase) {
    const FormatRow& row = GetParam();
    const Image_PictureFormat* format = Image_PictureFormatOf(row.extension);
    EXPECT_EQ(format ? std::string(format->name) : std::string(), row.format);
}

const FormatRow theFormatRows[] = {
    {"Png", ".png", "PNG"},
    {"PngUpperCase", ".PNG", "PNG"},
    {"Bmp", ".bmp", "BMP"},
    {"Jpg", ".jpg", "JPEG"},
    {"JpegMixedCase", ".JpEg", "JPEG"},
    {"WithoutItsDot", "png", ""},
    {"Tiff", ".tif", ""},
    {"Empty", "", ""},
    {"Longer", ".pngx", ""},
};

// Each row's name becomes the test name, so gtest needs the names to be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(Rows, PictureFormatOf, ::testing::ValuesIn(theFormatRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The format table and the recognizer's write list must hold the same extensions in the same
// order, so a format cannot be added to one of them alone.
TEST(PictureFormats, AreWhatTheRecognizerLists) {
    std::vector<std::string> listed;
    for (const auto& extension : internal::Image_FileFormatRecognizer().WriteExtensions()) {
        listed.emplace_back(extension.c_str());
    }
    std::vector<std::string> table;
    for (const Image_PictureFormat& format : Image_PictureFormats) {
        table.emplace_back(format.extension);
    }
    EXPECT_EQ(listed, table);
}

// --------------------------------------------------------------------------
// Names, judged without the file system

struct NameRow {
    const char* name;
    std::string path;
    std::string problem; // "" when the name is fine
};

class PictureName : public ::testing::TestWithParam<NameRow> {};

TEST_P(PictureName, IsJudgedFromTheNameAlone) {
    // Only the name's text is judged: an empty problem means the name is fine, and a folder that
    // does not exist does not matter.
    EXPECT_EQ(Image_PictureNameProblem(fs::path(GetParam().path)), GetParam().problem);
}

// The NUL rows are built with explicit lengths of 16 and 12 characters, because the const char*
// constructor would stop at the NUL. Folder-like names are reported as folders rather than as
// lacking an extension. ".hidden.jpeg" passes while "pictures/.png" fails for having no file name
// before its extension.
const NameRow theNameRows[] = {
    {"Plain", "picture.png", ""},
    {"InAFolderThatNeedNotExist", "missing/folder/picture.JPG", ""},
    {"TwoDots", "archive.tar.bmp", ""},
    {"HiddenFileWithAnExtension", ".hidden.jpeg", ""},
    {"Empty", "", "the name is empty"},
    {"NulBeforeTheExtension", std::string("victim.step\0.png", 16),
     "the name contains a NUL character"},
    {"NulAtTheEnd", std::string("picture.png\0", 12), "the name contains a NUL character"},
    {"EndsInASeparator", "picture.png/", "it is a folder"},
    {"Dot", "pictures/.", "it is a folder"},
    {"DotDot", "pictures/..", "it is a folder"},
    {"OnlyAnExtension", "pictures/.png", "the name has no file name before its extension"},
    {"NoExtension", "picture", "the name has no extension to choose the picture format by"},
    {"EndsInADot", "picture.", "the name has no extension to choose the picture format by"},
    {"UnknownExtension", "model.step",
     "\".step\" is not a picture format the writer saves " + theOffered},
    {"ExtensionOfAnotherPictureFormat", "picture.tif",
     "\".tif\" is not a picture format the writer saves " + theOffered},
};

INSTANTIATE_TEST_SUITE_P(Rows, PictureName, ::testing::ValuesIn(theNameRows),
                         [](const auto& info) { return std::string(info.param.name); });

// --------------------------------------------------------------------------
// The file a save replaces

struct TargetRow {
    const char* name;
    /// Prepares the folder; returns the name to save under.
    std::function<fs::path(const fs::path& folder)> prepare;
    /// The file the save would create or replace (relative to the folder).
    const char* file;
    bool exists;
    const char* problem;
};

class PictureTarget : public ::testing::TestWithParam<TargetRow> {};

// Each case prepares a fresh folder, asks for the target, and checks the problem, the resolved
// file and whether it exists. It also checks that the folder's entries are unchanged, so asking
// never creates the file a dangling link names.
TEST_P(PictureTarget, FollowsLinksAndChecksTheFileTheyLeadTo) {
    const TargetRow& row = GetParam();
    TestFolder folder;
    const fs::path name = row.prepare(folder.Path());
    const std::set<std::string> before = folder.Entries();
    const Image_PictureTarget target = Image_FindPictureTarget(name);
    EXPECT_EQ(target.problem, row.problem);
    // An empty expected file means the row has no target file to compare, as for a bad name or a
    // link loop.
    if (*row.file != '\0') {
        EXPECT_EQ(target.file, folder.Path() / row.file);
    }
    EXPECT_EQ(target.exists, row.exists);
    // Asking changes nothing.
    EXPECT_EQ(folder.Entries(), before);
}

// The temporary stream writes and closes within the statement.
void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Links are followed to the file they lead to, and that target is reported even when it does not
// exist yet. Folders, links to folders and named pipes are found, but each is reported with a
// problem.
const TargetRow theTargetRows[] = {
    {"NewFile", [](const fs::path& f) { return f / "new.png"; }, "new.png", false, ""},
    {"ExistingFile",
     [](const fs::path& f) {
         WriteText(f / "old.png", "old");
         return f / "old.png";
     },
     "old.png", true, ""},
    {"LinkLeadsToItsTarget",
     [](const fs::path& f) {
         WriteText(f / "real.png", "old");
         // The link's target is relative, so it resolves against the link's own folder, giving
         // folder/real.png.
         fs::create_symlink("real.png", f / "link.png");
         return f / "link.png";
     },
     "real.png", true, ""},
    {"LinkToAFileNotThereYet",
     [](const fs::path& f) {
         // A dangling link: the target reported is later.png, with exists false.
         fs::create_symlink("later.png", f / "link.png");
         return f / "link.png";
     },
     "later.png", false, ""},
    {"BadNameIsTheProblem", [](const fs::path& f) { return f / "picture.xyz"; }, "", false,
     "\".xyz\" is not a picture format the writer saves (.bmp, .jpeg, .jpg, .png)"},
    {"Folder",
     [](const fs::path& f) {
         fs::create_directory(f / "taken.png");
         return f / "taken.png";
     },
     "taken.png", true, "it is a folder"},
    {"LinkToAFolder",
     [](const fs::path& f) {
         fs::create_directory(f / "inside");
         // Here the file reported is the folder "inside" itself.
         fs::create_symlink("inside", f / "link.png");
         return f / "link.png";
     },
     "inside", true, "it is a folder"},
    {"NamedPipe",
     [](const fs::path& f) {
         ::mkfifo((f / "pipe.png").c_str(), 0666);
         // The mkfifo call above makes a named pipe that exists under a picture name but is not a
         // regular file.
         return f / "pipe.png";
     },
     "pipe.png", true, "it is not a regular file"},
    {"LinksInALoop",
     [](const fs::path& f) {
         // Two links naming each other never reach a file, so no file is reported, exists is false
         // and the loop error becomes the problem.
         fs::create_symlink("b.png", f / "a.png");
         fs::create_symlink("a.png", f / "b.png");
         return f / "a.png";
     },
     "", false, "Too many levels of symbolic links"},
};

INSTANTIATE_TEST_SUITE_P(Rows, PictureTarget, ::testing::ValuesIn(theTargetRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace velmor
