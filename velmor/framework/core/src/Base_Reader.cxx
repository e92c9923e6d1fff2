/*
 * Base_Reader forwards ReadFile and Transfer to a private implementation it owns and deletes on
 * destruction. The constructor rejects null, so the forwarding calls need no null check.
 */
#include <velmor/Base_Reader.hxx>
#include <velmor/Base_Reader_Private.hxx>

#include <stdexcept>

namespace velmor {

Base_Reader::Base_Reader(internal::Base_Reader_Private* impl) : myImpl(impl) {
    if (!impl) {
        throw std::invalid_argument("Base_Reader: null implementation");
    }
}

Base_Reader::~Base_Reader() {
    delete myImpl;
}

bool Base_Reader::ReadFile(const Base_UTF16String& path) {
    return myImpl->ReadFile(path);
}

bool Base_Reader::Transfer(ModelData_Model& model) {
    return myImpl->Transfer(model);
}

namespace internal {
Base_Reader_Private::~Base_Reader_Private() = default;
}

} // namespace velmor
