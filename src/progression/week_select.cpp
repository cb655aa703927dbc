/*
 * Steps the story selector through its weeks, with LevelController's currentWeek as the shared
 * position: the arrows move it and RefreshWeek draws the week it names. Enabling the panel sets
 * the position from the player's progress and then draws. RefreshWeek's result tells the arrows
 * whether to stop or to step on past a week without songs.
 */
#include "progression/week_select.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/process_state.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/resource_ids.hpp"
#include "music/music_screens.hpp"

namespace nf {

namespace {

std::string Upper(std::string s) {
    // toupper is undefined for negative values other than EOF, so each char goes through unsigned
    // char first.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void SetShown(const Handle<SceneObject>& o, bool shown) {
    if (SceneObject* obj = o.get()) obj->SetActive(shown);
}

}  // namespace

NF_REGISTER_RESET("progression.week_select", [] { WeekSelect::ForgetPanel(); });

std::string WeekSelect::WeekScoreKey(int week) {
    const LevelController* lc = LevelController::ins();
    return (lc ? lc->eventId : std::string()) + "week-" + std::to_string(week);
}

void WeekSelect::OnEnable() {
    LevelController* lc = LevelController::ins();
    if (!lc) return;
    lc->currentWeek = std::min(LevelController::GetCurrentWeekUnlock(), lc->GetMaxWeek());
    RefreshWeek();
}

void WeekSelect::OnDestroy() {
    // When another panel has registered itself in Awake since, destroying this one must leave that
    // registration alone.
    if (current_.get() == this) ForgetPanel();
}

std::string WeekSelect::TemplatePath(const std::string& weekId) {
    if (weekId.empty()) return kDefaultTemplate;
    return ResourcePathForId(kWeekSelectFolder, weekId).value_or(kDefaultTemplate);
}

void WeekSelect::AddWeekItem(int week, SceneObject* item) { weekItems[week] = Handle<SceneObject>(item); }

SceneObject* WeekSelect::shownItem() const {
    for (const auto& [week, item] : weekItems)
        if (SceneObject* o = item.get(); o && o->activeSelf()) return o;
    return nullptr;
}

bool WeekSelect::RefreshWeek() {
    LevelController* lc = LevelController::ins();
    if (!lc) return false;
    const int week = lc->currentWeek;
    const std::vector<Song> songs = lc->GetWeekSong(week);
    // Leaves before anything is drawn: the item, title and buttons of the week shown before stay,
    // while currentWeek already names the empty week.
    if (songs.empty()) return false;   // a gap or a banner week without a banner
    for (auto& [w, item] : weekItems) SetShown(item, w == week);
    if (HighScore* best = highScore.get()) best->RefreshInfo(WeekScoreKey(week));
    title = Upper(songs.front().singer);
    const int progress = LevelController::GetCurrentWeekUnlock();
    // Progress 2 locks week 3 and lets week 2 start; exactly one of the two objects is on.
    SetShown(gLockWeek, progress < week);
    SetShown(gStartGame, progress >= week);
    return true;
}

// With a last week of 3 and no songs in week 2, a press on week 1 tries 2 and then shows 3. A
// press on 3 wraps to 0 and ends the call.
void WeekSelect::NextWeek() {
    LevelController* lc = LevelController::ins();
    if (!lc) return;
    const int maxWeek = lc->GetMaxWeek();
    // Each week is tried at most once, so a list where no week can show stops.
    for (int tries = 0; tries <= maxWeek + 1; ++tries) {
        if (lc->currentWeek >= maxWeek) {
            lc->currentWeek = 0;
            RefreshWeek();
            return;
        }
        ++lc->currentWeek;
        if (RefreshWeek()) return;
    }
}

void WeekSelect::PrevWeek() {
    LevelController* lc = LevelController::ins();
    if (!lc) return;
    const int maxWeek = lc->GetMaxWeek();
    for (int tries = 0; tries <= maxWeek + 1; ++tries) {
        if (lc->currentWeek < 1) {
            lc->currentWeek = maxWeek;
            RefreshWeek();
            return;
        }
        --lc->currentWeek;
        if (RefreshWeek()) return;
    }
}

void WeekSelect::VisitFields(FieldVisitor& v, WeekSelect& self) {
    v.field("gLockWeek", self.gLockWeek);
    v.field("gStartGame", self.gStartGame);
    v.field("highScore", self.highScore);
}

}  // namespace nf
