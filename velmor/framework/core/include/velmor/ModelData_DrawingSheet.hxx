// One sheet of a 2D drawing.
#ifndef VELMOR_MODELDATA_DRAWINGSHEET_HXX
#define VELMOR_MODELDATA_DRAWINGSHEET_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_DrawingCurve.hxx>

#include <cstddef>

namespace velmor {

/// Sheet of given paper size (millimetres) holding 2D curves in order.
class VELMOR_CORE_EXPORT ModelData_DrawingSheet : public ModelData_BaseObject {
public:
    ModelData_DrawingSheet() noexcept = default;
    /// New empty sheet; throws std::invalid_argument unless both sizes are > 0.
    ModelData_DrawingSheet(const Base_UTF16String& name, double width, double height);

    double Width() const;
    double Height() const;

    void AddCurve(const ModelData_DrawingCurve& curve);
    std::size_t NumberOfCurves() const;
    /// Curve at index; throws std::out_of_range past the end.
    const ModelData_DrawingCurve& Curve(std::size_t index) const;
};

} // namespace velmor

#endif
