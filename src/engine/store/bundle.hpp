#pragma once
// Asset bundles: zip files read in place with libzip.
//
// - Open() checks the whole directory before anything is read: a bundle with more entries
//   than the cap, or whose declared sizes add up past the total cap, is refused outright.
// - Single entries are refused (logged, left out of the listing, never readable) when their
//   name is absolute, holds "..", a backslash, a NUL or a drive prefix, when their declared
//   size is over the entry cap, when they are encrypted, or when the name repeats an earlier
//   entry. Folder entries ("name/") are skipped silently.
// - A read never trusts the declared size alone: it stops one byte past it and fails when
//   the data is longer, shorter or fails the zip's own checks.
// - Unload() closes the file and runs the unload callbacks, so whoever built objects from
//   the bundle's bytes (templates, sprites, clips) can drop them. The destructor unloads.
// Bundles are used from the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace nf {

struct BundleLimits {
    uint64_t maxEntrySize = 256ull << 20;   // 256 MiB
    uint64_t maxEntries = 65536;
    uint64_t maxTotalSize = 2ull << 30;     // 2 GiB, sum of declared uncompressed sizes
};

class AssetBundle {
public:
    // Returns null (and logs why) when the file is missing, not a zip, or over a cap.
    static std::unique_ptr<AssetBundle> Open(const std::filesystem::path& path, BundleLimits limits = {});

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    const std::filesystem::path& path() const { return path_; }
    bool IsLoaded() const { return zip_ != nullptr; }

    // Accepted entry names, in the zip's order.
    std::vector<std::string> EntryNames() const;
    bool Contains(std::string_view name) const;
    std::optional<uint64_t> EntrySize(std::string_view name) const;

    // Bytes or text of an accepted entry; nullopt (with a log line) when the name is unknown,
    // the bundle is unloaded or the entry's data is damaged.
    std::optional<std::vector<uint8_t>> ReadBytes(std::string_view name) const;
    std::optional<std::string> ReadText(std::string_view name) const;

    // Runs once when the bundle unloads (explicitly or on destruction). Returns an id.
    int OnUnload(std::function<void()> callback);
    void RemoveOnUnload(int id);
    void Unload();

    // True for a name that may be an entry: relative, '/'-separated, no "..", no backslash,
    // no NUL, no drive prefix.
    static bool IsSafeEntryName(std::string_view name);

private:
    AssetBundle() = default;
    struct Entry {
        uint64_t index;
        uint64_t size;
    };
    template <typename Out>
    bool readInto(std::string_view name, Out& out) const;

    std::filesystem::path path_;
    zip* zip_ = nullptr;
    std::vector<std::string> order_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::pair<int, std::function<void()>>> onUnload_;
    int nextId_ = 1;
};

}  // namespace nf
