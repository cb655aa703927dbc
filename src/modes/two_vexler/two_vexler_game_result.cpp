/*
 * Shows the outcome of a two-player round and handles replaying it, directly or after a rewarded
 * ad. Show picks the replay button and turns the round state into plain strings, then a coroutine
 * reveals the result line, the two player panels and the buttons one after another. Both buttons
 * end in ReplayRoutine, the unlocking one by way of RewardUnlock, which keeps the song's ad count.
 */
#include "modes/two_vexler/two_vexler_game_result.hpp"

#include <cstdio>

#include "engine/ui/graphic.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "gameplay/game_controller.hpp"
#include "music/audio_manager.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"

namespace nf {

void TwoVexlerGameResult::VisitFields(FieldVisitor& v, TwoVexlerGameResult& s) {
    v.field("firstPlayerContainer", s.firstPlayerContainer);
    v.field("secondPlayerContainer", s.secondPlayerContainer);
    v.field("buttonContainer", s.buttonContainer);
    v.field("firstPlayerGameInformation", s.firstPlayerGameInformation);
    v.field("secondPlayerGameInformation", s.secondPlayerGameInformation);
    v.field("gameResult", s.gameResult);
    v.field("firstPlayerIcon", s.firstPlayerIcon);
    v.field("secondPlayerIcon", s.secondPlayerIcon);
    v.field("title", s.title);
    v.field("btnReplay", s.btnReplay);
    v.field("btnUnlockAndReplay", s.btnUnlockAndReplay);
    v.field("txtFirstPlayerTag", s.txtFirstPlayerTag);
    v.field("txtSecondPlayerTag", s.txtSecondPlayerTag);
    v.field("animTime", s.animTime);
}

void TwoVexlerGameResult::Activate(const Handle<SceneObject>& o, bool on) {
    if (SceneObject* obj = o.get()) obj->SetActive(on);
}

void TwoVexlerGameResult::Write(const Handle<SceneObject>& o, const std::string& text) {
    // An unset object or one without a Text is skipped, so a partly wired panel still shows the
    // rest.
    if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

std::string TwoVexlerGameResult::ResultLine(const ITwoVexlerRoundState& state) {
    switch (state.GetWinner()) {
        case GamePlayResult::FirstPlayerWin: return "Win: " + state.FirstPlayer().Name();
        case GamePlayResult::SecondPlayerWin: return "Win: " + state.SecondPlayer().Name();
        // Everything but a clear win reads as a draw, so the winner has to be decided before Show
        // is called.
        default: return "Draw";
    }
}

std::string TwoVexlerGameResult::PanelText(float health, const ITwoVexlerPlayerResult& p) {
    char buf[128];
    // The text is cut to fit the buffer if the format ever grows past 127 characters.
    std::snprintf(buf, sizeof buf, kPanelFormat, static_cast<double>(health), static_cast<double>(p.AccuracyPercent()),
                  static_cast<double>(p.PerfectPercent()));
    return buf;
}

void TwoVexlerGameResult::Show(const ITwoVexlerRoundState& state) {
    Debug::Log("FIRST PLAYER RESULT: " + state.FirstPlayer().ToString());
    Debug::Log("SECOND PLAYER RESULT: " + state.SecondPlayer().ToString());
    const LevelController* lc = LevelController::ins();
    const Song song = lc ? lc->GetCurrentSong() : Song{};
    const bool unlocked = GameStatic::isSongUnlock(GameStatic::MakeKeyForTwoVexlerMode(song.id));
    // Exactly one of the two buttons is switched on, by the song's unlock state in this mode,
    // which has its own key.
    Activate(btnReplay, unlocked);
    Activate(btnUnlockAndReplay, !unlocked);
    gameObject()->SetActive(true);
    const float s = state.GetPlayerOneShare();
    // The cheer depends on the share, not on the winner: at exactly 0.5 it stays silent.
    cheered = s != 0.5f;
    if (cheered) AudioManager2::Instance()->PlaySFX(kCheerSound, "", -1);
    // Tags and icons are copied into members because the coroutine goes on after this call, when
    // the state reference may no longer be valid.
    firstTag = state.FirstPlayer().Tag();
    secondTag = state.SecondPlayer().Tag();
    firstIconSprite = state.FirstPlayer().Icon();
    secondIconSprite = state.SecondPlayer().Icon();
    StartCoroutine(ShowResultRoutine(ResultLine(state), PanelText(s, state.FirstPlayer()),
                                     PanelText(1.0f - s, state.SecondPlayer()), state.GetWinner()));
}

// The strings are taken by value so that they live in the coroutine across its waits.
Coroutine TwoVexlerGameResult::ShowResultRoutine(std::string line, std::string one, std::string two,
                                                 GamePlayResult winner) {
    auto step = [this] { AudioManager2::Instance()->PlaySFX(kStepSound, "", -1); };
    gameResultText = line;
    Write(gameResult, line);
    Activate(gameResult, true);
    revealStep = 1;
    step();
    co_yield WaitForSeconds{animTime};
    // The loser's icon is marked grey; in a draw neither is.
    firstIconGrey = winner == GamePlayResult::SecondPlayerWin;
    firstPlayerText = one;
    Write(txtFirstPlayerTag, firstTag);
    Write(firstPlayerGameInformation, one);
    Activate(firstPlayerContainer, true);
    revealStep = 2;
    step();
    co_yield WaitForSeconds{animTime};
    secondIconGrey = winner == GamePlayResult::FirstPlayerWin;
    secondPlayerText = two;
    Write(txtSecondPlayerTag, secondTag);
    Write(secondPlayerGameInformation, two);
    Activate(secondPlayerContainer, true);
    revealStep = 3;
    step();
    co_yield WaitForSeconds{animTime};
    // The buttons come after three waits, so with an animTime of 0.5 they appear 1.5 seconds after
    // the result line.
    Activate(buttonContainer, true);
    revealStep = 4;
    step();
}

void TwoVexlerGameResult::OnClickBtnReplay() { StartCoroutine(ReplayRoutine()); }

Coroutine TwoVexlerGameResult::ReplayRoutine() {
    if (GameController* gc = GameController::THIS.get()) gc->StartLoadNextLevel();
    co_yield WaitForSeconds{1.0f};
    // The controller is looked up again because it may have gone during the wait.
    if (GameController* gc = GameController::THIS.get()) gc->ReplayLevel();
}

void TwoVexlerGameResult::OnClickBtnUnlockAndReplay() {
    const LevelController* lc = LevelController::ins();
    const std::string songId = lc ? lc->GetCurrentSong().id : std::string();
    // The ad can finish after this panel is destroyed, so the callback holds a handle and does
    // nothing if it is empty. The song id is fixed at the click.
    Handle<TwoVexlerGameResult> self = this;
    AdsManager::ins().ShowRewardedAd(
        [self, songId] {
            if (TwoVexlerGameResult* r = self.get()) r->RewardUnlock(songId);
        },
        [] {
            Debug::Log("No ads avaiable now");
            PlayerNotice::Get().ShowToast("No ads! Please try again later!");
        },
        nullptr, true);
}

void TwoVexlerGameResult::RewardUnlock(const std::string& songId) {
    const std::string key = GameStatic::MakeKeyForTwoVexlerMode(songId);
    const int a = GameStatic::getNumberAdsOfSong(key);
    // The count is saved before the cost is checked, so ads watched in separate rounds add up.
    GameStatic::setNumberAdsOfSong(key, a + 1);
    const LevelController* lc = LevelController::ins();
    const Song song = lc ? lc->GetCurrentSong() : Song{};
    // Online songs bring their own price; for others it depends on how many songs are already
    // unlocked, read before this one is counted.
    const int cost = song.IsOnline ? song.costAds
                                   : GameStatic::getNumberAdsNeedToUnLock(GameStatic::getTotalNumberSongUnlock());
    // a is the count before this ad. At cost 3, a = 1 leaves 1 and the song stays locked; a = 2
    // gives 0 and unlocks it.
    if (cost - a - 1 <= 0) {
        GameStatic::setSongStatus(key, 1);
        GameStatic::setLastSongsUnlock(songId);
        GameStatic::countTotalNumberSongUnlock();
        PlayerNotice::Get().ShowToast("Unlock song success!");
    }
    analytics::Analytics::Design("FreePlay:WatchAds:" + songId);
    // The replay follows either way, so an ad that doesn't complete the unlock still earns another
    // round.
    StartCoroutine(ReplayRoutine());
}

}  // namespace nf
