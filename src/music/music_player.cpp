/*
 * Loads a song's audio into a main and a vocal source and drives both together, with a small event
 * type to report the outcome. A load starts in LoadSongAudio, which takes a given clip at once,
 * waits one physics step for stage clips, or starts a download routine per file. Both routines end
 * in OnSongClipLoaded, which announces completion once every clip the song needs is in place. The
 * load serial ties a routine to the load that started it, and isClipDownloaded tells Dispose
 * whether the clips are this player's to free. The video variant adds a video that starts and
 * pauses with the music.
 */
#include "music/music_player.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "engine/web/web_request.hpp"

namespace nf {

// ---- LoadEvent ----

LoadEvent::Id LoadEvent::Subscribe(std::function<void()> fn) {
    // Ids only grow and are not reused, so Raise can tell by id alone whether a handler is still
    // subscribed.
    Id id = nextId_++;
    handlers_.emplace_back(id, std::move(fn));
    return id;
}

void LoadEvent::Unsubscribe(Id id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

bool LoadEvent::HasSubscribers() const { return !handlers_.empty(); }

void LoadEvent::Raise() {
    // A copy: handlers may change the list while they run.
    auto copy = handlers_;
    for (auto& [id, fn] : copy) {
        // Handlers removed during the run are skipped: if handler 1 unsubscribes handler 2, then 2
        // is still in the copy but no longer in the list. One added during the run is missing from
        // the copy and waits for the next Raise.
        bool still = std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& h) { return h.first == id; });
        if (still && fn) fn();
    }
}

// ---- MusicPlayer ----

namespace {

AudioSource* FindOrMakeSource(SceneObject* owner, const char* name) {
    // A child of that name without an AudioSource is passed over, and a new child with the same
    // name is made.
    if (SceneObject* existing = owner->FindChild(name))
        if (auto* s = existing->GetComponent<AudioSource>()) return s;
    SceneObject* child = SceneObject::Create(name, owner);
    return child->AddComponent<AudioSource>();
}

// "file://" + the absolute path with each segment percent-encoded (the web layer decodes).
std::string FileUrl(const std::filesystem::path& path) {
    std::string out = "file://";
    std::string p = path.generic_string();
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view seg(p.data() + start, (slash == std::string::npos ? p.size() : slash) - start);
        out += web::EscapeData(seg);
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

}  // namespace

void MusicPlayer::Awake() {
    mainSource_ = FindOrMakeSource(gameObject(), "MainSource");
    vocalSource_ = FindOrMakeSource(gameObject(), "VocalSource");
    Debug::Log("Init audio source");
}

std::optional<std::string> MusicPlayer::AudioUrl(const std::string& fileId) {
    // Checked before the id becomes part of any path.
    if (!music::IsSafeSongFileId(fileId)) return std::nullopt;
    const std::string rel = "MusicData/" + fileId + ".mp3";
    if (auto local = files::JoinRooted(files::PersistentDataPath(), rel)) {
        // The error_code form does not throw: a file that cannot be examined counts as absent, and
        // the packaged content is used.
        std::error_code ec;
        if (std::filesystem::is_regular_file(*local, ec)) return FileUrl(*local);
    }
    // The packaged content; the web layer reads "!/assets/<path>" from the content folder.
    return "jar:file://" + web::EscapeData(files::ContentPath().generic_string()) + "!/assets/" + rel;
}

void MusicPlayer::LoadSongAudio(const Song& s, const StageAudio* stage) {
    song = s;
    isLoadAnnounced = false;
    isClipDownloaded = false;
    // Routines still waiting from an earlier load compare their serial with this one when they
    // resume, and stop on a difference.
    ++loadSerial_;
    AudioSource* main = mainSource_.get();
    AudioSource* vocal = vocalSource_.get();
    if (!main || !vocal) {
        Debug::LogError("MusicPlayer: audio sources are missing");
        RaiseLoadError();
        return;
    }
    if (stage && stage->musicInst) {
        main->SetClip(stage->musicInst);
        if (s.hasVocal) vocal->SetClip(stage->musicVoice);
        StartCoroutine(StageClipRoutine());
        return;
    }
    // The two files load independently and may finish in either order; the first to finish finds
    // the other clip missing and announces nothing.
    StartCoroutine(LoadClipRoutine(mainSource_, s.GetInstFileId()));
    if (s.hasVocal) StartCoroutine(LoadClipRoutine(vocalSource_, s.GetVoicesFileId()));
}

void MusicPlayer::LoadSongAudio(Song& s, AudioClipPtr clip) {
    // Cleared before the copy below, so that the caller's record and this player's agree and Play
    // and Pause leave the vocal source alone.
    s.hasVocal = false;
    song = s;
    ++loadSerial_;
    if (AudioSource* main = mainSource_.get()) main->SetClip(std::move(clip));
    if (onLoadMusicCompleted.HasSubscribers()) onLoadMusicCompleted.Raise();
    isLoadAnnounced = true;
    // The clip belongs to the caller, so Dispose must not unload it.
    isClipDownloaded = false;
}

Coroutine MusicPlayer::StageClipRoutine() {
    const uint64_t serial = loadSerial_;
    // Completion is raised after LoadSongAudio has returned, unlike the given-clip overload, which
    // raises it inside the call.
    co_yield WaitForFixedUpdate{};
    if (serial != loadSerial_) co_return;
    OnSongClipLoaded();
}

// The parameters are taken by value because the routine outlives the call that starts it; a
// reference to the caller's id could dangle after the first wait.
Coroutine MusicPlayer::LoadClipRoutine(Handle<AudioSource> source, std::string fileId) {
    const uint64_t serial = loadSerial_;
    std::optional<std::string> url = AudioUrl(fileId);
    if (!url) {
        // File ids of server songs end up in paths: only plain ids are read.
        Debug::LogError("Song audio file id refused: " + fileId);
        RaiseLoadError();
        co_return;
    }
    Debug::Log("load from directory :: path :: " + *url);
    web::WebRequest r = web::Download(*url);
    // A request that failed straight away is reported here without waiting a frame.
    if (r.isDone() && !r.isResponse()) {
        Debug::LogError("Song audio could not be opened: " + r.errorText());
        RaiseLoadError();
        co_return;
    }
    // A named wait: GCC 12 destroys a temporary with captures in a co_yield operand twice.
    std::function<bool()> isDownloaded = [r] { return r.isDone(); };
    WaitUntil downloaded{isDownloaded};
    co_yield downloaded;
    if (serial != loadSerial_) co_return;  // a later load took over
    // Only 200 to 299 passes: 206 is accepted, 404 is an error even though a response with a body
    // may have arrived.
    if (!r.isResponse() || r.status() < 200 || r.status() >= 300) {
        // A failed download is reported as a failure, never as a loaded song.
        Debug::LogError("Song audio download failed: " + *url + " (" +
                        (r.isResponse() ? "status " + std::to_string(r.status()) : r.errorText()) + ")");
        RaiseLoadError();
        co_return;
    }
    auto bytes = r.bytes();
    AudioClipPtr clip = AudioClip::LoadFromMemory(bytes.data(), bytes.size(), fileId);
    if (!clip) {
        RaiseLoadError();
        co_return;
    }
    AudioSource* s = source.get();
    // The source may have been destroyed during the download; nobody is told in that case.
    if (!s) co_return;
    s->SetClip(std::move(clip));
    OnSongClipLoaded();
    isClipDownloaded = true;
}

void MusicPlayer::RaiseLoadError() {
    if (onLoadMusicError.HasSubscribers()) onLoadMusicError.Raise();
}

void MusicPlayer::OnSongClipLoaded() {
    AudioSource* main = mainSource_.get();
    AudioSource* vocal = vocalSource_.get();
    Debug::Log(std::string("Load song complete ") + (main && main->clip() ? " audio 1 " : " ") +
               (vocal && vocal->clip() ? " audio 2" : ""));
    // One announcement per load: a second ready clip (the video and the stage clip of an
    // online-video stage) must not start the round twice.
    if (!isLoadAnnounced && IsSongAudioReady()) {
        if (onLoadMusicCompleted.HasSubscribers()) onLoadMusicCompleted.Raise();
        isLoadAnnounced = true;
    }
}

bool MusicPlayer::IsSongAudioReady() {
    if (!song) return false;
    AudioSource* main = mainSource_.get();
    AudioSource* vocal = vocalSource_.get();
    const bool hasMain = main && main->clip();
    // Without vocals the main clip is enough. With vocals both clips must be set, and the answer
    // turns false again once the load has been announced, so this is not a lasting "loaded" flag
    // for such songs.
    if (!song->hasVocal) return hasMain;
    return hasMain && vocal && vocal->clip() && !isLoadAnnounced;
}

void MusicPlayer::Play() {
    // Before the first load there is no song record, and the call does nothing.
    if (!song) return;
    if (AudioSource* main = mainSource_.get()) {
        main->Play();
        if (song->hasVocal)
            if (AudioSource* vocal = vocalSource_.get()) vocal->Play();
    }
}

void MusicPlayer::Pause() {
    if (!song) return;
    if (AudioSource* main = mainSource_.get()) main->Pause();
    if (song->hasVocal)
        if (AudioSource* vocal = vocalSource_.get()) vocal->Pause();
}

float MusicPlayer::GetTime() {
    // The main source alone gives the time and, in GetLength, the length; the vocal source is only
    // made to follow it.
    AudioSource* main = mainSource_.get();
    return main ? main->time() : 0.0f;
}

float MusicPlayer::GetLength() {
    AudioSource* main = mainSource_.get();
    AudioClipPtr c = main ? main->clip() : nullptr;
    return c ? c->length() : 0.0f;
}

void MusicPlayer::ChangeTime(float t) {
    // Both sources are set to the same time, otherwise voice and instrumental would drift apart
    // after a seek.
    if (AudioSource* main = mainSource_.get()) main->SetTime(t);
    if (HasVocal())
        if (AudioSource* vocal = vocalSource_.get()) vocal->SetTime(t);
}

void MusicPlayer::SetVolume(bool vocal, float volume) {
    if (AudioSource* s = (vocal ? vocalSource_ : mainSource_).get()) s->SetVolume(volume);
}

void MusicPlayer::ChangePlaybackSpeed(float speed) {
    if (AudioSource* main = mainSource_.get()) main->SetPitch(speed);
    // Set whether or not the current song has vocals, so both sources have the same speed when a
    // later song uses the second one.
    if (AudioSource* vocal = vocalSource_.get()) vocal->SetPitch(speed);
}

void MusicPlayer::Dispose() {
    AudioSource* main = mainSource_.get();
    // Stage clips and given clips leave the flag false and are not touched. It is cleared at the
    // end, so a second call does nothing.
    if (!main || !isClipDownloaded) return;
    for (AudioSource* s : {main, vocalSource_.get()}) {
        if (!s) continue;
        // The local pointer keeps the clip alive once the source lets go of it; the source is
        // stopped and emptied first so that it never holds an unloaded clip.
        AudioClipPtr c = s->clip();
        if (!c) continue;
        s->Stop();
        s->SetClip(nullptr);
        c->Unload();
    }
    isClipDownloaded = false;
}

// ---- MusicVideoPlayer ----

void MusicVideoPlayer::LoadSongAudio(const Song& s, const StageAudio* stage) {
    MusicPlayer::LoadSongAudio(s, stage);
    if (stage && stage->videoPlayer) {
        videoPlayer = stage->videoPlayer;
        // Turned off so that the video waits for Play and starts together with the music.
        if (VideoPlayer* v = videoPlayer.get()) v->playOnAwake = false;
    }
}

void MusicVideoPlayer::Play() {
    MusicPlayer::Play();
    if (VideoPlayer* v = videoPlayer.get()) v->Play();
}

void MusicVideoPlayer::Pause() {
    MusicPlayer::Pause();
    if (VideoPlayer* v = videoPlayer.get()) v->Pause();
}

}  // namespace nf
