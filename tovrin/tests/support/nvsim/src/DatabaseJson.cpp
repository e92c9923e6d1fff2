/*
 * Reads and writes the simulator's settings database as JSON in the "nvsim-drs-1" format.
 * parseDatabase runs the nlohmann parser with a callback. DatabaseReader turns each profile into a
 * Profile as soon as its object closes and drops it from the document, then finish checks the
 * format, globalProfile and predefinedOnlySettings. The read helpers throw FormatError with a path
 * such as "profiles[2].settings[0].value", and parseDatabase returns that message, or the
 * parser's, as the string alternative. serializeDatabase writes the same layout back and leaves
 * out fields that hold their default.
 */
#include "DatabaseJson.h"

#include "Utf.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <stdexcept>
#include <unordered_set>

namespace nvsim {

namespace {

using json = nlohmann::ordered_json;

// Thrown only inside this file and turned into the error text.
struct FormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Each text must be a JSON string of valid UTF-8 that fits the driver's fixed fields. It may not
// contain a zero character, because those fields are zero-terminated.
std::u16string readText(const json& node, const std::string& where) {
    if (!node.is_string()) {
        throw FormatError(where + ": expected a string");
    }
    auto text = utf8ToUtf16(node.get<std::string>());
    if (!text) {
        throw FormatError(where + ": not valid UTF-8");
    }
    // The limit counts UTF-16 units, so a character outside the Basic Multilingual Plane uses two
    // of the 2047.
    if (text->size() > kMaxUnicodeUnits) {
        throw FormatError(where + ": longer than 2047 UTF-16 units");
    }
    if (text->find(u'\0') != std::u16string::npos) {
        throw FormatError(where + ": contains a zero character");
    }
    return *text;
}

std::u16string optionalText(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    // An absent key gives empty text; a key that is present but not a string still throws.
    return it == object.end() ? std::u16string() : readText(*it, where + "." + key);
}

// An absent key gives the fallback; only a JSON true or false is accepted otherwise.
bool optionalBool(const json& object, const char* key, bool fallback, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        throw FormatError(where + "." + key + ": expected true or false");
    }
    return it->get<bool>();
}

// Numbers may be JSON numbers or "0x..." strings (setting IDs read better in hex).
uint32_t readU32(const json& node, const std::string& where) {
    // Negative or fractional numbers are not unsigned, so they fall through to the error, as do
    // values above 0xFFFFFFFF.
    if (node.is_number_unsigned()) {
        const auto value = node.get<uint64_t>();
        if (value <= 0xFFFFFFFFu) {
            return static_cast<uint32_t>(value);
        }
    } else if (node.is_string()) {
        const auto text = node.get<std::string>();
        // At most eight hex digits follow the prefix, so the stoul result always fits 32 bits;
        // "0x" alone fails the size check.
        if (text.size() > 2 && text.size() <= 10 && text[0] == '0' &&
            (text[1] == 'x' || text[1] == 'X') &&
            text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos) {
            return static_cast<uint32_t>(std::stoul(text.substr(2), nullptr, 16));
        }
    }
    throw FormatError(where + ": expected an unsigned 32-bit number or \"0x...\"");
}

std::vector<uint8_t> readHex(const json& node, const std::string& where) {
    if (!node.is_string()) {
        throw FormatError(where + ": expected a string of hexadecimal digits");
    }
    const auto text = node.get<std::string>();
    // The digits carry no 0x prefix. An empty string gives zero bytes, and an odd count is
    // rejected.
    if (text.size() % 2 != 0 ||
        text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw FormatError(where + ": expected an even count of hexadecimal digits");
    }
    if (text.size() / 2 > kMaxBinaryBytes) {
        throw FormatError(where + ": longer than 4096 bytes");
    }
    const auto digit = [](char c) {
        // OR-ing 0x20 lowercases a letter, so 'B' and 'b' both give 11.
        return static_cast<uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    };
    std::vector<uint8_t> bytes(text.size() / 2);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // The high nibble comes first: "1f" becomes the byte 0x1F.
        bytes[i] = static_cast<uint8_t>(digit(text[i * 2]) << 4 | digit(text[i * 2 + 1]));
    }
    return bytes;
}

// Each index equals the enum value: readEnum casts the index found, and the writers index by the
// enum value.
constexpr const char* kTypeNames[] = {"dword", "binary", "string", "wstring"};
constexpr const char* kLocationNames[] = {"current", "global", "base", "default"};

// Names must match exactly, case included; on failure the message lists every accepted name.
template <typename Enum, size_t N>
Enum readEnum(const json& node, const char* const (&names)[N], const std::string& where) {
    if (node.is_string()) {
        for (size_t i = 0; i < N; ++i) {
            if (node.get<std::string>() == names[i]) {
                return static_cast<Enum>(i);
            }
        }
    }
    std::string expected;
    for (size_t i = 0; i < N; ++i) {
        expected += (i ? ", " : "") + std::string(names[i]);
    }
    throw FormatError(where + ": expected one of " + expected);
}

SettingValue readValue(const json& node, SettingType type, const std::string& where) {
    SettingValue value;
    switch (type) {
    case SettingType::Dword:
        value.dword = readU32(node, where);
        break;
    case SettingType::Binary:
        value.binary = readHex(node, where);
        break;
    case SettingType::String:
    case SettingType::WString:
        value.text = readText(node, where);
        break;
    }
    return value;
}

// The inverse of readValue: a number for DWORD, lowercase hex digits for binary, UTF-8 for both
// text types.
json writeValue(const SettingValue& value, SettingType type) {
    switch (type) {
    case SettingType::Dword:
        return value.dword;
    case SettingType::Binary: {
        static const char digits[] = "0123456789abcdef";
        std::string hex;
        for (auto byte : value.binary) {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 15]);
        }
        return hex;
    }
    case SettingType::String:
    case SettingType::WString:
        break;
    }
    return *utf16ToUtf8(value.text);
}

// For required keys; the message names the key that is missing.
const json& member(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) {
        throw FormatError(where + ": missing \"" + key + "\"");
    }
    return *it;
}

// An absent array reads as one shared empty array, so callers can loop without checking; a present
// non-array throws.
const json& arrayMember(const json& object, const char* key, const std::string& where) {
    static const json empty = json::array();
    const auto it = object.find(key);
    if (it == object.end()) {
        return empty;
    }
    if (!it->is_array()) {
        throw FormatError(where + "." + key + ": expected an array");
    }
    return *it;
}

// The location defaults to Current. The JSON key "predefined" sets isCurrentPredefined, and
// predefinedValue is optional but is read with the setting's own type.
Setting readSetting(const json& node, const std::string& where) {
    if (!node.is_object()) {
        throw FormatError(where + ": expected an object");
    }
    Setting setting;
    setting.id = readU32(member(node, "id", where), where + ".id");
    setting.name = optionalText(node, "name", where);
    setting.type = readEnum<SettingType>(member(node, "type", where), kTypeNames, where + ".type");
    const auto location = node.find("location");
    if (location != node.end()) {
        setting.location =
            readEnum<SettingLocation>(*location, kLocationNames, where + ".location");
    }
    setting.isCurrentPredefined = optionalBool(node, "predefined", false, where);
    setting.currentValue = readValue(member(node, "value", where), setting.type, where + ".value");
    const auto predefined = node.find("predefinedValue");
    if (predefined != node.end()) {
        setting.predefinedValue = readValue(*predefined, setting.type, where + ".predefinedValue");
    }
    return setting;
}

// appName must be present and non-empty; every other field falls back to empty text or false.
Application readApplication(const json& node, const std::string& where) {
    if (!node.is_object()) {
        throw FormatError(where + ": expected an object");
    }
    Application app;
    app.appName = readText(member(node, "appName", where), where + ".appName");
    app.userFriendlyName = optionalText(node, "userFriendlyName", where);
    app.launcher = optionalText(node, "launcher", where);
    app.fileInFolder = optionalText(node, "fileInFolder", where);
    app.commandLine = optionalText(node, "commandLine", where);
    app.isPredefined = optionalBool(node, "predefined", false, where);
    app.isMetro = optionalBool(node, "isMetro", false, where);
    app.isCommandLine = optionalBool(node, "isCommandLine", false, where);
    if (app.appName.empty()) {
        throw FormatError(where + ".appName: empty");
    }
    return app;
}

// The name must be non-empty, and gpuSupport stays 0 when absent. Unknown keys are ignored here.
Profile readProfile(const json& node, const std::string& where) {
    if (!node.is_object()) {
        throw FormatError(where + ": expected an object");
    }
    Profile profile;
    profile.name = readText(member(node, "name", where), where + ".name");
    if (profile.name.empty()) {
        throw FormatError(where + ".name: empty");
    }
    const auto gpu = node.find("gpuSupport");
    if (gpu != node.end()) {
        profile.gpuSupport = readU32(*gpu, where + ".gpuSupport");
    }
    profile.isPredefined = optionalBool(node, "predefined", false, where);
    const auto& apps = arrayMember(node, "applications", where);
    for (size_t i = 0; i < apps.size(); ++i) {
        profile.applications.push_back(
            readApplication(apps[i], where + ".applications[" + std::to_string(i) + "]"));
    }
    const auto& settings = arrayMember(node, "settings", where);
    for (size_t i = 0; i < settings.size(); ++i) {
        profile.settings.push_back(
            readSetting(settings[i], where + ".settings[" + std::to_string(i) + "]"));
    }
    return profile;
}

// Profiles are converted one at a time while the file is parsed and then
// dropped from the document, so a large file never exists twice in memory.
class DatabaseReader {
public:
    // Keys at depth 1 belong to the root object, so the last one seen tells which array a closing
    // depth-2 object belongs to.
    bool onEvent(int depth, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::key && depth == 1) {
            topLevelKey_ = parsed.get<std::string>();
        } else if (event == json::parse_event_t::object_end && depth == 2 &&
                   topLevelKey_ == "profiles") {
            const auto where = "profiles[" + std::to_string(db_.profiles.size()) + "]";
            auto profile = readProfile(parsed, where);
            // Names are compared after ASCII case folding, so "Game" and "GAME" collide, matching
            // how findProfile looks names up.
            if (!names_.insert(foldAsciiCase(profile.name)).second) {
                throw FormatError(where + ".name: another profile has this name");
            }
            db_.profiles.push_back(std::move(profile));
            // Returning false tells the parser to discard this object, so the finished root holds
            // no profile objects.
            return false;
        }
        return true;
    }

    Database finish(const json& root) {
        if (!root.is_object()) {
            throw FormatError("top level: expected an object");
        }
        const auto format = root.find("format");
        // The format key must be present and equal to this exact string.
        if (format == root.end() || *format != "nvsim-drs-1") {
            throw FormatError("top level: \"format\" must be \"nvsim-drs-1\"");
        }
        // Whatever is left in "profiles" was not an object.
        if (!arrayMember(root, "profiles", "top level").empty()) {
            throw FormatError("profiles: every entry must be an object");
        }
        db_.globalProfile = optionalText(root, "globalProfile", "top level");
        // An empty globalProfile means none. Otherwise it must name a loaded profile, compared
        // without ASCII case.
        if (!db_.globalProfile.empty() && !db_.findProfile(db_.globalProfile)) {
            throw FormatError("globalProfile: no profile has this name");
        }
        const auto& ids = arrayMember(root, "predefinedOnlySettings", "top level");
        for (size_t i = 0; i < ids.size(); ++i) {
            db_.predefinedOnlySettings.insert(
                readU32(ids[i], "predefinedOnlySettings[" + std::to_string(i) + "]"));
        }
        // db_ is moved out, so finish is meant to be called once per reader.
        return std::move(db_);
    }

private:
    Database db_;
    std::unordered_set<std::u16string> names_; // folded, so large files load in linear time
    std::string topLevelKey_;
};

// Always eight uppercase hex digits, a form readU32 reads back.
std::string hexId(uint32_t id) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", id);
    return text;
}

// The name is always written, even when empty. The location and the predefined flag are written
// only when they differ from their defaults.
json writeSetting(const Setting& setting) {
    json node = json::object();
    node["id"] = hexId(setting.id);
    node["name"] = *utf16ToUtf8(setting.name);
    node["type"] = kTypeNames[static_cast<uint32_t>(setting.type)];
    if (setting.location != SettingLocation::Current) {
        node["location"] = kLocationNames[static_cast<uint32_t>(setting.location)];
    }
    if (setting.isCurrentPredefined) {
        node["predefined"] = true;
    }
    node["value"] = writeValue(setting.currentValue, setting.type);
    if (setting.predefinedValue) {
        node["predefinedValue"] = writeValue(*setting.predefinedValue, setting.type);
    }
    return node;
}

// Empty texts and false flags are left out; readApplication's defaults restore them on the next
// load.
json writeApplication(const Application& app) {
    json node = json::object();
    node["appName"] = *utf16ToUtf8(app.appName);
    const std::pair<const char*, const std::u16string*> texts[] = {
        {"userFriendlyName", &app.userFriendlyName},
        {"launcher", &app.launcher},
        {"fileInFolder", &app.fileInFolder},
        {"commandLine", &app.commandLine}};
    for (const auto& [key, text] : texts) {
        if (!text->empty()) {
            node[key] = *utf16ToUtf8(*text);
        }
    }
    if (app.isPredefined) {
        node["predefined"] = true;
    }
    if (app.isMetro) {
        node["isMetro"] = true;
    }
    if (app.isCommandLine) {
        node["isCommandLine"] = true;
    }
    return node;
}

} // namespace

// JSON syntax errors and FormatError both become the returned message; any other exception is not
// caught here.
std::variant<Database, std::string> parseDatabase(std::string_view text) {
    try {
        DatabaseReader reader;
        const json root =
            json::parse(text.begin(), text.end(),
                        [&reader](int depth, json::parse_event_t event, json& parsed) {
                            return reader.onEvent(depth, event, parsed);
                        });
        return reader.finish(root);
    } catch (const json::exception& error) {
        return std::string(error.what());
    } catch (const FormatError& error) {
        return std::string(error.what());
    }
}

// The output always carries globalProfile, even when empty, and each profile's predefined flag.
// IDs come out in ascending order because predefinedOnlySettings is a set.
std::string serializeDatabase(const Database& db) {
    json root = json::object();
    root["format"] = "nvsim-drs-1";
    root["globalProfile"] = *utf16ToUtf8(db.globalProfile);
    json ids = json::array();
    for (auto id : db.predefinedOnlySettings) {
        ids.push_back(hexId(id));
    }
    root["predefinedOnlySettings"] = std::move(ids);
    json profiles = json::array();
    for (const auto& profile : db.profiles) {
        json node = json::object();
        node["name"] = *utf16ToUtf8(profile.name);
        node["predefined"] = profile.isPredefined;
        if (profile.gpuSupport != 0) {
            node["gpuSupport"] = profile.gpuSupport;
        }
        json apps = json::array();
        for (const auto& app : profile.applications) {
            apps.push_back(writeApplication(app));
        }
        node["applications"] = std::move(apps);
        json settings = json::array();
        for (const auto& setting : profile.settings) {
            settings.push_back(writeSetting(setting));
        }
        node["settings"] = std::move(settings);
        profiles.push_back(std::move(node));
    }
    root["profiles"] = std::move(profiles);
    // The output is indented with one tab per level and ends with a newline.
    return root.dump(1, '\t') + "\n";
}

} // namespace nvsim
