// Three coordinates of one scalar type.
#ifndef VELMOR_MODELDATA_BASEXYZ_HXX
#define VELMOR_MODELDATA_BASEXYZ_HXX

namespace velmor {
namespace internal {

/// Plain triple of coordinates.
template <class T> class ModelData_BaseXYZ {
public:
    // Each coordinate starts value-initialised by the member initialisers below, so a default
    // triple of an arithmetic T is (0, 0, 0).
    ModelData_BaseXYZ() = default;
    ModelData_BaseXYZ(T x, T y, T z) : myX(x), myY(y), myZ(z) {}

    T X() const { return myX; }
    T Y() const { return myY; }
    T Z() const { return myZ; }
    void SetX(T x) { myX = x; }
    void SetY(T y) { myY = y; }
    void SetZ(T z) { myZ = z; }
    void SetCoord(T x, T y, T z) {
        myX = x;
        myY = y;
        myZ = z;
    }

    // Compares exactly, with no tolerance: for floating T, a NaN coordinate makes a triple unequal
    // even to itself.
    bool operator==(const ModelData_BaseXYZ& o) const {
        return myX == o.myX && myY == o.myY && myZ == o.myZ;
    }
    bool operator!=(const ModelData_BaseXYZ& o) const { return !(*this == o); }

private:
    T myX{};
    T myY{};
    T myZ{};
};

} // namespace internal
} // namespace velmor

#endif
