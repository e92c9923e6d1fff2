// A direction in model space.
#ifndef VELMOR_MODELDATA_DIRECTION_HXX
#define VELMOR_MODELDATA_DIRECTION_HXX

#include <velmor/ModelData_BaseXYZ.hxx>

namespace velmor {

/// Direction: three doubles (24 bytes) stored as given, not normalised;
/// +Z by default.
class ModelData_Direction : public internal::ModelData_BaseXYZ<double> {
public:
    ModelData_Direction() : internal::ModelData_BaseXYZ<double>(0.0, 0.0, 1.0) {}
    ModelData_Direction(double x, double y, double z)
        : internal::ModelData_BaseXYZ<double>(x, y, z) {}
    ModelData_Direction(const internal::ModelData_BaseXYZ<double>& other)
        : internal::ModelData_BaseXYZ<double>(other) {}
};

} // namespace velmor

#endif
