// Where Tovrin's output goes. Narrow text is bytes (ASCII, or UTF-8 where it
// came from the command line); wide text is UTF-16. One sink receives both,
// so narrow and wide output keep program order.
#pragma once

#include "OutputBuffer.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovrin {

class OutputSink {
public:
    // A sink that stores UTF-8 may lend its buffer: the output then formats
    // straight into it (wide text converted on the way) and calls drainUtf8()
    // once the buffer holds drainAt bytes or more. A listing prints about a
    // million short lines, and this spares each of them a call and a copy.
    struct Utf8Buffer {
        OutputBuffer* bytes = nullptr; // null: use writeNarrow and writeWide
        size_t drainAt = SIZE_MAX;
    };

    virtual ~OutputSink() = default;
    virtual void writeNarrow(std::string_view bytes) = 0;
    virtual void writeWide(std::u16string_view text) = 0;
    virtual Utf8Buffer utf8Buffer() { return {}; }
    virtual void drainUtf8() {}
};

// Collects everything as UTF-8, for tests and benchmarks.
class StringSink : public OutputSink {
public:
    void writeNarrow(std::string_view bytes) override;
    void writeWide(std::u16string_view text) override;
    Utf8Buffer utf8Buffer() override { return {&text_, SIZE_MAX}; }
    std::string_view text() const { return text_.view(); }

private:
    OutputBuffer text_;
};

} // namespace tovrin
