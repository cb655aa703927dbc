#pragma once
// Live events: a run of weeks of songs with a difficulty per week and character or arrow
// rewards for finished weeks. The event is a song list whose "eventData" names the event,
// its weeks and rewards; its scene is named by the event id. Preferences (int):
//   eventId + "_reward_" + week         1 = that week's rewards received
//   prefix + "UnlockCharacter" + id     1 = the rewarded item is unlocked ("", "PAL-", "OP-", "NOTE-")
//   eventId + "current-week-unlock"     the event's current week
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/widgets.hpp"
#include "foundation/game_mode.hpp"

namespace nf {

enum class EventRewardType { MyCharacter = 0, Companion = 1, OpponentCharacter = 2, ArrowTheme = 3 };

// "HERO", "COMPANION", "OPPONENT", "ARROW" (any other value reads as MyCharacter).
const char* EventRewardLabel(EventRewardType type);
// "", "PAL-", "OP-", "NOTE-".
const char* EventRewardKeyPrefix(EventRewardType type);

struct EventWeekSetting {
    int index = 0;
    std::string weekName;
    DifficultyMode hardMode = DifficultyMode::normal;
};

struct EventReward {
    int weekIndex = 0;
    EventRewardType rewardType = EventRewardType::MyCharacter;
    std::string rewardId;
    std::string rewardName;
    std::string rewardIcon;
    int number = 1;

    bool IsReceived(const std::string& eventId) const;
};

struct EventData {
    std::string eventId;
    std::string eventName;
    std::vector<EventReward> listEventReward;
    std::vector<EventWeekSetting> listWeekSetting;

    const EventWeekSetting* GetWeekSetting(int week) const;
    std::vector<EventReward> GetWeekReward(int week) const;
    void ReceiveWeekRewards(int week) const;
    void ReceiveRewardItem(const EventReward& reward) const;
};

// Reads "eventData" (`label` names the file in every log line). Entries that are not
// records, out-of-range enums and rewards with ids unsafe as keys are logged and skipped;
// an event id unsafe as a key or scene name refuses the whole event.
std::optional<EventData> ReadEventData(const nlohmann::json& node, const std::string& label);

class EventController;

// One cell of the event list: a week (songs, difficulty) or the rewards of a week.
class WeekEventItem : public MonoBehaviour {
public:
    enum class WeekEventItemType { week = 0, reward = 1 };
    int type = static_cast<int>(WeekEventItemType::week);
    Handle<Text> txtName;
    Handle<Text> txtHardMode;
    Handle<SceneObject> gGlow;
    Handle<SceneObject> gFinished;
    Handle<SceneObject> gNext;
    std::vector<Handle<Text>> listTxtTrackName;
    Handle<SceneObject> tRewardHolder;
    Handle<SceneObject> gPrefabRewardItem;
    Handle<Button> button;

    static void VisitFields(FieldVisitor& v, WeekEventItem& self);

    void SetData(const EventWeekSetting& setting);
    // The list's first entry stands for the week; an empty list shows nothing.
    void SetData(const std::vector<EventReward>& rewards, EventController* owner);

    bool claimable = false;
    std::vector<EventReward> rewards;
    std::optional<EventWeekSetting> setting;
};

class EventController : public MonoBehaviour {
public:
    static constexpr float kReloadDelaySeconds = 3.0f;
    static constexpr float kScrollSeconds = 2.0f;

    Handle<SceneObject> tListHolder;
    Handle<SceneObject> gWeekItem;
    Handle<SceneObject> gRewardItem;
    Handle<Text> txtName;
    Handle<Button> btnNext;
    Handle<Button> btnQuit;
    Handle<WeekEventItem> gRewardReceive;
    Handle<ScrollRect> scrollbar;

    static void VisitFields(FieldVisitor& v, EventController& self);

    void BuildWeekList();
    void OnNextClicked();
    void OnQuitClicked();
    void ReceiveReward(const std::vector<EventReward>& rewards, int week);

    // The event read from the play context's event list (none before Start).
    const std::optional<EventData>& Event() const { return event_; }
    // The scroll position the list moves to: currentWeek / last week, in 0..1 (0 when the
    // event has only week 0).
    float ScrollTarget() const;
    bool IsReloading() const { return reloading_; }

protected:
    void Start() override;

private:
    bool HasEventData();
    Coroutine ReloadAfterRewardRoutine();

    std::optional<EventData> event_;
    bool reloading_ = false;
};

}  // namespace nf
