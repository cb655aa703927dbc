#pragma once
// Helpers for the music component tests: a stand-in round controller, audio files written
// with libsndfile, and content/data folders of their own.
#include <sndfile.h>

#include <cmath>
#include <fstream>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "music/chart_event_components.hpp"
#include "music/music_components.hpp"
#include "music/music_controller.hpp"
#include "music/round_link.hpp"
#include "foundation/level_controller.hpp"
#include "test_support.hpp"

namespace musictest {

// A round controller that records what the clock asks of it.
class FakeRound : public nf::MonoBehaviour, public nf::IMusicRound, public nf::IChartEventRound {
public:
    std::vector<std::string> chartActions;  // tags of the listeners handed to the round
    void HandleEvent(nf::music::NoteEventItem& l) override { chartActions.push_back(l.noteTag.value_or("<none>")); }
    std::vector<float> skips;
    std::vector<int> starts;
    float boxSpeed = 8.0f;
    bool hasStage = false;
    nf::StageAudio stage;
    bool playing = true;
    nf::Handle<nf::MusicController> music;
    bool playOnStart = true;  // startGame plays the music at once

    void SkipTime(float time) override {
        skips.push_back(time);
        if (auto* m = music.get()) {
            m->SetTimePlayMusic(time);
            m->SkipNoteToTime(time);
        }
    }
    void startGame(int step) override {
        starts.push_back(step);
        if (auto* m = music.get()) {
            m->SetCanGenerateNextNote(true);
            if (playOnStart) m->PlayMusic();
        }
    }
    float GetBoxSpeed() const override { return boxSpeed; }
    const nf::StageAudio* GetStageAudio() const override { return hasStage ? &stage : nullptr; }
    nf::MusicController* GetMusicController() const override { return music.get(); }
    bool IsPlaying() const override { return playing; }

protected:
    void Awake() override { nf::CurrentRound::Set(this); }
    void OnDestroy() override { nf::CurrentRound::Clear(this); }
};

// Writes `seconds` of a mono tone; format e.g. SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III.
inline bool WriteTone(const fs::path& path, float seconds, int format, int rate = 22050) {
    fs::create_directories(path.parent_path());
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = format;
    if (!sf_format_check(&info)) return false;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    std::vector<float> pcm(static_cast<size_t>(seconds * static_cast<float>(rate)));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = 0.3f * std::sin(6.2831853f * 330.0f * static_cast<float>(i) / static_cast<float>(rate));
    sf_count_t n = sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(f);
    return n == static_cast<sf_count_t>(pcm.size());
}
inline bool WriteMp3(const fs::path& path, float seconds) {
    return WriteTone(path, seconds, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
}

// Content and persistent data folders of one test; restored afterwards.
class Folders {
public:
    explicit Folders(const std::string& name)
        : content(TempDir(name + "_content")), data(TempDir(name + "_data")),
          oldContent_(nf::files::ContentPath()), oldData_(nf::files::PersistentDataPath()) {
        nf::files::SetContentPath(content);
        nf::files::SetPersistentDataPath(data);
    }
    ~Folders() {
        nf::files::SetContentPath(oldContent_);
        nf::files::SetPersistentDataPath(oldData_);
        std::error_code ec;
        fs::remove_all(content, ec);
        fs::remove_all(data, ec);
    }
    fs::path content, data;

private:
    fs::path oldContent_, oldData_;
};

// A play scene: the round, the clock and its plain player on one object "Round".
struct PlayScene {
    nf::SceneObject* object = nullptr;
    nf::Handle<FakeRound> round;
    nf::Handle<nf::MusicController> music;
    nf::Handle<nf::MusicPlayer> player;

    static PlayScene Make() {
        nf::RegisterMusicComponents();
        PlayScene s;
        s.object = nf::SceneObject::Create("Round");
        s.player = s.object->AddComponent<nf::MusicPlayer>();
        s.music = s.object->AddComponent<nf::MusicController>();
        s.round = s.object->AddComponent<FakeRound>();
        s.round->music = s.music;
        return s;
    }
};

// Writes content/Level/<id>.json.
inline void WriteChart(const fs::path& content, const std::string& id, const std::string& text) {
    fs::create_directories(content / "Level");
    std::ofstream(content / "Level" / (id + ".json")) << text;
}

// A silent clip of `seconds` (no encoding: for tests that only need a length).
inline nf::AudioClipPtr SilentClip(float seconds, int rate = 8000) {
    return nf::AudioClip::Create("silent", static_cast<int>(seconds * static_cast<float>(rate)), 1, rate);
}

// The play context for one test, with an optional custom clip; destroyed afterwards.
struct PlayContext {
    explicit PlayContext(nf::AudioClipPtr customClip = nullptr) {
        auto& c = nf::LevelController::Create();
        c.customAudioClip = std::move(customClip);
    }
    ~PlayContext() { nf::LevelController::Destroy(); }
    nf::LevelController& operator*() const { return *nf::LevelController::ins(); }
    nf::LevelController* operator->() const { return nf::LevelController::ins(); }
};

// A song record without vocals whose files are named by `id`.
inline nf::Song PlainSong(const std::string& id, bool vocals = false) {
    nf::Song s(id, "", "Test " + id, "Tester", true, false, true, vocals);
    return s;
}

}  // namespace musictest
