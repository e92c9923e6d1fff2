/*
 * Judges every IGES colour definition of a read model by the framework's colour rule and edits the
 * model in place. A definition whose components are empty in the file text, or whose entity check
 * failed, is judged as not a number and skipped. One with percentages outside 0..100 is clamped by
 * re-initialising the entity. A second pass removes the colour reference from any entity that
 * points at a skipped definition. The file text is scanned at most once, and only when the model
 * holds a colour definition.
 */
#include "IgesColourRule.hxx"

#include "IgesColourText.hxx"

#include <velmor/ModelData_ColorRule.hxx>

#include <IGESGraph_Color.hxx>
#include <Interface_Check.hxx>
#include <TCollection_HAsciiString.hxx>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <limits>
#include <set>

namespace velmor::internal {

namespace {
/// "(-50, 40, 60)": percentages in the shortest spelling that reads back.
std::string PercentText(const double (&values)[3]) {
    // to_chars writes the shortest form that reads back: {-50, 40, 60.5} gives "(-50, 40, 60.5)".
    std::string text = "(";
    for (int i = 0; i < 3; ++i) {
        char number[32];
        const std::to_chars_result end =
            std::to_chars(std::begin(number), std::end(number), values[i]);
        text += (i > 0 ? ", " : "") + std::string(number, end.ptr);
    }
    return text + ")";
}

/// "colour definition D99 \"STEELBLUE4\"": how warnings name one.
std::string Describe(const IGESGraph_Color& colour, int directoryNumber) {
    std::string text = "colour definition D" + std::to_string(directoryNumber);
    if (colour.HasColorName() && !colour.ColorName().IsNull()) {
        text += std::string(" \"") + colour.ColorName()->ToCString() + "\"";
    }
    return text;
}
} // namespace

void ApplyColourRule(const std::filesystem::path& path, const Handle(IGESData_IGESModel) & model,
                     std::vector<std::string>& warnings) {
    if (model.IsNull()) {
        return;
    }
    std::set<int> emptyOnes;
    bool textRead = false;
    std::set<const Standard_Transient*> skipped;
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(IGESGraph_Color) colour = Handle(IGESGraph_Color)::DownCast(model->Value(i));
        if (colour.IsNull()) {
            continue;
        }
        if (!textRead) {
            // The file text is read lazily, so models without colour definitions never scan it.
            emptyOnes = ColoursWithEmptyComponents(path);
            textRead = true;
        }
        const int directoryNumber = model->DNum(colour);
        // The entity's check from reading; a failure there means its values cannot be taken as
        // given.
        const Handle(Interface_Check)& check = model->Check(i, true);
        const bool empty = emptyOnes.count(directoryNumber) > 0;
        const bool notGiven = empty || (!check.IsNull() && check->HasFailed());
        double percent[3] = {0, 0, 0};
        colour->RGBIntensity(percent[0], percent[1], percent[2]);
        // NaN components make the rule reject the colour, so empty and failed definitions take the
        // same skip path as unusable values.
        const double notANumber = std::numeric_limits<double>::quiet_NaN();
        const ModelData_ColorRule::FileColor judged =
            notGiven ? ModelData_ColorRule::FromFile(notANumber, notANumber, notANumber)
                     : ModelData_ColorRule::FromFile(percent[0] / 100, percent[1] / 100,
                                                     percent[2] / 100);
        if (!judged.color) {
            warnings.push_back(
                Describe(*colour, directoryNumber) + " of the file " +
                (empty ? "leaves a component empty and is skipped" : judged.problem));
            // Skipped definitions are remembered by entity pointer, which is what the second pass
            // compares against.
            skipped.insert(colour.get());
            continue;
        }
        if (!judged.problem.empty()) {
            // Clamping is done in percent because the entity stores percentages: (-50, 40, 160)
            // becomes (0, 40, 100).
            const double clamped[3] = {std::clamp(percent[0], 0.0, 100.0),
                                       std::clamp(percent[1], 0.0, 100.0),
                                       std::clamp(percent[2], 0.0, 100.0)};
            warnings.push_back(Describe(*colour, directoryNumber) + " of the file " +
                               PercentText(percent) +
                               " lies outside 0..100 percent and is "
                               "clamped to " +
                               PercentText(clamped));
            // Init rewrites the entity with the clamped values and keeps its name when it has one.
            colour->Init(clamped[0], clamped[1], clamped[2],
                         colour->HasColorName() ? colour->ColorName()
                                                : Handle(TCollection_HAsciiString)());
        }
    }
    if (skipped.empty()) {
        return;
    }
    // Only entities whose colour is a reference to a skipped definition are changed; numbered
    // colours are left alone. A null handle clears the reference.
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(IGESData_IGESEntity) entity = model->Entity(i);
        if (!entity.IsNull() && entity->DefColor() == IGESData_DefReference &&
            skipped.count(entity->Color().get()) > 0) {
            entity->InitColor(Handle(IGESData_ColorEntity)());
        }
    }
}

} // namespace velmor::internal
