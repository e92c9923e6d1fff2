/*
 * Helpers shared by the simulator tests: environment setters, scratch folders, byte-exact file
 * reads and writes, and the Drs wrapper. Each Drs method asks nvapi_QueryInterface for one
 * interface id through lookup, casts the answer to the matching function type and calls it, so
 * every call goes through the export's id dispatch. Any call that takes a name first gets it
 * copied into a fixed, zero-filled UTF-16 field by fillName. Tests change NVSIM_* variables with
 * setEnv or unsetEnv and then call nvsim::resetForTests. openLoaded is the usual first step and
 * yields a session with the database loaded.
 */
#include "SimDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif
#include <fstream>
#include <memory>
#include <sstream>

namespace simtest {

// Each byte of the name is widened as it is, which is exact for the ASCII names the tests pass.
void setEnv(const char* name, const std::string& value) {
#ifdef _WIN32
    // The simulator reads the process environment block, not the C runtime's copy.
    const std::wstring wideName(name, name + std::strlen(name));
    // The buffer holds one UTF-16 unit per UTF-8 byte plus one, and UTF-8 never yields more units
    // than bytes, so it is large enough. The resize trims it to the count MultiByteToWideChar
    // returns; that count has no terminator because the input length is given explicitly.
    std::wstring wideValue(value.size() + 1, L'\0');
    wideValue.resize(static_cast<size_t>(
        MultiByteToWideChar(CP_UTF8, 0, value.c_str(), static_cast<int>(value.size()),
                            wideValue.data(), static_cast<int>(wideValue.size()))));
    SetEnvironmentVariableW(wideName.c_str(), wideValue.c_str());
#else
    // The overwrite flag 1 replaces any earlier value.
    setenv(name, value.c_str(), 1);
#endif
}

void unsetEnv(const char* name) {
#ifdef _WIN32
    const std::wstring wideName(name, name + std::strlen(name));
    // A null value deletes the variable from the process environment.
    SetEnvironmentVariableW(wideName.c_str(), nullptr);
#else
    unsetenv(name);
#endif
}

ScratchFolder::ScratchFolder() {
    // The process-wide counter keeps apart two folders made in one test, or in tests with the same
    // name. For example, a folder made in test Foo while the counter reads 2 is nvsim-Foo-2.
    static std::atomic<int> serial{0};
    // Outside a running test current_test_info is null, and the name falls back to "test".
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::temp_directory_path() /
            ("nvsim-" + std::string(test ? test->name() : "test") + "-" + std::to_string(serial++));
    // Clears anything a previous run left at the same path, so the folder starts empty.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    // Each direct entry gets owner permissions back first, so a file a test made read-only can
    // still be removed. The error_code overloads keep the destructor from throwing.
    for (const auto& entry : std::filesystem::directory_iterator(path_, ignored)) {
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
}

void writeText(const std::filesystem::path& path, const std::string& text) {
    // Binary mode writes the bytes unchanged, so readText of the same file compares equal to the
    // text given.
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

namespace {
void fillName(NvUnicodeChar* field, const std::u16string& text) {
    // The whole field is zeroed before the copy, so the name stays terminated as long as it is
    // shorter than NVAPI_UNICODE_STRING_MAX units.
    std::fill(field, field + NVAPI_UNICODE_STRING_MAX, NvUnicodeChar(0));
    std::copy(text.begin(), text.end(), field);
}
} // namespace

NvAPI_Status Drs::initialize() {
    // Every method resolves its function afresh on each call rather than keeping the pointer.
    return lookup<NvApiInitializeFn>(nvapi_id::Initialize)();
}

NvAPI_Status Drs::createSession(NvDRSSessionHandle* session) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle*)>(nvapi_id::DRS_CreateSession)(session);
}

NvAPI_Status Drs::destroySession(NvDRSSessionHandle session) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle)>(nvapi_id::DRS_DestroySession)(session);
}

NvAPI_Status Drs::load(NvDRSSessionHandle session) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle)>(nvapi_id::DRS_LoadSettings)(session);
}

NvAPI_Status Drs::save(NvDRSSessionHandle session) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle)>(nvapi_id::DRS_SaveSettings)(session);
}

NvAPI_Status Drs::find(NvDRSSessionHandle session, const std::u16string& name,
                       NvDRSProfileHandle* profile) {
    // The name goes to the driver as a zero-padded NvAPI_UnicodeString on the stack.
    NvAPI_UnicodeString text;
    fillName(text, name);
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, const NvUnicodeChar*, NvDRSProfileHandle*)>(
        nvapi_id::DRS_FindProfileByName)(session, text, profile);
}

NvAPI_Status Drs::createProfile(NvDRSSessionHandle session, const std::u16string& name,
                                NvDRSProfileHandle* profile) {
    // Value-initialised, so every field other than version and the name is zero.
    NVDRS_PROFILE record{};
    record.version = NVDRS_PROFILE_VER;
    fillName(record.profileName, name);
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, NVDRS_PROFILE*, NvDRSProfileHandle*)>(
        nvapi_id::DRS_CreateProfile)(session, &record, profile);
}

NvAPI_Status Drs::info(NvDRSSessionHandle session, NvDRSProfileHandle profile, NVDRS_PROFILE* out) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, NvDRSProfileHandle, NVDRS_PROFILE*)>(
        nvapi_id::DRS_GetProfileInfo)(session, profile, out);
}

NvAPI_Status Drs::enumProfiles(NvDRSSessionHandle session, NvU32 index, NvDRSProfileHandle* out) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, NvU32, NvDRSProfileHandle*)>(
        nvapi_id::DRS_EnumProfiles)(session, index, out);
}

NvAPI_Status Drs::createApplication(NvDRSSessionHandle session, NvDRSProfileHandle profile,
                                    const std::u16string& appName) {
    // make_unique value-initialises the record, so every field this wrapper does not set is zero.
    auto app = std::make_unique<NVDRS_APPLICATION_V4>();
    app->version = NVDRS_APPLICATION_VER_V4;
    fillName(app->appName, appName);
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, NvDRSProfileHandle, NVDRS_APPLICATION_V4*)>(
        nvapi_id::DRS_CreateApplication)(session, profile, app.get());
}

NvAPI_Status Drs::setDword(NvDRSSessionHandle session, NvDRSProfileHandle profile, NvU32 id,
                           NvU32 value) {
    // Only id, type and current value are filled in; the rest of the zeroed record reaches the
    // driver as 0.
    auto setting = std::make_unique<NVDRS_SETTING>();
    setting->version = NVDRS_SETTING_VER;
    setting->settingId = id;
    setting->settingType = NVDRS_DWORD_TYPE;
    setting->u32CurrentValue = value;
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, NvDRSProfileHandle, NVDRS_SETTING*)>(
        nvapi_id::DRS_SetSetting)(session, profile, setting.get());
}

NvAPI_Status Drs::enumSettings(NvDRSSessionHandle session, NvDRSProfileHandle profile, NvU32 start,
                               NvU32* count, NVDRS_SETTING* settings) {
    return lookup<NvAPI_Status (*)(NvDRSSessionHandle, NvDRSProfileHandle, NvU32, NvU32*,
                                   NVDRS_SETTING*)>(nvapi_id::DRS_EnumSettings)(
        session, profile, start, count, settings);
}

NvAPI_Status Drs::errorMessage(NvAPI_Status status, std::string& text) {
    // Zeroed so the text is empty if the driver leaves the buffer untouched. Assigning from the
    // array copies up to the first NUL.
    NvAPI_ShortString buffer = {};
    const auto result =
        lookup<NvAPI_Status (*)(NvAPI_Status, char*)>(nvapi_id::GetErrorMessage)(status, buffer);
    text = buffer;
    return result;
}

// Uses EXPECT rather than ASSERT, so a failing step is recorded but the test goes on. The session
// returned may then be null or not loaded.
NvDRSSessionHandle Drs::openLoaded() {
    NvDRSSessionHandle session = nullptr;
    EXPECT_EQ(initialize(), NVAPI_OK);
    EXPECT_EQ(createSession(&session), NVAPI_OK);
    EXPECT_EQ(load(session), NVAPI_OK);
    return session;
}

} // namespace simtest
