/*
 * Plays a round's music from an online video, or keeps the song's own audio and the video picture
 * in step. Loading picks the mode in useSongAudio, finds the players and has Watch attach
 * listeners; those listeners set the flags that IsSongAudioReady and Play depend on. Times passed
 * in and out are music times, shifted by startTime on the way to and from the video. A seek clears
 * the seek flag, and playback starts only once the video reports that seek complete.
 */
#include "music/youtube_video_player.hpp"

#include "engine/core/log.hpp"

namespace nf {

void YoutubeVideoPlayer::Unwatch() {
    if (VideoSitePlayer* s = watchedSite_.get()) {
        s->onReady.Remove(readyId_);
        s->onLoadError.Remove(errorId_);
    }
    if (VideoPlayer* v = watchedVideo_.get()) v->seekCompleted.Remove(seekId_);
    // Clearing handles and ids makes a second call do nothing, so both Watch and OnDestroy may
    // call this freely.
    watchedSite_ = nullptr;
    watchedVideo_ = nullptr;
    readyId_ = errorId_ = seekId_ = 0;
}

void YoutubeVideoPlayer::OnDestroy() { Unwatch(); }

void YoutubeVideoPlayer::Watch(bool forPreload) {
    // Drops the earlier listeners first; otherwise a second load would make each event run twice.
    Unwatch();
    // The callbacks hold a handle instead of this, so an event that arrives after the player is
    // destroyed finds nullptr and does nothing.
    Handle<YoutubeVideoPlayer> self(this);
    if (VideoSitePlayer* site = youtubePlayer.get()) {
        watchedSite_ = site;
        if (forPreload) {
            readyId_ = site->onReady.Add([self] {
                if (auto* p = self.get()) {
                    // Moves to startTime before reporting ready. This clears the seek flag, which
                    // seekCompleted sets again once the picture is there.
                    p->ChangeTime(0.0f);
                    p->isYoutubeReadyToStart = true;
                }
            });
            errorId_ = site->onLoadError.Add([self] {
                if (auto* p = self.get()) {
                    p->isYoutubeReadyToStart = true;
                    p->isVideoPlayerSeekComplete = true;
                    p->isYoutubeLoadError = true;
                }
            });
        } else {
            readyId_ = site->onReady.Add([self] {
                if (auto* p = self.get()) {
                    p->isYoutubeReadyToStart = true;
                    p->OnSongClipLoaded();
                }
            });
            // A video that cannot load is a load failure of the round's music, not a
            // round that waits for ever.
            errorId_ = site->onLoadError.Add([self] {
                if (auto* p = self.get()) {
                    p->isYoutubeLoadError = true;
                    p->RaiseLoadError();
                }
            });
        }
    }
    if (VideoPlayer* v = videoPlayer.get()) {
        watchedVideo_ = v;
        seekId_ = v->seekCompleted.Add([self] {
            if (auto* p = self.get()) p->isVideoPlayerSeekComplete = true;
        });
    }
}

void YoutubeVideoPlayer::LoadSongAudio(const Song& s, const StageAudio* stage) {
    // Set before anything else, because the other methods choose between the base player and the
    // video by this flag. Without a stage it is false, and the missing video then ends in the load
    // error below.
    useSongAudio = stage && stage->isYoutubeVideoOnly;
    isYoutubeReadyToStart = false;
    isYoutubeLoadError = false;
    if (useSongAudio) MusicPlayer::LoadSongAudio(s, stage);
    videoPlayer = stage ? stage->videoPlayer : Handle<VideoPlayer>();
    SceneObject* videoObj = videoPlayer ? videoPlayer->gameObject() : nullptr;
    youtubePlayer = videoObj ? videoObj->GetComponent<VideoSitePlayer>() : nullptr;
    if (!youtubePlayer) {
        Debug::LogError("YoutubeVideoPlayer: the stage's video has no video-site player");
        isYoutubeLoadError = true;
        RaiseLoadError();
        return;
    }
    // Listeners are attached before Preload so that an event raised during that call is not
    // missed.
    Watch(false);
    youtubePlayer->Preload();
    if (useSongAudio)
        if (auto* own = GetComponent<AudioSource>()) own->SetVolume(0.0f);
}

void YoutubeVideoPlayer::LoadSongAudio(Song& s, AudioClipPtr clip) {
    // When the video supplies the sound, the clip is ignored.
    if (useSongAudio) MusicPlayer::LoadSongAudio(s, std::move(clip));
}

bool YoutubeVideoPlayer::IsSongAudioReady() {
    if (!isYoutubeReadyToStart) return false;
    return useSongAudio ? MusicPlayer::IsSongAudioReady() : true;
}

float YoutubeVideoPlayer::GetTime() {
    if (useSongAudio) return MusicPlayer::GetTime();
    VideoPlayer* v = videoPlayer.get();
    // With startTime 30, a video at 42.5 s gives a music time of 12.5 s.
    return v ? static_cast<float>(v->time()) - static_cast<float>(startTime) : 0.0f;
}

float YoutubeVideoPlayer::GetLength() {
    if (useSongAudio) return MusicPlayer::GetLength();
    VideoPlayer* v = videoPlayer.get();
    const double len = v ? v->length() : 0.0;
    // For a 200 s video with startTime 30, endTime 90 gives 60 s. An endTime of 0, or one at or
    // past the end of the video, gives 170 s.
    if (endTime > 0 && len > endTime) return static_cast<float>(endTime - startTime);
    return static_cast<float>(len) - static_cast<float>(startTime);
}

void YoutubeVideoPlayer::ChangeTime(float t) {
    // Cleared before the seek is requested, so a completion reported during Seek is not
    // overwritten.
    isVideoPlayerSeekComplete = false;
    if (useSongAudio) MusicPlayer::ChangeTime(t);
    if (VideoSitePlayer* site = youtubePlayer.get()) site->Seek(static_cast<double>(startTime) + t);
}

Coroutine YoutubeVideoPlayer::PlayWhenSeeked() {
    Handle<YoutubeVideoPlayer> self(this);
    WaitUntil seeked{[self] {
        auto* p = self.get();
        return !p || p->isVideoPlayerSeekComplete;
    }};
    // During a round only seekCompleted sets this flag, so a Play with no finished seek behind it
    // keeps waiting. Once it is set, song audio and video start one after the other in the same
    // step.
    if (!isVideoPlayerSeekComplete) co_yield seeked;
    if (useSongAudio) MusicPlayer::Play();
    if (VideoSitePlayer* site = youtubePlayer.get()) site->Play();
}

void YoutubeVideoPlayer::Play() { StartCoroutine(PlayWhenSeeked()); }

void YoutubeVideoPlayer::Pause() {
    if (useSongAudio) MusicPlayer::Pause();
    if (VideoSitePlayer* site = youtubePlayer.get()) site->Pause();
}

void YoutubeVideoPlayer::ChangePlaybackSpeed(float speed) {
    if (useSongAudio) MusicPlayer::ChangePlaybackSpeed(speed);
    if (VideoPlayer* v = videoPlayer.get()) v->SetPlaybackSpeed(speed);
}

void YoutubeVideoPlayer::SetVolume(bool vocal, float volume) {
    // The volume of the video's own sound is not changed here.
    if (useSongAudio) MusicPlayer::SetVolume(vocal, volume);
}

// Reuses components already on the object and only stores the address. Loading begins with
// Preload, which looks up these same components and so has to come afterwards.
void YoutubeVideoPlayer::SetVideoUrl(const std::string& address) {
    auto* video = GetComponent<VideoPlayer>();
    if (!video) video = gameObject()->AddComponent<VideoPlayer>();
    auto* site = GetComponent<VideoSitePlayer>();
    if (!site) site = gameObject()->AddComponent<VideoSitePlayer>();
    site->videoPlayer = video;
    site->videoUrl = address;
}

void YoutubeVideoPlayer::Preload() {
    youtubePlayer = GetComponent<VideoSitePlayer>();
    videoPlayer = GetComponent<VideoPlayer>();
    // The flags are reset before the listeners and the load, either of which may lead to them
    // being set again.
    isYoutubeReadyToStart = false;
    isVideoPlayerSeekComplete = false;
    isYoutubeLoadError = false;
    Watch(true);
    if (VideoSitePlayer* site = youtubePlayer.get()) {
        site->Preload();
    } else {
        Debug::LogError("YoutubeVideoPlayer: no video-site player to preload");
        isYoutubeReadyToStart = isVideoPlayerSeekComplete = isYoutubeLoadError = true;
    }
}

}  // namespace nf
