/*
 * Carries a lost round from its closing screen back into play. Both buttons meet in
 * OnBtnReplayClick: the plain one directly, the locked one after an advert has been credited to
 * the song, and isReplayPress lets just the first press through to the coroutine that loads and
 * restarts the round. The booster offer is a separate path, where ShowBoostItemAutoUse remembers
 * which panel is up and OnBoostOfferContinue closes that same panel before releasing the scene.
 */
#include "gameplay/game_over_controller.hpp"

#include "engine/anim/animator.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/result_screen_text.hpp"
#include "music/audio_manager.hpp"
#include "services/ads_manager.hpp"

namespace nf {
namespace {
constexpr float kReplayDelaySeconds = 1.0f;

constexpr BoostType kOffered[] = {BoostType::Health, BoostType::GhostTap, BoostType::LuckyStar};

void Show(const Handle<SceneObject>& o, bool shown) {
    if (SceneObject* s = o.get()) s->SetActive(shown);
}
}  // namespace

void GameOverController::VisitFields(FieldVisitor& v, GameOverController& s) {
    v.field("isReplayPress", s.isReplayPress);
    v.field("btnReplay", s.btnReplay);
    v.field("btnUnlockAndReplay", s.btnUnlockAndReplay);
    v.field("txtNumAdsRemain", s.txtNumAdsRemain);
}

// Outside free play, or without a LevelController, locked stays false and the plain Replay button
// shows. A locked song with 3 adverts left sets the text to "x3".
void GameOverController::Start() {
    LevelController* lc = LevelController::ins();
    bool locked = false;
    if (lc && IsFreePlayKind(lc->gameMode)) {
        const Song song = lc->GetCurrentSong();
        const std::string key = lc->GetSongIdKey(song.id);
        const result_screen::SongLock lock = result_screen::ReadSongLock(song, key);
        locked = !lock.unlocked;
        if (locked)
            if (Text* t = txtNumAdsRemain.get()) t->SetText("x" + std::to_string(lock.remainingAdverts));
    }
    Show(btnReplay, !locked);
    Show(btnUnlockAndReplay, locked);
    for (BoostType b : kOffered)
        if (SceneObject* p = OfferPanel(b)) p->SetActive(false);
}

void GameOverController::OnBtnReplayClick() {
    if (isReplayPress) return;
    isReplayPress = true;
    StartCoroutine(ReplayRoutine());
}

// askingAdvert_ is kept apart from isReplayPress so that a failed request leaves the screen
// usable: it blocks a second request while one is pending, and each callback clears it if the
// screen still exists.
void GameOverController::OnClickBtnUnlockAndReplay() {
    LevelController* lc = LevelController::ins();
    if (!lc || isReplayPress || askingAdvert_) return;
    askingAdvert_ = true;
    const Song song = lc->GetCurrentSong();
    const std::string key = lc->GetSongIdKey(song.id);
    Handle<GameOverController> self(this);
    AdsManager::ins().ShowRewardedAd(
        [self, song, key] {
            // Counted before the screen is checked: song and key are copies held by the callback,
            // so the advert is credited even if the screen has been destroyed by then.
            result_screen::CountWatchedAdvert(song, key);
            GameOverController* s = self.get();
            if (!s) return;
            s->askingAdvert_ = false;
            s->OnBtnReplayClick();
        },
        [self] {
            Debug::Log("No ads avaiable now");
            PlayerNotice::Get().ShowToast("No ads! Please try again later!");
            if (GameOverController* s = self.get()) s->askingAdvert_ = false;
        },
        [self] {
            if (GameOverController* s = self.get()) s->askingAdvert_ = false;
        },
        true);
}

void GameOverController::ReplayLevel() {
    if (GameController* gc = GameController::THIS.get()) gc->ReplayLevel();
}

const char* GameOverController::OfferPanelName(BoostType item) {
    switch (item) {
        case BoostType::Health: return HEALTH_OFFER_PANEL;
        case BoostType::GhostTap: return GHOST_TAP_OFFER_PANEL;
        case BoostType::LuckyStar: return LUCKY_STAR_OFFER_PANEL;
        default: return nullptr;
    }
}

SceneObject* GameOverController::OfferPanel(BoostType item) const {
    const char* name = OfferPanelName(item);
    if (!name) return nullptr;
    Transform* child = transform()->Find(name);
    return child ? child->gameObject() : nullptr;
}

void GameOverController::ShowBoostItemAutoUse(BoostType item) {
    if (!OfferPanelName(item)) return;
    offeredItem = item;
    offerShown = true;
    if (SceneObject* p = OfferPanel(item)) p->SetActive(true);
}

void GameOverController::OnBoostOfferContinue() {
    if (!offerShown) return;
    // Clearing the flag first makes a second press do nothing, so each offer releases the waiting
    // scene once.
    offerShown = false;
    if (SceneObject* p = OfferPanel(offeredItem)) p->SetActive(false);
    if (GameController* gc = GameController::THIS.get()) gc->AllowActiveScene();
}

void GameOverController::Confirm(const std::string& trigger) {
    if (SceneObject* o = animator.get())
        if (auto* anim = o->GetComponent<Animator>()) anim->SetTrigger(trigger);
}

Coroutine GameOverController::ReplayRoutine() {
    AudioManager2::Instance()->StopBGM();
    AudioManager2::Instance()->PlaySFX(LEAVE_SOUND, "", -1);
    Confirm(CONFIRM_TRIGGER);
    // Loading starts before the wait so that it overlaps the one second given to the sound and the
    // animation; ReplayLevel runs after that.
    if (GameController* gc = GameController::THIS.get()) gc->StartLoadNextLevel();
    co_yield WaitForSeconds{kReplayDelaySeconds};
    ReplayLevel();
}

}  // namespace nf
