// Driver behaviour the tool relies on: enumeration ends, name conflicts,
// refusals, counts written back, checked handles, versions and pointers.
#include "SimDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace simtest;

// Base Profile holds two dword settings and a two-byte binary one. Shop is predefined and owns
// shop.exe. The id in predefinedOnlySettings is one that only predefined profiles may set.
const char* kDatabase = R"({
  "format": "nvsim-drs-1",
  "globalProfile": "Base Profile",
  "predefinedOnlySettings": ["0x10D773D2"],
  "profiles": [
    {"name": "Base Profile", "predefined": true,
     "settings": [{"id": "0x10F9DC81", "name": "Vertical sync", "type": "dword", "value": 1},
                  {"id": "0x106D5CFF", "name": "Ambient occlusion", "type": "dword", "value": 0},
                  {"id": "0x2045D7C1", "name": "Blob", "type": "binary", "value": "0102"}]},
    {"name": "Shop", "predefined": true, "applications": [{"appName": "shop.exe"}],
     "settings": [{"id": "0x10D773D2", "name": "Class", "type": "dword", "value": 2}]}
  ]
})";

class DrsBehaviour : public ::testing::Test {
protected:
    // Every test starts from a freshly written copy of kDatabase, with failure injection cleared
    // and a loaded session, so changes saved by one test never reach another.
    void SetUp() override {
        writeText(folder.file("db.json"), kDatabase);
        setEnv("NVSIM_DB", folder.file("db.json").u8string());
        unsetEnv("NVSIM_FAIL");
        unsetEnv("NVSIM_MISSING");
        nvsim::resetForTests();
        session = drs.openLoaded();
    }
    ScratchFolder folder;
    Drs drs;
    NvDRSSessionHandle session = nullptr;
};

// Two profiles give indices 0 and 1. Index 2 and the largest NvU32 both end the enumeration with
// NVAPI_END_ENUMERATION.
TEST_F(DrsBehaviour, EnumerationEndsWithEndEnumerationPastTheLastProfile) {
    NvDRSProfileHandle profile = nullptr;
    EXPECT_EQ(drs.enumProfiles(session, 0, &profile), NVAPI_OK);
    EXPECT_EQ(drs.enumProfiles(session, 1, &profile), NVAPI_OK);
    EXPECT_EQ(drs.enumProfiles(session, 2, &profile), NVAPI_END_ENUMERATION);
    EXPECT_EQ(drs.enumProfiles(session, 0xFFFFFFFFu, &profile), NVAPI_END_ENUMERATION);
}

// count is the room on input and the number written on output. Base Profile has three settings, so
// asking for 2 from start 0 gets 2, and asking for 3 from start 1 gets only the 2 that remain; the
// second of those is the binary Blob with its 2 bytes. Only settings[0] carries a version, yet the
// calls succeed, so only the first element's version word is checked. Start 3 is past the last
// setting.
TEST_F(DrsBehaviour, SettingCountsAreWrittenBackAndRoomIsRespected) {
    NvDRSProfileHandle base = nullptr;
    ASSERT_EQ(drs.find(session, u"base profile", &base), NVAPI_OK) << "ASCII case ignored";
    auto settings = std::make_unique<NVDRS_SETTING[]>(3);
    settings[0].version = NVDRS_SETTING_VER;
    NvU32 count = 2;
    ASSERT_EQ(drs.enumSettings(session, base, 0, &count, settings.get()), NVAPI_OK);
    EXPECT_EQ(count, 2u);
    count = 3;
    ASSERT_EQ(drs.enumSettings(session, base, 1, &count, settings.get()), NVAPI_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(settings[1].settingType, NVDRS_BINARY_TYPE);
    EXPECT_EQ(settings[1].binaryCurrentValue.valueLength, 2u);
    EXPECT_EQ(drs.enumSettings(session, base, 3, &count, settings.get()), NVAPI_END_ENUMERATION);
}

// SHOP collides with Shop because names compare without ASCII case, and an empty name has its own
// status. A new profile is user-made and keeps its name as given.
TEST_F(DrsBehaviour, ProfileNameInUseIsRefusedWhateverTheCase) {
    NvDRSProfileHandle profile = nullptr;
    EXPECT_EQ(drs.createProfile(session, u"SHOP", &profile), NVAPI_PROFILE_NAME_IN_USE);
    EXPECT_EQ(drs.createProfile(session, u"", &profile), NVAPI_PROFILE_NAME_EMPTY);
    ASSERT_EQ(drs.createProfile(session, u"Larkspin", &profile), NVAPI_OK);
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    ASSERT_EQ(drs.info(session, profile, &info), NVAPI_OK);
    EXPECT_EQ(info.isPredefined, 0u);
    EXPECT_EQ(std::u16string(info.profileName), u"Larkspin");
}

TEST_F(DrsBehaviour, ApplicationBoundElsewhereOrAgainIsRefused) {
    NvDRSProfileHandle mine = nullptr;
    ASSERT_EQ(drs.createProfile(session, u"Larkspin", &mine), NVAPI_OK);
    EXPECT_EQ(drs.createApplication(session, mine, u"SHOP.EXE"), NVAPI_EXECUTABLE_ALREADY_IN_USE);
    EXPECT_EQ(drs.createApplication(session, mine, u"javaw.exe"), NVAPI_OK);
    EXPECT_EQ(drs.createApplication(session, mine, u"javaw.exe"), NVAPI_EXECUTABLE_ALREADY_IN_USE);
}

// The predefined-only id is refused on the user profile and accepted on predefined Shop.
// numOfSettings of 1 shows the refused write stored nothing, only the vertical sync value.
TEST_F(DrsBehaviour, PredefinedOnlySettingIsRefusedOnAUserProfile) {
    NvDRSProfileHandle mine = nullptr;
    NvDRSProfileHandle shop = nullptr;
    ASSERT_EQ(drs.createProfile(session, u"Larkspin", &mine), NVAPI_OK);
    ASSERT_EQ(drs.find(session, u"Shop", &shop), NVAPI_OK);
    EXPECT_EQ(drs.setDword(session, mine, 0x10D773D2, 5), NVAPI_INVALID_USER_SETTING);
    EXPECT_EQ(drs.setDword(session, shop, 0x10D773D2, 5), NVAPI_OK);
    EXPECT_EQ(drs.setDword(session, mine, 0x10F9DC81, 5), NVAPI_OK);
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    ASSERT_EQ(drs.info(session, mine, &info), NVAPI_OK);
    EXPECT_EQ(info.numOfSettings, 1u);
}

// Handles are checked against what the session issued rather than followed. Each of these gives
// NVAPI_INVALID_HANDLE: a made-up value, an address 50 bytes past a real handle, null, a handle
// from another session that loaded the same file, and one from a destroyed session.
TEST_F(DrsBehaviour, BogusHandlesAreRejectedNotFollowed) {
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    NvDRSProfileHandle good = nullptr;
    ASSERT_EQ(drs.enumProfiles(session, 0, &good), NVAPI_OK);
    const auto bogusSession = reinterpret_cast<NvDRSSessionHandle>(0x1234);
    const auto bogusProfile = reinterpret_cast<NvDRSProfileHandle>(0xDEADBEEFull);
    const auto pastEnd =
        reinterpret_cast<NvDRSProfileHandle>(reinterpret_cast<uintptr_t>(good) + 50);
    EXPECT_EQ(drs.info(bogusSession, good, &info), NVAPI_INVALID_HANDLE);
    EXPECT_EQ(drs.info(session, bogusProfile, &info), NVAPI_INVALID_HANDLE);
    EXPECT_EQ(drs.info(session, pastEnd, &info), NVAPI_INVALID_HANDLE);
    EXPECT_EQ(drs.info(session, nullptr, &info), NVAPI_INVALID_HANDLE);
    EXPECT_EQ(drs.destroySession(bogusSession), NVAPI_INVALID_HANDLE);
    EXPECT_EQ(drs.destroySession(nullptr), NVAPI_INVALID_HANDLE);

    // A handle of one session means nothing in another.
    NvDRSSessionHandle other = nullptr;
    ASSERT_EQ(drs.createSession(&other), NVAPI_OK);
    ASSERT_EQ(drs.load(other), NVAPI_OK);
    EXPECT_EQ(drs.info(other, good, &info), NVAPI_INVALID_HANDLE);
    ASSERT_EQ(drs.destroySession(session), NVAPI_OK);
    EXPECT_EQ(drs.info(session, good, &info), NVAPI_INVALID_HANDLE) << "destroyed session";

    // GPU handles are checked the same way: an arbitrary value is refused.
    auto name = lookup<NvAPI_Status (*)(NvPhysicalGpuHandle, char*)>(nvapi_id::GPU_GetFullName);
    NvAPI_ShortString text = {};
    EXPECT_EQ(name(reinterpret_cast<NvPhysicalGpuHandle>(0x42), text), NVAPI_INVALID_HANDLE);
}

TEST_F(DrsBehaviour, WrongVersionWordsAndNullPointersAreRefused) {
    NvDRSProfileHandle base = nullptr;
    ASSERT_EQ(drs.find(session, u"Base Profile", &base), NVAPI_OK);
    NVDRS_PROFILE info{};
    // The version word must match exactly, so NVDRS_PROFILE_VER + 1 is refused.
    info.version = NVDRS_PROFILE_VER + 1;
    EXPECT_EQ(drs.info(session, base, &info), NVAPI_INCOMPATIBLE_STRUCT_VERSION);
    EXPECT_EQ(drs.info(session, base, nullptr), NVAPI_INVALID_ARGUMENT);
    // make_unique zeroes the array, so its version word is 0 and the call is refused until the
    // version is set.
    auto settings = std::make_unique<NVDRS_SETTING[]>(1);
    NvU32 count = 1;
    EXPECT_EQ(drs.enumSettings(session, base, 0, &count, settings.get()),
              NVAPI_INCOMPATIBLE_STRUCT_VERSION);
    settings[0].version = NVDRS_SETTING_VER;
    // Each null out-pointer gives NVAPI_INVALID_ARGUMENT.
    EXPECT_EQ(drs.enumSettings(session, base, 0, nullptr, settings.get()), NVAPI_INVALID_ARGUMENT);
    EXPECT_EQ(drs.enumProfiles(session, 0, nullptr), NVAPI_INVALID_ARGUMENT);
    EXPECT_EQ(drs.createSession(nullptr), NVAPI_INVALID_ARGUMENT);
}

TEST_F(DrsBehaviour, EveryStatusHasAReadableDistinctText) {
    std::set<std::string> texts;
    // Statuses 0 down to -250 are 251 values. Each must have a non-empty text under 64 characters,
    // and the set reaching 251 entries proves that no two texts are equal.
    for (NvAPI_Status status = 0; status >= -250; --status) {
        std::string text;
        ASSERT_EQ(drs.errorMessage(status, text), NVAPI_OK);
        EXPECT_FALSE(text.empty()) << status;
        EXPECT_LT(text.size(), 64u);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), 251u);
}

// Setting the global profile by its lowercase name selects the profile itself. After the save, a
// new session reports the global profile as Shop, spelled as in the file.
TEST_F(DrsBehaviour, GlobalProfileIsSetByNameAndSaved) {
    NvAPI_UnicodeString name = {};
    const std::u16string shop = u"shop";
    std::copy(shop.begin(), shop.end(), name);
    auto set = lookup<NvAPI_Status (*)(NvDRSSessionHandle, const NvUnicodeChar*)>(
        nvapi_id::DRS_SetCurrentGlobalProfile);
    auto get = lookup<NvAPI_Status (*)(NvDRSSessionHandle, NvDRSProfileHandle*)>(
        nvapi_id::DRS_GetCurrentGlobalProfile);
    ASSERT_EQ(set(session, name), NVAPI_OK);
    ASSERT_EQ(drs.save(session), NVAPI_OK);

    NvDRSSessionHandle next = nullptr;
    ASSERT_EQ(drs.createSession(&next), NVAPI_OK);
    ASSERT_EQ(drs.load(next), NVAPI_OK);
    NvDRSProfileHandle global = nullptr;
    ASSERT_EQ(get(next, &global), NVAPI_OK);
    NVDRS_PROFILE info{};
    info.version = NVDRS_PROFILE_VER;
    ASSERT_EQ(drs.info(next, global, &info), NVAPI_OK);
    EXPECT_EQ(std::u16string(info.profileName), u"Shop");

    const std::u16string missing = u"Nobody";
    // The array is cleared before reuse, so no unit of the previous name stays past the new one.
    std::fill(std::begin(name), std::end(name), NvUnicodeChar(0));
    std::copy(missing.begin(), missing.end(), name);
    // A name that matches no profile is refused with NVAPI_PROFILE_NOT_FOUND.
    EXPECT_EQ(set(next, name), NVAPI_PROFILE_NOT_FOUND);
}

} // namespace
