/*
 * Describes a texture coordinate transform. Its offset, rotation and scale must all be finite, and
 * Apply scales a coordinate, then rotates it, then offsets it.
 */
#include <velmor/ModelData_TextureTransform.hxx>

#include <cmath>
#include <stdexcept>

namespace velmor {

ModelData_TextureTransform::ModelData_TextureTransform(const ModelData_XY& offset, double rotation,
                                                       const ModelData_XY& scale)
    : myOffset(offset), myRotation(rotation), myScale(scale) {
    // Rejects NaN and infinite values.
    for (double value : {offset.X(), offset.Y(), rotation, scale.X(), scale.Y()}) {
        if (!std::isfinite(value)) {
            throw std::invalid_argument("ModelData_TextureTransform: a value is not a number");
        }
    }
}

bool ModelData_TextureTransform::IsIdentity() const {
    // Uses exact comparison, so near-identity values do not count as identity.
    return myOffset == ModelData_XY(0.0, 0.0) && myRotation == 0.0 &&
           myScale == ModelData_XY(1.0, 1.0);
}

ModelData_XY ModelData_TextureTransform::Apply(const ModelData_XY& uv) const {
    const double u = uv.X() * myScale.X();
    const double v = uv.Y() * myScale.Y();
    const double c = std::cos(myRotation);
    const double s = std::sin(myRotation);
    // Rotation is in radians. Example: with rotation π/2, unit scale and zero offset, (1, 0) maps
    // to (0, −1).
    return ModelData_XY(u * c + v * s + myOffset.X(), -u * s + v * c + myOffset.Y());
}

} // namespace velmor
