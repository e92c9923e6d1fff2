// 2D drawing of a model: ordered sheets.
#ifndef VELMOR_MODELDATA_DRAWING_HXX
#define VELMOR_MODELDATA_DRAWING_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_DrawingSheet.hxx>

#include <cstddef>
#include <vector>

namespace velmor {

/// Drawing handle; a default-built drawing is null.
class VELMOR_CORE_EXPORT ModelData_Drawing : public ModelData_BaseObject {
public:
    /// Walks a snapshot of the drawing's sheets, taken at construction.
    class VELMOR_CORE_EXPORT SheetIterator {
    public:
        explicit SheetIterator(const ModelData_Drawing& drawing);
        bool HasNext() const { return myIndex < mySheets.size(); }
        /// The next sheet; throws std::out_of_range when none is left.
        ModelData_DrawingSheet Next();

    private:
        std::vector<ModelData_DrawingSheet> mySheets;
        std::size_t myIndex = 0;
    };

    ModelData_Drawing() noexcept = default;
    /// New drawing without sheets.
    explicit ModelData_Drawing(Base_PublicObject::InitializedTag);

    /// Appends a sheet; throws std::invalid_argument for a null sheet.
    void AddSheet(const ModelData_DrawingSheet& sheet);
    std::size_t NumberOfSheets() const;
};

} // namespace velmor

#endif
