/*
 * Holds a map of text values that is replaced whole or not at all. The file, text and fetch routes
 * all end in LoadFromText, which parses into a local map and swaps it in under the mutex, then
 * raises the ready flag. Readers go through Get, which checks that flag before it takes the lock,
 * so until a load succeeds they get nothing or their own default. The mutex guards the map alone;
 * the file path and the fetch function are set without it.
 */
#include "platform/remote_values.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf::analytics {

// The returned Fetch runs get and then done before it returns, so a FetchFrom over it has finished
// by its next line. An empty get counts as a failed transfer and hands done nullopt.
RemoteValues::Fetch RemoteValues::FromBlocking(std::function<std::optional<std::string>(const std::string&)> get) {
    return [get = std::move(get)](const std::string& url, std::function<void(std::optional<std::string>)> done) {
        std::optional<std::string> body;
        if (get) body = get(url);
        if (done) done(std::move(body));
    };
}

RemoteValues& RemoteValues::Instance() {
    static RemoteValues instance;
    return instance;
}

std::optional<std::string> RemoteValues::Get(std::string_view key) const {
    if (!IsReady()) return std::nullopt;
    std::lock_guard lock(mutex_);
    // The map's std::less<> lets find compare the string_view directly, with no temporary string.
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// The default stands in only for an absent key or an unready store. A key whose JSON value was
// null is stored as "" and comes back as "", not as defaultValue.
std::string RemoteValues::GetString(std::string_view key, std::string_view defaultValue) const {
    auto v = Get(key);
    return v ? *v : std::string(defaultValue);
}

// Copies whatever the map holds without asking IsReady; before the first load that is an empty
// map.
std::map<std::string, std::string> RemoteValues::All() const {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

bool RemoteValues::LoadFromText(std::string_view text, std::string_view source) {
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(text, failure);
    if (!parsed || !parsed->is_object()) {
        Debug::LogError("remote values: " + std::string(source) + " is not a JSON object; keeping the current values" +
                        (parsed ? std::string() : " (" + failure.Message() + ")"));
        return false;
    }
    const nlohmann::json& j = *parsed;
    std::map<std::string, std::string, std::less<>> values;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // Strings are stored without their JSON quotes, everything else as compact text: {"a": 5,
        // "b": [1, 2], "c": null} gives "5", "[1,2]" and "". The replace handler swaps invalid
        // UTF-8 for a replacement character, where dump would otherwise throw.
        if (v.is_string()) values[it.key()] = v.get<std::string>();
        else if (v.is_null()) values[it.key()] = "";
        else values[it.key()] = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    {
        std::lock_guard lock(mutex_);
        values_ = std::move(values);
    }
    // Raised after the swap, so a reader that sees the first load as ready also finds its values.
    ready_ = true;
    Debug::Log("remote values: " + std::to_string(j.size()) + " values loaded from " + std::string(source));
    return true;
}

bool RemoteValues::LoadFromFile() {
    if (filePath_.empty()) {
        Debug::LogError("remote values: no file set");
        return false;
    }
    return LoadFromFile(filePath_);
}

bool RemoteValues::LoadFromFile(const std::filesystem::path& path) {
    auto text = files::ReadFileText(path);
    if (!text) {
        Debug::LogError("remote values: cannot read " + path.string() + "; keeping the current values");
        return false;
    }
    return LoadFromText(*text, path.string());
}

void RemoteValues::FetchFrom(const std::string& url, std::function<void(bool)> onDone) {
    if (!fetch_) {
        Debug::LogError("remote values: no fetch function set; cannot fetch " + url);
        if (onDone) onDone(false);
        return;
    }
    // The callback keeps a raw this and may run frames later, so the object has to outlive each
    // fetch it starts. Instance() lives until the program exits.
    fetch_(url, [this, url, onDone](std::optional<std::string> body) {
        bool ok = false;
        if (!body) Debug::LogError("remote values: fetching " + url + " failed; keeping the current values");
        else ok = LoadFromText(*body, url);
        if (onDone) onDone(ok);
    });
}

void RemoteValues::Reset() {
    std::lock_guard lock(mutex_);
    values_.clear();
    ready_ = false;
}

}  // namespace nf::analytics
