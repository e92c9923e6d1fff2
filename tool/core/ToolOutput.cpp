/*
 * Formats narrow printf-style text and a small UTF-16 format language, then hands each finished
 * line to the OutputSink in one write. reportNvapiError turns a driver status into one narrow line
 * through printText. The members narrow_ and wide_ are cleared and refilled on each call rather
 * than allocated anew.
 */
#include "ToolOutput.h"

#include "SimpleFormat.h"

#include <NvApi.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace tovrin {

void ToolOutput::printText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Simple formats go straight into narrow_ and skip vsnprintf's sizing pass.
    if (isSimpleFormat(format)) {
        narrow_.clear();
        appendSimpleFormat(narrow_, format, args);
        va_end(args);
        sink_.writeNarrow(narrow_);
        return;
    }
    char small[512];
    va_list copy;
    // The first vsnprintf consumes args, so the second pass needs this untouched copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    // A formatting error writes nothing.
    if (length < 0) {
        va_end(copy);
        return;
    }
    if (static_cast<size_t>(length) < sizeof small) {
        va_end(copy);
        sink_.writeNarrow(std::string_view(small, static_cast<size_t>(length)));
        return;
    }
    // Example: 600 characters do not fit in 512, so a 601-byte buffer (one byte for the
    // terminator) is filled by a second pass.
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, copy);
    va_end(copy);
    sink_.writeNarrow(std::string_view(large.data(), static_cast<size_t>(length)));
}

void ToolOutput::printWideText(const char16_t* format, std::initializer_list<WideArg> args) {
    std::u16string& text = wide_;
    text.clear();
    auto next = args.begin();
    for (const char16_t* p = format; *p; ++p) {
        if (*p != u'%') {
            text.push_back(*p);
            continue;
        }
        const char16_t kind = p[1];
        if (kind == u'%') {
            text.push_back(u'%');
            ++p;
        } else if ((kind == u's' || kind == u'd') && next != args.end()) {
            if (kind == u's' && next->isText()) {
                if (next->text()) {
                    text.append(next->text());
                }
            } else if (kind == u'd' && !next->isText()) {
                for (char c : std::to_string(next->integer())) {
                    text.push_back(static_cast<char16_t>(c));
                }
            }
            ++next;
            ++p;
        } else {
            text.push_back(*p);
        }
    }
    sink_.writeWide(text);
}

void ToolOutput::reportNvapiError(NvAPI_Status status) {
    NvAPI_ShortString text = {};
    NvAPI_GetErrorMessage(status, text); // a failed query leaves the text empty
    // Forces a terminator so that %s stops inside the buffer.
    text[NVAPI_SHORT_STRING_MAX - 1] = '\0';
    printText("\n NVAPI error: %s\n", text);
}

} // namespace tovrin
