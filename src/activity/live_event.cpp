/*
 * Reads a live event from the loaded song list's JSON and runs the screen that lists its weeks and
 * rewards. HasEventData keeps the parsed event in event_; Start then enters event mode, builds the
 * cells and wires the buttons. Next either collects the previous week's unclaimed rewards or
 * starts the current week's first song. Collecting sets the preference flags, shows the reward
 * panel and reloads the event's scene after a delay, so the list is rebuilt from those flags. The
 * current week is shared through LevelController.
 */
#include "activity/live_event.hpp"

#include <algorithm>
#include <cctype>

#include "activity/activity_scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/ui_tweens.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/common_extensions.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/shell_port.hpp"
#include "music/audio_manager.hpp"
#include "platform/analytics.hpp"

namespace nf {

namespace {

// Ids become part of preference keys, and the event id is also loaded as a scene name, so an empty
// id or one with spaces, dots or slashes is refused. The lambda takes unsigned char because
// isalnum is undefined for negative char values, which UTF-8 bytes can be.
bool SafeKey(const std::string& id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void SetActive(const Handle<SceneObject>& h, bool on) {
    if (SceneObject* o = h.get()) o->SetActive(on);
}

void SetText(const Handle<Text>& h, std::string text) {
    if (Text* t = h.get()) t->SetText(std::move(text));
}

// A whole number in a member, or `fallback` with a log when present and not one.
bool ReadInt(const nlohmann::json& obj, const char* key, int& out, const std::string& where) {
    // A missing key counts as success and leaves out untouched, so the caller's default stands. A
    // failure leaves it untouched too.
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_number_integer()) {
        Debug::LogError(where + "." + key + ": expected a whole number");
        return false;
    }
    const auto v = it->get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
        Debug::LogError(where + "." + key + ": out of range");
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ReadText(const nlohmann::json& obj, const char* key, std::string& out, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    if (!it->is_string()) {
        Debug::LogError(where + "." + key + ": expected a string");
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadEnum(const nlohmann::json& obj, const char* key, int last, int& out, const std::string& where) {
    // Unlike ReadInt, a failure here can leave the bad number in out, so the caller must drop it.
    // With last 2, a value of 3 is logged and refused.
    if (!ReadInt(obj, key, out, where)) return false;
    if (out < 0 || out > last) {
        Debug::LogError(where + "." + key + ": " + std::to_string(out) + " is not one of 0.." + std::to_string(last));
        return false;
    }
    return true;
}

}  // namespace

const char* EventRewardLabel(EventRewardType type) {
    switch (type) {
        case EventRewardType::Companion: return "COMPANION";
        case EventRewardType::OpponentCharacter: return "OPPONENT";
        case EventRewardType::ArrowTheme: return "ARROW";
        default: return "HERO";
    }
}

const char* EventRewardKeyPrefix(EventRewardType type) {
    switch (type) {
        case EventRewardType::Companion: return "PAL-";
        case EventRewardType::OpponentCharacter: return "OP-";
        case EventRewardType::ArrowTheme: return "NOTE-";
        default: return "";
    }
}

// The flag belongs to the week, not to the single reward: for event "summer" each reward of week 2
// reads "summer_reward_2". A preference never written reads 0, which means not received.
bool EventReward::IsReceived(const std::string& eventId) const {
    return PlayerPrefs::GetInt(eventId + "_reward_" + std::to_string(weekIndex), 0) > 0;
}

// The pointer leads into listWeekSetting and dies when that vector changes or the event goes away.
// With two entries of one index the first wins; null means the week has no setting.
const EventWeekSetting* EventData::GetWeekSetting(int week) const {
    auto it = std::find_if(listWeekSetting.begin(), listWeekSetting.end(), [&](const auto& s) { return s.index == week; });
    return it == listWeekSetting.end() ? nullptr : &*it;
}

std::vector<EventReward> EventData::GetWeekReward(int week) const {
    std::vector<EventReward> out;
    for (const EventReward& r : listEventReward)
        if (r.weekIndex == week) out.push_back(r);
    return out;
}

void EventData::ReceiveWeekRewards(int week) const {
    for (const EventReward& r : GetWeekReward(week)) ReceiveRewardItem(r);
}

// Both flags are set to 1, so receiving twice changes nothing. In event "summer", a Companion
// reward of week 2 with id "bo" sets "summer_reward_2" and "PAL-UnlockCharacterbo". The second key
// holds no event id, so two events giving the same item share one unlock.
void EventData::ReceiveRewardItem(const EventReward& reward) const {
    PlayerPrefs::SetInt(eventId + "_reward_" + std::to_string(reward.weekIndex), 1);
    PlayerPrefs::SetInt(std::string(EventRewardKeyPrefix(reward.rewardType)) + "UnlockCharacter" + reward.rewardId, 1);
}

std::optional<EventData> ReadEventData(const nlohmann::json& node, const std::string& label) {
    const std::string where = label + ": eventData";
    if (!node.is_object()) {
        Debug::LogError(where + ": expected a record");
        return std::nullopt;
    }
    EventData e;
    // A missing eventId passes ReadText but stays empty, and SafeKey then refuses it, so both
    // cases end here.
    if (!ReadText(node, "eventId", e.eventId, where) || !SafeKey(e.eventId)) {
        Debug::LogError(where + ".eventId: \"" + e.eventId + "\" is not a safe key or scene name; the event is skipped");
        return std::nullopt;
    }
    ReadText(node, "eventName", e.eventName, where);
    if (auto weeks = node.find("listWeekSetting"); weeks != node.end() && weeks->is_array()) {
        for (size_t i = 0; i < weeks->size(); ++i) {
            const nlohmann::json& w = (*weeks)[i];
            const std::string at = where + ".listWeekSetting[" + std::to_string(i) + "]";
            EventWeekSetting s;
            int mode = static_cast<int>(s.hardMode);
            if (!w.is_object()) {
                Debug::LogError(at + ": expected a record; skipped");
                continue;
            }
            if (!ReadInt(w, "index", s.index, at) || !ReadText(w, "weekName", s.weekName, at) ||
                !ReadEnum(w, "hardMode", 2, mode, at)) {
                Debug::LogError(at + ": skipped");
                continue;
            }
            s.hardMode = static_cast<DifficultyMode>(mode);
            e.listWeekSetting.push_back(std::move(s));
        }
    }
    if (auto rewards = node.find("listEventReward"); rewards != node.end() && rewards->is_array()) {
        for (size_t i = 0; i < rewards->size(); ++i) {
            const nlohmann::json& r = (*rewards)[i];
            const std::string at = where + ".listEventReward[" + std::to_string(i) + "]";
            EventReward reward;
            int type = 0;
            if (!r.is_object() || !ReadInt(r, "weekIndex", reward.weekIndex, at) ||
                !ReadEnum(r, "rewardType", 3, type, at) || !ReadText(r, "rewardId", reward.rewardId, at) ||
                !ReadText(r, "rewardName", reward.rewardName, at) || !ReadText(r, "rewardIcon", reward.rewardIcon, at) ||
                !ReadInt(r, "number", reward.number, at)) {
                Debug::LogError(at + ": skipped");
                continue;
            }
            if (!SafeKey(reward.rewardId)) {
                Debug::LogError(at + ".rewardId: \"" + reward.rewardId + "\" is not a safe key; skipped");
                continue;
            }
            reward.rewardType = static_cast<EventRewardType>(type);
            e.listEventReward.push_back(std::move(reward));
        }
    }
    return e;
}

// --- the cells ---------------------------------------------------------------------------
void WeekEventItem::VisitFields(FieldVisitor& v, WeekEventItem& self) {
    v.field("cellType", self.type);  // "type" names the component in scene files
    v.field("txtName", self.txtName);
    v.field("txtHardMode", self.txtHardMode);
    v.field("gGlow", self.gGlow);
    v.field("gFinished", self.gFinished);
    v.field("gNext", self.gNext);
    v.field("listTxtTrackName", self.listTxtTrackName);
    v.field("tRewardHolder", self.tRewardHolder);
    v.field("gPrefabRewardItem", self.gPrefabRewardItem);
    v.field("button", self.button);
}

void WeekEventItem::SetData(const EventWeekSetting& s) {
    setting = s;
    LevelController* lc = LevelController::ins();
    const int current = lc ? lc->currentWeek : 0;
    SetText(txtName, Upper(s.weekName));
    SetText(txtHardMode, Upper(DifficultyName(s.hardMode)));
    // With currentWeek 2, week 1 shows as finished, week 2 glows and week 3 does neither. Without
    // a level controller the current week is taken as 0.
    SetActive(gGlow, s.index == current);
    SetActive(gFinished, s.index < current);
    const bool isReward = type == static_cast<int>(WeekEventItemType::reward);
    SetActive(gNext, !isReward || (lc && s.index + 1 == lc->GetMaxWeekLocal()));
    const std::vector<Song> songs = lc ? lc->GetWeekSong(s.index) : std::vector<Song>{};
    for (size_t i = 0; i < listTxtTrackName.size(); ++i) {
        Text* line = listTxtTrackName[i].get();
        if (!line) continue;
        line->gameObject()->SetActive(i < songs.size());
        if (i < songs.size()) line->SetText(songs[i].songName);
    }
}

void WeekEventItem::SetData(const std::vector<EventReward>& list, EventController* owner) {
    rewards = list;
    // The stored rewards are already replaced at this point, but an empty list leaves claimable,
    // the button and the objects as they were. front() below needs at least one entry.
    if (list.empty()) return;
    LevelController* lc = LevelController::ins();
    const EventReward& r = list.front();
    const std::string eventId = lc ? lc->eventId : "";
    const bool received = r.IsReceived(eventId);
    // A week's rewards open once currentWeek has moved past it: with currentWeek 3, week 2 can be
    // claimed if not yet received, week 3 cannot.
    claimable = lc && r.weekIndex < lc->currentWeek && !received;
    if (Button* b = button.get()) {
        // Listeners are cleared first so that filling a cell again does not stack a second claim
        // on the same button. With no owner, as for the reward panel, the button gets none.
        b->onClick.RemoveAllListeners();
        if (claimable && owner) {
            // The listener keeps a handle instead of the raw pointer, and its own copy of the
            // list, so a press after the screen is destroyed finds null and does nothing.
            Handle<EventController> screen = owner;
            b->onClick.AddListener([screen, list, week = r.weekIndex] {
                if (EventController* c = screen.get()) c->ReceiveReward(list, week);
            });
        }
    }
    SetActive(gGlow, claimable);
    SetActive(gFinished, received);
    const bool isReward = type == static_cast<int>(WeekEventItemType::reward);
    SetActive(gNext, !isReward || (lc && r.weekIndex != lc->GetMaxWeekLocal()));
    SceneObject* holder = tRewardHolder.get();
    SceneObject* prefab = gPrefabRewardItem.get();
    if (!holder || !prefab) return;
    for (const EventReward& reward : list) {
        SceneObject* icon = Instantiate(prefab, holder);
        icon->SetActive(true);
        if (Image* image = icon->GetComponent<Image>()) image->SetSprite(reward.rewardIcon);
        if (Text* label = icon->GetComponentInChildren<Text>()) label->SetText(EventRewardLabel(reward.rewardType));
    }
}

// --- the screen --------------------------------------------------------------------------
void EventController::VisitFields(FieldVisitor& v, EventController& self) {
    v.field("tListHolder", self.tListHolder);
    v.field("gWeekItem", self.gWeekItem);
    v.field("gRewardItem", self.gRewardItem);
    v.field("txtName", self.txtName);
    v.field("btnNext", self.btnNext);
    v.field("btnQuit", self.btnQuit);
    v.field("gRewardReceive", self.gRewardReceive);
    v.field("scrollbar", self.scrollbar);
}

// Needs the event record and at least one song. Once parsed the event is kept; a failed parse is
// tried again on the next call. A failure also sends the player to WeekSelect, so callers just
// return on false. On true the level controller exists, which is why callers dereference ins()
// without a check.
bool EventController::HasEventData() {
    LevelController* lc = LevelController::ins();
    if (lc && !lc->eventSongData.eventData.is_null() && !lc->eventSongData.listSong.empty()) {
        if (!event_) event_ = ReadEventData(lc->eventSongData.eventData, "eventSongData");
        if (event_) return true;
    }
    Debug::LogError("Event data null error");
    ActivityScenes::LoadScene("WeekSelect");
    return false;
}

void EventController::Start() {
    if (!HasEventData()) return;
    ShellPort::EndLoading(0.0f);
    LevelController& lc = *LevelController::ins();
    lc.EnterEventMode();
    SetText(txtName, Upper(event_->eventName));
    BuildWeekList();
    Handle<EventController> self = this;
    if (Button* next = btnNext.get())
        next->onClick.AddListener([self] {
            if (EventController* c = self.get()) c->OnNextClicked();
        });
    if (Button* quit = btnQuit.get())
        quit->onClick.AddListener([self] {
            if (EventController* c = self.get()) c->OnQuitClicked();
        });
}

// With currentWeek 2 and last week 4 the result is 0.5. A currentWeek of 5, past that last week,
// gives 1.25 and is clamped to 1. The check on last keeps a one-week event from dividing by zero.
float EventController::ScrollTarget() const {
    LevelController* lc = LevelController::ins();
    if (!lc || lc->listSong.empty()) return 0.0f;
    const int last = lc->GetMaxWeekLocal();
    if (last <= 0) return 0.0f;
    return std::clamp(static_cast<float>(lc->currentWeek) / static_cast<float>(last), 0.0f, 1.0f);
}

void EventController::BuildWeekList() {
    if (!event_ && !HasEventData()) return;
    LevelController& lc = *LevelController::ins();
    const int last = lc.GetMaxWeekLocal();
    SceneObject* holder = tListHolder.get();
    for (int w = 0; w <= last && holder; ++w) {
        if (SceneObject* weekTemplate = gWeekItem.get()) {
            SceneObject* cell = Instantiate(weekTemplate, holder);
            cell->SetActive(true);
            if (auto* item = cell->GetComponent<WeekEventItem>()) {
                if (const EventWeekSetting* s = event_->GetWeekSetting(w)) item->SetData(*s);
                else Debug::LogError("Event " + event_->eventId + " has no setting for week " + std::to_string(w));
            }
        }
        const std::vector<EventReward> rewards = event_->GetWeekReward(w);
        if (rewards.empty()) continue;
        if (SceneObject* rewardTemplate = gRewardItem.get()) {
            SceneObject* cell = Instantiate(rewardTemplate, holder);
            cell->SetActive(true);
            if (auto* item = cell->GetComponent<WeekEventItem>()) item->SetData(rewards, this);
        }
    }
    if (ScrollRect* scroll = scrollbar.get()) UiTweens::VerticalNormalizedPosition(scroll, ScrollTarget(), kScrollSeconds);
}

void EventController::OnNextClicked() {
    if (reloading_) {
        Debug::Log("Event reward is being received; the press is ignored");
        return;
    }
    if (!event_ && !HasEventData()) return;
    LevelController& lc = *LevelController::ins();
    int w = lc.currentWeek;
    // Unclaimed rewards come before play and before the wrap below. After last week 3 is finished,
    // w is 4 and week 3's rewards are looked up; had w been reset to 0 first, the lookup would be
    // for week -1 and those rewards would be passed over.
    const std::vector<EventReward> previous = event_->GetWeekReward(w - 1);
    if (!previous.empty() && !previous.front().IsReceived(event_->eventId)) {
        ReceiveReward(previous, w - 1);
        return;
    }
    // Past the last week the event starts over: with last week 3 and w 4, the live value and the
    // stored unlock go to 0 together, so they agree.
    if (lc.GetMaxWeekLocal() < w) {
        lc.currentWeek = 0;
        LevelController::SetCurrentWeekUnlock(0);
        w = 0;
    }
    const EventWeekSetting* s = event_->GetWeekSetting(w);
    if (!s) Debug::LogError("Event " + event_->eventId + " has no setting for week " + std::to_string(w));
    const DifficultyMode mode = s ? s->hardMode : DifficultyMode::normal;
    lc.gameDifficultMode = static_cast<int>(mode);
    const std::vector<Song> songs = lc.GetWeekSong(lc.currentWeek);
    if (songs.empty()) {
        Debug::LogError("Event " + event_->eventId + " has no song in week " + std::to_string(lc.currentWeek));
        return;
    }
    ActivityScenes::StartGameRoutine(songs.front(), GameMode::EventMode, static_cast<int>(mode), false);
    analytics::Analytics::Design("Event:" + event_->eventId + ":play_week_" + std::to_string(w));
}

void EventController::ReceiveReward(const std::vector<EventReward>& rewards, int week) {
    if (reloading_) {
        Debug::Log("Event reward is being received; the press is ignored");
        return;
    }
    if (!event_ || rewards.empty()) return;
    // Set before the rest so that a second press on Next or on a cell is refused during the delay.
    // Nothing here clears it: the scene reload brings a new controller that starts with false.
    reloading_ = true;
    if (AudioManager2* audio = AudioManager2::Instance()) audio->PlaySFX("confirmMenu", "", -1.0f);
    if (WeekEventItem* panel = gRewardReceive.get()) {
        // The panel is filled before the flags are written: SetData reads IsReceived, and after
        // ReceiveWeekRewards it would show the rewards as finished instead of claimable. gNext is
        // switched off afterwards because SetData sets it.
        panel->SetData(rewards, nullptr);
        SetActive(panel->gNext, false);
        panel->gameObject()->SetActive(true);
    }
    // Done ahead of the delay, so the flags are already set if the screen is left during the wait.
    event_->ReceiveWeekRewards(week);
    StartCoroutine(ReloadAfterRewardRoutine());
    analytics::Analytics::Design("Event:" + event_->eventId + ":receive_reward_week_" + std::to_string(week));
}

// Loading the scene named by the event id makes the list and buttons anew from the flags just set.
// event_ holds a value here, since ReceiveReward returns early without one.
Coroutine EventController::ReloadAfterRewardRoutine() {
    co_yield WaitForSeconds{kReloadDelaySeconds};
    if (WeekEventItem* panel = gRewardReceive.get()) panel->gameObject()->SetActive(false);
    ActivityScenes::LoadScene(event_->eventId);
}

void EventController::OnQuitClicked() {
    if (LevelController* lc = LevelController::ins()) lc->QuitEventMode();
    ActivityScenes::LoadScene("ModeSelect");
}

}  // namespace nf
