// Affine placements of mesh nodes: what glTF node matrices can be (any
// invertible 3 x 4 matrix), as opposed to the similarities model instances
// hold.
#ifndef VELMOR_IMPORT_AFFINE_HXX
#define VELMOR_IMPORT_AFFINE_HXX

#include <velmor/ModelData_Direction.hxx>
#include <velmor/ModelData_Point.hxx>

#include <gp_Trsf.hxx>

#include <array>
#include <optional>

namespace velmor::internal {

/// x' = m[0] x + m[1] y + m[2] z + m[3], and so on: rows of a 3 x 4 matrix.
struct Affine {
    std::array<double, 12> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};

    static Affine Identity() { return Affine(); }
    /// glTF's column-major 4 x 4 matrix (its last row is dropped).
    static Affine FromColumnMajor(const std::array<double, 16>& c);
    /// Translation, rotation (a unit quaternion x, y, z, w) and scale.
    static Affine FromTrs(const std::array<double, 3>& t, const std::array<double, 4>& q,
                          const std::array<double, 3>& s);

    Affine operator*(const Affine& other) const;
    bool operator==(const Affine& other) const { return m == other.m; }
    bool operator<(const Affine& other) const { return m < other.m; }

    double Determinant() const;
    bool IsIdentity() const { return *this == Identity(); }
    bool IsFinite() const;

    /// The same placement as a rigid motion with a positive uniform scale,
    /// when it is one (up to rounding); empty otherwise (a non-uniform scale,
    /// a shear or a mirror).
    std::optional<gp_Trsf> AsSimilarity() const;

    ModelData_Point Apply(const ModelData_Point& p) const;
    /// A normal of a surface carried along (the inverse transpose), unit
    /// length; the input when the result would have none.
    ModelData_Direction ApplyToNormal(const ModelData_Direction& n) const;
};

} // namespace velmor::internal

#endif
