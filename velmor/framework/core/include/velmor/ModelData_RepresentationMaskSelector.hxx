// Selector by representation mask.
#ifndef VELMOR_MODELDATA_REPRESENTATIONMASKSELECTOR_HXX
#define VELMOR_MODELDATA_REPRESENTATIONMASKSELECTOR_HXX

#include <velmor/ModelData_RepresentationMask.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

namespace velmor {

/// Selects the representations whose mask bits meet Mask() (kind 0).
class VELMOR_CORE_EXPORT ModelData_RepresentationMaskSelector
    : public ModelData_RepresentationSelector {
public:
    explicit ModelData_RepresentationMaskSelector(int mask);
    explicit ModelData_RepresentationMaskSelector(ModelData_RepresentationMask mask);
    ~ModelData_RepresentationMaskSelector() override;

    /// Equal to another mask selector with the same mask.
    bool IsEqual(const ModelData_RepresentationSelector& other) const override;

    int Mask() const { return myMask; }
    /// True when representationMask shares a bit with Mask().
    bool Accepts(int representationMask) const { return (myMask & representationMask) != 0; }

private:
    int myMask;
};

} // namespace velmor

#endif
