// Chart actions in the round: reading their values, zooms, scroll speed, shakes, figure
// changes, animations, lyrics, the figure and object focus, beats and time skips.
#include <clocale>
#include <cmath>
#include <limits>

#include "engine/anim/animator.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "gameplay/chart_actions.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/text_animation.hpp"
#include "round_fixture.hpp"
#include "support/figure_animator.hpp"

namespace nf::test {
namespace {

namespace ca = chart_actions;
using music::TriggerType;
// One frame at 60 frames per second, used both as the step length and as the unit of timing
// tolerances.
constexpr float kFrame = 1.0f / 60.0f;

// ---- reading the values (plain text) ----

TEST(ChartActionValues, CameraZoomDefaultsAndRefusals) {
    // Empty text means the default zooms, not a refusal. The camera default is 0.03, since 1 /
    // 1.03 = 0.97087, and the stage default is slightly negative, about -0.0141.
    const auto empty = ca::ReadCameraZoom("", "");
    ASSERT_TRUE(empty);
    EXPECT_NEAR(1.0f + empty->StageZoom(), 0.98587f, 1e-5f);
    EXPECT_NEAR(1.0f / (empty->camera + 1.0f), 0.97087f, 1e-5f);
    struct Case {
        const char* v1;
        const char* v2;
        bool usable;
    };
    // Outer spaces are ignored and an empty side takes its default, but one bad side refuses the
    // pair. A comma decimal, nan and inf are refused, and so is a camera zoom of -1.
    const Case cases[] = {{"0.1", "0.2", true}, {" 0.1 ", "", true}, {"abc", "", false}, {"", "x", false},
                          {"0,1", "", false},   {"", "-1", false},   {"nan", "", false}, {"", "inf", false}};
    for (const Case& c : cases) EXPECT_EQ(ca::ReadCameraZoom(c.v1, c.v2).has_value(), c.usable) << c.v1 << "|" << c.v2;
}

TEST(ChartActionValues, StageScaleAndCameraSize) {
    // The first argument is one plus the zoom and the second the base scale: zoom 0.5 on base 2
    // gives 3. A negative factor divides by its magnitude instead, so -2 on base 1 gives 0.5.
    EXPECT_FLOAT_EQ(ca::StageScale(1.5f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(ca::StageScale(-2.0f, 1.0f), 0.5f);   // zoom -3 halves the stage
    EXPECT_FLOAT_EQ(ca::StageScale(0.0f, 1.0f), 0.0f);    // zoom -1: scale 0
    EXPECT_FLOAT_EQ(*ca::CameraSize(4.0f, 0.0f), 4.0f);   // zoom 0 is the base size
    EXPECT_FALSE(ca::CameraSize(4.0f, -1.0f));            // would divide by zero
    EXPECT_FALSE(ca::CameraSize(4.0f, -2.0f));            // would turn the view upside down
    EXPECT_FALSE(ca::CameraSize(4.0f, 7.7e17f));          // would shrink the view to nothing
    // A large zoom is still accepted: 4 / 1000 leaves a view of 0.004.
    EXPECT_TRUE(ca::CameraSize(4.0f, 999.0f));
    EXPECT_FALSE(ca::CameraSize(4.0f, std::numeric_limits<float>::quiet_NaN()));
}

// The two readers differ on purpose in these expectations. A figure change needs the exact
// lower-case word and passes numbers through, so "7" stays 7. An animation ignores case and outer
// spaces, and sends unknown text to role 1. Note that "1" is the opponent for a change but role 0
// for an animation.
TEST(ChartActionValues, RolesOfFigureChangesAndAnimations) {
    struct Case {
        const char* text;
        int change;
        int animation;
    };
    const Case cases[] = {{"pal", 2, 2},     {"companion", 2, 2}, {"rival", 1, 1}, {"opponent", 1, 1},
                          {"Rival", 0, 1},   {"hero", 0, 0},      {"player", 0, 0}, {"PAL ", 0, 2},
                          {"1", 1, 0},       {"2", 2, 2},         {"0", 0, 1},      {"7", 7, 1},
                          {"anyone", 0, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ca::CharacterRole(c.text), c.change) << c.text;
        EXPECT_EQ(ca::AnimationRole(c.text), c.animation) << c.text;
    }
}

TEST(ChartActionValues, ShakeValuesAreReadInvariantly) {
    // A device with a comma as its decimal separator reads the same numbers.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the string behind the returned pointer.
    const std::string saved = old ? old : "C";
    // Where this locale is not installed the call changes nothing; the expected numbers are the
    // same either way.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    struct Case {
        const char* text;
        bool hasComma;
        float duration, intensity;
        bool runs;
    };
    // A comma is what makes a value readable at all; a part that is not a number then reads as 0.
    // A shake runs only with a positive duration and a nonzero intensity, which may be negative.
    // 600 seconds still runs, while 5e14 does not.
    const Case cases[] = {{"0.5,0.2", true, 0.5f, 0.2f, true}, {" 1 , -0.3 ", true, 1.0f, -0.3f, true},
                          {"0,0.2", true, 0.0f, 0.2f, false},  {"0.5,0", true, 0.5f, 0.0f, false},
                          {"0.5,abc", true, 0.5f, 0.0f, false}, {"5e14,0.5", true, 5e14f, 0.5f, false},
                          {"600,0.5", true, 600.0f, 0.5f, true}, {"", false, 0, 0, false},
                          {"0.5", false, 0, 0, false},
                          {"0,5,2", true, 0.0f, 5.0f, false},  // a comma decimal is two values
                          {"abc,0.2", true, 0.0f, 0.2f, false}, {"0.5,", true, 0.5f, 0.0f, false}};
    for (const Case& c : cases) {
        const auto s = ca::ReadShake(c.text);
        ASSERT_EQ(s.has_value(), c.hasComma) << c.text;
        if (!s) continue;
        EXPECT_FLOAT_EQ(s->duration, c.duration) << c.text;
        EXPECT_FLOAT_EQ(s->intensity, c.intensity) << c.text;
        EXPECT_EQ(s->Runs(), c.runs) << c.text;
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(ChartActionValues, ScrollSpeedValuesAndRefusedTargets) {
    // Unreadable text falls back to factor 1 and duration 0, which leaves the speed as it is.
    const auto s = ca::ReadScrollSpeed("x", "y");
    EXPECT_FLOAT_EQ(s.factor, 1.0f);
    EXPECT_FLOAT_EQ(s.duration, 0.0f);
    EXPECT_FLOAT_EQ(*ca::ScrollTarget(6.25f, 2.0f), 12.5f);
    for (float f : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(ca::ScrollTarget(6.25f, f)) << f;
}

// ---- in the round ----

class ChartEventRoundTest : public RoundTest {
protected:
    std::vector<LogEntry> logs;
    // The id returned by AddSink, needed to remove the same sink again.
    int sink = -1;

    void SetUp() override {
        RoundTest::SetUp();
        // The sink captures this fixture, so it must not outlive it; TearDown removes it before
        // the base class cleans up.
        sink = Debug::AddSink([this](const LogEntry& e) { logs.push_back(e); });
    }
    void TearDown() override {
        Debug::RemoveSink(sink);
        RoundTest::TearDown();
    }

    // Brings a round to a settled playing state. The extra 120 frames keep the opening zoom from
    // mixing with the scales a test measures, and the log is cleared last so that checks see only
    // what the test causes.
    void Play() {
        Load(MakeChart(Singles(8, 20.0f, 0.5f)));
        StepUntilPlaying();
        ASSERT_TRUE(gc->isPlaying());
        ASSERT_TRUE(gc->mapData);
        h->Step(120);  // past the start zoom
        logs.clear();
    }

    // Hands the event straight to the round, so its effect starts now and does not depend on chart
    // time.
    void Fire(TriggerType type, const std::string& v1, const std::string& v2) {
        music::NoteEventItem item;
        item.triggerType = type;
        item.mappingEventData1 = v1;
        item.mappingEventData2 = v2;
        gc->HandleEvent(item);
    }

    // Needs the whole text and the level to match, so spacing and spelling in the expected
    // messages count.
    bool Logged(const std::string& text, LogLevel level) const {
        for (const LogEntry& e : logs)
            if (e.text == text && e.level == level) return true;
        return false;
    }
    bool LoggedAt(LogLevel level) const {
        for (const LogEntry& e : logs)
            if (e.level == level) return true;
        return false;
    }

    // Creates the figure under the stage object but assigns it to no slot; the test does that
    // itself.
    Character* Figure(const std::string& name, const std::vector<std::string>& poses = FourDirectionPoses()) {
        return MakeFigure(name, gc->mapData->gameObject(), poses);
    }

    // The stage is ready but the round has not started: no focus switches on its own.
    void Hold() { LoadHeld(MakeChart(Singles(4, 3.0f, 0.5f))); }

    Transform* Stage() { return gc->mapData->transform(); }
    Camera* Cam() { return gc->mainCamera.get(); }
    // Focusing a figure moves the background, not the camera, so the focus tests read this value.
    float BackgroundX() { return gc->background->transform()->position().x; }
};

TEST_F(ChartEventRoundTest, EmptyCameraZoomScalesStageAndCameraOverOneBeat) {
    Play();
    // Zooms are measured from the base values, not from whatever scale the stage has at the
    // moment.
    const float base = gc->baseMapScale, size = gc->baseCameraSize;
    const float beat = 60.0f / 120.0f;  // the chart's tempo
    Fire(TriggerType::Add_Camera_Zoom, "", "");
    // About 15 frames, half of the 0.5 second beat.
    h->Step(static_cast<int>(beat / 2.0f / kFrame), kFrame);
    EXPECT_GT(std::fabs(Stage()->localScale().x - 0.98587f * base), 1e-4f);  // still on its way
    // Another beat and two spare frames, so rounding in the frame count cannot leave the tween
    // unfinished.
    h->Step(static_cast<int>(beat / kFrame) + 2, kFrame);
    EXPECT_NEAR(Stage()->localScale().x, 0.98587f * base, 1e-4f);
    EXPECT_NEAR(Cam()->orthographicSize, size / 1.03f, 1e-4f);
}

TEST_F(ChartEventRoundTest, ZoomRefusalsKeepStageAndCamera) {
    Play();
    const float scale = Stage()->localScale().x, size = Cam()->orthographicSize;
    struct Case {
        const char* v1;
        const char* v2;
    };
    // In the last two cases the stage value is fine, yet the stage must stay put as well: the
    // event is refused as a whole.
    for (const Case& c : {Case{"abc", ""}, Case{"", "-1"}, Case{"", "1,5"}}) {
        logs.clear();
        Fire(TriggerType::Add_Camera_Zoom, c.v1, c.v2);
        h->Step(60);
        EXPECT_TRUE(LoggedAt(LogLevel::Error)) << c.v1 << "|" << c.v2;
        EXPECT_FLOAT_EQ(Stage()->localScale().x, scale);
        EXPECT_FLOAT_EQ(Cam()->orthographicSize, size);
    }
    // A direct call accepts a zoom below -1 for the stage: the factor is -2, so the base scale is
    // halved.
    gc->SetMapZoom(-3.0f, 0.0f);
    h->Step(2);
    EXPECT_FLOAT_EQ(Stage()->localScale().x, gc->baseMapScale * 0.5f);
}

TEST_F(ChartEventRoundTest, CameraZoomDividesTheBaseSizeAndRefusesMinusOne) {
    // The animation tool's way in: straight to SetCameraZoom.
    Hold();
    const float base = gc->baseCameraSize;
    ASSERT_GT(base, 0.0f);
    struct Case {
        float zoom;
        float size;  // expected size; < 0: unchanged
        bool error;
    };
    // The size is the base divided by one plus the zoom, so -0.5 doubles the view. The last two
    // cases must log an error and leave the size alone.
    const Case cases[] = {{0.0f, base, false},        {1.0f, base / 2.0f, false}, {0.03f, base / 1.03f, false},
                          {-0.5f, base * 2.0f, false}, {-1.0f, -1.0f, true},       {std::nanf(""), -1.0f, true}};
    for (const Case& c : cases) {
        // Each case starts from base / 1.25, so a refused zoom can be told apart from a reset to
        // the base size.
        gc->SetCameraZoom(0.25f, 0.0f);
        const float before = Cam()->orthographicSize;
        logs.clear();
        gc->SetCameraZoom(c.zoom, 0.0f);
        const float expect = c.size < 0.0f ? before : c.size;
        EXPECT_NEAR(Cam()->orthographicSize, expect, 1e-4f) << c.zoom;
        EXPECT_EQ(LoggedAt(LogLevel::Error), c.error) << c.zoom;
    }
    // Over time: halfway through one second the size is on its way.
    gc->SetCameraZoom(0.0f, 0.0f);
    gc->SetCameraZoom(1.0f, 1.0f);
    h->Step(30, kFrame);
    // Only the bounds are checked midway, so the test does not depend on the easing curve.
    EXPECT_LT(Cam()->orthographicSize, base);
    EXPECT_GT(Cam()->orthographicSize, base / 2.0f);
    // 70 frames in total, past the 60 that one second takes.
    h->Step(40, kFrame);
    EXPECT_NEAR(Cam()->orthographicSize, base / 2.0f, 1e-4f);
}

TEST_F(ChartEventRoundTest, ScrollSpeedAtOnceAndOverASecond) {
    Play();
    // Fixes the starting speed, which the expected message and the targets below are built on.
    gc->ChangeSpeed(6.25f);
    Fire(TriggerType::Change_Scroll_Speed, "2", "0");
    // The message has no space before "in", and the comparison is exact.
    EXPECT_TRUE(Logged("Change scroll speed from 6.25 to 12.5in 0", LogLevel::Info));
    EXPECT_FLOAT_EQ(gc->boxSpeed, 12.5f);
    // The travel time must follow the speed, or boxes would cover the distance at one speed while
    // being timed for another.
    EXPECT_FLOAT_EQ(gc->timeMoving, gc->distanceMoving / 12.5f);

    gc->ChangeSpeed(6.25f);
    Fire(TriggerType::Change_Scroll_Speed, "2", "1");
    h->Step(30, kFrame);
    // Halfway the speed is 9.375. The tolerance of about 0.21 equals two frames of change, as each
    // frame adds 6.25 / 60.
    EXPECT_NEAR(gc->boxSpeed, 6.25f * 1.5f, 6.25f * 2.0f * kFrame);
    h->Step(40, kFrame);
    EXPECT_FLOAT_EQ(gc->boxSpeed, 12.5f);
    EXPECT_FLOAT_EQ(gc->timeMoving, gc->distanceMoving / 12.5f);
}

TEST_F(ChartEventRoundTest, ScrollSpeedFactorsThatStopOrBreakTheBoxesAreRefused) {
    Play();
    gc->ChangeSpeed(6.25f);
    const float moving = gc->timeMoving;
    for (const char* factor : {"0", "-1", "NaN", "nan", "inf"}) {
        for (const char* duration : {"0", "1"}) {
            Fire(TriggerType::Change_Scroll_Speed, factor, duration);
            // Longer than the one second duration, so a change applied late would show too.
            h->Step(70, kFrame);
            EXPECT_FLOAT_EQ(gc->boxSpeed, 6.25f) << factor << " in " << duration;
            EXPECT_FLOAT_EQ(gc->timeMoving, moving);
        }
    }
    EXPECT_TRUE(LoggedAt(LogLevel::Warning));
}

TEST_F(ChartEventRoundTest, ShakeWithAnEmptyCameraValueShakesTheStageThenLogsAnError) {
    Play();
    Fire(TriggerType::Screen_Shake, "0.5,0.2", "");
    // The stage's value is handled first, so its shake is already running when the empty camera
    // value raises the error.
    EXPECT_TRUE(Tweens::IsTweeningTarget(Stage()));
    EXPECT_FALSE(Tweens::IsTweeningTarget(Cam()->transform()));
    EXPECT_TRUE(LoggedAt(LogLevel::Error));
    // Read before any frame is stepped, as the position the shake must return to.
    const glm::vec3 rest = Stage()->localPosition();
    h->Step(6, kFrame);
    EXPECT_GT(glm::length(Stage()->localPosition() - rest), 0.0f);
    // 46 frames in total, about 0.77 seconds, so the half second shake is over.
    h->Step(40, kFrame);
    EXPECT_NEAR(glm::length(Stage()->localPosition() - rest), 0.0f, 1e-5f);  // back where it was

    logs.clear();
    Fire(TriggerType::Screen_Shake, "nocomma", "0.5,0.2");  // stops at the stage's value
    EXPECT_TRUE(LoggedAt(LogLevel::Error));
    EXPECT_FALSE(Tweens::IsTweeningTarget(Cam()->transform()));
    // A duration of 0 is readable but does not run, so unlike a missing comma it does not keep the
    // camera's value from being used.
    Fire(TriggerType::Screen_Shake, "0,0.2", "0.5,0.2");  // the stage is skipped, the camera shakes
    EXPECT_FALSE(Tweens::IsTweeningTarget(Stage()));
    EXPECT_TRUE(Tweens::IsTweeningTarget(Cam()->transform()));
}

TEST_F(ChartEventRoundTest, ObjectFocusFollowsTwoSecondsFromArrivalAndReturnsInHalfASecond) {
    Play();
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->SetPosition({3.0f, 2.0f, 0.0f});
    gc->FocusObject(target);
    gc->SetTimeCameraFocusObject(2.0f);
    const float focusTimer = gc->focusTimer;
    // The cast selects the pointer overload. An unchanged timer shows that the call did not
    // restart the figure focus.
    gc->FocusCharacter(static_cast<Character*>(nullptr));  // ignored while an object is focused
    EXPECT_FLOAT_EQ(gc->focusTimer, focusTimer);
    const float arrival = SecondsUntil([&] { return gc->isFocusObjectArrived; });
    // The allowance of 2.5 frames covers changes that are seen only at frame ends.
    EXPECT_NEAR(arrival, 0.5f, 2.5f * kFrame);
    target->transform()->SetPosition({2.0f, 1.0f, 0.0f});  // moves: the camera follows
    h->Step(2, kFrame);
    EXPECT_NEAR(Cam()->transform()->position().x, 2.0f, 1e-5f);
    // The target sits at z 0, but the camera keeps its own depth.
    EXPECT_FLOAT_EQ(Cam()->transform()->position().z, -10.0f);
    const float following = SecondsUntil([&] { return !gc->isFocusingObject; });
    // The two frames stepped above already belong to the two seconds of following, so they are
    // added back.
    EXPECT_NEAR(following + 2.0f * kFrame, 2.0f, 2.5f * kFrame);
    // The time goes back to -1 once the focus ends.
    EXPECT_FLOAT_EQ(gc->focusObjectTime, -1.0f);
    // The camera rests at the origin in x and y; z is left out because it stays at -10.
    const float back = SecondsUntil([&] { return glm::length(glm::vec2(Cam()->transform()->position())) < 1e-4f; });
    EXPECT_NEAR(back, 0.5f, 2.5f * kFrame);
}

TEST_F(ChartEventRoundTest, FocusFramesTheFigureFromItsInnerSideAndTheLockCentres) {
    Hold();
    MapData* stage = gc->GetMapData();
    Character* hero = stage->myPlayer.get();  // stands on the right
    Character* rival = stage->opPlayer.get();
    ASSERT_GT(hero->GetCenterPosition().x, rival->GetCenterPosition().x);
    gc->FocusCharacter(hero);
    // Read before stepping, because the figure moves along with the background. A left anchor at x
    // 2 would need the background at -2.
    const float expectHero = -hero->GetLeftPosition().x;  // its left anchor comes to the middle
    h->Step(40, kFrame);
    EXPECT_NEAR(BackgroundX(), expectHero, 1e-3f);
    gc->FocusCharacter(rival);
    h->Step(40, kFrame);
    // The rival stands on the left, so its inner side is the right anchor.
    EXPECT_NEAR(rival->GetRightPosition().x, 0.0f, 1e-3f);
    // Locking recentres the view by itself, without another focus call.
    gc->LockFocusCharacter();
    h->Step(40, kFrame);
    EXPECT_NEAR(BackgroundX(), 0.0f, 1e-4f);
    gc->FocusCharacter(hero);  // held in the centre while locked
    h->Step(40, kFrame);
    EXPECT_NEAR(BackgroundX(), 0.0f, 1e-4f);
    gc->UnlockFocusCharacter();
    // Must end at the same place as the focus by pointer above.
    gc->FocusCharacter(StageSlot::MyPlayer);  // the chart's way in: by slot
    h->Step(40, kFrame);
    EXPECT_NEAR(BackgroundX(), expectHero, 1e-3f);
}

TEST_F(ChartEventRoundTest, ChangeCharacterSwapsInTheAlternativeByName) {
    Play();
    Character* op = Figure("Rival");
    Character* alt = Figure("RivalAlt");
    // Hidden beforehand, so the later check that it is active proves the swap switched it on.
    alt->gameObject()->SetActive(false);
    gc->mapData->opPlayer = op;
    gc->mapData->opPlayers = {alt};
    // An unusual alpha, so the test can see it move to the new figure while the old one drops to
    // 0.
    op->gameObject()->GetComponent<SpriteRenderer>()->color.a = 0.6f;

    Fire(TriggerType::Change_Character, "rival", "Rival");  // the current one: nothing
    EXPECT_TRUE(Logged("Auto Change_Character: rival to Rival Char type 1", LogLevel::Info));
    EXPECT_EQ(gc->mapData->opPlayer.get(), op);

    Fire(TriggerType::Change_Character, "rival", "nobody");
    EXPECT_TRUE(Logged("Can not find character name nobody", LogLevel::Info));
    EXPECT_EQ(gc->mapData->opPlayer.get(), op);

    // The name is matched without regard to case or outer spaces, but the message keeps the raw
    // text, hence its double spaces.
    Fire(TriggerType::Change_Character, "rival", " rivalALT ");
    EXPECT_TRUE(Logged("Auto Change_Character: rival to  rivalALT  Char type 1", LogLevel::Info));
    EXPECT_EQ(gc->mapData->opPlayer.get(), alt);
    EXPECT_TRUE(alt->gameObject()->activeSelf());
    EXPECT_FALSE(op->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(alt->gameObject()->GetComponent<SpriteRenderer>()->color.a, 0.6f);
    EXPECT_FLOAT_EQ(op->gameObject()->GetComponent<SpriteRenderer>()->color.a, 0.0f);
    // The new figure keeps its place at index 0 and the old one is appended, so it can be swapped
    // back in later.
    ASSERT_EQ(gc->mapData->opPlayers.size(), 2u);  // the old one joined the list
    EXPECT_EQ(gc->mapData->opPlayers[1].get(), op);

    gc->mapData->companionPlayer = Handle<Character>();
    Fire(TriggerType::Change_Character, "pal", "Rival");  // no companion on the stage: nothing
    EXPECT_EQ(gc->mapData->companionPlayer.get(), nullptr);
}

TEST_F(ChartEventRoundTest, PlayAnimationFindsTheRoleAndLyricsFindTheirText) {
    Play();
    Character* pal = Figure("Pal", {"Cheer"});
    gc->mapData->companionPlayer = pal;
    // The trailing space and capitals still find the companion, as animation roles are read
    // loosely.
    Fire(TriggerType::Play_Animation, "Cheer", "PAL ");
    EXPECT_TRUE(Logged("Anim to play: Cheer charcter PAL ", LogLevel::Info));
    EXPECT_FALSE(LoggedAt(LogLevel::Warning));
    // The animator needs a frame before it reports the new state.
    h->Step(1);
    EXPECT_EQ(pal->animator->GetCurrentAnimatorStateInfo(0).name, "Cheer");
    gc->mapData->opPlayer = Handle<Character>();
    // For animations "0" means role 1, whose slot was emptied just above.
    Fire(TriggerType::Play_Animation, "Cheer", "0");  // the opponent role: none on this stage
    EXPECT_TRUE(Logged("Can not find character to play animation", LogLevel::Warning));

    logs.clear();
    // The stage has no text component yet, so the lyric ends in a warning.
    Fire(TriggerType::Lyric, "", "la la");
    EXPECT_TRUE(Logged("Can not find TextAnimation component InGameShowText", LogLevel::Warning));
    SceneObject* first = SceneObject::Create("First", gc->mapData->gameObject());
    // Created before the other text and inactive, so the fallback below shows that the search
    // keeps to stage order and does not skip hidden objects.
    first->SetActive(false);
    TextAnimation* a = first->AddComponent<TextAnimation>();
    SceneObject* words = SceneObject::Create("Words", gc->mapData->gameObject());
    TextAnimation* b = words->AddComponent<TextAnimation>();
    // A path that resolves wins over the earlier component.
    Fire(TriggerType::Lyric, "Words", "by path");
    EXPECT_EQ(b->lastText, "by path");
    // An unknown path falls back to the first text component on the stage.
    Fire(TriggerType::Lyric, "Missing/Path", "first one");
    EXPECT_EQ(a->lastText, "first one");  // inactive ones count
}

TEST_F(ChartEventRoundTest, ListenerHookRunsWhateverTheAction) {
    Play();
    int hooked = 0;
    music::NoteEventItem item;
    item.triggerType = TriggerType::None;
    item.onTrigger.AddListener([&] { ++hooked; });
    gc->HandleEvent(item);
    item.triggerType = TriggerType::Add_Camera_Zoom;
    // The zoom is refused for this value, yet the listener must still be called, making two calls
    // in all.
    item.mappingEventData1 = "bad";
    gc->HandleEvent(item);
    EXPECT_EQ(hooked, 2);
}

// One figure fills the opponent slot, an entry in its list and the companion slot, so a single
// trigger shows that duplicates are dropped. The alternative in the list is reached as well.
TEST_F(ChartEventRoundTest, BeatsReachEachFigureOnceAndStopAfterRemoveTick) {
    Play();
    Character* me = Figure("Me");
    Character* op = Figure("Op");
    Character* alt = Figure("OpAlt");
    gc->mapData->myPlayer = me;
    gc->mapData->opPlayer = op;
    gc->mapData->opPlayers = {op, alt};
    gc->mapData->companionPlayer = op;  // the companion is the opponent too
    // Drops and rebuilds the registration so that it reflects the slots just changed.
    gc->RemoveTick(gc->mapData.get());
    gc->AddTick(gc->mapData.get());
    // Clears triggers fired during setup, so each count below comes from a single beat.
    me->firedTriggers.clear();
    op->firedTriggers.clear();
    alt->firedTriggers.clear();
    gc->GetBeatEvent()->Raise(120);
    EXPECT_EQ(me->firedTriggers.size(), 1u);
    EXPECT_EQ(op->firedTriggers.size(), 1u);
    EXPECT_EQ(alt->firedTriggers.size(), 1u);
    gc->RemoveTick(gc->mapData.get());
    // The count stays at 1 because a removed figure no longer hears the beat.
    gc->GetBeatEvent()->Raise(120);
    EXPECT_EQ(me->firedTriggers.size(), 1u);
    EXPECT_TRUE(gc->listTick.empty());
}

}  // namespace
}  // namespace nf::test
