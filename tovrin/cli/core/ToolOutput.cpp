#include "ToolOutput.h"

#include "SimpleFormat.h"
#include "TextEncoding.h"

#include <NvApi.h>

#include <cstdarg>
#include <cstdio>
#include <string>

namespace tovrin {

namespace {

// Conversions the fast formatter does not take, by the C runtime.
void appendRuntimeFormat(OutputBuffer& out, const char* format, va_list args) {
    va_list again;
    va_copy(again, args);
    char small[512];
    const int length = std::vsnprintf(small, sizeof small, format, args);
    if (length >= 0 && static_cast<size_t>(length) < sizeof small) {
        out.append(small, static_cast<size_t>(length));
    } else if (length >= 0) {
        char* text = out.room(static_cast<size_t>(length) + 1);
        std::vsnprintf(text, static_cast<size_t>(length) + 1, format, again);
        out.commit(text + length);
    }
    va_end(again);
}

// Walks a wide format and hands each piece of the result to emit, in order.
// A conversion whose argument is missing stays as it is written; one whose
// argument is of the other kind prints nothing and uses the argument up.
template <typename Emit>
void formatWide(const char16_t* format, std::initializer_list<WideArg> args, Emit&& emit) {
    auto next = args.begin();
    const char16_t* run = format;
    const char16_t* p = format;
    for (; *p != 0; ++p) {
        if (*p != u'%') {
            continue;
        }
        const char16_t kind = p[1];
        if (kind == u'%') {
            emit(std::u16string_view(run, static_cast<size_t>(p + 1 - run)));
            run = ++p + 1;
        } else if ((kind == u's' || kind == u'd') && next != args.end()) {
            emit(std::u16string_view(run, static_cast<size_t>(p - run)));
            if (kind == u's' && next->isText()) {
                if (next->text()) {
                    emit(std::u16string_view(next->text()));
                }
            } else if (kind == u'd' && !next->isText()) {
                char16_t digits[24];
                char16_t* end = digits + 24;
                char16_t* first = end;
                const long long value = next->integer();
                unsigned long long magnitude = value < 0
                                                   ? 0ull - static_cast<unsigned long long>(value)
                                                   : static_cast<unsigned long long>(value);
                do {
                    *--first = static_cast<char16_t>(u'0' + magnitude % 10);
                    magnitude /= 10;
                } while (magnitude != 0);
                if (value < 0) {
                    *--first = u'-';
                }
                emit(std::u16string_view(first, static_cast<size_t>(end - first)));
            }
            ++next;
            run = ++p + 1;
        }
        // Any other '%' is plain text.
    }
    emit(std::u16string_view(run, static_cast<size_t>(p - run)));
}

} // namespace

ToolOutput::ToolOutput(OutputSink& sink) : sink_(sink), direct_(sink.utf8Buffer()) {}

void ToolOutput::printText(const char* format, ...) {
    OutputBuffer& out = target();
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    if (!appendSimpleFormat(out, format, args)) {
        appendRuntimeFormat(out, format, copy);
    }
    va_end(copy);
    va_end(args);
    delivered();
}

void ToolOutput::printWideText(const char16_t* format, std::initializer_list<WideArg> args) {
    if (direct_.bytes) {
        Utf8Encoder encoder(*direct_.bytes);
        formatWide(format, args, [&](std::u16string_view piece) { encoder.put(piece); });
        encoder.finish();
        delivered();
        return;
    }
    wide_.clear();
    formatWide(format, args, [&](std::u16string_view piece) { wide_.append(piece); });
    sink_.writeWide(wide_);
}

void ToolOutput::reportNvapiError(NvAPI_Status status) {
    NvAPI_ShortString text = {};
    NvAPI_GetErrorMessage(status, text); // a failed query leaves the text empty
    text[NVAPI_SHORT_STRING_MAX - 1] = '\0';
    printText("\n NVAPI error: %s\n", text);
}

ToolOutput::Line& ToolOutput::Line::wideToSink(const char16_t* text, size_t room) {
    size_t length = 0;
    while (length < room && text[length] != 0) {
        ++length;
    }
    const std::u16string_view units(text, length);
    // A sink that takes UTF-16 gets it as such, after the narrow text so far.
    if (bytes_.size() != 0) {
        out_.sink_.writeNarrow(bytes_.view());
        bytes_.clear();
    }
    out_.sink_.writeWide(units);
    return *this;
}

void ToolOutput::handOnScratch() {
    if (scratch_.size() != 0) {
        sink_.writeNarrow(scratch_.view());
        scratch_.clear();
    }
}

} // namespace tovrin
