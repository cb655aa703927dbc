/*
 * Turns a file into parsed JSON in two stages, a capped read and then the bounded parse, each
 * reporting failure through the caller's error string.
 */
#include "engine/json/json_file.hpp"

#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf::json {

std::optional<std::string> ReadJsonText(const std::filesystem::path& file, const std::string& label, std::string* error) {
    std::string reason;
    auto text = files::ReadFileText(file, &reason, kMaxTextBytes);
    // A null error is allowed here; the reason is then dropped.
    if (!text && error) *error = label + ": cannot be read: " + reason;
    return text;
}

std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, const std::string& label, std::string* error) {
    auto text = ReadJsonText(file, label, error);
    if (!text) return std::nullopt;
    return ParseFileJson(*text, label, error);
}

}  // namespace nf::json
