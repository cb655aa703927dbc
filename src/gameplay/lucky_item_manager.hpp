#pragma once
// Lucky items of a round: bonus objects that, once tapped, protect or reward the player for a
// while (measured in real time, so a pause does not stop it). One manager per play scene
// holds one controller per kind; each controller makes its items from a template, at most
// `numberItemMax` per round, each request succeeding with its chance.
//
// Our choices: items under one tap are ordered by height with the creation order breaking
// ties, so the order is strict and the same on every run.
#include <string>
#include <vector>

#include "engine/core/current_slot.hpp"
#include "engine/core/engine.hpp"

namespace nf {

enum class LuckyItemKind { LuckyStar = 0, LuckyStarItemBoost = 1 };
using LuckyItemType = LuckyItemKind;

struct LuckyItemInfo {
    LuckyItemType type = LuckyItemType::LuckyStar;
    int numberItemMax = -1;        // -1: no limit
    int probabilityActive = 100;   // percent
    float timeActivating = 5.0f;   // seconds of real time
    Handle<SceneObject> itemPrefab;
    float scoreBoostRate = 0.0f;
    bool isNotLoseHpWhenTouchWrong = false;
    bool isNotLoseHPWhenMissNote = false;
};

class LuckyItem : public MonoBehaviour {
public:
    float offsetTouchX = 2.0f, offsetTouchY = 2.0f;
    LuckyItemInfo info;
    bool started = false;
    bool activated = false;
    float activateTime = 0.0f;
    int order = 0;   // creation order, for a strict sort

    bool IsStarted() const { return started; }
    float ScoreBoostRate() const { return info.scoreBoostRate; }
    bool IsNotLoseHpWhenTouchWrong() const { return info.isNotLoseHpWhenTouchWrong; }
    bool IsNoteLoseHpWhenMissNote() const { return info.isNotLoseHPWhenMissNote; }

    virtual bool IsActivating() const;
    virtual void OnFinishActivating() {}
    virtual bool CanActivate() const { return true; }
    virtual void Init(const LuckyItemInfo& itemInfo);
    virtual void End();
    virtual void OnActivate();
    bool IsTouched(float x, float y) const;

    static void VisitFields(FieldVisitor&, LuckyItem&) {}

protected:
    void Update() override;
};

class LuckyItemController : public MonoBehaviour {
public:
    LuckyItemInfo itemInfo;
    std::vector<Handle<LuckyItem>> items;
    int generatedCount = 0;

    LuckyItemType ItemType() const { return itemInfo.type; }
    std::vector<LuckyItem*> GetLuckyItemActivating() const;
    LuckyItem* GetItemAvaiable() const;
    bool CanGenerateItem();
    virtual int GetProbability() const { return itemInfo.probabilityActive; }
    LuckyItem* GenerateItem();

    static void VisitFields(FieldVisitor&, LuckyItemController&) {}
};

class LuckyItemManager : public MonoBehaviour {
public:
    static LuckyItemManager* ins() { return CurrentSlot<LuckyItemManager>::Get(); }

    std::vector<Handle<LuckyItemController>> luckyItemsController;

    LuckyItemController* GetListLuckyItemsByType(LuckyItemType type) const;
    virtual void GenerateLuckyItem(LuckyItemKind kind);
    virtual float GetScoreBoost() const;
    // A press at (x, lineY): the lowest touched item (the highest when notes travel upwards)
    // that is in play and not yet activating is activated; false when there is none.
    virtual bool HandleTouch(float x, float lineY, float z, bool upward);
    virtual bool IsNotLoseHpWhenMissNote() const;
    virtual bool IsNotLoseHpWhenTouchWrong() const;

    static void VisitFields(FieldVisitor&, LuckyItemManager&) {}

protected:
    void Awake() override { CurrentSlot<LuckyItemManager>::Set(this); }
    void OnDestroy() override {
        CurrentSlot<LuckyItemManager>::ClearIf(this);
    }

private:
    std::vector<LuckyItem*> ActivatingItems() const;
};

}  // namespace nf
