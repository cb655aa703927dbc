#pragma once
// The online-video back-end: the music is the sound of a video played by the video-site
// player, or, when the stage says so (isYoutubeVideoOnly), the song's own audio with the
// video as picture only. It also plays intro clips on its own (Preload).
//
// startTime / endTime (whole seconds of the video, set on the scene object) cut the song
// out of the video: music time 0 is video time startTime; endTime 0 means the video's end.
// A video that fails to load during a round raises onLoadMusicError (the round does not
// start); for Preload it sets all three flags so waiting callers go on.
#include "music/music_player.hpp"
#include "platform/video_site.hpp"

namespace nf {

class YoutubeVideoPlayer : public MusicPlayer {
public:
    Handle<VideoSitePlayer> youtubePlayer;
    Handle<VideoPlayer> videoPlayer;
    bool useSongAudio = false;
    bool isYoutubeReadyToStart = false;
    bool isVideoPlayerSeekComplete = false;
    bool isYoutubeLoadError = false;
    int startTime = 0;
    int endTime = 0;

    static void VisitFields(FieldVisitor& v, YoutubeVideoPlayer& self) {
        v.field("youtubePlayer", self.youtubePlayer);
        v.field("videoPlayer", self.videoPlayer);
        v.field("startTime", self.startTime);
        v.field("endTime", self.endTime);
    }

    using MusicPlayer::LoadSongAudio;
    void LoadSongAudio(const Song& song, const StageAudio* stage) override;
    void LoadSongAudio(Song& song, AudioClipPtr clip) override;
    void ChangeTime(float t) override;
    float GetLength() override;
    void SetVolume(bool vocal, float volume) override;
    bool IsSongAudioReady() override;
    void ChangePlaybackSpeed(float speed) override;
    void Pause() override;
    float GetTime() override;
    void Play() override;
    // Prepares the video of this object's own site player for playing on its own.
    void Preload();
    // The video page address of this object's own site player (made, with an engine video
    // player, when the object has none): for intro clips set up by code.
    void SetVideoUrl(const std::string& address);

protected:
    void OnDestroy() override;

private:
    void Watch(bool forPreload);
    void Unwatch();
    Coroutine PlayWhenSeeked();

    Handle<VideoSitePlayer> watchedSite_;
    Handle<VideoPlayer> watchedVideo_;
    int readyId_ = 0, errorId_ = 0, seekId_ = 0;
};

}  // namespace nf
