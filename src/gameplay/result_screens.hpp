#pragma once
// The screens that close a completed song: the result screen (`JMBGameResult`) reveals the
// result one line per second with a click and offers Home, Replay and Next, or their
// advert-paid unlock variants; the week-clear screen (`JMBWeekClear`) reveals the week's score
// and the next week it opens. Both start their reveal when they become visible and keep the
// revealed text once it has ended. Texts and button choices: result_screen_text.hpp.
//
// A second press of any button of the result screen does nothing: the first one has already
// sent the round on.
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "foundation/song.hpp"
#include "gameplay/result_screen_text.hpp"

namespace nf {

class GameController;
class Text;

class JMBGameResult : public MonoBehaviour {
public:
    static constexpr const char* kRevealSound = "confirmMenu";
    static constexpr float kRevealStep = 1.0f;
    static constexpr float kReplayWait = 1.0f;

    Handle<Text> txtResult;
    Handle<SceneObject> banner;
    std::string bannerId;   // "result-" + the week's singer
    bool isShown = false;
    Handle<SceneObject> btnHome, btnNext, btnUnlockAndNext, btnReplay, btnUnlockAndReplay;
    Handle<Text> txtNumAdsRemainCurrentSong, txtNumAdsRemainNextSong;
    Handle<GameController> gameController;   // none: the round in play

    std::string revealed;   // the text as revealed so far (also in txtResult)
    result_screen::ResultButtons buttons;

    virtual void OnClickBtnHome();
    virtual void OnClickBtnNext();
    virtual void OnClickBtnReplay();
    virtual void OnClickBtnUnlockAndNext();
    virtual void OnClickBtnUnlockAndReplay();
    virtual void UpdateButtons();

    static void VisitFields(FieldVisitor& v, JMBGameResult& r);

protected:
    void OnEnable() override;
    void Start() override;
    virtual result_screen::ResultLines ComputeLines();
    virtual Coroutine UpdateInfo();
    Coroutine ReplayRoutine();
    GameController* Round();
    void SetText(const std::string& text);
    // The first press of a button that leaves the screen: true once, false afterwards.
    bool TakeLeave();

private:
    void UnlockWithAdvert(Song song, bool next);
    bool left_ = false;
};

class JMBWeekClear : public MonoBehaviour {
public:
    static constexpr float kFirstWait = 0.5f;
    static constexpr float kInfoWait = 1.0f;
    static constexpr float kStep = 0.5f;

    Handle<Text> txtResult;
    Handle<SceneObject> gUnlockWeek;
    Handle<Text> txtResult2;
    bool isShown = false;
    Handle<GameController> gameController;

    std::string revealed, revealedNextWeek;

    // The continue control: on through the round controller (next song or home).
    void OnClickContinue();

    static void VisitFields(FieldVisitor& v, JMBWeekClear& w);

protected:
    void OnEnable() override;
    virtual result_screen::WeekClearLines ComputeLines();
    Coroutine UpdateInfo();

private:
    bool left_ = false;
};

}  // namespace nf
