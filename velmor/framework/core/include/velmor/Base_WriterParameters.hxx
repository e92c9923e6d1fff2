// Shared handle on a converter's writer settings.
#ifndef VELMOR_BASE_WRITERPARAMETERS_HXX
#define VELMOR_BASE_WRITERPARAMETERS_HXX

#include <velmor/Base_WriterParametersImpl.hxx>

#include <memory>

namespace velmor {

/// Exactly 16 bytes, no vtable: one std::shared_ptr to the implementation
/// (object pointer and control block with atomic use and weak counts).
/// Copies share the implementation; a default-built handle is empty.
class VELMOR_CORE_EXPORT Base_WriterParameters {
public:
    Base_WriterParameters() noexcept = default;
    /// Takes the first share of impl, which must come from the framework
    /// heap; it is deleted (and freed with velmor_free) with the last share.
    /// If the shared state cannot be allocated, impl is deleted and
    /// std::bad_alloc thrown.
    explicit Base_WriterParameters(internal::Base_WriterParametersImpl* impl);
    explicit Base_WriterParameters(
        std::shared_ptr<internal::Base_WriterParametersImpl> impl) noexcept
        : myImpl(std::move(impl)) {}

    internal::Base_WriterParametersImpl* Impl() const noexcept { return myImpl.get(); }
    const std::shared_ptr<internal::Base_WriterParametersImpl>& SharedImpl() const noexcept {
        return myImpl;
    }
    bool IsNull() const noexcept { return !myImpl; }

private:
    std::shared_ptr<internal::Base_WriterParametersImpl> myImpl;
};

static_assert(sizeof(Base_WriterParameters) == 16, "writer parameters cross bindings as 16 bytes");

} // namespace velmor

#endif
