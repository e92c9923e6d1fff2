// Two coordinates of one scalar type.
#ifndef VELMOR_MODELDATA_BASEXY_HXX
#define VELMOR_MODELDATA_BASEXY_HXX

namespace velmor {
namespace internal {

/// Plain pair of coordinates.
template <class T> class ModelData_BaseXY {
public:
    ModelData_BaseXY() = default;
    ModelData_BaseXY(T x, T y) : myX(x), myY(y) {}

    T X() const { return myX; }
    T Y() const { return myY; }
    void SetX(T x) { myX = x; }
    void SetY(T y) { myY = y; }

    bool operator==(const ModelData_BaseXY& o) const { return myX == o.myX && myY == o.myY; }
    bool operator!=(const ModelData_BaseXY& o) const { return !(*this == o); }

private:
    T myX{};
    T myY{};
};

} // namespace internal
} // namespace velmor

#endif
