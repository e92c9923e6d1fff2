/*
 * Tests the NvAPI entry points that bind to the driver library on demand. The global DriverDouble
 * stands in for that library: queryInterface resolves IDs from its function map and logs each
 * query, and the recorder template captures the called ID, its arguments as words, the in-flight
 * count seen during the call and the hook events. Each test's SetUp resets the double and offers
 * only Initialize; a test then adds functions and installs the library at the system path before
 * calling entry points. The cases cover load failures and retries, freeing on failure, once-only
 * initialisation and resolution, argument pass-through, call hooks and concurrent use.
 */
#include "LoaderTestSupport.h"

#include "NvApi.h"
#include "NvApiDriverAbi.h"
#include "NvApiInterfaceIds.h"
#include "ProcessStateSeam.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace loadertest;

namespace {

// A tiny stand-in for the driver library's query interface.
struct DriverDouble {
    // Driver functions by interface ID; queryInterface answers null for any ID not in this map.
    std::map<NvU32, void*> functions;
    // Every queried ID in order, so a test can count how often an ID was resolved.
    std::vector<NvU32> queries;
    NvAPI_Status initializeStatus = NVAPI_OK;
    int initializeCalls = 0;
    // Stays -1 until a driver function runs; then holds the callsInFlight value seen from inside
    // it, which the tests expect to be 1.
    int32_t inFlightDuringCall = -1;
    NvU32 calledId = 0;
    // The last recorded call's arguments, each widened by asWord.
    std::vector<uintptr_t> arguments;
    // Markers from the pre hook, the call and the post hook in the order they ran.
    std::vector<std::string> hookEvents;
} driver;

// Entry points may resolve their functions from several threads at once.
std::mutex queriesLock;

// Locked because the concurrent test resolves IDs from several threads; only the query log and
// lookup are guarded.
void* queryInterface(NvU32 id) {
    std::lock_guard<std::mutex> lock(queriesLock);
    driver.queries.push_back(id);
    auto found = driver.functions.find(id);
    return found == driver.functions.end() ? nullptr : found->second;
}

// Records callsInFlight while running, so a test can check that the binding counts Initialize
// itself as one call in flight.
NvAPI_Status initialize() {
    ++driver.initializeCalls;
    driver.inFlightDuringCall = driverapi::seams::callsInFlight();
    return driver.initializeStatus;
}

// Pointers keep their address; other values are cut to 32 bits and then widened, so -160 becomes
// 0xFFFFFF60 on both the recorded and the expected side rather than a sign-extended word.
template <typename T> uintptr_t asWord(T value) {
    if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<uintptr_t>(value);
    else
        return static_cast<uintptr_t>(static_cast<uint32_t>(value));
}

// Records its ID and arguments and answers a status of its own.
template <NvU32 Id, typename... Args> NvAPI_Status recorder(Args... args) {
    // The status is minus (ID mod 1000 plus 1000): for ID 928890219 that is -(219 + 1000) = -1219,
    // so a test can tell which function answered.
    driver.calledId = Id;
    driver.arguments = {asWord(args)...};
    driver.inFlightDuringCall = driverapi::seams::callsInFlight();
    driver.hookEvents.push_back("call");
    return static_cast<NvAPI_Status>(-(static_cast<int32_t>(Id % 1000) + 1000));
}

// Logs the token it was handed, then writes 0xC0FFEE (12648430) into it; the post hook's log shows
// whether that token was passed on.
void preCallHook(NvU32 id, uint64_t* token) {
    driver.hookEvents.push_back("pre " + std::to_string(id) + " token " + std::to_string(*token));
    *token = 0xC0FFEE;
}

void postCallHook(NvU32 id, uint64_t token, NvAPI_Status status) {
    driver.hookEvents.push_back("post " + std::to_string(id) + " token " + std::to_string(token) +
                                " status " + std::to_string(status));
}

// Turns a function pointer into the void* the function map stores.
template <typename Fn> void* address(Fn* function) {
    return reinterpret_cast<void*>(function);
}

// installDriverLibrary registers the module at this path, and loadsOfDriver and loadCount look for
// this exact string.
constexpr const char16_t* kSystemCopy = u"C:\\Windows\\System32\\nvapi64.dll";

class EntryPointsTest : public LoaderTest {
protected:
    void SetUp() override {
        // Replaces the whole global double so no state leaks between tests; by default only
        // Initialize is offered.
        driver = DriverDouble{};
        driver.functions[nvapi_id::Initialize] = address(&initialize);
    }
    void installDriverLibrary() {
        platform().addModule(kSystemCopy,
                             {{"nvapi_QueryInterface", fake::exportOf(&queryInterface)}});
    }
    // Counts load requests for the system path whether or not they succeeded, which is how tests
    // see retries.
    int loadsOfDriver() {
        int loads = 0;
        for (const auto& request : platform().moduleLoadRequests())
            loads += request.path == kSystemCopy;
        return loads;
    }
};

// With no library every entry point returns NVAPI_LIBRARY_NOT_FOUND and tries a fresh load, so
// three calls make three requests; installing the library afterwards lets the next Initialize
// succeed, so the failure is not kept.
TEST_F(EntryPointsTest, NoLibraryGivesLibraryNotFoundAndEveryCallTriesAgain) {
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_LIBRARY_NOT_FOUND);
    NvDRSSessionHandle session = nullptr;
    EXPECT_EQ(NvAPI_DRS_CreateSession(&session), NVAPI_LIBRARY_NOT_FOUND);
    NvAPI_ShortString text = {};
    EXPECT_EQ(NvAPI_GetErrorMessage(NVAPI_ERROR, text), NVAPI_LIBRARY_NOT_FOUND);
    EXPECT_EQ(loadsOfDriver(), 3);

    installDriverLibrary();
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_OK);
    EXPECT_EQ(driver.initializeCalls, 1);
    EXPECT_EQ(driverapi::seams::callsInFlight(), 0);
}

// The module loads but lacks nvapi_QueryInterface, so binding fails with NVAPI_ERROR and the
// module is freed; the next entry point loads it again, giving two requests and still a load count
// of 0.
TEST_F(EntryPointsTest, LibraryWithoutQueryInterfaceIsFreed) {
    platform().addModule(kSystemCopy, {{"SomethingElse", fake::exportOf(&queryInterface)}});
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_ERROR);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 0);
    NvDRSSessionHandle session = nullptr;
    EXPECT_EQ(NvAPI_DRS_CreateSession(&session), NVAPI_ERROR);
    EXPECT_EQ(loadsOfDriver(), 2);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 0);
}

// A query interface that cannot resolve Initialize fails the bind and leaves the library freed.
TEST_F(EntryPointsTest, LibraryWithoutInitializeEntryIsFreed) {
    driver.functions.erase(nvapi_id::Initialize);
    installDriverLibrary();
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_ERROR);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 0);
}

// A failing driver Initialize status is returned as it is and the library freed; the next entry
// point redoes the whole bind, and once Initialize returns OK the library stays loaded.
TEST_F(EntryPointsTest, FailingInitializeIsPassedOnAndTheLibraryFreed) {
    driver.initializeStatus = NVAPI_NVIDIA_DEVICE_NOT_FOUND;
    installDriverLibrary();
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 0);
    NvAPI_ShortString text = {};
    EXPECT_EQ(NvAPI_GetInterfaceVersionString(text), NVAPI_NVIDIA_DEVICE_NOT_FOUND);
    EXPECT_EQ(driver.initializeCalls, 2) << "each call tries the whole bind again";
    EXPECT_EQ(platform().loadCount(kSystemCopy), 0);

    driver.initializeStatus = NVAPI_OK;
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_OK);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 1);
}

// After binding, a second Initialize answers OK without calling the driver or loading again; each
// call enters the critical section, giving 2 entries, while at most one is initialised.
TEST_F(EntryPointsTest, SecondInitializeDoesNotCallTheDriverAgain) {
    installDriverLibrary();
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_OK);
    EXPECT_EQ(NvAPI_Initialize(), NVAPI_OK);
    EXPECT_EQ(driver.initializeCalls, 1);
    EXPECT_EQ(driver.inFlightDuringCall, 1);
    EXPECT_EQ(driverapi::seams::callsInFlight(), 0);
    EXPECT_EQ(loadsOfDriver(), 1);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 1) << "the library stays loaded";
    EXPECT_EQ(platform().criticalSectionEnters(), 2);
    EXPECT_LE(platform().criticalSectionsInitialized(), 1);
}

// An ID the driver does not know gives NVAPI_NO_IMPLEMENTATION and is not remembered as missing,
// so each call queries it again.
TEST_F(EntryPointsTest, UnknownIdGivesNoImplementationAndIsAskedAgain) {
    installDriverLibrary();
    ASSERT_EQ(NvAPI_Initialize(), NVAPI_OK);
    NvDRSSessionHandle session = nullptr;
    EXPECT_EQ(NvAPI_DRS_CreateSession(&session), NVAPI_NO_IMPLEMENTATION);
    EXPECT_EQ(NvAPI_DRS_CreateSession(&session), NVAPI_NO_IMPLEMENTATION);
    EXPECT_EQ(std::count(driver.queries.begin(), driver.queries.end(), nvapi_id::DRS_CreateSession),
              2);
    EXPECT_EQ(driverapi::seams::callsInFlight(), 0);
}

TEST_F(EntryPointsTest, KnownIdIsResolvedOnceAndKept) {
    driver.functions[nvapi_id::DRS_LoadSettings] =
        address(&recorder<nvapi_id::DRS_LoadSettings, NvDRSSessionHandle>);
    installDriverLibrary();
    auto session = reinterpret_cast<NvDRSSessionHandle>(0x51);
    // Calling the recorder directly gives the status the entry point must pass back; it also
    // overwrites the double's call record.
    NvAPI_Status expected = recorder<nvapi_id::DRS_LoadSettings, NvDRSSessionHandle>(session);
    // A DRS entry point binds the library by itself without an earlier Initialize; its function is
    // queried once and then reused.
    EXPECT_EQ(NvAPI_DRS_LoadSettings(session), expected) << "binds on first use without Initialize";
    EXPECT_EQ(NvAPI_DRS_LoadSettings(session), expected);
    EXPECT_EQ(std::count(driver.queries.begin(), driver.queries.end(), nvapi_id::DRS_LoadSettings),
              1);
    EXPECT_EQ(driver.inFlightDuringCall, 1);
    EXPECT_EQ(driverapi::seams::callsInFlight(), 0);
}

// What an entry point's arguments point into: each row reads the words it
// expects off the same instance it calls with.
struct CallArguments {
    // The handles are distinct arbitrary values so a swapped or dropped argument shows up in the
    // recorded words.
    NvDRSSessionHandle session = reinterpret_cast<NvDRSSessionHandle>(0x5E55);
    NvDRSProfileHandle profile = reinterpret_cast<NvDRSProfileHandle>(0x9F0F);
    NvPhysicalGpuHandle gpu = reinterpret_cast<NvPhysicalGpuHandle>(0x69);
    NvAPI_ShortString shortText = {};
    NvAPI_UnicodeString name = {};
    NvPhysicalGpuHandle gpus[NVAPI_MAX_PHYSICAL_GPUS] = {};
    NvU32 count = 3;
    NVDRS_PROFILE profileInfo{};
    NVDRS_APPLICATION_V4 application{};
    NVDRS_SETTING setting{};
    NvDRSProfileHandle profileOut = nullptr;
    NvDRSSessionHandle sessionOut = nullptr;
};

// Builds the expected words with the same asWord widening the recorder uses, so both sides compare
// alike.
template <typename... T> std::vector<uintptr_t> words(T... values) {
    return {asWord(values)...};
}

// An entry point, the driver function of its ID, and the call's arguments.
struct EntryPointCase {
    const char* name;
    NvU32 id;
    // The recorder instantiated with this ID and the entry point's parameter types in order.
    void* function;
    NvAPI_Status (*call)(CallArguments&);
    // Reads the expected words off the same CallArguments instance the call used, so pointer
    // arguments match by address.
    std::vector<uintptr_t> (*arguments)(CallArguments&);
};

// Lets gtest name a row in failure output instead of dumping its bytes.
void PrintTo(const EntryPointCase& row, std::ostream* os) {
    *os << row.name;
}

// Each row's recorder types must follow the entry point's parameters; literals such as -160, 7, 4
// and 9 appear both in the call and in the expected words.
std::vector<EntryPointCase> entryPointRows() {
    using namespace nvapi_id;
    using S = NvDRSSessionHandle;
    using P = NvDRSProfileHandle;
    using A = CallArguments;
    return {
        {"GetErrorMessage", GetErrorMessage,
         address(&recorder<GetErrorMessage, NvAPI_Status, char*>),
         [](A& a) { return NvAPI_GetErrorMessage(-160, a.shortText); },
         [](A& a) { return words(-160, &a.shortText[0]); }},
        {"GetInterfaceVersionString", GetInterfaceVersionString,
         address(&recorder<GetInterfaceVersionString, char*>),
         [](A& a) { return NvAPI_GetInterfaceVersionString(a.shortText); },
         [](A& a) { return words(&a.shortText[0]); }},
        {"EnumPhysicalGPUs", EnumPhysicalGPUs,
         address(&recorder<EnumPhysicalGPUs, NvPhysicalGpuHandle*, NvU32*>),
         [](A& a) { return NvAPI_EnumPhysicalGPUs(a.gpus, &a.count); },
         [](A& a) { return words(&a.gpus[0], &a.count); }},
        {"GPU_GetFullName", GPU_GetFullName,
         address(&recorder<GPU_GetFullName, NvPhysicalGpuHandle, char*>),
         [](A& a) { return NvAPI_GPU_GetFullName(a.gpu, a.shortText); },
         [](A& a) { return words(a.gpu, &a.shortText[0]); }},
        {"DRS_CreateSession", DRS_CreateSession, address(&recorder<DRS_CreateSession, S*>),
         [](A& a) { return NvAPI_DRS_CreateSession(&a.sessionOut); },
         [](A& a) { return words(&a.sessionOut); }},
        {"DRS_DestroySession", DRS_DestroySession, address(&recorder<DRS_DestroySession, S>),
         [](A& a) { return NvAPI_DRS_DestroySession(a.session); },
         [](A& a) { return words(a.session); }},
        {"DRS_LoadSettings", DRS_LoadSettings, address(&recorder<DRS_LoadSettings, S>),
         [](A& a) { return NvAPI_DRS_LoadSettings(a.session); },
         [](A& a) { return words(a.session); }},
        {"DRS_SaveSettings", DRS_SaveSettings, address(&recorder<DRS_SaveSettings, S>),
         [](A& a) { return NvAPI_DRS_SaveSettings(a.session); },
         [](A& a) { return words(a.session); }},
        {"DRS_CreateProfile", DRS_CreateProfile,
         address(&recorder<DRS_CreateProfile, S, NVDRS_PROFILE*, P*>),
         [](A& a) { return NvAPI_DRS_CreateProfile(a.session, &a.profileInfo, &a.profileOut); },
         [](A& a) { return words(a.session, &a.profileInfo, &a.profileOut); }},
        {"DRS_SetCurrentGlobalProfile", DRS_SetCurrentGlobalProfile,
         address(&recorder<DRS_SetCurrentGlobalProfile, S, const char16_t*>),
         [](A& a) { return NvAPI_DRS_SetCurrentGlobalProfile(a.session, a.name); },
         [](A& a) { return words(a.session, &a.name[0]); }},
        {"DRS_GetCurrentGlobalProfile", DRS_GetCurrentGlobalProfile,
         address(&recorder<DRS_GetCurrentGlobalProfile, S, P*>),
         [](A& a) { return NvAPI_DRS_GetCurrentGlobalProfile(a.session, &a.profileOut); },
         [](A& a) { return words(a.session, &a.profileOut); }},
        {"DRS_GetProfileInfo", DRS_GetProfileInfo,
         address(&recorder<DRS_GetProfileInfo, S, P, NVDRS_PROFILE*>),
         [](A& a) { return NvAPI_DRS_GetProfileInfo(a.session, a.profile, &a.profileInfo); },
         [](A& a) { return words(a.session, a.profile, &a.profileInfo); }},
        {"DRS_FindProfileByName", DRS_FindProfileByName,
         address(&recorder<DRS_FindProfileByName, S, const char16_t*, P*>),
         [](A& a) { return NvAPI_DRS_FindProfileByName(a.session, a.name, &a.profileOut); },
         [](A& a) { return words(a.session, &a.name[0], &a.profileOut); }},
        {"DRS_EnumProfiles", DRS_EnumProfiles, address(&recorder<DRS_EnumProfiles, S, NvU32, P*>),
         [](A& a) { return NvAPI_DRS_EnumProfiles(a.session, 7, &a.profileOut); },
         [](A& a) { return words(a.session, 7u, &a.profileOut); }},
        {"DRS_CreateApplication", DRS_CreateApplication,
         address(&recorder<DRS_CreateApplication, S, P, NVDRS_APPLICATION_V4*>),
         [](A& a) { return NvAPI_DRS_CreateApplication(a.session, a.profile, &a.application); },
         [](A& a) { return words(a.session, a.profile, &a.application); }},
        {"DRS_EnumApplications", DRS_EnumApplications,
         address(&recorder<DRS_EnumApplications, S, P, NvU32, NvU32*, NVDRS_APPLICATION_V4*>),
         [](A& a) {
             return NvAPI_DRS_EnumApplications(a.session, a.profile, 4, &a.count, &a.application);
         },
         [](A& a) { return words(a.session, a.profile, 4u, &a.count, &a.application); }},
        {"DRS_SetSetting", DRS_SetSetting, address(&recorder<DRS_SetSetting, S, P, NVDRS_SETTING*>),
         [](A& a) { return NvAPI_DRS_SetSetting(a.session, a.profile, &a.setting); },
         [](A& a) { return words(a.session, a.profile, &a.setting); }},
        {"DRS_EnumSettings", DRS_EnumSettings,
         address(&recorder<DRS_EnumSettings, S, P, NvU32, NvU32*, NVDRS_SETTING*>),
         [](A& a) { return NvAPI_DRS_EnumSettings(a.session, a.profile, 9, &a.count, &a.setting); },
         [](A& a) { return words(a.session, a.profile, 9u, &a.count, &a.setting); }},
    };
}

// Every entry point hands its arguments to the driver function of its ID,
// unchanged and in order, and returns that function's status. The driver
// offers every row's function, so a call that reached another ID shows.
class EntryPointCases : public EntryPointsTest,
                        public ::testing::WithParamInterface<EntryPointCase> {
protected:
    // Offers every row's function, so an entry point routed to the wrong ID reaches another
    // recorder and shows as a wrong calledId.
    void SetUp() override {
        EntryPointsTest::SetUp();
        for (const auto& row : entryPointRows())
            driver.functions[row.id] = row.function;
        installDriverLibrary();
    }
};

TEST_P(EntryPointCases, PassesArgumentsAndStatusThrough) {
    const EntryPointCase& row = GetParam();
    ASSERT_EQ(NvAPI_Initialize(), NVAPI_OK);
    // Cleared after Initialize so only the entry point's own call can set it.
    driver.calledId = 0;
    CallArguments arguments;
    NvAPI_Status status = row.call(arguments);
    EXPECT_EQ(driver.calledId, row.id);
    // The status must be the recorder's own for this ID, proving it is passed back unchanged.
    EXPECT_EQ(status, -(static_cast<int32_t>(row.id % 1000) + 1000));
    EXPECT_EQ(driver.arguments, row.arguments(arguments));
    EXPECT_EQ(driver.inFlightDuringCall, 1);
    EXPECT_EQ(driverapi::seams::callsInFlight(), 0);
}

// Each instantiation is named after its row so failures say which entry point broke.
INSTANTIATE_TEST_SUITE_P(Rows, EntryPointCases, ::testing::ValuesIn(entryPointRows()),
                         [](const auto& info) { return std::string(info.param.name); });

// Which of the two call hooks the driver offers, and what runs around a call.
struct HookCase {
    const char* name;
    bool pre;
    bool post;
    // The exact hookEvents expected after one DRS_LoadSettings call.
    std::vector<std::string> events;
};

void PrintTo(const HookCase& row, std::ostream* os) {
    *os << row.name;
}

class DriverHookCases : public EntryPointsTest, public ::testing::WithParamInterface<HookCase> {};

// Hooks are offered only when the row asks; Initialize must log no events, and one
// DRS_LoadSettings call then logs whichever hooks exist around the call.
TEST_P(DriverHookCases, AreCalledAroundEachCall) {
    const HookCase& row = GetParam();
    driver.functions[nvapi_id::DRS_LoadSettings] =
        address(&recorder<nvapi_id::DRS_LoadSettings, NvDRSSessionHandle>);
    if (row.pre)
        driver.functions[nvapi_id::PreCallHook] = address(&preCallHook);
    if (row.post)
        driver.functions[nvapi_id::PostCallHook] = address(&postCallHook);
    installDriverLibrary();
    ASSERT_EQ(NvAPI_Initialize(), NVAPI_OK);
    EXPECT_TRUE(driver.hookEvents.empty()) << "initialise is not hooked";
    NvAPI_DRS_LoadSettings(nullptr);
    EXPECT_EQ(driver.hookEvents, row.events);
}

// The post hook sees token 12648430 only when the pre hook ran and set it, otherwise 0; -1219 is
// the recorder's status for DRS_LoadSettings.
INSTANTIATE_TEST_SUITE_P(
    Rows, DriverHookCases,
    ::testing::Values(
        HookCase{"BothHooks",
                 true,
                 true,
                 {"pre 928890219 token 0", "call", "post 928890219 token 12648430 status -1219"}},
        HookCase{"PreCallHookOnly", true, false, {"pre 928890219 token 0", "call"}},
        HookCase{"PostCallHookOnly", false, true, {"call", "post 928890219 token 0 status -1219"}},
        HookCase{"NoHooks", false, false, {"call"}}),
    [](const auto& info) { return std::string(info.param.name); });

// With the driver installed and UserModeDriverName naming a copy in the package folder, the
// library loads from there although a system copy also exists: one request, for the package path,
// with flags 0.
TEST_F(EntryPointsTest, DriverLibraryComesThroughTheTrustedLoader) {
    installNvidiaDriver(platform());
    platform().setBuildNumber(u"19045");
    const std::u16string packageCopy = std::u16string(kPackageFolder) + u"\\nvapi64.dll";
    platform().setRegistryValue(kDriverKey, u"UserModeDriverName",
                                fake::multiStringValue({u"nvldumdx.dll", packageCopy}));
    platform().addModule(packageCopy, {{"nvapi_QueryInterface", fake::exportOf(&queryInterface)}});
    installDriverLibrary(); // a system copy that must not be used
    ASSERT_EQ(NvAPI_Initialize(), NVAPI_OK);
    auto loads = platform().moduleLoadRequests();
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0].path, packageCopy);
    EXPECT_EQ(loads[0].flags, 0u);
}

} // namespace

namespace {

// Atomic because several threads run the counting function at once.
std::atomic<int> loadSettingsCalls{0};

NvAPI_Status countingLoadSettings(NvDRSSessionHandle) {
    loadSettingsCalls.fetch_add(1);
    return NVAPI_OK;
}

// Four threads each call Initialize and then LoadSettings 200 times; all 800 calls must reach the
// driver, while Initialize runs once, the library is loaded once and no call stays counted in
// flight.
TEST_F(EntryPointsTest, ConcurrentInitializeBindsOnceAndCallsStayCounted) {
    driver.functions[nvapi_id::DRS_LoadSettings] = address(&countingLoadSettings);
    installDriverLibrary();
    constexpr int kThreads = 4;
    constexpr int kCallsPerThread = 200;
    std::vector<std::thread> threads;
    // Atomic because every thread may record a failure.
    std::atomic<int> failures{0};
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            if (NvAPI_Initialize() != NVAPI_OK)
                failures.fetch_add(1);
            for (int i = 0; i < kCallsPerThread; ++i)
                if (NvAPI_DRS_LoadSettings(nullptr) != NVAPI_OK)
                    failures.fetch_add(1);
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(driver.initializeCalls, 1);
    EXPECT_EQ(loadSettingsCalls.load(), kThreads * kCallsPerThread);
    EXPECT_EQ(driverapi::seams::callsInFlight(), 0);
    EXPECT_EQ(platform().loadCount(kSystemCopy), 1);
}

} // namespace
