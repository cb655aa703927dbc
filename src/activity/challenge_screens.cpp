/*
 * Builds the challenge road map and carries a clicked task through to its round.
 * ChallengeController nests node cells under one another, each node cell lists task cells, and a
 * click travels from the task cell through its node cell to the shared detail panel. From there
 * the start passes an optional rewarded advert, an optional network check, the song set-up and a
 * coroutine that fetches assets, with perhaps another advert before the scene loads. Several of
 * these steps can finish late, so their callbacks hold an nf::Handle and leave a panel that is
 * gone alone.
 */
#include "activity/challenge_screens.hpp"

#include "activity/activity_assets.hpp"
#include "activity/activity_hub.hpp"
#include "activity/activity_scenes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/time.hpp"
#include "foundation/asset_delivery_download.hpp"
#include "foundation/common_extensions.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/shell_port.hpp"
#include "music/audio_manager.hpp"
#include "services/ads_manager.hpp"

namespace nf {

namespace {

constexpr const char* kNoAdsLog = "No ads avaiable now";  // the log text as the dashboards know it
constexpr const char* kNoAdsToast = "No ads! Please try again later!";
constexpr const char* kNoNetworkToast = "Network is not available, please try again later!";
constexpr const char* kAssetFailToast = "Load asset fail, please try again!";

// A function-local static is built on first use, so the check can be set or reset without
// depending on the order in which static objects are initialised.
ChallengeAchievementDetail::NetworkCheck& networkCheck() {
    static ChallengeAchievementDetail::NetworkCheck check;
    return check;
}

void SetActive(const nf::Handle<SceneObject>& h, bool on) {
    if (SceneObject* o = h.get()) o->SetActive(on);
}
void SetText(const nf::Handle<Text>& h, std::string text) {
    if (Text* t = h.get()) t->SetText(std::move(text));
}
void SetAlpha(const nf::Handle<Image>& h, float alpha) {
    if (Image* i = h.get()) i->SetAlpha(alpha);
}
// Returns null when the prefab or the parent is missing; callers must test the result before using
// it.
SceneObject* MakeUnder(SceneObject* prefab, Transform* parent) {
    if (!prefab || !parent) return nullptr;
    SceneObject* made = Instantiate(prefab);
    CommonExtensions::SetParentUnitScale(made->transform(), parent);
    made->SetActive(true);
    return made;
}

}  // namespace

// --- the task cell -----------------------------------------------------------------------
void ChallengeAchievementItemController::VisitFields(FieldVisitor& v, ChallengeAchievementItemController& self) {
    v.field("icon", self.icon);
    v.field("txtTitle", self.txtTitle);
    v.field("byPassIcon", self.byPassIcon);
    v.field("collectedIcon", self.collectedIcon);
}

void ChallengeAchievementItemController::Show(ChallengeAchievementPtr t, const std::string& c) {
    if (!t) return;
    task = t;
    challengeId = c;
    const bool done = t->IsGetOver(c);
    const bool byAds = t->IsGetOverByAds(c);
    LevelController* lc = LevelController::ins();
    std::optional<Song> song = lc ? lc->GetSong(t->SongId()) : std::nullopt;
    if (Image* image = icon.get()) {
        // Without a level controller or a matching song the image keeps its present sprite, but
        // the tint and the fit below still apply.
        if (song) image->SetSprite(song->opCharacterIcon);
        image->SetColor(Color{1.0f, 1.0f, 1.0f, done ? 1.0f : kOpenTaskAlpha});
        UiExtensions::FitHeightToSpriteAspect(image);
    }
    SetActive(collectedIcon, done && !byAds);
    SetActive(byPassIcon, done && byAds);
    SetText(txtTitle, t->Title());
}

void ChallengeAchievementItemController::OnClick() {
    for (const auto& subscriber : OnPlayingChallengeEvent)
        if (subscriber) subscriber(task);
}

// --- the detail panel --------------------------------------------------------------------
void ChallengeAchievementDetail::VisitFields(FieldVisitor& v, ChallengeAchievementDetail& self) {
    v.field("txtDescription", self.txtDescription);
    v.field("txtTitle", self.txtTitle);
    v.field("adsIcon", self.adsIcon);
}

void ChallengeAchievementDetail::SetNetworkCheck(NetworkCheck check) { networkCheck() = std::move(check); }

// Both pointers are stored before the test, so a null challenge or task also disarms the play
// button, which checks the same two fields.
void ChallengeAchievementDetail::Show(ChallengePtr c, ChallengeAchievementPtr t) {
    challenge = std::move(c);
    task = std::move(t);
    if (!challenge || !task) return;
    SetText(txtDescription, task->Description());
    SetText(txtTitle, task->Title());
    SetActive(adsIcon, task->IsGetOverByAds(challenge->id));
    gameObject()->SetActive(true);
}

// A task got over by adverts costs a rewarded advert for each replay; any other task starts at
// once.
void ChallengeAchievementDetail::OnPlayButtonClicked() {
    if (!challenge || !task) return;
    if (!task->IsGetOverByAds(challenge->id)) {
        StartChallenge();
        return;
    }
    Debug::Log("REQUIRE ADS!!!");
    nf::Handle<ChallengeAchievementDetail> self = this;
    // The ids are copied because the advert may end after the panel is destroyed: the event is
    // still reported then, and only the start is skipped.
    const std::string c = challenge->id, t = task->id;
    AdsManager::ins().ShowRewardedAd(
        [self, c, t] {
            // Reported once the advert was watched: the event counts replays bought.
            ActivityHub::Instance().ChallengeEvents().OnWatchAdsToPlay(c, t);
            if (ChallengeAchievementDetail* d = self.get()) d->OnRewardedAdWatched();
        },
        [] {
            Debug::Log(kNoAdsLog);
            ShellPort::ShowToast(kNoAdsToast);
        },
        nullptr, true);
}

// The scene load comes after at least the coroutine's one-second wait, so StartPlaying has already
// been called by the time the round's scene is loaded.
void ChallengeAchievementDetail::StartChallenge() {
    if (!challenge || !task) return;
    PlaySong(task);
    challenge->StartPlaying(task);
}

// The check is asked only when the constant is exactly 1. It may answer later or straight away, so
// the start continues inside the callback and not after the call.
void ChallengeAchievementDetail::PlaySong(const ChallengeAchievementPtr& t) {
    if (GameConstants::CHECK_NETWORK_BEFORE_PLAY != 1) {
        StartChallengeSong(t);
        return;
    }
    nf::Handle<ChallengeAchievementDetail> self = this;
    // The task is captured by value: the parameter refers to the panel's own field, which another
    // Show could replace before the answer comes.
    auto answer = [self, t](bool online) {
        ChallengeAchievementDetail* d = self.get();
        if (!d) return;
        if (online) d->StartChallengeSong(t);
        else ShellPort::ShowToast(kNoNetworkToast);
    };
    if (networkCheck()) networkCheck()(answer);
    else answer(true);
}

// Puts the round's settings into the level controller, swaps the menu music for the confirm sound,
// raises the loading cover and hands the rest to the coroutine. A missing level controller or
// audio manager only skips its own block.
void ChallengeAchievementDetail::StartChallengeSong(const ChallengeAchievementPtr& t) {
    if (LevelController* lc = LevelController::ins()) {
        lc->gameDifficultMode = static_cast<int>(t->difficultMode);
        lc->isSwapCharacter = false;
        lc->eventId.clear();  // a challenge is never part of an event
        lc->StartGame(GameMode::Challenge, t->SongId(), false);
    }
    if (AudioManager2* audio = AudioManager2::Instance()) {
        audio->StopBGM();
        audio->PlaySFX("confirmMenu", "", -1.0f);
    }
    ShellPort::StartLoading(0.0f);
    StartCoroutine(PrepareSongAssetsAndPlay(t->SongId()));
    if (challenge) ActivityHub::Instance().ChallengeEvents().OnStartedChallenge(challenge->id, t->id);
}

// The song id is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first yield.
Coroutine ChallengeAchievementDetail::PrepareSongAssetsAndPlay(std::string songId) {
    LevelController* lc = LevelController::ins();
    // The song is looked up and copied before the wait, so later steps don't depend on the level
    // controller still being there.
    std::optional<Song> song = lc ? lc->GetSong(songId) : std::nullopt;
    co_yield WaitForSeconds{kPrepareWaitSeconds};
    if (song && !song->isIncludeInBuild) {
        Debug::Log("This song is load from server");
        // The loader is held by handle and tested again after each yield, since it can be
        // destroyed while the coroutine is suspended. That ends the loop and leads to the failure
        // branch below.
        Handle<AssetDeliveryDownload> loader(AssetDeliveryDownload::Instance());
        if (loader) loader->LoadPack(*song);
        while (loader && !loader->isDone) {
            co_yield WaitForFixedUpdate{};
            if (loader) ShellPort::ShowLoadingText(loader->statusText);
        }
        // Being done is not taken as success: the map must be loaded as well. On failure the
        // loading cover raised by StartChallengeSong is taken down, which leaves the player on
        // this screen.
        if (!loader || !loader->HasLoadedMap()) {
            ShellPort::ShowToast(kAssetFailToast);
            ShellPort::EndLoading(0.0f);
            co_return;
        }
    }
    // A task got over by adverts has just been paid for with a rewarded advert, so it skips this
    // one. Otherwise the play count decides: were the constant 3, a count of 2 would load the
    // scene directly and a count of 3 would ask for an advert.
    const bool justWatched = task && challenge && task->IsGetOverByAds(challenge->id);
    if (PlayerProfilePrefs::GetGamePlayCount() < GameConstants::TPGSCSA || justWatched) {
        LoadChallengeScene();
        co_return;
    }
    nf::Handle<ChallengeAchievementDetail> self = this;
    // The scene load is left to the callbacks. A result of false loads it at once; a result of
    // true does nothing, and the load waits for the closing callback.
    AdsManager::ins().ShowAdsAndLoading(
        false,
        [self](bool shown) {
            if (ChallengeAchievementDetail* d = self.get()) d->OnInterstitialResult(shown);
        },
        [self] {
            if (ChallengeAchievementDetail* d = self.get()) d->OnInterstitialClosed();
        });
}

void ChallengeAchievementDetail::LoadChallengeScene() {
    if (!ActivityScenes::IsKnownScene(ActivityScenes::SCENE_GAME_CHALLENGE)) {
        ActivityScenes::LoadScene(ActivityScenes::SCENE_GAME_CHALLENGE);
        return;
    }
    SceneManager::LoadSceneAsync(ActivityScenes::SCENE_GAME_CHALLENGE);
}

// --- the road-map cell -------------------------------------------------------------------
void ChallengeItemController::VisitFields(FieldVisitor& v, ChallengeItemController& self) {
    v.field("left", self.left);
    v.field("right", self.right);
    v.field("bottom", self.bottom);
    v.field("challengeAchievementContainer", self.challengeAchievementContainer);
    v.field("challengeAchievementPrefab", self.challengeAchievementPrefab);
    v.field("lockObject", self.lockObject);
}

// A connector is solid on the side where a sibling stands. The Left cell of a fork has a solid
// right connector and a faint left one, Right is the mirror image, Center has both solid and Alone
// has both faint. With a null node only the connectors are updated.
void ChallengeItemController::Show(ChallengePtr n, const ChallengeItemPosition& p, ChallengeAchievementDetail* d) {
    node = std::move(n);
    detail = d;
    position = p.Value();
    const bool leftFull = p == ChallengeItemPosition::Right() || p == ChallengeItemPosition::Center();
    const bool rightFull = p == ChallengeItemPosition::Left() || p == ChallengeItemPosition::Center();
    SetAlpha(left, leftFull ? 1.0f : kFaintConnectorAlpha);
    SetAlpha(right, rightFull ? 1.0f : kFaintConnectorAlpha);
    if (!node) return;
    SetActive(lockObject, node->Locked());
    SetActive(bottom, node->HasNextChallenge());
    ShowAchievements(node->ChallengeAchievements(), node->id);
}

void ChallengeItemController::ShowAchievements(const std::vector<ChallengeAchievementPtr>& tasks, const std::string& nodeId) {
    SceneObject* container = challengeAchievementContainer.get();
    // Old task cells go first, so showing the same node again does not list its tasks twice.
    CommonExtensions::DestroyChildren<ChallengeAchievementItemController>(container);
    if (!container) return;
    int index = 0;
    for (const ChallengeAchievementPtr& t : tasks) {
        SceneObject* made = MakeUnder(challengeAchievementPrefab.get(), container->transform());
        auto* cell = made ? made->GetComponent<ChallengeAchievementItemController>() : nullptr;
        if (!cell) continue;
        cell->Show(t, nodeId);
        // The index is raised before use, so the first task cell gets sibling index 1 and the
        // second 2; this loop never assigns 0.
        made->transform()->SetSiblingIndex(++index);
        nf::Handle<ChallengeItemController> self = this;
        cell->OnPlayingChallengeEvent.push_back([self](ChallengeAchievementPtr task) {
            if (ChallengeItemController* c = self.get()) c->OnAchievementClicked(std::move(task));
        });
    }
}

// The click brings only the task; the node added here is what lets the panel ask about the task
// within this challenge.
void ChallengeItemController::OnAchievementClicked(ChallengeAchievementPtr t) {
    if (ChallengeAchievementDetail* d = detail.get()) d->Show(node, std::move(t));
}

// --- the road map ------------------------------------------------------------------------
ChallengeController::ChallengeController() : Id(NewActivityGuid()) {}

void ChallengeController::VisitFields(FieldVisitor& v, ChallengeController& self) {
    v.field("rootContainer", self.rootContainer);
    v.field("singleChallengePrefab", self.singleChallengePrefab);
    v.field("forkChallengePrefab", self.forkChallengePrefab);
    v.field("challengeAchievementDetail", self.challengeAchievementDetail);
    v.field("scrollContainer", self.scrollContainer);
}

void ChallengeController::Start() {
    Show();
    ShellPort::EndLoading(0.0f);
}

const ChallengeRoadMap& ChallengeController::RoadMap() const {
    return challengeRoadMap ? *challengeRoadMap : ActivityAssets::Challenges().roadMap;
}

void ChallengeController::Show() {
    gameObject()->SetActive(true);
    BuildRoadMap();
}

void ChallengeController::BuildRoadMap() {
    SceneObject* root = rootContainer.get();
    CommonExtensions::DestroyChildren(root);
    const ChallengePtr& start = RoadMap().StartChallenge();
    if (!root || !start) {
        Debug::LogError("Challenge road map has no start node");
        return;
    }
    // The other nodes get CanPlay from their predecessor in BuildBranch. The start node has none,
    // so it is opened here, before its cell is built.
    start->CanPlay = true;
    BuildBranch(root->transform(), {start});
}

Transform* ChallengeController::CreateChallengeItem(Transform* parent, const ChallengePtr& node,
                                                    const ChallengeItemPosition& position) {
    SceneObject* made = MakeUnder(singleChallengePrefab.get(), parent);
    // Handing back the parent lets the following nodes hang one level higher instead of being lost
    // with this cell.
    if (!made) return parent;
    if (auto* cell = made->GetComponent<ChallengeItemController>()) cell->Show(node, position, challengeAchievementDetail.get());
    made->name = "Challenge " + node->id;
    return made->transform();
}

// Follows single nodes in the loop and recurses only at forks. For A, then B, then C, D and E: A
// and B are nested by two passes, the third makes a fork under B, and C, D and E each continue in
// a call of their own. The list is taken by value because each pass replaces it.
void ChallengeController::BuildBranch(Transform* parent, std::vector<ChallengePtr> nodes) {
    // A road map is a tree read from the assets (loops are refused there); the depth bound
    // keeps a hand-built map with a loop from running on.
    for (size_t depth = 0; depth <= ActivityAssets::Challenges().nodes.size() + 64; ++depth) {
        if (!nodes.empty()) Debug::Log(nodes.front()->id);
        if (nodes.empty()) return;
        // Successors are opened or closed one row ahead, so the flag is set before their own cells
        // are created and shown.
        for (const ChallengePtr& n : nodes)
            for (const ChallengePtr& m : n->NextChallenges()) m->CanPlay = n->IsGotOver();
        if (nodes.size() == 1) {
            // A copy, not a reference: assigning the next row to nodes below destroys the element
            // a reference would point to.
            const ChallengePtr n = nodes.front();
            parent = CreateChallengeItem(parent, n, ChallengeItemPosition::Alone());
            nodes = n->NextChallenges();
            continue;
        }
        SceneObject* fork = MakeUnder(forkChallengePrefab.get(), parent);
        if (!fork) return;
        for (size_t i = 0; i < nodes.size(); ++i) {
            // With two nodes the first is Left and the second Right; Center appears only from
            // three upwards.
            const ChallengeItemPosition p = i == 0                  ? ChallengeItemPosition::Left()
                                            : i + 1 == nodes.size() ? ChallengeItemPosition::Right()
                                                                    : ChallengeItemPosition::Center();
            Transform* cell = CreateChallengeItem(fork->transform(), nodes[i], p);
            BuildBranch(cell, nodes[i]->NextChallenges());
        }
        return;
    }
    // Reached when one unforked run outlasts the bound: with 10 nodes, depth goes from 0 to 74,
    // which is 75 rows. Each recursive call counts its depth from zero again.
    Debug::LogError("Challenge road map is deeper than its nodes; stopped");
}

// Leaves for the mode select scene; unlike Show, it does not touch the object's active flag.
void ChallengeController::Hide() { ActivityScenes::LoadScene(ActivityScenes::SCENE_MODE_SELECT); }

NF_REGISTER_RESET("activity.network_check", [] { ChallengeAchievementDetail::SetNetworkCheck(nullptr); });

}  // namespace nf
