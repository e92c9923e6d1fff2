// Offset, rotation and scale of texture coordinates.
#ifndef VELMOR_MODELDATA_TEXTURETRANSFORM_HXX
#define VELMOR_MODELDATA_TEXTURETRANSFORM_HXX

#include <velmor/Base_Macros.hxx>
#include <velmor/ModelData_XY.hxx>

namespace velmor {

/// A 2D transformation of texture coordinates, applied before sampling:
/// first the scale, then the rotation about the origin, then the offset:
///
///     u' = su * u *  cos(r) + sv * v * sin(r) + ou
///     v' = su * u * -sin(r) + sv * v * cos(r) + ov
///
/// In texture space v grows downwards (see ModelData_PolyTriangleSet), so a
/// positive rotation turns the coordinates counter-clockwise as the image is
/// seen, and the image itself clockwise. The default is the identity.
class VELMOR_CORE_EXPORT ModelData_TextureTransform {
public:
    ModelData_TextureTransform() = default;
    /// Throws std::invalid_argument when a value is not a finite number.
    ModelData_TextureTransform(const ModelData_XY& offset, double rotation,
                               const ModelData_XY& scale);

    const ModelData_XY& Offset() const { return myOffset; }
    /// Radians.
    double Rotation() const { return myRotation; }
    const ModelData_XY& Scale() const { return myScale; }

    bool IsIdentity() const;
    /// The coordinates after the transformation.
    ModelData_XY Apply(const ModelData_XY& uv) const;

private:
    ModelData_XY myOffset{0.0, 0.0};
    double myRotation = 0.0;
    ModelData_XY myScale{1.0, 1.0};
};

} // namespace velmor

#endif
