/*
 * Builds the camera matrices for drawing: a view matrix from an eye, forward and up vector, and
 * OpenGL perspective and orthographic projections. Each starts from Mat4's identity and sets only
 * the entries that differ, so the untouched entries keep their identity values.
 */
#include "RenderMath.hxx"

namespace velmor::internal {

Mat4 LookAlong(const Vec3& eye, const Vec3& forward, const Vec3& up) {
    const Vec3 side = forward.Cross(up).Normalized();
    const Vec3 trueUp = side.Cross(forward);
    Mat4 r;
    // The rows are the camera's right, up and backward axes, so the view looks down negative z.
    const Vec3 rows[3] = {side, trueUp, forward * -1.0};
    for (int i = 0; i < 3; ++i) {
        r.At(i, 0) = static_cast<float>(rows[i].x);
        r.At(i, 1) = static_cast<float>(rows[i].y);
        r.At(i, 2) = static_cast<float>(rows[i].z);
        // Moving the eye to the origin puts each row's dot product with the eye, negated, into the
        // translation column.
        r.At(i, 3) = static_cast<float>(-rows[i].Dot(eye));
    }
    return r;
}

Mat4 Perspective(double fovY, double aspect, double zNear, double zFar) {
    const double f = 1.0 / std::tan(fovY / 2.0);
    Mat4 r;
    r.At(0, 0) = static_cast<float>(f / aspect);
    r.At(1, 1) = static_cast<float>(f);
    r.At(2, 2) = static_cast<float>((zFar + zNear) / (zNear - zFar));
    r.At(2, 3) = static_cast<float>(2.0 * zFar * zNear / (zNear - zFar));
    // Puts minus the eye-space z into w, which the perspective divide then uses.
    r.At(3, 2) = -1.0f;
    r.At(3, 3) = 0.0f;
    return r;
}

Mat4 Orthographic(double halfWidth, double halfHeight, double zNear, double zFar) {
    Mat4 r;
    r.At(0, 0) = static_cast<float>(1.0 / halfWidth);
    r.At(1, 1) = static_cast<float>(1.0 / halfHeight);
    r.At(2, 2) = static_cast<float>(-2.0 / (zFar - zNear));
    r.At(2, 3) = static_cast<float>(-(zFar + zNear) / (zFar - zNear));
    return r;
}

} // namespace velmor::internal
