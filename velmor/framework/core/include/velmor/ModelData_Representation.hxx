// Base handle of a part's representations.
#ifndef VELMOR_MODELDATA_REPRESENTATION_HXX
#define VELMOR_MODELDATA_REPRESENTATION_HXX

#include <velmor/ModelData_BaseObject.hxx>

namespace velmor {

/// A B-rep or poly representation of a part (see the derived handles).
class VELMOR_CORE_EXPORT ModelData_Representation : public ModelData_BaseObject {
public:
    ModelData_Representation() noexcept = default;
    explicit ModelData_Representation(internal::ModelData_BaseObjectImpl* impl) noexcept
        : ModelData_BaseObject(impl) {}

    /// True for a non-null B-rep representation.
    bool IsBRep() const;
    /// True for a non-null poly representation.
    bool IsPoly() const;
};

} // namespace velmor

#endif
