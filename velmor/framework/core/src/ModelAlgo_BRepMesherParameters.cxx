/*
 * Holds the mesher's granularity and parallel flag, and maps the granularity to a linear and an
 * angular deflection through two five-entry tables. Every stored granularity passes through Clamp
 * first.
 */
#include <velmor/ModelAlgo_BRepMesherParameters.hxx>

#include <algorithm>

namespace velmor {

namespace {
// An out-of-range value is pulled to the nearer end; for example, anything below VeryCoarse
// becomes VeryCoarse.
ModelAlgo_BRepMesherParameters::Granularity Clamp(int g) {
    return static_cast<ModelAlgo_BRepMesherParameters::Granularity>(
        std::clamp(g, int(ModelAlgo_BRepMesherParameters::VeryCoarse),
                   int(ModelAlgo_BRepMesherParameters::VeryFine)));
}

// Indexed by granularity, coarse to fine.
constexpr double theDeflections[] = {0.02, 0.01, 0.004, 0.002, 0.001};
constexpr double theAngles[] = {0.8, 0.6, 0.5, 0.35, 0.2};
} // namespace

ModelAlgo_BRepMesherParameters::ModelAlgo_BRepMesherParameters(Granularity granularity,
                                                               bool parallel)
    : myGranularity(Clamp(granularity)), myParallel(parallel) {}

void ModelAlgo_BRepMesherParameters::SetGranularity(Granularity granularity) {
    myGranularity = Clamp(granularity);
}

// The table index stays in range only because the constructor and SetGranularity both clamp
// myGranularity before storing it.
double ModelAlgo_BRepMesherParameters::Deflection() const {
    return theDeflections[myGranularity];
}

double ModelAlgo_BRepMesherParameters::AngularDeflection() const {
    return theAngles[myGranularity];
}

} // namespace velmor
