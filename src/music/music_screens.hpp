#pragma once
// Three small components placed by scene set-up: the play screen's music time bar, a
// song's high-score label, and a check of a song list against the packaged content.
//
// MusicTimeBar fields: "sliderTime", "txtTimeLeft", "txtTime", "buttonSkipTime" (objects
// carrying a slider or filled image / a text, see ui_views.hpp), "timeSkip" (seconds, default 10). It follows the
// current round (CurrentRound) while it plays and its player has a main clip.
// HighScore field: "id" (the score key). SongDataUnitTest field: "songDataPath" (logical
// content path of a song list JSON, {"listSong": [...]}) or songData set by code.
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "foundation/song.hpp"
#include "music/ui_views.hpp"

namespace nf {

// "mm:ss", with hours ("hh:mm:ss") and days ("d:hh:mm:ss") in front when present; below one
// minute only the two-digit seconds ("55"). Negative values read as 0.
std::string FormatDuration(long long seconds);

class MusicTimeBar : public MonoBehaviour {
public:
    Handle<SceneObject> sliderTime;
    Handle<SceneObject> txtTimeLeft;
    Handle<SceneObject> txtTime;
    Handle<SceneObject> buttonSkipTime;
    float timeSkip = 10.0f;
    // The elapsed-time read-out is a development aid: shown only in development builds.
    static inline bool showDevelopmentReadout = false;

    static void VisitFields(FieldVisitor& v, MusicTimeBar& self) {
        v.field("sliderTime", self.sliderTime);
        v.field("txtTimeLeft", self.txtTimeLeft);
        v.field("txtTime", self.txtTime);
        v.field("buttonSkipTime", self.buttonSkipTime);
        v.field("timeSkip", self.timeSkip);
    }

    // Bound to the skip button: the music (not the chart) moves timeSkip seconds on.
    void OnBtnSkipTimeClick();

protected:
    void Start() override;
    void Update() override;
};

class HighScore : public MonoBehaviour {
public:
    std::string id;

    static void VisitFields(FieldVisitor& v, HighScore& self) { v.field("id", self.id); }

    // Shows "Highscore: " + the best score under `key`; the label hides when it is 0.
    void RefreshInfo(const std::string& key);

protected:
    void Start() override { RefreshInfo(id); }
};

class SongDataUnitTest : public MonoBehaviour {
public:
    std::string songDataPath;
    std::optional<SongData> songData;

    static void VisitFields(FieldVisitor& v, SongDataUnitTest& self) { v.field("songDataPath", self.songDataPath); }

    // Logs every song whose stage or chart is missing from the packaged content.
    void Run();

protected:
    void Start() override { Run(); }
};

}  // namespace nf
