/*
 * Fetches a JSON object of settings over HTTP and answers lookups from the last good one.
 * FetchConfigs replaces values_ only after a successful, well-formed answer, and origin_ records
 * whether the values are fetched, kept from earlier or absent. GetJson reads whatever values_
 * holds at that moment, so callers wanting fresh values wait for onCompleted.
 */
#include "platform/remote_settings.hpp"

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/json/json.hpp"
#include "engine/web/web_request.hpp"

namespace nf::platform {

NF_REGISTER_RESET("platform.remote_settings", [] { RemoteSettings::Main().Reset(); });

RemoteSettings& RemoteSettings::Main() {
    static RemoteSettings s;
    return s;
}

void RemoteSettings::Reset() {
    values_ = nlohmann::json::object();
    origin_ = Origin::Default;
    fetches_ = 0;
}

void RemoteSettings::FetchConfigs(const std::string& url, const std::string& environmentId, const Attributes& user,
                                  const Attributes& app, std::function<void(Origin)> onCompleted) {
    ++fetches_;
    web::Pairs query{{"environmentId", environmentId}};
    // The prefixes keep the two groups apart: a "level" in both is sent as user.level and
    // app.level.
    for (const auto& a : user) query.emplace_back("user." + a.first, a.second);
    for (const auto& a : app) query.emplace_back("app." + a.first, a.second);
    web::Request request;
    request.url = web::AppendQuery(url, query);
    request.maxResponseBytes = kMaxAnswerBytes;
    // Noted before sending, because the completion overwrites origin_.
    const bool hadValues = origin_ != Origin::Default;
    // The callback keeps this, so the object must outlive the request.
    web::WebRequests::Send(std::move(request)).onDone([this, hadValues, onCompleted](const web::WebRequest& r) {
        bool ok = r.isResponse() && r.status() >= 200 && r.status() < 300;
        if (ok) {
            json::ParseFailure failure;
            auto parsed = json::ParseBounded<nlohmann::json>(r.text(), failure);
            if (parsed && parsed->is_object()) {
                values_ = std::move(*parsed);
            } else {
                Debug::LogError("remote settings: the answer is not a JSON object" +
                                (parsed ? std::string() : " (" + failure.Message() + ")"));
                // A malformed body counts as a failed fetch, even with a 2xx status.
                ok = false;
            }
        } else {
            Debug::LogError("remote settings: " + (r.isResponse() ? "HTTP " + std::to_string(r.status()) : r.errorText()));
        }
        // A failure before any success gives Default. After a success it gives Cached, and further
        // failures stay Cached because that is not Default either.
        origin_ = ok ? Origin::Remote : hadValues ? Origin::Cached : Origin::Default;
        if (onCompleted) onCompleted(origin_);
    });
}

std::string RemoteSettings::GetJson(std::string_view key, std::string_view defaultJson) const {
    auto it = values_.find(std::string(key));
    if (it == values_.end()) return std::string(defaultJson);
    // Returns compact JSON text, so a string value keeps its quotes and a stored null gives
    // "null", not the default. Invalid UTF-8 is replaced, where dump would otherwise throw.
    return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace nf::platform
