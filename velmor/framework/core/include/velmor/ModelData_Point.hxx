// A point in model space.
#ifndef VELMOR_MODELDATA_POINT_HXX
#define VELMOR_MODELDATA_POINT_HXX

#include <velmor/ModelData_BaseXYZ.hxx>

namespace velmor {

/// Point: three doubles (24 bytes), origin by default.
class ModelData_Point : public internal::ModelData_BaseXYZ<double> {
public:
    ModelData_Point() = default;
    ModelData_Point(double x, double y, double z) : internal::ModelData_BaseXYZ<double>(x, y, z) {}
    ModelData_Point(const internal::ModelData_BaseXYZ<double>& other)
        : internal::ModelData_BaseXYZ<double>(other) {}
};

} // namespace velmor

#endif
