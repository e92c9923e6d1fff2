/*
 * Base_Writer forwards transfer and write calls to a private implementation it owns and deletes.
 * Transfer of a plain model without a filter passes a default-constructed one. The private base
 * gives defaults: BIM transfer and stream writing return false, the hint is 0 and the mask list
 * empty, so a format overrides only what it supports.
 */
#include <velmor/Base_Writer.hxx>
#include <velmor/Base_Writer_Private.hxx>
#include <velmor/ModelData_SceneGraphElementFilter.hxx>

#include <stdexcept>

namespace velmor {

// Adding a data member or virtual function to Base_Writer breaks this size check.
static_assert(sizeof(Base_Writer) == 16, "writers cross bindings as 16 bytes");

Base_Writer::Base_Writer(internal::Base_Writer_Private* impl) : myImpl(impl) {
    if (!impl) {
        throw std::invalid_argument("Base_Writer: null implementation");
    }
}

Base_Writer::~Base_Writer() {
    delete myImpl;
}

bool Base_Writer::Transfer(const ModelData_Model& model) {
    // A default-constructed filter lets the filtered and unfiltered paths share one implementation
    // call.
    const internal::ModelData_SceneGraphElementFilter acceptAll;
    return myImpl->Transfer(model, acceptAll);
}

bool Base_Writer::Transfer(const ModelData_Model& model,
                           const internal::ModelData_SceneGraphElementFilter& filter) {
    return myImpl->Transfer(model, filter);
}

bool Base_Writer::Transfer(const ModelData_BIMModel& model) {
    return myImpl->Transfer(model);
}

bool Base_Writer::WriteFile(const Base_UTF16String& path) {
    return myImpl->WriteFile(path);
}

bool Base_Writer::WriteFile(std::ostream& stream) {
    return myImpl->WriteFile(stream);
}

namespace internal {

Base_Writer_Private::~Base_Writer_Private() = default;

bool Base_Writer_Private::Transfer(const ModelData_BIMModel&) {
    return false;
}

bool Base_Writer_Private::WriteFile(std::ostream&) {
    return false;
}

float Base_Writer_Private::NumericHint() const {
    return 0.0f;
}

Base_Writer_Private::MaskList Base_Writer_Private::RepresentationMasks() const {
    return {};
}

} // namespace internal
} // namespace velmor
