/*
 * Drives animators and the older clip player through a headless harness in fixed time steps, and
 * checks what reaches the scene: transform values, sprite names and calls to named operations. The
 * fixture registers the component and event names, writes a small content tree to a temporary
 * directory and points the content path at it, which has to happen before a scene naming those
 * assets is loaded. Helper components on the animated object record what they receive, and the
 * tests compare those records with lists worked out from the clip times. Tests that need no
 * content files build their objects and clips in code.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animator.hpp"
#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;

namespace {

// Takes sprite frames like a sprite renderer would.
class FrameSink : public nf::Component, public nf::ISpriteFrameTarget {
public:
    // Grows with each call, so a sprite sent again without a change would show up as an extra
    // entry.
    std::vector<std::string> frames;
    void SetSpriteByName(const std::string& s) override { frames.push_back(s); }
};

// Another component of the animated object that offers named operations.
class Stage : public nf::MonoBehaviour {
public:
    // One list for the three operations, so their order is checked along with their arguments.
    std::vector<std::string> calls;
    void Hit(int n) { calls.push_back("Hit " + std::to_string(n)); }
    // Written as a whole number of tenths, so 1.5 becomes 15 and no float formatting enters the
    // comparison.
    void Zoom(float f) { calls.push_back("Zoom " + std::to_string(static_cast<int>(f * 10))); }
    void Say(const std::string& s) { calls.push_back("Say " + s); }
};

// Global and not a member, so the count can still be read after the component is destroyed. Tests
// that use it set it to zero first.
int g_ticks = 0;
class Ticker : public nf::MonoBehaviour {
public:
    void Tick() { ++g_ticks; }
};

void writeFile(const fs::path& p, const std::string& text) {
    // An output stream does not create directories, so they have to exist before the file is
    // opened.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These two types are named in the scene's JSON and need a registry entry. Ticker is added
        // from code, so it gets by with its event registration.
        nf::ComponentRegistry::Register<FrameSink>("FrameSink");
        nf::ComponentRegistry::Register<Stage>("Stage");
        // Binds the function names used in the clips to member functions; the parameter type
        // decides which kind of argument an event may carry.
        nf::AnimationEvents::Register<Stage>("Hit", &Stage::Hit);
        nf::AnimationEvents::Register<Stage>("Zoom", &Stage::Zoom);
        nf::AnimationEvents::Register<Stage>("Say", &Stage::Say);
        nf::AnimationEvents::Register<Ticker>("Tick", &Ticker::Tick);
        dir_ = nf::test::FreshProcessTmpDir("nf_anim");
        // The idle clip is a file of its own; the sing clip is inline.
        writeFile(dir_ / "Animations" / "Idle.json", R"({"length": 1, "loop": true,
            "sprites": [{"t": 0, "sprite": "Sprites/idle0"}, {"t": 0.5, "sprite": "Sprites/idle1"}]})");
        // The Idle clip is named by a path relative to the content directory, without extension.
        // Speed defaults to 1, a trigger leads to Sing from any state, and no transition leads
        // back to Idle.
        writeFile(dir_ / "Animators" / "Hero.json", R"({
            "parameters": [{"name": "Sing", "type": "trigger"}, {"name": "Speed", "type": "float", "default": 1},
                           {"name": "Combo", "type": "int"}],
            "clips": ["Animations/Idle",
              {"name": "Sing", "length": 0.5,
               "sprites": [{"t": 0, "sprite": "Sprites/sing0"}, {"t": 0.25, "sprite": "Sprites/sing1"}],
               "curves": [{"property": "localScale.y", "keys": [[0, 1], [0.5, 2]]},
                          {"path": "Arm", "property": "localPosition.x", "keys": [[0, 0], [0.5, 4]]}],
               "events": [{"t": 0.1, "function": "Hit", "arg": 3}, {"t": 0.2, "function": "Zoom", "arg": 1.5},
                          {"t": 0.3, "function": "Say", "arg": "hi"}, {"t": 0.4, "function": "Hit", "arg": "oops"}]}],
            "states": [{"name": "Idle", "speedParameter": "Speed"}, "Sing"],
            "transitions": [{"from": "*", "to": "Sing", "trigger": "Sing"}],
            "defaultState": "Idle"})");
        // Saved before it is replaced, because the content path is shared by the whole process and
        // TearDown has to restore it.
        old_ = nf::files::ContentPath();
        nf::files::SetContentPath(dir_);
    }
    void TearDown() override {
        // Restored before the directory is deleted, so the path does not point at something that
        // is gone.
        nf::files::SetContentPath(old_);
        fs::remove_all(dir_);
    }
    // Loads an object with an animator, both recorders and a child named Arm, the name one of the
    // curves uses as its path. The pointers kept here belong to the scene.
    void loadHero() {
        h_.LoadSceneJson(nlohmann::json::parse(R"({"objects": [
            {"name": "Hero", "components": [{"type": "Animator", "controller": "Animators/Hero"},
                                            {"type": "FrameSink"}, {"type": "Stage"}],
             "children": [{"name": "Arm"}]}]})"));
        hero_ = nf::SceneObject::Find("Hero");
        ASSERT_NE(hero_, nullptr);
        anim_ = hero_->GetComponent<nf::Animator>();
        ASSERT_NE(anim_, nullptr);
    }
    fs::path dir_, old_;
    nf::HeadlessHarness h_;
    nf::SceneObject* hero_ = nullptr;
    nf::Animator* anim_ = nullptr;
};

TEST_F(AnimatorTest, SceneControllerPlaysDefaultTriggersOneShotAndReturns) {
    loadHero();
    // An eighth is exact in binary, so repeated steps add up without rounding and land on the
    // clip's key times.
    const float dt = 0.125f;
    h_.Step(1, dt);
    auto info = anim_->GetCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.name, "Idle");
    // The first step both starts the default state and advances it by 0.125 s; with a clip 1 s
    // long the normalised time is the same number.
    EXPECT_NEAR(info.normalizedTime, 0.125f, 1e-5f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(anim_->isPlaying());
    ASSERT_EQ(anim_->animationClips().size(), 2u);
    // Clips keep the order of the controller's list, whether they come from a file or are inline.
    EXPECT_EQ(anim_->animationClips()[0]->name, "Idle");
    EXPECT_FLOAT_EQ(anim_->animationClips()[1]->length, 0.5f);
    EXPECT_EQ(anim_->parameterCount(), 3);
    EXPECT_TRUE(anim_->HasParameter("Combo"));
    EXPECT_FALSE(anim_->HasParameter("combo")) << "parameter names are case-sensitive";

    anim_->SetTrigger("Sing");
    // This step takes the transition and leaves Sing at its beginning, so the steps after it count
    // from zero.
    h_.Step(1, dt);
    EXPECT_EQ(anim_->GetCurrentAnimatorStateInfo(0).name, "Sing");
    EXPECT_TRUE(anim_->IsPlaying("Sing"));
    h_.Step(2, dt);  // 0.25 into Sing
    // Halfway between the keys, the scale going from 1 to 2 reads 1.5 and the child's position
    // going from 0 to 4 reads 2.
    EXPECT_NEAR(hero_->transform()->localScale().y, 1.5f, 1e-4f);
    EXPECT_NEAR(hero_->FindChild("Arm")->transform()->localPosition().x, 2.0f, 1e-4f);
    h_.Step(2, dt);  // reaches the end of the one-shot
    // The controller lists no way back, so the return to the default state comes from the one-shot
    // clip ending.
    EXPECT_EQ(anim_->GetCurrentAnimatorStateInfo(0).name, "Idle");

    auto* sink = hero_->GetComponent<FrameSink>();
    // Four entries over six steps: a name is sent when the sprite changes or a state is entered,
    // not on each step.
    EXPECT_EQ(sink->frames, (std::vector<std::string>{"Sprites/idle0", "Sprites/sing0", "Sprites/sing1", "Sprites/idle0"}));
}

TEST_F(AnimatorTest, EventsCallNamedOperationsOnOtherComponentsAndRefuseWrongKinds) {
    loadHero();
    h_.Step(1, 0.125f);
    anim_->SetTrigger("Sing");
    // One step enters the state and four more cover its 0.5 s, which passes the events at 0.1,
    // 0.2, 0.3 and 0.4 s.
    h_.Step(5, 0.125f);
    auto* stage = hero_->GetComponent<Stage>();
    // The fourth event gives Hit a string where it takes an int. It is logged and not called, so
    // there is no second Hit entry.
    EXPECT_EQ(stage->calls, (std::vector<std::string>{"Hit 3", "Zoom 15", "Say hi"}));
    EXPECT_TRUE(h_.log.contains("Hit: wrong argument kind"));
}

TEST_F(AnimatorTest, SpeedParameterUnscaledModeAndReplacedController) {
    loadHero();
    h_.Step(1, 0.125f);
    anim_->SetFloat("Speed", 2.0f);
    EXPECT_FLOAT_EQ(anim_->GetFloat("Speed"), 2.0f);
    h_.Step(1, 0.125f);
    // 0.125 from the first step plus 0.125 at double speed makes 0.375.
    EXPECT_NEAR(anim_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, 1e-5f);
    EXPECT_FLOAT_EQ(anim_->GetCurrentAnimatorStateInfo(0).speed, 2.0f);

    // With time stopped only an unscaled animator goes on.
    nf::Time::timeScale = 0.0f;
    h_.Step(1, 0.125f);
    EXPECT_NEAR(anim_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.375f, 1e-5f);
    anim_->updateMode = nf::AnimatorUpdateMode::UnscaledTime;
    h_.Step(1, 0.125f);
    // The unscaled step is still 0.125 s and the speed parameter still applies, so 0.25 is added
    // to 0.375.
    EXPECT_NEAR(anim_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.625f, 1e-5f);
    // Time scale is static and not owned by this animator, so it is put back.
    nf::Time::timeScale = 1.0f;

    // A copy starts over rather than carrying the original's playback.
    auto* copy = nf::Instantiate(hero_)->GetComponent<nf::Animator>();
    // The copy shares the controller object; playback position is its own.
    EXPECT_EQ(copy->runtimeAnimatorController(), anim_->runtimeAnimatorController());
    EXPECT_NEAR(copy->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-5f);

    // Deactivating and activating again starts over with default parameters.
    hero_->SetActive(false);
    hero_->SetActive(true);
    // Back to the default in the JSON, not the 2 that was set above.
    EXPECT_FLOAT_EQ(anim_->GetFloat("Speed"), 1.0f);
    EXPECT_NEAR(anim_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-5f);

    // Lists no states and no default state; the single clip serves as both.
    auto other = nf::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "Go", "type": "bool"}],
                                  "clips": [{"name": "Pose", "length": 2}]})"),
        "other");
    anim_->SetRuntimeAnimatorController(other);
    EXPECT_EQ(anim_->runtimeAnimatorController(), other);
    EXPECT_EQ(anim_->GetCurrentAnimatorStateInfo(0).name, "Pose");
    EXPECT_FALSE(anim_->HasParameter("Sing"));
    EXPECT_TRUE(anim_->HasParameter("Go"));
    // Names of the old controller are gone, and asking for one is reported by the return value.
    EXPECT_FALSE(anim_->Play("Sing"));
    // The third argument is a normalised start time, so 0.5 means 1 s into this clip of 2 s.
    EXPECT_TRUE(anim_->Play("Pose", 0, 0.5f));
    EXPECT_NEAR(anim_->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);
    anim_->StopPlayback();
    EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(AnimatorTest, DestroyedObjectsAnimatorStops) {
    g_ticks = 0;
    nf::SceneObject* o = nf::SceneObject::Create("Blinker");
    o->AddComponent<Ticker>();
    auto* a = o->AddComponent<nf::Animator>();
    a->SetRuntimeAnimatorController(nf::AnimatorController::FromJson(
        nlohmann::json::parse(R"({"clips": [{"name": "Loop", "length": 0.5, "loop": true,
                                             "events": [{"t": 0, "function": "Tick"}]}]})"),
        "loop"));
    // A handle turns false once its object is destroyed, while the raw pointer beside it keeps its
    // address and is valid only until the frame ends.
    nf::Handle<nf::Animator> keep = a;
    h_.Step(4, 0.25f);  // start, then one more loop
    EXPECT_EQ(g_ticks, 2);
    nf::Destroy(o);
    EXPECT_FALSE(keep);
    EXPECT_FALSE(a->isPlaying());
    // Calls the animator directly, so the check does not rest on the scene having stopped updating
    // it. The steps after this finish the frame, and the raw pointer must not be used past them.
    a->Evaluate(1.0f);  // still in memory until the end of the frame, but stopped
    h_.Step(4, 0.25f);
    EXPECT_EQ(g_ticks, 2);
}

TEST_F(AnimatorTest, LegacyAnimationPlaysClipsByName) {
    // The event sits exactly on the clip's end, the place where a one-shot could drop it or fire
    // it twice.
    auto clip = nf::AnimationClipFromJson(
        nlohmann::json::parse(R"({"name": "Pop", "length": 0.5,
            "curves": [{"property": "localScale.x", "keys": [[0, 0], [0.5, 1]]}],
            "events": [{"t": 0.5, "function": "Tick"}]})"),
        "pop");
    g_ticks = 0;
    nf::SceneObject* o = nf::SceneObject::Create("Popper");
    o->AddComponent<Ticker>();
    auto* an = o->AddComponent<nf::Animation>();
    an->clips.emplace_back(clip);
    // Set before the first step, so that the clip does not start by itself.
    an->playAutomatically = false;
    h_.Step(1, 0.25f);
    EXPECT_FALSE(an->isPlaying());
    EXPECT_EQ(an->GetClipCount(), 1);
    EXPECT_FALSE(an->Play("Missing"));
    // Without a name it plays the one clip in the list; a name that is not there returned false
    // above.
    ASSERT_TRUE(an->Play());
    EXPECT_TRUE(an->IsPlaying("Pop"));
    h_.Step(1, 0.25f);
    EXPECT_NEAR(o->transform()->localScale().x, 0.5f, 1e-5f);
    // The first of these steps reaches the end at 0.5 s. The second checks that nothing more
    // happens after it.
    h_.Step(2, 0.25f);
    EXPECT_FALSE(an->isPlaying()) << "a one-shot clip stops at its end";
    // The object keeps the clip's last pose instead of returning to its scale before playback.
    EXPECT_NEAR(o->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_EQ(g_ticks, 1);
}

}  // namespace
