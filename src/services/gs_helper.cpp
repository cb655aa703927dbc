/*
 * Sends JSON requests to the backend and turns its banner answer into a list. GSHelper builds the
 * request and reads the answer; GSRestAPI is the kept scene object that runs the coroutine and is
 * found again through Slot.
 */
#include "services/gs_helper.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/web/web_request.hpp"
#include "engine/web/web_routines.hpp"
#include "foundation/game_constants.hpp"
#include "services/service_settings.hpp"

namespace nf {

namespace {
constexpr size_t kMaxLoggedAnswer = 2048;

// All parameters are taken by value because the coroutine outlives the call that started it. One
// of the two callbacks runs at the end, if it is set.
Coroutine RequestRoutine(std::string json, std::function<void(std::string)> onSuccess, std::function<void()> onFailed,
                         std::string backupObject, bool useBackup) {
    const ServiceSettings& s = ServiceSettings::Current();
    web::Request request;
    request.method = web::Method::Post;
    request.url = s.BackendUrl();
    // The backup server holds plain files, so it is read with GET under the object's name; without
    // a name the normal backend is used.
    if (useBackup && !backupObject.empty()) {
        request.method = web::Method::Get;
        request.url = s.BackupFileUrl(backupObject);
    }
    if (request.url.empty()) {
        Debug::LogWarning("Error While Sending: no backend address is set");
        if (onFailed) onFailed();
        co_return;
    }
    request.body = std::move(json);
    request.SetHeader("Content-Type", "application/json;charset=utf-8");
    request.maxResponseBytes = GSRestAPI::kMaxAnswerBytes;
    web::WebRequest r = web::WebRequests::Send(std::move(request));
    co_yield web::Wait(r);
    if (!r.isResponse()) {
        Debug::LogWarning("Error While Sending: " + r.errorText());
        if (onFailed) onFailed();
        co_return;
    }
    // HTTP error statuses land here too, since only a missing response counts as failed; the
    // reader of the text must cope with such a body.
    if (onSuccess) onSuccess(r.text());
}
}  // namespace

Handle<GSRestAPI>& GSRestAPI::Slot() {
    static Handle<GSRestAPI> h;
    return h;
}

void GSRestAPI::Awake() {
    // Keeps the object, and with it the requests running on it, across scene changes.
    DontDestroyOnLoad(gameObject());
    Slot() = Handle<GSRestAPI>(this);
}

void GSRestAPI::OnDestroy() {
    // Clears the slot only if it still points here, so a newer instance that has registered itself
    // stays reachable.
    if (Slot().get() == this) Slot() = Handle<GSRestAPI>();
}

void GSRestAPI::GetRequest(std::string json, std::function<void(std::string)> onSuccess,
                           std::function<void()> onFailed, std::string backupObject) {
    StartCoroutine(RequestRoutine(std::move(json), std::move(onSuccess), std::move(onFailed), std::move(backupObject),
                                  isUseBackupServer));
}

// Sorts out answers that carry no banner data before parsing, so that they do not log a parse
// error.
std::optional<BannerDataList> GSHelper::ReadAdsAnswer(const std::string& text) {
    if (text.empty() || text == "{}" || text.find(GSRestAPI::kNoFunction) != std::string::npos) return std::nullopt;
    return BannerDataList::Parse(text, "the backend");
}

void GSHelper::RQGetAdsData(const std::string& gameId, const std::string& adsId, AdsDataCallback callback) {
    if (GameConstants::ISCLLAPI <= 0) return;
    nlohmann::ordered_json body;
    body["get_banner_ads"] = true;
    body["gameId"] = gameId;
    body["adsId"] = adsId;
    GSRestAPI* api = GSRestAPI::Instance();
    if (!api) {
        SceneObject::Create("GSRestAPI")->AddComponent<GSRestAPI>();
        if (callback) callback(std::nullopt);
        return;
    }
    // Set before GetRequest, which copies the flag into the coroutine; a later change does not
    // affect a request already under way.
    api->isUseBackupServer = GameConstants::ISUSEBSER > 0;
    // The replace handler swaps invalid UTF-8 for a substitute character where dump would
    // otherwise throw. The callbacks hold copies of the ids because they run after this method has
    // returned.
    api->GetRequest(
        body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
        [gameId, adsId, callback](std::string text) {
            Debug::Log("Banner + " + gameId + " - " + adsId + " : " + text.substr(0, kMaxLoggedAnswer));
            if (callback) callback(ReadAdsAnswer(text));
        },
        [callback] {
            if (callback) callback(std::nullopt);
        },
        kBackupBannerFile);
}

}  // namespace nf
