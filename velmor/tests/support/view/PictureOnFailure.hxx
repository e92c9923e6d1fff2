// Keeps a rendered picture when its test fails, so a person can look at it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace velmor::testing {

/// Declared right after a picture is rendered: if the test has failed by the
/// end of the scope, the picture is written as a PPM (PGM for grey) file into
/// the build folder's failed-pictures/ (VELMOR_FAILED_PICTURES, set by the
/// build, never a folder of the source tree), and the test's output says
/// where. Passing tests write nothing. The picture must outlive the guard.
class PictureOnFailure {
public:
    PictureOnFailure(const std::uint8_t* rows, std::uint32_t width, std::uint32_t height,
                     std::size_t rowBytes, std::size_t bytesPerPixel)
        : myRows(rows), myWidth(width), myHeight(height), myRowBytes(rowBytes),
          myBytesPerPixel(bytesPerPixel) {}
    template <typename Picture>
    explicit PictureOnFailure(const Picture& picture)
        : PictureOnFailure(picture.PixelData(), picture.Width(), picture.Height(),
                           picture.RowBytes(), picture.BytesPerPixel()) {}
    PictureOnFailure(const PictureOnFailure&) = delete;
    PictureOnFailure& operator=(const PictureOnFailure&) = delete;

    ~PictureOnFailure() {
        if (::testing::Test::HasFailure() && myRows != nullptr && myWidth != 0 && myHeight != 0) {
            Keep();
        }
    }

private:
    void Keep() const {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name();
        for (char& c : name) {
            c = (c == '/') ? '_' : c;
        }
        const bool grey = myBytesPerPixel == 1;
        std::error_code error;
        const std::filesystem::path folder(VELMOR_FAILED_PICTURES);
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path file = folder / (name + (grey ? ".pgm" : ".ppm"));
        std::ofstream out(file, std::ios::binary);
        out << (grey ? "P5\n" : "P6\n") << myWidth << " " << myHeight << "\n255\n";
        for (std::uint32_t y = 0; y < myHeight; ++y) {
            const std::uint8_t* pixel = myRows + y * myRowBytes;
            for (std::uint32_t x = 0; x < myWidth; ++x, pixel += myBytesPerPixel) {
                // Alpha, where there is one, is dropped: the colours are what is checked.
                out.write(reinterpret_cast<const char*>(pixel), grey ? 1 : 3);
            }
        }
        std::cerr << (out ? "kept the picture in " : "could not keep the picture in ")
                  << file.string() << "\n";
    }

    const std::uint8_t* myRows;
    std::uint32_t myWidth;
    std::uint32_t myHeight;
    std::size_t myRowBytes;
    std::size_t myBytesPerPixel;
};

} // namespace velmor::testing
