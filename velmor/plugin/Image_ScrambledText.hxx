// Text kept out of the binary's plain strings until it is needed.
#ifndef VELMOR_IMAGE_SCRAMBLEDTEXT_HXX
#define VELMOR_IMAGE_SCRAMBLEDTEXT_HXX

#include <array>
#include <cstddef>

namespace velmor {
namespace internal {

/// Holds N - 1 bytes of a literal with byte i stored as byte ^ i ^ 0x3D.
/// Built at compile time, so only the scrambled bytes reach the binary.
template <std::size_t N> class Image_ScrambledText {
public:
    constexpr explicit Image_ScrambledText(const char (&plain)[N]) : myBytes{} {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            myBytes[i] = Scramble(plain[i], i);
        }
    }

    /// Number of bytes without a terminator.
    static constexpr std::size_t Size() { return N - 1; }

    /// The plain text in a buffer one byte longer, ending in a zero.
    std::array<char, N> Restore() const {
        std::array<char, N> plain{};
        for (std::size_t i = 0; i + 1 < N; ++i) {
            plain[i] = Scramble(myBytes[i], i);
        }
        plain[N - 1] = '\0';
        return plain;
    }

    /// The stored bytes (for checks of the scrambling).
    constexpr const std::array<char, N - 1>& Bytes() const { return myBytes; }

private:
    // The same operation scrambles and restores.
    static constexpr char Scramble(char byte, std::size_t index) {
        return static_cast<char>(static_cast<unsigned char>(byte) ^
                                 static_cast<unsigned char>((index ^ 0x3D) & 0xFF));
    }

    std::array<char, N - 1> myBytes;
};

} // namespace internal
} // namespace velmor

#endif
