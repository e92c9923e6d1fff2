// A stand-in driver API library for the Wine loader tests. The same source
// is built three times, once per planted copy; each copy names itself so a
// test can tell which one was loaded.
#include "NvApiInterfaceIds.h"

#include <cstdint>
#include <cstring>

#ifndef FIXTURE_COPY
#error "FIXTURE_COPY names the planted copy"
#endif

#define FIXTURE_TEXT2(x) #x
#define FIXTURE_TEXT(x) FIXTURE_TEXT2(x)

namespace {
const char kCopyName[] = FIXTURE_TEXT(FIXTURE_COPY);

int32_t initialize() {
    return 0;
}

int32_t interfaceVersionString(char* text) {
    std::strncpy(text, kCopyName, 63);
    text[63] = '\0';
    return 0;
}
} // namespace

extern "C" __declspec(dllexport) void* nvapi_QueryInterface(uint32_t id) {
    switch (id) {
    case nvapi_id::Initialize:
        return reinterpret_cast<void*>(&initialize);
    case nvapi_id::GetInterfaceVersionString:
        return reinterpret_cast<void*>(&interfaceVersionString);
    default:
        return nullptr;
    }
}
