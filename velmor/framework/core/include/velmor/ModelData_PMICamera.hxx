// Camera of a PMI saved view.
#ifndef VELMOR_MODELDATA_PMICAMERA_HXX
#define VELMOR_MODELDATA_PMICAMERA_HXX

#include <velmor/ModelData_BaseObject.hxx>
#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>

namespace velmor {

/// How a PMI camera projects the model.
enum ModelData_PMIProjectionType {
    ModelData_PMIPT_Perspective = 0, ///< from the eye location (central projection)
    ModelData_PMIPT_Parallel = 1,    ///< along the view direction
};

/// Eye location, target point and up direction; the view direction runs
/// from the location to the target point. A saved view's camera also tells
/// its projection and the size of its view window (the part of the plane
/// through the target point, square to the view direction, that the view
/// shows). A default-built camera is null; its accessors then return the
/// origin, +Z, perspective and a window of 0 x 0.
class VELMOR_CORE_EXPORT ModelData_PMICamera : public ModelData_BaseObject {
public:
    ModelData_PMICamera() noexcept = default;
    /// A perspective camera without a known window.
    ModelData_PMICamera(const ModelData_Point& location, const ModelData_Point& target,
                        const ModelData_Direction& up);

    ModelData_Point Location() const;
    ModelData_Point TargetPoint() const;
    ModelData_Direction UpDirection() const;

    ModelData_PMIProjectionType ProjectionType() const;
    void SetProjectionType(ModelData_PMIProjectionType type);

    /// Width and height of the view window in model units (0 when unknown).
    double ViewWindowWidth() const;
    double ViewWindowHeight() const;
    /// Throws std::invalid_argument for negative or non-finite sizes.
    void SetViewWindow(double width, double height);
};

} // namespace velmor

#endif
