// Tovrin's output operations: narrow formatted text, wide (UTF-16) formatted
// text, and the one way driver failures are reported.
#pragma once

#include "NumberText.h"
#include "OutputSink.h"
#include "TextEncoding.h"

#include <NvApiTypes.h>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tovrin {

// One argument of a wide format: %s takes UTF-16 text, %d an integer.
class WideArg {
public:
    WideArg(const char16_t* text) : text_(text) {}
    WideArg(const std::u16string& text) : text_(text.c_str()) {}
    WideArg(int value) : integer_(value), isText_(false) {}

    const char16_t* text() const { return isText_ ? text_ : nullptr; }
    long long integer() const { return integer_; }
    bool isText() const { return isText_; }

private:
    const char16_t* text_ = nullptr;
    long long integer_ = 0;
    bool isText_ = true;
};

class ToolOutput {
public:
    // Formats straight into the sink's buffer when it lends one.
    explicit ToolOutput(OutputSink& sink);

    // printf-style narrow output.
#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void
    printText(const char* format, ...);

    // A UTF-16 format whose %s takes UTF-16 text (%d and %% work too).
    void printWideText(const char16_t* format, std::initializer_list<WideArg> args = {});

    // "\n NVAPI error: %s\n" with the driver's text for status (empty when
    // the driver can't say).
    void reportNvapiError(NvAPI_Status status);

    // Output put together from typed pieces, for text printed in bulk (the
    // listing): each piece prints exactly what its printText or printWideText
    // conversion prints, without a format to read for every line. The text
    // is handed on when the Line ends.
    class Line {
    public:
        explicit Line(ToolOutput& out) : out_(out), bytes_(out.target()) {}
        ~Line() { out_.delivered(); }
        Line(const Line&) = delete;
        Line& operator=(const Line&) = delete;

        Line& text(std::string_view bytes) {
            bytes_.append(bytes);
            return *this;
        }
        Line& decimal(int32_t value) { // %d
            bytes_.commit(writeDecimal(bytes_.room(kMaxDecimalBytes), value));
            return *this;
        }
        Line& hex(uint32_t value) { // %X
            bytes_.commit(writeHexUpper(bytes_.room(kHexRoom), value));
            return *this;
        }
        Line& hexBytes(const uint8_t* bytes, size_t count) { // " %02x" for each
            bytes_.commit(writeSpacedHexBytes(bytes_.room(count * 3 + 1), bytes, count));
            return *this;
        }
        // %s of a wide format; text ends with a zero unit within its first room units.
        Line& wide(const char16_t* text, size_t room) {
            if (out_.direct_.bytes) {
                appendUtf8Terminated(bytes_, text, room);
                return *this;
            }
            return wideToSink(text, room);
        }

    private:
        Line& wideToSink(const char16_t* text, size_t room);

        ToolOutput& out_;
        OutputBuffer& bytes_;
    };
    Line line() {
        return Line(*this);
    }

private:
    // Where narrow text is formatted: the sink's buffer, else scratch_.
    OutputBuffer& target() {
        return direct_.bytes ? *direct_.bytes : scratch_;
    }
    // After each print: lets the sink drain its buffer, or hands the text on.
    void delivered() {
        if (direct_.bytes) {
            if (direct_.bytes->size() >= direct_.drainAt) {
                sink_.drainUtf8();
            }
            return;
        }
        handOnScratch();
    }
    void handOnScratch();

    OutputSink& sink_;
    OutputSink::Utf8Buffer direct_;
    OutputBuffer scratch_; // reused between calls: the listing prints many lines
    std::u16string wide_;
};

} // namespace tovrin
