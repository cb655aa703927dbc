#pragma once
// File locations and safe file writing.
//
// - The persistent data folder is $XDG_DATA_HOME/notefall (or ~/.local/share/notefall),
//   unless SetPersistentDataPath overrides it (tests always do).
// - The content folder holds the game's packaged data; it defaults to the source tree's
//   content/ and can be set from the command line.
// - JoinRooted is the only way outside text (ids, names from a server) becomes a path:
//   it refuses absolute parts, "..", empty results and anything that would leave the root.
// - WriteFileAtomic writes to a temporary file in the same folder, flushes it and renames
//   it over the target, so a crash leaves either the old or the new file, never half of one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf::files {

namespace fs = std::filesystem;

fs::path PersistentDataPath();
void SetPersistentDataPath(const fs::path& path);

fs::path ContentPath();
void SetContentPath(const fs::path& path);

// Joins a relative, '/'-separated path under root. Returns nullopt when the relative part
// is absolute, contains "..", a NUL or a backslash, or would otherwise escape root.
std::optional<fs::path> JoinRooted(const fs::path& root, std::string_view relative);

// True for ids that are safe as one file-name component: 1..128 characters of
// [A-Za-z0-9_-.], not starting with '.'.
bool IsSafeFileId(std::string_view id);

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path);
std::optional<std::string> ReadFileText(const fs::path& path);
// The same with the reason of a failure in *reason ("No such file or directory", "Is a
// directory", "larger than the 192 MB cap", ...); a file above maxBytes is refused unread.
std::optional<std::string> ReadFileText(const fs::path& path, std::string* reason, size_t maxBytes = SIZE_MAX);

// Creates parent folders as needed. Returns false (and logs) on any failure; the old
// file, if any, is then left untouched.
bool WriteFileAtomic(const fs::path& path, const void* data, size_t size);
bool WriteFileAtomic(const fs::path& path, std::string_view text);

}  // namespace nf::files
