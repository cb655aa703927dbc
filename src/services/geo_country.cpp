/*
 * Looks up the device's country over the web and shows a notice when the code is on a configured
 * list. NoticeContactAdmin starts the lookup coroutine, which hands the body to ParseAnswer and
 * passes the result to OnCountry through the callback.
 */
#include "services/geo_country.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/json/json.hpp"
#include "engine/web/web_request.hpp"
#include "engine/web/web_routines.hpp"
#include "foundation/game_constants.hpp"
#include "services/service_settings.hpp"

namespace nf {

// An object lacking the expected fields is still an answer: success stays false and countryCode
// stays empty. why is written only on failure and may be null.
std::optional<GeoCountry::Answer> GeoCountry::ParseAnswer(const std::string& body, std::string* why) {
    if (body.size() > kMaxAnswerBytes) {
        if (why) *why = "the answer is over " + std::to_string(kMaxAnswerBytes) + " bytes";
        return std::nullopt;
    }
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(body, failure);
    if (!parsed) {
        if (why) *why = failure.Message();
        return std::nullopt;
    }
    if (!parsed->is_object()) {
        if (why) *why = "the answer is not a JSON object";
        return std::nullopt;
    }
    Answer a;
    auto status = parsed->find("status");
    a.success = status != parsed->end() && status->is_string() && status->get<std::string>() == "success";
    auto code = parsed->find("countryCode");
    if (code != parsed->end() && code->is_string()) a.countryCode = code->get<std::string>();
    return a;
}

Coroutine GeoCountry::GetCurrentGeoCountry(Callback callback) {
    if (GameConstants::ISCLLAPI <= 0) co_return;
    const std::string url = ServiceSettings::Current().GeoCountryUrl();
    if (url.empty() || (url.rfind("https://", 0) != 0 && !IsLoopbackUrl(url))) {
        Debug::LogError(url.empty() ? "GeoCountry: no country lookup address is set"
                                    : "GeoCountry: refusing a country lookup address that is not https");
        if (callback) callback(false, std::string());
        co_return;
    }
    web::Request request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.maxResponseBytes = kMaxAnswerBytes;
    web::WebRequest r = web::WebRequests::Send(std::move(request));
    co_yield web::Wait(r);
    // The first test covers requests that got no response at all, for which errorText is logged in
    // place of a status.
    if (!r.isResponse() || r.status() < 200 || r.status() >= 300) {
        Debug::LogError("GeoCountry: " + (r.isResponse() ? "HTTP " + std::to_string(r.status()) : r.errorText()));
        if (callback) callback(false, std::string());
        co_return;
    }
    std::string why;
    auto answer = ParseAnswer(r.text(), &why);
    if (!answer) {
        Debug::LogError("GeoCountry: the country answer cannot be read: " + why);
        co_return;
    }
    if (callback) callback(answer->success, answer->countryCode);
}

// Walks the list one comma at a time. For "CN,VN" and code "VN", the first part is "CN", start
// moves to 3, and the rest "VN" matches. An empty list is a single empty part, which no non-empty
// code equals.
bool NoticeContactAdmin::ShouldShow(bool ok, const std::optional<std::string>& code, const std::string& countries) {
    if (!ok || !code) return false;
    size_t start = 0;
    while (start <= countries.size()) {
        const size_t comma = countries.find(',', start);
        const std::string part = countries.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (part == *code) return true;
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return false;
}

void NoticeContactAdmin::OnCountry(bool ok, const std::optional<std::string>& code) {
    if (ShouldShow(ok, code, GameConstants::COUNTRYNCA) && bg) bg->SetActive(true);
}

void NoticeContactAdmin::Start() {
    // The answer can arrive after this object is destroyed, so the callback goes through a Handle
    // and then does nothing.
    Handle<NoticeContactAdmin> self(this);
    StartCoroutine(GeoCountry::GetCurrentGeoCountry([self](bool ok, std::optional<std::string> code) {
        if (self) self->OnCountry(ok, code);
    }));
}

}  // namespace nf
