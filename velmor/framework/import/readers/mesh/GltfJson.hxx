// Typed, checked access to the JSON of a glTF file: every value is looked
// at as the type it must have, and a missing or mistyped value is told
// apart from a default.
#ifndef VELMOR_IMPORT_GLTFJSON_HXX
#define VELMOR_IMPORT_GLTFJSON_HXX

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace velmor::internal {

using Json = nlohmann::json;

/// Largest integer a glTF count, index or offset may be: JSON numbers are
/// exact up to 2^53, and nothing in a file can be larger.
constexpr std::uint64_t theMaxJsonInteger = std::uint64_t(1) << 53;

/// object[name]; null when object is not an object or has no such member.
const Json* Member(const Json* object, const char* name);

/// root[array][index]; null when there is no such element.
const Json* Element(const Json& root, const char* array, std::uint64_t index);

/// Number of elements of root[array] (0 when it is missing or no array).
std::uint64_t CountOf(const Json& root, const char* array);

/// A non-negative integer (an integral number up to theMaxJsonInteger).
std::optional<std::uint64_t> Unsigned(const Json* value);

/// A finite number.
std::optional<double> Number(const Json* value);

/// The string value, or "" when value is absent or not a string.
std::string Text(const Json* value);

/// Name and index for messages: "mesh 3 (\"Wheel\")" or "mesh 3"; the name
/// with control characters shown as \xHH.
std::string Describe(const char* kind, std::uint64_t index, const Json* object);

/// "malformed glTF file: <detail>": the reason of a file whose structure
/// is broken (as opposed to one whose references cannot be read).
std::string MalformedGltf(const std::string& detail);

/// Text quoted for messages, control characters shown as \xHH.
std::string Quoted(const std::string& text);

} // namespace velmor::internal

#endif
