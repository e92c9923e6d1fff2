// The framework's colour rule on the colour definitions of an IGES file.
#ifndef VELMOR_IMPORT_IGESCOLOURRULE_HXX
#define VELMOR_IMPORT_IGESCOLOURRULE_HXX

#include <IGESData_IGESModel.hxx>

#include <filesystem>
#include <string>
#include <vector>

namespace velmor::internal {

/// Applies ModelData_ColorRule to every colour definition of the parsed
/// file at path before OCCT translates it (OCCT would silently clamp what
/// lies outside 0..100 percent and read an empty or misspelt component as
/// 0, drawing such parts black): a definition with a component that is not
/// a number, not spelt as one or left empty is taken off every entity that
/// uses it (they keep the colour they inherit); one outside 0..100 percent
/// is clamped. One warning each.
void ApplyColourRule(const std::filesystem::path& path, const Handle(IGESData_IGESModel) & model,
                     std::vector<std::string>& warnings);

} // namespace velmor::internal

#endif
