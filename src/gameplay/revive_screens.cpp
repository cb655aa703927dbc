/*
 * Decides whether a revival is free and runs the two screens that offer one after a death. Opening
 * a screen may start a countdown, and a button press or the countdown's end leads to a free
 * revival, an advert or a skip. The advert answers later through callbacks, so these look up the
 * round, and the screen where they use it, again when they run. Deactivating a screen calls
 * OnDisable, which also stops its countdown.
 */
#include "foundation/shell_port.hpp"
#include "gameplay/revive_screens.hpp"

#include "engine/core/log.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/remote_limits.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/round_music.hpp"
#include "music/audio_manager.hpp"
#include "services/ads_manager.hpp"

namespace nf {
namespace {

constexpr float kOverlayFadeSeconds = 0.5f;

GameController* Round() { return GameController::THIS.get(); }

void StopMenuMusic() { AudioManager2::Instance()->StopBGM(); }

void SetShown(const Handle<SceneObject>& obj, bool shown) {
    if (SceneObject* o = obj.get()) o->SetActive(shown);
}

}  // namespace

// ---- the offer's rules ----

bool RevivalOffer::IsEarlyDeath(float musicTime) { return musicTime <= RevivalLimits::FreeSongTime(); }

// With FreeGameCount() at 3, a player with 3 games gets the first offer free at any music time; a
// later offer is free only for an early death. The limit itself still counts as early.
bool RevivalOffer::IsFree(int gamePlayCount, float musicTime, bool freeOfferedBefore) {
    if (!freeOfferedBefore && gamePlayCount <= RevivalLimits::FreeGameCount()) return true;
    return IsEarlyDeath(musicTime);
}

bool RevivalOffer::UseAutoScreen(bool rewardedReady) { return rewardedReady && RevivalLimits::DialogType() == 0; }

float RevivalOffer::MusicTime() {
    GameController* gc = Round();
    return gc && gc->musicController ? gc->musicController->GetPlayTime() : 0.0f;
}

// ---- ReplayGame ----

void ReplayGame::OnEnable() {
    // Started before the button check, so a screen without both buttons still counts down.
    if (hasCountDown) countdown_ = StartCoroutine(CountdownRoutine());
    if (!btnRevival || !btnFreeRevival) return;
    // Opened before the play screen sets the flag: the first offer still sees it unset.
    const bool free = RevivalOffer::IsFree(PlayerProfilePrefs::GetGamePlayCount(), RevivalOffer::MusicTime(),
                                           PlayerProfilePrefs::isFreeRevivalOffered);
    SetShown(btnFreeRevival, free);
    SetShown(btnRevival, !free);
}

void ReplayGame::OnDisable() { StopCountdown(); }

Coroutine ReplayGame::CountdownRoutine() {
    co_yield WaitForSeconds{RevivalOffer::kCountdownSeconds};
    // Cleared before Close(), whose OnDisable would otherwise find this routine still running and
    // stop it from inside itself.
    countdown_ = {};
    ShowAdsRewardToRevival();
    Close();
}

void ReplayGame::StopCountdown() {
    if (countdown_.running()) StopCoroutine(countdown_);
    countdown_ = {};
}

void ReplayGame::Close() { gameObject()->SetActive(false); }

void ReplayGame::PressShownButton() {
    if (btnFreeRevival && btnFreeRevival->activeSelf()) FreeRevival();
    else ShowAdsRewardToRevival();
}

void ReplayGame::FreeRevival() {
    if (!gameObject()->activeInHierarchy()) return;  // a second press
    Close();
    GameController* gc = Round();
    if (!gc) return;
    gc->Revival(RevivalOffer::IsEarlyDeath(RevivalOffer::MusicTime()));
    StopMenuMusic();
}

void ReplayGame::ShowAdsRewardToRevival() {
    Handle<ReplayGame> self = this;
    // Serves both outcomes without a reward. It captures nothing and asks for the round when it
    // runs, since the round may have gone while the advert was up.
    auto lost = [] {
        if (GameController* gc = Round()) gc->gameOver();
        ShellPort::EndLoading(kOverlayFadeSeconds);
    };
    AdsManager::ins().ShowRewardedInterstitialAd(
        [self] {
            if (ReplayGame* s = self.get()) s->Close();
            if (GameController* gc = Round()) {
                gc->Revival(false);
            }
            ShellPort::EndLoading(kOverlayFadeSeconds);
            StopMenuMusic();
        },
        lost, lost);
}

void ReplayGame::Skip() {
    // A closed screen ignores the press, so one offer cannot end the round twice through this
    // button.
    if (!gameObject()->activeInHierarchy()) return;
    Close();
    if (GameController* gc = Round()) gc->gameOver();
    StopCountdown();
}

// ---- RewardFullAutoShow ----

void RewardFullAutoShow::OnEnable() {
    // Started before the readiness check: Skip() deactivates the object and stops the countdown,
    // so in the other order a routine would be started on a screen already closed.
    countdown_ = StartCoroutine(CountdownRoutine());
    if (!AdsManager::ins().IsRewardedInterstitialAdReady()) Skip();
}

void RewardFullAutoShow::OnDisable() { StopCountdown(); }

Coroutine RewardFullAutoShow::CountdownRoutine() {
    co_yield WaitForSeconds{RevivalOffer::kCountdownSeconds};
    countdown_ = {};
    ShowAdsReward();
    gameObject()->SetActive(false);
}

void RewardFullAutoShow::StopCountdown() {
    if (countdown_.running()) StopCoroutine(countdown_);
    countdown_ = {};
}

void RewardFullAutoShow::ShowAdsReward() {
    Handle<RewardFullAutoShow> self = this;
    auto gaveUp = [self] {
        if (RewardFullAutoShow* s = self.get()) s->Skip();
        ShellPort::EndLoading(kOverlayFadeSeconds);
    };
    AdsManager::ins().ShowRewardedInterstitialAd(
        [self] {
            if (RewardFullAutoShow* s = self.get()) {
                auto run = s->onAutoRun;  // a handler may close or destroy the screen
                for (auto& fn : run)
                    if (fn) fn();
            }
            ShellPort::EndLoading(kOverlayFadeSeconds);
        },
        gaveUp, gaveUp);
}

// Also has to work on a closed screen: after the countdown the object is inactive by the time a
// failed advert calls this, and the handlers must still run.
void RewardFullAutoShow::Skip() {
    gameObject()->SetActive(false);
    StopCountdown();
    auto run = onSkip;
    for (auto& fn : run)
        if (fn) fn();
}

}  // namespace nf
