/*
 * Runs the result and week-clear screens: coroutines reveal the text step by step with a sound,
 * and button clicks hand control to the round's GameController. The values come from
 * LevelController, GameStatic and the round, and the result_screen functions turn them into lines
 * and button flags. Each screen has a latch that lets only one click leave it; on the result
 * screen it is released again when a rewarded advert does not complete. Either controller may be
 * absent, so each use checks for null.
 */
#include "gameplay/result_screens.hpp"

#include <algorithm>

#include "engine/core/log.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/game_static.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_notice.hpp"
#include "gameplay/game_controller.hpp"
#include "gameplay/screen_sound.hpp"
#include "services/ads_manager.hpp"

namespace nf {
namespace {

namespace rs = result_screen;

// A handle that is unset or dead is skipped, so a screen template may lack some of the widgets.
void Show(const Handle<SceneObject>& o, bool shown) {
    if (SceneObject* s = o.get()) s->SetActive(shown);
}

void Write(const Handle<Text>& t, const std::string& text) {
    if (Text* w = t.get()) w->SetText(text);
}

// The screen's own handle wins over the global round. The result can still be null, so callers
// check it.
GameController* RoundOf(const Handle<GameController>& own) {
    if (GameController* gc = own.get()) return gc;
    return GameController::THIS.get();
}

}  // namespace

// ---- result screen ------------------------------------------------------------------------

void JMBGameResult::VisitFields(FieldVisitor& v, JMBGameResult& r) {
    v.field("txtResult", r.txtResult);
    v.field("banner", r.banner);
    v.field("btnHome", r.btnHome);
    v.field("btnNext", r.btnNext);
    v.field("btnUnlockAndNext", r.btnUnlockAndNext);
    v.field("btnReplay", r.btnReplay);
    v.field("btnUnlockAndReplay", r.btnUnlockAndReplay);
    v.field("txtNumAdsRemainCurrentSong", r.txtNumAdsRemainCurrentSong);
    v.field("txtNumAdsRemainNextSong", r.txtNumAdsRemainNextSong);
}

GameController* JMBGameResult::Round() { return RoundOf(gameController); }

void JMBGameResult::OnEnable() {
    // isShown is set only when the reveal has finished. Enabling the screen again after that keeps
    // the text, while enabling it earlier starts the reveal anew.
    if (!isShown) StartCoroutine(UpdateInfo());
}

void JMBGameResult::Start() {
    if (LevelController* lc = LevelController::ins()) {
        const Song song = lc->GetCurrentSong();
        const std::vector<Song> week = lc->GetWeekSong(song.week);
        // The banner is named after the first song of the week, or the current song when the week
        // list is empty. The reference is bound to one of the two locals above, which both live to
        // the end of the block.
        const Song& first = week.empty() ? song : week.front();
        bannerId = "result-" + first.singer;
        Show(banner, true);
        if (first.id != "tutorial") Debug::Log("Review: ask for a store review");
    }
    UpdateButtons();
}

void JMBGameResult::SetText(const std::string& text) {
    // `revealed` keeps the whole text so far; UpdateInfo builds each step by appending to it.
    revealed = text;
    Write(txtResult, revealed);
}

rs::ResultLines JMBGameResult::ComputeLines() {
    LevelController* lc = LevelController::ins();
    GameController* gc = Round();
    const Song song = lc ? lc->GetCurrentSong() : Song{};
    const int score = lc ? lc->currentScore : 0;
    int high = score;
    if (lc) {
        // Story mode shares one high score per event, while other modes keep one per song.
        const std::string key = lc->eventId + (lc->IsStoryMode() ? std::string("mode-story") : song.id);
        // Taking the larger value shows a new record at once, even if it has not been stored yet.
        high = std::max(GameStatic::getHighScore(key), score);
    }
    round_score::Counts counts;
    float accuracy = 100.0f;
    // Without a round, 99 is above the worst shown rank of 90, so the rank line stays hidden.
    int top = 99;
    if (gc) {
        // The counts are filled by position, so this order has to match the members of
        // round_score::Counts.
        counts = {gc->perfectCount, gc->goodCount, gc->coolCount, gc->badCount, gc->missCount};
        accuracy = gc->GetAccuracy();
        top = gc->GetTopPercent();
    }
    return rs::BuildResultLines(song, lc ? lc->gameDifficultMode : 1, score, high, counts, accuracy, top);
}

Coroutine JMBGameResult::UpdateInfo() {
    // The lines are computed once, before the first wait, so later changes to scores or counts do
    // not alter a reveal in progress.
    const rs::ResultLines lines = ComputeLines();
    SetText("");
    co_yield WaitForSeconds{kRevealStep};
    PlayScreenSound(kRevealSound);
    SetText(lines.info);
    co_yield WaitForSeconds{kRevealStep};
    PlayScreenSound(kRevealSound);
    SetText(revealed + lines.score);
    co_yield WaitForSeconds{kRevealStep};
    PlayScreenSound(kRevealSound);
    SetText(revealed + lines.perform);
    co_yield WaitForSeconds{kRevealStep};
    // A hidden rank line also skips its sound and wait, so the reveal takes four steps instead of
    // five.
    if (lines.showTop) {
        PlayScreenSound(kRevealSound);
        SetText(revealed + lines.top);
        co_yield WaitForSeconds{kRevealStep};
    }
    isShown = true;
}

void JMBGameResult::UpdateButtons() {
    LevelController* lc = LevelController::ins();
    if (!lc) return;
    const Song song = lc->GetCurrentSong();
    const rs::SongLock current = rs::ReadSongLock(song, lc->GetSongIdKey(song.id));
    std::optional<rs::SongLock> next;
    // `next` stays empty when there is no next song, and ChooseButtons then picks the plain Next
    // button.
    if (auto n = lc->GetNextSong()) next = rs::ReadSongLock(*n, lc->GetSongIdKey(n->id));
    buttons = rs::ChooseButtons(IsFreePlayKind(lc->gameMode), current, next);
    Show(btnHome, buttons.home);
    Show(btnNext, buttons.next);
    Show(btnUnlockAndNext, buttons.unlockAndNext);
    Show(btnReplay, buttons.replay);
    Show(btnUnlockAndReplay, buttons.unlockAndReplay);
    // The advert counts are written only for visible buttons; for hidden ones the strings are
    // empty.
    if (buttons.unlockAndReplay) Write(txtNumAdsRemainCurrentSong, buttons.adsRemainCurrent);
    if (buttons.unlockAndNext) Write(txtNumAdsRemainNextSong, buttons.adsRemainNext);
}

// Returns true to the first caller only. Home, Next, Replay and both unlock buttons share the
// latch, so a double click or a second button cannot start another exit.
bool JMBGameResult::TakeLeave() {
    if (left_) return false;
    left_ = true;
    return true;
}

void JMBGameResult::OnClickBtnHome() {
    if (!TakeLeave()) return;
    if (GameController* gc = Round()) gc->GoToHome();
}

void JMBGameResult::OnClickBtnNext() {
    if (!TakeLeave()) return;
    if (GameController* gc = Round()) gc->OnBtnNextClick();
}

void JMBGameResult::OnClickBtnReplay() {
    if (!TakeLeave()) return;
    StartCoroutine(ReplayRoutine());
}

Coroutine JMBGameResult::ReplayRoutine() {
    if (GameController* gc = Round()) gc->StartLoadNextLevel();
    co_yield WaitForSeconds{kReplayWait};
    // The round is looked up again after the wait, because it may have been destroyed in the
    // meantime.
    if (GameController* gc = Round()) gc->ReplayLevel();
}

void JMBGameResult::OnClickBtnUnlockAndReplay() {
    if (LevelController* lc = LevelController::ins()) UnlockWithAdvert(lc->GetCurrentSong(), false);
}

void JMBGameResult::OnClickBtnUnlockAndNext() {
    LevelController* lc = LevelController::ins();
    if (!lc) return;
    if (auto next = lc->GetNextSong()) UnlockWithAdvert(*next, true);
}

// The song is taken by value because the advert's callbacks use it after the click handler has
// returned.
void JMBGameResult::UnlockWithAdvert(Song song, bool next) {
    LevelController* lc = LevelController::ins();
    // The controller is checked first, so a click without one does not use up the latch.
    if (!lc || !TakeLeave()) return;
    const std::string key = lc->GetSongIdKey(song.id);
    // The callbacks hold a handle instead of `this`, since the screen may be gone by the time the
    // advert ends.
    Handle<JMBGameResult> self(this);
    auto stay = [self] {
        // Opens the latch again so the player can choose another button or retry.
        if (JMBGameResult* r = self.get()) r->left_ = false;
    };
    AdsManager::ins().ShowRewardedAd(
        [self, song, key, next] {
            // Counted before the screen is checked, so a watched advert is credited even if the
            // screen has closed. Only the move to the next level or the replay needs the screen.
            rs::CountWatchedAdvert(song, key);
            JMBGameResult* r = self.get();
            if (!r) return;
            if (next) {
                if (GameController* gc = r->Round()) gc->NextLevel();
            } else {
                r->StartCoroutine(r->ReplayRoutine());
            }
        },
        [stay] {
            // This callback tells the player and then frees the buttons; the last one passed below
            // frees them without a message.
            Debug::Log("No ads avaiable now");
            PlayerNotice::Get().ShowToast("No ads! Please try again later!");
            stay();
        },
        stay, true);
}

// ---- week-clear screen --------------------------------------------------------------------

void JMBWeekClear::VisitFields(FieldVisitor& v, JMBWeekClear& w) {
    v.field("txtResult", w.txtResult);
    v.field("gUnlockWeek", w.gUnlockWeek);
    v.field("txtResult2", w.txtResult2);
}

void JMBWeekClear::OnEnable() {
    if (!isShown) StartCoroutine(UpdateInfo());
}

rs::WeekClearLines JMBWeekClear::ComputeLines() {
    LevelController* lc = LevelController::ins();
    // Without a level controller the screen still gets valid lines: empty names, "NORMAL" as the
    // difficulty, zero scores and no next-week block.
    if (!lc) return rs::BuildWeekClearLines(Song{}, 1, 0, 0, {}, false);
    const Song song = lc->GetCurrentSong();
    const int score = lc->weekScore;
    // The week's record has its own key, so for week 3 it is the event id followed by "week-3".
    // The larger of record and current score is shown.
    const int high = std::max(GameStatic::getHighScore(lc->eventId + "week-" + std::to_string(lc->currentWeek)), score);
    return rs::BuildWeekClearLines(song, lc->gameDifficultMode, score, high, lc->GetWeekSong(song.week + 1),
                                   lc->CanUnlockNextWeek());
}

Coroutine JMBWeekClear::UpdateInfo() {
    co_yield WaitForSeconds{kFirstWait};
    // Unlike on the result screen, the lines are computed after the first wait, so they show the
    // values as they stand then.
    const rs::WeekClearLines lines = ComputeLines();
    revealed.clear();
    Write(txtResult, revealed);
    co_yield WaitForSeconds{kInfoWait};
    PlayScreenSound(JMBGameResult::kRevealSound);
    revealed = lines.info;
    Write(txtResult, revealed);
    co_yield WaitForSeconds{kStep};
    PlayScreenSound(JMBGameResult::kRevealSound);
    revealed += lines.score;
    Write(txtResult, revealed);
    co_yield WaitForSeconds{kStep};
    if (!lines.showNextWeek) {
        // The short path must set the flag too, or enabling the screen again would replay the
        // reveal.
        isShown = true;
        co_return;
    }
    PlayScreenSound(JMBGameResult::kRevealSound);
    revealedNextWeek = lines.nextWeek;
    // The text is written before the block is made visible, so it does not appear with its old
    // content.
    Write(txtResult2, revealedNextWeek);
    Show(gUnlockWeek, true);
    co_yield WaitForSeconds{kStep};
    isShown = true;
}

void JMBWeekClear::OnClickContinue() {
    if (left_) return;
    // No method here clears this latch, so Continue works once per screen object.
    left_ = true;
    if (GameController* gc = RoundOf(gameController)) gc->OnBtnClearWeekClick();
}

}  // namespace nf
