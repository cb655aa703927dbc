#pragma once
// The beat recorder: an authoring tool that plays a song, lets a beat detector listen to it,
// records the song time of every detected beat by its own frame clock, and saves the list in
// the song's data file (songID + ".dat" in the persistent data folder) through the game data
// file. The tool scene "BeatRecorder" has a start and a finish button.
//
// An id that is not a safe file name (a path, "..", an empty id) is refused: nothing is
// written, and the refusal is logged.
#include <string>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/engine.hpp"
#include "platform/source_beat_detector.hpp"

namespace nf {

class DNBGenerateDataController : public MonoBehaviour {
public:
    std::string songID;
    std::string songName;
    std::string singer;
    Handle<AudioSource> audioSource;
    Handle<SourceBeatDetector> audioProcessor;
    bool isPlaying = false;
    float currentTime = 0.0f;
    std::vector<float> listNotes;
    // The newest spectrum heard (the debug lines of the editor views draw it).
    std::vector<float> lastSpectrum;

    static void VisitFields(FieldVisitor& v, DNBGenerateDataController& s);

    void StartGenerateData();
    void OnBeat();
    void OnSpectrum(const std::vector<float>& spectrum) { lastSpectrum = spectrum; }
    // True when the file was written.
    bool FinishGenerateData();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace nf
