// A stand-in nvapi64.dll planted where an attacker could put one (the
// working directory, beside the program). It answers only initialise and
// the version text, "PLANTED", so a test sees at once if it was loaded.
#include <NvApiTypes.h>

#include <cstdint>
#include <cstring>

namespace {
NvAPI_Status plantedInitialize() {
    return NVAPI_OK;
}
NvAPI_Status plantedVersion(char* text) {
    std::strcpy(text, "PLANTED");
    return NVAPI_OK;
}
} // namespace

extern "C" __declspec(dllexport) void* nvapi_QueryInterface(uint32_t id) {
    switch (id) {
    case 0x0150E828:
        return reinterpret_cast<void*>(&plantedInitialize);
    case 0x01053FA5:
        return reinterpret_cast<void*>(&plantedVersion);
    default:
        return nullptr;
    }
}
