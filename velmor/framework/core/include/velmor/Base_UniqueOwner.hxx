// One owner type per kind of system resource (file descriptors, loaded
// libraries, GL contexts, child processes). Traits name the empty value and
// the release call; no code path releases a handle by hand.
#ifndef VELMOR_BASE_UNIQUEOWNER_HXX
#define VELMOR_BASE_UNIQUEOWNER_HXX

#include <utility>

namespace velmor {
namespace internal {

/// Traits: `static Handle Empty()` and `static void Close(Handle)`.
template <typename Handle, typename Traits> class Base_UniqueOwner {
public:
    Base_UniqueOwner() noexcept : myHandle(Traits::Empty()) {}
    explicit Base_UniqueOwner(Handle handle) noexcept : myHandle(handle) {}
    ~Base_UniqueOwner() { Reset(); }

    Base_UniqueOwner(Base_UniqueOwner&& other) noexcept : myHandle(other.Release()) {}
    Base_UniqueOwner& operator=(Base_UniqueOwner&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    Base_UniqueOwner(const Base_UniqueOwner&) = delete;
    Base_UniqueOwner& operator=(const Base_UniqueOwner&) = delete;

    Handle Get() const noexcept { return myHandle; }
    explicit operator bool() const noexcept { return myHandle != Traits::Empty(); }

    /// Gives up ownership without releasing.
    Handle Release() noexcept { return std::exchange(myHandle, Traits::Empty()); }

    void Reset(Handle handle = Traits::Empty()) noexcept {
        const Handle old = std::exchange(myHandle, handle);
        if (old != Traits::Empty()) {
            Traits::Close(old);
        }
    }

private:
    Handle myHandle;
};

} // namespace internal
} // namespace velmor

#endif
