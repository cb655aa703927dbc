/*
 * Plays music, effects and voices and keeps their volumes in PlayerPrefs. The getters read the
 * stored values each time, and the Change methods store a value first and then push it to the live
 * sources. Effects and voices borrow sources from two pools that grow up to a limit, while music
 * has one source whose volume is the stored value times the fade factor. Two coroutines work on
 * that source over time, one for fading to another clip and one for a loop range. Awake has to set
 * the music source before music can play.
 */
#include "music/audio_manager.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/time.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"

namespace nf {
namespace {

// The stored volume before a switch silenced it, else the given default.
float RestoredVolume(const char* beforeOffKey, float fallback) {
    // A remembered value of 0 or less would leave the channel silent after switching on, so the
    // default replaces it.
    float v = PlayerPrefs::GetFloat(beforeOffKey, fallback);
    return v > 0.0f ? v : fallback;
}

void RememberBeforeOff(const char* beforeOffKey, float current) {
    // A silent channel is not remembered, so switching off twice keeps the useful value: after 0.6
    // and two switch-offs, 0.6 is still stored.
    if (current > 0.0f) PlayerPrefs::SetFloat(beforeOffKey, current);
}

// True when a clip file of this logical path exists under the content folder.
bool ClipExists(const std::string& logicalPath) {
    static const char* const kExtensions[] = {".wav", ".ogg", ".flac", ".mp3"};
    std::filesystem::path p(logicalPath);
    // Any extension in the name counts, so "song.v2" is looked for exactly as written, while
    // "song" is tried with the four endings in turn.
    bool hasExtension = p.has_extension();
    for (const char* ext : kExtensions) {
        std::string rel = hasExtension ? logicalPath : logicalPath + ext;
        auto full = files::JoinRooted(files::ContentPath(), rel);
        // With an error code the check does not throw on a file system error; the file then counts
        // as missing.
        std::error_code ec;
        if (full && std::filesystem::is_regular_file(*full, ec)) return true;
        if (hasExtension) break;
    }
    return false;
}

}  // namespace

// ---- creation ----

void AudioManager2::Awake() {
    if (!EnsureSingleInstance()) return;   // a second manager removes itself
    AudioSource* music = GetComponent<AudioSource>();
    if (!music) music = gameObject()->AddComponent<AudioSource>();
    // Must be set before the volume calls below, which reach the music source through this handle.
    bgmSource = music;
    // Writes the current values back and applies them, so on a first start the defaults become
    // stored values.
    ChangeBGMusicVolume(musicVolume());
    ChangeSFXVolume(sfxVolume());
    ChangeVoiceVolume(voiceVolume());
}

// ---- persistent properties ----

float AudioManager2::musicVolume() const {
    return PlayerPrefs::GetFloat(AudioPrefKeys::MusicVolumeKey, DEFAULT_MUSIC_VALUE);
}
void AudioManager2::setMusicVolume(float v) { PlayerPrefs::SetFloat(AudioPrefKeys::MusicVolumeKey, v); }
float AudioManager2::sfxVolume() const {
    return PlayerPrefs::GetFloat(AudioPrefKeys::SfxVolumeKey, DEFAULT_VOLUME_VALUE);
}
void AudioManager2::setSfxVolume(float v) { PlayerPrefs::SetFloat(AudioPrefKeys::SfxVolumeKey, v); }
float AudioManager2::voiceVolume() const {
    return PlayerPrefs::GetFloat(AudioPrefKeys::VoiceVolumeKey, DEFAULT_VOLUME_VALUE);
}
void AudioManager2::setVoiceVolume(float v) { PlayerPrefs::SetFloat(AudioPrefKeys::VoiceVolumeKey, v); }
bool AudioManager2::bgmISLOOP() const {
    if (!PlayerPrefs::HasKey(AudioPrefKeys::BgmLoopKey)) return true;
    // The flag is stored as a float: exactly 1 means loop, any other stored value means no loop.
    return PlayerPrefs::GetFloat(AudioPrefKeys::BgmLoopKey, 1.0f) == 1.0f;
}
void AudioManager2::setBgmISLOOP(bool loop) {
    PlayerPrefs::SetFloat(AudioPrefKeys::BgmLoopKey, loop ? 1.0f : 0.0f);
}
float AudioManager2::AllSoundValue() const { return PlayerPrefs::GetFloat(AudioPrefKeys::AllSoundKey, 1.0f); }
void AudioManager2::setAllSoundValue(float v) { PlayerPrefs::SetFloat(AudioPrefKeys::AllSoundKey, v); }

// ---- volumes and switches ----

void AudioManager2::ApplyMusicVolume() {
    // The fade scales only what is heard, not the stored setting: a stored 0.8 at fade 0.5 plays
    // at 0.4.
    if (AudioSource* s = bgmSource.get()) s->SetVolume(musicVolume() * fade_);
}

void AudioManager2::ChangeBGMusicVolume(float v) {
    // Stored first, because ApplyMusicVolume reads the value back from the preferences.
    setMusicVolume(v);
    ApplyMusicVolume();
}

void AudioManager2::ChangeSFXVolume(float v) {
    setSfxVolume(v);
    const float stored = sfxVolume();
    // Changes sources that are playing as well as idle ones. Handles of destroyed sources can
    // still be in the list here, hence the test.
    for (auto& h : audioSourcesSFX)
        if (AudioSource* s = h.get()) s->SetVolume(stored);
}

void AudioManager2::ChangeVoiceVolume(float v) {
    setVoiceVolume(v);
    for (auto& h : audioSourcesVoices)
        if (AudioSource* s = h.get()) s->SetVolume(v);
}

// Gives the three channels the same level, overwriting their separate settings.
void AudioManager2::ChangeMasterVolume(float v) {
    ChangeBGMusicVolume(v);
    ChangeSFXVolume(v);
    ChangeVoiceVolume(v);
}

void AudioManager2::MusicOn(bool on) {
    if (on) {
        // Switching on a channel that is already audible keeps its level. After a switch-off at
        // 0.6 the current value is 0, so the remembered 0.6 comes back.
        float current = musicVolume();
        ChangeBGMusicVolume(current > 0.0f ? current
                                           : RestoredVolume(AudioPrefKeys::MusicVolumeBeforeOffKey,
                                                            DEFAULT_MUSIC_VALUE));
    } else {
        // Has to come before the volume is set to 0, or there would be nothing left to remember.
        RememberBeforeOff(AudioPrefKeys::MusicVolumeBeforeOffKey, musicVolume());
        ChangeBGMusicVolume(0.0f);
    }
}

void AudioManager2::EffectOn(bool on) {
    if (on) {
        float current = sfxVolume();
        ChangeSFXVolume(current > 0.0f ? current
                                       : RestoredVolume(AudioPrefKeys::SfxVolumeBeforeOffKey,
                                                        DEFAULT_VOLUME_VALUE));
    } else {
        RememberBeforeOff(AudioPrefKeys::SfxVolumeBeforeOffKey, sfxVolume());
        ChangeSFXVolume(0.0f);
    }
}

// Works on the stored volumes, with no separate mute flag. A channel already at 0 keeps its
// earlier remembered value, and unmuting raises that channel too.
void AudioManager2::Mute(bool mute) {
    if (mute) {
        RememberBeforeOff(AudioPrefKeys::MusicVolumeBeforeOffKey, musicVolume());
        RememberBeforeOff(AudioPrefKeys::SfxVolumeBeforeOffKey, sfxVolume());
        RememberBeforeOff(AudioPrefKeys::VoiceVolumeBeforeOffKey, voiceVolume());
        ChangeBGMusicVolume(0.0f);
        ChangeSFXVolume(0.0f);
        ChangeVoiceVolume(0.0f);
        return;
    }
    auto back = [](float current, const char* key, float fallback) {
        return current > 0.0f ? current : RestoredVolume(key, fallback);
    };
    ChangeBGMusicVolume(back(musicVolume(), AudioPrefKeys::MusicVolumeBeforeOffKey, DEFAULT_MUSIC_VALUE));
    ChangeSFXVolume(back(sfxVolume(), AudioPrefKeys::SfxVolumeBeforeOffKey, DEFAULT_VOLUME_VALUE));
    ChangeVoiceVolume(back(voiceVolume(), AudioPrefKeys::VoiceVolumeBeforeOffKey, DEFAULT_VOLUME_VALUE));
}

bool AudioManager2::IsMute() {
    // Derived from the volumes, so turning the three down to 0 by hand also counts as mute.
    return musicVolume() == 0.0f && voiceVolume() == 0.0f && sfxVolume() == 0.0f;
}

// ---- clips ----

std::string AudioManager2::GetChannelFolder(AudioChannel channel) {
    switch (channel) {
        case AudioChannel::SFX: return AudioPrefKeys::SfxFolder;
        case AudioChannel::Voice: return AudioPrefKeys::VoiceFolder;
        case AudioChannel::Background: return AudioPrefKeys::BackgroundFolder;
    }
    return "";
}

AudioClipPtr AudioManager2::LoadClip(AudioChannel channel, const std::string& name,
                                     const std::string& folder) {
    // A given folder replaces the channel's own. Folder and name are joined without a separator,
    // so the folder has to end with one.
    std::string path = (folder.empty() ? GetChannelFolder(channel) : folder) + name;
    // Looked for first, so that a missing clip is one "Not found" and no loader warning.
    if (name.empty() || !ClipExists(path)) return nullptr;
    return Resources::Load<AudioClip>(path);
}

AudioClipPtr AudioManager2::GetBgmClip() const {
    AudioSource* s = bgmSource.get();
    return s ? s->clip() : nullptr;
}

// ---- pools ----

AudioSource* AudioManager2::PooledSource(std::vector<Handle<AudioSource>>& pool, int limit,
                                         float volume) {
    // Drop sources someone destroyed; a pool never holds dead handles.
    std::erase_if(pool, [](const Handle<AudioSource>& h) { return !h; });
    // An idle source is reused before the pool grows. The handles can be followed without a test
    // because dead ones were just removed.
    for (auto& h : pool)
        if (!h->isPlaying()) return h.get();
    // At the limit the source created first is cut off and reused. A limit of 0 or less works as
    // 1, so there is always a source to return.
    if (!pool.empty() && int(pool.size()) >= std::max(1, limit)) {
        AudioSource* oldest = pool.front().get();
        oldest->Stop();
        return oldest;
    }
    AudioSource* s = gameObject()->AddComponent<AudioSource>();
    s->SetVolume(volume);
    pool.emplace_back(s);
    return s;
}

AudioSource* AudioManager2::GetAudioSourceSFX() {
    return PooledSource(audioSourcesSFX, sfxSourceLimit, sfxVolume());
}

AudioSource* AudioManager2::GetAudioSourceVoice() {
    return PooledSource(audioSourcesVoices, voiceSourceLimit, voiceVolume());
}

void AudioManager2::PlayOnPool(const AudioClipPtr& clip, AudioSource* source, float volume) {
    // Set for each play, since a pooled source may still carry the volume of an earlier caller.
    source->SetVolume(volume);
    source->PlayOneShot(clip);
}

void AudioManager2::PlaySFX(const std::string& name, const std::string& folder, float volume) {
    AudioClipPtr clip = LoadClip(AudioChannel::SFX, name, folder);
    if (!clip) {
        Debug::Log("Not found");
        return;
    }
    AudioSource* source = GetAudioSourceSFX();
    // A volume of 0 or less stands for the stored effect volume; a positive one replaces it for
    // this sound.
    PlayOnPool(clip, source, volume > 0.0f ? volume : sfxVolume());
}

void AudioManager2::PlaySFX(const AudioClipPtr& clip, const std::string& /*folder*/) {
    if (!clip) {
        Debug::Log("Not found");
        return;
    }
    PlayOnPool(clip, GetAudioSourceSFX(), sfxVolume());
}

void AudioManager2::PlayVoiceClip(const std::string& name) {
    AudioClipPtr clip = LoadClip(AudioChannel::Voice, name, "");
    if (!clip) {
        Debug::Log("Not found");
        return;
    }
    PlayOnPool(clip, GetAudioSourceVoice(), voiceVolume());
}

// ---- music ----

void AudioManager2::StopBGM() {
    if (AudioSource* s = bgmSource.get()) s->Stop();
}

void AudioManager2::PauseBGM() {
    if (AudioSource* s = bgmSource.get()) s->Pause();
}

void AudioManager2::PlayBGMusic(const std::string& name) {
    AudioClipPtr clip = LoadClip(AudioChannel::Background, name, "");
    if (!clip) {
        Debug::Log("Not found BGMusic: " + name);
        return;
    }
    PlayBGMusic(clip, true);
}

void AudioManager2::PlayBGMusic(const AudioClipPtr& clip, bool fade) {
    AudioSource* s = bgmSource.get();
    if (!s) return;
    // Asking again for the clip that is already playing must not restart it or begin a fade.
    if (clip && s->clip() == clip && s->isPlaying()) return;
    if (!fade) {
        // A fade may be halfway, so it is stopped and the factor set back to 1; otherwise the fade
        // would go on changing the volume of the new clip.
        StopCoroutine(fadeRoutine_);
        fade_ = 1.0f;
        s->SetClip(clip);
        s->Play();
        s->SetVolume(musicVolume());
        s->SetLoop(bgmISLOOP());
        return;
    }
    // A newer fade takes over from a running one (two would fight over clip and volume).
    StopCoroutine(fadeRoutine_);
    fadeRoutine_ = StartCoroutine(FadeToClip(clip));
}

// Fades the current clip out, swaps clips at silence and fades the new one in. A null clip fades
// the music out and stops it.
Coroutine AudioManager2::FadeToClip(AudioClipPtr clip) {
    float t = kFadeSeconds;
    // Fade-out from the current factor (a fade that took over goes on from where it was).
    if (AudioSource* s = bgmSource.get(); s && s->clip()) {
        // Turns the factor back into remaining time: at a factor of 0.5 the fade-out takes half of
        // kFadeSeconds and starts without a jump in volume.
        t = kFadeSeconds * fade_;
        while (t > 0.0f) {
            fade_ = t / kFadeSeconds;
            ApplyMusicVolume();
            // Unscaled time keeps the fade running at normal speed while the game is slowed or
            // paused by its time scale.
            t -= Time::unscaledDeltaTime;
            co_yield nullptr;
        }
    }
    // Fetched again because the source may have been destroyed during the frames waited.
    AudioSource* s = bgmSource.get();
    if (!s) co_return;
    // Silence has to be applied before the clip changes, or the new one would be heard at the old
    // level.
    fade_ = 0.0f;
    ApplyMusicVolume();
    s->SetClip(clip);
    if (!clip) {
        s->Stop();
        // The source is stopped, so the factor can return to 1 and leave the full stored volume
        // for whatever plays next.
        fade_ = 1.0f;
        ApplyMusicVolume();
        co_return;
    }
    t = 0.0f;
    if (!s->isPlaying()) s->Play();
    while (t < kFadeSeconds) {
        fade_ = t / kFadeSeconds;
        ApplyMusicVolume();
        t += Time::unscaledDeltaTime;
        co_yield nullptr;
    }
    // The loop ends with the factor still a little below 1, so the exact value is set here.
    fade_ = 1.0f;
    ApplyMusicVolume();
    if (AudioSource* src = bgmSource.get()) src->SetLoop(bgmISLOOP());
}

void AudioManager2::SetBGMLoop(bool loop) {
    setBgmISLOOP(loop);
    if (AudioSource* s = bgmSource.get()) s->SetLoop(bgmISLOOP());
}

void AudioManager2::SetBGMLoop(bool isLoop, float loopStart, float loopEnd) {
    // A range must have a positive length and must not start before 0; otherwise it is refused and
    // a range already running goes on.
    if (loopStart >= loopEnd) {
        Debug::LogError("Loop end time must be bigger than loop start time");
        return;
    }
    if (loopStart < 0.0f || loopEnd < 0.0f) {
        Debug::LogError("Loop time must be bigger than 0");
        return;
    }
    if (AudioSource* s = bgmSource.get(); s && s->isPlaying()) {
        AudioClipPtr clip = s->clip();
        if (!clip || clip->length() < loopStart || clip->length() < loopEnd)
            Debug::LogError("Loop time is beyond the length of the music clip");
    }
    // Only one range routine may steer the music, so the earlier one ends before the new one
    // starts.
    StopCoroutine(loopRoutine);
    loopRoutine = StartCoroutine(SetRangeBGMMusic(isLoop, loopStart, loopEnd));
}

// Handles one pass through the range: jump to the start, wait for its length, then start itself
// again or stop. A range from 10 to 25 waits 15 seconds per pass.
Coroutine AudioManager2::SetRangeBGMMusic(bool isLoop, float loopStart, float loopEnd) {
    AudioSource* s = bgmSource.get();
    if (!s || !s->isPlaying()) co_return;
    const AudioClipPtr clip = s->clip();
    // Stored here and read again after the wait, so a SetBGMLoop call made meanwhile decides
    // whether another pass follows.
    setBgmISLOOP(isLoop);
    s->SetTime(loopStart);
    if (!isLoop) {
        // Played once: stop exactly at the range's end. A scheduled end is a time of the
        // audio clock, so the clip position is turned into one.
        const float pitch = std::max(s->pitch(), 0.01f);
        // At pitch 2 a range of 10 seconds lasts 5 on the audio clock. The lower bound of 0.01
        // prevents a division by zero.
        s->SetScheduledEndTime(AudioSystem::Instance()->time() + double(loopEnd - loopStart) / pitch);
    }
    co_yield WaitForSeconds{loopEnd - loopStart};

    s = bgmSource.get();
    // The music changed meanwhile: this range belonged to the old clip.
    if (!s || s->clip() != clip) co_return;
    if (bgmISLOOP()) {
        s->SetLoop(true);
        if (!s->isPlaying()) {   // the clip ran out at the range's end
            s->SetTime(loopStart);
            s->Play();
        }
        // Its first step jumps back to the range's start; the music plays on from there.
        loopRoutine = StartCoroutine(SetRangeBGMMusic(isLoop, loopStart, loopEnd));
    } else {
        // The clip is cleared as well, so a later request for the same music is treated as a new
        // start.
        s->Stop();
        s->SetClip(nullptr);
        s->SetLoop(false);
    }
}

}  // namespace nf
