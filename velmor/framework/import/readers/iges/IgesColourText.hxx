// Which colour definitions of an IGES file leave a component empty.
#ifndef VELMOR_IMPORT_IGESCOLOURTEXT_HXX
#define VELMOR_IMPORT_IGESCOLOURTEXT_HXX

#include <filesystem>
#include <set>

namespace velmor::internal {

/// The directory numbers (D numbers) of the colour definitions (entity 314)
/// of the IGES file at path that give no value for red, green or blue.
/// OCCT's parser reads an empty real as 0, so a colour left empty looks
/// black in its model; only the file's text tells them apart. One pass over
/// the file's lines; the other entities' parameters are not looked at.
std::set<int> ColoursWithEmptyComponents(const std::filesystem::path& path);

} // namespace velmor::internal

#endif
