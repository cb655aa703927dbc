#pragma once
// The engine's remote-settings service as the game uses it: fetch the settings of one
// environment, then read a JSON value per key. A stand-in over the web layer: the settings are
// one JSON object answered by a GET of the configured address (query environmentId), at most
// kMaxAnswerBytes.
//
//   RemoteSettings::Main().FetchConfigs(url, env, {{"isTester","false"}}, {{"gameId", id}},
//                                       [](RemoteSettings::Origin o) { ... GetJson("banner", "{}") ... });
//
// Origin of the values after a fetch: Remote (this fetch answered), Cached (it failed but an
// earlier fetch of this run answered), Default (nothing ever answered). Main thread only; the
// completion runs inside the web pump of a later frame.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::platform {

class RemoteSettings {
public:
    enum class Origin { Default, Cached, Remote };
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    static constexpr size_t kMaxAnswerBytes = 512 * 1024;

    static RemoteSettings& Main();

    void FetchConfigs(const std::string& url, const std::string& environmentId, const Attributes& user,
                      const Attributes& app, std::function<void(Origin)> onCompleted);
    // The compact JSON text of the key's value, or defaultJson when there is none.
    std::string GetJson(std::string_view key, std::string_view defaultJson) const;
    Origin origin() const { return origin_; }
    int fetches() const { return fetches_; }
    void Reset();

private:
    nlohmann::json values_ = nlohmann::json::object();
    Origin origin_ = Origin::Default;
    int fetches_ = 0;
};

}  // namespace nf::platform
