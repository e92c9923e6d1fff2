// Where Tovrin's output goes. Narrow text is bytes (ASCII, or UTF-8 where it
// came from the command line); wide text is UTF-16. One sink receives both,
// so narrow and wide output keep program order.
#pragma once

#include <string>
#include <string_view>

namespace tovrin {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual void writeNarrow(std::string_view bytes) = 0;
    virtual void writeWide(std::u16string_view text) = 0;
};

// Collects everything as UTF-8, for tests and benchmarks.
class StringSink : public OutputSink {
public:
    void writeNarrow(std::string_view bytes) override;
    void writeWide(std::u16string_view text) override;
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

} // namespace tovrin
