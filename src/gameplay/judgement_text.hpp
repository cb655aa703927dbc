#pragma once
// The judgement text of a press: the judgement word (a sprite), the combo as digit sprites
// and a timing text rise and fade, then the effect goes back to its pool.
//
// Headless by design: the word, digit and text objects are child objects shown and hidden
// with SetActive and moved through their transforms; what a sprite renderer or text widget
// would draw is kept in plain fields (`wordAlpha`, `numSpriteNames`, `numSpriteAlpha`,
// `mainTextValue`, `mainTextColor`) for the drawing glue to copy.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/engine.hpp"
#include "gameplay/touch_judgement.hpp"

namespace nf {

class ObjectPool;

class TextScoreBonusEffect : public MonoBehaviour {
public:
    using TouchJudgement = nf::TouchJudgement;

    // The player's display settings the effect honours (the settings screen binds them).
    struct DisplaySettings {
        bool showRating = true;   // IsShowRatingStatus
        bool showCombo = true;    // IsShowComboStatus
        bool showHud = true;      // IsShowHUD
    };
    static std::function<DisplaySettings()>& SettingsSource();

    Color colorEffectPerfect = Color::white();
    Color colorEffectGood = Color::white();
    Color colorEffectCool = Color::white();
    Color colorEffectBad = Color::white();
    Handle<SceneObject> gTextPerfect;
    Handle<SceneObject> gTextGood;
    Handle<SceneObject> gTextCool;
    Handle<SceneObject> gTextBad;
    Handle<SceneObject> container;        // none: the simple layout
    Handle<SceneObject> ratingContainer;
    Handle<SceneObject> comboContainer;
    Handle<SceneObject> mainText;
    std::vector<Handle<SceneObject>> numSprites;  // digit places, left to right
    std::vector<std::string> numSpritesSource;    // digit sprite names, index = digit

    // What is drawn (read by the drawing glue).
    std::array<float, 4> wordAlpha{1.0f, 1.0f, 1.0f, 1.0f};   // per judgement word
    std::vector<std::string> numSpriteNames;                  // per digit place
    std::vector<float> numSpriteAlpha;                        // per digit place
    std::string mainTextValue;
    Color mainTextColor = Color::white();

    static constexpr int kComboDigits = 3;

    void PlayEffectByState(TouchJudgement judgement, const std::string& comboText, const std::string& detailText);
    void PlayTextEffect(SceneObject* word, const std::string& comboText, const std::string& detailText, Color color);
    void SetPoolGameObject(ObjectPool* pool) { pool_ = pool; }
    ObjectPool* pool() const { return pool_; }

    // The id of this effect's tweens.
    std::string TweenId() const;

    static void VisitFields(FieldVisitor& v, TextScoreBonusEffect& self);

protected:
    void OnDestroy() override;

private:
    void PlaySimple(SceneObject* word, const std::string& text, Color color);
    void ShowOnly(SceneObject* word);
    int WordIndex(const SceneObject* word) const;
    float RestingY(SceneObject* obj);
    void ReturnToPool();

    ObjectPool* pool_ = nullptr;   // owned by the round; the round outlives its effects
    std::vector<std::pair<Handle<SceneObject>, float>> resting_;
};

}  // namespace nf
