#pragma once
// Drawing binders of the play scene: small components that copy what the round's headless
// objects keep in plain fields onto real renderers every frame (LateUpdate, after the round
// and its tweens moved things).
//   BoxView        on a box template: the box's iconView/lineView/lineEndView sprites and its
//                  maskInteraction onto the SpriteRenderers of its icon, line and end cap;
//                  the opponent's boxes are tinted with `opponentTint`.
//   JudgementView  on a judgement text template: the word alphas, the combo digits and the
//                  timing text onto WorldTexts (a digit "sprite name" is the digit's text when
//                  its place carries a WorldText, a sprite path when it carries a SpriteRenderer).
//   RoundHudView   on the HUD canvas: the health bar's share left onto a filled Image, its
//                  tint, and the round's score, combo and misses onto a Text.
// The binders look their renderers up once and keep them (CachedComponent): no lookup and no
// allocation per frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/cached_component.hpp"
#include "engine/core/color.hpp"
#include "engine/core/engine.hpp"
#include "engine/gfx/sprite_renderer.hpp"

namespace nf {

class BoxBase;
class TextScoreBonusEffect;
class HealthBar;
class GameController;
class Image;
class Text;

// The renderers one drawn part may carry, looked up once (see CachedComponent).
struct PartRenderers {
    CachedComponent<SpriteRenderer> sprite;
    CachedComponent<WorldText> text;
};

class BoxView : public MonoBehaviour {
public:
    Color playerTint = Color::white();
    Color opponentTint{0.55f, 0.55f, 0.62f, 0.8f};
    void Sync();
    static void VisitFields(FieldVisitor& v, BoxView& self);

protected:
    void LateUpdate() override { Sync(); }

private:
    static constexpr size_t kParts = 5;   // icon, line, end cap, and the clone's line and end cap
    CachedComponent<BoxBase> box_;
    std::array<CachedComponent<SpriteRenderer>, kParts> parts_;
};

class JudgementView : public MonoBehaviour {
public:
    void Sync();
    static void VisitFields(FieldVisitor&, JudgementView&) {}

protected:
    void LateUpdate() override { Sync(); }

private:
    static constexpr size_t kWords = 4;   // PERFECT, GOOD, COOL, BAD
    CachedComponent<TextScoreBonusEffect> effect_;
    std::array<PartRenderers, kWords> words_;
    std::vector<PartRenderers> digits_;
    CachedComponent<WorldText> mainText_;
};

class RoundHudView : public MonoBehaviour {
public:
    Handle<HealthBar> healthBar;
    Handle<GameController> round;
    Handle<Image> healthFill;
    Handle<Text> scoreText;
    Color healthColor{0.30f, 0.85f, 0.45f, 1.0f};
    Color lowHealthColor{0.95f, 0.30f, 0.30f, 1.0f};
    float lowHealthShare = 0.3f;
    // The score line as shown: "SCORE n   COMBO c   MISS m".
    static std::string ScoreLine(int score, int combo, int misses);
    void Sync();
    static void VisitFields(FieldVisitor& v, RoundHudView& self);

protected:
    void LateUpdate() override { Sync(); }

private:
    // The figures last written and their line: the line is rebuilt only when one changes.
    struct Shown {
        int score = -1, combo = -1, misses = -1;
        bool operator==(const Shown&) const = default;
    };
    Shown shown_;
    std::string shownLine_;
};

// Registers the binders (the note-box registration calls it).
void RegisterRoundVisuals();

}  // namespace nf
