// Tovrin's output operations: narrow formatted text, wide (UTF-16) formatted
// text, and the one way driver failures are reported.
#pragma once

#include "OutputSink.h"

#include <NvApiTypes.h>

#include <initializer_list>
#include <string>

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
    explicit ToolOutput(OutputSink& sink) : sink_(sink) {}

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

private:
    OutputSink& sink_;
    std::string narrow_; // reused between calls: the listing prints many lines
    std::u16string wide_;
};

} // namespace tovrin
