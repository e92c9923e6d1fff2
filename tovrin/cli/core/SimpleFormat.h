// printf for the conversions Tovrin's texts use, without the C runtime's
// general machinery: the listing formats about a million short lines for a
// large database. Supported: %d %i %u %x %X %s %c and %%, each with an
// optional 0 or - flag and a width. Anything else is left to vsnprintf.
#pragma once

#include "OutputBuffer.h"

#include <cstdarg>
#include <string>

namespace tovrin {

// True when every conversion of format is one of the supported ones.
bool isSimpleFormat(const char* format);

// Appends the formatted text to out and returns true; when format holds a
// conversion that is not supported, leaves out as it was and returns false
// (args are then partly consumed: the caller formats from a copy).
bool appendSimpleFormat(OutputBuffer& out, const char* format, va_list args);

// Appends the formatted text to out; format must pass isSimpleFormat.
void appendSimpleFormat(std::string& out, const char* format, va_list args);

} // namespace tovrin
