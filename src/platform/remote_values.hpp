#pragma once
// Remote values: text per key with a readiness flag, as the remote configuration reads them.
//
// - Not ready until a load succeeds; while not ready, Get() answers nothing and callers use
//   their cached or built-in values.
// - Sources: a JSON file (a flat object) or a URL fetched through a pluggable fetch function,
//   so the engine's web layer can serve it later. The answer is the same flat object. String
//   members are taken as they are; numbers and booleans as their JSON text ("5", "0.5",
//   "true"); objects and arrays as compact JSON text (a key may hold a JSON document).
// - A failed load (missing file, transfer error, text that is not a JSON object) logs the
//   reason and leaves the values and the flag as they were.
// - Instance() is the one the game uses; tests may build their own.
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace nf::analytics {

class RemoteValues {
public:
    // Calls done exactly once, with the body text or nullopt on any failure. May call it
    // before returning (a blocking fetch) or later on the main thread (the web layer).
    using Fetch = std::function<void(const std::string& url, std::function<void(std::optional<std::string>)> done)>;
    // Adapts a plain blocking function (URL in, body text or nullopt out).
    static Fetch FromBlocking(std::function<std::optional<std::string>(const std::string& url)> get);

    static RemoteValues& Instance();

    bool IsReady() const { return ready_.load(); }
    std::optional<std::string> Get(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view defaultValue) const;
    std::map<std::string, std::string> All() const;

    void SetFilePath(std::filesystem::path path) { filePath_ = std::move(path); }
    const std::filesystem::path& FilePath() const { return filePath_; }
    bool LoadFromFile();                                     // the path set above
    bool LoadFromFile(const std::filesystem::path& path);
    // Parses a JSON object and makes it the current values (true) or logs and keeps (false).
    bool LoadFromText(std::string_view text, std::string_view source);

    void SetFetch(Fetch fetch) { fetch_ = std::move(fetch); }
    // Starts a fetch; onDone (optional) gets whether the values were loaded.
    void FetchFrom(const std::string& url, std::function<void(bool)> onDone = {});

    void Reset();   // not ready, no values

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> values_;
    std::atomic<bool> ready_{false};
    std::filesystem::path filePath_;
    Fetch fetch_;
};

}  // namespace nf::analytics
