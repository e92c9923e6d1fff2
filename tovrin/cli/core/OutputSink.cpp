/*
 * Writes both narrow and wide StringSink text into the same UTF-8 buffer, in call order.
 */
#include "OutputSink.h"

#include "TextEncoding.h"

namespace tovrin {

void StringSink::writeNarrow(std::string_view bytes) {
    text_.append(bytes);
}

void StringSink::writeWide(std::u16string_view text) {
    appendUtf8(text_, text);
}

} // namespace tovrin
