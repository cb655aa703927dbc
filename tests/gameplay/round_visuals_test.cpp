// The play scene's binders keep their renderers between frames: what they write still follows
// renderers that are replaced, added late, moved to another object, hidden and shown again.
#include <gtest/gtest.h>

#include "engine/core/harness.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "gameplay/judgement_text.hpp"
#include "gameplay/round_visuals.hpp"

namespace {

using nf::SceneObject;
using nf::WorldText;

struct JudgementViewFixture {
    nf::HeadlessHarness h;
    nf::TextScoreBonusEffect* fx = nullptr;
    SceneObject* words[4] = {};
    std::vector<SceneObject*> digits;

    JudgementViewFixture() {
        SceneObject* root = SceneObject::Create("Judgement");
        fx = root->AddComponent<nf::TextScoreBonusEffect>();
        root->AddComponent<nf::JudgementView>();
        const char* names[4] = {"Perfect", "Good", "Cool", "Bad"};
        for (int i = 0; i < 4; ++i) {
            words[i] = SceneObject::Create(names[i], root);
            words[i]->AddComponent<WorldText>();
        }
        fx->gTextPerfect = words[0];
        fx->gTextGood = words[1];
        fx->gTextCool = words[2];
        fx->gTextBad = words[3];
        fx->mainText = SceneObject::Create("MainText", root);   // no text yet
        for (int i = 0; i < 3; ++i) {
            digits.push_back(SceneObject::Create("Digit" + std::to_string(i), root));
            digits.back()->AddComponent<WorldText>();
            fx->numSprites.push_back(digits.back());
        }
        fx->numSpriteNames = {"1", "2", "3"};
        fx->numSpriteAlpha = {1.0f, 1.0f, 1.0f};
    }
    std::vector<std::string> DigitTexts() const {
        std::vector<std::string> out;
        for (SceneObject* d : digits) out.push_back(d->GetComponent<WorldText>()->text);
        return out;
    }
};

TEST(RoundVisuals, JudgementViewFollowsItsRenderersThroughEveryChange) {
    JudgementViewFixture f;
    f.fx->wordAlpha = {0.25f, 1.0f, 1.0f, 0.5f};
    f.h.Step(2);
    EXPECT_EQ(f.DigitTexts(), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_FLOAT_EQ(f.words[0]->GetComponent<WorldText>()->color.a, 0.25f);
    EXPECT_FLOAT_EQ(f.words[3]->GetComponent<WorldText>()->color.a, 0.5f);

    // A replaced renderer is written to, not the destroyed one.
    nf::Destroy(f.digits[0]->GetComponent<WorldText>());
    f.h.Step(1);
    f.digits[0]->AddComponent<WorldText>();
    f.fx->numSpriteNames = {"4", "5", "6"};
    f.h.Step(1);
    EXPECT_EQ(f.DigitTexts(), (std::vector<std::string>{"4", "5", "6"}));

    // A part that had no text gets one later: it is found.
    f.fx->mainTextValue = "MISS";
    f.h.Step(1);
    f.fx->mainText->AddComponent<WorldText>();
    f.h.Step(1);
    EXPECT_EQ(f.fx->mainText->GetComponent<WorldText>()->text, "MISS");

    // A hidden place is brought up to date in the frame it shows again.
    f.digits[1]->SetActive(false);
    f.fx->numSpriteNames = {"7", "8", "9"};
    f.fx->numSpriteAlpha = {1.0f, 0.5f, 1.0f};
    f.h.Step(1);
    f.digits[1]->SetActive(true);
    f.h.Step(1);
    EXPECT_EQ(f.DigitTexts(), (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_FLOAT_EQ(f.digits[1]->GetComponent<WorldText>()->color.a, 0.5f);

    // A place moved to another object: the new object is written to.
    SceneObject* other = SceneObject::Create("Other");
    auto* otherText = other->AddComponent<WorldText>();
    f.fx->numSprites[2] = other;
    f.fx->numSpriteNames = {"7", "8", "0"};
    f.h.Step(1);
    EXPECT_EQ(otherText->text, "0");
    EXPECT_EQ(f.digits[2]->GetComponent<WorldText>()->text, "9");
}

}  // namespace
