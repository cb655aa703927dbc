/*
 * Steps a headless engine in fixed slices and checks the tween helpers that act on transforms,
 * cameras, audio sources and UI rectangles. Each test starts tweens, advances time through the
 * harness and reads the property back from the component. The later tests cover how tweens end
 * early: killed through their target, or because the target was destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/audio/audio_components.hpp"
#include "engine/core/harness.hpp"
#include "engine/tween/tween_shortcuts.hpp"

namespace {

// An exact binary fraction, so eight steps add up to exactly one second and four to half of it,
// without drift.
constexpr float kDt = 0.125f;

TEST(TweenShortcuts, LocalMoveOnAChildKeepsTheParentsOffset) {
    nf::HeadlessHarness h;
    nf::SceneObject* parent = nf::SceneObject::Create("Lane");
    // A non-zero parent offset exposes a helper that writes world coordinates: the child's x would
    // leave 10.
    parent->transform()->SetPosition({10, 0, 0});
    nf::SceneObject* box = nf::SceneObject::Create("Box", parent);
    bool done = false;
    nf::tw::LocalMoveY(box->transform(), 4.0f, 1.0f).SetEase(nf::Ease::Linear).OnComplete([&] { done = true; });
    h.Step(4, kDt);
    EXPECT_NEAR(box->transform()->localPosition().y, 2.0f, 1e-5f);
    EXPECT_NEAR(box->transform()->position().x, 10.0f, 1e-5f);
    h.Step(4, kDt);
    // Compared exactly, because the last step has to land on the end value itself.
    EXPECT_EQ(box->transform()->position(), glm::vec3(10, 4, 0));
    EXPECT_TRUE(done);
}

// Each shortcut at half its (linear) duration.
TEST(TweenShortcuts, EachShortcutDrivesItsProperty) {
    nf::HeadlessHarness h;
    nf::SceneObject* o = nf::SceneObject::Create("O");
    nf::SceneObject* ui = nf::SceneObject::CreateUI("Panel");
    auto* cam = o->AddComponent<nf::Camera>();
    auto* src = o->AddComponent<nf::AudioSource>();
    struct Case {
        const char* name;
        // Started through a function so that each tween begins inside the loop, after the shared
        // transform has been reset.
        std::function<nf::Tween()> start;
        std::function<float()> read;
        // Halfway between start and end. Rotating from 350 to 30 degrees covers 40 by the short
        // way, so half is 370, read as 10. OrthoSize reaches 4 on its way to 3, which rests on a
        // starting size of 5.
        float half;
    };
    nf::Transform* t = o->transform();
    float freeValue = 0.0f;
    const Case cases[] = {
        {"Move", [&] { return nf::tw::Move(t, {2, 4, 6}, 1); }, [&] { return t->position().z; }, 3.0f},
        {"LocalMoveX", [&] { return nf::tw::LocalMoveX(t, 2, 1); }, [&] { return t->localPosition().x; }, 1.0f},
        {"Scale", [&] { return nf::tw::Scale(t, 3.0f, 1); }, [&] { return t->localScale().y; }, 2.0f},
        {"Rotate the short way", [&] {
             t->SetEulerAngles({0, 0, 350});
             return nf::tw::Rotate(t, {0, 0, 30}, 1);
         },
         [&] { return t->eulerAngles().z; }, 10.0f},
        {"AnchorPosY", [&] { return nf::tw::AnchorPosY(ui->rectTransform(), 100, 1); },
         [&] { return ui->rectTransform()->anchoredPosition.y; }, 50.0f},
        {"OrthoSize", [&] { return nf::tw::OrthoSize(cam, 3, 1); }, [&] { return cam->orthographicSize; }, 4.0f},
        {"Volume", [&] {
             src->SetVolume(1.0f);
             return nf::tw::Volume(src, 0, 1);
         },
         [&] { return src->volume(); }, 0.5f},
        {"Float", [&] { return nf::tw::Float(10, 20, 1, [&](float v) { freeValue = v; }); }, [&] { return freeValue; },
         15.0f},
    };
    for (const auto& c : cases) {
        // All transform cases share one object, so what the previous case left behind would shift
        // the expected midpoint.
        t->SetPosition({0, 0, 0});
        t->SetLocalScale({1, 1, 1});
        t->SetEulerAngles({0, 0, 0});
        nf::Tween tw = c.start();
        tw.SetEase(nf::Ease::Linear);
        h.Step(4, kDt);
        EXPECT_NEAR(c.read(), c.half, 1e-3f) << c.name;
        // Half the duration is still left; without the kill this tween would go on writing during
        // the next case.
        tw.Kill();
    }
}

TEST(TweenShortcuts, KilledByTargetWithOrWithoutCompleting) {
    nf::HeadlessHarness h;
    nf::SceneObject* a = nf::SceneObject::Create("A");
    nf::SceneObject* b = nf::SceneObject::Create("B");
    auto* cam = b->AddComponent<nf::Camera>();
    nf::Tween move = nf::tw::LocalMove(a->transform(), {8, 0, 0}, 1).SetEase(nf::Ease::Linear);
    nf::tw::PunchScale(a->transform(), {1, 1, 1}, 1);
    nf::tw::ShakePosition(b->transform(), 1, 0.5f);
    // The target here is the camera component, not its object's transform, so killing by cam
    // leaves the shake on b alone.
    nf::tw::OrthoSize(cam, 1, 1);
    h.Step(2, kDt);
    // Two tweens share this target: the move and the punch.
    EXPECT_EQ(nf::Tweens::KillByTarget(a->transform()), 2);
    EXPECT_FALSE(move.IsActive());
    float x = a->transform()->localPosition().x;
    // Two steps are a quarter second, and a quarter of 8 is 2. A kill without completing leaves
    // the value there.
    EXPECT_NEAR(x, 2.0f, 1e-5f);
    EXPECT_EQ(nf::tw::Kill(cam, true), 1);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1.0f) << "a completed kill applies the end value";
    EXPECT_TRUE(nf::Tweens::IsTweeningTarget(b->transform())) << "other targets run on";
    h.Step(2, kDt);
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, x);
}

TEST(TweenShortcuts, DestroyedTargetKillsTheTweenWithoutTouchingIt) {
    nf::HeadlessHarness h;
    nf::SceneObject* o = nf::SceneObject::Create("Gone");
    auto* src = o->AddComponent<nf::AudioSource>();
    bool completed = false;
    nf::Tween move = nf::tw::LocalMoveX(o->transform(), 5, 1).OnComplete([&] { completed = true; });
    // Bound to a component, while the object that owns it is what gets destroyed; the tween must
    // notice that too.
    nf::Tween fade = nf::tw::Volume(src, 0, 1);
    nf::Tween spin = nf::tw::ShakeRotation(o->transform(), 1, {0, 0, 70});
    // Lets all three tweens start and write once before their target goes away.
    h.Step(1, kDt);
    nf::Destroy(o);
    h.Step(1, kDt);  // the object's memory is freed at this frame's end
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(spin.IsActive());
    h.Step(4, kDt);  // nothing writes to freed memory (the sanitizers would say)
    // Losing the target is not a completion, so the callback stays silent.
    EXPECT_FALSE(completed);
    EXPECT_EQ(nf::Tweens::ActiveCount(), 0);
    EXPECT_FALSE(nf::tw::LocalMove(nullptr, {1, 1, 1}, 1).IsActive()) << "a null target gives a dead tween";
}

}  // namespace
