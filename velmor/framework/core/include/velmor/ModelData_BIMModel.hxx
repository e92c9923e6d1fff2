// Building-information model handle.
#ifndef VELMOR_MODELDATA_BIMMODEL_HXX
#define VELMOR_MODELDATA_BIMMODEL_HXX

#include <velmor/ModelData_BaseObject.hxx>

namespace velmor {

/// A BIM model. This framework carries only its name: converters that do
/// not support BIM data refuse it (see internal::Base_Writer_Private).
class VELMOR_CORE_EXPORT ModelData_BIMModel : public ModelData_BaseObject {
public:
    ModelData_BIMModel() noexcept = default;
    /// New empty BIM model.
    explicit ModelData_BIMModel(const Base_UTF16String& name);
};

} // namespace velmor

#endif
