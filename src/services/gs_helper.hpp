#pragma once
// The backend's "callback" endpoint (ServiceSettings::BackendUrl()) and the banner-list call
// the banner adverts make. GSRestAPI is the transport component (one per run, kept across
// scenes); GSHelper builds the calls and reads the answers.
//
// RQGetAdsData(gameId, adsId, cb): nothing at all while ISCLLAPI <= 0. Otherwise a POST of
// {"get_banner_ads":true,"gameId":..,"adsId":..} (with ISUSEBSER > 0 a GET of the backup
// host's "ads_master.json"); cb gets the parsed list, or nullopt for no data ("", "{}", an
// answer holding "No have function", an unreadable answer, a failed call, no transport yet).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "services/banner_data.hpp"

namespace nf {

class GSRestAPI : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "GSRestAPI";
    static constexpr const char* kNoFunction = "No have function";
    static constexpr size_t kMaxAnswerBytes = BannerDataList::kMaxListBytes;

    static GSRestAPI* Instance() { return Slot().get(); }
    bool isUseBackupServer = false;

    // onSuccess gets the answer text whatever the HTTP status; onFailed runs when no answer came.
    void GetRequest(std::string json, std::function<void(std::string)> onSuccess, std::function<void()> onFailed,
                    std::string backupObject);

    static void VisitFields(FieldVisitor& v, GSRestAPI& c) { v.field("isUseBackupServer", c.isUseBackupServer); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static Handle<GSRestAPI>& Slot();
};

class GSHelper {
public:
    static constexpr const char* kBackupBannerFile = "ads_master.json";
    using AdsDataCallback = std::function<void(std::optional<BannerDataList>)>;
    static void RQGetAdsData(const std::string& gameId, const std::string& adsId, AdsDataCallback callback);
    // How an answer text is read: nullopt for no data.
    static std::optional<BannerDataList> ReadAdsAnswer(const std::string& text);
};

}  // namespace nf
