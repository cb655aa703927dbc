#pragma once
// What the lower folders read and call of the play context (the player-data store, the music
// components). The progression folder's LevelController implements it and fills the slot
// while it exists; with no play context, Current() is nullptr and callers keep their defaults.
#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "foundation/game_mode.hpp"
#include "foundation/song.hpp"

namespace nf {

class IPlayContext {
public:
    virtual ~IPlayContext() = default;

    // The current mode's songs, in display order.
    virtual const std::vector<Song>& Songs() const = 0;
    // The event id that prefixes score and week-unlock keys (empty in the standard modes).
    virtual const std::string& EventId() const = 0;
    virtual GameMode Mode() const = 0;
    // easy 0, normal 1, hard 2.
    virtual int Difficulty() const = 0;
    // The player plays the opponent's side this round.
    virtual bool IsSwapCharacter() const = 0;
    // The song list of the mode must be rebuilt before it is shown again.
    virtual void MarkSongListChanged() = 0;
    // The custom song's analysis and clip (both empty outside a custom song).
    virtual std::shared_ptr<const AnalysisResult> CustomSongData() const = 0;
    virtual AudioClipPtr CustomAudioClip() const = 0;

    // The process-wide play context, or nullptr while there is none.
    static IPlayContext* Current() { return Slot(); }
    static void SetCurrent(IPlayContext* context) { Slot() = context; }
    // Clears the slot only when it still holds `context`.
    static void ClearIf(const IPlayContext* context) {
        if (Slot() == context) Slot() = nullptr;
    }

private:
    static IPlayContext*& Slot();
};

}  // namespace nf
