#pragma once
// Key-value preferences over SQLite.
//
// - One table, one row per key, each row typed (int, float or text). A read of a missing
//   key, or of a key stored with another type, returns the default and writes nothing.
// - WAL journal; every write is its own committed transaction, so a write that returned
//   survives a crash of the process. Save() checkpoints the journal into the main file.
// - Keys and values are only ever bound as parameters, never spliced into SQL.
// - The store opens lazily at <persistent data>/prefs.sqlite; tests call Open() with a
//   file of their own. A damaged file (bad header or pages failing PRAGMA quick_check) is
//   renamed aside with its journal to the first free <file>.corrupt, <file>.corrupt.2, ...
//   (every earlier copy is kept), and a fresh store starts in its place. When it cannot be
//   moved it is left as it is and the session runs from memory.
// - A store that can be read but not written (read-only file or folder) is opened
//   read-only with a warning: reads see its values, writes change nothing.
// - If no file can be opened at all, the store logs why and runs from memory for the session.
#include <filesystem>
#include <string>
#include <string_view>

namespace nf {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();

    // Opens (or creates) the store at path, closing any store already open.
    static bool Open(const std::filesystem::path& path);
    static void Close();
    static std::filesystem::path CurrentPath();
};

}  // namespace nf
