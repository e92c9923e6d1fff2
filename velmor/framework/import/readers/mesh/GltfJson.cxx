/*
 * Small accessors over nlohmann::json that return null or nullopt for a missing or mistyped value
 * instead of throwing, plus the text helpers used to build import messages.
 */
#include "GltfJson.hxx"

#include <cmath>
#include <cstdio>

namespace velmor::internal {

const Json* Member(const Json* object, const char* name) {
    if (object == nullptr || !object->is_object()) {
        return nullptr;
    }
    const auto it = object->find(name);
    return it == object->end() ? nullptr : &*it;
}

const Json* Element(const Json& root, const char* array, std::uint64_t index) {
    const Json* list = Member(&root, array);
    // The index is compared with the array size before it is narrowed to std::size_t.
    if (list == nullptr || !list->is_array() || index >= list->size()) {
        return nullptr;
    }
    return &(*list)[static_cast<std::size_t>(index)];
}

std::uint64_t CountOf(const Json& root, const char* array) {
    const Json* list = Member(&root, array);
    return list != nullptr && list->is_array() ? list->size() : 0;
}

std::optional<std::uint64_t> Unsigned(const Json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        const auto v = value->get<std::uint64_t>();
        return v <= theMaxJsonInteger ? std::optional<std::uint64_t>(v) : std::nullopt;
    }
    if (value->is_number_integer()) {
        const auto v = value->get<std::int64_t>();
        return v >= 0 && std::uint64_t(v) <= theMaxJsonInteger
                   ? std::optional<std::uint64_t>(std::uint64_t(v))
                   : std::nullopt;
    }
    if (value->is_number_float()) {
        const double v = value->get<double>();
        // An integral float such as 3.0 is taken as 3. A value of 3.5, -1, anything above 2^53 or
        // a non-number gives nullopt.
        if (v >= 0.0 && v <= double(theMaxJsonInteger) && std::floor(v) == v) {
            return static_cast<std::uint64_t>(v);
        }
    }
    return std::nullopt;
}

std::optional<double> Number(const Json* value) {
    if (value == nullptr || !value->is_number()) {
        return std::nullopt;
    }
    const double v = value->get<double>();
    // NaN and infinities are refused, so callers' value_or defaults apply to them as well.
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::string Text(const Json* value) {
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string();
}

std::string MalformedGltf(const std::string& detail) {
    return "malformed glTF file: " + detail;
}

std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Control bytes and DEL become \x followed by two hex digits, so a newline shows as \x0A.
        // Bytes from 0x80 up pass through unchanged. escaped has room for the four characters and
        // the terminator.
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string Describe(const char* kind, std::uint64_t index, const Json* object) {
    std::string text = std::string(kind) + " " + std::to_string(index);
    const std::string name = Text(Member(object, "name"));
    // The name is added only when it is a non-empty string.
    if (!name.empty()) {
        text += " (" + Quoted(name) + ")";
    }
    return text;
}

} // namespace velmor::internal
