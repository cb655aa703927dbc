/*
 * Carries a picked audio path through loading and analysis to a started round, as a chain of
 * coroutines and callbacks. Results are kept in path_, audioClip and rhythmData; a new pick stops
 * the coroutines, cancels the analyzer and clears the old results before the chain starts again.
 * The analysis is also shared with the LevelController, and comparing its customSongData pointer
 * with rhythmData tells whether the context still holds this component's song. Callbacks passed to
 * other systems capture a Handle and look it up first, because the component may be gone when they
 * run.
 */
#include "progression/custom_song_converter.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/store/prefs.hpp"
#include "engine/web/web_download.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/player_profile_prefs.hpp"
#include "foundation/prefs_storage.hpp"
#include "music/audio_manager.hpp"
#include "platform/analytics.hpp"
#include "platform/file_picker.hpp"
#include "foundation/level_controller.hpp"
#include "services/ads_manager.hpp"
#include "foundation/shell_port.hpp"
#include "services/analytics_events.hpp"

namespace nf {
namespace {

constexpr const char* kLoadFailedToast = "Can not load this audio file, please choose another one!";
constexpr const char* kAnalysisFailedToast = "Can not read the beats of this song, please choose another one!";
constexpr const char* kNoStageToast = "No stage to play this song on!";
constexpr const char* kSceneFailedToast = "Can not start the game, please try again later!";

// Creates the context when there is none, for the steps that must write to it; EnterGame,
// OnFileSelected and OnDestroy use ins() instead and accept a null result.
LevelController& PlayContext() {
    if (LevelController* lc = LevelController::ins()) return *lc;
    return LevelController::Create();
}

}  // namespace

void RhythmDataConverter::Awake() { analyzer_ = std::make_unique<BeatOnsetAnalyzer>(); }

void RhythmDataConverter::Start() {
    Handle<RhythmDataConverter> self = this;
    pickerSubscription_ = platform::FilePicker::Main().Subscribe([self](const std::string& path) {
        if (RhythmDataConverter* c = self.get()) c->OnFileSelected(path);
    });
}

void RhythmDataConverter::OnDestroy() {
    // Zero is the field's initial value and means that Start has not subscribed.
    if (pickerSubscription_) platform::FilePicker::Main().Unsubscribe(pickerSubscription_);
    analyzer_.reset();   // cancels a running analysis and joins its worker
    // Leaving the menu without starting the round: the play context must not treat the
    // next ordinary round as this custom song.
    LevelController* lc = LevelController::ins();
    // With sceneLoading_ set, the song belongs to the coming round and has to outlive this
    // component. The pointer comparison keeps a song that someone else put into the context from
    // being reset.
    if (!sceneLoading_ && lc && rhythmData && lc->customSongData == rhythmData) lc->ResetCustomSong();
}

void RhythmDataConverter::StartLoadData() { platform::FilePicker::Main().RequestPick(); }

void RhythmDataConverter::OnFileSelected(const std::string& path) {
    Debug::Log("Onfile selected " + path);
    // A newer file replaces a preparation that is still running.
    StopAllCoroutines();
    // The analysis runs on a worker of its own, which stopping the coroutines does not reach.
    if (analyzer_) analyzer_->Cancel();
    // A stopped LoadSceneRoutine cannot clear this flag itself, and LoadGameScene would refuse the
    // new song while it is set.
    sceneLoading_ = false;
    // The song prepared before is dropped with it, not left for an ordinary round to find.
    if (LevelController* lc = LevelController::ins(); lc && rhythmData && lc->customSongData == rhythmData)
        lc->ResetCustomSong();
    // Cleared only after the comparison above, which needs the old pointer to recognise the song
    // in the context.
    rhythmData.reset();
    audioClip.reset();
    path_ = path;
    ShellPort::StartLoading(0.5f);
    StartCoroutine(PrepareFileRoutine(path));
}

Coroutine RhythmDataConverter::WaitOneFrameRoutine() { co_yield nullptr; }

Coroutine RhythmDataConverter::PrepareFileRoutine(std::string path) {
    // Leaves a frame between the overlay request in OnFileSelected and the start of the load.
    co_yield WaitOneFrameRoutine();
    Handle<RhythmDataConverter> self = this;
    // Made before the co_yield: temporaries with destructors must not live in its operand.
    std::function<void(AudioClipPtr)> onLoaded = [self](AudioClipPtr clip) {
        if (RhythmDataConverter* c = self.get()) c->OnAudioClipLoaded(std::move(clip));
    };
    Coroutine load = LoadAudioClip(FileUrlFromPath(path), std::move(onLoaded));
    co_yield std::move(load);
}

// onComplete is called after success and failure alike, with a null clip for a failure. If the
// coroutine is stopped during the wait, it is not called, and only the destructor of release runs.
Coroutine RhythmDataConverter::LoadAudioClip(std::string url, std::function<void(AudioClipPtr)> onComplete) {
    auto download = web::DownloadAudioClip(url);
    // Released in every case: a routine stopped early cancels its transfer.
    struct Release {
        std::shared_ptr<web::AudioClipDownload> d;
        ~Release() {
            if (d && !d->isDone()) d->Cancel();
        }
    } release{download};
    co_yield download;
    AudioClipPtr clip = download->result();
    if (!clip) Debug::Log("File load error.\n" + download->error());
    if (onComplete) onComplete(std::move(clip));
}

// Receives the end of the load. The clip is stored before the analysis starts because
// AnalyzeRoutine takes its samples from the member, not from a parameter.
void RhythmDataConverter::OnAudioClipLoaded(AudioClipPtr clip) {
    if (!clip) {
        Fail(kLoadFailedToast);
        return;
    }
    audioClip = std::move(clip);
    StartCoroutine(AnalyzeRoutine());
}

// AnalyzeRoutine polls this once per frame; being virtual, it lets a subclass decide when the wait
// ends. Without an analyzer the answer is false.
bool RhythmDataConverter::IsAnalysisDone() const { return analyzer_ && analyzer_->IsDone(); }

// Waits for the worker by polling, then ends in one of three ways: timed out, failed or finished.
// The play context is written only in the last case, so the first two leave nothing half prepared
// in it.
Coroutine RhythmDataConverter::AnalyzeRoutine() {
    ShellPort::StartLoading(0.5f);
    rhythmData.reset();
    // Shared ownership lets the buffer outlive this coroutine, which a new pick may stop in the
    // middle of the analysis.
    auto pcm = std::make_shared<PcmBuffer>();
    pcm->samples = audioClip->GetData();
    pcm->channels = audioClip->channels();
    pcm->sampleRate = audioClip->frequency();
    analyzer_->Start(pcm, kCustomAnalysisSegmentSeconds);

    // Taken after the analyzer has started, so the time spent loading the clip does not count
    // against analysisTimeLimit.
    const float started = Time::realtimeSinceStartup;
    CustomAnalysisStatus status = CustomAnalysisStatus::Running;
    for (;;) {
        // Checked before the first yield, so an analysis that is already done goes on without
        // losing a frame.
        status = CheckCustomAnalysis(IsAnalysisDone(), analyzer_->state(), analyzer_->result() != nullptr,
                                     Time::realtimeSinceStartup - started, analysisTimeLimit);
        if (status != CustomAnalysisStatus::Running) break;
        co_yield nullptr;
    }
    if (status == CustomAnalysisStatus::TimedOut) {
        // At this point the worker may still be busy; giving up the wait alone would leave it
        // running.
        analyzer_->Cancel();
        Debug::LogWarning("Custom song analysis did not finish within " + std::to_string(int(analysisTimeLimit)) +
                          " s");
        Fail(kAnalysisFailedToast);
        co_return;
    }
    if (status == CustomAnalysisStatus::Failed) {
        Debug::LogWarning("Custom song analysis failed: " + analyzer_->error());
        Fail(kAnalysisFailedToast);
        co_return;
    }
    rhythmData = analyzer_->result();
    Debug::Log("Onset count " + std::to_string(rhythmData->onsets().size()));

    LevelController& lc = PlayContext();
    // The context gets the same shared pointers that this component keeps. EnterGame,
    // OnFileSelected and OnDestroy depend on that identity, so storing a copy of the analysis here
    // would break their checks.
    lc.customAudioClip = audioClip;
    lc.customSongData = rhythmData;
    lc.customSong.reset();   // made when the round starts, on its stage

    AudioManager2::Instance()->PlaySFX("confirmMenu", "", -1.0f);
    Handle<RhythmDataConverter> self = this;
    // With a character select the round waits for its callback; without one EnterGame runs at
    // once. Both paths then take down the scene overlay below.
    if (CharacterSelect* select = characterSelect.get()) {
        select->Open([self] {
            if (RhythmDataConverter* c = self.get()) c->EnterGame();
        });
    } else {
        Debug::LogWarning("No character select in this scene; the custom song starts at once");
        EnterGame();
    }
    ShellPort::EndSceneLoading();
    AnalyticsEvents::Send(AnalyticsEvents::DataConvertEndLoadData());
}

// Checks again that the context still holds this song, since it may have been replaced or reset
// while the character select was open. The check comes before the advert, so no advert is shown
// for a song that is gone.
void RhythmDataConverter::EnterGame() {
    LevelController* lc = LevelController::ins();
    if (!rhythmData || !lc || lc->customSongData != rhythmData) {
        Debug::LogWarning("EnterGame without a prepared custom song");
        return;
    }
    Handle<RhythmDataConverter> self = this;
    // Only the first callback starts the round. The second just tells the player and leaves the
    // prepared song in place, so EnterGame can be called again.
    AdsManager::ins().ShowRewardedAd(
        [self] {
            if (RhythmDataConverter* c = self.get()) {
                c->StartCoroutine(c->StartCustomGameRoutine(GameMode::FreePlay, false));
                AnalyticsEvents::Send(AnalyticsEvents::DataConvertStartGame());
            }
        },
        [] {
            Debug::Log("No ads avaiable now");
            ShellPort::ShowToast("No ads! Please try again later!");
        },
        nullptr, true);
}

Coroutine RhythmDataConverter::StartCustomGameRoutine(GameMode mode, bool isTryWeek) {
    AudioManager2::Instance()->PlaySFX("confirmMenu", "", -1.0f);
    ShellPort::StartLoading(0.5f);
    co_yield WaitForSeconds{1.0f};

    // Fetched after the one-second wait, because a reference taken before it could refer to a
    // context destroyed meanwhile.
    LevelController& lc = PlayContext();
    if (!lc.customSongData) {   // dropped meanwhile
        Fail(kAnalysisFailedToast);
        co_return;
    }
    const std::string stored = StorageRegistry::Instance().GetSelectionStorage().GetInUseMap();
    // Passed as a function, so ChooseCustomStage decides whether a random song is drawn; nullopt
    // tells it that there was none to draw.
    CustomStageChoice choice = ChooseCustomStage(stored, [&lc]() -> std::optional<std::string> {
        std::optional<Song> s = lc.SetRandomSong();
        if (!s) return std::nullopt;
        return s->id;
    });
    if (choice.stageId.empty()) {
        Fail(kNoStageToast);
        co_return;
    }
    if (choice.store) PlayerPrefs::SetString(kInUseStageKey, choice.stageId);
    lc.StartGame(mode, choice.stageId, isTryWeek);

    // The round runs under its own record, on the chosen stage.
    Song stage;
    // The id is set first, so the record has a usable stage even when listSong does not contain
    // it. A match replaces the whole record, and with duplicate ids the last one wins.
    stage.id = choice.stageId;
    for (const Song& s : lc.listSong)
        if (s.id == choice.stageId) stage = s;
    lc.customSong = MakeCustomSongRecord(stage, path_);

    // Strictly less: once the play count equals AD_FREE_GAME_PLAYS, the round goes through the
    // advert gate.
    if (PlayerProfilePrefs::GetGamePlayCount() < GameConstants::AD_FREE_GAME_PLAYS) {
        LoadGameScene();
        co_return;
    }
    Handle<RhythmDataConverter> self = this;
    // When the first callback reports that nothing was shown, it loads the scene itself; when it
    // reports true, the load is left to the second callback. Should both ask for it, LoadGameScene
    // lets only one through.
    AdsManager::ins().ShowAdsAndLoading(
        false,
        [self](bool shown) {
            if (RhythmDataConverter* c = self.get(); c && !shown) c->LoadGameScene();
        },
        [self] {
            if (RhythmDataConverter* c = self.get()) c->LoadGameScene();
        });
}

void RhythmDataConverter::LoadGameScene() {
    if (sceneLoading_) return;   // one load, whichever advert callback comes first
    sceneLoading_ = true;
    StartCoroutine(LoadSceneRoutine(LevelController::GetSceneGameName()));
}

// On failure the flag is cleared, so a later attempt can load and OnDestroy may reset the song
// again. On success it stays set, which is how OnDestroy knows to leave the song to the round.
Coroutine RhythmDataConverter::LoadSceneRoutine(std::string sceneName) {
    std::shared_ptr<SceneLoadOperation> op = SceneManager::LoadSceneAsync(sceneName);
    if (!op || op->failed()) {
        sceneLoading_ = false;
        Fail(kSceneFailedToast);
        co_return;
    }
    while (!op->isDone()) {
        ShellPort::ShowLoadingText(LoadProgressText(op->progress()));
        co_yield nullptr;
    }
}

// Closes both kinds of overlay, since the failing step may have either one open, and only then
// shows the toast. Prepared data is not touched here.
void RhythmDataConverter::Fail(const std::string& toast) {
    ShellPort::EndLoading(0.5f);
    ShellPort::EndSceneLoading();
    ShellPort::ShowToast(toast);
}

}  // namespace nf
