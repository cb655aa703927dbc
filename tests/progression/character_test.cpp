// Stage figure: poses and their direction fallbacks, tints, idle speeds per bpm, one-shot
// animations, body lookup and places, read off the figure's engine animator.
#include <gtest/gtest.h>

#include "support/figure_animator.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/process_state.hpp"
#include "foundation/game_constants.hpp"
#include "progression/character.hpp"

namespace {

using nf::Animator;
using nf::Character;
using nf::Color;
using nf::SceneObject;
using nf::SpriteRenderer;

// One figure on its own harness. The Character is added after the renderer and animator because it
// looks up its body while being added. The harness is a member, so it is still alive when the
// destructor body resets the process state and goes away after that.
struct Figure {
    nf::HeadlessHarness h;
    Character* c = nullptr;
    Animator* anim = nullptr;
    SpriteRenderer* body = nullptr;

    explicit Figure(const std::vector<std::string>& triggers = nf::test::FourDirectionPoses(), bool withBody = true,
                    const std::vector<std::pair<std::string, float>>& extra = {},
                    const std::vector<std::string>& floats = {"IdleSpeed"}) {
        // Process-wide state is reset here and again in the destructor, so a case neither inherits
        // settings from an earlier test nor leaves its own behind.
        nf::ProcessState::ResetAll();
        SceneObject* go = SceneObject::Create("Hero");
        if (withBody) body = go->AddComponent<SpriteRenderer>();
        anim = go->AddComponent<Animator>();
        anim->SetRuntimeAnimatorController(nf::test::FigureController(triggers, 1.0f, floats, extra));
        c = go->AddComponent<Character>();
        c->idleClip = "Idle";
    }
    ~Figure() { nf::ProcessState::ResetAll(); }
    // Gives the animator a small slice of time first, since a trigger that has just been set shows
    // in the state name after an evaluation. Each call therefore also moves the animator on by
    // 0.01 s.
    std::string State() {
        anim->Evaluate(0.01f);
        return anim->GetCurrentAnimatorStateInfo(0).name;
    }
};

// Compares channel by channel with a small tolerance, because tints such as 85/255 have no exact
// float value.
bool Near(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
           std::abs(a.a - b.a) < 1e-5f;
}

TEST(CharacterPoses, DirectionsMirrorAndFallBack) {
    enum Op { kSing, kLongStart, kLongEnd, kMiss };
    struct Case {
        Op op;
        int direction;
        bool mirrored;
        bool secondSet;          // the animator has poses 4..7 too
        const char* fired;       // "" = nothing fired
    };
    // Mirroring swaps 0 with 3 and 4 with 7, and leaves 1 as it is. When the animator lacks the
    // second set, a sing or long pose then drops by four: direction 6 plays Sing2, and a mirrored
    // 4 becomes 7 and then 3. With the second set the same inputs give Sing6 and Sing7. Misses
    // mirror too but do not drop: direction 5 fires nothing until MissNote5 exists.
    const Case cases[] = {
        {kSing, 6, false, false, "Sing2"},          {kSing, 4, true, false, "Sing3"},
        {kSing, 6, false, true, "Sing6"},           {kSing, 4, true, true, "Sing7"},
        {kSing, 0, true, false, "Sing3"},           {kSing, 1, true, false, "Sing1"},
        {kLongStart, 5, false, false, "SingLongStart1"}, {kLongStart, 3, true, false, "SingLongStart0"},
        {kLongEnd, 7, true, false, "SingLongEnd0"}, {kLongEnd, 2, false, false, "SingLongEnd2"},
        {kMiss, 5, false, false, ""},               {kMiss, 1, false, false, "MissNote1"},
        {kMiss, 0, true, false, "MissNote3"},       {kMiss, 5, false, true, "MissNote5"},
    };
    for (const Case& k : cases) {
        auto triggers = nf::test::FourDirectionPoses();
        if (k.secondSet) {
            auto more = nf::test::PoseTriggers({"Sing", "SingLongStart", "SingLongEnd", "MissNote"}, 4, 7);
            triggers.insert(triggers.end(), more.begin(), more.end());
        }
        // A new figure for each case, so firedTriggers holds this pose alone and the animator
        // starts from Idle.
        Figure f(triggers);
        f.c->isSwapCharacter = k.mirrored;
        switch (k.op) {
            case kSing: f.c->Sing(k.direction); break;
            case kLongStart: f.c->SingLongStart(k.direction); break;
            case kLongEnd: f.c->SingLongEnd(k.direction); break;
            case kMiss: f.c->MissNote(k.direction); break;
        }
        SCOPED_TRACE(std::to_string(k.op) + " dir " + std::to_string(k.direction) + (k.mirrored ? " mirrored" : ""));
        const std::string fired = k.fired;
        // Both sides are checked: the figure's own record of what it fired, and the state the
        // animator really reached. A pose that fires nothing must leave the animator in Idle.
        EXPECT_EQ(f.c->firedTriggers, fired.empty() ? std::vector<std::string>{} : std::vector<std::string>{fired});
        EXPECT_EQ(f.State(), fired.empty() ? "Idle" : fired);
    }
}

TEST(CharacterPoses, AnimatorWithoutAPoseIsSkippedQuietly) {
    // The controller knows Sing0 and nothing else. None of the three poses below has a trigger or
    // a fallback here, since direction 2 would need Sing2.
    Figure f({"Sing0"});
    f.c->Sing(2);
    f.c->SingLongStart(1);
    f.c->MissNote(3);
    EXPECT_TRUE(f.c->firedTriggers.empty());
    // The search text leaves out the first letter so that it matches both "Error" and "error".
    EXPECT_FALSE(f.h.log.contains("rror"));
}

TEST(CharacterTint, MissTintsUntilTheNextPose) {
    const Color miss(85.0f / 255.0f, 40.0f / 255.0f, 193.0f / 255.0f, 1.0f);
    Figure f;
    f.c->MissNote(5);   // no direction-5 miss pose: nothing fires, the tint still shows
    EXPECT_TRUE(f.c->firedTriggers.empty());
    EXPECT_TRUE(Near(f.body->color, miss));
    // A sing pose puts the base tint back, and so does Idle further down. The long end between
    // them must not.
    f.c->Sing(0);
    EXPECT_TRUE(Near(f.body->color, Color::white()));
    f.c->MissNote(1);
    f.c->SingLongEnd(1);   // a long end keeps the tint
    EXPECT_TRUE(Near(f.body->color, miss));
    f.c->Idle(100);
    EXPECT_TRUE(Near(f.body->color, Color::white()));

    // The miss tint keeps the base tint's alpha; a replaced miss colour is used.
    f.c->SetColor({1.0f, 1.0f, 1.0f, 0.5f, 0.0f});
    f.c->ChangeColorWhenMiss(Color(1.0f, 0.0f, 0.0f, 1.0f));
    f.c->MissNote(2);
    // Red comes from the replaced miss colour, but its alpha of 1 is ignored in favour of the base
    // tint's 0.5.
    EXPECT_TRUE(Near(f.body->color, Color(1.0f, 0.0f, 0.0f, 0.5f)));
    f.c->SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(f.c->GetAlpha(), 0.25f);
    // SetAlpha changes the alpha channel and leaves the miss tint's red standing.
    EXPECT_FLOAT_EQ(f.body->color.r, 1.0f);
}

TEST(CharacterIdle, SpeedsFollowTheBpmOnce) {
    // Three long-note speed parameters but two clips: the third parameter shows what happens to a
    // speed that has no clip to be measured against.
    Figure f(nf::test::FourDirectionPoses(), true, {{"Long0", 0.5f}, {"Long1", 2.0f}},
             {"IdleSpeed", "SingLongSpeed0", "SingLongSpeed1", "SingLongSpeed2"});
    f.c->singLongClip = {"Long0", "Long1"};
    // At 120 bpm a beat lasts 60 / 120 = 0.5 s. A long clip's speed is its length divided by the
    // beat, so the 2 s clip needs 2.0 / 0.5 = 4 to fit into one beat.
    f.c->Tick(120);
    EXPECT_FLOAT_EQ(f.anim->GetFloat("IdleSpeed"), 2.0f);
    EXPECT_FLOAT_EQ(f.anim->GetFloat("SingLongSpeed0"), 1.0f);   // 0.5 s clip in a 0.5 s beat
    EXPECT_FLOAT_EQ(f.anim->GetFloat("SingLongSpeed1"), 4.0f);
    EXPECT_FLOAT_EQ(f.anim->GetFloat("SingLongSpeed2"), 1.0f);   // no clip 2: left at its default
    EXPECT_EQ(f.c->firedTriggers, std::vector<std::string>{"Idle"});
    EXPECT_EQ(f.State(), "Idle");

    // The same bpm again sets nothing: a value changed meanwhile stays.
    f.anim->SetFloat("IdleSpeed", 7.0f);
    f.c->Tick(120);
    EXPECT_FLOAT_EQ(f.anim->GetFloat("IdleSpeed"), 7.0f);
    // The speeds are skipped for a repeated bpm, but the idle pose is not: each of the two ticks
    // fired "Idle".
    EXPECT_EQ(f.c->firedTriggers.size(), 2u);

    // The bpm has to change for the scale to be picked up, as a repeated bpm leaves the speeds
    // alone. At 60 bpm the unscaled speed is 1, and 1 * 0.5 gives 0.5.
    f.c->idleSpeedScale = 0.5f;
    f.c->Tick(60);
    EXPECT_FLOAT_EQ(f.anim->GetFloat("IdleSpeed"), 0.5f);
    EXPECT_FLOAT_EQ(f.c->idleSpeed, 0.5f);
}

TEST(CharacterIdle, ATempoOfZeroLeavesTheSpeeds) {
    // A beat length of 60 / bpm has no meaning for zero or a negative bpm. Such a tick must keep
    // the whole earlier state: the animator's speed, the figure's own idleSpeed and currentBpm,
    // all still from the 120 bpm tick.
    for (int bpm : {0, -30}) {
        Figure f;
        f.c->Tick(120);
        f.c->Tick(bpm);
        EXPECT_FLOAT_EQ(f.anim->GetFloat("IdleSpeed"), 2.0f) << bpm;
        EXPECT_FLOAT_EQ(f.c->currentBpm, 120.0f) << bpm;
        EXPECT_FLOAT_EQ(f.c->idleSpeed, 2.0f) << bpm;
    }
}

TEST(CharacterIdle, WithoutABodyIdleDoesNothing) {
    Figure f(nf::test::FourDirectionPoses(), false);
    EXPECT_FALSE(f.c->bodyRenderer);
    f.c->Tick(120);
    EXPECT_TRUE(f.c->firedTriggers.empty());
    // The speed update is skipped along with the idle pose, so the parameter is still at its
    // default of 1 and not at the 2 that 120 bpm gives elsewhere.
    EXPECT_FLOAT_EQ(f.anim->GetFloat("IdleSpeed"), 1.0f);
    f.c->Sing(1);   // poses still play
    EXPECT_EQ(f.c->lastTrigger, "Sing1");
}

TEST(CharacterOneShot, PosesWaitForTheLastOneShot) {
    // "Wave" starts at 0 s and would end at 1 s; "Bow" starts at 0.5 s and ends at 1.5 s. The
    // checks at 1.1 s and 1.6 s lie on either side of the second end, so a delayed call left over
    // from "Wave" would be caught clearing the flag too early.
    Figure f(nf::test::FourDirectionPoses(), true, {{"Wave", 1.0f}, {"Bow", 1.0f}, {"BowDeep", 3.0f}});
    f.c->PlayAnimationByName("Wave");
    EXPECT_TRUE(f.c->isPlayingAnimation);
    EXPECT_EQ(f.State(), "Wave");
    f.h.Step(30, 1.0f / 60.0f);                // 0.5 s
    f.c->PlayAnimationByName("Bow");           // exact match only: "BowDeep" is not played
    // Read without an evaluation in between: a one-shot switches the animator state at once, while
    // poses go through triggers.
    EXPECT_EQ(f.anim->GetCurrentAnimatorStateInfo(0).name, "Bow");
    f.h.Step(36, 1.0f / 60.0f);                // 1.1 s: the first one's call has come
    EXPECT_TRUE(f.c->isPlayingAnimation);      // ... and did not cut the second one short
    f.c->Sing(1);
    f.c->MissNote(1);
    f.c->Tick(120);
    // A pose asked for during a one-shot is dropped and not queued. After the end it takes a new
    // Tick to fire "Idle".
    EXPECT_TRUE(f.c->firedTriggers.empty());
    f.h.Step(30, 1.0f / 60.0f);                // 1.6 s: the second one has ended
    EXPECT_FALSE(f.c->isPlayingAnimation);
    f.c->Tick(120);
    EXPECT_EQ(f.c->lastTrigger, "Idle");
}

TEST(CharacterOneShot, NamesMatchWholeFirstThenInPart) {
    struct Case {
        const char* name;
        bool plays;
        const char* shown;
    };
    // "Bow" is also part of "BowDeep", but the whole-name match is tried first and wins. "Deep"
    // and "Wav" match no whole name and are found as parts. "Jump" matches nothing, so the flag
    // stays false and the figure stays in Idle.
    const Case cases[] = {{"Bow", true, "Bow"}, {"Deep", true, "BowDeep"}, {"Wav", true, "Wave"}, {"Jump", false, "Idle"}};
    for (const Case& k : cases) {
        Figure f(nf::test::FourDirectionPoses(), true, {{"Wave", 1.0f}, {"Bow", 1.0f}, {"BowDeep", 3.0f}});
        f.c->PlayAnimationByName(k.name);
        EXPECT_EQ(f.c->isPlayingAnimation, k.plays) << k.name;
        EXPECT_EQ(f.State(), k.shown) << k.name;
    }
}

TEST(CharacterBody, LookupVisibilityAndPlaces) {
    nf::HeadlessHarness h;
    nf::ProcessState::ResetAll();
    {   // a child named "sprite" is found even when inactive
        SceneObject* go = SceneObject::Create("Fig");
        SceneObject* sprite = SceneObject::Create("sprite", go);
        SpriteRenderer* sr = sprite->AddComponent<SpriteRenderer>();
        sprite->SetActive(false);
        // No frame is stepped before the check, so the body has to be found and tinted as part of
        // adding the component.
        Character* c = go->AddComponent<Character>();
        EXPECT_EQ(c->bodyRenderer.get(), sr);
        EXPECT_TRUE(Near(sr->color, Color::white()));
    }
    {   // with the characters switched off, bodies are not drawn but still animate
        // Set before the Character is added, because the renderer is expected to be off straight
        // after that.
        nf::GameConstants::ISSHOWCHAR = 0;
        SceneObject* go = SceneObject::Create("Hidden");
        SpriteRenderer* sr = go->AddComponent<SpriteRenderer>();
        Animator* a = go->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(nf::test::FigureController(nf::test::FourDirectionPoses()));
        Character* c = go->AddComponent<Character>();
        EXPECT_FALSE(sr->enabled());
        c->Sing(2);
        EXPECT_EQ(c->lastTrigger, "Sing2");
        nf::ProcessState::ResetAll();
    }
    {   // the foot point lands where SetPosition puts it
        SceneObject* go = SceneObject::Create("Walker");
        SceneObject* foot = SceneObject::Create("Foot", go);
        foot->transform()->SetLocalPosition({0.2f, -1.0f, 0.0f});
        // The figure starts away from the origin so that a move relative to the old place would
        // give a wrong result. To bring the foot to (1, 2) with an offset of (0.2, -1), the root
        // itself has to go to (0.8, 3).
        go->transform()->SetPosition({5.0f, 5.0f, 0.0f});
        Character* c = go->AddComponent<Character>();
        c->footTranform = foot->transform();
        c->SetPosition({1.0f, 2.0f, 0.0f});
        const glm::vec3 p = c->GetFootPosition();
        EXPECT_NEAR(p.x, 1.0f, 1e-5f);
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
        c->SetSortingOrder(4);
        EXPECT_EQ(c->GetSortingOrder(), 4);
    }
}

}  // namespace
