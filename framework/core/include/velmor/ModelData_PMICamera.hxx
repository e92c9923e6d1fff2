// Camera of a PMI saved view.
#ifndef VELMOR_MODELDATA_PMICAMERA_HXX
#define VELMOR_MODELDATA_PMICAMERA_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>

namespace velmor {

/// Eye location, target point and up direction. A default-built camera is
/// null; its accessors then return the origin and +Z.
class VELMOR_CORE_EXPORT ModelData_PMICamera : public ModelData_BaseObject {
public:
    ModelData_PMICamera() noexcept = default;
    ModelData_PMICamera(const ModelData_Point& location, const ModelData_Point& target,
                        const ModelData_Direction& up);

    ModelData_Point Location() const;
    ModelData_Point TargetPoint() const;
    ModelData_Direction UpDirection() const;
};

} // namespace velmor

#endif
