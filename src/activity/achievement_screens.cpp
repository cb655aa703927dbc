/*
 * Shows achievements in two places, a full list and a popup of newly collected ones, and feeds the
 * popup from game activities. The handler registers with the activity centre at Start, matches
 * each activity it is handed against a collection, and passes the result to the popup. List and
 * popup work alike: clear the old children, copy a prefab into the container for each achievement,
 * then let the copy fill itself in. Widgets are reached through handles that may be empty, and an
 * empty one is skipped.
 */
#include "activity/achievement_screens.hpp"

#include <algorithm>

#include "activity/activity_assets.hpp"
#include "activity/game_activity_center.hpp"
#include "engine/core/log.hpp"
#include "engine/tween/tween_shortcuts.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/common_extensions.hpp"

namespace nf {

NF_HANDLES_ACTIVITY(AchievementEventHandler, RoundCompletedActivity, RoundLostActivity, ActionEventActivity);

namespace {
void SetActive(const nf::Handle<SceneObject>& h, bool on) {
    if (SceneObject* o = h.get()) o->SetActive(on);
}
void SetText(const nf::Handle<Text>& h, std::string text) {
    if (Text* t = h.get()) t->SetText(std::move(text));
}
void SetSprite(const nf::Handle<Image>& h, const std::string& sprite) {
    if (Image* i = h.get()) i->SetSprite(sprite);
}
// The image object is switched both ways, so a view shown again for an achievement without an
// avatar filter hides the picture left from before. SecondaryIcon is asked for only when there is
// one to show.
void ShowSecondary(const nf::Handle<Image>& image, IAchievement& a) {
    const bool avatar = a.UseAvatarAchievementFilter();
    if (Image* i = image.get()) {
        i->gameObject()->SetActive(avatar);
        if (avatar) i->SetSprite(a.SecondaryIcon());
    }
}
template <class T>
T* MakeFrom(const nf::Handle<SceneObject>& prefab, const nf::Handle<SceneObject>& parent) {
    SceneObject* p = prefab.get();
    SceneObject* container = parent.get();
    // Checked before anything is copied, so a missing container does not leave a stray copy in the
    // scene.
    if (!p || !container) return nullptr;
    SceneObject* made = Instantiate(p);
    CommonExtensions::SetParentUnitScale(made->transform(), container->transform());
    // The copy is switched on explicitly, so an inactive prefab still gives a visible item.
    made->SetActive(true);
    // Null when the prefab has no T on its root object, so callers must check the result.
    return made->GetComponent<T>();
}
// A collection assigned to the component wins; otherwise the shared one from the activity assets
// is used.
std::shared_ptr<AchievementCollection> CollectionOr(const std::shared_ptr<AchievementCollection>& c) {
    return c ? c : ActivityAssets::Achievements();
}
}  // namespace

// --- list --------------------------------------------------------------------------------
void AchievementItemController::VisitFields(FieldVisitor& v, AchievementItemController& self) {
    v.field("txtTitle", self.txtTitle);
    v.field("txtContent", self.txtContent);
    v.field("icon", self.icon);
    v.field("secondaryIcon", self.secondaryIcon);
    v.field("locked", self.locked);
    v.field("blur", self.blur);
    v.field("progressContainer", self.progressContainer);
    v.field("progress", self.progress);
    v.field("txtProgressDetail", self.txtProgressDetail);
}

void AchievementItemController::Show(std::shared_ptr<IAchievement> a) {
    if (!a) return;
    // The shared pointer is kept, so the achievement lives at least as long as this row refers to
    // it.
    achievement = a;
    const bool collected = a->Collected();
    SetText(txtTitle, a->Title());
    SetText(txtContent, a->Content());
    SetActive(locked, !collected);
    SetActive(blur, !collected);
    SetSprite(icon, a->Icon());
    const FilterProgress p = a->Progress();
    // Besides hiding the bar for collected or targetless achievements, the Target check keeps the
    // division below from dividing by zero. FilterProgress::Empty, with target 0, therefore shows
    // no bar.
    const bool withBar = !collected && p.Target > 0;
    SetActive(progressContainer, withBar);
    if (withBar) {
        // A count of 3 out of 4 fills 0.75 of the bar. A count of 5 out of 4 is clamped to a full
        // bar, while the text below still reads "5 / 4".
        if (Image* bar = progress.get())
            bar->SetFillAmount(std::clamp(static_cast<float>(p.Current) / static_cast<float>(p.Target), 0.0f, 1.0f));
        SetText(txtProgressDetail, std::to_string(p.Current) + " / " + std::to_string(p.Target));
    }
    ShowSecondary(secondaryIcon, *a);
    gameObject()->SetActive(true);
}

void AchievementListController::VisitFields(FieldVisitor& v, AchievementListController& self) {
    v.field("achievementItemPrefab", self.achievementItemPrefab);
    v.field("achievementContainer", self.achievementContainer);
}

AchievementItemController* AchievementListController::BindToUI(std::shared_ptr<IAchievement> a) {
    AchievementItemController* row = MakeFrom<AchievementItemController>(achievementItemPrefab, achievementContainer);
    if (row) row->Show(std::move(a));
    return row;
}

void AchievementListController::Show() {
    CommonExtensions::DestroyChildren<AchievementItemController>(achievementContainer.get());
    // The next sibling index for a collected row, which keeps collected rows on top in collection
    // order. With A open and B and C collected, B moves to index 0 and C to index 1, so the list
    // reads B, C, A.
    int collectedAt = 0;
    for (const AchievementPtr& a : CollectionOr(achievementCollection)->AllAchievements()) {
        // Hidden achievements are passed over before a row is made, so they take up no index.
        if (!a->Show()) continue;
        AchievementItemController* row = BindToUI(a);
        if (row && a->Collected()) row->transform()->SetSiblingIndex(collectedAt++);
    }
}

void AchievementCenterController::ShowAchievementList() {
    // The rows are rebuilt on each opening, so progress made since the last one is shown.
    if (AchievementListController* list = achievementListController.get()) list->Show();
    gameObject()->SetActive(true);
}

// --- popup -------------------------------------------------------------------------------
void AchievementNotificationItemController::VisitFields(FieldVisitor& v, AchievementNotificationItemController& self) {
    v.field("txtTitle", self.txtTitle);
    v.field("txtContent", self.txtContent);
    v.field("icon", self.icon);
    v.field("secondaryIcon", self.secondaryIcon);
}

void AchievementNotificationItemController::Show(std::shared_ptr<IAchievement> a) {
    if (!a) return;
    achievement = a;
    SetText(txtTitle, a->Title());
    SetText(txtContent, a->Content());
    SetSprite(icon, a->Icon());
    ShowSecondary(secondaryIcon, *a);
    // The card shrinks to nothing after a delay but is not destroyed here; the popup removes it
    // the next time it has something to show.
    tw::Scale(transform(), 0.0f, kShrinkSeconds).SetDelay(kShrinkDelaySeconds);
}

void AchievementNotificationController::VisitFields(FieldVisitor& v, AchievementNotificationController& self) {
    v.field("collectedAchievementContainer", self.collectedAchievementContainer);
    v.field("collectedAchievementPrefab", self.collectedAchievementPrefab);
}

AchievementNotificationItemController* AchievementNotificationController::BindToUI(std::shared_ptr<IAchievement> a) {
    auto* card = MakeFrom<AchievementNotificationItemController>(collectedAchievementPrefab, collectedAchievementContainer);
    if (card) card->Show(std::move(a));
    return card;
}

void AchievementNotificationController::Show(const std::vector<AchievementPtr>& achievements) {
    Debug::Log("Show achievements: " + std::to_string(achievements.size()));
    // Returns before the old cards are cleared, so an activity that collects nothing leaves a
    // popup already on screen as it is.
    if (achievements.empty()) return;
    CommonExtensions::DestroyChildren<AchievementNotificationItemController>(collectedAchievementContainer.get());
    for (const AchievementPtr& a : achievements) BindToUI(a);
    // Switched on last, once the cards are in place. Nothing here switches it off again by itself;
    // that is left to Hide.
    gameObject()->SetActive(true);
}

void AchievementNotificationController::Hide() { gameObject()->SetActive(false); }

// --- handler -----------------------------------------------------------------------------
void AchievementEventHandler::Start() { GameActivityCenter::Instance().Register(*this); }

void AchievementEventHandler::Handle(const IGameActivity& activity) {
    Debug::Log("Handle activity: " + activity.GetActivityId() + ", type: " + std::string(activity.Kind()));
    // Matching comes before the popup is looked up, so achievements are judged even when no popup
    // is assigned. In that case only their number is logged.
    const std::vector<AchievementPtr> collected = CollectionOr(achievementCollection)->MatchAchievements(activity);
    if (AchievementNotificationController* popup = achievementNotificationController.get()) popup->Show(collected);
    else Debug::Log("Show achievements: " + std::to_string(collected.size()));
}

}  // namespace nf
