// Failure injection by environment: failing calls, missing functions, GPUs.
#include "SimDriver.h"

#include <gtest/gtest.h>

namespace {

using namespace simtest;

// Clears every NVSIM_* variable and resets. Each test then starts with the bundled sample, no
// injected failures, every interface present and the default GPU list.
class FailureInjection : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"NVSIM_DB", "NVSIM_FAIL", "NVSIM_MISSING", "NVSIM_GPUS"}) {
            unsetEnv(name);
        }
        nvsim::resetForTests();
    }
    // The variable takes effect only through the resetForTests that follows it.
    void configure(const char* name, const std::string& value) {
        setEnv(name, value);
        nvsim::resetForTests();
    }
    Drs drs;
};

TEST_F(FailureInjection, OnlyTheChosenCallFails) {
    // Entries are separated by commas and written as Name#call=status, with or without the NvAPI_
    // prefix, and a space after the comma is accepted. Here the second GetProfileInfo call returns
    // -5 and the fourth EnumProfiles call returns -160.
    configure("NVSIM_FAIL", "DRS_GetProfileInfo#2=-5, NvAPI_DRS_EnumProfiles#4=-160");
    auto session = drs.openLoaded();
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    NvDRSProfileHandle profile = nullptr;
    NvAPI_Status seen[4] = {};
    NvAPI_Status infos[3] = {};
    // Call numbers count calls to that one function. EnumProfiles with index 3 is its fourth call
    // and fails even though the bundled sample has far more profiles. GetProfileInfo calls one and
    // three still succeed.
    for (NvU32 i = 0; i < 4; ++i) {
        seen[i] = drs.enumProfiles(session, i, &profile);
        if (i < 3) {
            infos[i] = drs.info(session, profile, &info);
        }
    }
    EXPECT_EQ(infos[0], NVAPI_OK);
    EXPECT_EQ(infos[1], NVAPI_INVALID_ARGUMENT);
    EXPECT_EQ(infos[2], NVAPI_OK);
    EXPECT_EQ(seen[2], NVAPI_OK);
    EXPECT_EQ(seen[3], NVAPI_SETTING_NOT_FOUND);
}

TEST_F(FailureInjection, EveryCallFailsWithoutACallNumber) {
    // Without #call every call returns the status, and the failing call leaves session as null.
    configure("NVSIM_FAIL", "DRS_CreateSession=-6");
    NvDRSSessionHandle session = nullptr;
    ASSERT_EQ(drs.initialize(), NVAPI_OK);
    EXPECT_EQ(drs.createSession(&session), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(drs.createSession(&session), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(session, nullptr);
}

TEST_F(FailureInjection, InitialisationFailsAndOthersReportNotInitialised) {
    // Until Initialize succeeds, the other calls report NVAPI_API_NOT_INITIALIZED. The next
    // Initialize is its second call and succeeds.
    configure("NVSIM_FAIL", "Initialize#1=-6");
    NvDRSSessionHandle session = nullptr;
    EXPECT_EQ(drs.initialize(), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(drs.createSession(&session), NVAPI_API_NOT_INITIALIZED);
    EXPECT_EQ(drs.initialize(), NVAPI_OK) << "only the first call was to fail";
}

TEST_F(FailureInjection, MalformedSettingsFailInitialisation) {
    // Each of these makes Initialize return NVAPI_ERROR: an unknown function name, a missing
    // status, call number 0, a status that is not a number, and an unknown name in NVSIM_MISSING.
    const char* cases[][2] = {{"NVSIM_FAIL", "DRS_Nothing=-1"},
                              {"NVSIM_FAIL", "DRS_SaveSettings"},
                              {"NVSIM_FAIL", "DRS_SaveSettings#0=-1"},
                              {"NVSIM_FAIL", "DRS_SaveSettings=minus one"},
                              {"NVSIM_MISSING", "GPU_Nothing"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row[0]) + "=" + row[1]);
        // SetUp clears the variable set by the previous row, so each row tests one setting alone.
        SetUp();
        configure(row[0], row[1]);
        EXPECT_EQ(drs.initialize(), NVAPI_ERROR);
    }
}

TEST_F(FailureInjection, MissingInterfacesAnswerNull) {
    // NVSIM_MISSING takes both names and hexadecimal ids. Listed interfaces and ids the simulator
    // does not know answer null, and all other interfaces are still served.
    configure("NVSIM_MISSING", "DRS_SaveSettings,0x6C2D048C");
    EXPECT_EQ(nvapi_QueryInterface(nvapi_id::DRS_SaveSettings), nullptr);
    EXPECT_EQ(nvapi_QueryInterface(nvapi_id::GetErrorMessage), nullptr);
    EXPECT_NE(nvapi_QueryInterface(nvapi_id::DRS_LoadSettings), nullptr);
    EXPECT_EQ(nvapi_QueryInterface(0x12345678), nullptr);
}

TEST_F(FailureInjection, EveryKnownInterfaceIsAnswered) {
    // With nothing missing, every id in this list must resolve to a function.
    for (uint32_t id : {nvapi_id::Initialize,
                        nvapi_id::PreCallHook,
                        nvapi_id::PostCallHook,
                        nvapi_id::GetErrorMessage,
                        nvapi_id::GetInterfaceVersionString,
                        nvapi_id::EnumPhysicalGPUs,
                        nvapi_id::GPU_GetFullName,
                        nvapi_id::DRS_CreateSession,
                        nvapi_id::DRS_DestroySession,
                        nvapi_id::DRS_LoadSettings,
                        nvapi_id::DRS_SaveSettings,
                        nvapi_id::DRS_CreateProfile,
                        nvapi_id::DRS_SetCurrentGlobalProfile,
                        nvapi_id::DRS_GetCurrentGlobalProfile,
                        nvapi_id::DRS_GetProfileInfo,
                        nvapi_id::DRS_FindProfileByName,
                        nvapi_id::DRS_EnumProfiles,
                        nvapi_id::DRS_CreateApplication,
                        nvapi_id::DRS_EnumApplications,
                        nvapi_id::DRS_SetSetting,
                        nvapi_id::DRS_EnumSettings}) {
        EXPECT_NE(nvapi_QueryInterface(id), nullptr) << std::hex << id;
    }
}

TEST_F(FailureInjection, ChosenGpusAreReported) {
    // Empty and "none" mean no GPUs, and names are separated by semicolons. The row with a null
    // value leaves the variable unset and expects the single default name.
    const struct {
        const char* value;
        std::vector<std::string> names;
    } cases[] = {{"", {}},
                 {"none", {}},
                 {"NVIDIA A;NVIDIA B", {"NVIDIA A", "NVIDIA B"}},
                 {nullptr, {"NVIDIA Simulated GPU"}}};
    auto enumerate =
        lookup<NvAPI_Status (*)(NvPhysicalGpuHandle*, NvU32*)>(nvapi_id::EnumPhysicalGPUs);
    auto fullName = lookup<NvAPI_Status (*)(NvPhysicalGpuHandle, char*)>(nvapi_id::GPU_GetFullName);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value ? row.value : "(unset)");
        if (row.value) {
            configure("NVSIM_GPUS", row.value);
        } else {
            // SetUp clears the NVSIM_GPUS value left by the earlier rows and resets the simulator.
            SetUp();
        }
        ASSERT_EQ(drs.initialize(), NVAPI_OK);
        NvPhysicalGpuHandle handles[NVAPI_MAX_PHYSICAL_GPUS] = {};
        // Starts at 99, so the check shows that enumerate writes the count.
        NvU32 count = 99;
        ASSERT_EQ(enumerate(handles, &count), NVAPI_OK);
        ASSERT_EQ(count, row.names.size());
        for (NvU32 i = 0; i < count; ++i) {
            NvAPI_ShortString name = {};
            ASSERT_EQ(fullName(handles[i], name), NVAPI_OK);
            EXPECT_EQ(std::string(name), row.names[i]);
        }
    }
}

} // namespace
