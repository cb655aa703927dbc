/*
 * Loads and saves lists of texts or floats, one file each, in the persistent data folder. The four
 * specialisations pair a list type with its nrbf reader or writer and pass both to the file-local
 * Load and Save, which take their path from PathFor, so a name leads to the same file in both
 * directions. SavingHandler stands apart and keeps its score in the preferences.
 */
#include "foundation/game_data_file.hpp"

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/nrbf.hpp"

namespace nf {
namespace {

// Each failure gives none, but the only one logged here is a file that was read and not decoded; a
// missing file stays silent. The error_code overload keeps a filesystem error from throwing.
template <class T, class Reader>
std::optional<T> Load(std::string_view name, Reader read) {
    auto path = GameDataFile::PathFor(name);
    if (!path) return std::nullopt;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    auto bytes = files::ReadFileBytes(*path);
    if (!bytes) return std::nullopt;
    auto object = read(std::span<const uint8_t>(*bytes));
    if (!object) Debug::LogWarning("GameDataFile: " + path->filename().string() + " holds no readable list");
    return object;
}

bool Save(std::string_view name, const std::vector<uint8_t>& bytes) {
    auto path = GameDataFile::PathFor(name);
    if (!path) {
        Debug::LogError("GameDataFile: refused to save under the name \"" + std::string(name) + "\"");
        return false;
    }
    return files::WriteFileAtomic(*path, bytes.data(), bytes.size());
}

}  // namespace

GameDataFile& GameDataFile::Instance() {
    static GameDataFile instance;
    return instance;
}

std::optional<std::filesystem::path> GameDataFile::PathFor(std::string_view name) {
    // Answered before the id check, so the default file does not depend on how that check treats
    // an empty name.
    if (name.empty()) return files::JoinRooted(files::PersistentDataPath(), "gamedata.dat");
    if (!files::IsSafeFileId(name)) return std::nullopt;
    return files::JoinRooted(files::PersistentDataPath(), std::string(name) + ".dat");
}

template <>
std::optional<std::vector<std::string>> GameDataFile::LoadDataFile(std::string_view name) {
    return Load<std::vector<std::string>>(name, nrbf::ReadStringList);
}

template <>
std::optional<std::vector<float>> GameDataFile::LoadDataFile(std::string_view name) {
    return Load<std::vector<float>>(name, nrbf::ReadFloatList);
}

template <>
bool GameDataFile::SaveDataFile(const std::vector<std::string>& object, std::string_view name) {
    return Save(name, nrbf::WriteStringList(object));
}

template <>
bool GameDataFile::SaveDataFile(const std::vector<float>& object, std::string_view name) {
    return Save(name, nrbf::WriteFloatList(object));
}

void SavingHandler::LoadData() { bestScore = PlayerPrefs::GetInt("bestScore", 0); }

void SavingHandler::SaveData() { PlayerPrefs::SetInt("bestScore", bestScore); }

}  // namespace nf
