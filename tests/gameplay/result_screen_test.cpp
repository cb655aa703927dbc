// The result and week-clear screens' texts, their buttons, and unlocking a song by adverts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <optional>

#include "engine/core/process_state.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/game_static.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/remote_limits.hpp"
#include "engine/core/log.hpp"
#include "gameplay/result_screen_text.hpp"
#include "gameplay/round_score.hpp"
#include "platform/analytics.hpp"

namespace nf::test {
namespace {

namespace rs = result_screen;

Song MakeSong(std::string id, std::string singer, std::string name) {
    Song s;
    s.id = std::move(id);
    s.singer = std::move(singer);
    s.songName = std::move(name);
    return s;
}

// The text that the reveal shows once it has ended.
std::string Revealed(const rs::ResultLines& l) {
    // Joined without separators, because the lines bring their own line breaks. The top line is
    // filled in even when it is not to be shown, so showTop has to be asked.
    return l.info + l.score + l.perform + (l.showTop ? l.top : "");
}

// Takes the scoring steps in their order: accuracy from the counts, the perfect share from the
// passed notes, then the rank from both. One perfect note of five at 50% accuracy gives rank 90.
rs::ResultLines LinesFor(const round_score::Counts& c, int passed) {
    const float accuracy = round_score::Accuracy(c);
    const int top = round_score::TopPercent(accuracy, round_score::PerfectPercent(c.perfect, passed));
    return rs::BuildResultLines(MakeSong("first-light", "Notefall Band", "First Light"), 1, 1234, 5678, c, accuracy, top);
}

TEST(ResultReveal, ShowsEveryLineForARankOfNinety) {
    const rs::ResultLines l = LinesFor({1, 1, 1, 1, 1}, 5);
    EXPECT_EQ(Revealed(l),
              "Notefall Band - First Light - normal\nScore:1,234 - <color=#FBEF73>High score: 5,678</color>\n"
              "<color=#43FFED>Sick:1</color> - <color=#44FF46>Good:1</color> - Bad:1 - <color=#B3B3B3>Shit:1</color> - "
              "<color=#FF5F5F>Misses:1</color> - Accuracy:50%\n<color=#4BCEFF>Top 90% player</color>");
}

TEST(ResultReveal, StopsAtTheAccuracyForARankOfNinetyOne) {
    // Accuracy is again 50%, but one perfect note of six instead of five moves the rank to 91,
    // just past the last one shown. The line is still built; only showTop is off.
    const rs::ResultLines l = LinesFor({1, 1, 1, 3, 0}, 6);
    EXPECT_FALSE(l.showTop);
    const std::string shown = Revealed(l);
    // "Accuracy:50%" is twelve characters long, so this also proves that nothing follows it, not
    // even a line break.
    EXPECT_EQ(shown.substr(shown.size() - 12), "Accuracy:50%");
    EXPECT_NE(l.top.find("Top 91%"), std::string::npos);
}

TEST(ResultReveal, EdgeCases) {
    // Accuracy and rank are given by hand and need not follow from the counts. That lets the third
    // row pair the best rank, 1, with counts that are all zero, where the rank stays hidden.
    struct Case {
        const char* name;
        round_score::Counts counts;
        float accuracy;
        int top;
        bool showTop;
        const char* performEnd;
    } cases[] = {
        {"fractional accuracy", {1, 0, 0, 0, 0}, 87.25f, 20, true, "Accuracy:87.25%"},
        {"perfect play ranks top 1", {10, 0, 0, 0, 0}, 100.0f, 1, true, "Accuracy:100%"},
        {"nothing judged has no rank", {0, 0, 0, 0, 0}, 100.0f, 1, false, "Accuracy:100%"},
        {"rank 91 hidden", {1, 0, 0, 0, 0}, 50.0f, 91, false, "Accuracy:50%"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rs::ResultLines l = rs::BuildResultLines(MakeSong("s", "A", "B"), 2, 0, 0, c.counts, c.accuracy, c.top);
        EXPECT_EQ(l.showTop, c.showTop);
        const std::string end = c.performEnd;
        // Counts back from the end. Were perform shorter than the expected ending, the unsigned
        // subtraction would wrap and substr would throw.
        EXPECT_EQ(l.perform.substr(l.perform.size() - end.size()), end);
        EXPECT_EQ(l.info, "A - B - hard");
    }
}

TEST(WeekClearReveal, NextWeekBlock) {
    const Song cur = MakeSong("w1a", "Notefall Band", "First Light");
    const std::vector<Song> two = {MakeSong("w2a", "Echo", "Alpha"), MakeSong("w2b", "Echo", "Beta")};
    const std::vector<Song> one = {MakeSong("w2a", "Echo", "Alpha")};
    // The block needs both songs in the next week and canUnlock. "last week" has only the flag and
    // "next week already open" has only the songs, and both leave the text empty.
    struct Case {
        const char* name;
        std::vector<Song> next;
        bool canUnlock;
        bool shown;
        const char* text;
    } cases[] = {
        {"two songs", two, true, true, "<color=#FBEF73>ECHO</color>\nAlpha - Beta"},
        {"one song, no trailing separator", one, true, true, "<color=#FBEF73>ECHO</color>\nAlpha"},
        {"last week", {}, true, false, ""},
        {"next week already open", two, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rs::WeekClearLines l = rs::BuildWeekClearLines(cur, 1, 1234, 5678, c.next, c.canUnlock);
        // Unlike the song result, this line is in capitals and leaves out the song's title.
        EXPECT_EQ(l.info, "NOTEFALL BAND - NORMAL");
        EXPECT_EQ(l.score, "\nScore:1,234 - <color=#FBEF73>High score: 5,678</color>");
        EXPECT_EQ(l.showNextWeek, c.shown);
        EXPECT_EQ(l.nextWeek, c.text);
    }
}

TEST(ResultButtonsTable, StoryAndFreePlayByLockState) {
    using Lock = rs::SongLock;
    struct Case {
        const char* name;
        bool freePlay;
        Lock current;
        // Empty when no song follows; free play then still offers the plain next button.
        std::optional<Lock> next;
        rs::ResultButtons want;
    } cases[] = {
        {"story, all locked", false, {false, 3}, Lock{false, 2}, {false, true, false, false, false, "", ""}},
        {"story, all open", false, {true, 0}, Lock{true, 0}, {false, true, false, false, false, "", ""}},
        {"free, both open", true, {true, 0}, Lock{true, 0}, {true, true, false, true, false, "", ""}},
        {"free, current locked", true, {false, 3}, Lock{true, 0}, {true, true, false, false, true, "x3", ""}},
        {"free, next locked", true, {true, 0}, Lock{false, 2}, {true, false, true, true, false, "", "x2"}},
        {"free, both locked", true, {false, 1}, Lock{false, 2}, {true, false, true, false, true, "x1", "x2"}},
        {"free, no next song", true, {true, 0}, std::nullopt, {true, true, false, true, false, "", ""}},
        {"free, own unlock flag but not stored", true, {false, 0}, std::nullopt, {true, true, false, false, true, "x0", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Story mode shows next alone, whatever the locks say. In free play each lock picks
        // between a plain button and its unlocking twin: a current song with 3 adverts to go gives
        // unlockAndReplay with "x3", while an open next song keeps next. The flag decides and not
        // the number, so a locked song with 0 remaining still shows "x0".
        const rs::ResultButtons b = rs::ChooseButtons(c.freePlay, c.current, c.next);
        EXPECT_EQ(b.home, c.want.home);
        EXPECT_EQ(b.next, c.want.next);
        EXPECT_EQ(b.unlockAndNext, c.want.unlockAndNext);
        EXPECT_EQ(b.replay, c.want.replay);
        EXPECT_EQ(b.unlockAndReplay, c.want.unlockAndReplay);
        EXPECT_EQ(b.adsRemainCurrent, c.want.adsRemainCurrent);
        EXPECT_EQ(b.adsRemainNext, c.want.adsRemainNext);
    }
}

// Kept outside the recorder because PlayerNotice owns that object and a test may install a second
// one; the texts gathered so far outlive the swap.
std::vector<std::string> g_toasts;

class RecordedToasts : public PlayerNotice {
public:
    void ShowToast(const std::string& text) override { g_toasts.push_back(text); }
    void CloseLoadingOverlay() override {}
};

// Gives each test an empty preference database in a folder of its own, default game constants and
// a toast recorder, so advert counts always start from nothing.
class UnlockByAdvertTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        // The process id separates test processes running side by side, and the counter separates
        // the tests within one process.
        static std::atomic<int> counter{0};
        dir = std::filesystem::temp_directory_path() /
              ("result_unlock_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(dir);
        ProcessState::ResetAll();
        GameConstants::ResetToDefaults();
        ASSERT_TRUE(PlayerPrefs::Open(dir / "prefs.sqlite"));
        g_toasts.clear();
        PlayerNotice::Set(std::make_unique<RecordedToasts>());
    }
    void TearDown() override {
        // The database is closed before its folder is deleted.
        PlayerPrefs::Close();
        PlayerNotice::Set(nullptr);
        ProcessState::ResetAll();
        std::error_code ec;
        // The overload with an error code does not throw when the folder can't be removed.
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(UnlockByAdvertTest, CostThreeUnlocksOnTheThirdAdvertWithOneToast) {
    Song s = MakeSong("echo-song", "Echo", "Alpha");
    s.IsOnline = true;
    s.costAds = 3;
    const std::string key = "echo-song";
    auto recorder = analytics::Analytics::UseMemoryRecorder();
    std::vector<bool> unlockedAfter;
    for (int i = 0; i < 3; ++i) {
        // After the first advert the store holds 1 with 2 to go, then 2 with 1, then 3 with 0. The
        // call returns true just when the remainder reaches 0.
        unlockedAfter.push_back(rs::CountWatchedAdvert(s, key));
        EXPECT_EQ(GameStatic::getNumberAdsOfSong(key), i + 1);
        EXPECT_EQ(rs::ReadSongLock(s, key).remainingAdverts, 2 - i);
    }
    // The outer parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ(unlockedAfter, (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(GameStatic::isSongUnlock(key));
    EXPECT_EQ(std::count(g_toasts.begin(), g_toasts.end(), "Unlock song success!"), 1);
}

// A price out of range (the catalogue's data) is kept in range with a log naming the song.
TEST_F(UnlockByAdvertTest, PricesAtAndBeyondTheirEnds) {
    // A price of 0 is within range and is not logged, while -5 counts as 0 and 1000000 as
    // kMaxAdvertCost, each with a log. remainingBefore is read before any advert has been counted.
    struct Case {
        const char* name;
        int costAds;
        bool firstAdvertUnlocks;
        int remainingBefore;
        bool logged;
    } cases[] = {
        {"zero", 0, true, 0, false},
        {"negative", -5, true, 0, true},
        {"one", 1, true, 1, false},
        {"beyond the highest price", 1000000, false, ProgressionLimits::kMaxAdvertCost, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one preference store, so each needs its own song id; otherwise adverts
        // counted in one row would lower the remainder in the next.
        Song s = MakeSong(std::string("song-") + c.name, "Echo", "Beta");
        s.IsOnline = true;
        s.costAds = c.costAds;
        LogCapture log;
        EXPECT_EQ(rs::ReadSongLock(s, s.id).remainingAdverts, c.remainingBefore);
        EXPECT_EQ(rs::CountWatchedAdvert(s, s.id), c.firstAdvertUnlocks);
        EXPECT_EQ(GameStatic::isSongUnlock(s.id), c.firstAdvertUnlocks);
        EXPECT_EQ(log.contains("costAds of " + s.id), c.logged);
    }
}

}  // namespace
}  // namespace nf::test

// The reveal's timing, on the screen component with fixed lines.
#include "engine/core/harness.hpp"
#include "engine/core/time.hpp"
#include "gameplay/result_screens.hpp"
#include "gameplay/screen_sound.hpp"

namespace nf::test {
namespace {

// Start is emptied, so the base screen's own start-up is left out. The reveal still runs, since it
// begins when the object is activated.
class FixedResult : public JMBGameResult {
protected:
    result_screen::ResultLines ComputeLines() override { return lines; }
    void Start() override {}

public:
    result_screen::ResultLines lines;
};

class FixedWeekClear : public JMBWeekClear {
protected:
    result_screen::WeekClearLines ComputeLines() override { return lines; }

public:
    result_screen::WeekClearLines lines;
};

struct Snapshot {
    float at;
    std::string text;
};

TEST(ResultRevealTiming, OneLinePerSecondWithAClickAndKeptAfterwards) {
    HeadlessHarness h;
    std::vector<Snapshot> clicks;
    FixedResult* screen = nullptr;
    ScreenSound() = [&](const std::string& name) {
        EXPECT_EQ(name, "confirmMenu");
        clicks.push_back({Time::time, ""});
    };
    SceneObject* o = SceneObject::Create("Result");
    // Activation starts the reveal, so the object stays inactive until the component is added and
    // its lines are filled in.
    o->SetActive(false);
    screen = o->AddComponent<FixedResult>();
    screen->lines = {"info", "+score", "+perform", "+top", true};
    const float start = Time::time;
    o->SetActive(true);
    EXPECT_EQ(screen->revealed, "");
    // Sixty frames of 1/60 s make one second, and the first line is due at the end of it, not at
    // the moment the screen opens.
    h.Step(60, 1.0f / 60);
    EXPECT_EQ(screen->revealed, "info");
    h.Step(60, 1.0f / 60);
    EXPECT_EQ(screen->revealed, "info+score");
    h.Step(60, 1.0f / 60);
    EXPECT_EQ(screen->revealed, "info+score+perform");
    h.Step(60, 1.0f / 60);
    EXPECT_EQ(screen->revealed, "info+score+perform+top");
    EXPECT_FALSE(screen->isShown);
    // The screen counts as shown only a second after the last line, at 5 s. The extra frame leaves
    // room for rounding in the summed frame times.
    h.Step(61, 1.0f / 60);
    EXPECT_TRUE(screen->isShown);
    ASSERT_EQ(clicks.size(), 4u);
    // Line i is due i + 1 seconds after activation; 0.05 s allows for three frames.
    for (size_t i = 0; i < clicks.size(); ++i) EXPECT_NEAR(clicks[i].at - start, float(i + 1), 0.05f) << i;
    o->SetActive(false);
    o->SetActive(true);
    h.Step(5);
    EXPECT_EQ(screen->revealed, "info+score+perform+top") << "a finished reveal is kept";
    EXPECT_EQ(clicks.size(), 4u);
    ProcessState::ResetAll();
}

TEST(ResultRevealTiming, HiddenMidwayStartsAgain) {
    HeadlessHarness h;
    ScreenSound() = [](const std::string&) {};
    SceneObject* o = SceneObject::Create("Result");
    o->SetActive(false);
    auto* screen = o->AddComponent<FixedResult>();
    // The top line has text but its flag is off, so it must neither appear nor take up a second.
    screen->lines = {"info", "+score", "+perform", "+top", false};
    o->SetActive(true);
    // 1.5 s: the first line is out and the second is not due until 2 s when the screen is hidden.
    h.Step(90, 1.0f / 60);
    EXPECT_EQ(screen->revealed, "info");
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(screen->revealed, "");
    // 242 frames are about 4.03 s. Counted from the new activation, the lines come at 1, 2 and 3 s
    // and the reveal ends at 4 s, a second sooner than with the top line.
    h.Step(4 * 60 + 2, 1.0f / 60);
    EXPECT_EQ(screen->revealed, "info+score+perform");
    EXPECT_TRUE(screen->isShown);
    ProcessState::ResetAll();
}

TEST(WeekClearRevealTiming, NextWeekPanelOnlyWhenItOpens) {
    for (bool opens : {true, false}) {
        SCOPED_TRACE(opens);
        HeadlessHarness h;
        int clicks = 0;
        ScreenSound() = [&](const std::string&) { ++clicks; };
        SceneObject* panel = SceneObject::Create("UnlockWeek");
        // Hidden beforehand, so a panel found active at the end was opened by the screen.
        panel->SetActive(false);
        SceneObject* o = SceneObject::Create("WeekClear");
        o->SetActive(false);
        auto* screen = o->AddComponent<FixedWeekClear>();
        screen->gUnlockWeek = Handle<SceneObject>(panel);
        screen->lines = {"INFO", "+score", "next", opens};
        o->SetActive(true);
        h.Step(89, 1.0f / 60);   // 1.48 s
        EXPECT_EQ(screen->revealed, "");
        h.Step(2, 1.0f / 60);    // 1.52 s
        EXPECT_EQ(screen->revealed, "INFO");
        // 121 frames in all, about 2.02 s: the score follows half a second after the info line,
        // which was due at 1.5 s.
        h.Step(30, 1.0f / 60);
        EXPECT_EQ(screen->revealed, "INFO+score");
        // 183 frames, 3.05 s: about a second after the score the next-week text is out and the
        // reveal has ended.
        h.Step(62, 1.0f / 60);
        EXPECT_TRUE(screen->isShown);
        EXPECT_EQ(panel->activeSelf(), opens);
        EXPECT_EQ(screen->revealedNextWeek, opens ? "next" : "");
        // One click for the info, one for the score and a third only when the next-week block
        // opens.
        EXPECT_EQ(clicks, opens ? 3 : 2);
        ProcessState::ResetAll();
    }
}

}  // namespace
}  // namespace nf::test

#include "foundation/level_controller.hpp"
#include "services/ads_manager.hpp"

namespace nf::test {
namespace {

// Answers inside the call itself, with success or failure as watched says, so a test can check the
// effects of a press on the very next line.
class CountingAds : public AdsManager {
public:
    bool watched = true;
    int asked = 0;
    void ShowRewardedAd(Callback success, Callback fail, Callback, bool) override {
        ++asked;
        watched ? success() : fail();
    }
};

TEST_F(UnlockByAdvertTest, UnlockAndReplayPressCountsEachAdvertAndAsksOncePerPress) {
    HeadlessHarness h;
    PlayerNotice::Set(std::make_unique<RecordedToasts>());   // the harness starts a fresh process state
    ScreenSound() = [](const std::string&) {};
    auto ads = std::make_unique<CountingAds>();
    // The manager takes ownership on the next line. This plain pointer is what the test steers the
    // adverts with, and it may be used only until the instance is replaced at the end.
    CountingAds* script = ads.get();
    AdsManager::SetInstance(std::move(ads));
    LevelController& lc = LevelController::Create();
    Song s = MakeSong("echo-song", "Echo", "Alpha");
    s.IsOnline = true;
    s.costAds = 3;
    lc.listSong = {s};
    lc.currentSongId = 0;
    // Presses are counted under the key the controller makes for the song, so the checks have to
    // read with the same key.
    const std::string key = lc.GetSongIdKey("echo-song");
    for (int i = 1; i <= 3; ++i) {
        // A screen whose advert was watched ignores further presses, so each of the three adverts
        // needs a new screen.
        SceneObject* o = SceneObject::Create("Result");
        auto* screen = o->AddComponent<FixedResult>();
        screen->OnClickBtnUnlockAndReplay();
        screen->OnClickBtnUnlockAndReplay();   // a second press on the same screen does nothing
        EXPECT_EQ(GameStatic::getNumberAdsOfSong(key), i);
        EXPECT_EQ(script->asked, i);
    }
    EXPECT_TRUE(GameStatic::isSongUnlock(key));
    EXPECT_EQ(std::count(g_toasts.begin(), g_toasts.end(), "Unlock song success!"), 1);

    // Adverts now fail. A failed one does not use up the press, so two presses on one screen ask
    // twice: 3 + 2 = 5, with a toast for each.
    script->watched = false;
    SceneObject* o = SceneObject::Create("Result");
    auto* screen = o->AddComponent<FixedResult>();
    screen->OnClickBtnUnlockAndReplay();
    screen->OnClickBtnUnlockAndReplay();   // no advert: the screen stays and may ask again
    EXPECT_EQ(script->asked, 5);
    EXPECT_EQ(std::count(g_toasts.begin(), g_toasts.end(), "No ads! Please try again later!"), 2);
    AdsManager::SetInstance(nullptr);
}

}  // namespace
}  // namespace nf::test
