#pragma once
// The letter-guessing puzzle a stage can show during a round: a word is shown as covered
// letter slots, its letters are offered shuffled as buttons, and the player taps them in
// order before the countdown ends. A right letter uncovers the next slot; a wrong one ends
// the puzzle. What the outcomes do is the stage's, through the five events.
//
// Sound: "clickText" on every right letter.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/current_slot.hpp"
#include "engine/core/engine.hpp"
#include "gameplay/image_animate.hpp"
#include "modes/text_game/time_count_down.hpp"

namespace nf {

struct TextGameTextList {
    float time = 0.0f;
    float percent = 0.0f;
    std::vector<std::string> listText;
};

// A plain outcome event of the puzzle.
class TextGameEvent {
public:
    void AddListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    void Invoke() const {
        auto copy = listeners_;
        for (auto& fn : copy)
            if (fn) fn();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

class TextGameController : public MonoBehaviour {
public:
    static constexpr const char* kFallbackText = "HAHA";
    static constexpr int kFallbackSeconds = 12;
    static constexpr const char* kQuestionFrames = "1QUESTION";
    static constexpr const char* kRightSound = "clickText";

    std::vector<TextGameTextList> dataConfig;
    Handle<TimeCountDown> timeCountDown;
    std::vector<std::string> missingAlphaBet;          // letter sprite names
    std::vector<Handle<ImageAnimate>> missingTextList;  // the slots; first child: the cover
    std::vector<Handle<SceneObject>> textList;           // the letter buttons (each with a Text)
    TextGameEvent onCompleteText, onOutOfTime, onWrongText, onTrueText, onClose;
    int currentLetterIndex = 0;
    int countdownSeconds = 0;
    std::string currentText = "TEST";
    std::vector<std::string> buttonLetters;   // what each button shows (also without Text)

    static TextGameController* ins() { return CurrentSlot<TextGameController>::Get(); }
    static void VisitFields(FieldVisitor& v, TextGameController& s);

    void Play(int limit);
    std::string RandomText(int limit);
    void OnLetterTapped(SceneObject* button);
    void Close();
    void OnCountdownEnd(bool flag);
    bool IsOpen() const;

    // The frames of a letter: the sprites whose name begins with it ("1QUESTION" for "?").
    std::vector<std::string> FramesOf(char c) const;

protected:
    void OnEnable() override;
    void OnDestroy() override { CurrentSlot<TextGameController>::ClearIf(this); }

private:
    SceneObject* Panel() const;
    SceneObject* CoverOf(size_t slot) const;
    int ButtonIndex(const SceneObject* button) const;
};

}  // namespace nf
