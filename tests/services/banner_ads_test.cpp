/*
 * Checks how promotion slots pick, fetch, show and count their banners, first through plain
 * functions on hand-built lists and then through scenes stepped by a headless harness. The tests
 * that need a server share one in-process HTTP server whose routes log a request before answering,
 * and the log is never cleared, so they compare counts taken before and after an action. Their
 * loops build a new harness per pass, point the service settings at the server, and then set the
 * static game constants that choose the list source or switch the online services off.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>

#include "engine/core/harness.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "platform/links.hpp"
#include "platform/remote_values.hpp"
#include "platform/services.hpp"
#include "services/ads_manager.hpp"
#include "services/banner_ads.hpp"
#include "services/geo_country.hpp"
#include "services/gs_helper.hpp"
#include "services/remote_config.hpp"
#include "services/service_settings.hpp"
#include "support/loopback_server.hpp"
#include "support/prefs_fixture.hpp"
#include "support/recording_shell_port.hpp"

namespace nf::test {
namespace {

using C = GameConstants;

// A null argument leaves that optional member absent rather than empty, which is how the tables
// build entries with missing fields. The url ends in the adsId, so an adsId of w2 gives a url
// ending in /w2 and a null one gives /none, and a test can tell from the url which entry was
// bound.
BannerData Entry(const char* gameId, const char* adsId, const char* week = nullptr) {
    BannerData d;
    if (gameId) d.gameId = gameId;
    if (adsId) d.adsId = adsId;
    if (week) d.week = week;
    d.url = "https://games.example/" + std::string(adsId ? adsId : "none");
    return d;
}

// Rows with two candidates fix the precedence: with a platform-wide entry at index 0 and this
// game's own entry at index 1, the answer is 1, so the exact game id beats the list order. A slot
// id that begins with RESULT- is matched against the week, whatever the letter case and whatever
// the entry's game.
TEST(BannerAdsRules, WhichEntryASlotTakes) {
    const std::string game = "io.notefall.game.Android";
    struct Case {
        const char* name;
        std::vector<BannerData> list;
        const char* slotId;
        int expected;   // index in list, -1 none
    } cases[] = {
        {"rule a: this game and the slot id", {Entry("other.Android", "home"), Entry(game.c_str(), "home")}, "home", 1},
        {"rule a before rule c", {Entry("Android", "home"), Entry(game.c_str(), "home")}, "home", 1},
        {"rule c: any game of the platform", {Entry("other.Android", "home"), Entry("Android", "home")}, "home", 1},
        {"rule b: result-week in any letter case, any game",
         {Entry("Android", "x"), Entry("elsewhere.iOS", "zzz", "Neon Nights")}, "RESULT-neon nights", 1},
        {"no match", {Entry("other.Android", "home"), Entry("Android", "menu")}, "home", -1},
        {"absent fields never match", {Entry(nullptr, nullptr), Entry(nullptr, "home")}, "home", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BannerData* e = BannerAds::FindEntry(c.list, game, c.slotId);
        // FindEntry hands back a pointer into the list it was given, so subtracting data() yields
        // the index. Null becomes -1, the value the table uses for no match.
        EXPECT_EQ(e ? static_cast<int>(e - c.list.data()) : -1, c.expected);
    }
}

TEST(BannerAdsRules, BannerWeeksAndTheClickCounterName) {
    // Seven entries shrink to two. The entries a and b stay, the second because its game id ends
    // in the platform name in another letter case. The others drop out: c belongs to the other
    // platform, d repeats Week A, e names a week passed in the second argument, f has an empty
    // week and g has no game id.
    std::vector<BannerData> list = {Entry("Android", "a", "Week A"),  Entry("x.android", "b", "Week B"),
                                    Entry("x.iOS", "c", "Week C"),    Entry("Android", "d", "Week A"),
                                    Entry("Android", "e", "Story 1"), Entry("Android", "f", ""),
                                    Entry(nullptr, "g", "Week G")};
    auto weeks = BannerAds::WeekBanners(list, {"Story 1"});
    ASSERT_EQ(weeks.size(), 2u);
    EXPECT_EQ(*weeks[0].adsId, "a");
    EXPECT_EQ(*weeks[1].adsId, "b");
    // Month and day carry no leading zero, so 5 March 2026 gives slot-2026-3-5. The click test
    // below expects the same form in the request path.
    EXPECT_EQ(BannerAds::ClickCounterName("slot", 2026, 3, 5), "slot-2026-3-5");
    EXPECT_EQ(BannerAds::ClickCounterName("s", 2026, 12, 31), "s-2026-12-31");
}

TEST(BannerAdsRules, MisshapenListsAndTimeAnswers) {
    struct Case {
        const char* name;
        std::string text;
        // True when the text parses and holds a list. A refused text and a sound object without a
        // list both count as false, so the row's log text is what tells them apart.
        bool list;
        size_t entries;
        const char* log;
    } cases[] = {
        {"a list", R"({"list":[{"gameId":"Android","adsId":"home","url":"u"}]})", true, 1, nullptr},
        {"no list member", R"({"other":1})", false, 0, nullptr},
        {"not JSON", "<html>", false, 0, "is not a JSON object"},
        {"an array", "[1]", false, 0, "is not a JSON object"},
        {"list is no array", R"({"list":{"a":1}})", false, 0, "is not an array"},
        {"entries that are no objects", R"({"list":[1,"x",{"adsId":5,"week":"W"}]})", true, 1, "2 entries skipped"},
        {"over the size cap", "{\"list\":[\"" + std::string(BannerDataList::kMaxListBytes, 'x') + "\"]}", false, 0,
         "bytes; ignored"},
        {"too many entries", [] {
             // Builds kMaxEntries + 3 empty objects. An empty object is still an entry, so the
             // list fills to its limit and exactly three are reported as skipped.
             std::string s = "{\"list\":[";
             for (size_t i = 0; i < BannerDataList::kMaxEntries + 3; ++i) s += (i ? "," : "") + std::string("{}");
             return s + "]}";
         }(), true, BannerDataList::kMaxEntries, "3 entries skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a message logged by one row cannot satisfy the check of
        // a later row.
        LogCapture log;
        auto parsed = BannerDataList::Parse(c.text, "test");
        EXPECT_EQ(parsed && parsed->list, c.list);
        if (parsed && parsed->list) {
            EXPECT_EQ(parsed->list->size(), c.entries);
        }
        if (c.log) {
            EXPECT_TRUE(log.contains(c.log));
        }
    }
    // A wrong type costs the member and not the entry: the object stays in the list with its adsId
    // absent. In the table above, bare numbers and strings are dropped as entries, hence one entry
    // kept and two skipped.
    auto entry = BannerDataList::Parse(R"({"list":[{"adsId":5,"week":"W"}]})", "t");
    EXPECT_FALSE((*entry->list)[0].adsId);   // a number is no text: absent
    // A date is accepted when its members are numbers in range; month 13 and a year given as text
    // are both refused.
    EXPECT_TRUE(TimeData::Parse(R"({"year":2026,"month":3,"day":5})"));
    EXPECT_FALSE(TimeData::Parse(R"({"year":2026,"month":13,"day":5})"));
    EXPECT_FALSE(TimeData::Parse(R"({"year":"2026","month":3,"day":5})"));
    EXPECT_FALSE(TimeData::Parse("garbage"));
}

// One loopback server standing for every endpoint the services reach; it counts what it gets.
struct Endpoints {
    // Guards the request log, the banner answer and the time status, since the routes run on the
    // server's threads while the test thread changes and reads them. It is not recursive, so a
    // route must not call Banner() or note while holding it.
    std::mutex mutex;
    std::vector<std::string> requests;   // "METHOD path"
    std::string bannerAnswer = R"({"list":[{"gameId":"Android","adsId":"home","url":"https://games.example/a"}]})";
    int timeStatus = 200;
    HttpLoopback server;   // last: it stops before what its routes read goes

    void SetBannerAnswer(std::string a) {
        std::lock_guard lock(mutex);
        bannerAnswer = std::move(a);
    }
    void SetTimeStatus(int s) {
        std::lock_guard lock(mutex);
        timeStatus = s;
    }
    // Returns a copy, so the caller can use the text after the lock is released.
    std::string Banner() {
        std::lock_guard lock(mutex);
        return bannerAnswer;
    }

    Endpoints() {
        // Runs first in its route, so by the time a client holds an answer the request is already
        // in the log. The lambda is copied into the handlers and keeps a pointer to this object,
        // which therefore must not move.
        auto note = [this](const httplib::Request& r) {
            std::lock_guard lock(mutex);
            requests.push_back(r.method + " " + r.path);
        };
        server.server().Post(R"(/callback/.*)", [this, note](const httplib::Request& r, httplib::Response& res) {
            note(r);
            res.set_content(Banner(), "text/plain");
        });
        server.server().Get("/ads_master.json", [this, note](const httplib::Request& r, httplib::Response& res) {
            note(r);
            res.set_content(Banner(), "application/json");
        });
        // The body is a valid date whatever the status is. With a 500 the services have to go by
        // the status and ignore a date that would parse.
        server.server().Get("/api/Time/current/zone", [this, note](const httplib::Request& r, httplib::Response& res) {
            note(r);
            {
                std::lock_guard lock(mutex);
                res.status = timeStatus;
            }
            res.set_content(R"({"year":2027,"month":1,"day":9})", "application/json");
        });
        server.server().Get(R"(/hit/orbilune/.*)", [note](const httplib::Request& r, httplib::Response& res) {
            note(r);
            res.set_content("ok", "text/plain");
        });
        server.server().Get("/json", [note](const httplib::Request& r, httplib::Response& res) {
            note(r);
            res.set_content(R"({"status":"success","countryCode":"CN"})", "application/json");
        });
        // Wraps the same list under a banner member, the shape the remote settings source is read
        // in. Passing false turns parse exceptions off, so a malformed answer cannot throw inside
        // the route.
        server.server().Get("/settings", [this, note](const httplib::Request& r, httplib::Response& res) {
            note(r);
            res.set_content(nlohmann::json{{"banner", nlohmann::json::parse(Banner(), nullptr, false)}}.dump(),
                            "application/json");
        });
        // The routes are registered before the server starts, so no request can arrive ahead of
        // its handler.
        server.Start();
    }
    // Points every endpoint at the server (after the harness: a fresh harness resets the setting).
    void Apply() {
        // The port is known once the constructor has started the server. The key, the credential
        // and its secret come back as path segments of the backend list request that the source
        // table expects.
        ServiceSettings s;
        s.baseUrl = "http://127.0.0.1:" + std::to_string(server.port());
        s.apiKey = "key";
        s.credential = "NF";
        s.credentialSecret = "secret";
        ServiceSettings::Set(s);
    }
    // Counts requests whose "METHOD path" text begins with the prefix; rfind with position 0 tests
    // the start and nothing further. A short prefix such as "POST /callback" therefore also counts
    // the full path with its segments.
    size_t Count(const std::string& prefix) {
        std::lock_guard lock(mutex);
        return static_cast<size_t>(std::count_if(requests.begin(), requests.end(),
                                                 [&](const std::string& r) { return r.rfind(prefix, 0) == 0; }));
    }
    // Counts everything since construction, so a caller subtracts a value taken earlier.
    size_t Total() {
        std::lock_guard lock(mutex);
        return requests.size();
    }
};

// Supplies the scene pieces on top of a fresh preferences file. A test sets its constants after
// LoadConfig, so that loading the configuration cannot overwrite them.
class BannerAdsTest : public FreshPrefsTest {
protected:
    // The remote configuration loaded (from no values), then the switches set.
    void LoadConfig(HeadlessHarness& h) {
        // The remote values are a process-wide singleton, so what an earlier pass left has to go
        // first. They are ready before the component is created, which is why a single step is
        // enough for isLoad. A failed ASSERT here leaves this helper but not the calling test.
        analytics::RemoteValues::Instance().Reset();
        ASSERT_TRUE(analytics::RemoteValues::Instance().LoadFromText("{}", "test"));
        RemoteConfig::Create();
        h.Step();
        ASSERT_TRUE(RemoteConfig::ins()->isLoad);
        SceneObject::Create("GSRestAPI")->AddComponent<GSRestAPI>();
    }
    // Clears the singleton before the base class takes the preferences down, so no values leak
    // into the next test.
    void TearDown() override {
        analytics::RemoteValues::Instance().Reset();
        FreshPrefsTest::TearDown();
    }
    // Builds a slot whose Show child starts inactive, so an active child later means a banner was
    // bound. The id and the source flag are filled in after AddComponent, and callers do this
    // before the next step.
    BannerAds* Slot(const char* id, bool fromServer) {
        SceneObject* o = SceneObject::Create(std::string("Slot-") + id);
        SceneObject* show = SceneObject::Create("Show", o);
        show->SetActive(false);
        auto* b = o->AddComponent<BannerAds>();
        b->id = id;
        b->isLoadFromServer = fromServer;
        b->gShow = Handle<SceneObject>(show);
        return b;
    }
};

TEST_F(BannerAdsTest, ListSourcesAndTheirAnswers) {
    // Built outside the loop and still holding its default answer when the table copies it. The
    // loop later replaces the answer, but the rows keep their own text.
    Endpoints ep;
    struct Case {
        const char* name;
        int remoteSettings, backup;
        std::string answer;
        const char* request;
        bool bound;
    } cases[] = {
        {"the backend", 0, 0, ep.Banner(), "POST /callback/key/NF/secret", true},
        {"the backup file", 0, 1, ep.Banner(), "GET /ads_master.json", true},
        {"the remote settings", 1, 0, ep.Banner(), "GET /settings", true},
        {"an empty object", 0, 0, "{}", "POST /callback", false},
        {"no such function", 0, 0, "No have function", "POST /callback", false},
        {"garbage", 0, 0, "<<<", "POST /callback", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        ep.Apply();
        RecordingShellPort shell;
        LoadConfig(h);
        C::UNAB = 1;
        C::ISCLLAPI = 1;
        C::ISGBANNERFU = c.remoteSettings;
        C::ISUSEBSER = c.backup;
        ep.SetBannerAnswer(c.answer);
        // Both baselines are taken before the slots exist, so the differences below cover this
        // row's requests alone.
        const size_t before = ep.Total();
        const size_t sameBefore = ep.Count(c.request);
        // Two slots with one id are created before any step, so both want the list at the same
        // moment; they have to share one request and both show its banner.
        BannerAds* a = Slot("home", true);
        BannerAds* b = Slot("home", true);
        StepUntil(h, [&] { return ep.Total() > before; }, 5);
        // Keeps stepping after the first request has arrived, which gives a surplus second request
        // the chance to turn up before the count is checked.
        h.Step(30);
        // A bound row ends as soon as the slot shows. An unbound row can only run out its time, so
        // it gets 0.3 seconds instead of 5.
        StepUntil(h, [&] { return a->isShown; }, c.bound ? 5 : 0.3);
        EXPECT_EQ(ep.Total() - before, 1u);   // two slots, one list request
        EXPECT_EQ(ep.Count(c.request) - sameBefore, 1u);
        EXPECT_EQ(a->gShow->activeSelf(), c.bound);
        EXPECT_EQ(b->gShow->activeSelf(), c.bound);
        if (c.bound) {
            EXPECT_EQ(a->url, "https://games.example/a");
        }
    }
}

// The two possible dates differ on purpose: the harness clock says 5 March 2026 and the time
// service 9 January 2027, so the counter name in the hit path shows which one was used. The clock
// is the fallback when the service answers 500.
TEST_F(BannerAdsTest, ClickOpensTheLinkThroughTheAllowListAndCountsByDate) {
    Endpoints ep;
    struct Case {
        const char* name;
        int timeStatus;
        std::string url;
        const char* hit;
        bool opened;
    } cases[] = {
        {"time service down on 5 March", 500, "https://games.example/a", "GET /hit/orbilune/slot-2026-3-5", true},
        {"the time service's date", 200, "https://games.example/a", "GET /hit/orbilune/slot-2027-1-9", true},
        {"a link the opener refuses", 500, "javascript:alert(1)", "GET /hit/orbilune/slot-2026-3-5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessHarness h;
        ep.Apply();
        // sys_days is midnight UTC; at noon the date is still 5 March in any zone less than twelve
        // hours away from UTC.
        h.wallClock().Set(std::chrono::sys_days{std::chrono::year{2026} / 3 / 5} + std::chrono::hours(12));
        auto links = platform::Services::UseFakes().links;
        C::ISCLLAPI = 1;
        ep.SetTimeStatus(c.timeStatus);
        // The slot does not load from the server, so the url set on the next line is the one that
        // is clicked.
        BannerAds* slot = Slot("slot", false);
        slot->url = c.url;
        h.Step();
        // The first and third rows share a hit path, so the count is 0 before the first click and
        // 1 before the third. A fixed expected total would fail.
        const size_t before = ep.Count(c.hit);
        slot->OnClick();
        StepUntil(h, [&] { return ep.Count(c.hit) > before; }, 5);
        EXPECT_EQ(ep.Count(c.hit), before + 1);
        // A refused link is still counted as a click; the hit above is expected in all rows, while
        // the link lands in either opened or refused.
        EXPECT_EQ(links->opened.size(), c.opened ? 1u : 0u);
        EXPECT_EQ(links->refused.size(), c.opened ? 0u : 1u);
    }
}

// With the online services off, the services the screens call make no request at all to the
// gated endpoints (counted at the one server that stands for all of them); the same run with
// them on does reach it.
TEST_F(BannerAdsTest, OnlineServicesOffMakeNoRequests) {
    Endpoints ep;
    for (int online : {0, 1}) {
        SCOPED_TRACE(online ? "on" : "off");
        HeadlessHarness h;
        ep.Apply();
        RecordingShellPort shell;
        platform::Services::UseFakes();
        LoadConfig(h);
        C::ISCLLAPI = online;
        C::UNAB = 1;
        // Taken after the configuration has loaded, so the comparison covers what the calls below
        // send.
        const size_t before = ep.Total();
        // Home: the promotion slot, the contact notice; adverts and the banner around a song.
        BannerAds* home = Slot("home", true);
        // Gives the click a link even when no list arrives, as in the run with the services off.
        home->url = "https://games.example/a";
        SceneObject::Create("Notice")->AddComponent<NoticeContactAdmin>();
        h.Step(3);
        AdsManager::ins().showBannerView(false);
        AdsManager::ins().ShowAdsAndLoading(false, nullptr, nullptr);
        AdsManager::ins().ShowRewardedAd(nullptr, nullptr, nullptr, true);
        GSHelper::RQGetAdsData("io.notefall.game.Android", "result-week", nullptr);
        home->OnClick();
        // With the services off the loop runs all 200 turns, at least 400 ms of real time in which
        // a stray request would show. With them on it stops at the fourth request. The sleep lets
        // the server's threads work between steps.
        for (int i = 0; i < 200 && (online == 0 || ep.Total() - before < 4); ++i) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (online) EXPECT_GE(ep.Total() - before, 4u);   // list, list, country, time (+ hit)
        else EXPECT_EQ(ep.Total() - before, 0u);
    }
}

}  // namespace
}  // namespace nf::test

namespace nf::test {
namespace {

TEST(BannerAdsRules, TheWeekSelectorsBannerWeek) {
    HeadlessHarness h;
    // This list is static, so the test replaces it as a whole and the indexes below refer to these
    // two entries.
    BannerAds::listWeekBanner = {Entry("Android", "w1", "Neon Nights"), Entry("Android", "w2", "Tide")};
    SceneObject* o = SceneObject::Create("Slot");
    o->SetActive(false);
    auto* slot = o->AddComponent<BannerAds>();
    slot->id = "week";
    // Index 2 is one past the end and -1 lies below the start; both must leave the title and the
    // object alone. A valid index binds the slot and gives the week in capitals, so index 1 turns
    // Tide into TIDE.
    struct Case {
        int index;
        bool bound;
        const char* title;
        const char* url;
    } cases[] = {{1, true, "TIDE", "https://games.example/w2"}, {2, false, "keep", "https://games.example/w2"},
                 {-1, false, "keep", "https://games.example/w2"}, {0, true, "NEON NIGHTS", "https://games.example/w1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        std::string title = "keep";
        // Put back to inactive in each pass, otherwise the activation by an earlier valid index
        // would still show when a bad index is tried.
        o->SetActive(false);
        EXPECT_EQ(BannerAds::BindBannerWeek(*slot, c.index, &title), c.bound);
        EXPECT_EQ(title, c.bound ? c.title : "keep");
        EXPECT_EQ(o->activeSelf(), c.bound);
        if (c.bound) {
            EXPECT_EQ(slot->url, c.url);
        }
    }
}

}  // namespace
}  // namespace nf::test
