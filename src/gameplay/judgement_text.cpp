/*
 * Shows the feedback for one press as a tween sequence and hands the effect back to its pool when
 * the sequence completes. PlayEffectByState picks the word and colour, and PlayTextEffect then
 * builds the full layout or, when there is no container, leaves the work to PlaySimple. Both
 * layouts give their sequence the same per-instance id, so a new play kills the one still running.
 * The tweens move child objects and write the plain alpha fields, and the full layout puts both
 * back before the effect is pooled.
 */
#include "gameplay/judgement_text.hpp"

#include <cctype>

#include "engine/tween/tween.hpp"
#include "foundation/object_pool.hpp"

namespace nf {

namespace {

void Show(const Handle<SceneObject>& h, bool on) {
    if (SceneObject* o = h.get()) o->SetActive(on);
}

void SetLocalY(SceneObject* o, float y) {
    glm::vec3 p = o->transform()->localPosition();
    p.y = y;
    o->transform()->SetLocalPosition(p);
}

}  // namespace

// Returns a reference to a function-local static, so assigning to the result replaces the source
// for all effects. The default source turns every display option on.
std::function<TextScoreBonusEffect::DisplaySettings()>& TextScoreBonusEffect::SettingsSource() {
    static std::function<DisplaySettings()> source = [] { return DisplaySettings{}; };
    return source;
}

// The instance id keeps effects apart: killing by this id stops one effect's sequence and leaves
// those of other presses running.
std::string TextScoreBonusEffect::TweenId() const { return "TextScoreBonusEffect:" + std::to_string(GetInstanceID()); }

// A judgement other than these four starts no tween and leaves a running play untouched.
void TextScoreBonusEffect::PlayEffectByState(TouchJudgement judgement, const std::string& comboText,
                                             const std::string& detailText) {
    switch (judgement) {
        case TouchJudgement::PERFECT:
            PlayTextEffect(gTextPerfect.get(), comboText, detailText, colorEffectPerfect);
            break;
        case TouchJudgement::GOOD: PlayTextEffect(gTextGood.get(), comboText, detailText, colorEffectGood); break;
        case TouchJudgement::COOL: PlayTextEffect(gTextCool.get(), comboText, detailText, colorEffectCool); break;
        case TouchJudgement::BAD: PlayTextEffect(gTextBad.get(), comboText, detailText, colorEffectBad); break;
        default: break;
    }
}

// The order of this table is the index order of wordAlpha, so the two must change together. A null
// word, or one that is none of the four, gives -1, and the callers then skip the alpha.
int TextScoreBonusEffect::WordIndex(const SceneObject* word) const {
    const Handle<SceneObject>* words[4] = {&gTextPerfect, &gTextGood, &gTextCool, &gTextBad};
    for (int i = 0; i < 4; ++i)
        if (word && words[i]->get() == word) return i;
    return -1;
}

void TextScoreBonusEffect::ShowOnly(SceneObject* word) {
    Show(gTextPerfect, false);
    Show(gTextGood, false);
    Show(gTextCool, false);
    Show(gTextBad, false);
    if (word) word->SetActive(true);
}

// Records an object's height the first time it is asked for and returns that same value from then
// on. Without the record, a play that interrupts a rise would take the raised height as the
// resting one, and the text would creep upwards with each interruption.
float TextScoreBonusEffect::RestingY(SceneObject* obj) {
    for (auto& [h, y] : resting_)
        if (h.get() == obj) return y;
    float y = obj->transform()->localPosition().y;
    resting_.emplace_back(Handle<SceneObject>(obj), y);
    return y;
}

void TextScoreBonusEffect::ReturnToPool() {
    if (pool_) pool_->ReturnToPool(gameObject());
}

// detailText is shown by the full layout alone, while color is applied by the simple one alone.
void TextScoreBonusEffect::PlayTextEffect(SceneObject* word, const std::string& comboText,
                                          const std::string& detailText, Color color) {
    if (!container) {
        PlaySimple(word, "x" + comboText, color);
        return;
    }
    // Read at each play, so a changed setting takes effect with the next press. An empty source
    // function falls back to the defaults.
    const DisplaySettings settings = SettingsSource() ? SettingsSource()() : DisplaySettings{};
    Show(container, true);
    Show(ratingContainer, settings.showRating);
    Show(comboContainer, settings.showCombo);
    Show(mainText, settings.showHud);

    ShowOnly(word);
    mainTextValue = detailText;

    // Combo digits: three places, the combo left-padded with zeros. A place without a digit
    // to show (a longer place list, a character that is not a digit, a missing digit sprite)
    // is hidden.
    numSpriteNames.resize(numSprites.size());
    // Places added by the resize start opaque; existing ones keep their alpha.
    numSpriteAlpha.resize(numSprites.size(), 1.0f);
    if (comboText.empty() || comboText == "0") {
        for (auto& place : numSprites) Show(place, false);
    } else {
        // A combo of "7" becomes "007", so three places show the digits 0, 0 and 7.
        std::string padded = comboText;
        if (padded.size() < static_cast<size_t>(kComboDigits))
            padded.insert(0, static_cast<size_t>(kComboDigits) - padded.size(), '0');
        for (size_t i = numSprites.size(); i-- > 0;) {
            // The cast matters because std::isdigit is undefined for negative char values. -1
            // marks a place with nothing to show.
            int digit = i < padded.size() && std::isdigit(static_cast<unsigned char>(padded[i])) ? padded[i] - '0' : -1;
            if (digit < 0 || digit >= static_cast<int>(numSpritesSource.size())) {
                Show(numSprites[i], false);
                continue;
            }
            Show(numSprites[i], true);
            numSpriteNames[i] = numSpritesSource[static_cast<size_t>(digit)];
        }
    }
    if (SceneObject* t = mainText.get()) t->transform()->SetLocalScale({0.5f, 0.5f, 0.0f});

    const std::string id = TweenId();
    // Must come before the new sequence is built: an older one left running would fight over the
    // same heights and alphas, and its completion would pool the effect in the middle of this
    // play.
    Tweens::KillById(id);
    // The closures below hold handles instead of raw pointers, because the effect or its children
    // can be destroyed while the tweens still run.
    Handle<TextScoreBonusEffect> self = this;
    auto alive = [self] { return static_cast<bool>(self); };
    const int wordIdx = WordIndex(word);

    auto moveY = [](SceneObject* o, float to, float seconds) {
        Handle<SceneObject> h = o;
        return Tweens::To([h] { return h ? h->transform()->localPosition().y : 0.0f; },
                          [h](float y) { if (SceneObject* x = h.get()) SetLocalY(x, y); }, to, seconds)
            .SetTarget(o, [h] { return static_cast<bool>(h); });
    };
    // The slot function looks up its float at every step. A stored reference into numSpriteAlpha
    // would dangle once that vector reallocates.
    auto fade = [self, alive](std::function<float&(TextScoreBonusEffect&)> slot, float seconds) {
        return Tweens::To([self, slot] { return self ? slot(*self.get()) : 0.0f; },
                          [self, slot](float a) { if (auto* e = self.get()) slot(*e) = a; }, 0.0f, seconds)
            .SetTarget(self.get(), alive);
    };

    Sequence seq = Tweens::CreateSequence();
    seq.AsTween().SetId(id).SetTarget(this, alive);

    // Rise.
    float wordRest = word ? RestingY(word) : 0.0f;
    // Indexed like numSprites and copied into the completion callback, which needs the heights
    // after this call has returned.
    std::vector<float> digitRest(numSprites.size(), 0.0f);
    for (size_t i = 0; i < numSprites.size(); ++i)
        if (SceneObject* d = numSprites[i].get()) digitRest[i] = RestingY(d);
    // A word resting at 1.0 rises to 1.3, settles at 1.2 and is put back to 1.0 on completion.
    // Without a word, an interval of the same length holds its place, so the digits joined to this
    // step keep their timing.
    if (word)
        seq.Append(moveY(word, word->transform()->localPosition().y + 0.3f, 0.5f));
    else
        seq.AppendInterval(0.5f);
    for (size_t i = 0; i < numSprites.size(); ++i)
        if (SceneObject* d = numSprites[i].get()) seq.Join(moveY(d, d->transform()->localPosition().y + 0.3f, 0.2f));

    // Settle and fade.
    if (word)
        seq.Append(moveY(word, wordRest + 0.2f, 0.3f));
    else
        seq.AppendInterval(0.3f);
    // Joined to the settling step, the fades start at 0.5 s and last 0.5 s, outliving the 0.3 s
    // move, so the whole play takes one second.
    if (wordIdx >= 0) seq.Join(fade([wordIdx](TextScoreBonusEffect& e) -> float& { return e.wordAlpha[size_t(wordIdx)]; }, 0.5f));
    for (size_t i = 0; i < numSprites.size(); ++i) {
        if (SceneObject* d = numSprites[i].get()) {
            seq.Join(moveY(d, digitRest[i] + 0.2f, 0.3f));
            seq.Join(fade([i](TextScoreBonusEffect& e) -> float& { return e.numSpriteAlpha[i]; }, 0.5f));
        }
    }
    seq.Join(fade([](TextScoreBonusEffect& e) -> float& { return e.mainTextColor.a; }, 0.5f));

    Handle<SceneObject> wordH = word;
    // Undoes what the tweens changed, so that the next play starts from resting heights and full
    // alpha. Pooling comes last, when the effect is ready to be handed out again. The size checks
    // cover digit lists that changed during the play.
    seq.AsTween().OnComplete([self, wordH, wordRest, wordIdx, digitRest] {
        TextScoreBonusEffect* e = self.get();
        if (!e) return;
        Show(e->container, false);
        if (SceneObject* w = wordH.get()) SetLocalY(w, wordRest);
        if (wordIdx >= 0) e->wordAlpha[size_t(wordIdx)] = 1.0f;
        for (size_t i = 0; i < e->numSprites.size() && i < digitRest.size(); ++i) {
            if (SceneObject* d = e->numSprites[i].get()) SetLocalY(d, digitRest[i]);
            if (i < e->numSpriteAlpha.size()) e->numSpriteAlpha[i] = 1.0f;
        }
        e->mainTextColor.a = 1.0f;
        e->ReturnToPool();
    });
}

// Layout without a container: the text grows from half to full size in 0.1 s, holds for 0.5 s and
// fades in 0.4 s, one second in all.
void TextScoreBonusEffect::PlaySimple(SceneObject* word, const std::string& text, Color color) {
    ShowOnly(word);
    mainTextValue = text;
    // Sets the alpha along with the tint, which matters on reuse because the previous simple play
    // faded it to 0.
    mainTextColor = color;
    const std::string id = TweenId();
    Tweens::KillById(id);
    SceneObject* t = mainText.get();
    if (t) t->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    Handle<TextScoreBonusEffect> self = this;
    Handle<SceneObject> textH = t;
    Handle<SceneObject> wordH = word;
    auto alive = [self] { return static_cast<bool>(self); };

    Sequence seq = Tweens::CreateSequence();
    seq.AsTween().SetId(id).SetTarget(this, alive);
    // A missing text object is replaced by an equal interval, so the word stays up for the same
    // time.
    if (t)
        seq.Append(Tweens::To([textH] { return textH ? textH->transform()->localScale() : glm::vec3(1.0f); },
                              [textH](glm::vec3 s) { if (SceneObject* x = textH.get()) x->transform()->SetLocalScale(s); },
                              glm::vec3(1.0f), 0.1f));
    else
        seq.AppendInterval(0.1f);
    seq.AppendInterval(0.5f);
    seq.Append(Tweens::To([self] { return self ? self->mainTextColor.a : 0.0f; },
                          [self](float a) { if (auto* e = self.get()) e->mainTextColor.a = a; }, 0.0f, 0.4f)
                   .SetTarget(this, alive));
    seq.AsTween().OnComplete([self, wordH] {
        if (SceneObject* w = wordH.get()) w->SetActive(false);
        // Back to the pool, so that a stage with the simple layout reuses its texts instead of
        // making a new one for every press.
        if (TextScoreBonusEffect* e = self.get()) e->ReturnToPool();
    });
}

void TextScoreBonusEffect::OnDestroy() { Tweens::KillById(TweenId()); }

// The pool pointer and the recorded resting heights are not visited; both are filled in at run
// time.
void TextScoreBonusEffect::VisitFields(FieldVisitor& v, TextScoreBonusEffect& self) {
    v.field("colorEffectPerfect", self.colorEffectPerfect);
    v.field("colorEffectGood", self.colorEffectGood);
    v.field("colorEffectCool", self.colorEffectCool);
    v.field("colorEffectBad", self.colorEffectBad);
    v.field("gTextPerfect", self.gTextPerfect);
    v.field("gTextGood", self.gTextGood);
    v.field("gTextCool", self.gTextCool);
    v.field("gTextBad", self.gTextBad);
    v.field("container", self.container);
    v.field("ratingContainer", self.ratingContainer);
    v.field("comboContainer", self.comboContainer);
    v.field("mainText", self.mainText);
    v.field("numSprites", self.numSprites);
    v.field("numSpritesSource", self.numSpritesSource);
    v.field("wordAlpha", self.wordAlpha);
    v.field("numSpriteNames", self.numSpriteNames);
    v.field("numSpriteAlpha", self.numSpriteAlpha);
    v.field("mainTextValue", self.mainTextValue);
    v.field("mainTextColor", self.mainTextColor);
}

}  // namespace nf
