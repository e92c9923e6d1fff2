// PMI of one scene-graph element: its saved views.
#ifndef VELMOR_MODELDATA_PMITABLE_HXX
#define VELMOR_MODELDATA_PMITABLE_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_PMISavedView.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

/// PMI table. Saved views keep their order; null views are allowed.
class VELMOR_CORE_EXPORT ModelData_PMITable : public ModelData_BaseObject {
public:
    /// Walks a snapshot of the table's saved views, taken at construction.
    class VELMOR_CORE_EXPORT SavedViewIterator {
    public:
        explicit SavedViewIterator(const ModelData_PMITable& table);
        bool HasNext() const { return myIndex < myViews.size(); }
        /// The next view; throws std::out_of_range when none is left.
        ModelData_PMISavedView Next();

    private:
        std::vector<ModelData_PMISavedView> myViews;
        std::size_t myIndex = 0;
    };

    ModelData_PMITable() noexcept = default;
    /// New empty table.
    explicit ModelData_PMITable(Base_PublicObject::InitializedTag);

    /// Appends a saved view (null allowed).
    void AddSavedView(const ModelData_PMISavedView& view);
    std::size_t NumberOfSavedViews() const;
};

} // namespace velmor

#endif
