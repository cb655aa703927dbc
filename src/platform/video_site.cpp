/*
 * Looks up a page address in a process-wide table and loads the file it names into the engine's
 * video player. VideoSitePlayer::Preload asks VideoSite::Resolve for the file, so the table must
 * be filled before Preload is called. The outcome is not returned but raised as onReady or
 * onLoadError from a zero-delay Invoke.
 */
#include "platform/video_site.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf {

std::map<std::string, std::string>& VideoSite::mapping() {
    static std::map<std::string, std::string> m;
    return m;
}

NF_REGISTER_RESET("platform.video_site_mapping", [] { VideoSite::SetMapping({}); });

void VideoSite::SetMapping(std::map<std::string, std::string> addressToContentPath) {
    mapping() = std::move(addressToContentPath);
}

bool VideoSite::LoadMapping(const std::filesystem::path& file) {
    auto text = files::ReadFileText(file);
    if (!text) {
        Debug::LogWarning("VideoSite: no mapping file " + file.string());
        return false;
    }
    json::ParseFailure failure;
    auto parsed = json::ParseBounded<nlohmann::json>(*text, failure);
    if (!parsed || !parsed->is_object()) {
        Debug::LogError("VideoSite: mapping file is not an object: " + file.string() +
                        (parsed ? std::string() : " (" + failure.Message() + ")"));
        return false;
    }
    // Entries whose value is not a string are skipped without a log line. The table is built aside
    // and then replaces the old one whole, so earlier addresses are not merged in.
    const nlohmann::json& j = *parsed;
    std::map<std::string, std::string> m;
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.value().is_string()) m[it.key()] = it.value().get<std::string>();
    mapping() = std::move(m);
    return true;
}

std::optional<std::filesystem::path> VideoSite::Resolve(const std::string& address) {
    // The address must match a key exactly; a differing query or trailing slash is an unknown
    // address.
    auto it = mapping().find(address);
    if (it == mapping().end()) return std::nullopt;
    return files::JoinRooted(files::ContentPath(), it->second);
}

void VideoSitePlayer::Awake() {
    // A player that was already assigned wins; the component lookup only fills an empty handle.
    if (!videoPlayer)
        if (auto* v = GetComponent<VideoPlayer>()) videoPlayer = v;
}

void VideoSitePlayer::Preload() {
    // Lowered first, so isReady() is false from here until the new load has been announced, and
    // stays false if it fails.
    ready_ = false;
    VideoPlayer* v = videoPlayer.get();
    std::optional<std::filesystem::path> file = VideoSite::Resolve(videoUrl);
    // The checks run left to right, so SetUrl is reached only with a player and a resolved file.
    // Every failure shares the one error path below.
    bool ok = v && file && v->SetUrl(*file);
    if (!ok) {
        Debug::LogError("VideoSite: could not load video " + videoUrl);
        // The handle, unlike a raw this, comes back null if the component is gone by the time the
        // call runs, and the event is then dropped. Deferring it also lets the caller attach
        // listeners just after Preload().
        Handle<VideoSitePlayer> self(this);
        Invoke([self] {
            if (auto* p = self.get()) p->onLoadError.Invoke();
        }, 0.0f);
        return;
    }
    // Playback should begin with Play(), not by itself once the media is loaded.
    v->playOnAwake = false;
    v->SetTime(0.0);  // the video player reports the completed seek in its next step
    Handle<VideoSitePlayer> self(this);
    Invoke([self] {
        if (auto* p = self.get()) {
            p->ready_ = true;
            p->onReady.Invoke();
        }
    }, 0.0f);
}

// Play, Pause and Seek do nothing without a live video player. They do not consult ready_, so a
// caller that needs the loaded video checks isReady() or waits for onReady.
void VideoSitePlayer::Play() {
    if (VideoPlayer* v = videoPlayer.get()) v->Play();
}

void VideoSitePlayer::Pause() {
    if (VideoPlayer* v = videoPlayer.get()) v->Pause();
}

void VideoSitePlayer::Seek(double seconds) {
    if (VideoPlayer* v = videoPlayer.get()) v->SetTime(seconds);
}

void RegisterVideoSite() {
    RegisterAudioComponents();
    ComponentRegistry::Register<VideoSitePlayer>("VideoSitePlayer");
}

}  // namespace nf
