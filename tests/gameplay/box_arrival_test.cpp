// Every box reaches the perfect line on its due music time, whatever the frame time: boxes
// spawned before the music starts, during play, and those in flight after a revival.
//
// The arrival is measured, not predicted: after each frame the test reads every box's world
// height and the music's play time, and where a box crossed the line between two frames it
// interpolates the music time of the crossing.
#include <unordered_map>

#include "gameplay/round_timing.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

using GS = GameController::GameState;

struct Arrival {
    float noteStart;
    float musicTime;  // interpolated music time of the crossing
    bool spawnedBeforeMusic;
    bool spawnedBeforeRevival;
    bool afterRevival;
};

// Follows every box from frame to frame and records its crossings of the perfect line.
class ArrivalRecorder {
public:
    void Sample(GameController& gc, float perfectY, bool revived) {
        const float music = gc.musicController->GetPlayTime();
        const bool musicOn = gc.musicController->IsPlaying();
        gc.ForEachActiveBox([&](BoxBase* b) {
            const float y = b->transform()->position().y;
            auto it = tracks_.find(b->boxID);
            if (it == tracks_.end() || it->second.noteStart != b->noteStartTime) {
                tracks_[b->boxID] = {y, music, musicOn, b->noteStartTime, !musicOn, !revived};
                return;
            }
            Track& t = it->second;
            if (t.musicOn && musicOn && t.y > perfectY && y <= perfectY) {
                const float f = (t.y - perfectY) / (t.y - y);
                arrivals.push_back({t.noteStart, t.music + f * (music - t.music), t.spawnedBeforeMusic,
                                    t.spawnedBeforeRevival, revived});
            }
            t.y = y;
            t.music = music;
            t.musicOn = musicOn;
        });
    }

    std::vector<Arrival> arrivals;

private:
    struct Track {
        float y, music;
        bool musicOn;
        float noteStart;
        bool spawnedBeforeMusic, spawnedBeforeRevival;
    };
    std::unordered_map<int, Track> tracks_;
};

class BoxArrivalTest : public RoundTest {};

TEST_F(BoxArrivalTest, EveryBoxMeetsTheLineOnItsMusicTimeAtAnyFrameRate) {
    for (const float fps : {60.0f, 30.0f, 10.0f}) {
        SCOPED_TRACE(fps);
        const float dt = 1.0f / fps;
        GameController::notDie = true;  // untouched boxes cost no health: nothing but the revival ends play
        Load(MakeChart(Singles(48, 0.05f, 0.25f)));
        StepUntilPlaying(600, dt);
        ASSERT_TRUE(gc->isPlaying());

        ArrivalRecorder rec;
        const float perfectY = PerfectY();
        bool revived = false;
        for (int frame = 0; frame < static_cast<int>(30.0f * fps); ++frame) {
            if (gc->gameState == GS::PRE_GAME_OVER) break;
            if (!revived && gc->isPlaying() && gc->musicController->GetPlayTime() >= 5.0f) {
                gc->PreGameOver();  // the health bar's empty event
                ASSERT_EQ(gc->gameState, GS::GAME_OVER);
                gc->Revival(false);
                revived = true;
            }
            h->Step(1, dt);
            rec.Sample(*gc, perfectY, revived);
        }
        ASSERT_TRUE(revived);

        int beforeMusic = 0, duringPlay = 0, inFlightAfterRevival = 0;
        for (const Arrival& a : rec.arrivals) {
            SCOPED_TRACE(a.noteStart);
            EXPECT_NEAR(a.musicTime, round_timing::DueMusicTime(a.noteStart), 0.001f);
            if (a.spawnedBeforeMusic && !a.afterRevival) ++beforeMusic;
            if (!a.spawnedBeforeMusic && !a.afterRevival) ++duringPlay;
            if (a.afterRevival && a.spawnedBeforeRevival) ++inFlightAfterRevival;
        }
        EXPECT_GT(beforeMusic, 0);
        EXPECT_GT(duringPlay, 0);
        EXPECT_GT(inFlightAfterRevival, 0);
        SetUp();
    }
}

TEST_F(BoxArrivalTest, AHoldBeforeTheMusicStartsKeepsTheEarlyBoxesOnTime) {
    struct Case {
        const char* name;
        void (GameController::*hold)();
        void (GameController::*resume)();
    };
    // The pause button (a 3 s count-in follows, then the music) and the tutorial's hold (the
    // music plays at once when the tutorial lets go).
    const Case cases[] = {{"pause", &GameController::PauseGame, &GameController::ResumeGame},
                          {"tutorial", &GameController::PauseTutorial, &GameController::ResumeTutorial}};
    for (const Case& c : cases)
        for (const float fps : {60.0f, 10.0f}) {
            SCOPED_TRACE(testing::Message() << c.name << " at " << fps << " fps");
            const float dt = 1.0f / fps;
            GameController::notDie = true;  // untouched boxes cost no health
            Load(MakeChart(Singles(16, 0.05f, 0.25f)));
            StepUntilPlaying(600, dt);
            for (int i = 0; i < static_cast<int>(0.5f * fps); ++i) h->Step(1, dt);  // inside the run-up
            ASSERT_FALSE(gc->musicController->IsPlaying());
            ASSERT_FALSE(ActiveBoxes().empty());
            (gc->*c.hold)();
            h->Step(static_cast<int>(2.0f * fps), dt);
            (gc->*c.resume)();
            ArrivalRecorder rec;
            const float perfectY = PerfectY();
            for (int frame = 0; frame < static_cast<int>(12.0f * fps); ++frame) {
                h->Step(1, dt);
                rec.Sample(*gc, perfectY, false);
            }
            int early = 0;
            for (const Arrival& a : rec.arrivals) {
                SCOPED_TRACE(a.noteStart);
                EXPECT_NEAR(a.musicTime, round_timing::DueMusicTime(a.noteStart), 0.001f);
                if (a.noteStart < gc->timeMoving) ++early;
            }
            EXPECT_GT(early, 0);
            EXPECT_EQ(rec.arrivals.size(), 16u);
            SetUp();
        }
}

TEST_F(BoxArrivalTest, PlayersNoteDelayMovesEveryArrivalByItsMilliseconds) {
    SettingStore::setTimeNoteDelay(static_cast<float>(50));
    Load(MakeChart(Singles(12, 0.05f, 0.25f)));
    StepUntilPlaying(600, 0.1f);
    ArrivalRecorder rec;
    const float perfectY = PerfectY();
    for (int frame = 0; frame < 80; ++frame) {
        h->Step(1, 0.1f);
        rec.Sample(*gc, perfectY, false);
    }
    ASSERT_FALSE(rec.arrivals.empty());
    for (const Arrival& a : rec.arrivals)
        EXPECT_NEAR(a.musicTime, a.noteStart + GameConstants::MUSIC_DELAY_TIME + GameConstants::NOTE_DELAY_TIME + 0.05f,
                    0.001f);
}

}  // namespace
}  // namespace nf::test
