#pragma once
// The challenge screens: the road map (scene "Challenge") laid out as a tree of cells, each
// listing its tasks; the task cell; and the task detail panel whose play button starts the
// challenge round. References left empty in a scene are skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "activity/challenge.hpp"
#include "engine/core/engine.hpp"
#include "engine/ui/graphic.hpp"

namespace nf {

// The place of a cell among its siblings.
class ChallengeItemPosition {
public:
    static ChallengeItemPosition Alone() { return ChallengeItemPosition("alone"); }
    static ChallengeItemPosition Left() { return ChallengeItemPosition("left"); }
    static ChallengeItemPosition Center() { return ChallengeItemPosition("center"); }
    static ChallengeItemPosition Right() { return ChallengeItemPosition("right"); }
    const std::string& Value() const { return value_; }
    bool operator==(const ChallengeItemPosition& o) const { return value_ == o.value_; }

private:
    explicit ChallengeItemPosition(std::string v) : value_(std::move(v)) {}
    std::string value_;
};

// A connector that should not show: faint rather than hidden.
inline constexpr float kFaintConnectorAlpha = 0.0001f;

class ChallengeAchievementItemController : public MonoBehaviour {
public:
    static constexpr float kOpenTaskAlpha = 0.3f;
    nf::Handle<Image> icon;
    nf::Handle<Text> txtTitle;
    nf::Handle<SceneObject> byPassIcon;
    nf::Handle<SceneObject> collectedIcon;
    std::vector<std::function<void(ChallengeAchievementPtr)>> OnPlayingChallengeEvent;

    static void VisitFields(FieldVisitor& v, ChallengeAchievementItemController& self);
    void Show(ChallengeAchievementPtr task, const std::string& challengeId);
    void OnClick();

    ChallengeAchievementPtr task;
    std::string challengeId;
};

class ChallengeAchievementDetail : public MonoBehaviour {
public:
    static constexpr float kPrepareWaitSeconds = 1.0f;
    nf::Handle<Text> txtDescription;
    nf::Handle<Text> txtTitle;
    nf::Handle<SceneObject> adsIcon;

    static void VisitFields(FieldVisitor& v, ChallengeAchievementDetail& self);
    void Show(ChallengePtr challenge, ChallengeAchievementPtr task);
    void OnPlayButtonClicked();
    void StartChallenge();
    void PlaySong(const ChallengeAchievementPtr& task);
    void StartChallengeSong(const ChallengeAchievementPtr& task);
    void LoadChallengeScene();
    void OnRewardedAdWatched() { StartChallenge(); }
    void OnInterstitialResult(bool shown) {
        if (!shown) LoadChallengeScene();
    }
    void OnInterstitialClosed() { LoadChallengeScene(); }

    ChallengePtr challenge;
    ChallengeAchievementPtr task;

    // The network check asked before a song starts when the game constant requires it;
    // without one the network counts as available.
    using NetworkCheck = std::function<void(std::function<void(bool)>)>;
    static void SetNetworkCheck(NetworkCheck check);

private:
    Coroutine PrepareSongAssetsAndPlay(std::string songId);
};

class ChallengeItemController : public MonoBehaviour {
public:
    nf::Handle<Image> left, right;
    nf::Handle<SceneObject> bottom;
    nf::Handle<SceneObject> challengeAchievementContainer;
    nf::Handle<SceneObject> challengeAchievementPrefab;
    nf::Handle<SceneObject> lockObject;

    static void VisitFields(FieldVisitor& v, ChallengeItemController& self);
    void Show(ChallengePtr node, const ChallengeItemPosition& position, ChallengeAchievementDetail* detail);
    void ShowAchievements(const std::vector<ChallengeAchievementPtr>& tasks, const std::string& nodeId);
    void OnAchievementClicked(ChallengeAchievementPtr task);
    const std::string& Id() const { return node ? node->id : empty_; }

    ChallengePtr node;
    nf::Handle<ChallengeAchievementDetail> detail;
    std::string position;

private:
    std::string empty_;
};

class ChallengeController : public MonoBehaviour {
public:
    nf::Handle<SceneObject> rootContainer;
    nf::Handle<SceneObject> singleChallengePrefab;
    nf::Handle<SceneObject> forkChallengePrefab;
    nf::Handle<ChallengeAchievementDetail> challengeAchievementDetail;
    nf::Handle<SceneObject> scrollContainer;
    // The game's road map unless a scene or test puts another in.
    std::shared_ptr<ChallengeRoadMap> challengeRoadMap;
    std::string Id;

    ChallengeController();
    static void VisitFields(FieldVisitor& v, ChallengeController& self);
    void Show();
    void BuildRoadMap();
    Transform* CreateChallengeItem(Transform* parent, const ChallengePtr& node, const ChallengeItemPosition& position);
    void BuildBranch(Transform* parent, std::vector<ChallengePtr> nodes);
    void Hide();

protected:
    void Start() override;

private:
    const ChallengeRoadMap& RoadMap() const;
};

}  // namespace nf
