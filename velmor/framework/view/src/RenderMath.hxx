#pragma once

#include <array>
#include <cmath>

namespace velmor::internal {

/// Small vector type for camera and bounds arithmetic (double precision).
struct Vec3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    Vec3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3 Cross(const Vec3& o) const {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    double Length() const { return std::sqrt(Dot(*this)); }
    /// Unit vector, or the zero vector when this one has no length.
    Vec3 Normalized() const {
        const double len = Length();
        return len > 0.0 ? *this * (1.0 / len) : Vec3{};
    }
};

/// Column-major 4x4 matrix, the layout glUniformMatrix4fv takes untransposed.
struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float At(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }

    Mat4 operator*(const Mat4& o) const {
        Mat4 r;
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                float sum = 0.0f;
                for (int k = 0; k < 4; ++k) {
                    sum += At(row, k) * o.At(k, col);
                }
                r.At(row, col) = sum;
            }
        }
        return r;
    }
};

/// View matrix of a camera at eye looking along forward (unit) with up (unit, orthogonal).
Mat4 LookAlong(const Vec3& eye, const Vec3& forward, const Vec3& up);
/// OpenGL perspective projection; fovY in radians.
Mat4 Perspective(double fovY, double aspect, double zNear, double zFar);
/// OpenGL orthographic projection of a box centred on the view axis.
Mat4 Orthographic(double halfWidth, double halfHeight, double zNear, double zFar);

} // namespace velmor::internal
