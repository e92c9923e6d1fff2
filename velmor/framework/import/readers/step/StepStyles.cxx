/*
 * Takes plain styled items out of a parsed STEP model before OCCT translates it, then gives their
 * colours to the shapes OCCT made from them. Take first gathers the items hidden by INVISIBILITY
 * entities. For each exact STYLED_ITEM on a non-mapped representation item with no by-context
 * style, it reads the surface and curve colours, cuts the style's link to its item, and keeps the
 * item with its colours in myTaken. Resolve must run after translation. It looks up each kept item
 * in the transfer process and adds its colours to the shape found.
 */
#include "StepStyles.hxx"

#include "StepColours.hxx"

#include <STEPConstruct.hxx>
#include <STEPConstruct_Styles.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepVisual_Invisibility.hxx>
#include <StepVisual_InvisibleItem.hxx>
#include <StepVisual_PresentationStyleByContext.hxx>
#include <StepVisual_StyledItem.hxx>

#include <cmath>
#include <unordered_set>

namespace velmor::internal {

namespace {
/// The styled items an INVISIBILITY hides: OCCT reads those its own way.
std::unordered_set<const Standard_Transient*>
InvisibleStyles(const Interface_InterfaceModel& model) {
    // The raw pointers serve only as identities, compared with the model's own entities in Take.
    std::unordered_set<const Standard_Transient*> hidden;
    const Handle(Standard_Type)& invisibilityType = STANDARD_TYPE(StepVisual_Invisibility);
    for (int i = 1; i <= model.NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model.Value(i);
        if (!entity->IsKind(invisibilityType)) {
            continue;
        }
        const auto& invisibility = static_cast<const StepVisual_Invisibility&>(*entity);
        for (int k = 1; k <= invisibility.NbInvisibleItems(); ++k) {
            // An item listed by several INVISIBILITY entities is stored once by the set.
            hidden.insert(invisibility.InvisibleItemsValue(k).Value().get());
        }
    }
    return hidden;
}

/// True when a style colours an assembly's component: its assignment is by
/// context, the context being the component's shape representation.
bool IsComponentStyle(const StepVisual_StyledItem& style) {
    // One by-context style among several is enough to leave the whole styled item to OCCT. Null
    // style entries are passed over.
    for (int i = 1; i <= style.NbStyles(); ++i) {
        if (!style.StylesValue(i).IsNull() &&
            style.StylesValue(i)->IsKind(STANDARD_TYPE(StepVisual_PresentationStyleByContext))) {
            return true;
        }
    }
    return false;
}

/// The surface colour (with the alpha of its transparency) and the curve
/// colour the style gives, judged by the framework's colour rule.
ShapeColours::Entry ColoursOf(const STEPConstruct_Styles& styles,
                              const Handle(StepVisual_StyledItem) & style) {
    Handle(StepVisual_Colour) surface, boundary, curve, rendering;
    double transparency = 0.0;
    bool hasStyles = false;
    styles.GetColors(style, surface, boundary, curve, rendering, transparency, hasStyles);
    ShapeColours::Entry entry;
    // Judges one colour by the framework rule, then judges it again with alpha when alpha is not
    // 1. A non-empty problem overwrites entry.problem, so when both colours have one, the curve's
    // problem is kept.
    const auto judge = [&entry](const Handle(StepVisual_Colour) & colour, double alpha) {
        ModelData_ColorRule::FileColor judged = ColourOf(colour);
        if (judged.color && alpha != 1.0) {
            judged = ModelData_ColorRule::FromFile(judged.color->R(), judged.color->G(),
                                                   judged.color->B(), alpha);
        }
        if (!judged.problem.empty()) {
            entry.problem = judged.problem;
        }
        return judged.color;
    };
    // The surface colour wins over the rendering colour. Its alpha is the opacity: transparency
    // 0.25 gives alpha 0.75, while transparency 0 keeps the plain colour.
    const Handle(StepVisual_Colour)& face = !surface.IsNull() ? surface : rendering;
    if (!face.IsNull()) {
        entry.surface = judge(face, 1.0 - transparency);
    }
    // The curve colour wins over the boundary colour, and curves are always judged opaque.
    const Handle(StepVisual_Colour)& line = !curve.IsNull() ? curve : boundary;
    if (!line.IsNull()) {
        entry.curve = judge(line, 1.0);
    }
    return entry;
}
} // namespace

void StepStyles::Take(const Handle(Interface_InterfaceModel) & model) {
    // Clearing first makes a second Take replace, rather than add to, what was kept.
    myTaken.clear();
    if (model.IsNull()) {
        return;
    }
    // Hidden styles are gathered up front so the main loop can skip them by identity.
    const std::unordered_set<const Standard_Transient*> hidden = InvisibleStyles(*model);
    const STEPConstruct_Styles styles;
    const Handle(Standard_Type)& styledType = STANDARD_TYPE(StepVisual_StyledItem);
    for (int i = 1; i <= model->NbEntities(); ++i) {
        const Handle(Standard_Transient)& entity = model->Value(i);
        // Exactly STYLED_ITEM: over-riding and context-dependent kinds
        // colour instances, which OCCT places.
        if (entity->DynamicType() != styledType || hidden.count(entity.get()) > 0) {
            continue;
        }
        // ItemAP242 may select something that is not a representation item. The downcast then
        // gives null and the style is left alone.
        const Handle(StepVisual_StyledItem) style = Handle(StepVisual_StyledItem)::DownCast(entity);
        const Handle(StepRepr_RepresentationItem) item =
            Handle(StepRepr_RepresentationItem)::DownCast(style->ItemAP242().Value());
        // Mapped items belong to assemblies and by-context styles colour components; both stay
        // with OCCT.
        if (item.IsNull() || item->IsKind(STANDARD_TYPE(StepRepr_MappedItem)) ||
            IsComponentStyle(*style)) {
            continue;
        }
        // Colours are read while the style is still whole, and the item handle is already held in
        // item before the link is cut.
        ShapeColours::Entry colours = ColoursOf(styles, style);
        // Clearing the item takes the style out of OCCT's colour translation. The model stays
        // changed, so a later Take over the same model finds these styles without an item and
        // skips them.
        style->SetItem(Handle(StepRepr_RepresentationItem)());
        // A style that yields neither a colour nor a problem is dropped, yet it has already been
        // detached.
        if (colours.surface || colours.curve || !colours.problem.empty()) {
            myTaken.push_back({item, std::move(colours)});
        }
    }
}

ShapeColours StepStyles::Resolve(const Handle(Transfer_TransientProcess) & process) const {
    ShapeColours colours;
    if (process.IsNull()) {
        return colours;
    }
    // Items OCCT made no shape of give a null shape and are left out.
    for (const Taken& taken : myTaken) {
        const TopoDS_Shape shape = STEPConstruct::FindShape(process, taken.item);
        if (!shape.IsNull()) {
            colours.Add(shape, taken.colours);
        }
    }
    return colours;
}

} // namespace velmor::internal
