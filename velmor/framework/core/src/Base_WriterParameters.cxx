#include <velmor/Base_Allocator.hxx>
#include <velmor/Base_WriterParameters.hxx>

namespace velmor {

namespace internal {
Base_WriterParametersImpl::~Base_WriterParametersImpl() = default;
}

namespace {
// Destroys through the virtual destructor; the class's operator delete
// returns the block to the framework heap.
struct DeleteImpl {
    void operator()(internal::Base_WriterParametersImpl* impl) const noexcept { delete impl; }
};
} // namespace

// The control block also lives on the framework heap. If it cannot be
// allocated, shared_ptr deletes impl before rethrowing.
Base_WriterParameters::Base_WriterParameters(internal::Base_WriterParametersImpl* impl)
    : myImpl(impl, DeleteImpl(), Base_Allocator<internal::Base_WriterParametersImpl>()) {}

} // namespace velmor
