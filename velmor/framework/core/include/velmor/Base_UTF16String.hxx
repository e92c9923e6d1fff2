// Text of the framework: UTF-16 code units on the framework heap.
#ifndef VELMOR_BASE_UTF16STRING_HXX
#define VELMOR_BASE_UTF16STRING_HXX

#include <velmor/Base_Allocator.hxx>

#include <cstddef>
#include <string>

class TCollection_ExtendedString;

namespace velmor {

/// UTF-16 string. Built from UTF-8 (malformed bytes become U+FFFD) or from
/// UTF-16 units; compares by code units.
class VELMOR_CORE_EXPORT Base_UTF16String {
public:
    using Storage =
        std::basic_string<char16_t, std::char_traits<char16_t>, Base_Allocator<char16_t>>;

    /// Empty string.
    Base_UTF16String() = default;
    /// From zero-terminated UTF-8; null gives the empty string.
    Base_UTF16String(const char* utf8);
    /// From UTF-8 bytes.
    Base_UTF16String(const std::string& utf8);
    /// From zero-terminated UTF-16; null gives the empty string.
    Base_UTF16String(const char16_t* utf16);
    /// From UTF-16 units.
    Base_UTF16String(const std::u16string& utf16);
    /// From an OCCT extended string (UTF-16 units).
    explicit Base_UTF16String(const TCollection_ExtendedString& text);

    /// Number of UTF-16 code units.
    std::size_t Length() const { return myUnits.size(); }
    bool IsEmpty() const { return myUnits.empty(); }
    /// Zero-terminated UTF-16 units.
    const char16_t* Data() const { return myUnits.c_str(); }
    const Storage& Units() const { return myUnits; }

    /// The text as UTF-8 (unpaired surrogates become U+FFFD).
    std::string ToUTF8() const;
    /// The text as an OCCT extended string.
    TCollection_ExtendedString ToExtendedString() const;
    /// The text as std::u16string.
    std::u16string ToU16String() const { return std::u16string(myUnits.begin(), myUnits.end()); }

    Base_UTF16String& operator+=(const Base_UTF16String& other);

    bool operator==(const Base_UTF16String& other) const { return myUnits == other.myUnits; }
    bool operator!=(const Base_UTF16String& other) const { return !(*this == other); }
    bool operator<(const Base_UTF16String& other) const { return myUnits < other.myUnits; }

private:
    void AssignUTF8(const char* data, std::size_t size);

    Storage myUnits;
};

} // namespace velmor

#endif
