#pragma once
// Playback back-ends of a round's song. The music clock talks to a player only through the
// operations below: load the song's audio and report when it is ready, play, pause, seek,
// current time, length, playback speed and volume.
//
// MusicPlayer plays two audio sources kept in step, on two child objects made when it
// wakes: the main one (the instrumental, or the whole song) and the vocal one. Clips come
// from the stage, from a given clip (a player's own audio file), or from files:
// "/MusicData/" + file id + ".mp3" in the persistent data folder, else the same path in the
// packaged content, read through a web request and decoded in memory.
//
// A load reports through onLoadMusicCompleted (once the audio is ready) or onLoadMusicError
// (a file id that is not safe for a path, a file that cannot be read, a download that ends
// in an error, or audio that does not decode). An errored load never reports completion.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"
#include "music/round_link.hpp"
#include "foundation/song.hpp"

namespace nf {

// A multicast event without arguments; handlers may subscribe or unsubscribe while it runs.
class LoadEvent {
public:
    using Id = uint64_t;
    Id Subscribe(std::function<void()> fn);
    void Unsubscribe(Id id);
    bool HasSubscribers() const;
    void Raise();

private:
    std::vector<std::pair<Id, std::function<void()>>> handlers_;
    Id nextId_ = 1;
};

class MusicPlayer : public MonoBehaviour {
public:
    LoadEvent onLoadMusicCompleted;
    LoadEvent onLoadMusicError;
    std::optional<Song> song;  // set by LoadSongAudio
    bool isLoadAnnounced = false;
    bool isClipDownloaded = false;

    // Loads the song's audio: the stage's clips when it has an instrumental clip (reported
    // one physics step later), else the files of the song's audio ids.
    virtual void LoadSongAudio(const Song& song, const StageAudio* stage);
    // Takes a given clip (a custom song): the record's vocals flag is cleared (the caller's
    // record too), the main source gets the clip and completion is reported at once.
    virtual void LoadSongAudio(Song& song, AudioClipPtr clip);
    // No stage: the song's files.
    void LoadSongAudio(const Song& record, std::nullptr_t) { LoadSongAudio(record, static_cast<const StageAudio*>(nullptr)); }

    virtual void Play();
    virtual void Pause();
    virtual float GetTime();
    virtual float GetLength();
    virtual void ChangeTime(float t);
    virtual void SetVolume(bool vocal, float volume);
    virtual void ChangePlaybackSpeed(float speed);
    virtual bool IsSongAudioReady();
    // Frees clips this player downloaded (stage clips and given clips belong to others).
    void Dispose();

    AudioSource* GetAudioSource() const { return mainSource_.get(); }
    AudioSource* GetVocalSource() const { return vocalSource_.get(); }
    bool HasVocal() const { return song && song->hasVocal; }

    // Where the audio of a file id is read from: "file://" + the persistent data folder's
    // file when it exists, else the packaged content's address. nullopt for an unsafe id.
    static std::optional<std::string> AudioUrl(const std::string& fileId);

protected:
    void Awake() override;
    virtual void OnSongClipLoaded();
    void RaiseLoadError();

private:
    Coroutine LoadClipRoutine(Handle<AudioSource> source, std::string fileId);
    Coroutine StageClipRoutine();

    Handle<AudioSource> mainSource_;
    Handle<AudioSource> vocalSource_;
    // Bumped by every load, so a routine of an earlier load cannot complete a later one.
    uint64_t loadSerial_ = 0;
};

// As MusicPlayer, and also plays the stage's video along with the music.
class MusicVideoPlayer : public MusicPlayer {
public:
    Handle<VideoPlayer> videoPlayer;

    void LoadSongAudio(const Song& song, const StageAudio* stage) override;
    using MusicPlayer::LoadSongAudio;
    void Play() override;
    void Pause() override;

    static void VisitFields(FieldVisitor& v, MusicVideoPlayer& self) { v.field("videoPlayer", self.videoPlayer); }
};


}  // namespace nf
