// The story week selector: wrapping arrows, items kept by week, lock and start marks.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "music/music_screens.hpp"
#include "progression/week_select.hpp"
#include "progression_fixture.hpp"

namespace nf::test {
namespace {

// Builds the selector by hand, without a scene file. A test fills the context first and then calls
// Panel(), which reads the weeks from the level controller.
class WeekSelectTest : public ProgressionTest {
protected:
    HeadlessHarness h;
    WeekSelect* panel = nullptr;
    SceneObject* lock = nullptr;
    SceneObject* start = nullptr;

    // A panel over the context's weeks, one item per week that has songs.
    void Panel() {
        SceneObject* o = SceneObject::Create("WeekSelect");
        panel = o->AddComponent<WeekSelect>();
        lock = SceneObject::Create("Lock", o);
        start = SceneObject::Create("Start", o);
        panel->gLockWeek = lock;
        panel->gStartGame = start;
        LevelController* lc = LevelController::ins();
        // GetMaxWeek is the highest week number and not a count, so the loop includes it. With
        // songs in weeks 0, 2 and 3 it runs up to 3, and week 1 gets no item.
        for (int w = 0; w <= lc->GetMaxWeek(); ++w)
            if (!lc->GetWeekSong(w).empty()) panel->AddWeekItem(w, SceneObject::Create("Item" + std::to_string(w), o));
    }
    // With no item shown this gives an empty string, so a missing item fails the comparison
    // instead of crashing the test.
    std::string Shown() const {
        SceneObject* o = panel->shownItem();
        return o ? o->name : "";
    }
};

TEST_F(WeekSelectTest, ArrowsWrapBothWaysThroughTheLocalWeeks) {
    Context(TwoSongWeeks(3), GameMode::StoryMode);
    Panel();
    LevelController::ins()->currentWeek = 0;
    ASSERT_TRUE(panel->RefreshWeek());
    std::vector<std::string> seen;
    // From week 0 four steps forward give 1, 2, then the wrap to 0, then 1. The walk back begins
    // at that week 1 and gives 0, the wrap to 2, and 1.
    for (int i = 0; i < 4; ++i) {
        panel->NextWeek();
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Item1", "Item2", "Item0", "Item1"}));
    seen.clear();
    for (int i = 0; i < 3; ++i) {
        panel->PrevWeek();
        seen.push_back(Shown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Item0", "Item2", "Item1"}));
}

TEST_F(WeekSelectTest, AGapWeekShowsEachWeeksOwnItemAndIsSkipped) {
    // Weeks 0, 2, 3: the item of week 2 is the second built, but it is week 2's.
    Context({{"a", 0, false, true, "Ana"}, {"c", 2, false, true, "Cy"}, {"d", 3, false, true, "Di"}},
            GameMode::StoryMode);
    LevelController::ins()->listSong = {MakeSong({"a", 0, false, true, "Ana"}), MakeSong({"c", 2, false, true, "Cy"}),
                                        MakeSong({"d", 3, false, true, "Di"})};
    Panel();
    LevelController::ins()->currentWeek = 0;
    panel->RefreshWeek();
    // The step goes from week 0 straight to week 2. Items are looked up by week number: using the
    // week as a position in the built items would show Item3 here.
    panel->NextWeek();
    EXPECT_EQ(LevelController::ins()->currentWeek, 2);
    EXPECT_EQ(Shown(), "Item2");
    // The title is the singer of the week's song, Cy, in capitals.
    EXPECT_EQ(panel->title, "CY");
    panel->PrevWeek();
    EXPECT_EQ(Shown(), "Item0");
    // Stepping back from week 0 wraps to the highest week, 3, although only three weeks exist.
    panel->PrevWeek();
    EXPECT_EQ(Shown(), "Item3");
}

TEST_F(WeekSelectTest, AWeekAboveTheProgressShowsTheLockAndNoStart) {
    Context(TwoSongWeeks(3), GameMode::StoryMode);
    Panel();
    // Progress 1 opens weeks 0 and 1. A week is locked when its number is above the progress, so
    // the progress week itself can still be started.
    LevelController::SetCurrentWeekUnlock(1);
    struct Case {
        int week;
        bool locked;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.week);
        LevelController::ins()->currentWeek = c.week;
        ASSERT_TRUE(panel->RefreshWeek());
        EXPECT_EQ(lock->activeSelf(), c.locked);
        EXPECT_EQ(start->activeSelf(), !c.locked);
    }
}

// Showing the panel sets currentWeek to the progress, limited to the last week: a progress of 9
// with three weeks shows week 2. That week is not above the progress, so the start mark is on in
// all three cases.
TEST_F(WeekSelectTest, EachShowingStartsAtTheProgressWeekAndNeverPastTheLast) {
    Context(TwoSongWeeks(3), GameMode::StoryMode);
    Panel();
    EXPECT_EQ(WeekSelect::ins(), panel);
    struct Case {
        int progress;
        int shown;
    };
    for (const Case c : {Case{0, 0}, Case{2, 2}, Case{9, 2}}) {
        SCOPED_TRACE(c.progress);
        LevelController::SetCurrentWeekUnlock(c.progress);
        // Week 1 is not expected in any case, so the check passes only if the showing itself
        // changes the week.
        LevelController::ins()->currentWeek = 1;
        // Switching the object off and on again is what counts as a new showing; there is no
        // direct call to refresh.
        panel->gameObject()->SetActive(false);
        panel->gameObject()->SetActive(true);
        EXPECT_EQ(LevelController::ins()->currentWeek, c.shown);
        EXPECT_EQ(Shown(), "Item" + std::to_string(c.shown));
        EXPECT_TRUE(start->activeSelf());
    }
    // Destroying the panel has to clear the shared pointer, or ins() would go on returning a dead
    // object.
    DestroyImmediate(panel->gameObject());
    EXPECT_EQ(WeekSelect::ins(), nullptr);
}

TEST_F(WeekSelectTest, TheWeekHighScoreIsKeptUnderTheModesEventId) {
    Context(TwoSongWeeks(3), GameMode::StoryMode);
    Panel();
    panel->highScore = SceneObject::Create("HighScore", panel->gameObject())->AddComponent<HighScore>();
    // The standard story mode has no event id; the note-up story mode keeps its scores apart.
    for (const auto& [eventId, key] : {std::pair{"", "week-1"}, std::pair{"note-up", "note-upweek-1"}}) {
        SCOPED_TRACE(key);
        LevelController::ins()->eventId = eventId;
        LevelController::ins()->currentWeek = 1;
        ASSERT_TRUE(panel->RefreshWeek());
        // The key is the event id followed directly by "week-" and the number, so "note-up" gives
        // "note-upweek-1". RefreshWeek has to hand the same key to the high score display.
        EXPECT_EQ(WeekSelect::WeekScoreKey(1), key);
        EXPECT_EQ(panel->highScore->id, key);
    }
}

// The id becomes the last part of a resource path. An empty id, or one with a slash in it, gives
// the Default template, so the path stays directly under weekselect.
TEST(WeekTemplate, OutsideIdsFallBackToTheDefault) {
    const std::pair<const char*, const char*> cases[] = {{"week1", "weekselect/week1"},
                                                         {"", "weekselect/Default"},
                                                         {"../../etc", "weekselect/Default"},
                                                         {"a/b", "weekselect/Default"}};
    for (const auto& [id, path] : cases) EXPECT_EQ(WeekSelect::TemplatePath(id), path) << id;
}

}  // namespace
}  // namespace nf::test
