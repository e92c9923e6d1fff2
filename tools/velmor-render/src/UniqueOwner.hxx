// One owner type per kind of system resource the tool holds (loaded
// libraries, file descriptors, child processes). Traits name the empty value
// and the release call; no code path releases a handle by hand.
#ifndef VELMOR_RENDER_UNIQUEOWNER_HXX
#define VELMOR_RENDER_UNIQUEOWNER_HXX

#include <utility>

namespace velmor::render {

template <typename Handle, typename Traits> class UniqueOwner {
public:
    UniqueOwner() noexcept : myHandle(Traits::Empty()) {}
    explicit UniqueOwner(Handle handle) noexcept : myHandle(handle) {}
    ~UniqueOwner() { Reset(); }

    UniqueOwner(UniqueOwner&& other) noexcept : myHandle(other.Release()) {}
    UniqueOwner& operator=(UniqueOwner&& other) noexcept {
        if (this != &other) {
            Reset(other.Release());
        }
        return *this;
    }
    UniqueOwner(const UniqueOwner&) = delete;
    UniqueOwner& operator=(const UniqueOwner&) = delete;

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

} // namespace velmor::render

#endif
