// 2D coordinates in double precision.
#ifndef VELMOR_MODELDATA_XY_HXX
#define VELMOR_MODELDATA_XY_HXX

#include <velmor/ModelData_BaseXY.hxx>

namespace velmor {

/// Two doubles; used for drawing-sheet geometry.
class ModelData_XY : public internal::ModelData_BaseXY<double> {
public:
    ModelData_XY() = default;
    ModelData_XY(double x, double y) : internal::ModelData_BaseXY<double>(x, y) {}
    /// Copies both coordinates.
    ModelData_XY(const internal::ModelData_BaseXY<double>& other)
        : internal::ModelData_BaseXY<double>(other) {}
};

} // namespace velmor

#endif
