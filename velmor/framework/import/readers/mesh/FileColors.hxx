// Colours read from glTF and OBJ files, judged by the framework's one colour
// rule (ModelData_ColorRule), each problem one warning that names the colour.
#ifndef VELMOR_IMPORT_FILECOLORS_HXX
#define VELMOR_IMPORT_FILECOLORS_HXX

#include <velmor/ModelData_Color.hxx>

#include <optional>
#include <string>
#include <vector>

namespace velmor::internal {

/// The colour a file gives (display values), or none; what names it in the
/// warning ("the colour of material \"Oak\"").
std::optional<ModelData_Color> ColorFromFile(double red, double green, double blue, double alpha,
                                             const std::string& what,
                                             std::vector<std::string>& warnings);

} // namespace velmor::internal

#endif
