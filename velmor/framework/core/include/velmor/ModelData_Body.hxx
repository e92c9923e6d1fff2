// One body (solid, sheet or wireframe) of a B-rep representation.
#ifndef VELMOR_MODELDATA_BODY_HXX
#define VELMOR_MODELDATA_BODY_HXX

#include <velmor/ModelData_Appearance.hxx>
#include <velmor/ModelData_BaseObject.hxx>

class TopoDS_Shape;

namespace velmor {

/// Handle on one OCCT shape of a B-rep representation.
class VELMOR_CORE_EXPORT ModelData_Body : public ModelData_BaseObject {
public:
    ModelData_Body() noexcept = default;
    /// New body around shape (a null shape is allowed but draws nothing).
    explicit ModelData_Body(const TopoDS_Shape& shape);

    /// The body's shape (a null shape for a null body).
    const TopoDS_Shape& Shape() const;

    /// The body's own appearance (null when it has none).
    ModelData_Appearance Appearance() const;
    /// Sets the body's appearance (a null one removes it).
    void SetAppearance(const ModelData_Appearance& appearance);
};

} // namespace velmor

#endif
