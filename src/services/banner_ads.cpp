/*
 * Binds cross-promotion banner slots to entries of one list that all slots share through statics.
 * The first slot to pass the gates in Start requests the list, and StoreList puts the answer in
 * listBanner. Each slot polls for that in Update and then settles once in Decide, which also
 * rebuilds the banner weeks that BindBannerWeek hands to the week selector. Both routes end in
 * SetData, which keeps the link for OnClick and starts the image downloads. A click opens the
 * link, reports it and starts a coroutine that counts it by day.
 */
#include "services/banner_ads.hpp"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/web/web_request.hpp"
#include "engine/web/web_routines.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/shell_port.hpp"
#include "platform/device.hpp"
#include "platform/links.hpp"
#include "platform/remote_settings.hpp"
#include "platform/services.hpp"
#include "services/ads_manager.hpp"
#include "services/analytics_events.hpp"
#include "services/gs_helper.hpp"
#include "services/remote_config.hpp"
#include "services/service_settings.hpp"

namespace nf {

namespace {

// All slots share these statics. An empty listBanner keeps Update idle, and isStarted back at
// false lets the next Start request the list again.
NF_REGISTER_RESET("services.banner_ads", [] {
    BannerAds::listBanner.reset();
    BannerAds::listWeekBanner.clear();
    BannerAds::isStarted = false;
    BannerAds::isHomeFullscreenShown = false;
});

// The unsigned char parameter matters: std::tolower is undefined for negative values, which bytes
// of non-ASCII text can be where char is signed.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// An answer without a list leaves the stored one alone. An empty array still counts as a list, so
// it ends the waiting in Update.
void StoreList(const std::optional<BannerDataList>& answer) {
    if (answer && answer->list) BannerAds::listBanner = *answer->list;
}

}  // namespace

void BannerAds::VisitFields(FieldVisitor& v, BannerAds& c) {
    v.field("gShow", c.gShow);
    v.field("id", c.id);
    v.field("image", c.image);
    v.field("imageBg", c.imageBg);
    v.field("text", c.text);
    v.field("isLoadFromServer", c.isLoadFromServer);
}

// Three separate passes make the rule outrank the list position: an exact match at the end beats a
// week match at the start. In the second pass week "Week7" fits slot "result-week7", since both
// sides are lowered. The result points into the caller's list, which must outlive it.
const BannerData* BannerAds::FindEntry(const std::vector<BannerData>& list, const std::string& slotGameId,
                                       const std::string& slotId) {
    for (const BannerData& e : list)
        if (e.gameId && *e.gameId == slotGameId && e.adsId && *e.adsId == slotId) return &e;
    const std::string lowId = Lower(slotId);
    for (const BannerData& e : list)
        if (e.week && Lower("result-" + *e.week) == lowId) return &e;
    for (const BannerData& e : list)
        if (e.gameId && *e.gameId == "Android" && e.adsId && *e.adsId == slotId) return &e;
    return nullptr;
}

// Reading o.week unchecked is valid because entries without a week are dropped before they can
// reach out. Week names compare with exact case: with story week "b", the entries "a", "b", "a"
// yield only the first "a".
std::vector<BannerData> BannerAds::WeekBanners(const std::vector<BannerData>& list,
                                               const std::vector<std::string>& storyWeeks) {
    std::vector<BannerData> out;
    for (const BannerData& e : list) {
        if (!e.week || e.week->empty()) continue;
        if (Lower(BannerData::Or(e.gameId)).find("android") == std::string::npos) continue;
        if (std::find(storyWeeks.begin(), storyWeeks.end(), *e.week) != storyWeeks.end()) continue;
        const bool seen = std::any_of(out.begin(), out.end(), [&](const BannerData& o) { return *o.week == *e.week; });
        if (!seen) out.push_back(e);
    }
    return out;
}

std::string BannerAds::ClickCounterName(const std::string& id, int year, int month, int day) {
    return id + "-" + std::to_string(year) + "-" + std::to_string(month) + "-" + std::to_string(day);
}

bool BannerAds::BindBannerWeek(BannerAds& slot, int index, std::string* weekTitle) {
    if (index < 0 || static_cast<size_t>(index) >= listWeekBanner.size()) return false;
    // A copy, so the title below does not depend on listWeekBanner, which Decide replaces as a
    // whole. SetData also marks the slot as shown, which keeps its own Update from deciding again.
    const BannerData entry = listWeekBanner[static_cast<size_t>(index)];
    slot.SetData(entry);
    slot.gameObject()->SetActive(true);
    if (weekTitle) *weekTitle = Upper(BannerData::Or(entry.week));
    return true;
}

// gameId is set before RequestList because the request sends it, and every slot passing the gates
// needs its own for FindEntry. isStarted limits the request to the first such slot.
void BannerAds::Start() {
    RemoteConfig* rc = RemoteConfig::ins();
    if (GameConstants::UNAB == 0 || !rc || !rc->isLoad || !isLoadFromServer || GameConstants::ISSHADSPU <= 0) return;
    gameId = platform::ApplicationId() + ".Android";
    if (!isStarted) RequestList();
    isStarted = true;
}

// Neither callback captures the slot: both write only the shared list, so the slot that asked may
// be gone when the answer arrives.
void BannerAds::RequestList() {
    if (GameConstants::ISGBANNERFU > 0 && GameConstants::ISCLLAPI > 0) {
        const ServiceSettings& s = ServiceSettings::Current();
        platform::RemoteSettings::Main().FetchConfigs(
            s.RemoteSettingsUrl(), s.remoteSettingsEnvironmentId, {{"isTester", "false"}}, {{"gameId", gameId}},
            [](platform::RemoteSettings::Origin origin) {
                using O = platform::RemoteSettings::Origin;
                if (origin == O::Default) {
                    Debug::Log("No settings loaded this session; using default values.");
                } else if (origin == O::Cached) {
                    Debug::Log("No settings loaded this session; using cached values from a previous session.");
                } else {
                    // The text "{}" parses to an answer without a list, so StoreList then changes
                    // nothing. Only the log line is cut to 2048 characters; Parse gets the full
                    // text.
                    const std::string json = platform::RemoteSettings::Main().GetJson("banner", "{}");
                    Debug::Log(json.substr(0, 2048));
                    StoreList(BannerDataList::Parse(json, "the remote settings"));
                }
            });
        return;
    }
    GSHelper::RQGetAdsData(gameId, id, [](std::optional<BannerDataList> answer) { StoreList(answer); });
}

void BannerAds::Update() {
    if (isShown || !listBanner) return;
    Decide();
}

// isShown is set first so that the slot decides only once, even when the list is empty or nothing
// matches.
void BannerAds::Decide() {
    isShown = true;
    // The local copy keeps entry valid to the end of this method, since FindEntry returns a
    // pointer into it.
    const std::vector<BannerData> list = *listBanner;
    LevelController* lc = LevelController::ins();
    listWeekBanner = WeekBanners(list, lc ? lc->GetListWeekName() : std::vector<std::string>{});
    // The count is read from the static at each call, so it follows later rebuilds of
    // listWeekBanner.
    LevelController::bannerWeekCount = [] { return static_cast<int>(listWeekBanner.size()); };
    if (list.empty()) return;
    const BannerData* entry = FindEntry(list, gameId, id);
    if (!entry) {
        if (gShow) gShow->SetActive(false);
        return;
    }
    // A further full-screen slot in the same run returns here, before its gShow is touched or any
    // image is requested.
    if (id == kHomeFullscreenId) {
        if (isHomeFullscreenShown) return;
        AdsManager::ins().hideBannerView(true);
        isHomeFullscreenShown = true;
    }
    if (gShow) gShow->SetActive(true);
    SetData(*entry);
}

// Fills the slot from the entry, with absent fields read as empty text. The downloads finish
// later, so their callbacks hold a Handle and check it before touching the slot. The two images
// are stored under id and id + "bg", which keeps them apart.
void BannerAds::SetData(const BannerData& entry) {
    url = BannerData::Or(entry.url);
    Handle<BannerAds> self(this);
    const std::string imageUrl = BannerData::Or(entry.imageUrl);
    if (!imageUrl.empty()) {
        ShellPort::DownloadImage(imageUrl, id, "image", [self](bool ok) {
            if (!ok || !self || !self->image) return;
            if (auto sprite = ShellPort::LoadSprite(self->id)) self->image->SetSprite(*sprite, self->id);
        });
    }
    const std::string bgUrl = BannerData::Or(entry.bgUrl);
    if (!bgUrl.empty()) {
        ShellPort::DownloadImage(bgUrl, id + "bg", "image", [self](bool ok) {
            if (!ok || !self || !self->imageBg) return;
            if (auto sprite = ShellPort::LoadSprite(self->id + "bg")) {
                self->imageBg->SetSprite(*sprite, self->id + "bg");
                // The background is activated only once its sprite is set, so it does not appear
                // without its picture.
                self->imageBg->gameObject()->SetActive(true);
            }
        });
    }
    if (text) text->text = BannerData::Or(entry.text);
    // Needed for slots bound through BindBannerWeek, which do not pass through Decide.
    isShown = true;
}

void BannerAds::OnClick() {
    platform::Services::Links().Open(url);
    AnalyticsEvents::Send(AnalyticsEvents::BannerAdsClick(id));
    StartCoroutine(ClickCounter(id));
}

// Counterpart of the hideBannerView call in Decide; slots with other ids leave the bottom banner
// alone.
void BannerAds::Close() {
    if (isShown && id == kHomeFullscreenId) AdsManager::ins().showBannerView(false);
}

// Takes name by value because the coroutine goes on after OnClick has returned. A failed or
// unreadable time answer leaves date empty and leads to the device clock.
Coroutine BannerAds::ClickCounter(std::string name) {
    if (GameConstants::ISCLLAPI <= 0) co_return;
    const ServiceSettings& s = ServiceSettings::Current();
    std::optional<TimeData> date;
    if (const std::string timeUrl = s.TimeServiceUrl(); !timeUrl.empty()) {
        web::Request request;
        request.url = web::AppendQuery(timeUrl, {{"timeZone", kTimeZone}});
        request.maxResponseBytes = BannerDataList::kMaxListBytes;
        web::WebRequest r = web::WebRequests::Send(std::move(request));
        co_yield web::Wait(r);
        if (web::Succeeded(r)) date = TimeData::Parse(r.text());
    }
    if (!date) {
        const std::time_t t = std::chrono::system_clock::to_time_t(Clock::Now());
        std::tm tm{};
        gmtime_r(&t, &tm);
        // tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 2 become 2024 and
        // 3. gmtime_r gives the date in UTC.
        date = TimeData{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    const std::string hit = s.HitCounterUrl();
    if (hit.empty()) co_return;
    // The name is escaped because it becomes part of the address. The coroutine ends without
    // waiting for the answer.
    web::Get(hit + web::EscapeData(ClickCounterName(name, date->year, date->month, date->day)));
}

}  // namespace nf
