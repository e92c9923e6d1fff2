// Loading and saving the database file: atomic replacement, read-only files,
// the bundled sample, and malformed input.
#include "SimDriver.h"

#include <DatabaseJson.h>
#include <SampleDatabase.h>

#include <gtest/gtest.h>

namespace {

using namespace simtest;

// Two profiles: the predefined global one with a single dword setting, and one with a name outside
// ASCII, written with JSON escapes, that carries one application.
const char* kSmallDatabase = R"({
  "format": "nvsim-drs-1",
  "globalProfile": "Base Profile",
  "profiles": [
    {"name": "Base Profile", "predefined": true,
     "settings": [{"id": "0x10F9DC81", "name": "Vertical sync", "type": "dword", "value": 1}]},
    {"name": "Caf\u00e9 \u2122", "applications": [{"appName": "cafe.exe"}]}
  ]
})";

class DatabaseFile : public ::testing::Test {
protected:
    // With NVSIM_DB unset the simulator uses its bundled sample; resetForTests makes it read the
    // environment again.
    void SetUp() override {
        unsetEnv("NVSIM_DB");
        nvsim::resetForTests();
    }
    // Every switch of database is followed by resetForTests, so the next call sees the new path.
    void useDatabase(const std::filesystem::path& path) {
        setEnv("NVSIM_DB", path.u8string());
        nvsim::resetForTests();
    }
    ScratchFolder folder;
    Drs drs;
};

// After the save no db.json.saving temporary may remain beside the file. A second session then
// loads the file and must find both the new profile and the escaped non-ASCII name that came
// through the round trip.
TEST_F(DatabaseFile, SavedChangeIsSeenByTheNextLoadAndNoTemporaryIsLeft) {
    const auto path = folder.file("db.json");
    writeText(path, kSmallDatabase);
    useDatabase(path);
    auto session = drs.openLoaded();
    NvDRSProfileHandle created = nullptr;
    ASSERT_EQ(drs.createProfile(session, u"Larkspin", &created), NVAPI_OK);
    ASSERT_EQ(drs.save(session), NVAPI_OK);

    EXPECT_FALSE(std::filesystem::exists(folder.file("db.json.saving")));
    NvDRSSessionHandle next = nullptr;
    ASSERT_EQ(drs.createSession(&next), NVAPI_OK);
    ASSERT_EQ(drs.load(next), NVAPI_OK);
    NvDRSProfileHandle found = nullptr;
    EXPECT_EQ(drs.find(next, u"Larkspin", &found), NVAPI_OK);
    EXPECT_EQ(drs.find(next, u"Caf\u00e9 \u2122", &found), NVAPI_OK);
}

TEST_F(DatabaseFile, ReadOnlyFileIsRefusedAndKeptIntact) {
    const auto path = folder.file("db.json");
    writeText(path, kSmallDatabase);
    useDatabase(path);
    auto session = drs.openLoaded();
    NvDRSProfileHandle created = nullptr;
    ASSERT_EQ(drs.createProfile(session, u"Larkspin", &created), NVAPI_OK);
    // The replace option leaves only read bits, so the save has to be refused.
    std::filesystem::permissions(path,
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read,
                                 std::filesystem::perm_options::replace);

    EXPECT_EQ(drs.save(session), NVAPI_INVALID_USER_PRIVILEGE);
    // The refusal leaves the content byte for byte as written, and no temporary is left behind.
    EXPECT_EQ(readText(path), kSmallDatabase);
    EXPECT_FALSE(std::filesystem::exists(folder.file("db.json.saving")));
}

// Only SetUp has run, so this is the bundled sample. Index 2000 answering OK means it holds at
// least 2001 profiles, and with no file behind it a save is refused.
TEST_F(DatabaseFile, BundledSampleLoadsButIsNeverSaved) {
    auto session = drs.openLoaded();
    NvDRSProfileHandle base = nullptr;
    EXPECT_EQ(drs.find(session, u"Workstation App - Dynamic Streaming", &base), NVAPI_OK);
    NvDRSProfileHandle last = nullptr;
    EXPECT_EQ(drs.enumProfiles(session, 2000, &last), NVAPI_OK) << "a few thousand profiles";
    EXPECT_EQ(drs.save(session), NVAPI_INVALID_USER_PRIVILEGE);
}

TEST_F(DatabaseFile, SampleSurvivesAWriteAndReadUnchanged) {
    // parseDatabase returns either a Database or an error string. Serialising the parsed result
    // must reproduce the text exactly, and so must a second build of the sample, which shows the
    // output depends on the data alone.
    const auto text = nvsim::serializeDatabase(nvsim::makeSampleDatabase());
    auto parsed = nvsim::parseDatabase(text);
    ASSERT_TRUE(std::holds_alternative<nvsim::Database>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(nvsim::serializeDatabase(std::get<nvsim::Database>(parsed)), text);
    EXPECT_EQ(nvsim::serializeDatabase(nvsim::makeSampleDatabase()), text) << "deterministic";
}

// "binary too long" carries 8194 hex digits, which is 4097 bytes. "duplicate name" clashes because
// A and a differ only in ASCII case. "odd hex digits" has three digits, which cannot make whole
// bytes.
TEST_F(DatabaseFile, MalformedFilesGiveAnErrorStatusAndAnEmptySession) {
    const std::string full = kSmallDatabase;
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"truncated", full.substr(0, full.size() / 2)},
        {"empty", ""},
        {"not json", "profiles: none"},
        {"wrong format tag", R"({"format": "other", "profiles": []})"},
        {"bad utf8", "{\"format\": \"nvsim-drs-1\", \"profiles\": [{\"name\": \"\xC3\x28\"}]}"},
        {"duplicate name (case differs)",
         R"({"format": "nvsim-drs-1", "profiles": [{"name": "A"}, {"name": "a"}]})"},
        {"odd hex digits",
         R"({"format": "nvsim-drs-1", "profiles": [{"name": "A", "settings": [{"id": 1, "type": "binary", "value": "abc"}]}]})"},
        {"unknown type",
         R"({"format": "nvsim-drs-1", "profiles": [{"name": "A", "settings": [{"id": 1, "type": "float", "value": 1}]}]})"},
        {"name too long",
         R"({"format": "nvsim-drs-1", "profiles": [{"name": ")" + std::string(2048, 'x') + "\"}]}"},
        {"binary too long",
         R"({"format": "nvsim-drs-1", "profiles": [{"name": "A", "settings": [{"id": 1, "type": "binary", "value": ")" +
             std::string(2 * 4097, '0') + "\"}]}]}"},
        {"global profile missing",
         R"({"format": "nvsim-drs-1", "globalProfile": "B", "profiles": [{"name": "A"}]})"},
        {"negative id",
         R"({"format": "nvsim-drs-1", "profiles": [{"name": "A", "settings": [{"id": -1, "type": "dword", "value": 1}]}]})"},
    };
    // Each row rewrites bad.json and resets the simulator through useDatabase. The load must then
    // fail, the session must enumerate nothing, save must refuse with NVAPI_ERROR, and the file
    // must be unchanged.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto path = folder.file("bad.json");
        writeText(path, row.text);
        useDatabase(path);
        NvDRSSessionHandle session = nullptr;
        ASSERT_EQ(drs.initialize(), NVAPI_OK);
        ASSERT_EQ(drs.createSession(&session), NVAPI_OK);
        EXPECT_EQ(drs.load(session), NVAPI_ERROR);
        NvDRSProfileHandle profile = nullptr;
        EXPECT_EQ(drs.enumProfiles(session, 0, &profile), NVAPI_END_ENUMERATION);
        EXPECT_EQ(drs.save(session), NVAPI_ERROR) << "nothing loaded, nothing saved";
        EXPECT_EQ(readText(path), row.text);
    }
}

// A missing file fails the load, and the failure must not create the file.
TEST_F(DatabaseFile, MissingFileIsAnError) {
    useDatabase(folder.file("absent.json"));
    NvDRSSessionHandle session = nullptr;
    ASSERT_EQ(drs.initialize(), NVAPI_OK);
    ASSERT_EQ(drs.createSession(&session), NVAPI_OK);
    EXPECT_EQ(drs.load(session), NVAPI_ERROR);
    EXPECT_FALSE(std::filesystem::exists(folder.file("absent.json")));
}

} // namespace
