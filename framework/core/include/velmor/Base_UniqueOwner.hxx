// One owner type per kind of system resource (file descriptors, GL contexts,
// temporary files). Traits name the empty value and the release call; no
// code path releases a handle by hand.
#ifndef VELMOR_BASE_UNIQUEOWNER_HXX
#define VELMOR_BASE_UNIQUEOWNER_HXX

#include <utility>

namespace velmor {
namespace internal {

/// Traits: `static Handle empty()` and `static void close(Handle)`.
template <typename Handle, typename Traits> class Base_UniqueOwner {
public:
    Base_UniqueOwner() noexcept : handle_(Traits::empty()) {}
    explicit Base_UniqueOwner(Handle handle) noexcept : handle_(handle) {}
    ~Base_UniqueOwner() { reset(); }

    Base_UniqueOwner(Base_UniqueOwner&& other) noexcept : handle_(other.release()) {}
    Base_UniqueOwner& operator=(Base_UniqueOwner&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    Base_UniqueOwner(const Base_UniqueOwner&) = delete;
    Base_UniqueOwner& operator=(const Base_UniqueOwner&) = delete;

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::empty(); }

    /// Gives up ownership without releasing.
    Handle release() noexcept { return std::exchange(handle_, Traits::empty()); }

    void reset(Handle handle = Traits::empty()) noexcept {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::empty()) {
            Traits::close(old);
        }
    }

private:
    Handle handle_;
};

} // namespace internal
} // namespace velmor

#endif
