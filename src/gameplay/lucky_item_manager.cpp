/*
 * Creates, activates and times the round's bonus items. A request goes through the manager to the
 * controller of that kind, which reuses an idle item or makes a new one; a touch then activates
 * it. Two separate flags track an item: `started` spans Init to End, while `activated` spans the
 * touch to the end of its time. The manager's score and protection queries walk the items on each
 * call, so no total has to be kept in step.
 */
#include "gameplay/lucky_item_manager.hpp"

#include <algorithm>

#include "engine/core/time.hpp"

namespace nf {

// ---- item ---------------------------------------------------------------------------------

bool LuckyItem::IsActivating() const {
    // The clock is checked as well as the flag, so the effect ends on time even before Update
    // clears the flag. Activated at 12.0 with 5 seconds, it holds until just before 17.0.
    return activated && Time::realtimeSinceStartup < activateTime + info.timeActivating;
}

void LuckyItem::Init(const LuckyItemInfo& itemInfo) {
    info = itemInfo;
    started = true;
    activated = false;
    gameObject()->SetActive(true);
}

// `activated` is left alone: an effect already running keeps counting until its time is up,
// although the object is hidden.
void LuckyItem::End() {
    started = false;
    gameObject()->SetActive(false);
}

void LuckyItem::OnActivate() {
    // A repeated call while the flag is set does not restart the clock.
    if (activated) return;
    activated = true;
    activateTime = Time::realtimeSinceStartup;
}

// The offsets are half sizes and the edges count: at x = 3 with an offset of 2, touches from 1 to
// 5 hit.
bool LuckyItem::IsTouched(float x, float y) const {
    const glm::vec3 p = transform()->position();
    return x >= p.x - offsetTouchX && x <= p.x + offsetTouchX && y >= p.y - offsetTouchY && y <= p.y + offsetTouchY;
}

void LuckyItem::Update() {
    // The flag is cleared before the hook runs, so the hook fires once per activation.
    if (activated && !IsActivating()) {
        activated = false;
        OnFinishActivating();
    }
}

// ---- controller ---------------------------------------------------------------------------

std::vector<LuckyItem*> LuckyItemController::GetLuckyItemActivating() const {
    std::vector<LuckyItem*> out;
    for (const Handle<LuckyItem>& h : items)
        if (LuckyItem* i = h.get(); i && i->IsActivating()) out.push_back(i);
    return out;
}

// Both tests are needed: an ended item may still be activating, and Init on it would cut that
// effect short.
LuckyItem* LuckyItemController::GetItemAvaiable() const {
    for (const Handle<LuckyItem>& h : items)
        if (LuckyItem* i = h.get(); i && !i->IsStarted() && !i->IsActivating()) return i;
    return nullptr;
}

bool LuckyItemController::CanGenerateItem() {
    // The limit counts generated items, reused ones included, not the objects in the list.
    if (itemInfo.numberItemMax != -1 && generatedCount >= itemInfo.numberItemMax) return false;
    // With a chance of 30, draws from 0 to 29 succeed. Every call draws anew, so ask once per
    // request.
    return Random::Range(0, 100) < GetProbability();
}

LuckyItem* LuckyItemController::GenerateItem() {
    LuckyItem* item = GetItemAvaiable();
    if (!item) {
        const SceneObject* prefab = itemInfo.itemPrefab.get();
        SceneObject* made = prefab ? Instantiate(prefab, gameObject()) : nullptr;
        item = made ? made->GetComponent<LuckyItem>() : nullptr;
        // Leaves before the count goes up, so a failed attempt does not use up the limit.
        if (!item) {
            Debug::LogWarning("Lucky items: the item template has no LuckyItem");
            return nullptr;
        }
        // Equals the item's index in the list and stays the same through every reuse.
        item->order = static_cast<int>(items.size());
        items.emplace_back(item);
    }
    item->Init(itemInfo);
    ++generatedCount;
    return item;
}

// ---- manager ------------------------------------------------------------------------------

LuckyItemController* LuckyItemManager::GetListLuckyItemsByType(LuckyItemType type) const {
    for (const Handle<LuckyItemController>& h : luckyItemsController)
        if (LuckyItemController* c = h.get(); c && c->ItemType() == type) return c;
    return nullptr;
}

void LuckyItemManager::GenerateLuckyItem(LuckyItemKind kind) {
    LuckyItemController* c = GetListLuckyItemsByType(kind);
    if (c && c->CanGenerateItem()) c->GenerateItem();
}

std::vector<LuckyItem*> LuckyItemManager::ActivatingItems() const {
    std::vector<LuckyItem*> out;
    for (const Handle<LuckyItemController>& h : luckyItemsController)
        if (LuckyItemController* c = h.get()) {
            auto a = c->GetLuckyItemActivating();
            out.insert(out.end(), a.begin(), a.end());
        }
    return out;
}

// Rates add up and do not multiply: two active items with 0.5 and 1.0 give 2.5.
float LuckyItemManager::GetScoreBoost() const {
    float boost = 1.0f;
    for (LuckyItem* i : ActivatingItems()) boost += i->ScoreBoostRate();
    return boost;
}

bool LuckyItemManager::IsNotLoseHpWhenMissNote() const {
    for (LuckyItem* i : ActivatingItems())
        if (i->IsNoteLoseHpWhenMissNote()) return true;
    return false;
}

bool LuckyItemManager::IsNotLoseHpWhenTouchWrong() const {
    for (LuckyItem* i : ActivatingItems())
        if (i->IsNotLoseHpWhenTouchWrong()) return true;
    return false;
}

bool LuckyItemManager::HandleTouch(float x, float lineY, float /*z*/, bool upward) {
    struct Hit {
        LuckyItem* item;
        float y;
        int controller;
    };
    std::vector<Hit> hits;
    for (size_t ci = 0; ci < luckyItemsController.size(); ++ci) {
        LuckyItemController* c = luckyItemsController[ci].get();
        if (!c) continue;
        for (const Handle<LuckyItem>& h : c->items)
            if (LuckyItem* i = h.get(); i && i->IsStarted() && !i->IsActivating() && i->IsTouched(x, lineY))
                hits.push_back({i, i->transform()->position().y, static_cast<int>(ci)});
    }
    if (hits.empty()) return false;
    // Of items at heights 1.0 and 2.5, the first wins normally and the second when `upward` is
    // set. The controller index is compared before `order`, since `order` is unique only within
    // one controller.
    const auto first = std::min_element(hits.begin(), hits.end(), [upward](const Hit& a, const Hit& b) {
        if (a.y != b.y) return upward ? a.y > b.y : a.y < b.y;
        if (a.controller != b.controller) return a.controller < b.controller;
        return a.item->order < b.item->order;
    });
    first->item->OnActivate();
    return true;
}

}  // namespace nf
