#pragma once
// What the music components need of the round controller, and where they find the round.
//
// The round controller implements IMusicRound and registers itself with CurrentRound when
// it wakes (CurrentRound::Set(this)) and clears it when it goes (CurrentRound::Clear(this)).
// CurrentRound keeps only a handle: a round that was destroyed reads as none.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"

namespace nf {

class VideoPlayer;
class MusicController;

// The audio side of the round's stage: its song clips, its video player and its charts.
struct StageAudio {
    AudioClipPtr musicInst;   // the instrumental or whole-song clip, or none
    AudioClipPtr musicVoice;  // the vocal clip, or none
    Handle<VideoPlayer> videoPlayer;  // the stage's video player, or none
    bool isYoutubeVideoOnly = false;  // an online video on this stage is picture only
    std::vector<std::string> noteDatas;  // chart texts by difficulty (may be empty)
};

class IMusicRound {
public:
    virtual ~IMusicRound() = default;

    // Moves music and chart to `time` (the song's start time once the audio is loaded).
    virtual void SkipTime(float time) = 0;
    // Starts the round once the audio is ready (the clock passes 1).
    virtual void startGame(int step) = 0;
    // The round's box speed (world units per second), for bonus rows.
    virtual float GetBoxSpeed() const = 0;
    // The round's stage, or nullptr when the round has none. Valid for the current call.
    virtual const StageAudio* GetStageAudio() const = 0;
    // The round's music clock, or nullptr.
    virtual MusicController* GetMusicController() const = 0;
    // True while the round is in its PLAYING state.
    virtual bool IsPlaying() const = 0;
};

class CurrentRound {
public:
    // `round` must be a component that implements IMusicRound.
    static void Set(Component* round);
    // Clears the slot when it still holds `round` (nullptr: clears whatever it holds).
    static void Clear(Component* round = nullptr);
    // The current round, or nullptr when there is none (or it was destroyed).
    static IMusicRound* Get();
    // The current round as another of its interfaces (chart actions, animation tool).
    template <class T>
    static T* GetAs() {
        return dynamic_cast<T*>(slot().get());
    }

private:
    static Handle<Component>& slot();
};

}  // namespace nf
