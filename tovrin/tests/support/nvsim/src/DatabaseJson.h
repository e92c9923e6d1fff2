// The database file format (JSON, UTF-8); see README.md for its fields.
#pragma once

#include "Database.h"

#include <string>
#include <string_view>
#include <variant>

namespace nvsim {

// Parses a whole file's text. On failure the string says what is wrong and where.
std::variant<Database, std::string> parseDatabase(std::string_view text);

// Serialises a database; parseDatabase(serializeDatabase(db)) gives db back.
std::string serializeDatabase(const Database& db);

} // namespace nvsim
