#pragma once

#include "RenderGeometry.hxx"
#include "RenderMath.hxx"

namespace velmor::internal {

enum class Projection { Perspective, Orthographic };

/// Camera of an offscreen view: eye, target, up, and for the orthographic
/// projection the visible height at the target.
///
/// When eye and target coincide the view looks along the isometric direction
/// (-1, -1, -1); an up vector parallel to the view direction is replaced by
/// the world axis most orthogonal to it. Depth range is derived per frame
/// from the scene bounds, so nothing in front of the camera is clipped.
class CameraModel {
public:
    /// Vertical field of view of the perspective projection (radians, 30 degrees).
    static constexpr double FieldOfViewY = 0.5235987755982988;

    void SetView(const Vec3& eye, const Vec3& target, const Vec3& up);
    void SetProjection(Projection projection) { myProjection = projection; }
    Projection GetProjection() const { return myProjection; }

    const Vec3& Eye() const { return myEye; }
    const Vec3& Target() const { return myTarget; }
    const Vec3& Up() const { return myUp; }
    /// Unit direction the camera looks along.
    Vec3 Direction() const;
    /// Orthonormal up vector used for rendering.
    Vec3 TrueUp() const;
    /// Visible height at the target plane (both projections agree there).
    double ViewHeight() const { return myViewHeight; }

    /// Keeps the view direction and up, and moves the camera so that the
    /// bounds fill the view of the given aspect ratio (width / height) with a
    /// small margin. Void bounds leave the camera as it is.
    void FitAll(const Bounds& bounds, double aspect);

    /// World to clip-space matrix for a frame of the given aspect ratio.
    Mat4 ViewProjection(const Bounds& bounds, double aspect) const;
    /// World to eye-space matrix.
    Mat4 ViewMatrix() const;

private:
    Vec3 myEye{0, 0, 0};
    Vec3 myTarget{0, 0, 0};
    Vec3 myUp{0, 0, 1};
    double myViewHeight = 2.0;
    Projection myProjection = Projection::Perspective;
};

} // namespace velmor::internal
