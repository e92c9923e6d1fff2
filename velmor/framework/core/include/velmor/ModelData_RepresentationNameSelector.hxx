// Selector by representation name.
#ifndef VELMOR_MODELDATA_REPRESENTATIONNAMESELECTOR_HXX
#define VELMOR_MODELDATA_REPRESENTATIONNAMESELECTOR_HXX

#include <velmor/Base_UTF16String.hxx>
#include <velmor/ModelData_RepresentationSelector.hxx>

namespace velmor {

/// Selects the representations named Name() (kind 1).
class VELMOR_CORE_EXPORT ModelData_RepresentationNameSelector
    : public ModelData_RepresentationSelector {
public:
    explicit ModelData_RepresentationNameSelector(const Base_UTF16String& name);
    ~ModelData_RepresentationNameSelector() override;

    /// Equal to another name selector with the same name.
    bool IsEqual(const ModelData_RepresentationSelector& other) const override;

    const Base_UTF16String& Name() const { return myName; }

private:
    Base_UTF16String myName;
};

} // namespace velmor

#endif
