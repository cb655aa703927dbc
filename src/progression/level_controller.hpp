#pragma once
// The play context: only what the foundation stores and the music components read of it
// so far (the current mode's song list, the event id that prefixes week-unlock keys, the
// mode and difficulty, the character swap, and the custom song: a player's own audio file
// with its analysis). The progression code grows this into the full play context.
#include <memory>
#include <string>
#include <vector>

#include "engine/analysis/beat_onset_analyzer.hpp"
#include "engine/audio/audio_clip.hpp"
#include "music/song.hpp"
#include "progression/game_mode.hpp"

namespace nf {

class LevelController {
public:
    std::vector<Song> listSong;  // the current mode's songs, in display order
    std::string eventId;         // empty in the standard modes

    GameMode gameMode = GameMode::FreePlay;
    int gameDifficultMode = 1;      // easy 0, normal 1, hard 2
    bool isSwapCharacter = false;   // the player plays the opponent's side this round
    bool needUpdateListSong = false;

    // The custom song: set exactly while a custom song is prepared or played.
    std::shared_ptr<const AnalysisResult> customSongData;
    AudioClipPtr customAudioClip;
    bool IsCustomSong() const { return customSongData != nullptr; }

    // The process-wide play context, or nullptr before one was created.
    static LevelController* ins() { return instance().get(); }
    static LevelController& Create() {
        instance() = std::make_unique<LevelController>();
        return *instance();
    }
    static void Destroy() { instance().reset(); }

private:
    static std::unique_ptr<LevelController>& instance() {
        static std::unique_ptr<LevelController> p;
        return p;
    }
};

}  // namespace nf
