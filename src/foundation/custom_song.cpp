/*
 * Pure decisions and text for a custom-song round, with no state kept between calls. The caller
 * supplies what varies: the stored stage, a source of random ids, the analyser's flags and the
 * time waited.
 */
#include "foundation/custom_song.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/web/web_request.hpp"

namespace nf {

CustomStageChoice ChooseCustomStage(std::string_view stored,
                                    const std::function<std::optional<std::string>()>& randomSongId) {
    // A stage already chosen is returned as it stands, without calling randomSongId, and need not
    // be stored again.
    if (!stored.empty() && stored != kDefaultStageId) return {std::string(stored), false};
    std::optional<std::string> id = randomSongId ? randomSongId() : std::nullopt;
    if (!id || id->empty()) return {"", false};
    // Only a random pick asks to be stored.
    return {*id, true};
}

std::string CustomSongTitle(std::string_view filePath) {
    std::string stem = std::filesystem::path(std::string(filePath)).stem().string();
    return stem.empty() ? "Custom song" : stem;
}

Song MakeCustomSongRecord(const Song& stageSong, std::string_view filePath) {
    // Works on a copy, so the catalogue song keeps its own title, times and flags; fields not set
    // below, the id among them, carry over.
    Song s = stageSong;
    s.songName = CustomSongTitle(filePath);
    s.singer.clear();
    s.songNameUnicode = s.songName;
    s.singerUnicode.clear();
    s.startTime = 0.0f;   // play the whole clip
    s.endTime = 0.0f;
    s.hasVocal = false;   // the player's file is one track
    s.unlock = true;
    return s;
}

std::string LoadProgressText(float progress) {
    // NaN and both infinities become 0 before the cast to int, which is undefined for such values.
    float p = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    return std::to_string(int(std::trunc(p * 100.0f))) + "%";
}

std::string FileUrlFromPath(std::string_view absolutePath) {
    std::string url = "file://";
    size_t i = 0;
    // An absolute path starts with an empty segment, so "/a b/c" adds "/", then the escaped "a b",
    // "/", and "c". Slashes are added here since escaping whole paths would encode them too.
    while (i <= absolutePath.size()) {
        size_t j = absolutePath.find('/', i);
        if (j == std::string_view::npos) j = absolutePath.size();
        url += web::EscapeData(absolutePath.substr(i, j - i));
        if (j < absolutePath.size()) url += '/';
        i = j + 1;
    }
    return url;
}

CustomAnalysisStatus CheckCustomAnalysis(bool done, AnalysisState state, bool hasResult, float waitedSeconds,
                                         float limitSeconds) {
    // Tested before the time limit, so a result that arrives late still counts: done after 80 s
    // with a limit of 75 is Ready.
    if (done) {
        return state == AnalysisState::Done && hasResult ? CustomAnalysisStatus::Ready
                                                         : CustomAnalysisStatus::Failed;
    }
    if (waitedSeconds >= limitSeconds) return CustomAnalysisStatus::TimedOut;
    return CustomAnalysisStatus::Running;
}

}  // namespace nf
