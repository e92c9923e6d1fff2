// Turning fuzz bytes into the kinds of text our code takes: UTF-16 strings
// that live in heap blocks of exactly their size, so that a read past the
// terminator is caught by AddressSanitizer.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace fuzz {

// A UTF-16 string of up to `maxChars` units, cut at the first zero unit.
// Units are drawn mostly from a small alphabet of the characters that steer
// path and name parsing, so the interesting branches are reached quickly.
inline std::u16string consumeWide(FuzzedDataProvider& in, std::size_t maxChars = 64) {
    static constexpr char16_t kAlphabet[] = {u'a', u'N', u'v', u'.', u'\\', u'/', u':', u'C',
                                             u'd', u'l', u'L', u's', u'y',  u' ', u'0', u'9'};
    std::u16string text;
    std::size_t length = in.ConsumeIntegralInRange<std::size_t>(0, maxChars);
    for (std::size_t i = 0; i < length && in.remaining_bytes() > 0; ++i) {
        uint8_t pick = in.ConsumeIntegral<uint8_t>();
        char16_t c = pick < 0xF0 ? kAlphabet[pick % (sizeof(kAlphabet) / sizeof(kAlphabet[0]))]
                                 : in.ConsumeIntegral<char16_t>();
        if (c == u'\0')
            break;
        text.push_back(c);
    }
    return text;
}

// A terminated heap copy of exactly length + 1 units.
class ExactWide {
public:
    explicit ExactWide(const std::u16string& text)
        : data_(new char16_t[text.size() + 1]), length_(text.size()) {
        text.copy(data_.get(), text.size());
        data_[text.size()] = u'\0';
    }
    const char16_t* get() const { return data_.get(); }
    std::size_t length() const { return length_; }

private:
    std::unique_ptr<char16_t[]> data_;
    std::size_t length_;
};

// A string the code under test returned (zero-terminated).
inline std::u16string fromWide(const char16_t* text) {
    return text ? std::u16string(text) : std::u16string();
}

// Stops the run with a readable message when an invariant does not hold.
[[noreturn]] void fail(const char* what, const std::u16string& a = {},
                       const std::u16string& b = {});

// FUZZ_CHECK(condition, first, second): the two strings are printed with it.
#define FUZZ_CHECK(condition, first, second)                                                       \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(#condition, first, second);                                               \
    } while (0)

} // namespace fuzz
