/*
 * Builds deterministic test databases from fixed name and setting tables and one small linear
 * congruential generator. makeSampleDatabase adds a base global profile, workstation profiles,
 * profiles with non-ASCII names and thousands of generated game titles, while makeUniformDatabase
 * builds profiles of an exact shape. Each builder creates its own Sequence and passes it by
 * reference through its helpers, so the random values depend on call order: adding, removing or
 * reordering any helper call shifts every value drawn after it.
 */
#include "SampleDatabase.h"

#include "Utf.h"

#include <cstdint>
#include <set>
#include <string>

namespace nvsim {

namespace {

// Small LCG: the same sequence on every compiler and platform.
class Sequence {
public:
    // Steps a 64-bit state by multiply and add, wrapping modulo 2^64, and returns its top 31 bits,
    // so next() is always below 2^31.
    uint32_t next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<uint32_t>(state_ >> 33);
    }
    // Reduces by modulo, so bound must be at least 1; for example below(4) gives 0 to 3.
    uint32_t below(uint32_t bound) { return next() % bound; }

private:
    uint64_t state_ = 0x7E57DA7A5EEDull;
};

std::u16string u16(const char* utf8) {
    // Dereferences the result without checking, so every string passed in must be valid UTF-8.
    return *utf8ToUtf16(utf8);
}

struct SettingKind {
    uint32_t id;
    const char* name;
    SettingType type;
};

// Each entry pairs an id with a display name and a value type; helpers pick entries by index
// modulo the table's 20 entries.
const SettingKind kSettingKinds[] = {
    {0x00A06946, "Texture filtering - Negative LOD bias", SettingType::Dword},
    {0x00CE2691, "Texture filtering - Quality", SettingType::Dword},
    {0x101E61A9, "Anisotropic filtering mode", SettingType::Dword},
    {0x1033CEC1, "Antialiasing - Mode", SettingType::Dword},
    {0x1057EB71, "Power management mode", SettingType::Dword},
    {0x10835002, "Shader cache size", SettingType::Dword},
    {0x10F9DC81, "Vertical sync", SettingType::Dword},
    {0x20797D6C, "Threaded optimization", SettingType::Dword},
    {0x209746C1, "Maximum pre-rendered frames", SettingType::Dword},
    {0x20FF7493, "Preferred refresh rate", SettingType::Dword},
    {0x2045D7C1, "OpenGL rendering GPU", SettingType::Binary},
    {0x00738E8F, "Application profile notes", SettingType::WString},
    {0x10E41DF3, "Application signature", SettingType::Binary},
    {0x1095DEF8, "Optimus application class", SettingType::Dword},
    {0x002C7F45, "Display mode override", SettingType::String},
    {0x20C1221E, "Triple buffering", SettingType::Dword},
    {0x106D5CFF, "Ambient occlusion", SettingType::Dword},
    {0x00E45B5D, "Multi-display/mixed-GPU acceleration", SettingType::Dword},
    {0x10ECDB82, "CUDA - GPUs", SettingType::Binary},
    {0x20EBD7B8, "Stereo - Display mode", SettingType::WString},
};

Setting makeSetting(const SettingKind& kind, Sequence& random) {
    Setting setting;
    setting.id = kind.id;
    setting.name = u16(kind.name);
    setting.type = kind.type;
    setting.isCurrentPredefined = true;
    SettingValue value;
    switch (kind.type) {
    case SettingType::Dword:
        // One draw in four gives a full 31-bit value and the others a small value from 0 to 7;
        // either way the current and predefined values end up equal.
        value.dword = random.below(4) == 0 ? random.next() : random.below(8);
        break;
    case SettingType::Binary: {
        // Mostly short blobs, now and then an empty one or one past 200 bytes.
        const uint32_t pick = random.below(10);
        // A pick of 0 gives an empty blob, 1 gives 200 to 399 bytes, and 2 to 9 give 4 to 31
        // bytes, each byte being the low 8 bits of a fresh draw.
        const size_t length = pick == 0   ? 0
                              : pick == 1 ? 200 + random.below(200)
                                          : 4 + random.below(28);
        for (size_t i = 0; i < length; ++i) {
            value.binary.push_back(static_cast<uint8_t>(random.next()));
        }
        break;
    }
    case SettingType::String:
        value.text = u"mode=" + std::u16string(1, static_cast<char16_t>(u'A' + random.below(26)));
        break;
    case SettingType::WString:
        value.text = u16("Tuned by the driver team, revision ") +
                     std::u16string(1, static_cast<char16_t>(u'0' + random.below(10)));
        break;
    }
    setting.currentValue = value;
    setting.predefinedValue = value;
    return setting;
}

const char* const kTitleFirst[] = {
    "Crimson", "Silent",   "Iron",     "Hollow", "Stellar",   "Frozen",  "Savage",  "Lunar",
    "Gilded",  "Broken",   "Emerald",  "Shadow", "Radiant",   "Distant", "Burning", "Quiet",
    "Rogue",   "Ancient",  "Electric", "Velvet", "Forgotten", "Scarlet", "Cobalt",  "Wild",
    "Neon",    "Obsidian", "Phantom",  "Solar",  "Thunder",   "Arctic"};
const char* const kTitleSecond[] = {"Harbor",  "Frontier", "Legion",  "Citadel", "Drift",
                                    "Empire",  "Horizon",  "Kingdom", "Outpost", "Reactor",
                                    "Voyage",  "Tactics",  "Garden",  "Circuit", "Rally",
                                    "Dynasty", "Odyssey",  "Siege",   "Armada",  "Labyrinth",
                                    "Requiem", "Protocol", "Bastion", "Expanse", "Chronicle"};
const char* const kTitleSuffix[] = {
    "",    "",   "",        " II", " III", ": Origins", " Remastered", " Online", " Deluxe Edition",
    " VR", " 2", " Tactics"};

// Names outside ASCII, as a driver's store has them for localised titles.
const char* const kInternationalTitles[] = {
    "Café Noir™ Deluxe",   "Élan Vital",         "Ångström Lab",      "Überflieger 3",
    "Niño Cósmico",        "Ça Plane Pour Moi",  "東方幻想録",        "北京夜话 II",
    "夢の城 ～リメイク～", "스타 항로",          "Ποσειδών Online",   "Звёздный путь",
    "Žluťoučký kůň",       "Smörgåsbord Racing", "Łódź Underground™", "Mañana Express",
};

std::string executableFor(const std::string& title, uint32_t variant) {
    std::string exe;
    for (char c : title) {
        // Keeps lowercase letters and digits, lowers capitals and drops everything else: variant 0
        // of Crimson Harbor II gives crimsonharborii.exe, variant 1 crimsonharborii_launcher.exe,
        // and variant 2 or more crimsonharborii_x64.exe.
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            exe.push_back(c);
        } else if (c >= 'A' && c <= 'Z') {
            exe.push_back(static_cast<char>(c - 'A' + 'a'));
        }
    }
    // A title with no ASCII letters or digits falls back to the base name title.
    if (exe.empty()) {
        exe = "title";
    }
    if (variant > 0) {
        exe += variant == 1 ? "_launcher" : "_x64";
    }
    return exe + ".exe";
}

Profile makeTitleProfile(const std::string& title, bool asciiExecutable, uint32_t serial,
                         Sequence& random) {
    Profile profile;
    profile.name = u16(title.c_str());
    profile.isPredefined = true;
    profile.gpuSupport = 7;
    const uint32_t apps = 1 + random.below(3);
    for (uint32_t a = 0; a < apps; ++a) {
        Application app;
        // Non-ASCII titles get executables built from title plus the serial, so the first
        // international profile's executables start with title0.exe.
        const std::string base = asciiExecutable ? title : "title" + std::to_string(serial);
        app.appName = u16(executableFor(base, a).c_str());
        app.userFriendlyName = profile.name;
        app.isPredefined = true;
        profile.applications.push_back(app);
    }
    const uint32_t settings = 2 + random.below(10);
    const size_t kinds = sizeof kSettingKinds / sizeof kSettingKinds[0];
    // Settings walk the table from a random start with stride 3; since 3 and 20 share no factor,
    // the 2 to 11 entries are distinct kinds. From start 18 with four settings, the indices are
    // 18, 1, 4 and 7.
    const size_t start = random.below(static_cast<uint32_t>(kinds));
    for (uint32_t s = 0; s < settings; ++s) {
        profile.settings.push_back(makeSetting(kSettingKinds[(start + s * 3) % kinds], random));
    }
    return profile;
}

Setting dword(uint32_t id, const char* name, uint32_t value, bool predefined = true) {
    Setting setting;
    setting.id = id;
    setting.name = u16(name);
    setting.type = SettingType::Dword;
    setting.isCurrentPredefined = predefined;
    setting.currentValue.dword = value;
    if (predefined) {
        setting.predefinedValue = setting.currentValue;
    }
    return setting;
}

Profile baseProfile(Sequence& random) {
    Profile profile;
    profile.name = u"Base Profile";
    profile.isPredefined = true;
    profile.gpuSupport = 7;
    // Carries one setting of every kind in table order, drawing each value from the sequence.
    for (const auto& kind : kSettingKinds) {
        profile.settings.push_back(makeSetting(kind, random));
    }
    return profile;
}

// The profile addLarkspin copies: DWORD, binary, both string kinds, one
// setting inherited from the global profile, and two settings that only a
// predefined profile may carry.
Profile dynamicStreamingProfile() {
    Profile profile;
    profile.name = u"Workstation App - Dynamic Streaming";
    profile.isPredefined = true;
    profile.gpuSupport = 6;
    profile.settings.push_back(dword(0x1057EB71, "Power management mode", 1));
    profile.settings.push_back(dword(0x20797D6C, "Threaded optimization", 1));
    profile.settings.push_back(dword(0x10F9DC81, "Vertical sync", 0x8416747D));
    profile.settings.push_back(dword(0x209746C1, "Maximum pre-rendered frames", 3));
    profile.settings.push_back(dword(0x10D773D2, "Workstation streaming class", 0x2));
    profile.settings.push_back(dword(0x10A2E8F5, "Workstation memory residency", 0x40));
    Setting binary;
    binary.id = 0x2045D7C1;
    binary.name = u"OpenGL rendering GPU";
    binary.type = SettingType::Binary;
    binary.isCurrentPredefined = true;
    binary.currentValue.binary = {0x01, 0x00, 0x00, 0x00, 0x10, 0xde, 0x1b, 0x80};
    binary.predefinedValue = binary.currentValue;
    profile.settings.push_back(binary);
    Setting notes;
    notes.id = 0x00738E8F;
    notes.name = u"Application profile notes";
    notes.type = SettingType::WString;
    notes.isCurrentPredefined = true;
    notes.currentValue.text = u16("Streaming of large models – tuned for interactive viewing");
    notes.predefinedValue = notes.currentValue;
    profile.settings.push_back(notes);
    Setting mode;
    mode.id = 0x002C7F45;
    mode.name = u"Display mode override";
    mode.type = SettingType::String;
    mode.isCurrentPredefined = true;
    mode.currentValue.text = u"streaming";
    profile.settings.push_back(mode);
    Setting inherited = dword(0x106D5CFF, "Ambient occlusion", 0);
    inherited.location = SettingLocation::Global;
    profile.settings.push_back(inherited);
    return profile;
}

Profile workstationProfile(const char* name, const char* exe, Sequence& random) {
    Profile profile;
    profile.name = u16(name);
    profile.isPredefined = true;
    profile.gpuSupport = 6;
    Application app;
    app.appName = u16(exe);
    app.userFriendlyName = profile.name;
    app.isPredefined = true;
    profile.applications.push_back(app);
    for (size_t i = 0; i < 6; ++i) {
        // For i from 0 to 5 the indices are 0, 7, 14, 1, 8 and 15; the literal 20 matches the
        // table's entry count.
        profile.settings.push_back(makeSetting(kSettingKinds[(i * 7) % 20], random));
    }
    return profile;
}

} // namespace

Database makeSampleDatabase() {
    Sequence random;
    Database db;
    db.profiles.push_back(baseProfile(random));
    // The base profile comes first and becomes the global profile by name.
    db.globalProfile = db.profiles.back().name;
    db.profiles.push_back(dynamicStreamingProfile());
    // These are the two workstation ids set in the dynamic streaming profile, listed as settings
    // that only a predefined profile may carry.
    db.predefinedOnlySettings = {0x10D773D2, 0x10A2E8F5};
    db.profiles.push_back(
        workstationProfile("Workstation App - Advanced Streaming", "wsadvanced.exe", random));
    db.profiles.push_back(
        workstationProfile("Workstation App - Visual Compute", "wsvisual.exe", random));
    db.profiles.push_back(
        workstationProfile("Workstation - Large Assemblies", "wsassembly.exe", random));

    uint32_t serial = 0;
    for (const char* title : kInternationalTitles) {
        // Serials count up across both the international and the generated titles, so each title
        // profile gets its own.
        db.profiles.push_back(makeTitleProfile(title, false, serial++, random));
    }
    const size_t firsts = sizeof kTitleFirst / sizeof kTitleFirst[0];
    const size_t seconds = sizeof kTitleSecond / sizeof kTitleSecond[0];
    const size_t suffixes = sizeof kTitleSuffix / sizeof kTitleSuffix[0];
    // Every first/second/suffix triple once, in a shuffled-looking but fixed order.
    std::set<std::string> titles;
    for (size_t i = 0; i < firsts * seconds * 4; ++i) {
        // 7919 shares no factor with 3000 (30 firsts x 25 seconds x 4), so k visits each value
        // from 0 to 2999 once. The suffix index (k / 750) * 3 % 12 takes only the values 0, 3, 6
        // and 9, which give no suffix, II, Remastered or VR.
        const size_t k = (i * 7919) % (firsts * seconds * 4);
        std::string title = std::string(kTitleFirst[k % firsts]) + " " +
                            kTitleSecond[(k / firsts) % seconds] +
                            kTitleSuffix[(k / (firsts * seconds)) * 3 % suffixes];
        // A title that was already produced is skipped, so no two generated profiles share a name.
        if (!titles.insert(title).second) {
            continue;
        }
        db.profiles.push_back(makeTitleProfile(title, true, serial++, random));
    }
    return db;
}

Database makeUniformDatabase(size_t profiles, size_t apps, size_t settings) {
    Sequence random;
    Database db;
    const size_t kinds = sizeof kSettingKinds / sizeof kSettingKinds[0];
    for (size_t p = 0; p < profiles; ++p) {
        Profile profile;
        // Names run Uniform Profile 0, Uniform Profile 1 and so on; applications follow
        // uniformP_A.exe, for example uniform2_0.exe for the first application of profile 2.
        profile.name = u"Uniform Profile " + *utf8ToUtf16(std::to_string(p));
        profile.isPredefined = true;
        for (size_t a = 0; a < apps; ++a) {
            Application app;
            app.appName =
                *utf8ToUtf16("uniform" + std::to_string(p) + "_" + std::to_string(a) + ".exe");
            app.userFriendlyName = profile.name;
            app.isPredefined = true;
            profile.applications.push_back(app);
        }
        for (size_t s = 0; s < settings; ++s) {
            // Setting s uses kind s mod 20 and adds s / 20 to its id: with 45 settings, s = 20
            // gets kind 0's id plus 1 and s = 40 gets it plus 2.
            auto setting = makeSetting(kSettingKinds[s % kinds], random);
            setting.id += static_cast<uint32_t>(s / kinds); // distinct IDs past the pool
            profile.settings.push_back(setting);
        }
        db.profiles.push_back(std::move(profile));
    }
    // With zero profiles the global profile name stays empty.
    if (!db.profiles.empty()) {
        db.globalProfile = db.profiles.front().name;
    }
    return db;
}

} // namespace nvsim
