#pragma once
// Reading a JSON file whole through the one bounded parser.
//
//   std::string error;
//   auto j = nf::json::ReadJsonFile(path, "Scenes/Game.json", &error);
//   if (!j) { Debug::LogError(error); ... }
//
// On failure *error is one line naming the file and why:
//   "Scenes/Game.json: cannot be read: No such file or directory"
//   "Scenes/Game.json: cannot be read: Is a directory"
//   "Scenes/Game.json: cannot be read: larger than the 192 MB cap (300 MB)"
//   "Scenes/Game.json: malformed JSON at line 3, column 9: syntax error while parsing ..."
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace nf::json {

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& label, std::string* error);
// The text of a file meant for the JSON parser (capped at kMaxTextBytes), or nullopt with
// *error = "<label>: cannot be read: <reason>".
std::optional<std::string> ReadJsonText(const std::filesystem::path& file, const std::string& label, std::string* error);

}  // namespace nf::json
