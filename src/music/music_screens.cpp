/*
 * Shows song progress and high scores as text, and checks that a song list has its map and chart
 * files. The time bar finds the running round through CurrentRound every frame and reads time and
 * song limits from that round's MusicController, keeping no time of its own. The high score view
 * changes only when RefreshInfo is called, and the data check runs once per call and reports
 * through the log.
 */
#include "music/music_screens.hpp"
#include "engine/core/process_state.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/store/files.hpp"
#include "foundation/game_static.hpp"
#include "foundation/string_utils.hpp"
#include "music/music_controller.hpp"
#include "music/round_link.hpp"

namespace nf {

namespace {

std::string NumberText(float v) {
    char buf[32];
    // to_chars gives the shortest text that reads back as the same float and writes no terminator,
    // so the string is cut at res.ptr.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

}  // namespace

// Leading units that are zero are left out: 5 gives "05", 65 gives "01:05", 3725 gives "01:02:05"
// and 90061 gives "1:01:01:01". Negative input counts as 0.
std::string FormatDuration(long long seconds) {
    if (seconds < 0) seconds = 0;
    const long long days = seconds / 86400;
    const long long hours = (seconds / 3600) % 24;
    const long long minutes = (seconds / 60) % 60;
    const long long secs = seconds % 60;
    char buf[64];
    if (days > 0)
        std::snprintf(buf, sizeof buf, "%lld:%02lld:%02lld:%02lld", days, hours, minutes, secs);
    else if (hours > 0)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", hours, minutes, secs);
    else if (minutes > 0)
        std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, secs);
    else
        std::snprintf(buf, sizeof buf, "%02lld", secs);
    return buf;
}

// ---- MusicTimeBar ----

void MusicTimeBar::Start() {
    ValueView::On(sliderTime).SetValue(0.0f);
    TextView::On(txtTimeLeft).SetText("00:00");
    if (SceneObject* o = txtTime.get()) o->SetActive(showDevelopmentReadout);
    if (SceneObject* o = buttonSkipTime.get()) o->SetActive(false);
}

void MusicTimeBar::Update() {
    IMusicRound* round = CurrentRound::Get();
    if (!round || !round->IsPlaying()) return;
    MusicController* mc = round->GetMusicController();
    MusicPlayer* player = mc ? mc->musicPlayer.get() : nullptr;
    AudioSource* main = player ? player->GetAudioSource() : nullptr;
    if (!main || !main->clip()) return;  // e.g. an online video whose sound is the music
    const float t = mc->GetCurrentTimePlay();
    const Song& song = mc->currentSong();
    const float s = song.startTime;
    // An endTime above 0 marks a cut song; otherwise the clip's length is the end. With start 10,
    // end 70 and music time 25.5, d is 60, e is 15.5, and 44.5 seconds left are shown as "45".
    const float d = song.endTime > 0.0f ? song.endTime - s : player->GetLength() - s;
    const float e = t - s;
    const double left = std::ceil(static_cast<double>(d) - static_cast<double>(e));
    // Converting an infinite or NaN value to an integer is undefined, hence the check first.
    TextView::On(txtTimeLeft).SetText(FormatDuration(std::isfinite(left) ? static_cast<long long>(left) : 0));
    // Cuts to tenths without rounding up, so 15.57 is shown as 15.5.
    TextView::On(txtTime).SetText(NumberText(std::trunc(e * 10.0f) / 10.0f));
    // A song without length (or ending before its start) has no progress to show.
    ValueView::On(sliderTime).SetValue(d > 0.0f ? e / d : 0.0f);
}

void MusicTimeBar::OnBtnSkipTimeClick() {
    IMusicRound* round = CurrentRound::Get();
    MusicController* mc = round ? round->GetMusicController() : nullptr;
    if (mc) mc->SetTimePlayMusic(mc->GetCurrentTimePlay() + timeSkip);
}

// ---- HighScore ----

void HighScore::RefreshInfo(const std::string& key) {
    id = key;
    TextView text = TextView::On(gameObject());
    // Looks on the object itself, then on its direct children in order, and stops at the first
    // text found.
    for (int i = 0; i < gameObject()->childCount() && !text; ++i) text = TextView::On(gameObject()->GetChild(i));
    const int score = GameStatic::getHighScore(id);
    text.SetText("Highscore: " + StringUtils::getNumberDot(score));
    // Without a score above 0 the whole object is hidden, not just its text.
    gameObject()->SetActive(score > 0);
}

// ---- SongDataUnitTest ----

void SongDataUnitTest::Run() {
    // A list that is already set is used as it is; the path only serves when there is none.
    if (!songData && !songDataPath.empty()) {
        if (auto text = Resources::Load<TextAsset>(songDataPath)) songData = music::SongDataFromJsonText(text->text, songDataPath);
    }
    if (songData) {
        for (const Song& song : songData->listSong) {
            if (song.isIncludeInBuild && !Resources::Locate("maps/" + song.id, {".json"}))
                Debug::LogError("Thieu map trong build " + song.id);
            // Charts are checked for every song, maps only for those marked as included in the
            // build.
            auto chart = Resources::Locate("Level/" + song.GetChartFileId(), {".json"});
            std::optional<std::string> text = chart ? files::ReadFileText(*chart) : std::nullopt;
            if (!text || text->empty()) Debug::LogError("Thieu level trong build " + song.id);
        }
    }
    Debug::Log("Hoan thanh unit test songData");
}

// The flag is static and outlives any one time bar, so a named reset puts it back to false.
NF_REGISTER_RESET("music.development_readout", [] { MusicTimeBar::showDevelopmentReadout = false; });

}  // namespace nf
