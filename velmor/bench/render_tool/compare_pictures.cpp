// Compares two pictures pixel by pixel (any format OCCT's image reader
// takes) and says how far they differ.
//
// Usage: compare_pictures FIRST SECOND
// Exit status: 0 the same pixels, 1 they differ, 2 a picture cannot be read.
#include <Image_AlienPixMap.hxx>
#include <Quantity_ColorRGBA.hxx>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

bool Load(const char* path, Image_AlienPixMap& picture) {
    // On failure the path is named on standard error and main returns 2.
    if (!picture.Load(TCollection_AsciiString(path))) {
        std::fprintf(stderr, "compare_pictures: cannot read %s\n", path);
        return false;
    }
    return true;
}

/// A stored channel (PixelColor gives it as stored, over 255) as a byte.
int Byte(double component) {
    // Rounds back to whole byte steps, so a channel of 0.2 becomes 51.
    return static_cast<int>(std::lround(component * 255.0));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: compare_pictures FIRST SECOND\n");
        return 2;
    }
    Image_AlienPixMap first;
    Image_AlienPixMap second;
    // Short-circuit: the second file is not read when the first fails.
    if (!Load(argv[1], first) || !Load(argv[2], second)) {
        return 2;
    }
    // Pictures of different sizes count as differing (exit 1) without any pixel comparison.
    if (first.SizeX() != second.SizeX() || first.SizeY() != second.SizeY()) {
        std::printf("sizes differ: %zux%zu and %zux%zu\n", first.SizeX(), first.SizeY(),
                    second.SizeX(), second.SizeY());
        return 1;
    }
    std::size_t differing = 0;
    int largest = 0;
    for (std::size_t row = 0; row < first.SizeY(); ++row) {
        for (std::size_t column = 0; column < first.SizeX(); ++column) {
            const Quantity_ColorRGBA a =
                first.PixelColor(static_cast<int>(column), static_cast<int>(row));
            const Quantity_ColorRGBA b =
                second.PixelColor(static_cast<int>(column), static_cast<int>(row));
            const double channelsA[] = {a.GetRGB().Red(), a.GetRGB().Green(), a.GetRGB().Blue(),
                                        a.Alpha()};
            const double channelsB[] = {b.GetRGB().Red(), b.GetRGB().Green(), b.GetRGB().Blue(),
                                        b.Alpha()};
            int difference = 0;
            // A pixel's difference is its largest per-channel byte difference, alpha included:
            // channel differences of 3, 0, 7 and 0 give 7.
            for (int channel = 0; channel < 4; ++channel) {
                difference = std::max(
                    difference, std::abs(Byte(channelsA[channel]) - Byte(channelsB[channel])));
            }
            if (difference > 0) {
                ++differing;
                largest = std::max(largest, difference);
            }
        }
    }
    // Exit 0 needs every channel of every pixel to round to the same byte.
    if (differing == 0) {
        std::printf("same pixels\n");
        return 0;
    }
    std::printf("%zu of %zu pixels differ, by up to %d of 255\n", differing,
                first.SizeX() * first.SizeY(), largest);
    return 1;
}
