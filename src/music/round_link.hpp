#pragma once
// What the music components need of the round controller, and where they find the round.
//
// The round controller implements IMusicRound and registers itself with CurrentRound when
// it wakes (CurrentRound::Set(this)) and clears it when it goes (CurrentRound::Clear(this)).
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

// The round's one current slot. Every way of reaching the running round reads it: the
// music and chart components (Get, GetAs), the note boxes and the health bar
// (RoundHooks::Current) and the debug tools (GameController::THIS). It keeps a handle to the
// round's component, so a destroyed round reads as none, and it is reset with the rest of
// the process state.
class CurrentRound {
public:
    // `round` is the round's component (implementing IMusicRound and the other round
    // interfaces it offers).
    static void Set(Component* round);
    // Clears the slot when it still holds `round` (nullptr: clears whatever it holds).
    static void Clear(const Component* round = nullptr);
    // The current round's component, or nullptr when there is none (or it was destroyed).
    static Component* Round();
    // The current round, or nullptr when there is none (or it was destroyed).
    static IMusicRound* Get() { return GetAs<IMusicRound>(); }
    // The current round as another of its interfaces (chart actions, animation tool, boxes).
    template <class T>
    static T* GetAs() {
        return dynamic_cast<T*>(Round());
    }
};

}  // namespace nf
