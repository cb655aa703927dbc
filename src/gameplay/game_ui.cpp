/*
 * Switches the round's screens and turns key presses into button presses. Open exchanges the
 * screens and records the choice in screen, while the key code looks at which objects are really
 * active, so it follows the scene rather than that record. hudShown stands for play with no screen
 * over it and gates the pause key. The round is looked up afresh through Round() at each use, also
 * inside advert callbacks, which can run after it has gone. leaving_ is shared by Home and Replay
 * so that the first of them wins.
 */
#include "gameplay/game_ui.hpp"

#include "engine/core/camera.hpp"
#include "engine/core/log.hpp"
#include "foundation/player_notice.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/shell_port.hpp"
#include "gameplay/boost_effect_state.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/game_over_controller.hpp"
#include "gameplay/result_screens.hpp"
#include "gameplay/revive_screens.hpp"
#include "platform/placeholder_advert.hpp"
#include "music/audio_manager.hpp"
#include "services/ads_manager.hpp"

namespace nf {
namespace {

constexpr float kLeaveDelaySeconds = 1.0f;

// The desktop keys: each presses the button of the screen that shows it; a key whose button
// is hidden presses nothing.
enum class Press { Pause, Resume, DeclineRevival, Home, Revive, Replay, ResultHome, ResultNext, WeekClearContinue };
struct KeyBinding {
    const char* key;
    GameUI::Screen screen;  // None: while playing, no screen open
    Press press;
};
// The same key may appear in several rows because the visible screen picks the row: escape pauses
// during play but resumes on the pause panel. ReplayAuto and RoundError have no row, so neither
// key acts on them.
constexpr KeyBinding kKeys[] = {
    {"escape", GameUI::Screen::None, Press::Pause},
    {"escape", GameUI::Screen::Pause, Press::Resume},
    {"return", GameUI::Screen::Pause, Press::Resume},
    {"escape", GameUI::Screen::Replay, Press::DeclineRevival},
    {"return", GameUI::Screen::Replay, Press::Revive},
    {"escape", GameUI::Screen::GameOver, Press::Home},
    {"return", GameUI::Screen::GameOver, Press::Replay},
    {"escape", GameUI::Screen::Result, Press::ResultHome},
    {"return", GameUI::Screen::Result, Press::ResultNext},
    {"return", GameUI::Screen::WeekClear, Press::WeekClearContinue},
};

GameController* Round() { return GameController::THIS.get(); }

// The order is also the priority in Visible: if two of these objects were active, the earlier one
// would receive the keys. RoundError is left out because it has no object here.
constexpr GameUI::Screen kScreens[] = {GameUI::Screen::Pause,    GameUI::Screen::Replay, GameUI::Screen::ReplayAuto,
                                       GameUI::Screen::GameOver, GameUI::Screen::Result, GameUI::Screen::WeekClear};

// The generic "ERROR" popup of a revive advert that could not be shown.
void ShowNoAdsError() {
    Debug::LogError("ERROR: No ads found. Please check your network connection and try again!");
    PlayerNotice::Get().ShowToast("No ads found. Please check your network connection and try again!");
}

// An advert or a loading screen covers the buttons.
bool UnderOverlay() { return ShellPort::IsOverlayShown() || FindObjectOfType<ads::PlaceholderAdvert>() != nullptr; }

template <typename T>
T* ScreenComponent(const Handle<SceneObject>& screen) {
    return screen ? screen->GetComponent<T>() : nullptr;
}

}  // namespace

void GameUI::Start() {
    Open(screen);  // keeps an error shown before the first frame
    // The automatic revive offer: its paid advert revives with full health, giving up ends the round.
    if (auto* autoShow = gReplayAutoScreen ? gReplayAutoScreen->GetComponent<RewardFullAutoShow>() : nullptr) {
        autoShow->onAutoRun.push_back([] {
            if (GameController* gc = Round()) gc->Revival(false);
            AudioManager2::Instance()->StopBGM();
        });
        autoShow->onSkip.push_back([] {
            if (GameController* gc = Round()) gc->gameOver();
        });
    }
}

GameUI::Screen GameUI::Visible() const {
    for (Screen s : kScreens)
        if (IsShown(s)) return s;
    return Screen::None;
}

void GameUI::Update() { HandleKeys(); }

void GameUI::HandleKeys() {
    if (UnderOverlay()) return;
    const Screen visible = Visible();
    for (const KeyBinding& k : kKeys) {
        // The screen was read once before the loop, and the return below stops after the first
        // match. With escape and return both pressed on the pause panel, only the escape row runs
        // and Resume is pressed once. The last test matters for the None row, where having no
        // screen open does not yet mean that the round is playing.
        if (!Input::GetKeyDown(k.key) || k.screen != visible || !IsShown(k.screen)) continue;
        switch (k.press) {
            case Press::Pause: OnPauseButtonClick(); break;
            case Press::Resume: OnPauseScreenPlayButtonClick(); break;
            case Press::DeclineRevival:
                if (auto* r = gReplayScreen ? gReplayScreen->GetComponent<ReplayGame>() : nullptr) r->Skip();
                break;
            case Press::Home: OnBtnHomeClick(); break;
            case Press::Revive:
                if (auto* r = gReplayScreen ? gReplayScreen->GetComponent<ReplayGame>() : nullptr) r->PressShownButton();
                break;
            case Press::Replay: PressReplayShown(); break;
            case Press::ResultHome:
                if (auto* r = ScreenComponent<JMBGameResult>(gGameResult); r && r->buttons.home) r->OnClickBtnHome();
                break;
            case Press::ResultNext:
                if (auto* r = ScreenComponent<JMBGameResult>(gGameResult)) {
                    if (r->buttons.next) r->OnClickBtnNext();
                    else if (r->buttons.unlockAndNext) r->OnClickBtnUnlockAndNext();
                }
                break;
            case Press::WeekClearContinue:
                if (auto* w = ScreenComponent<JMBWeekClear>(gWeekClear)) w->OnClickContinue();
                break;
        }
        return;  // one press a frame
    }
}

bool GameUI::IsShown(Screen which) const {
    if (which == Screen::None) {
        // The pause button: while the round plays and no screen covers it.
        GameController* gc = Round();
        return gc && gc->isPlaying() && hudShown;
    }
    Handle<SceneObject> obj = ObjectOf(which);
    return obj && obj->activeSelf();
}

Handle<SceneObject> GameUI::ObjectOf(Screen which) const {
    switch (which) {
        case Screen::Pause: return gPausePanel;
        case Screen::Replay: return gReplayScreen;
        case Screen::ReplayAuto: return gReplayAutoScreen;
        case Screen::GameOver: return gGameOver;
        case Screen::Result: return gGameResult;
        case Screen::WeekClear: return gWeekClear;
        default: return {};
    }
}

// Hides the others before activating the wanted object, so two screens are not up together, and
// skips the wanted one while hiding so that an open screen is not switched off and on again. None
// and RoundError have no object, so for them this just hides everything, the added panels
// included.
void GameUI::Open(Screen which) {
    screen = which;
    for (Screen s : kScreens)
        if (SceneObject* o = ObjectOf(s).get(); o && s != which) o->SetActive(false);
    for (auto& p : panels_)
        if (p) p->SetActive(false);
    if (SceneObject* o = ObjectOf(which).get()) o->SetActive(true);
}

void GameUI::UpdateScoreInfo() {
    GameController* gc = Round();
    if (!gc) return;
    textInfo = "score " + std::to_string(gc->score) + " - miss " + std::to_string(gc->missCount);
}

// With hudShown off, IsShown(None) is false, so escape cannot pause until EndAnimation sets it
// again. The tap areas are hidden for the same stretch.
void GameUI::StartAnimation() {
    hudShown = false;
    if (GameController* gc = Round()) {
        if (gc->tTapArea) gc->tTapArea->gameObject()->SetActive(false);
        if (gc->tTapArea2) gc->tTapArea2->gameObject()->SetActive(false);
    }
}

void GameUI::EndAnimation() {
    hudShown = true;
    if (GameController* gc = Round()) {
        if (gc->tTapArea) gc->tTapArea->gameObject()->SetActive(true);
        if (gc->tTapArea2) gc->tTapArea2->gameObject()->SetActive(true);
    }
    AdsManager::ins().hideBannerView(false);
}

void GameUI::StartGameCount() { ++countdowns; }

// A free revival uses the Replay screen; otherwise UseAutoScreen chooses, given whether a rewarded
// interstitial is ready. The flag is copied at the start so that both IsFree calls judge by its
// value from before the screen opened, and it is set just when the second call still finds the
// offer free.
void GameUI::ShowReplayScreen() {
    const bool offeredBefore = PlayerProfilePrefs::isFreeRevivalOffered;
    Screen which = Screen::Replay;
    if (!RevivalOffer::IsFree(PlayerProfilePrefs::GetGamePlayCount(), RevivalOffer::MusicTime(), offeredBefore)) {
        // Asking also starts a load when none is held.
        if (RevivalOffer::UseAutoScreen(AdsManager::ins().IsRewardedInterstitialAdReady()))
            which = Screen::ReplayAuto;
    }
    Open(which);  // the screen decides its buttons while it opens, before the flag is set
    if (which == Screen::Replay &&
        RevivalOffer::IsFree(PlayerProfilePrefs::GetGamePlayCount(), RevivalOffer::MusicTime(), offeredBefore))
        PlayerProfilePrefs::isFreeRevivalOffered = true;
}

// There are three outcomes: a reward closes the revive screen and revives, a missing advert shows
// the error and leaves the screen open for another try, and the last callback ends the round. Each
// of them ends the loading display, so it is not left covering the buttons.
void GameUI::ShowAdsRewardToRevival() {
    AdsManager::ins().ShowRewardedAd(
        [] {
            if (GameController* gc = Round()) {
                if (gc->gameUI) gc->gameUI->Open(Screen::None);
                gc->Revival(false);
            }
            ShellPort::EndLoading(0.5f);
            AudioManager2::Instance()->StopBGM();
        },
        [] {
            ShowNoAdsError();
            ShellPort::EndLoading(0.5f);
        },
        [] {
            if (GameController* gc = Round()) gc->gameOver();
            ShellPort::EndLoading(0.5f);
        },
        true);
}

// The controller gets the animator before the screen opens, so that Confirm can trigger it from
// either Home or Replay. A null animator leaves the earlier value in place.
void GameUI::ShowGameOverScreen(SceneObject* animator) {
    if (animator) {
        animator->SetActive(true);
        if (auto* over = gGameOver ? gGameOver->GetComponent<GameOverController>() : nullptr) over->animator = animator;
    }
    Open(Screen::GameOver);
    hudShown = false;
}

void GameUI::ShowResultScreen() {
    Open(Screen::Result);
    hudShown = false;
}

void GameUI::ShowWeekClearScreen() {
    Open(Screen::WeekClear);
    AdsManager::ins().ShowAdsAndLoading(false, nullptr, nullptr);
}

void GameUI::ShowRoundError(const std::string& reason) {
    Open(Screen::None);
    screen = Screen::RoundError;
    hudShown = false;
    textInfo = reason;
}

void GameUI::OnPauseButtonClick() {
    GameController* gc = Round();
    if (!gc || !gc->isPlaying()) return;
    Open(Screen::Pause);
    gc->PauseGame();
    AdsManager::ins().showBannerView(false);
}

void GameUI::OnPauseScreenPlayButtonClick() {
    // The first press sets screen to None through Open, which is what makes this test catch the
    // second.
    if (screen != Screen::Pause) return;  // a second press
    Open(Screen::None);
    // Resuming has two routes: the first callback resumes when told that nothing was shown, and
    // otherwise leaves it to the second, so that the round does not run on under an advert.
    AdsManager::ins().ShowAdsAndLoading(
        true,
        [](bool shown) {
            if (!shown)
                if (GameController* gc = Round()) gc->ResumeGame();
        },
        [] {
            if (GameController* gc = Round()) gc->ResumeGame();
        });
    AdsManager::ins().hideBannerView(false);
}

void GameUI::OnPauseScreenExitButtonClick() {
    if (GameController* gc = Round()) gc->GoToHome();
    BoostEffectState::ResetBoostEffects();
}

void GameUI::OnBtnHomeClick() {
    if (leaving_) return;
    leaving_ = true;
    StartCoroutine(GoHomeRoutine());
}

Coroutine GameUI::GoHomeRoutine() {
    AudioManager2::Instance()->StopBGM();
    AudioManager2::Instance()->PlaySFX(GameOverController::LEAVE_SOUND, "", -1);
    if (auto* over = gGameOver ? gGameOver->GetComponent<GameOverController>() : nullptr) over->Confirm(GameOverController::CONFIRM_TRIGGER);
    // Gives the sound and the animation a second before the scene is left; leaving_ stays set
    // meanwhile, so Replay is ignored.
    co_yield WaitForSeconds{kLeaveDelaySeconds};
    if (GameController* gc = Round()) gc->GoToHome();
}

void GameUI::PressReplayShown() {
    auto* over = ScreenComponent<GameOverController>(gGameOver);
    if (over && over->btnUnlockAndReplay && over->btnUnlockAndReplay->activeSelf()) over->OnClickBtnUnlockAndReplay();
    else OnBtnReplayClick();
}

void GameUI::OnBtnReplayClick() {
    if (leaving_) return;
    if (auto* over = gGameOver ? gGameOver->GetComponent<GameOverController>() : nullptr) {
        // Set only when a controller was found: without one nothing would replay, and Home must
        // still work.
        leaving_ = true;
        over->OnBtnReplayClick();
    }
}

}  // namespace nf
