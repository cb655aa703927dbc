// The round's camera on the fixture stage: zoom (and the zoom that has no size), character
// focus and its lock, object focus with its follow time, the shakes and their values.
#include "engine/tween/tween.hpp"
#include "gameplay/map_data.hpp"
#include "gameplay/round_shake.hpp"
#include "round_fixture.hpp"

namespace nf::test {
namespace {

class RoundCameraTest : public RoundTest {
protected:
    void Ready() {
        LoadHeld(MakeChart(Singles(4, 3.0f, 0.5f)));
    }
    Camera* Cam() { return gc->mainCamera.get(); }
    float BackgroundX() { return gc->background->transform()->position().x; }
};

TEST_F(RoundCameraTest, ZoomDividesTheBaseSizeAndRefusesMinusOne) {
    Ready();
    const float base = gc->baseCameraSize;
    ASSERT_GT(base, 0.0f);
    struct Case {
        float zoom;
        float size;   // expected size; < 0: unchanged
        bool error;
    };
    const Case cases[] = {{0.0f, base, false}, {1.0f, base / 2.0f, false}, {0.03f, base / 1.03f, false},
                          {-0.5f, base * 2.0f, false}, {-1.0f, -1.0f, true}, {std::nanf(""), -1.0f, true}};
    for (const Case& c : cases) {
        gc->SetCameraZoom(0.25f, 0.0f);
        const float before = Cam()->orthographicSize;
        h->log.clear();
        gc->SetCameraZoom(c.zoom, 0.0f);
        const float expect = c.size < 0.0f ? before : c.size;
        EXPECT_NEAR(Cam()->orthographicSize, expect, 1e-4f) << c.zoom;
        EXPECT_EQ(h->log.contains("gives no camera size"), c.error) << c.zoom;
    }
    // Over time: halfway through one second the size is on its way.
    gc->SetCameraZoom(0.0f, 0.0f);
    gc->SetCameraZoom(1.0f, 1.0f);
    h->Step(30, 1.0f / 60.0f);
    EXPECT_LT(Cam()->orthographicSize, base);
    EXPECT_GT(Cam()->orthographicSize, base / 2.0f);
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(Cam()->orthographicSize, base / 2.0f, 1e-4f);
}

TEST_F(RoundCameraTest, FocusFramesTheCharacterFromItsInnerSideAndTheLockCentres) {
    Ready();
    MapData* stage = gc->GetMapData();
    Character* hero = stage->myPlayer.get();   // stands on the right
    Character* rival = stage->opPlayer.get();
    ASSERT_GT(hero->GetCenterPosition().x, rival->GetCenterPosition().x);
    gc->FocusCharacter(hero);
    const float expectHero = -hero->GetLeftPosition().x;   // its left anchor comes to the middle
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(BackgroundX(), expectHero, 1e-3f);
    gc->FocusCharacter(rival);
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(rival->GetRightPosition().x, 0.0f, 1e-3f);
    gc->LockFocusCharacter();
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(BackgroundX(), 0.0f, 1e-4f);
    gc->FocusCharacter(hero);   // held in the centre while locked
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(BackgroundX(), 0.0f, 1e-4f);
    gc->UnlockFocusCharacter();
    gc->FocusCharacter(hero);
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(BackgroundX(), expectHero, 1e-3f);
}

TEST_F(RoundCameraTest, ObjectFocusFollowsForItsTimeThenReturns) {
    // The follow step is part of the playing round's frame.
    LoadHeld(MakeChart(Singles(4, 8.0f, 0.5f)));
    ReleaseAudio();
    StepUntilPlaying();
    ASSERT_TRUE(gc->isPlaying());
    SceneObject* target = SceneObject::Create("Target");
    target->transform()->SetPosition({2.0f, 1.0f, 0.0f});
    gc->SetTimeCameraFocusObject(2.0f);
    gc->FocusObject(target);
    h->Step(33, 1.0f / 60.0f);   // arrived after 0.5 s
    EXPECT_TRUE(gc->isFocusObjectArrived);
    target->transform()->SetPosition({-1.0f, 0.5f, 0.0f});
    h->Step(1);
    EXPECT_NEAR(Cam()->transform()->position().x, -1.0f, 1e-4f);
    // Character focus waits while an object is focused.
    gc->FocusCharacter(gc->GetMapData()->myPlayer.get());
    EXPECT_NE(gc->focusedCharacter.get(), gc->GetMapData()->myPlayer.get());
    h->Step(120, 1.0f / 60.0f);   // 2 s from arrival: the follow ends
    EXPECT_FALSE(gc->isFocusingObject);
    h->Step(35, 1.0f / 60.0f);    // back in 0.5 s
    EXPECT_NEAR(Cam()->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(Cam()->transform()->position().y, 0.0f, 1e-4f);
}

TEST_F(RoundCameraTest, ShakeValuesAreReadWithAPeriod) {
    struct Case {
        const char* text;
        bool parsed;
        float duration;
        float intensity;
        bool runs;
    };
    const Case cases[] = {{"0.5,0.2", true, 0.5f, 0.2f, true}, {" 1 , -0.3 ", true, 1.0f, -0.3f, true},
                          {"0,5,2", true, 0.0f, 5.0f, false},   // a comma decimal is two values
                          {"abc,0.2", true, 0.0f, 0.2f, false}, {"0.5,", true, 0.5f, 0.0f, false},
                          {"0.5", false, 0, 0, false},          {"", false, 0, 0, false}};
    for (const Case& c : cases) {
        auto v = round_shake::ParseShake(c.text);
        ASSERT_EQ(v.has_value(), c.parsed) << c.text;
        if (!v) continue;
        EXPECT_FLOAT_EQ(v->duration, c.duration) << c.text;
        EXPECT_FLOAT_EQ(v->intensity, c.intensity) << c.text;
        EXPECT_EQ(v->Runs(), c.runs) << c.text;
    }
}

TEST_F(RoundCameraTest, AnEmptyCameraValueShakesTheStageThenLogsAnError) {
    Ready();
    Transform* stage = gc->GetMapData()->transform();
    const glm::vec3 rest = stage->position();
    const glm::vec3 camRest = Cam()->transform()->position();
    EXPECT_FALSE(gc->ScreenShakePosition("0.5,0.2", ""));
    EXPECT_TRUE(h->log.contains("Screen shake: \"\" is not duration,intensity"));
    h->Step(6, 1.0f / 60.0f);
    EXPECT_GT(glm::distance(stage->position(), rest), 1e-4f);
    EXPECT_NEAR(glm::distance(Cam()->transform()->position(), camRest), 0.0f, 1e-6f);
    h->Step(40, 1.0f / 60.0f);
    EXPECT_NEAR(glm::distance(stage->position(), rest), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace nf::test
