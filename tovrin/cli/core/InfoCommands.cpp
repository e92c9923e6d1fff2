/*
 * Prints the version banner, the help text that follows it, and the names of the physical GPUs,
 * all through ToolOutput, using NVAPI queries. An NVAPI failure is reported through
 * reportNvapiError and does not end the program.
 */
#include "InfoCommands.h"

#include "BuildDate.h"

#include <NvApi.h>

namespace tovrin {

void printBanner(ToolOutput& out) {
    out.printText("Tovrin: %s", buildDateText().c_str());
    NvAPI_ShortString version = {};
    NvAPI_GetInterfaceVersionString(version); // a failed query leaves it empty
    // Forces a terminator in case the driver filled the buffer without one, so %s cannot read past
    // it.
    version[NVAPI_SHORT_STRING_MAX - 1] = '\0';
    out.printText("\nNVAPI Version: %s", version);
}

void printHelp(ToolOutput& out) {
    printBanner(out);
    out.printText("\nAvailable parameters:\n");
    out.printText("  ver          -> Print version info about this exe and NVAPI.\n");
    out.printText("  getGPUNames  -> Print a list of all physical GPUs detected.\n");
    out.printText("  getGloProf   -> Get the current global nVidia profile.\n");
    out.printText("  setGloProf   -> Set the global nVidia profile.\n");
    out.printText("  addLarkspin  -> Add the Larkspin profile to the database.\n");
    out.printText("  enumProfiles -> Print all profiles and settings (may be thousands).\n");
}

void printGpuNames(ToolOutput& out) {
    // Zeroed so that no unset handle is ever read, even if the call fails.
    NvPhysicalGpuHandle handles[NVAPI_MAX_PHYSICAL_GPUS] = {};
    NvU32 count = 0;
    const NvAPI_Status status = NvAPI_EnumPhysicalGPUs(handles, &count);
    if (status != NVAPI_OK) {
        out.reportNvapiError(status);
        return;
    }
    // The list has room for 64 handles; a larger count can't be trusted past that.
    for (NvU32 i = 0; i < count && i < NVAPI_MAX_PHYSICAL_GPUS; ++i) {
        NvAPI_ShortString name = {};
        const NvAPI_Status nameStatus = NvAPI_GPU_GetFullName(handles[i], name);
        if (nameStatus != NVAPI_OK) {
            out.reportNvapiError(nameStatus);
            // A name failure ends the list after reporting it; lines already printed stay.
            break;
        }
        name[NVAPI_SHORT_STRING_MAX - 1] = '\0';
        out.printText("GPU[%i]: %s\n", static_cast<int>(i), name);
    }
}

} // namespace tovrin
