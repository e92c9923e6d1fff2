// Choice of which part representations a consumer uses.
#ifndef VELMOR_MODELDATA_REPRESENTATIONSELECTOR_HXX
#define VELMOR_MODELDATA_REPRESENTATIONSELECTOR_HXX

#include <velmor/Base_Memory.hxx>

namespace velmor {

/// Base of representation selectors. Lives on the framework heap; held by
/// std::shared_ptr. Slots: destructor, then the comparison.
class VELMOR_CORE_EXPORT ModelData_RepresentationSelector {
public:
    VELMOR_DEFINE_ALLOC

    /// Kind codes every selector carries.
    enum Kind {
        MaskKind = 0, ///< ModelData_RepresentationMaskSelector
        NameKind = 1  ///< ModelData_RepresentationNameSelector
    };

    virtual ~ModelData_RepresentationSelector();
    /// True when other selects the same representations (same kind and
    /// same mask, or same name).
    virtual bool IsEqual(const ModelData_RepresentationSelector& other) const = 0;

    int KindCode() const { return myKind; }

protected:
    explicit ModelData_RepresentationSelector(int kind) : myKind(kind) {}
    ModelData_RepresentationSelector(const ModelData_RepresentationSelector&) = default;
    ModelData_RepresentationSelector& operator=(const ModelData_RepresentationSelector&) = default;

private:
    int myKind;
};

} // namespace velmor

#endif
