/*
 * Play draws a word and its time, starts the countdown, then fills slots and buttons by a shared
 * index: slot i shows letter i, button i a shuffled one. Taps come back through OnLetterTapped,
 * which compares against currentText at currentLetterIndex, and the timer comes back through
 * OnCountdownEnd. A finished word, a wrong letter and a timeout all end in Close. Only the panel
 * child is hidden there, so this object itself stays active between puzzles.
 */
#include "modes/text_game/text_game_controller.hpp"

#include <algorithm>

#include "engine/ui/graphic.hpp"
#include "music/audio_manager.hpp"

namespace nf {

void TextGameController::VisitFields(FieldVisitor& v, TextGameController& s) {
    v.field("timeCountDown", s.timeCountDown);
    v.field("missingAlphaBet", s.missingAlphaBet);
    v.field("missingTextList", s.missingTextList);
    v.field("textList", s.textList);
}

void TextGameController::OnEnable() { CurrentSlot<TextGameController>::Set(this); }

SceneObject* TextGameController::Panel() const { return gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr; }

bool TextGameController::IsOpen() const {
    const SceneObject* p = Panel();
    return p && p->activeSelf();
}

// Null for a slot out of range, an empty handle or a slot without children, so callers only test
// the result.
SceneObject* TextGameController::CoverOf(size_t slot) const {
    if (slot >= missingTextList.size()) return nullptr;
    const ImageAnimate* a = missingTextList[slot].get();
    SceneObject* o = a ? a->gameObject() : nullptr;
    return o && o->childCount() > 0 ? o->GetChild(0) : nullptr;
}

// Weighted draw among the entries whose time fits the limit; it also sets countdownSeconds, so
// Play must call it before starting the countdown. With percents 30 and 70 and r = 45, the first
// entry fails (45 < 30), r becomes 15, and the second is taken (15 < 70). The percents need not
// add up to 100. With no fitting entry, or a chosen entry without texts, the fallback word and
// time are used.
std::string TextGameController::RandomText(int limit) {
    std::vector<const TextGameTextList*> candidates;
    float total = 0.0f;
    for (const auto& e : dataConfig)
        if (e.time <= static_cast<float>(limit)) {
            candidates.push_back(&e);
            total += e.percent;
        }
    float r = Random::Range(0.0f, total);
    for (const TextGameTextList* e : candidates) {
        if (r < e->percent) {
            if (e->listText.empty()) {
                Debug::LogWarning("TextGame: a text entry of " + std::to_string(e->time) + " s has no texts");
                break;
            }
            countdownSeconds = static_cast<int>(e->time);
            return e->listText[static_cast<size_t>(Random::Range(0, static_cast<int>(e->listText.size())))];
        }
        r -= e->percent;
    }
    countdownSeconds = kFallbackSeconds;
    return kFallbackText;
}

std::vector<std::string> TextGameController::FramesOf(char c) const {
    const std::string prefix = c == '?' ? std::string(kQuestionFrames) : std::string(1, c);
    std::vector<std::string> out;
    // The prefix may open the whole name or the part after the last slash: for 'A' both "A_1" and
    // "letters/A_1" match.
    for (const std::string& s : missingAlphaBet)
        if (s.rfind(prefix, 0) == 0 || (s.find('/') != std::string::npos && s.substr(s.rfind('/') + 1).rfind(prefix, 0) == 0))
            out.push_back(s);
    return out;
}

void TextGameController::Play(int limit) {
    currentText = RandomText(limit);
    if (SceneObject* p = Panel()) p->SetActive(true);
    currentLetterIndex = 0;
    // The callbacks hold a handle instead of a raw pointer, because the countdown and the buttons
    // may outlive this controller.
    Handle<TextGameController> self = this;
    if (TimeCountDown* cd = timeCountDown.get())
        cd->StartCountDown(countdownSeconds, [self](bool f) {
            if (TextGameController* t = self.get()) t->OnCountdownEnd(f);
        });
    std::erase(currentText, ' ');
    // A letter needs both a slot and a button, so the word is cut to the shorter list: 7 letters
    // with 6 slots and 5 buttons keep the first 5. The unchecked indexing below relies on this
    // cut.
    const size_t slots = std::min(missingTextList.size(), textList.size());
    if (currentText.size() > slots) currentText.resize(slots);
    // Reset everything left from the previous word first; only the positions the new word uses are
    // switched on again.
    for (size_t i = 0; i < missingTextList.size(); ++i) {
        if (ImageAnimate* a = missingTextList[i].get()) a->gameObject()->SetActive(false);
        if (SceneObject* cover = CoverOf(i)) cover->SetActive(true);
    }
    for (auto& b : textList)
        if (SceneObject* o = b.get()) o->SetActive(false);
    for (size_t i = 0; i < currentText.size(); ++i) {
        ImageAnimate* slot = missingTextList[i].get();
        if (!slot) continue;
        slot->gameObject()->SetActive(true);
        slot->frames = FramesOf(currentText[i]);
        if (slot->frames.empty())
            Debug::LogWarning(std::string("TextGame: no frames for the letter \"") + currentText[i] + "\"");
        if (SceneObject* b = textList[i].get()) b->SetActive(true);
    }
    // Move one random letter at a time from rest to shuffled, so repeated letters keep their
    // count.
    std::string rest = currentText, shuffled;
    while (!rest.empty()) {
        const size_t k = static_cast<size_t>(Random::Range(0, static_cast<int>(rest.size())));
        shuffled += rest[k];
        rest.erase(k, 1);
    }
    buttonLetters.assign(textList.size(), std::string());
    for (size_t i = 0; i < shuffled.size(); ++i) {
        buttonLetters[i] = std::string(1, shuffled[i]);
        SceneObject* b = textList[i].get();
        if (!b) continue;
        if (Text* t = b->GetComponent<Text>()) t->text = buttonLetters[i];
        if (auto* tap = b->GetComponent<OnTapSprite>())
            tap->onTapDown = [self](SceneObject* tapped) {
                if (TextGameController* t = self.get()) t->OnLetterTapped(tapped);
            };
    }
}

int TextGameController::ButtonIndex(const SceneObject* button) const {
    for (size_t i = 0; i < textList.size(); ++i)
        if (button && textList[i].get() == button) return static_cast<int>(i);
    return -1;
}

void TextGameController::OnLetterTapped(SceneObject* button) {
    const int index = ButtonIndex(button);
    if (index < 0) {
        Debug::LogWarning("TextGame: a tap from \"" + std::string(button ? button->name : "nothing") +
                          "\", which is not a letter button; ignored");
        return;
    }
    // Taps after the word is complete or the panel is closed are dropped, which also keeps the
    // index into currentText in range.
    if (!IsOpen() || currentLetterIndex >= static_cast<int>(currentText.size())) return;
    const std::string expected(1, currentText[static_cast<size_t>(currentLetterIndex)]);
    const std::string& got = buttonLetters[static_cast<size_t>(index)];
    Debug::Log(" " + expected + " == " + got);
    // Letters are compared, not button positions, so in "HAHA" either H button is right for the
    // first slot.
    if (got == expected) {
        if (SceneObject* cover = CoverOf(static_cast<size_t>(currentLetterIndex))) cover->SetActive(false);
        ++currentLetterIndex;
        AudioManager2::Instance()->PlaySFX(kRightSound, "", -1);
        button->SetActive(false);
        onTrueText.Invoke();
        if (currentLetterIndex == static_cast<int>(currentText.size())) {
            // On completion onClose fires before onCompleteText; after a wrong letter or a timeout
            // the outcome event comes first and onClose last.
            Close();
            onCompleteText.Invoke();
        }
    } else {
        onWrongText.Invoke();
        Close();
    }
}

void TextGameController::Close() {
    if (TimeCountDown* cd = timeCountDown.get()) cd->Stop();
    if (SceneObject* p = Panel()) p->SetActive(false);
    onClose.Invoke();
}

void TextGameController::OnCountdownEnd(bool) {
    onOutOfTime.Invoke();
    Close();
}

}  // namespace nf
