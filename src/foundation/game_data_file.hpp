#pragma once
// Whole objects kept in binary files in the persistent data folder, one object per file:
// name + ".dat" ("gamedata.dat" when no name is given), in the .NET binary object-graph
// form (see nrbf.hpp). Two object kinds are stored: a list of texts (the song lists from
// the server) and a list of floats (the beat recorder's beat times).
//
// Names must be safe file ids (nf::files::IsSafeFileId): a name from outside that is not
// one is refused (load gives none, save fails and logs). Saves replace the file
// atomically, so a crash leaves the old or the new list, never a mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nf {

template <class T>
inline constexpr bool kIsGameDataObject =
    std::is_same_v<T, std::vector<std::string>> || std::is_same_v<T, std::vector<float>>;

class GameDataFile {
public:
    static GameDataFile& Instance();

    // The object stored under name, or none when there is no file, the file is damaged
    // or holds another kind of object, or the name is not a safe file id.
    template <class T>
    std::optional<T> LoadDataFile(std::string_view name = {});

    // Writes object under name. Returns false (and logs) when the name is refused or the
    // file could not be written; the old file is then left as it was.
    template <class T>
    bool SaveDataFile(const T& object, std::string_view name = {});

    // persistent data folder / (name + ".dat" or "gamedata.dat"); none for an unsafe name.
    static std::optional<std::filesystem::path> PathFor(std::string_view name);
};

template <>
std::optional<std::vector<std::string>> GameDataFile::LoadDataFile(std::string_view name);
template <>
std::optional<std::vector<float>> GameDataFile::LoadDataFile(std::string_view name);
template <>
bool GameDataFile::SaveDataFile(const std::vector<std::string>& object, std::string_view name);
template <>
bool GameDataFile::SaveDataFile(const std::vector<float>& object, std::string_view name);

// A best score kept in the preferences under "bestScore".
class SavingHandler {
public:
    int bestScore = 0;
    void LoadData();
    void SaveData();
};

}  // namespace nf
