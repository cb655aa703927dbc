// Judgement texts and touch effects: the chosen word, the combo digits, the display
// settings, the rise-and-fade sequence with its return to the pool, the simple layout and
// the touch effect's colour, direction and triggers.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "foundation/object_pool.hpp"
#include "gameplay/judgement_text.hpp"
#include "gameplay/touch_effect.hpp"

namespace {

using nf::SceneObject;
using nf::TextScoreBonusEffect;
using nf::TouchJudgement;

// Builds a judgement text by hand, with four words, a row of digit places, a main text and a pool,
// so the tests can play it and step the headless harness through its animation. The parts hang
// from a container in the full layout and straight from the root in the simple one. What a test
// reads back is the objects' own active flags, positions and alphas. The display settings come
// from one shared source, so a test that replaces it relies on the fixture to put the default
// back. The touch effect at the end builds its own small scene instead.
struct EffectFixture {
    // Declared first, so it exists before the constructor body creates scene objects and is
    // destroyed after the pool.
    nf::HeadlessHarness h;
    nf::ObjectPool pool;
    TextScoreBonusEffect* fx = nullptr;
    SceneObject* words[4] = {};

    explicit EffectFixture(bool fullLayout = true, int places = 3) {
        SceneObject* root = SceneObject::Create("Judgement");
        fx = root->AddComponent<TextScoreBonusEffect>();
        SceneObject* parent = root;
        // In the simple layout the effect's container stays unset and the root takes its place as
        // parent.
        if (fullLayout) {
            parent = SceneObject::Create("Container", root);
            fx->container = parent;
        }
        SceneObject* rating = SceneObject::Create("Rating", parent);
        SceneObject* combo = SceneObject::Create("Combo", parent);
        fx->ratingContainer = rating;
        fx->comboContainer = combo;
        // The order must match the numeric values of TouchJudgement, because the tests compare an
        // index into this list with the judgement cast to int.
        const char* names[4] = {"Perfect", "Good", "Cool", "Bad"};
        for (int i = 0; i < 4; ++i) {
            words[i] = SceneObject::Create(names[i], rating);
            // Words start at height 1 and digits at -1, so the rise test can tell that each part
            // moves from its own start and returns to it.
            words[i]->transform()->SetLocalPosition({0.0f, 1.0f, 0.0f});
        }
        fx->gTextPerfect = words[0];
        fx->gTextGood = words[1];
        fx->gTextCool = words[2];
        fx->gTextBad = words[3];
        fx->mainText = SceneObject::Create("MainText", parent);
        for (int i = 0; i < places; ++i) {
            SceneObject* d = SceneObject::Create("Digit" + std::to_string(i), combo);
            d->transform()->SetLocalPosition({float(i), -1.0f, 0.0f});
            fx->numSprites.push_back(d);
        }
        // The index in this list is the digit itself, so "digit-4" has to sit at index 4.
        for (int d = 0; d < 10; ++d) fx->numSpritesSource.push_back("digit-" + std::to_string(d));
        fx->colorEffectGood = nf::Color(0, 1, 0, 1);
        fx->SetPoolGameObject(&pool);
        // The root is entered as an active object of the pool, so that the end of the animation
        // can hand it back and it turns up among the free ones.
        pool.AddActive(root);
    }
    // The source is shared by all effects. Without this reset, settings that hide a part would
    // carry over into the next test.
    ~EffectFixture() { TextScoreBonusEffect::SettingsSource() = [] { return TextScoreBonusEffect::DisplaySettings{}; }; }

    // Reads each place's own active flag, not that of its parents, so digits count as shown even
    // while the combo container is switched off. A hidden place gives "-", whatever name it last
    // held.
    std::vector<std::string> ShownDigits() const {
        std::vector<std::string> out;
        for (size_t i = 0; i < fx->numSprites.size(); ++i)
            out.push_back(fx->numSprites[i]->activeSelf() ? fx->numSpriteNames[i] : "-");
        return out;
    }
    // Gives the index of the first active word, or -1 when all four are hidden. Like ShownDigits,
    // it ignores whether the parent is active.
    int ShownWord() const {
        for (int i = 0; i < 4; ++i)
            if (words[i]->activeSelf()) return i;
        return -1;
    }
};

TEST(JudgementText, WordForEachJudgement) {
    for (int j = 0; j < 4; ++j) {
        // A new fixture per judgement, so that a word left on by an earlier pass cannot satisfy
        // the check.
        EffectFixture f;
        f.fx->PlayEffectByState(static_cast<TouchJudgement>(j), "1", "2.5ms");
        EXPECT_EQ(f.ShownWord(), j);
        EXPECT_EQ(f.fx->mainTextValue, "2.5ms");
        EXPECT_TRUE(f.fx->container->activeSelf());
    }
    EffectFixture f;
    f.fx->PlayEffectByState(static_cast<TouchJudgement>(7), "1", "x");
    EXPECT_EQ(f.fx->mainTextValue, "");   // not a judgement: nothing plays
}

TEST(JudgementText, ComboDigits) {
    struct Case {
        const char* combo;
        int places;
        std::vector<std::string> shown;
    };
    const std::string d0 = "digit-0";
    // A combo is padded with zeros to three characters, whatever the number of places: "42"
    // becomes "042", and "7" with four places becomes "007" with the fourth place empty. "-5"
    // becomes "0-5", whose middle character is no digit. A combo of "0" or an empty one shows no
    // digits.
    const Case cases[] = {
        {"5", 3, {d0, d0, "digit-5"}},
        {"42", 3, {d0, "digit-4", "digit-2"}},
        {"1234", 3, {"digit-1", "digit-2", "digit-3"}},   // the first three digits
        {"0", 3, {"-", "-", "-"}},
        {"", 3, {"-", "-", "-"}},
        {"7", 4, {d0, d0, "digit-7", "-"}},               // a place with no character stays hidden
        {"-5", 3, {d0, "-", "digit-5"}},                  // not a digit: that place stays hidden
    };
    for (const Case& c : cases) {
        EffectFixture f(true, c.places);
        f.fx->PlayEffectByState(TouchJudgement::GOOD, c.combo, "");
        EXPECT_EQ(f.ShownDigits(), c.shown) << c.combo;
    }
}

TEST(JudgementText, DisplaySettingsHideTheirParts) {
    struct Case {
        bool rating, combo, hud;
    };
    // Each case switches off a single part, so a setting wired to the wrong part fails two checks
    // at once.
    const Case cases[] = {{false, true, true}, {true, false, true}, {true, true, false}};
    for (const Case& c : cases) {
        EffectFixture f;
        // The case is captured by value, so the stored function does not depend on the loop
        // variable.
        TextScoreBonusEffect::SettingsSource() = [c] { return TextScoreBonusEffect::DisplaySettings{c.rating, c.combo, c.hud}; };
        f.fx->PlayEffectByState(TouchJudgement::PERFECT, "12", "1ms");
        EXPECT_EQ(f.fx->ratingContainer->activeSelf(), c.rating);
        EXPECT_EQ(f.fx->comboContainer->activeSelf(), c.combo);
        EXPECT_EQ(f.fx->mainText->activeSelf(), c.hud);
        // The parts that stay on still play: the digits are set and the word is chosen.
        EXPECT_EQ(f.ShownDigits(), (std::vector<std::string>{"digit-0", "digit-1", "digit-2"}));
        EXPECT_EQ(f.ShownWord(), 0);
    }
}

TEST(JudgementText, RisesFadesAndGoesBackToItsPool) {
    EffectFixture f;
    f.fx->PlayEffectByState(TouchJudgement::GOOD, "3", "0ms");
    // Checked before any step: the main text is set to half size by the play call itself, not by
    // the first frame.
    EXPECT_EQ(f.fx->mainText->transform()->localScale(), glm::vec3(0.5f, 0.5f, 0.0f));
    // Both kinds of part rise by 0.3 in this time: the word from 1.0 to 1.3 and the digit from
    // -1.0 to -0.7.
    f.h.Step(30, 1.0f / 60);   // 0.5 s: risen
    EXPECT_NEAR(f.words[1]->transform()->localPosition().y, 1.3f, 1e-4f);
    EXPECT_NEAR(f.fx->numSprites[0]->transform()->localPosition().y, -0.7f, 1e-4f);
    EXPECT_TRUE(f.pool.freeObjects().empty());
    // 45 steps make 0.75 s in total, between the end of the rise and the end of the sequence.
    f.h.Step(15, 1.0f / 60);   // fading
    EXPECT_LT(f.fx->wordAlpha[1], 1.0f);
    EXPECT_LT(f.fx->mainTextColor.a, 1.0f);
    // 65 steps make about 1.08 s. Heights and alphas must be back at their starting values by now,
    // since the next play begins from whatever this one leaves.
    f.h.Step(20, 1.0f / 60);   // past 1 s: done
    EXPECT_FALSE(f.fx->container->activeSelf());
    EXPECT_NEAR(f.words[1]->transform()->localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(f.fx->numSprites[2]->transform()->localPosition().y, -1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(f.fx->wordAlpha[1], 1.0f);
    EXPECT_FLOAT_EQ(f.fx->numSpriteAlpha[0], 1.0f);
    EXPECT_FLOAT_EQ(f.fx->mainTextColor.a, 1.0f);
    ASSERT_EQ(f.pool.freeObjects().size(), 1u);

    // Reused for PERFECT: the PERFECT word at full alpha, the GOOD word hidden.
    SceneObject* again = f.pool.TakeFromPool();
    // The pool must hand out the same object, or the checks that follow would look at an effect
    // that was never played before.
    ASSERT_EQ(again, f.fx->gameObject());
    f.fx->PlayEffectByState(TouchJudgement::PERFECT, "4", "1ms");
    EXPECT_EQ(f.ShownWord(), 0);
    EXPECT_FLOAT_EQ(f.fx->wordAlpha[0], 1.0f);
    f.h.Step(70, 1.0f / 60);
    EXPECT_EQ(f.pool.freeObjects().size(), 1u);
    // After a second full run the word is at 1.0 again, so the rise does not add up from one use
    // to the next.
    EXPECT_NEAR(f.words[0]->transform()->localPosition().y, 1.0f, 1e-5f);
}

TEST(JudgementText, SimpleLayoutShowsTimesComboAndReturns) {
    EffectFixture f(false);
    f.fx->PlayEffectByState(TouchJudgement::GOOD, "8", "3ms");
    // Without a container the main text shows the combo with an "x" before it, and the "3ms"
    // passed in is not shown.
    EXPECT_EQ(f.fx->mainTextValue, "x8");
    EXPECT_EQ(f.fx->mainTextColor, nf::Color(0, 1, 0, 1));
    EXPECT_EQ(f.ShownWord(), 1);
    f.h.Step(10, 1.0f / 60);
    EXPECT_NEAR(f.fx->mainText->transform()->localScale().x, 1.0f, 1e-5f);
    f.h.Step(60, 1.0f / 60);
    EXPECT_FALSE(f.words[1]->activeSelf());
    // Here the text is left at alpha 0 when it ends, unlike the full layout, which restores 1. The
    // next play therefore has to bring the alpha back itself.
    EXPECT_FLOAT_EQ(f.fx->mainTextColor.a, 0.0f);
    EXPECT_EQ(f.pool.freeObjects().size(), 1u);
    // Reused: the new colour brings the text back to full alpha.
    f.fx->PlayEffectByState(TouchJudgement::GOOD, "9", "");
    EXPECT_FLOAT_EQ(f.fx->mainTextColor.a, 1.0f);
}

TEST(TouchEffect, ColourDirectionAndTriggersByIndex) {
    struct Case {
        int index;
        bool withParticle;
        nf::Color color;
        int plays;
        std::vector<int> fired;
    };
    const nf::Color lanes[4] = {nf::Color::red(), nf::Color::green(), nf::Color::blue(), nf::Color::black()};
    // An index from 0 to 3 picks both the colour and the trigger. Outside that range the particles
    // still play in white and no trigger fires; without particles the colour and the play count
    // stay untouched.
    const Case cases[] = {
        {2, true, lanes[2], 1, {0, 0, 1, 0}},
        {5, true, nf::Color::white(), 1, {0, 0, 0, 0}},   // outside: particles only
        {-1, true, nf::Color::white(), 1, {0, 0, 0, 0}},
        {1, false, nf::Color::white(), 0, {0, 1, 0, 0}},  // no particle: the trigger still fires
    };
    // Counts its calls, so that a trigger fired twice is told apart from one fired once.
    struct CountingTrigger : nf::DoTrigger {
        int fired = 0;
        void Trigger() override { ++fired; }
    };
    for (const Case& c : cases) {
        nf::HeadlessHarness h;
        SceneObject* root = SceneObject::Create("Tap");
        auto* fx = root->AddComponent<nf::TouchEffect>();
        if (c.withParticle) fx->particle = SceneObject::Create("Particles", root);
        fx->colorLane.assign(lanes, lanes + 4);
        std::vector<CountingTrigger*> triggers;
        for (int i = 0; i < 4; ++i) {
            triggers.push_back(SceneObject::Create("T", root)->AddComponent<CountingTrigger>());
            fx->listTrigger.push_back(triggers.back());
        }
        fx->Play(c.index);
        EXPECT_EQ(fx->particleStartColor, c.color) << c.index;
        EXPECT_EQ(fx->playCount, c.plays);
        std::vector<int> fired;
        for (auto* t : triggers) fired.push_back(t->fired);
        EXPECT_EQ(fired, c.fired) << c.index;
        // Called without particles as well: the direction change has to cope with an effect that
        // has none.
        fx->SetEffectDirection(true);
        if (c.withParticle) {
            EXPECT_EQ(fx->particle->transform()->localScale(), glm::vec3(1.0f, -1.0f, 1.0f));
            fx->SetEffectDirection(false);
            EXPECT_EQ(fx->particle->transform()->localScale(), glm::vec3(1.0f));
        }
    }
}

}  // namespace
