/*
 * Enters the music subsystem's component types in the ComponentRegistry under string names, with
 * the audio components registered first and the video site's own registration in between.
 */
#include "music/music_components.hpp"

#include "engine/audio/audio_components.hpp"
#include "music/animation_tool.hpp"
#include "music/beat_ticker.hpp"
#include "music/chart_event_components.hpp"
#include "music/music_screens.hpp"
#include "music/music_controller.hpp"
#include "music/music_player.hpp"
#include "music/youtube_video_player.hpp"
#include "platform/video_site.hpp"

namespace nf {

void RegisterMusicComponents() {
    RegisterAudioComponents();
    // The unqualified name here is the component nf::BPMTick, the base of MusicController, and not
    // music::BPMTick, the plain ticker type that MusicController::Ticker() returns its clock as.
    ComponentRegistry::Register<BPMTick>("BPMTick");
    ComponentRegistry::Register<MusicPlayer>("MusicPlayer");
    ComponentRegistry::Register<MusicVideoPlayer>("MusicVideoPlayer");
    ComponentRegistry::Register<MusicController>("MusicController");
    RegisterVideoSite();
    ComponentRegistry::Register<EventHandler>("EventHandler");
    ComponentRegistry::Register<DataEventHandler>("DataEventHandler");
    ComponentRegistry::Register<MusicTimeBar>("MusicTimeBar");
    ComponentRegistry::Register<HighScore>("HighScore");
    ComponentRegistry::Register<SongDataUnitTest>("SongDataUnitTest");
    ComponentRegistry::Register<AnimationTool>("AnimationTool");
    AnimationTool::RegisterOperations();
    ComponentRegistry::Register<YoutubeVideoPlayer>("YoutubeVideoPlayer");
}

}  // namespace nf
