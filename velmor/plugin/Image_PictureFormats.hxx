// The picture formats the writer saves, one row per extension that chooses
// one: the recognizer lists these, the save accepts these, and programs
// that check names before they render ask here.
#ifndef VELMOR_IMAGE_PICTUREFORMATS_HXX
#define VELMOR_IMAGE_PICTUREFORMATS_HXX

#include <array>
#include <cstddef>
#include <string_view>

namespace velmor {

/// An extension (lower case, with its dot) and the format it chooses.
struct Image_PictureFormat {
    std::string_view extension;
    std::string_view name;
};

/// In the order the writer's recognizer lists them.
inline constexpr std::array<Image_PictureFormat, 4> Image_PictureFormats{{
    {".bmp", "BMP"},
    {".jpeg", "JPEG"},
    {".jpg", "JPEG"},
    {".png", "PNG"},
}};

/// The format extension (with its dot, in any case) chooses; null for none.
inline const Image_PictureFormat* Image_PictureFormatOf(std::string_view extension) {
    for (const Image_PictureFormat& format : Image_PictureFormats) {
        if (extension.size() != format.extension.size()) {
            continue;
        }
        bool same = true;
        for (std::size_t i = 0; i < extension.size() && same; ++i) {
            const char c = extension[i];
            same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) ==
                   format.extension[i];
        }
        if (same) {
            return &format;
        }
    }
    return nullptr;
}

} // namespace velmor

#endif
