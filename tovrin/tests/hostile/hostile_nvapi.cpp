// An nvapi64.dll an attacker plants where Tovrin must never load it from.
// Loaded, it leaves a marker file beside itself and answers the version
// query with "PLANTED", so a test notices a load even when nothing is printed.
#include <NvApiInterfaceIds.h>
#include <NvApiTypes.h>

#include <windows.h>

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

void leaveMarker(HMODULE self) {
    wchar_t path[MAX_PATH + 16] = {};
    DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    wcscat(path, L".loaded");
    HANDLE marker =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (marker != INVALID_HANDLE_VALUE)
        CloseHandle(marker);
}
} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        leaveMarker(self);
    return TRUE;
}

extern "C" __declspec(dllexport) void* nvapi_QueryInterface(uint32_t id) {
    switch (id) {
    case nvapi_id::Initialize:
        return reinterpret_cast<void*>(&plantedInitialize);
    case nvapi_id::GetInterfaceVersionString:
        return reinterpret_cast<void*>(&plantedVersion);
    default:
        return nullptr;
    }
}
