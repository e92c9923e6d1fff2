// 3D coordinates in double precision.
#ifndef VELMOR_MODELDATA_XYZ_HXX
#define VELMOR_MODELDATA_XYZ_HXX

#include <velmor/ModelData_BaseXYZ.hxx>

namespace velmor {

/// Three doubles.
class ModelData_XYZ : public internal::ModelData_BaseXYZ<double> {
public:
    ModelData_XYZ() = default;
    ModelData_XYZ(double x, double y, double z) : internal::ModelData_BaseXYZ<double>(x, y, z) {}
    /// Copies the three coordinates.
    ModelData_XYZ(const internal::ModelData_BaseXYZ<double>& other)
        : internal::ModelData_BaseXYZ<double>(other) {}
};

} // namespace velmor

#endif
