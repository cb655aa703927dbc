// The round's side of the tile-hopping mode: note cursors, the opponent's notes one a frame,
// the themes, the song list's stars, and a whole 30 s round steered by a bot.
#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/gfx/mesh_renderer.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "engine/tween/tween.hpp"
#include "modes/pad_leaps/opponent_notes.hpp"
#include "modes/pad_leaps/pad_leaps_game_manager.hpp"
#include "modes/pad_leaps/song_pad_leaps.hpp"
#include "pad_leaps_test_levels.hpp"
#include "pad_leaps_test_round.hpp"

namespace nf::padleaps {
namespace {

using testing::LevelText;
using testing::RecordingRound;

// Runs the tile-hopping round without a scene, from single cursor reads up to whole songs. The
// small tests build a level from text and call the cursors, the opponent step, the theme or the
// star display directly. The last two drive the full manager: speed is set, then InitGame, then
// StartGame, and after that each pass moves the song clock and calls FrameStep with a pointer
// aimed at the next platform. The manager reads time through a callback, so nothing advances
// unless the test moves its clock.
TEST(PadLeapsNoteCursors, PlayerAndOpponentCursors) {
    // Indexes 0, 2 and 4 are player notes, 1 and 3 the opponent's. File order is kept, so the 0.5
    // s note stays behind the later ones.
    auto level = PadLeapsLevelLoader::FromText(
        "s", LevelText({{1.0f, 0}, {1.5f, 1, false}, {2.0f, 2}, {0.5f, 3, false}, {3.0f, 1}}));
    PadLeapsNoteCursors c(level.get());
    c.resetData();
    EXPECT_EQ(c.currentNoteIndex, -1);
    // Only a peek: it neither moves the cursor nor marks the note, so the next call returns the
    // same note.
    EXPECT_EQ(c.GetNextNoteTemp(true), level->At(0));
    EXPECT_EQ(c.GetNextNote(true), level->At(0));
    EXPECT_TRUE(level->At(0)->used);
    EXPECT_EQ(c.GetNextNote(true), level->At(2));
    EXPECT_EQ(c.GetNextNoteTemp(true), level->At(4));
    EXPECT_FALSE(level->At(4)->used);
    EXPECT_EQ(c.GetNextNote(true), level->At(4));
    EXPECT_EQ(c.GetNextNote(true), nullptr);
    // Running off the end leaves the index on the last note that was given out.
    EXPECT_EQ(c.currentNoteIndex, 4);
    // Opponent notes by time in file order: the cursor moves on to the first due note, so a
    // due note earlier in the file than the cursor is passed over.
    EXPECT_EQ(c.GetOpNoteByTime(1.0f, true), level->At(3));
    EXPECT_EQ(c.currentOpNoteIndex, 3);
    EXPECT_EQ(c.GetOpNoteByTime(1.0f, true), nullptr);
    // The 1.5 s note at index 1 is due by now, but the cursor already stands at 3 and does not go
    // back.
    EXPECT_EQ(c.GetOpNoteByTime(1.6f, true), nullptr);
    c.resetData();
    // With both notes due, file order wins over time: the 1.5 s note comes before the 0.5 s one.
    EXPECT_EQ(c.GetOpNoteByTime(1.6f, true), level->At(1));
    EXPECT_EQ(c.GetOpNoteByTime(1.6f, true), level->At(3));
    // Rewinds both cursors and clears the used marks, so the level can be played again from the
    // start.
    c.resetData();
    EXPECT_FALSE(level->At(0)->used);
    EXPECT_FALSE(level->At(1)->used);
    EXPECT_EQ(c.GetNextNote(true), level->At(0));
    // No level at all: nothing, never a crash.
    PadLeapsNoteCursors none;
    none.resetData();
    EXPECT_EQ(none.GetNextNote(true), nullptr);
    EXPECT_EQ(none.GetOpNoteByTime(9.0f, true), nullptr);
}

TEST(PadLeapsOpponent, OneNoteAFrameAndLongNoteSings) {
    struct Case {
        const char* what;
        std::vector<testing::NoteSpec> notes;
        std::vector<std::vector<std::string>> frames;  // the calls of each frame
    };
    // A 1 s note is five pieces, each sung on a frame of its own, with LongStart on the first and
    // LongEnd on the last. A 0.4 s note has two pieces but gets neither call. An empty last frame
    // shows that nothing is sung twice.
    const std::vector<Case> cases = {
        {"1 s note",
         {{1.0f, 2, false, 1.0f}},
         {{"LongStart 2 op", "Sing 2 op"}, {"Sing 2 op"}, {"Sing 2 op"}, {"Sing 2 op"}, {"LongEnd 2 op", "Sing 2 op"}, {}}},
        {"0.4 s note", {{1.0f, 1, false, 0.4f}}, {{"Sing 1 op"}, {"Sing 1 op"}, {}}},
        {"two due together", {{1.0f, 0, false}, {1.0f, 3, false}}, {{"Sing 0 op"}, {"Sing 3 op"}, {}}},
        {"player notes are not sung", {{1.0f, 0, true}}, {{}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto level = PadLeapsLevelLoader::FromText("s", LevelText(c.notes));
        PadLeapsNoteCursors cursors(level.get());
        cursors.resetData();
        RecordingRound round;
        for (const auto& expected : c.frames) {
            // Cleared before each step, so the comparison covers one frame only.
            round.calls.clear();
            // Time 5 is past every piece, the latest being at 1.8 s, so the spread over frames
            // comes from the one-note limit and not from waiting.
            SingDueOpponentNote(cursors, 5.0f, true, round);
            EXPECT_EQ(round.calls, expected);
        }
    }
}

TEST(GameTheme, NeverRepeatsAndFirstIsNeverZero) {
    std::set<int> seen;
    for (unsigned seed = 0; seed < 1000; ++seed) {
        // A new theme object for each seed, so the rule for the first pick is tried 1000 times.
        GameTheme theme(testing::Seeded(seed));
        theme.RandomTheme();
        ASSERT_NE(theme.themeIndex, 0) << seed;
        for (int round = 0; round < 5; ++round) {
            const int before = theme.themeIndex;
            theme.RandomTheme();
            ASSERT_NE(theme.themeIndex, before) << seed;
            // Collected only after the first pick, which is why 0 can be in the set.
            seen.insert(theme.themeIndex);
        }
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
    // A source stuck on the theme in use still ends, on another theme.
    GameTheme stuck(testing::Scripted({0}));
    stuck.RandomTheme();
    EXPECT_EQ(stuck.themeIndex, 1);
}

TEST(GameTheme, FadesMaterialsOverTwoSeconds) {
    GameTheme theme(testing::Scripted({2}));
    auto road = std::make_shared<Material>();
    auto plate = std::make_shared<Material>();
    plate->SetColor("_Color", Color(0.1f, 0.1f, 0.1f, 0.7f));
    // The materials join the lists before RandomTheme, which starts the fades on them. The test
    // keeps its own shared pointers to read the colours back.
    theme.roadShaderList.push_back(road);
    theme.platformShaderList.push_back(plate);
    theme.RandomTheme();
    const Color c = LevelGeneratorConfig::THEME_COLORS[2];
    // One second in, the blue must lie strictly between start and target, which rules out both a
    // jump and a fade that has not begun.
    for (int i = 0; i < 10; ++i) Tweens::Update(0.1f, 0.1f);
    const Color half = plate->GetColor("_Color");
    EXPECT_GT(half.b, 0.1f);
    EXPECT_LT(half.b, c.b * 1.3f);
    // Eleven steps bring the total to 2.1 s, so a float sum falling just short of 2 can't leave
    // the fade unfinished.
    for (int i = 0; i < 11; ++i) Tweens::Update(0.1f, 0.1f);
    const Color p = plate->GetColor("_Color");
    // Platforms get the theme colour with red, green and blue scaled by 1.3 and alpha left alone;
    // the road gets the plain colour with its alpha set to 0.4.
    EXPECT_NEAR(p.r, c.r * 1.3f, 1e-4f);
    EXPECT_NEAR(p.g, c.g * 1.3f, 1e-4f);
    EXPECT_NEAR(p.b, c.b * 1.3f, 1e-4f);
    EXPECT_NEAR(p.a, 1.0f, 1e-4f);  // the theme colour's own alpha
    const Color r = road->GetColor("_TintColor");
    EXPECT_NEAR(r.g, c.g, 1e-4f);
    EXPECT_NEAR(r.a, 0.4f, 1e-4f);
    EXPECT_EQ(theme.currentGameColor, c);
}

TEST(SongHolder, StarsFromStoredCount) {
    struct Case {
        std::optional<int> stored;
        int active;
        bool warns;
    };
    // Counts outside 0 to 3 are clamped and logged: 7 lights three stars, -4 none. A song with no
    // stored count also shows none, but without a warning.
    const std::vector<Case> cases = {{std::nullopt, 0, false}, {2, 2, false}, {3, 3, false},
                                     {7, 3, true},             {-4, 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or(-99));
        // Removed first so that a value left in the preferences can't pass for the missing-count
        // case, and again at the end for later tests.
        PlayerPrefs::DeleteKey("Night ParadeStars");
        if (c.stored) PlayerPrefs::SetInt("Night ParadeStars", *c.stored);
        LogCapture log;
        SongHolder holder;
        holder.SetSong({"Night Parade", 120, 0});
        EXPECT_EQ(holder.ActiveCount(), c.active);
        EXPECT_EQ(holder.songName, "Night Parade");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(holder.starColors[static_cast<size_t>(i)], i < c.active ? holder.activeStars : holder.inactiveStars);
        EXPECT_EQ(log.contains("stored stars"), c.warns);
        PlayerPrefs::DeleteKey("Night ParadeStars");
    }
}

// A 30 s round headless at 60 frames a second, steered by a bot that drags toward the
// lane of the platform the ball is hopping to.
TEST(PadLeapsGameManager, ThirtySecondRoundWithASteeringBot) {
    // Captured by reference in the callbacks, so these are declared before the manager and outlive
    // it.
    float now = 0.0f;
    int ended = 0, passed = 0;
    RoundHost host;
    host.endSong = [&] { ++ended; };
    host.boxPassed = [&] { ++passed; };
    PadLeapsGameManager::Setup setup;
    setup.random = testing::Seeded(21);
    setup.musicTime = [&] { return now; };
    setup.songLength = 30.0f;
    PadLeapsGameManager manager(PadLeapsLevelLoader::FromText("bot", LevelText(testing::ThirtySecondNotes())), setup,
                                host);
    EXPECT_EQ(PadLeapsGameManager::ins, &manager);
    // Comes before InitGame because platforms are placed by time multiplied by ball speed when the
    // window is first filled.
    manager.player.ChangeSpeed(manager.Level().speedOffset, 1.0f, 1.0f);
    manager.InitGame();
    ASSERT_EQ(manager.levelGenerator.Count(), 7u);
    manager.StartGame(2.7f);

    int playerNotes = 0;
    for (size_t i = 0; i < manager.Level().Count(); ++i) playerNotes += manager.Level().At(i)->mustHitSection;
    const float dt = 1.0f / 60;
    bool pressed = false;
    // Capped at 32 s of frames, so a 30 s song that fails to end stops the loop and is caught by
    // the check on songEnded.
    for (int frame = 0; frame < 60 * 32 && !manager.songEnded; ++frame) {
        // The clock moves first, so FrameStep already sees the time of the new frame.
        now += dt;
        PointerSample pointer;
        const Platform* to = manager.player.toPlatform;
        // Without a target the bot steers to the middle.
        const float targetX = to ? to->x : 0.0f;
        // True on the first frame only, which makes the whole round one unbroken drag.
        pointer.began = !pressed;
        pressed = true;
        // Dividing cancels the player's sensitivity: at 2.7, a platform at x 2.7 needs a ground
        // point at 1.0.
        pointer.groundHit = glm::vec3(targetX / manager.player.sensitivity, 0.0f, 0.0f);
        manager.FrameStep(dt, pointer);
    }
    EXPECT_TRUE(manager.songEnded);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(manager.player.isMoving);
    const Player& ball = manager.player;
    // The score has no other source than landings: it has to equal the sum of the points recorded
    // for each one.
    EXPECT_EQ(manager.score, std::accumulate(manager.landingPoints.begin(), manager.landingPoints.end(), 0));
    // Each platform passed is either a landing or a miss, and only landings add an entry to
    // landingPoints.
    EXPECT_EQ(ball.landings + ball.misses, passed);
    EXPECT_EQ(static_cast<int>(manager.landingPoints.size()), ball.landings);
    // Every player note up to the end of the song is a platform passed; the bot lands most.
    EXPECT_GE(passed, playerNotes - 2);
    // Whole-number arithmetic that multiplies first: with 50 passed the bound is 45, so 46
    // landings are needed.
    EXPECT_GT(ball.landings, passed * 9 / 10);
    EXPECT_GT(manager.perfectCount, 0);
}

// Every packaged chart, as the mode reads it, hops: a bot that steers to each target lands
// nearly every platform, and each platform keeps the minimum gap.
TEST(PadLeapsGameManager, PackagedChartsHopWell) {
    int charts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(files::ContentPath() / "Level")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".json" || stem.find("_events") != std::string::npos) continue;
        SCOPED_TRACE(stem);
        ++charts;
        auto level = std::make_unique<PadLeapsLevelLoader>(stem, stem);
        float last = 0.0f;
        // Takes the latest start over all notes, since file order need not be time order. It has
        // to run before the level is moved into the manager.
        for (size_t i = 0; i < level->Count(); ++i) last = std::max(last, level->At(i)->startTime);
        float now = 0.0f;
        PadLeapsGameManager::Setup setup;
        setup.random = testing::Seeded(3);
        setup.musicTime = [&] { return now; };
        setup.songLength = last + 1.0f;
        PadLeapsGameManager m(std::move(level), setup);
        m.player.ChangeSpeed(m.Level().speedOffset, 1.0f, 1.0f);
        m.InitGame();
        m.StartGame(LevelGeneratorConfig::DEFAULT_SENSITIVITY);
        bool pressed = false;
        float lastTime = -1.0f;
        while (!m.songEnded) {
            now += 1.0f / 60;
            PointerSample p;
            p.began = !pressed;
            pressed = true;
            const Platform* to = m.player.toPlatform;
            p.groundHit = glm::vec3((to ? to->x : 0.0f) / m.player.sensitivity, 0.0f, 0.0f);
            m.FrameStep(1.0f / 60, p);
            // One target lasts many frames, so a platform is compared only when its time changes.
            // Platforms without a note, such as the start one, are left out.
            if (to && to->noteData && to->timePlay != lastTime) {
                // The first note platform has no earlier one to measure from.
                if (lastTime >= 0.0f) {
                    ASSERT_GE(to->timePlay - lastTime, LevelGeneratorConfig::MIN_PLATFORM_GAP - 1e-4f);
                }
                lastTime = to->timePlay;
            }
        }
        const int passed = m.player.landings + m.player.misses;
        // Keeps the ratio below from passing on a round where hardly anything was hopped.
        EXPECT_GT(passed, 20);
        // Nine in ten without division: 27 of 30 just passes, as 270 is not less than 270.
        EXPECT_GE(m.player.landings * 10, passed * 9) << m.player.landings << " of " << passed;
    }
    EXPECT_GT(charts, 0);
}

}  // namespace
}  // namespace nf::padleaps
