// Files a glTF or OBJ model refers to (buffers, images, material libraries,
// textures): only regular files inside the model's folder tree unless the
// read options allow others, never blocking, never the standard input, and
// each refusal naming the reference.
#include "MeshFiles.hxx"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace velmor;
using namespace velmor::testing;

namespace {

namespace fs = std::filesystem;

/// Makes the model (and what it refers to) in folder; its path.
using Setup = std::function<fs::path(const TestFolder& folder)>;

// Checks how the glTF and OBJ readers resolve the files a model names. Each row's Setup builds a
// model under folder/model/ along with what it refers to (regular files, symbolic links, FIFOs or
// device paths) and returns the model's path. The test reads that path with
// allowReferencesOutsideFolder taken from the row, then compares whether the model was read, the
// reason and the warnings. A buffer that cannot be read refuses the whole model, while an
// unreadable image, material library or texture adds a warning and the model is still read. A
// final test points a buffer at /dev/stdin after redirecting standard input from a regular file.
struct ReferenceRow {
    const char* name;
    Setup setup;
    bool allowOutside;
    /// Empty when the model is read.
    std::string reason;
    std::vector<std::string> warnings;
};

void PrintTo(const ReferenceRow& row, std::ostream* os) {
    *os << row.name;
}

// The shared text of each refusal or warning about a reference that leaves the model's folder.
const std::string theOutside =
    "outside the model's folder (references there are read only when the read options allow "
    "it)";

/// A glTF model in folder/model/ whose buffer is the file at uri (relative
/// to the model), made by make (given the buffer's bytes) unless empty.
Setup GltfBuffer(const std::string& uri,
                 std::function<void(const TestFolder&, const std::vector<unsigned char>&)> make) {
    // make runs before the JSON is written, so the referenced file exists by the time the model is
    // read. byteLength stays the square's size, so a file shorter than that is caught.
    return [uri, make](const TestFolder& folder) {
        const GltfFile file = SquareGltf();
        if (make) {
            make(folder, file.binary);
        }
        Json json = file.json;
        json["buffers"] = {{{"byteLength", file.binary.size()}, {"uri", uri}}};
        return folder.Write("model/model.gltf", json.dump());
    };
}

/// Writes the buffer's bytes to name (below the test's folder).
std::function<void(const TestFolder&, const std::vector<unsigned char>&)>
BufferAt(const std::string& name) {
    // Paths are under the test's folder, not the model's, so BufferAt("b.bin") writes one level
    // above model/.
    return [name](const TestFolder& folder, const std::vector<unsigned char>& bytes) {
        folder.Write(name, bytes);
    };
}

/// A textured square whose image is at uri (relative to the model).
Setup GltfImage(const std::string& uri, std::function<void(const TestFolder&)> make) {
    return [uri, make](const TestFolder& folder) {
        GltfFile file = SquareGltf();
        // The square's material takes as its base colour texture an image referred to by uri.
        file.json["meshes"][0]["primitives"][0]["material"] =
            file.AddMaterial({{"pbrMetallicRoughness",
                               {{"baseColorTexture", {{"index", file.AddTextureUri(uri)}}}}}});
        if (make) {
            make(folder);
        }
        // model/ must exist before the model is written into it, even when make created nothing.
        fs::create_directories(folder / "model");
        file.Write(folder / "model/model.gltf", GltfStorage::DataUri);
        return folder / "model/model.gltf";
    };
}

/// An OBJ triangle in folder/model/ using material "red" of library.
Setup ObjLibrary(const std::string& library, std::function<void(const TestFolder&)> make) {
    return [library, make](const TestFolder& folder) {
        if (make) {
            make(folder);
        }
        return folder.Write("model/model.obj", "mtllib " + library +
                                                   "\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl red\n"
                                                   "f 1 2 3\n");
    };
}

std::function<void(const TestFolder&)> RedLibraryAt(const std::string& name,
                                                    const std::string& extra = std::string()) {
    return [name, extra](const TestFolder& folder) {
        // extra adds lines to material red, such as map_Kd or d.
        folder.Write(name, "newmtl red\nKd 1 0 0\n" + extra);
    };
}

std::function<void(const TestFolder&)> Fifo(const std::string& name) {
    return [name](const TestFolder& folder) {
        fs::create_directories((folder / name).parent_path());
        // An ASSERT inside the lambda returns only from the lambda, but the failure is still
        // recorded against the test.
        ASSERT_EQ(::mkfifo((folder / name).c_str(), 0600), 0);
    };
}

std::function<void(const TestFolder&)> Link(const std::string& name, const fs::path& target) {
    return [name, target](const TestFolder& folder) {
        fs::create_directories((folder / name).parent_path());
        // A relative target is taken under the test's folder, so Link("model/b.bin",
        // "elsewhere.bin") points beside model/, outside the model's folder.
        fs::create_symlink(target.is_absolute() ? target : folder / target, folder / name);
    };
}

// An empty reason means the model must be read, with the warnings compared in order. The two
// /dev/zero rows show the checks in sequence: without permission the absolute path is refused as
// outside, and with permission the device is refused as not a regular file.
const ReferenceRow theRows[] = {
    // glTF buffers.
    {"BufferBesideTheModel", GltfBuffer("b.bin", BufferAt("model/b.bin")), false, "", {}},
    {"BufferInAFolderBelow", GltfBuffer("data/b.bin", BufferAt("model/data/b.bin")), false, "", {}},
    {"BufferNamePercentEncoded",
     GltfBuffer("my%20b.bin", BufferAt("model/my b.bin")),
     false,
     "",
     {}},
    {"BufferMissing", GltfBuffer("b.bin", nullptr), false, "buffer \"b.bin\": file not found", {}},
    {"BufferInTheFolderAbove",
     GltfBuffer("../b.bin", BufferAt("b.bin")),
     false,
     "buffer \"../b.bin\": " + theOutside,
     {}},
    {"BufferInTheFolderAboveAllowed", GltfBuffer("../b.bin", BufferAt("b.bin")), true, "", {}},
    {"BufferLinkedFromOutside",
     GltfBuffer("b.bin",
                [](const TestFolder& folder, const std::vector<unsigned char>& bytes) {
                    folder.Write("elsewhere.bin", bytes);
                    // The link lies inside model/ but its target does not, so it is refused as
                    // outside, just like a ../ path.
                    Link("model/b.bin", "elsewhere.bin")(folder);
                }),
     false,
     "buffer \"b.bin\": " + theOutside,
     {}},
    {"BufferAtAnAbsolutePath",
     GltfBuffer("/dev/zero", nullptr),
     false,
     "buffer \"/dev/zero\": " + theOutside,
     {}},
    {"BufferOfADevice",
     GltfBuffer("/dev/zero", nullptr),
     true,
     "buffer \"/dev/zero\": not a regular file",
     {}},
    {"BufferLinkedToADevice",
     GltfBuffer("zero.bin",
                [](const TestFolder& folder, const std::vector<unsigned char>&) {
                    Link("model/zero.bin", "/dev/zero")(folder);
                }),
     true,
     "buffer \"zero.bin\": not a regular file",
     {}},
    {"BufferOfAFifo",
     GltfBuffer("pipe.bin",
                [](const TestFolder& folder, const std::vector<unsigned char>&) {
                    Fifo("model/pipe.bin")(folder);
                }),
     false,
     "buffer \"pipe.bin\": not a regular file",
     {}},
    {"BufferShorterThanDeclared",
     GltfBuffer("b.bin",
                [](const TestFolder& folder, const std::vector<unsigned char>&) {
                    // Two bytes, against the square's 92 declared.
                    folder.Write("model/b.bin", "12");
                }),
     false,
     "buffer \"b.bin\": it holds 2 bytes, fewer than the 92 declared",
     {}},
    // glTF images: the base colour is drawn instead, with one warning.
    {"ImageMissing",
     GltfImage("wood.png", nullptr),
     false,
     "",
     {"texture \"wood.png\" of material 0 cannot be read (file not found); the base colour is "
      "used"}},
    {"ImageInTheFolderAbove",
     GltfImage("../wood.png", [](const TestFolder& folder) { folder.Write("wood.png", "x"); }),
     false,
     "",
     {"texture \"../wood.png\" of material 0 cannot be read (" + theOutside +
      "); the base colour is used"}},
    {"ImageOfAFifo",
     GltfImage("pipe.png", Fifo("model/pipe.png")),
     false,
     "",
     {"texture \"pipe.png\" of material 0 cannot be read (not a regular file); the base colour "
      "is used"}},
    // OBJ material libraries and textures.
    {"LibraryBesideTheModel", ObjLibrary("m.mtl", RedLibraryAt("model/m.mtl")), false, "", {}},
    {"LibraryMissing",
     ObjLibrary("m.mtl", nullptr),
     false,
     "",
     {"line 1: material library \"m.mtl\" cannot be read (file not found); its materials are "
      "drawn in the default colour"}},
    {"LibraryInTheFolderAbove",
     ObjLibrary("../m.mtl", RedLibraryAt("m.mtl")),
     false,
     "",
     {"line 1: material library \"../m.mtl\" cannot be read (" + theOutside +
      "); its materials are drawn in the default colour"}},
    {"LibraryInTheFolderAboveAllowed", ObjLibrary("../m.mtl", RedLibraryAt("m.mtl")), true, "", {}},
    {"LibraryOfAFifo",
     ObjLibrary("m.mtl", Fifo("model/m.mtl")),
     false,
     "",
     {"line 1: material library \"m.mtl\" cannot be read (not a regular file); its materials "
      "are drawn in the default colour"}},
    {"TextureMissing",
     ObjLibrary("m.mtl", RedLibraryAt("model/m.mtl", "map_Kd wood.png\n")),
     false,
     "",
     {"texture \"wood.png\" of material \"red\" cannot be read (file not found); the base colour "
      "is used"}},
    {"MaterialNotInTheLibrary",
     ObjLibrary(
         "m.mtl",
         [](const TestFolder& folder) { folder.Write("model/m.mtl", "newmtl blue\nKd 0 0 1\n"); }),
     false,
     "",
     {"material \"red\" is defined in no material library that was read; it is drawn in the "
      "default colour"}},
    {"FullyTransparentMaterial",
     ObjLibrary("m.mtl", RedLibraryAt("model/m.mtl", "d 0\n")),
     false,
     "no geometry in the file: every part of it is fully transparent",
     {}},
};

class References : public ::testing::TestWithParam<ReferenceRow> {};

TEST_P(References, AreReadOrRefusedByName) {
    const TestFolder folder;
    const fs::path model = GetParam().setup(folder);
    ModelData_ReadOptions options;
    options.allowReferencesOutsideFolder = GetParam().allowOutside;
    const ReadOutcome outcome = ReadModelFile(model, options);
    // The reason is printed only when being read or refused differs from what the row expects.
    EXPECT_EQ(outcome.read, GetParam().reason.empty()) << outcome.reason;
    EXPECT_EQ(outcome.reason, GetParam().reason);
    EXPECT_EQ(outcome.warnings, GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(Rows, References, ::testing::ValuesIn(theRows),
                         [](const auto& info) { return std::string(info.param.name); });

/// Standard input redirected from a file while it lives.
class StandardInputFrom {
public:
    // Members are initialized in declaration order, so the real standard input is duplicated into
    // mySaved before the file is opened; dup2 then points descriptor 0 at the file.
    explicit StandardInputFrom(const fs::path& file)
        : mySaved(::dup(STDIN_FILENO)), myFile(::open(file.c_str(), O_RDONLY)) {
        ::dup2(myFile, STDIN_FILENO);
    }
    // Descriptor 0 is restored from mySaved before both descriptors are closed, so later tests
    // read the original standard input.
    ~StandardInputFrom() {
        ::dup2(mySaved, STDIN_FILENO);
        ::close(mySaved);
        ::close(myFile);
    }
    // A copy would close the same two descriptors a second time.
    StandardInputFrom(const StandardInputFrom&) = delete;
    StandardInputFrom& operator=(const StandardInputFrom&) = delete;

private:
    int mySaved;
    int myFile;
};

TEST(ReferenceToStandardInput, IsRefusedEvenWhenItIsARegularFile) {
    const TestFolder folder;
    const GltfFile file = SquareGltf();
    const fs::path input = folder.Write("input.bin", file.binary);
    Json json = file.json;
    // Outside references are allowed below, so only the standard-input check remains to refuse
    // this buffer, even though descriptor 0 then reads the square's own bytes from a regular file.
    json["buffers"] = {{{"byteLength", file.binary.size()}, {"uri", "/dev/stdin"}}};
    const fs::path model = folder.Write("model.gltf", json.dump());
    ModelData_ReadOptions options;
    options.allowReferencesOutsideFolder = true;
    // The redirect lasts until the end of the test, so it covers the read.
    const StandardInputFrom redirect(input);
    const ReadOutcome outcome = ReadModelFile(model, options);
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.reason, "buffer \"/dev/stdin\": it is the standard input");
}

} // namespace
