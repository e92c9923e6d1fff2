/*
 * Turns __DATE__-style text into the banner's date by skipping any space at the start or after
 * another space: "Aug  7 2018" becomes "Aug 7 2018".
 */
#include "BuildDate.h"

namespace tovrin {

std::string normaliseBuildDate(const char* compilerDate) {
    std::string text;
    for (const char* p = compilerDate; *p; ++p) {
        if (*p == ' ' && (text.empty() || text.back() == ' ')) {
            continue;
        }
        text.push_back(*p);
    }
    return text;
}

std::string buildDateText() {
    return normaliseBuildDate(__DATE__);
}

} // namespace tovrin
