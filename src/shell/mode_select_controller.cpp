/*
 * Drives the mode select screen, its difficulty picker and the character select screen. Clicks
 * write the chosen mode, event or difficulty into the shared LevelController, then open the week
 * panel or load another scene. Starting a week goes through an optional network check or a
 * rewarded advert and ends in StartCurrentWeek. The isLeaving flag keeps repeated presses from
 * leaving twice by the list and story buttons. The last function registers the components and
 * their click methods under string names.
 */
#include "shell/mode_select_controller.hpp"

#include "engine/anim/named_ops.hpp"
#include "engine/core/log.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/level_controller.hpp"
#include "foundation/shell_port.hpp"
#include "foundation/shell_port.hpp"
#include "music/audio_manager.hpp"
#include "platform/analytics.hpp"
#include "services/ads_manager.hpp"
#include "shell/network_connection_status.hpp"

namespace nf {

namespace {

void StopMenuMusic() {
    if (AudioManager2* audio = AudioManager2::Instance()) audio->StopBGM();
}

// Difficulties run from 0 to 2, and the wrap-around in NextMode and PreviousMode depends on this
// count.
constexpr int kDifficultyCount = 3;

}  // namespace

// --- SelectMode ----------------------------------------------------------------------------
void SelectMode::Start() {
    // Without a level controller the picker keeps the value it already had.
    if (LevelController* lc = LevelController::ins()) currentDifficultMode = lc->gameDifficultMode;
    Refresh();
}

void SelectMode::NextMode() {
    // Wraps past the end: 2 becomes (2 + 1) % 3 = 0.
    currentDifficultMode = (currentDifficultMode + 1) % kDifficultyCount;
    Refresh();
    AdsManager::ins().ShowAdsAndLoading(false, {}, {});
}

void SelectMode::PreviousMode() {
    // The count is added first to keep the value from going negative: 0 becomes (0 + 3 - 1) % 3 =
    // 2. A plain -1 % 3 is -1 in C++ and would match no entry.
    currentDifficultMode = (currentDifficultMode + kDifficultyCount - 1) % kDifficultyCount;
    Refresh();
    AdsManager::ins().ShowAdsAndLoading(false, {}, {});
}

void SelectMode::Refresh() {
    // Shows the entry whose index equals the current difficulty and hides the others; entries
    // whose object is gone are skipped.
    for (size_t i = 0; i < listDifficultMode.size(); ++i)
        if (SceneObject* o = listDifficultMode[i].get()) o->SetActive(static_cast<int>(i) == currentDifficultMode);
}

// --- ModeSelectController ------------------------------------------------------------------
void ModeSelectController::Awake() {
    // Drops an event id left by an earlier choice before a click on this screen can set a new one.
    if (LevelController* lc = LevelController::ins()) lc->eventId.clear();
}

void ModeSelectController::Start() {
    ShellPort::EndSceneLoading();
    if (LevelController* lc = LevelController::ins()) lc->SetGameMode(GameMode::StoryMode);
    if (SceneObject* b = gCharacterButton.get()) b->SetActive(GameConstants::ISSHCHSELEC > 0);
}

// The picker comes before the stored difficulty because its changes are not written back until
// LeaveForList runs. With neither at hand the result is 1.
int ModeSelectController::selectedDifficulty() const {
    if (const SelectMode* s = selectMode.get()) return s->currentDifficultMode;
    if (const LevelController* lc = LevelController::ins()) return lc->gameDifficultMode;
    return 1;
}

void ModeSelectController::OpenWeekPanel(GameMode mode, const std::string& eventId) {
    ShellSceneController::PlayMenuSound("confirmMenu");
    // Mode and event id are set before the panel is activated, so whatever runs on activation sees
    // the new choice.
    if (LevelController* lc = LevelController::ins()) {
        lc->SetGameMode(mode);
        lc->eventId = eventId;
    }
    if (SceneObject* panel = weekSelect.get()) panel->SetActive(true);
}

void ModeSelectController::OnClickStoryMode() { OpenWeekPanel(GameMode::StoryMode, ""); }
void ModeSelectController::OnClickStoryModeNoteUp() { OpenWeekPanel(GameMode::StoryModeNoteUp, "note-up"); }

void ModeSelectController::LeaveForList(const std::string& scene) {
    if (isLeaving) return;
    isLeaving = true;
    // The picked difficulty is stored here because the picker belongs to the screen being left.
    if (LevelController* lc = LevelController::ins()) lc->gameDifficultMode = selectedDifficulty();
    LoadScene(scene);
}

void ModeSelectController::OnClickFreePlay() { LeaveForList("LevelSelect2"); }
void ModeSelectController::OnClickFreePlayPadLeaps() { LeaveForList("LevelSelectPadLeaps"); }
void ModeSelectController::OnClickFreePlayTwoVexler() { LeaveForList("LevelSelectTwoVexler"); }
void ModeSelectController::OnClickFreePlayShottingGame() { LeaveForList("LevelSelectShottingGame"); }
void ModeSelectController::OnClickCharacterTestMode() { LeaveForList(SCENE_CHARACTER_SELECT); }
// Unlike the list buttons above, this one and the next two change scene without storing the picked
// difficulty.
void ModeSelectController::OnChallengeMenuClicked() { LoadScene("Challenge"); }
void ModeSelectController::OnClickHome() { LoadScene(SCENE_HOME); }
void ModeSelectController::OnClickEvent(const std::string& scene) { LoadScene(scene); }

// Starts the current week with its first song. Both callers set isLeaving beforehand, which is why
// the empty-week path has to undo it.
void ModeSelectController::StartCurrentWeek(bool isTryWeek) {
    LevelController* lc = LevelController::ins();
    if (!lc) return;
    std::vector<Song> week = lc->GetWeekSong(lc->currentWeek);
    if (week.empty()) {
        Debug::LogError("Week " + std::to_string(lc->currentWeek) + " has no songs; nothing started");
        // Without this reset the start and list buttons would stay dead after a failed start. The
        // overlay is closed as well, since the story path has opened it by now.
        isLeaving = false;
        ShellPort::EndSceneLoading();
        return;
    }
    StartCoroutine(StartGameRoutine(week.front(), lc->gameMode, selectedDifficulty(), isTryWeek));
}

void ModeSelectController::OnClickStartStoryMode() {
    if (isLeaving) return;
    LevelController* lc = LevelController::ins();
    // A week beyond the unlocked ones is ignored here; the advert path below has no such test, so
    // it can start a locked week.
    if (!lc || lc->currentWeek > LevelController::GetCurrentWeekUnlock()) return;
    // The network answer can arrive late, so the screen is held by handle and may be gone by then.
    // isLeaving is tested again because a second press can pass the first test while an answer is
    // still pending.
    auto go = [h = Handle<ModeSelectController>(this)] {
        ModeSelectController* self = h.get();
        if (!self || self->isLeaving) return;
        StopMenuMusic();
        ShellSceneController::PlayMenuSound("confirmMenu");
        // The overlay opens before StartCurrentWeek, which closes it again if the week has no
        // songs.
        ShellPort::StartSceneLoading();
        self->isLeaving = true;
        self->StartCurrentWeek(false);
    };
    // Only the value 1 turns the check on; with any other value the week starts at once.
    if (GameConstants::CHECK_NETWORK_BEFORE_PLAY != 1) {
        go();
        return;
    }
    NetworkConnectionStatus* net = NetworkConnectionStatus::ins();
    if (!net) {
        Debug::LogWarning("No network checker in this scene; starting the week without a check");
        go();
        return;
    }
    // The lambda takes its own copy of go, so it stays usable after this method has returned.
    net->checkNetwork([go](bool connected) {
        if (!connected) ShellPort::ShowToast("Network is not available, please try again later!");
        else go();
    });
}

void ModeSelectController::OnClickTryWeekWithAds() {
    StopMenuMusic();
    Handle<ModeSelectController> h(this);
    // Of the three outcomes only the first, the earned reward, starts the week; the other two just
    // show a message.
    AdsManager::ins().ShowRewardedAd(
        [h] {
            // The advert may outlive this screen, so both the screen and the level controller are
            // looked up again.
            ModeSelectController* self = h.get();
            LevelController* lc = LevelController::ins();
            if (!self || !lc) return;
            self->isLeaving = true;
            self->StartCurrentWeek(true);
            const std::string week = std::to_string(lc->currentWeek);
            // The mode picks the event name: week 3 in note-up mode gives
            // "WeekSelect:NoteUpTryWeek:3", in story mode "WeekSelect:TryWeek:3".
            analytics::Analytics::Design(lc->gameMode == GameMode::StoryModeNoteUp ? "WeekSelect:NoteUpTryWeek:" + week
                                                                                   : "WeekSelect:TryWeek:" + week);
        },
        [] { ShellPort::ShowToast("No ads! Please try again later!"); },
        [] { ShellPort::ShowToast("You skip ads! Finish ads to unlock character!"); }, true);
}

// --- SelectCharacterController -------------------------------------------------------------
void SelectCharacterController::Start() {
    LevelController* lc = LevelController::ins();
    if (lc) {
        lc->UnlockCharacterDefault();
        lc->SetGameMode(GameMode::CharacterTest);
    }
    // Runs even without a level controller, so the overlay does not stay over the screen.
    ShellPort::EndSceneLoading();
}

void SelectCharacterController::OnBackButtonClick() {
    if (LevelController* lc = LevelController::ins()) lc->QuitEventMode();
    LoadScene(SCENE_MODE_SELECT);
}

// The strings are lookup keys separate from the C++ names: a renamed method can keep its key, but
// a changed string breaks whatever looks it up.
void RegisterModeSelectComponents() {
    ComponentRegistry::Register<SelectMode>("SelectMode");
    ComponentRegistry::Register<ModeSelectController>("ModeSelectController");
    ComponentRegistry::Register<SelectCharacterController>("SelectCharacterController");
    using Ops = NamedOperations<Component>;
    Ops::Register<SelectMode>("NextMode", &SelectMode::NextMode);
    Ops::Register<SelectMode>("PreviousMode", &SelectMode::PreviousMode);
    using M = ModeSelectController;
    Ops::Register<M>("OnClickStoryMode", &M::OnClickStoryMode);
    Ops::Register<M>("OnClickStoryModeNoteUp", &M::OnClickStoryModeNoteUp);
    Ops::Register<M>("OnClickFreePlay", &M::OnClickFreePlay);
    Ops::Register<M>("OnClickFreePlayPadLeaps", &M::OnClickFreePlayPadLeaps);
    Ops::Register<M>("OnClickFreePlayTwoVexler", &M::OnClickFreePlayTwoVexler);
    Ops::Register<M>("OnClickFreePlayShottingGame", &M::OnClickFreePlayShottingGame);
    Ops::Register<M>("OnClickCharacterTestMode", &M::OnClickCharacterTestMode);
    Ops::Register<M>("OnChallengeMenuClicked", &M::OnChallengeMenuClicked);
    Ops::Register<M>("OnClickHome", &M::OnClickHome);
    // This operation takes a scene name as its argument, unlike the others registered here.
    Ops::Register<M>("OnClickEvent", &M::OnClickEvent);
    Ops::Register<M>("OnClickStartStoryMode", &M::OnClickStartStoryMode);
    Ops::Register<M>("OnClickTryWeekWithAds", &M::OnClickTryWeekWithAds);
    Ops::Register<SelectCharacterController>("OnBackButtonClick", &SelectCharacterController::OnBackButtonClick);
}

}  // namespace nf
