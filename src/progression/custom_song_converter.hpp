#pragma once
// Prepares a round on the player's own audio file, from the menu scene that offers it:
// file chosen -> overlay shown -> clip loaded -> analysis (beats and onsets) -> the clip,
// the analysis and a song record of its own handed to the play context -> character
// select -> rewarded advert -> free-play round started on the player's stage -> advert
// gate -> game scene loading.
//
// The chosen file arrives from the platform's file picker (a path on the command line or
// a file dropped on the window); the component subscribes while it exists. Every failure
// (unreadable file, failed or endless analysis, no stage, unknown scene) takes the overlay
// down, tells the player with a toast and leaves the menu as it was.
#include <functional>
#include <memory>
#include <string>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "foundation/custom_song.hpp"
#include "progression/character_select.hpp"
#include "foundation/game_mode.hpp"

namespace nf {

class RhythmDataConverter : public MonoBehaviour {
public:
    Handle<CharacterSelect> characterSelect;
    AudioClipPtr audioClip;
    std::shared_ptr<const AnalysisResult> rhythmData;
    // How long the analysis may take (seconds of real time) before the preparation gives up.
    float analysisTimeLimit = kCustomAnalysisTimeLimitSeconds;

    static void VisitFields(FieldVisitor& v, RhythmDataConverter& s) {
        v.field("characterSelect", s.characterSelect);
        v.field("analysisTimeLimit", s.analysisTimeLimit);
    }

    // The custom-song button: asks the platform for a file (on desktop: drop one on the window).
    void StartLoadData();
    void OnFileSelected(const std::string& path);
    // Fetches url as an audio clip; onComplete (may be empty) gets the clip or nothing.
    Coroutine LoadAudioClip(std::string url, std::function<void(AudioClipPtr)> onComplete);
    void OnAudioClipLoaded(AudioClipPtr clip);
    void EnterGame();
    virtual bool IsAnalysisDone() const;
    void LoadGameScene();

    const BeatOnsetAnalyzer& analyzer() const { return *analyzer_; }
    const std::string& chosenPath() const { return path_; }

    void Awake() override;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Coroutine PrepareFileRoutine(std::string path);
    Coroutine AnalyzeRoutine();
    Coroutine StartCustomGameRoutine(GameMode mode, bool isTryWeek);
    Coroutine LoadSceneRoutine(std::string sceneName);
    Coroutine WaitOneFrameRoutine();
    void Fail(const std::string& toast);

    std::unique_ptr<BeatOnsetAnalyzer> analyzer_;
    std::string path_;
    int pickerSubscription_ = 0;
    bool sceneLoading_ = false;
};

}  // namespace nf
