#include "music/music_components.hpp"

#include "engine/audio/audio_components.hpp"
#include "music/beat_ticker.hpp"
#include "music/music_controller.hpp"
#include "music/music_player.hpp"

namespace nf {

void RegisterMusicComponents() {
    RegisterAudioComponents();
    ComponentRegistry::Register<BPMTick>("BPMTick");
    ComponentRegistry::Register<MusicPlayer>("MusicPlayer");
    ComponentRegistry::Register<MusicVideoPlayer>("MusicVideoPlayer");
    ComponentRegistry::Register<MusicController>("MusicController");
}

}  // namespace nf
