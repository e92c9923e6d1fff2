// How finely B-rep geometry is triangulated for display.
#ifndef VELMOR_MODELALGO_BREPMESHERPARAMETERS_HXX
#define VELMOR_MODELALGO_BREPMESHERPARAMETERS_HXX

#include <velmor/Base_Macros.hxx>

namespace velmor {

/// Mesher settings: a granularity and whether faces are meshed in parallel.
/// Granularity maps to a deflection relative to each edge's size and an
/// angular deflection (see Deflection() and AngularDeflection()).
class VELMOR_CORE_EXPORT ModelAlgo_BRepMesherParameters {
public:
    enum Granularity { VeryCoarse = 0, Coarse = 1, Medium = 2, Fine = 3, VeryFine = 4 };

    /// Medium granularity, parallel meshing.
    ModelAlgo_BRepMesherParameters() : ModelAlgo_BRepMesherParameters(Medium, true) {}
    /// Out-of-range granularities are clamped to the nearest valid one.
    ModelAlgo_BRepMesherParameters(Granularity granularity, bool parallel);

    Granularity GetGranularity() const { return myGranularity; }
    void SetGranularity(Granularity granularity);
    bool IsParallel() const { return myParallel; }
    void SetParallel(bool parallel) { myParallel = parallel; }

    /// Relative linear deflection for the granularity.
    double Deflection() const;
    /// Angular deflection in radians for the granularity.
    double AngularDeflection() const;

private:
    Granularity myGranularity;
    bool myParallel;
};

} // namespace velmor

#endif
