// Reads a saved picture file back and checks that all of it arrived.
#ifndef VELMOR_IMAGE_PICTUREFILECHECK_HXX
#define VELMOR_IMAGE_PICTUREFILECHECK_HXX

#include <cstddef>
#include <filesystem>
#include <string>

namespace velmor {
namespace internal {

/// What is wrong with the picture file at path, or "" when it is a whole
/// picture of width x height pixels. The encoder does not report failed
/// writes, so this is where a full disk shows.
///
/// PNG: every chunk is present with a matching checksum, the header gives
/// the size and the end chunk ends the file. JPEG: the segments follow each
/// other up to the end-of-image marker, which ends the file, and the frame
/// gives the size. BMP: the file is as long as its header says and holds
/// every row. Files of other formats are not checked (the text says so).
std::string Image_CheckPictureFile(const std::filesystem::path& path, std::size_t width,
                                   std::size_t height);

} // namespace internal
} // namespace velmor

#endif
