// Which saved view's PMI a picture shows: the view, its graphical elements
// and its camera, chosen together by one rule.
#ifndef VELMOR_IMAGE_SAVEDVIEW_HXX
#define VELMOR_IMAGE_SAVEDVIEW_HXX

#include <velmor/ModelData_Model.hxx>
#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>
#include <velmor/ModelData_PMISavedView.hxx>
#include <velmor/ModelData_PMITable.hxx>
#include <velmor/ModelData_SceneGraphElement.hxx>

#include <list>
#include <vector>

namespace velmor {
namespace internal {

/// The saved view whose PMI is drawn. Empty (no elements, null view and
/// camera) when none qualifies.
struct Image_SavedView {
    ModelData_PMISavedView view;
    /// Its graphical elements that are not null, in the view's order.
    std::vector<ModelData_PMIGraphicalElement> elements;
    /// The view's camera; null when no element is drawn (or the view has none).
    ModelData_PMICamera camera;

    bool HasElements() const { return !elements.empty(); }
};

/// Appends element's PMI table to tables when element is not null and has one.
void Image_AppendPMITable(const ModelData_SceneGraphElement& element,
                          std::list<ModelData_PMITable>& tables);

/// The PMI tables of every element the model's traversal visits, in its
/// order: an element visited twice contributes its table twice.
std::list<ModelData_PMITable> Image_CollectPMITables(const ModelData_Model& model);

/// The rule: with exactly one table, its first saved view that is not null
/// and has graphical elements; its non-null elements, and its camera when
/// there is at least one. No table: empty. More than one: empty, and the
/// warning "Export to image: number of PMI tables is greater than 1. PMI not
/// exported" on the global logger (when it accepts that level).
Image_SavedView Image_ChooseSavedView(const std::list<ModelData_PMITable>& tables);

} // namespace internal
} // namespace velmor

#endif
