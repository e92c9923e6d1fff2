// Folders, decoding and small models for the image writer's tests.
#ifndef VELMOR_TESTS_IMAGE_IMAGETESTSUPPORT_HXX
#define VELMOR_TESTS_IMAGE_IMAGETESTSUPPORT_HXX

#include <velmor/ModelData_Color.hxx>
#include <velmor/ModelData_PixMap.hxx>

#include <Image_AlienPixMap.hxx>
#include <TCollection_AsciiString.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <set>
#include <string>

namespace velmor {
namespace testing {

/// A fresh folder under the system's temporary folder, removed with its
/// contents when the test ends. When the test failed, the folder stays so
/// the pictures can be looked at, and the test's output says where.
class TestFolder {
public:
    TestFolder() {
        std::random_device entropy;
        myPath = std::filesystem::temp_directory_path() /
                 ("velmor-image-test-" + std::to_string(entropy()) + std::to_string(entropy()));
        std::filesystem::create_directories(myPath);
    }
    ~TestFolder() {
        if (::testing::Test::HasFailure()) {
            std::cerr << "kept the test's files in " << myPath.string() << "\n";
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(myPath, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& Path() const { return myPath; }
    std::string File(const std::string& name) const { return (myPath / name).string(); }

    /// Names of the folder's entries.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(myPath)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

private:
    std::filesystem::path myPath;
};

/// The file's bytes (empty when it cannot be read).
inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// Decodes a picture file with OCCT; fails the test when it cannot.
inline bool Decode(const std::string& path, Image_AlienPixMap& picture) {
    const bool loaded = picture.Load(TCollection_AsciiString(path.c_str()));
    EXPECT_TRUE(loaded) << path;
    return loaded;
}

/// Colour of pixel (x, y) counted from the top left, components 0..1.
inline ModelData_Color PixelAt(const Image_PixMap& picture, int x, int y) {
    const Quantity_ColorRGBA color = picture.PixelColor(x, y);
    return ModelData_Color(static_cast<float>(color.GetRGB().Red()),
                           static_cast<float>(color.GetRGB().Green()),
                           static_cast<float>(color.GetRGB().Blue()), color.Alpha());
}

/// True when red, green and blue (and alpha when withAlpha) differ by at
/// most tolerance.
inline bool Near(const ModelData_Color& a, const ModelData_Color& b, float tolerance,
                 bool withAlpha = false) {
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        if (std::fabs(a.Value(i) - b.Value(i)) > tolerance) {
            return false;
        }
    }
    return true;
}

/// A picture whose every byte depends on its place, so a misplaced row or
/// channel shows.
inline ModelData_PixMap Pattern(ModelData_PixelFormat format, std::uint32_t width,
                                std::uint32_t height) {
    ModelData_PixMap picture(format, width, height);
    const std::size_t bytes = picture.BytesPerPixel();
    for (std::uint32_t y = 0; y < height; ++y) {
        unsigned char* row = picture.ChangeRow(y);
        for (std::uint32_t x = 0; x < width; ++x) {
            for (std::size_t c = 0; c < bytes; ++c) {
                row[x * bytes + c] = static_cast<unsigned char>((x * 7 + y * 31 + c * 85) & 0xFF);
            }
        }
    }
    return picture;
}

inline std::string Text(const ModelData_Color& c) {
    return "(" + std::to_string(c.R()) + ", " + std::to_string(c.G()) + ", " +
           std::to_string(c.B()) + ", " + std::to_string(c.A()) + ")";
}

} // namespace testing
} // namespace velmor

#endif
