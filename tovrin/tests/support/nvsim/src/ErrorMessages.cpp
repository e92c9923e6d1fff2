/*
 * Maps an NVAPI status code to the short text the driver's error-message call writes out, by a
 * linear search of a fixed table of known codes.
 */
#include "ErrorMessages.h"

#include <NvApiTypes.h>

#include <utility>

namespace nvsim {

std::string errorMessage(int32_t status) {
    // The table is built once, on the first call; if two entries shared a code, the first would
    // always win.
    static const std::pair<int32_t, const char*> known[] = {
        {NVAPI_OK, "Success"},
        {NVAPI_ERROR, "Generic error"},
        {NVAPI_LIBRARY_NOT_FOUND, "NVAPI support library cannot be loaded"},
        {NVAPI_NO_IMPLEMENTATION, "Not implemented in current driver installation"},
        {NVAPI_API_NOT_INITIALIZED, "NvAPI_Initialize has not been called"},
        {NVAPI_INVALID_ARGUMENT, "Invalid argument"},
        {NVAPI_NVIDIA_DEVICE_NOT_FOUND, "No NVIDIA display driver was found"},
        {NVAPI_END_ENUMERATION, "No more items to enumerate"},
        {NVAPI_INVALID_HANDLE, "Invalid handle"},
        {NVAPI_INCOMPATIBLE_STRUCT_VERSION, "Incompatible structure version"},
        {NVAPI_INVALID_POINTER, "Invalid pointer"},
        {NVAPI_INVALID_USER_PRIVILEGE, "Not permitted: the settings store is read-only"},
        {NVAPI_SETTING_NOT_FOUND, "Setting not found"},
        {NVAPI_SETTING_SIZE_TOO_LARGE, "Setting value is too large"},
        {NVAPI_TOO_MANY_SETTINGS_IN_PROFILE, "Too many settings in profile"},
        {NVAPI_PROFILE_NOT_FOUND, "Profile not found"},
        {NVAPI_PROFILE_NAME_IN_USE, "Profile name is already in use"},
        {NVAPI_PROFILE_NAME_EMPTY, "Profile name is empty"},
        {NVAPI_EXECUTABLE_NOT_FOUND, "Application not found"},
        {NVAPI_EXECUTABLE_ALREADY_IN_USE, "Application is already in use by a profile"},
        {NVAPI_DATATYPE_MISMATCH, "Setting type does not match"},
        {NVAPI_PROFILE_REMOVED, "Profile has been removed"},
        {NVAPI_UNREGISTERED_RESOURCE, "Unregistered resource"},
        {NVAPI_ID_OUT_OF_RANGE, "Setting ID out of range"},
        {NVAPI_INVALID_USER_SETTING, "Setting cannot be set on a user profile"},
    };
    for (const auto& [code, text] : known) {
        if (code == status) {
            return text;
        }
    }
    // A code missing from the table still gets text that names its number: -9999 gives "Unknown
    // NVAPI status -9999", well within 63 characters.
    return "Unknown NVAPI status " + std::to_string(status);
}

} // namespace nvsim
