// Objects behind drawings and sheets.
#ifndef VELMOR_INTERNAL_MODELDATA_DRAWINGIMPL_HXX
#define VELMOR_INTERNAL_MODELDATA_DRAWINGIMPL_HXX

#include "internal/ModelData_ObjectImpl.hxx"

#include <velmor/ModelData_DrawingCurve.hxx>
#include <velmor/ModelData_DrawingSheet.hxx>

#include <vector>

namespace velmor {
namespace internal {

// State of a drawing sheet: its size and the curves drawn on it. It inherits the base constructor
// that takes a name.
class ModelData_DrawingSheetImpl : public ModelData_BaseObjectImpl {
public:
    using ModelData_BaseObjectImpl::ModelData_BaseObjectImpl;

    double myWidth = 0.0;
    double myHeight = 0.0;
    std::vector<ModelData_DrawingCurve> myCurves;
};

// State of a drawing: its sheets, held as handles. It does not inherit the constructor that takes
// a name.
class ModelData_DrawingImpl : public ModelData_BaseObjectImpl {
public:
    std::vector<ModelData_DrawingSheet> mySheets;
};

} // namespace internal
} // namespace velmor

#endif
