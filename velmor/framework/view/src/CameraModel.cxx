#include "CameraModel.hxx"

#include <algorithm>
#include <cmath>

namespace velmor::internal {

namespace {

const Vec3 IsometricDirection = Vec3{-1, -1, -1}.Normalized();
/// Share of the view that the fitted bounds leave free on each side.
constexpr double FitMargin = 0.05;

Vec3 AxisMostOrthogonalTo(const Vec3& dir) {
    const double ax = std::abs(dir.x), ay = std::abs(dir.y), az = std::abs(dir.z);
    if (az <= ax && az <= ay) {
        return {0, 0, 1};
    }
    return ay <= ax ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
}

} // namespace

void CameraModel::SetView(const Vec3& eye, const Vec3& target, const Vec3& up) {
    myEye = eye;
    myTarget = target;
    myUp = up;
    const double distance = (target - eye).Length();
    if (distance > 0.0) {
        myViewHeight = 2.0 * distance * std::tan(FieldOfViewY / 2.0);
    }
}

Vec3 CameraModel::Direction() const {
    const Vec3 dir = (myTarget - myEye).Normalized();
    return dir.Length() > 0.0 ? dir : IsometricDirection;
}

Vec3 CameraModel::TrueUp() const {
    const Vec3 dir = Direction();
    Vec3 side = dir.Cross(myUp.Normalized());
    if (side.Length() < 1e-9) {
        side = dir.Cross(AxisMostOrthogonalTo(dir));
    }
    return side.Normalized().Cross(dir).Normalized();
}

void CameraModel::FitAll(const Bounds& bounds, double aspect) {
    if (bounds.isVoid) {
        return;
    }
    const Vec3 dir = Direction();
    const Vec3 up = TrueUp();
    const Vec3 side = dir.Cross(up);
    const Vec3 center = bounds.Center();

    const double safeAspect = aspect > 0.0 ? aspect : 1.0;
    const double grow = 1.0 + 2.0 * FitMargin;

    // Orthographic: the extent of the box on the view plane.
    double halfWidth = 0.0, halfHeight = 0.0;
    // Perspective: the distance from the centre at which every corner is inside.
    const double tanHalf = std::tan(FieldOfViewY / 2.0) / grow;
    double distance = 0.0, deepestBehind = 0.0;
    for (const Vec3& corner : bounds.Corners()) {
        const Vec3 offset = corner - center;
        const double across = std::abs(offset.Dot(side));
        const double along = std::abs(offset.Dot(up));
        const double depth = offset.Dot(dir);
        halfWidth = std::max(halfWidth, across);
        halfHeight = std::max(halfHeight, along);
        distance =
            std::max({distance, along / tanHalf - depth, across / (tanHalf * safeAspect) - depth});
        deepestBehind = std::max(deepestBehind, -depth);
    }
    double height = 2.0 * std::max(halfHeight, halfWidth / safeAspect) * grow;
    if (height <= 0.0) {
        // A single point: any small window around it.
        height = 1.0;
    }
    // The eye stays outside the box, in front of its nearest corner.
    distance = std::max(distance, deepestBehind * 1.01);
    if (distance <= 0.0) {
        distance = height / (2.0 * tanHalf);
    }
    if (myProjection == Projection::Orthographic) {
        distance = std::max(distance, bounds.Radius() * 2.0);
    }

    myTarget = center;
    myEye = center - dir * distance;
    myUp = up;
    myViewHeight = myProjection == Projection::Orthographic
                       ? height
                       : 2.0 * distance * std::tan(FieldOfViewY / 2.0);
}

Mat4 CameraModel::ViewMatrix() const {
    const Vec3 dir = Direction();
    // Eye == target keeps the camera where it stands, looking isometrically.
    return LookAlong(myEye, dir, TrueUp());
}

Mat4 CameraModel::ViewProjection(const Bounds& bounds, double aspect) const {
    const Vec3 dir = Direction();
    const double safeAspect = aspect > 0.0 ? aspect : 1.0;

    // Depth range from the bounds along the view direction.
    double nearest = 1e300, farthest = -1e300;
    if (!bounds.isVoid) {
        for (const Vec3& corner : bounds.Corners()) {
            const double depth = (corner - myEye).Dot(dir);
            nearest = std::min(nearest, depth);
            farthest = std::max(farthest, depth);
        }
    } else {
        nearest = 0.1;
        farthest = 10.0;
    }
    const double span = std::max(farthest - nearest, 1e-6);
    const double pad = span * 0.01 + 1e-6;
    nearest -= pad;
    farthest += pad;

    const double halfHeight = myViewHeight / 2.0;
    Mat4 projection;
    if (myProjection == Projection::Orthographic) {
        projection = Orthographic(halfHeight * safeAspect, halfHeight, nearest, farthest);
    } else {
        // Perspective needs a positive near plane; parts behind the eye are cut.
        const double zFar = std::max(farthest, 1e-3);
        const double zNear = std::max(nearest, zFar * 1e-4);
        projection = Perspective(FieldOfViewY, safeAspect, zNear, zFar);
    }
    return projection * ViewMatrix();
}

} // namespace velmor::internal
