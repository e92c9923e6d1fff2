// Test access to the in-process simulated driver: typed functions looked up
// through its query-interface export, scratch folders and environment.
#pragma once

#include <nvsim/Simulator.h>

#include <NvApiDriverAbi.h>
#include <NvApiInterfaceIds.h>
#include <NvApiTypes.h>

#include <filesystem>
#include <string>

namespace simtest {

template <typename Function> Function lookup(uint32_t id) {
    return reinterpret_cast<Function>(nvapi_QueryInterface(id));
}

void setEnv(const char* name, const std::string& value);
void unsetEnv(const char* name);

// A fresh folder under the temporary directory, removed on destruction.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path file(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

void writeText(const std::filesystem::path& path, const std::string& text);
std::string readText(const std::filesystem::path& path);

// The DRS calls of a test, each returning the driver's status.
struct Drs {
    NvAPI_Status initialize();
    NvAPI_Status createSession(NvDRSSessionHandle* session);
    NvAPI_Status destroySession(NvDRSSessionHandle session);
    NvAPI_Status load(NvDRSSessionHandle session);
    NvAPI_Status save(NvDRSSessionHandle session);
    NvAPI_Status find(NvDRSSessionHandle session, const std::u16string& name,
                      NvDRSProfileHandle* profile);
    NvAPI_Status createProfile(NvDRSSessionHandle session, const std::u16string& name,
                               NvDRSProfileHandle* profile);
    NvAPI_Status info(NvDRSSessionHandle session, NvDRSProfileHandle profile, NVDRS_PROFILE* out);
    NvAPI_Status enumProfiles(NvDRSSessionHandle session, NvU32 index, NvDRSProfileHandle* out);
    NvAPI_Status createApplication(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                   const std::u16string& appName);
    NvAPI_Status setDword(NvDRSSessionHandle session, NvDRSProfileHandle profile, NvU32 id,
                          NvU32 value);
    NvAPI_Status enumSettings(NvDRSSessionHandle session, NvDRSProfileHandle profile, NvU32 start,
                              NvU32* count, NVDRS_SETTING* settings);
    NvAPI_Status errorMessage(NvAPI_Status status, std::string& text);

    // Initialises, opens a session and loads it; fails the test otherwise.
    NvDRSSessionHandle openLoaded();
};

} // namespace simtest
