#pragma once
// The achievement list, its rows, the notification popup and its cards, and the handler
// that feeds the popup from the activity bus. Texts and images are set in the scenes; the
// components fill them with the achievement data. References left empty in a scene are
// skipped.
#include <memory>
#include <vector>

#include "activity/achievements.hpp"
#include "activity/activity_handler.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"

namespace nf {

class AchievementItemController : public MonoBehaviour {
public:
    nf::Handle<Text> txtTitle, txtContent;
    nf::Handle<Image> icon, secondaryIcon;
    nf::Handle<SceneObject> locked, blur, progressContainer;
    nf::Handle<Image> progress;
    nf::Handle<Text> txtProgressDetail;
    std::shared_ptr<IAchievement> achievement;

    static void VisitFields(FieldVisitor& v, AchievementItemController& self);
    void Show(std::shared_ptr<IAchievement> a);
};

class AchievementListController : public MonoBehaviour {
public:
    nf::Handle<SceneObject> achievementItemPrefab;
    nf::Handle<SceneObject> achievementContainer;
    // The game's collection unless a scene or test puts another in.
    std::shared_ptr<AchievementCollection> achievementCollection;

    static void VisitFields(FieldVisitor& v, AchievementListController& self);
    // Collected achievements first, then the uncollected, each group in collection order.
    void Show();
    AchievementItemController* BindToUI(std::shared_ptr<IAchievement> a);
};

class AchievementCenterController : public MonoBehaviour {
public:
    nf::Handle<AchievementListController> achievementListController;
    static void VisitFields(FieldVisitor& v, AchievementCenterController& self) {
        v.field("achievementListController", self.achievementListController);
    }
    void ShowAchievementList();
};

class AchievementNotificationItemController : public MonoBehaviour {
public:
    static constexpr float kShrinkDelaySeconds = 6.0f;
    static constexpr float kShrinkSeconds = 0.5f;
    nf::Handle<Text> txtTitle, txtContent;
    nf::Handle<Image> icon, secondaryIcon;
    std::shared_ptr<IAchievement> achievement;

    static void VisitFields(FieldVisitor& v, AchievementNotificationItemController& self);
    // Fills the card, then shrinks it to zero scale after 6 s (it stays, at zero scale).
    void Show(std::shared_ptr<IAchievement> a);
};

class AchievementNotificationController : public MonoBehaviour {
public:
    nf::Handle<SceneObject> collectedAchievementContainer;
    nf::Handle<SceneObject> collectedAchievementPrefab;

    static void VisitFields(FieldVisitor& v, AchievementNotificationController& self);
    // Logs "Show achievements: N"; with none the popup is left as it was.
    void Show(const std::vector<AchievementPtr>& achievements);
    AchievementNotificationItemController* BindToUI(std::shared_ptr<IAchievement> a);
    void Hide();
};

// Tests every uncollected achievement against each finished round, lost round and action
// event, and shows the newly collected ones.
class AchievementEventHandler : public MonoBehaviour, public ActivityHandler {
public:
    std::shared_ptr<AchievementCollection> achievementCollection;
    nf::Handle<AchievementNotificationController> achievementNotificationController;

    static void VisitFields(FieldVisitor& v, AchievementEventHandler& self) {
        v.field("achievementNotificationController", self.achievementNotificationController);
    }
    void Handle(const IGameActivity& activity) override;

protected:
    void Start() override;
    void OnDestroy() override { Dispose(); }
};

}  // namespace nf
