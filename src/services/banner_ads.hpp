#pragma once
// One cross-promotion banner slot, bound from the banner list fetched once per run (from the
// remote-settings service when ISGBANNERFU and ISCLLAPI are above 0, else from the backend),
// used while UNAB is not 0 (with 0 the cloud banner collection serves instead).
//
// First frame: when UNAB != 0, remote configuration is loaded, isLoadFromServer is set and
// ISSHADSPU > 0, the slot takes its gameId and (first slot of the run only) asks for the list.
// Every frame until it decides, once a list is present: rebuild the banner weeks, then bind
// the first entry that matches (a) gameId and adsId == id, (b) "result-" + week == id in any
// letter case, (c) gameId "Android" and adsId == id; no match hides gShow. The home's
// full-screen slot binds once per run and hides the bottom banner.
// A click opens the link through the link opener's allow-list, sends "BannerAds:Click-" + id
// and counts the click at the hit counter under id-year-month-day (the time service's date,
// or the device's when that fails).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "engine/core/routine.hpp"
#include "services/banner_data.hpp"

namespace nf {

class Image;
class Text;

class BannerAds : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "BannerAds";
    static constexpr const char* kHomeFullscreenId = "home-fullscreen";
    static constexpr const char* kTimeZone = "Europe/Amsterdam";

    Handle<SceneObject> gShow;
    std::string id;
    Handle<Image> image;
    Handle<Image> imageBg;
    Handle<Text> text;
    bool isLoadFromServer = false;

    std::string url;
    std::string gameId;
    bool isShown = false;

    static inline std::optional<std::vector<BannerData>> listBanner;
    static inline std::vector<BannerData> listWeekBanner;
    static inline bool isStarted = false;
    static inline bool isHomeFullscreenShown = false;

    void SetData(const BannerData& entry);
    void OnClick();
    void Close();

    // The entry for a slot among `list` (rules a, b, c above), or nullptr.
    static const BannerData* FindEntry(const std::vector<BannerData>& list, const std::string& slotGameId,
                                       const std::string& slotId);
    // The banner weeks of a list: entries with a week, meant for this platform, not one of the
    // story weeks; the first of each week name, in list order.
    static std::vector<BannerData> WeekBanners(const std::vector<BannerData>& list,
                                               const std::vector<std::string>& storyWeeks);
    // The week selector's banner week: binds entry `index` of listWeekBanner to `slot`, shows
    // it and gives the week title (upper case). False, changing nothing, without such an entry.
    static bool BindBannerWeek(BannerAds& slot, int index, std::string* weekTitle);
    // The click counter's name: id-year-month-day, numbers without leading zeros.
    static std::string ClickCounterName(const std::string& id, int year, int month, int day);

    static void VisitFields(FieldVisitor& v, BannerAds& c);

protected:
    void Start() override;
    void Update() override;

private:
    void RequestList();
    void Decide();
    Coroutine ClickCounter(std::string name);
};

}  // namespace nf
