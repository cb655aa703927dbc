/*
 * Stamps each beat the detector reports with a clock summed from frame times, and hands the stamps
 * to the game data file. Start hooks up the listeners, StartGenerateData plays the song and begins
 * an empty list, Update moves the clock, and FinishGenerateData stops and saves.
 */
#include "tools/dnb_generate_data_controller.hpp"

#include "engine/store/files.hpp"
#include "foundation/game_data_file.hpp"

namespace nf {

void DNBGenerateDataController::VisitFields(FieldVisitor& v, DNBGenerateDataController& s) {
    v.field("songID", s.songID);
    v.field("songName", s.songName);
    v.field("singer", s.singer);
    v.field("audioSource", s.audioSource);
    v.field("audioProcessor", s.audioProcessor);
}

void DNBGenerateDataController::Start() {
    SourceBeatDetector* d = audioProcessor.get();
    if (!d) {
        Debug::LogError("BeatRecorder: no beat detector; beats cannot be recorded");
        return;
    }
    // The listeners hold a handle rather than a raw this, and each call checks it, so a beat
    // arriving after this component is gone does nothing.
    Handle<DNBGenerateDataController> self = this;
    d->AddBeatListener([self] {
        if (auto* c = self.get()) c->OnBeat();
    });
    d->AddSpectrumListener([self](const std::vector<float>& s) {
        if (auto* c = self.get()) c->OnSpectrum(s);
    });
}

void DNBGenerateDataController::StartGenerateData() {
    Debug::Log("StartGenerateData :: songID :: " + songID + " -- songName :: " + songName + " -- singer :: " + singer);
    if (AudioSource* a = audioSource.get()) a->Play();
    else Debug::LogError("BeatRecorder: no audio source to play");
    isPlaying = true;
    currentTime = 0.0f;
    listNotes.clear();
}

void DNBGenerateDataController::Update() {
    // The clock moves once per frame, so a beat's stamp is no finer than the frame time.
    if (isPlaying) currentTime += Time::deltaTime;
}

void DNBGenerateDataController::OnBeat() {
    Debug::Log("Beat!!! --- currentTime :: " + std::to_string(currentTime));
    listNotes.push_back(currentTime);
}

bool DNBGenerateDataController::FinishGenerateData() {
    Debug::Log("FinishGenerateData");
    if (AudioSource* a = audioSource.get()) a->Stop();
    Debug::Log("numNote :: " + std::to_string(listNotes.size()));
    isPlaying = false;
    // A refused id leaves listNotes untouched, so the take can still be saved under a corrected
    // songID until the next StartGenerateData clears it.
    if (!files::IsSafeFileId(songID)) {
        Debug::LogError("BeatRecorder: the song id \"" + songID + "\" is not a safe file name; nothing was written");
        return false;
    }
    return GameDataFile::Instance().SaveDataFile(listNotes, songID);
}

}  // namespace nf
