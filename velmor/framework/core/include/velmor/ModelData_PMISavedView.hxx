// A named PMI view: camera plus the annotations shown in it.
#ifndef VELMOR_MODELDATA_PMISAVEDVIEW_HXX
#define VELMOR_MODELDATA_PMISAVEDVIEW_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_PMICamera.hxx>
#include <velmor/ModelData_PMIGraphicalElement.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

/// Saved view. Its graphical elements keep their order; null elements are
/// allowed and counted.
class VELMOR_CORE_EXPORT ModelData_PMISavedView : public ModelData_BaseObject {
public:
    /// Walks a snapshot of the view's graphical elements, taken at construction.
    class VELMOR_CORE_EXPORT GraphicalElementIterator {
    public:
        explicit GraphicalElementIterator(const ModelData_PMISavedView& view);
        bool HasNext() const { return myIndex < myElements.size(); }
        /// The next element; throws std::out_of_range when none is left.
        ModelData_PMIGraphicalElement Next();

    private:
        std::vector<ModelData_PMIGraphicalElement> myElements;
        std::size_t myIndex = 0;
    };

    ModelData_PMISavedView() noexcept = default;
    /// New view without camera or elements.
    explicit ModelData_PMISavedView(const Base_UTF16String& name);

    /// The view's camera (null when none).
    ModelData_PMICamera Camera() const;
    void SetCamera(const ModelData_PMICamera& camera);

    /// Appends an element (null allowed).
    void AddGraphicalElement(const ModelData_PMIGraphicalElement& element);
    /// Number of elements, null ones included.
    std::size_t NumberOfGraphicalElements() const;
};

} // namespace velmor

#endif
