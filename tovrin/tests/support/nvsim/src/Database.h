// In-memory settings database of the simulated driver: profiles with their
// applications and settings, the current global profile, and the setting IDs
// that only predefined profiles may carry.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nvsim {

enum class SettingType : uint32_t { Dword = 0, Binary = 1, String = 2, WString = 3 };
enum class SettingLocation : uint32_t { Current = 0, Global = 1, Base = 2, Default = 3 };

// One value of any setting type; only the member of the setting's type is used.
struct SettingValue {
    uint32_t dword = 0;
    std::vector<uint8_t> binary;
    std::u16string text;
    bool operator==(const SettingValue& other) const {
        return dword == other.dword && binary == other.binary && text == other.text;
    }
};

struct Setting {
    uint32_t id = 0;
    std::u16string name;
    SettingType type = SettingType::Dword;
    SettingLocation location = SettingLocation::Current;
    bool isCurrentPredefined = false;
    std::optional<SettingValue> predefinedValue;
    SettingValue currentValue;
};

struct Application {
    std::u16string appName;
    std::u16string userFriendlyName;
    std::u16string launcher;
    std::u16string fileInFolder;
    std::u16string commandLine;
    bool isPredefined = false;
    bool isMetro = false;
    bool isCommandLine = false;
};

struct Profile {
    std::u16string name;
    uint32_t gpuSupport = 0;
    bool isPredefined = false;
    std::vector<Application> applications;
    std::vector<Setting> settings;
};

struct Database {
    std::vector<Profile> profiles;
    std::u16string globalProfile;
    std::set<uint32_t> predefinedOnlySettings;

    // Index of the profile with this name (ASCII case-insensitive), if any.
    std::optional<size_t> findProfile(std::u16string_view name) const;
    // Index of the profile holding an application of that identity, if any.
    std::optional<size_t> findApplicationOwner(const Application& app) const;
};

// Largest sizes that fit the driver's records (terminator included).
constexpr size_t kMaxUnicodeUnits = 2047;
constexpr size_t kMaxBinaryBytes = 4096;

} // namespace nvsim
