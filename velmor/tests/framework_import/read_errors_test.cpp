// Files the importer cannot use: each gives false, one clear line naming the
// file and the reason, an untouched model, and never a crash.
#include <velmor/Base_FileName.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

using namespace velmor;

namespace {

namespace fs = std::filesystem;

/// A fresh folder per test, removed afterwards.
class ReadErrorFolder {
public:
    // Names the folder after the process id and the running test, so concurrent test binaries and
    // different tests each get their own; it must be built while a test runs, because
    // current_test_info is read here.
    ReadErrorFolder() {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        // Parameter rows are named Test/Row: one folder, not two levels.
        std::string name = test->name();
        // A row's test name such as "IsRefusedWithItsReason/GarbageStep" becomes
        // "IsRefusedWithItsReason-GarbageStep", a single folder directly under the temp folder.
        std::replace(name.begin(), name.end(), '/', '-');
        myFolder = fs::temp_directory_path() /
                   ("velmor-import-" + std::to_string(::getpid()) + "-" + name);
        // Clears anything left under the same name by an earlier run, so each test starts with an
        // empty folder.
        fs::remove_all(myFolder);
        fs::create_directories(myFolder);
    }
    // Removes the folder together with every file and subfolder a test made in it.
    ~ReadErrorFolder() { fs::remove_all(myFolder); }

    std::string WriteFile(const std::string& name, const std::string& content) const {
        const fs::path path = myFolder / name;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned; binary mode writes the STL rows' bytes unchanged.
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string PathOf(const std::string& name) const { return (myFolder / name).string(); }
    const fs::path& Folder() const { return myFolder; }

private:
    fs::path myFolder;
};

class ReadErrorTest : public testing::Test {
protected:
    std::string WriteFile(const std::string& name, const std::string& content) const {
        return myFolder.WriteFile(name, content);
    }
    std::string PathOf(const std::string& name) const { return myFolder.PathOf(name); }

    ReadErrorFolder myFolder;
};

/// "cannot read \"<path>\": <reason>": how every failure to read reads.
std::string FailureLine(const std::string& path, const std::string& reason) {
    // Failure text must match this exactly: ("a.step", "file not found") gives: cannot read
    // "a.step": file not found.
    return "cannot read \"" + path + "\": " + reason;
}

/// Reads path into a model holding one root and checks the failure.
void ExpectFailure(const std::string& path, const std::string& reason) {
    // The model starts with one root, so the last check shows that a failed read neither adds to
    // nor clears what was there.
    ModelData_Model model;
    model.AddRoot(ModelData_Part(Base_UTF16String("already there")));
    ModelData_ModelReader reader;
    // Capture spans only the read, so an empty result shows that the reader itself printed nothing
    // while failing.
    testing::internal::CaptureStdout();
    const bool read = reader.Read(Base_UTF16String(path), model);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(read);
    EXPECT_EQ(reader.ErrorText().ToUTF8(), FailureLine(path, reason));
    EXPECT_EQ(model.NumberOfRoots(), 1u);
}

/// A binary STL: 80 header bytes, the facet count, then 50 bytes per facet
/// (normal, three corners, attribute) with the given corner coordinates.
std::string BinaryStl(std::uint32_t announced, const std::vector<std::array<float, 9>>& facets) {
    // 80 zero header bytes, the 4-byte count in memory order, then 12 bytes of normal, 36 of
    // corners and 2 of attribute per facet; one facet makes 80 + 4 + 50 = 134 bytes.
    std::string bytes(80, '\0');
    const auto append = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    // The count is written whatever the number of facets, so rows can announce more triangles than
    // the bytes hold.
    append(&announced, 4);
    for (const std::array<float, 9>& corners : facets) {
        const float normal[3] = {0, 0, 1};
        append(normal, sizeof normal);
        append(corners.data(), sizeof(float) * 9);
        bytes.append(2, '\0');
    }
    return bytes;
}

/// Bytes of a fixed pseudo-random sequence (the same on every run).
std::string RandomBytes(std::size_t count) {
    // A fixed seed gives the same bytes, and so the same count in bytes 80 to 83, on every run,
    // which the RandomBytesStl reason depends on; its 100000 bytes hold at most (100000 - 84) / 50
    // = 1998 whole facets.
    std::mt19937 generator(20240611u);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

/// The first bytes of one of OCCT's sample B-rep files: cut inside its
/// shapes, so OCCT's reader never meets the end of a list.
std::string CutBRep() {
    std::ifstream sample(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", std::ios::binary);
    // Keeping 1500 bytes ends the text partway through the shape data.
    return std::string(std::istreambuf_iterator<char>(sample), {}).substr(0, 1500);
}

struct BadContentRow {
    const char* name;
    const char* file;
    // A function, so the content is produced only when its row runs, not while the static table is
    // built; CutBRep opens the sample only then.
    std::function<std::string()> content;
    std::string reason;
};

// gtest prints this for a failing row instead of its raw bytes.
void PrintTo(const BadContentRow& row, std::ostream* os) {
    *os << row.name;
}

std::function<std::string()> Text(std::string text) {
    return [text] { return text; };
}

// A well-formed STEP file with an empty DATA section: it parses, so the reason is that no shape
// came out rather than a malformed file.
const std::string theNoGeometryStep = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                                      "FILE_NAME('','',(''),(''),'','','');\n"
                                      "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\n"
                                      "DATA;\nENDSEC;\nEND-ISO-10303-21;\n";
const char* const theNoTriangles = "no triangles could be read from the STL file";
const char* const theNotFinite = "malformed STL file: a vertex coordinate is not a finite number";
constexpr float theNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float theInfinity = std::numeric_limits<float>::infinity();

// Each row's suffix picks the reader, and its reason is the text after the path;
// GarbageUpperCaseStp shows that the suffix's case does not matter.
const BadContentRow theBadContentRows[] = {
    {"GarbageStep", "garbage.step", Text("this is not a model\n"), "malformed STEP file"},
    {"GarbageUpperCaseStp", "garbage.STP", Text("#1 = NONSENSE(;;\n"), "malformed STEP file"},
    {"EmptyStep", "empty.step", Text(""), "malformed STEP file"},
    {"StepWithoutShapes", "nothing.step", Text(theNoGeometryStep),
     "no shape could be translated from the STEP file"},
    {"GarbageIges", "garbage.iges", Text("this is not a model\n"), "malformed IGES file"},
    {"GarbageBRep", "garbage.brep", Text("this is not a model\n"), "malformed BREP file"},
    {"EmptyBRep", "empty.brep", Text(""), "malformed BREP file"},
    {"BRepCutInsideAList", "cut-inside-a-list.brep", CutBRep, "malformed BREP file"},
    {"GarbageStl", "garbage.stl", Text("solid broken\n  facet normal x y z\n"), theNoTriangles},
    {"StlWithoutFacets", "no-facets.stl", Text("solid nothing\nendsolid nothing\n"),
     theNoTriangles},
    {"EmptyStl", "empty.stl", Text(""), theNoTriangles},
    {"StlNaNVertex", "nan-vertex.stl",
     [] {
         // Index 7 is the y of the third corner, so the single facet has a NaN coordinate.
         return BinaryStl(1, {{0, 0, 0, 1, 0, 0, 0, theNaN, 0}});
     },
     theNotFinite},
    {"StlInfiniteVertex", "infinite-vertex.stl",
     [] {
         // The announced count matches, and the first facet is sound, so the NaN-or-infinity check
         // has to reach the second facet's infinite x.
         return BinaryStl(2, {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, theInfinity, 0, 0, 0, 1, 0}});
     },
     theNotFinite},
    {"AsciiStlInfiniteVertex", "infinite-ascii.stl",
     Text("solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
          "vertex 0 -inf 0\nendloop\nendfacet\nendsolid t\n"),
     theNotFinite},
    {"StlOverannouncedFacets", "overannounced.stl",
     [] {
         // One facet makes 134 bytes, room for (134 - 84) / 50 = 1 triangle against the million
         // announced.
         return BinaryStl(1000000, {{0, 0, 0, 1, 0, 0, 0, 1, 0}});
     },
     "malformed STL file: its header announces 1000000 triangles, but the file holds at most "
     "1"},
    {"RandomBytesStl", "random.stl", [] { return RandomBytes(100000); },
     "malformed STL file: its header announces 2384281053 triangles, but the file holds at most "
     "1998"},
    {"GarbageGltf", "garbage.gltf", Text("this is not a model\n"),
     "malformed glTF file: it is neither a GLB file nor valid JSON (at byte 2)"},
    {"GltfWithoutScene", "no-scene.gltf", Text("{\"asset\":{\"version\":\"2.0\"}}"),
     "no geometry in the file"},
    {"RandomBytesGlb", "random.glb", [] { return RandomBytes(5000); },
     "malformed glTF file: it is neither a GLB file nor valid JSON (at byte 1)"},
    {"EmptyObj", "empty.obj", Text(""), "no geometry in the file"},
    {"GarbageObj", "garbage.obj", Text("this is not a model\n"), "no geometry in the file"},
    // The one part is left out (with a warning), which leaves nothing.
    {"ObjNaNVertex", "nan-vertex.obj", Text("v 0 0 0\nv 1 0 nan\nv 0 1 0\nf 1 2 3\n"),
     "no geometry in the file"},
};

class BadContent : public testing::TestWithParam<BadContentRow> {};

TEST_P(BadContent, IsRefusedWithItsReason) {
    // Built inside the test body, so the folder takes this row's name and is gone when the test
    // ends.
    const ReadErrorFolder folder;
    ExpectFailure(folder.WriteFile(GetParam().file, GetParam().content()), GetParam().reason);
}

// Row names become the test-name suffix, such as Rows/BadContent.IsRefusedWithItsReason/EmptyStl,
// and so keep to letters and digits.
INSTANTIATE_TEST_SUITE_P(Rows, BadContent, testing::ValuesIn(theBadContentRows),
                         [](const testing::TestParamInfo<BadContentRow>& row) {
                             return std::string(row.param.name);
                         });

/// A path that names no readable model, made in the test's folder.
struct PathRow {
    const char* name;
    std::function<std::string(const ReadErrorFolder&)> make;
    std::string reason;
};

void PrintTo(const PathRow& row, std::ostream* os) {
    *os << row.name;
}

// Appended to both extension reasons; it lists the ten suffixes the reader takes.
const std::string theSupported =
    " (supported: .step, .stp, .iges, .igs, .brep, .rle, .stl, .gltf, .glb, .obj)";

// MissingFileOfAnotherKind requires a missing file to be reported as not found even with an
// unsupported suffix, and FolderNamedLikeAModel requires a directory ending in .step to be refused
// as not a regular file.
const PathRow thePathRows[] = {
    {"MissingStepFile", [](const ReadErrorFolder& f) { return f.PathOf("missing.step"); },
     "file not found"},
    {"MissingFileOfAnotherKind", [](const ReadErrorFolder& f) { return f.PathOf("missing.txt"); },
     "file not found"},
    {"FolderNamedLikeAModel",
     [](const ReadErrorFolder& f) {
         fs::create_directories(f.Folder() / "folder.step");
         return f.PathOf("folder.step");
     },
     "not a regular file"},
    {"UnsupportedExtension",
     [](const ReadErrorFolder& f) { return f.WriteFile("notes.txt", "hello"); },
     "unsupported file extension \".txt\"" + theSupported},
    {"NoExtension", [](const ReadErrorFolder& f) { return f.WriteFile("README", "hello"); },
     "no file extension" + theSupported},
};

class UnreadablePath : public testing::TestWithParam<PathRow> {};

TEST_P(UnreadablePath, IsRefusedWithItsReason) {
    const ReadErrorFolder folder;
    ExpectFailure(GetParam().make(folder), GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(Rows, UnreadablePath, testing::ValuesIn(thePathRows),
                         [](const testing::TestParamInfo<PathRow>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(ReadErrorTest, FileWithoutReadPermission) {
    // Root is not held back by permission bits, so the file would open and the expected reason
    // would not appear.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const std::string path = WriteFile("locked.step", "ISO-10303-21;\n");
    // With every permission bit removed the file still exists and is regular, so the failure must
    // come from opening it.
    fs::permissions(path, fs::perms::none);
    ExpectFailure(path, "the file cannot be opened for reading");
}

TEST_F(ReadErrorTest, NullModelIsRefused) {
    // ExpectFailure is not used, since it reads into a model of its own; the null-model reason
    // must win even though the content "x" is itself malformed.
    ModelData_Model model(nullptr);
    ModelData_ModelReader reader;
    const std::string path = WriteFile("garbage.step", "x");
    EXPECT_FALSE(reader.Read(Base_UTF16String(path), model));
    EXPECT_EQ(reader.ErrorText().ToUTF8(), FailureLine(path, "the target model is null"));
}

/// A file whose name or folder is not UTF-8, and the part name it gives.
struct ByteNameRow {
    const char* name;
    const char* file;
    // Expected part name in UTF-8, with the stray byte shown as the four characters \xE9.
    const char* partName;
};

void PrintTo(const ByteNameRow& row, std::ostream* os) {
    *os << row.name;
}

// Only the file's stem names the part: FolderName yields plain, and both rows with the byte in the
// file name yield the escaped caf\xE9.
const ByteNameRow theByteNameRows[] = {
    {"FileName", "caf\xe9.stl", "caf\\xE9"},
    {"FolderName", "dir\xe9/plain.stl", "plain"},
    {"FolderAndFileName", "dir\xe9/caf\xe9.stl", "caf\\xE9"},
};

class NameNotUtf8 : public testing::TestWithParam<ByteNameRow> {};

TEST_P(NameNotUtf8, OpensExactlyItsBytes) {
    const ReadErrorFolder folder;
    // Made for every row, because WriteFile creates no parent folders.
    fs::create_directories(folder.Folder() / "dir\xe9");
    const std::string triangle = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                 "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n";
    const fs::path present = folder.WriteFile(GetParam().file, triangle);
    ModelData_ModelReader reader;
    ModelData_Model model;
    // FromPath passes the path's bytes as they are, so the reader must open exactly the file that
    // was written.
    ASSERT_TRUE(reader.Read(Base_FileName::FromPath(present), model))
        << reader.ErrorText().ToUTF8();
    ASSERT_EQ(model.NumberOfRoots(), 1u);
    EXPECT_EQ(model.Roots().front().Name().ToUTF8(), GetParam().partName);
}

INSTANTIATE_TEST_SUITE_P(Rows, NameNotUtf8, testing::ValuesIn(theByteNameRows),
                         [](const testing::TestParamInfo<ByteNameRow>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(ReadErrorTest, NamesThatAreNotUtf8AreShownEscaped) {
    WriteFile("caf\xe9.stl", "solid t\nendsolid t\n");
    ModelData_ModelReader reader;
    ModelData_Model model;
    // The same name spelled in UTF-8 is another file, and messages escape the byte.
    const fs::path utf8Twin = PathOf("caf\xc3\xa9.stl");
    // The reader and model serve three failures; each message is compared whole, so no earlier one
    // may linger in it.
    EXPECT_FALSE(reader.Read(Base_FileName::FromPath(utf8Twin), model));
    EXPECT_EQ(reader.ErrorText().ToUTF8(), FailureLine(utf8Twin.string(), "file not found"));
    const fs::path missing = PathOf("gon\xe9.step");
    EXPECT_FALSE(reader.Read(Base_FileName::FromPath(missing), model));
    // A byte that is not UTF-8 appears in messages as the escape \xE9, so the expected path spells
    // the escape out.
    EXPECT_EQ(reader.ErrorText().ToUTF8(), FailureLine(PathOf("gon\\xE9.step"), "file not found"));
    const fs::path oddExtension = WriteFile("model.st\xe9", "x");
    // The extension is escaped the same way; only that part of the message is compared.
    EXPECT_FALSE(reader.Read(Base_FileName::FromPath(oddExtension), model));
    EXPECT_NE(reader.ErrorText().ToUTF8().find("unsupported file extension \".st\\xE9\""),
              std::string::npos)
        << reader.ErrorText().ToUTF8();
}

TEST(ReadFailure, OtherWaysOfFailingToReadSayItTheSameWay) {
    // FailureText gives failures from outside Read the same line as Read's own.
    EXPECT_EQ(ModelData_ModelReader::FailureText(Base_UTF16String("part.step"),
                                                 "the worker process crashed")
                  .ToUTF8(),
              FailureLine("part.step", "the worker process crashed"));
}

struct ExtensionRow {
    const char* name;
    const char* path;
    bool supported;
};

void PrintTo(const ExtensionRow& row, std::ostream* os) {
    *os << row.name;
}

// Matching ignores case; "step" alone has no dot and so no extension, and in a.step.txt only the
// last suffix counts.
const ExtensionRow theExtensionRows[] = {
    {"Step", "a.step", true},
    {"StepUpperCase", "a.STEP", true},
    {"StpMixedCase", "a.Stp", true},
    {"Iges", "a.iges", true},
    {"IgsUpperCase", "a.IGS", true},
    {"BRep", "a.brep", true},
    {"Rle", "a.rle", true},
    {"StlMixedCase", "a.StL", true},
    {"ObjUpperCase", "a.OBJ", true},
    {"Glb", "a.glb", true},
    {"UnknownFormat", "a.3mf", false},
    {"ExtensionAsTheWholeName", "step", false},
    {"ModelExtensionNotLast", "a.step.txt", false},
};

class ReaderExtension : public testing::TestWithParam<ExtensionRow> {};

TEST_P(ReaderExtension, IsSupportedInAnyCase) {
    EXPECT_EQ(ModelData_ModelReader::IsSupported(Base_UTF16String(GetParam().path)),
              GetParam().supported);
}

INSTANTIATE_TEST_SUITE_P(Rows, ReaderExtension, testing::ValuesIn(theExtensionRows),
                         [](const testing::TestParamInfo<ExtensionRow>& row) {
                             return std::string(row.param.name);
                         });

} // namespace
