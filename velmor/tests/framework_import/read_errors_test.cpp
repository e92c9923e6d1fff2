// Files the importer cannot use: each gives false, one clear line naming the
// file and the reason, an untouched model, and never a crash.
#include <velmor/Base_FileName.hxx>
#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_ModelReader.hxx>
#include <velmor/ModelData_Part.hxx>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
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
class ReadErrorTest : public testing::Test {
protected:
    void SetUp() override {
        myFolder = fs::temp_directory_path() /
                   ("velmor-import-" + std::to_string(::getpid()) + "-" +
                    testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(myFolder);
        fs::create_directories(myFolder);
    }
    void TearDown() override { fs::remove_all(myFolder); }

    std::string WriteFile(const std::string& name, const std::string& content) const {
        const fs::path path = myFolder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }
    std::string PathOf(const std::string& name) const { return (myFolder / name).string(); }

    fs::path myFolder;
};

/// Reads path into a model holding one root and checks the failure.
void ExpectFailure(const std::string& path, const std::string& reason) {
    ModelData_Model model;
    model.AddRoot(ModelData_Part(Base_UTF16String("already there")));
    ModelData_ModelReader reader;
    testing::internal::CaptureStdout();
    const bool read = reader.Read(Base_UTF16String(path), model);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(read);
    EXPECT_EQ(reader.ErrorText().ToUTF8(), "Cannot read \"" + path + "\": " + reason);
    EXPECT_EQ(model.NumberOfRoots(), 1u);
}

struct BadContentRow {
    const char* name;
    std::string content;
    std::string reason;
};

/// A binary STL: 80 header bytes, the facet count, then 50 bytes per facet
/// (normal, three corners, attribute) with the given corner coordinates.
std::string BinaryStl(std::uint32_t announced, const std::vector<std::array<float, 9>>& facets) {
    std::string bytes(80, '\0');
    const auto append = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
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
    std::mt19937 generator(20240611u);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(generator() & 0xFF);
    }
    return bytes;
}

TEST_F(ReadErrorTest, BadContentIsReportedPerFormat) {
    const std::string noGeometryStep = "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION((''),'2;1');\n"
                                       "FILE_NAME('','',(''),(''),'','','');\n"
                                       "FILE_SCHEMA(('AUTOMOTIVE_DESIGN'));\nENDSEC;\n"
                                       "DATA;\nENDSEC;\nEND-ISO-10303-21;\n";
    const char* const kNoTriangles = "no triangles could be read from the STL file";
    const char* const kNotFinite = "malformed STL file: a vertex coordinate is not a finite number";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Cut inside its shapes: OCCT's reader never meets the end of a list.
    std::ifstream sample(OCCT_SAMPLE_DATA "/occ/wedge_ok.brep", std::ios::binary);
    const std::string cutBRep =
        std::string(std::istreambuf_iterator<char>(sample), {}).substr(0, 1500);
    const BadContentRow rows[] = {
        {"garbage.step", "this is not a model\n", "malformed STEP file"},
        {"garbage.STP", "#1 = NONSENSE(;;\n", "malformed STEP file"},
        {"empty.step", "", "malformed STEP file"},
        {"nothing.step", noGeometryStep, "no shape could be translated from the STEP file"},
        {"garbage.iges", "this is not a model\n", "malformed IGES file"},
        {"garbage.brep", "this is not a model\n", "malformed BREP file"},
        {"empty.brep", "", "malformed BREP file"},
        {"cut-inside-a-list.brep", cutBRep, "malformed BREP file"},
        {"garbage.stl", "solid broken\n  facet normal x y z\n", kNoTriangles},
        {"no-facets.stl", "solid nothing\nendsolid nothing\n", kNoTriangles},
        {"empty.stl", "", kNoTriangles},
        {"nan-vertex.stl", BinaryStl(1, {{0, 0, 0, 1, 0, 0, 0, nan, 0}}), kNotFinite},
        {"infinite-vertex.stl",
         BinaryStl(2, {{0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 0, 0, inf, 0, 0, 0, 1, 0}}), kNotFinite},
        {"infinite-ascii.stl",
         "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\nvertex 1 0 0\n"
         "vertex 0 -inf 0\nendloop\nendfacet\nendsolid t\n",
         kNotFinite},
        {"overannounced.stl", BinaryStl(1000000, {{0, 0, 0, 1, 0, 0, 0, 1, 0}}),
         "malformed STL file: its header announces 1000000 triangles, but the file holds at most "
         "1"},
        {"garbage.gltf", "this is not a model\n", "malformed glTF file"},
        {"no-scene.gltf", "{\"asset\":{\"version\":\"2.0\"}}", "malformed glTF file"},
        {"random.glb", RandomBytes(5000), "malformed glTF file"},
        {"empty.obj", "", "malformed OBJ file"},
        {"garbage.obj", "this is not a model\n", "no geometry in the file"},
        // The one part is left out (with a warning), which leaves nothing.
        {"nan-vertex.obj", "v 0 0 0\nv 1 0 nan\nv 0 1 0\nf 1 2 3\n", "no geometry in the file"},
        {"random.stl", RandomBytes(100000),
         "malformed STL file: its header announces 2384281053 triangles, but the file holds at "
         "most "
         "1998"},
    };
    for (const BadContentRow& row : rows) {
        SCOPED_TRACE(row.name);
        ExpectFailure(WriteFile(row.name, row.content), row.reason);
    }
}

TEST_F(ReadErrorTest, PathsThatAreNotReadableModels) {
    fs::create_directories(myFolder / "folder.step");
    const std::string supported =
        " (supported: .step, .stp, .iges, .igs, .brep, .rle, .stl, .gltf, .glb, .obj)";
    const struct {
        std::string path;
        std::string reason;
    } rows[] = {
        {PathOf("missing.step"), "file not found"},
        {PathOf("missing.txt"), "file not found"},
        {PathOf("folder.step"), "not a regular file"},
        {WriteFile("notes.txt", "hello"), "unsupported file extension \".txt\"" + supported},
        {WriteFile("README", "hello"), "no file extension" + supported},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        ExpectFailure(row.path, row.reason);
    }
}

TEST_F(ReadErrorTest, FileWithoutReadPermission) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    const std::string path = WriteFile("locked.step", "ISO-10303-21;\n");
    fs::permissions(path, fs::perms::none);
    ExpectFailure(path, "the file cannot be opened for reading");
}

TEST_F(ReadErrorTest, NullModelIsRefused) {
    ModelData_Model model(nullptr);
    ModelData_ModelReader reader;
    const std::string path = WriteFile("garbage.step", "x");
    EXPECT_FALSE(reader.Read(Base_UTF16String(path), model));
    EXPECT_EQ(reader.ErrorText().ToUTF8(),
              "Cannot read \"" + path + "\": the target model is null");
}

TEST_F(ReadErrorTest, NamesThatAreNotUtf8OpenExactlyTheirBytes) {
    const std::string triangle = "solid t\nfacet normal 0 0 1\nouter loop\nvertex 0 0 0\n"
                                 "vertex 1 0 0\nvertex 0 1 0\nendloop\nendfacet\nendsolid t\n";
    fs::create_directories(myFolder / "dir\xe9");
    const struct {
        const char* file;
        const char* partName;
    } rows[] = {
        {"caf\xe9.stl", "caf\\xE9"},
        {"dir\xe9/plain.stl", "plain"},
        {"dir\xe9/caf\xe9.stl", "caf\\xE9"},
    };
    ModelData_ModelReader reader;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.partName);
        ModelData_Model model;
        const fs::path present = WriteFile(row.file, triangle);
        ASSERT_TRUE(reader.Read(Base_FileName::FromPath(present), model))
            << reader.ErrorText().ToUTF8();
        ASSERT_EQ(model.NumberOfRoots(), 1u);
        EXPECT_EQ(model.Roots().front().Name().ToUTF8(), row.partName);
    }

    ModelData_Model model;
    // The same name spelled in UTF-8 is another file, and messages escape the byte.
    const fs::path utf8Twin = PathOf("caf\xc3\xa9.stl");
    EXPECT_FALSE(reader.Read(Base_FileName::FromPath(utf8Twin), model));
    EXPECT_EQ(reader.ErrorText().ToUTF8(),
              "Cannot read \"" + utf8Twin.string() + "\": file not found");
    const fs::path missing = PathOf("gon\xe9.step");
    EXPECT_FALSE(reader.Read(Base_FileName::FromPath(missing), model));
    EXPECT_EQ(reader.ErrorText().ToUTF8(),
              "Cannot read \"" + (myFolder / "gon\\xE9.step").string() + "\": file not found");
    const fs::path oddExtension = WriteFile("model.st\xe9", "x");
    EXPECT_FALSE(reader.Read(Base_FileName::FromPath(oddExtension), model));
    EXPECT_NE(reader.ErrorText().ToUTF8().find("unsupported file extension \".st\\xE9\""),
              std::string::npos)
        << reader.ErrorText().ToUTF8();
}

TEST(ReaderExtensions, SupportedExtensionsIgnoreCase) {
    const struct {
        const char* path;
        bool supported;
    } rows[] = {{"a.step", true},     {"a.STEP", true}, {"a.Stp", true},  {"a.iges", true},
                {"a.IGS", true},      {"a.brep", true}, {"a.rle", true},  {"a.StL", true},
                {"a.OBJ", true},      {"a.glb", true},  {"a.3mf", false}, {"step", false},
                {"a.step.txt", false}};
    for (const auto& row : rows) {
        EXPECT_EQ(ModelData_ModelReader::IsSupported(Base_UTF16String(row.path)), row.supported)
            << row.path;
    }
}

} // namespace
