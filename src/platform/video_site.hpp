#pragma once
// The video-site player: resolves a video page address to something playable and plays it
// through the engine's video player. This machine cannot reach a video site, so the player
// here resolves addresses through a small mapping setting: page address -> media file in
// the content folder (a file whose sound libsndfile reads; its length is the video's).
//
//   VideoSite::SetMapping({{"https://video.example/watch?v=intro", "Video/intro.ogg"}});
//   or VideoSite::LoadMapping(<persistent data>/video_site.json)   // {"<address>": "<path>"}
//
// VideoSitePlayer (component, fields "videoUrl" and "videoPlayer"): Preload() resolves its
// address; in a later frame it raises onReady (the video is loaded and put at 0, so the
// video player also reports a completed seek) or onLoadError (unknown address, refused
// path, unreadable media, no video player). Play, Pause and Seek drive the video player.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"

namespace nf {

class VideoSite {
public:
    static void SetMapping(std::map<std::string, std::string> addressToContentPath);
    // Reads {"address": "content path", ...}; false (logged, mapping unchanged) when the
    // file is missing or not such an object.
    static bool LoadMapping(const std::filesystem::path& file);
    // The media file for an address, checked to stay inside the content folder.
    static std::optional<std::filesystem::path> Resolve(const std::string& address);

private:
    static std::map<std::string, std::string>& mapping();
};

class VideoSitePlayer : public MonoBehaviour {
public:
    std::string videoUrl;             // the video page address
    Handle<VideoPlayer> videoPlayer;  // the engine player it plays through
    VideoEvent onReady;
    VideoEvent onLoadError;

    static void VisitFields(FieldVisitor& v, VideoSitePlayer& self) {
        v.field("videoUrl", self.videoUrl);
        v.field("videoPlayer", self.videoPlayer);
    }

    void Preload();
    void Play();
    void Pause();
    void Seek(double seconds);
    bool isReady() const { return ready_; }

protected:
    void Awake() override;

private:
    bool ready_ = false;
};

void RegisterVideoSite();

}  // namespace nf
