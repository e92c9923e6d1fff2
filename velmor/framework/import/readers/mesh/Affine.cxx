#include "Affine.hxx"

#include <cmath>

namespace velmor::internal {

// Entry (row, column) sits at column * 4 + row in glTF's array, so the translation c[12], c[13],
// c[14] lands in m[3], m[7], m[11]; c[3], c[7], c[11] and c[15] are never read.
Affine Affine::FromColumnMajor(const std::array<double, 16>& c) {
    Affine a;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            a.m[row * 4 + column] = c[column * 4 + row];
        }
    }
    return a;
}

// Column j of the rotation is multiplied by s[j], so scale acts first, then rotation, then
// translation. The quaternion is used as given, not normalised: q = (0, 0, 0, 1) with s = (2, 1,
// 1) gives m[0] = 2.
Affine Affine::FromTrs(const std::array<double, 3>& t, const std::array<double, 4>& q,
                       const std::array<double, 3>& s) {
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double r[9] = {1 - 2 * (y * y + z * z), 2 * (x * y - z * w),     2 * (x * z + y * w),
                         2 * (x * y + z * w),     1 - 2 * (x * x + z * z), 2 * (y * z - x * w),
                         2 * (x * z - y * w),     2 * (y * z + x * w),     1 - 2 * (x * x + y * y)};
    Affine a;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            a.m[row * 4 + column] = r[row * 3 + column] * s[column];
        }
        a.m[row * 4 + 3] = t[row];
    }
    return a;
}

// With the implied last row 0 0 0 1, (A * B) applied to p equals A applied to B applied to p; only
// column 3 starts from A's own translation.
Affine Affine::operator*(const Affine& o) const {
    Affine r;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            double v = column == 3 ? m[row * 4 + 3] : 0.0;
            for (int k = 0; k < 3; ++k) {
                v += m[row * 4 + k] * o.m[k * 4 + column];
            }
            r.m[row * 4 + column] = v;
        }
    }
    return r;
}

// Of the 3 x 3 linear part only; a negative value means a mirror.
double Affine::Determinant() const {
    return m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
           m[2] * (m[4] * m[9] - m[5] * m[8]);
}

bool Affine::IsFinite() const {
    for (double v : m) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

std::optional<gp_Trsf> Affine::AsSimilarity() const {
    // !(det > 0.0) also rejects NaN. The determinant of s R is s^3: a uniform scale of 2 gives det
    // 8, s 2 and M^T M = 4 I.
    const double det = Determinant();
    if (!(det > 0.0) || !IsFinite()) {
        return std::nullopt;
    }
    const double scale = std::cbrt(det);
    // The columns of a rotation are orthonormal: compare M^T M with s^2 I.
    for (int i = 0; i < 3; ++i) {
        // j starts at i because M^T M is symmetric, so six dot products cover it.
        for (int j = i; j < 3; ++j) {
            double dot = 0.0;
            for (int k = 0; k < 3; ++k) {
                dot += m[k * 4 + i] * m[k * 4 + j];
            }
            const double expected = i == j ? scale * scale : 0.0;
            // The tolerance grows with s^2, so large and small scales are judged alike.
            if (std::abs(dot - expected) > 1e-6 * scale * scale) {
                return std::nullopt;
            }
        }
    }
    gp_Trsf trsf;
    trsf.SetValues(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8], m[9], m[10], m[11]);
    return trsf;
}

ModelData_Point Affine::Apply(const ModelData_Point& p) const {
    return ModelData_Point(m[0] * p.X() + m[1] * p.Y() + m[2] * p.Z() + m[3],
                           m[4] * p.X() + m[5] * p.Y() + m[6] * p.Z() + m[7],
                           m[8] * p.X() + m[9] * p.Y() + m[10] * p.Z() + m[11]);
}

ModelData_Direction Affine::ApplyToNormal(const ModelData_Direction& n) const {
    // The cofactor matrix is the inverse transpose times the determinant;
    // its sign keeps the normal on the side the (reordered) triangles face.
    const double c[9] = {
        m[5] * m[10] - m[6] * m[9], m[6] * m[8] - m[4] * m[10], m[4] * m[9] - m[5] * m[8],
        m[2] * m[9] - m[1] * m[10], m[0] * m[10] - m[2] * m[8], m[1] * m[8] - m[0] * m[9],
        m[1] * m[6] - m[2] * m[5],  m[2] * m[4] - m[0] * m[6],  m[0] * m[5] - m[1] * m[4]};
    const double sign = Determinant() < 0.0 ? -1.0 : 1.0;
    // With a scale of (2, 1, 1) the cofactor diagonal is (1, 2, 2), so the normal (1, 1, 0) / sqrt
    // 2 comes out as (1, 2, 0) / sqrt 5.
    const double x = sign * (c[0] * n.X() + c[1] * n.Y() + c[2] * n.Z());
    const double y = sign * (c[3] * n.X() + c[4] * n.Y() + c[5] * n.Z());
    const double z = sign * (c[6] * n.X() + c[7] * n.Y() + c[8] * n.Z());
    const double length = std::sqrt(x * x + y * y + z * z);
    // A singular matrix can send the normal to zero, or overflow to infinity; the input is then
    // returned unchanged.
    if (!(length > 0.0) || !std::isfinite(length)) {
        return n;
    }
    return ModelData_Direction(x / length, y / length, z / length);
}

} // namespace velmor::internal
