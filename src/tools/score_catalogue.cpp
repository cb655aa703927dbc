/*
 * Loads a folder of scores into one checked list, then composes and writes songs and the song list
 * from it. The writers take the whole list, because whether a song changes the character depends
 * on the other songs of its week. The first failure ends a run, and its message goes out through
 * `error`, which may be null.
 */
#include "tools/score_catalogue.hpp"

#include <algorithm>
#include <set>

#include "engine/store/files.hpp"
#include "tools/chart_writer.hpp"
#include "tools/composer.hpp"

namespace nf::tools {
namespace {

// The limit itself is allowed: 200 score files load, 201 are refused before one is read.
constexpr size_t kMaxScores = 200;

}  // namespace

std::optional<std::vector<Score>> LoadScores(const std::filesystem::path& folder, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".score") paths.push_back(it->path());
    if (ec || paths.empty()) {
        if (error) *error = folder.string() + ": no score files" + (ec ? " (" + ec.message() + ")" : "");
        return std::nullopt;
    }
    if (paths.size() > kMaxScores) {
        if (error) *error = folder.string() + ": more than " + std::to_string(kMaxScores) + " scores";
        return std::nullopt;
    }
    // Directory order is unspecified; sorting fixes the order of the result and which bad file is
    // reported first.
    std::sort(paths.begin(), paths.end());
    std::vector<Score> scores;
    std::set<std::string> ids;
    std::set<int> orders;
    for (const fs::path& p : paths) {
        std::string reason;
        auto text = files::ReadFileText(p, &reason, kMaxScoreBytes + 1);
        if (!text) {
            if (error) *error = p.string() + ": " + reason;
            return std::nullopt;
        }
        auto score = ParseScore(*text, p.string(), error);
        if (!score) return std::nullopt;
        if (score->id != p.stem().string()) {
            if (error) *error = p.string() + ":1: the id '" + score->id + "' is not the file's name";
            return std::nullopt;
        }
        // Both sets cover free-play songs too, so an order may not repeat anywhere in the folder.
        if (!ids.insert(score->id).second || !orders.insert(score->order).second) {
            if (error) *error = p.string() + ": another score has the same id or order";
            return std::nullopt;
        }
        scores.push_back(std::move(*score));
    }
    return scores;
}

// With orders 4, 5 and 6 in week 2, only the song at 6 gives true. The song meets itself in the
// loop harmlessly, as its order is not greater than itself.
bool ChangesCharacter(const std::vector<Score>& scores, const Score& song) {
    if (song.freePlayOnly || song.week < 1) return false;
    for (const Score& s : scores)
        if (!s.freePlayOnly && s.week == song.week && s.order > song.order) return false;
    return true;
}

bool WriteSongList(const std::filesystem::path& content, const std::vector<Score>& scores, std::string* error) {
    const std::filesystem::path list = content / "MusicData" / "SongData.json";
    const std::string text = BuildCatalogue(scores).dump(1) + "\n";
    // Identical text returns before any write, so the file keeps its time.
    if (auto old = files::ReadFileText(list); old && *old == text) return true;
    std::error_code ec;
    std::filesystem::create_directories(list.parent_path(), ec);
    if (files::WriteFileAtomic(list, text)) return true;
    if (error) *error = "cannot write " + list.string();
    return false;
}

bool WriteOneSong(const std::filesystem::path& content, const std::vector<Score>& scores, const std::string& id,
                  bool audio, std::string* error) {
    for (const Score& s : scores)
        if (s.id == id) return WriteSong(content, Compose(s), ChangesCharacter(scores, s), audio, error);
    if (error) *error = "no score has the id '" + id + "'";
    return false;
}

// The list is written last: a song that fails leaves the old list in place, though songs written
// before it stay.
int WriteCatalogue(const std::filesystem::path& content, const std::vector<Score>& scores, bool audio,
                   std::string* error) {
    for (const Score& s : scores)
        if (!WriteSong(content, Compose(s), ChangesCharacter(scores, s), audio, error)) return -1;
    return WriteSongList(content, scores, error) ? static_cast<int>(scores.size()) : -1;
}

}  // namespace nf::tools
