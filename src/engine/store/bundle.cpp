/*
 * Opens a zip, builds an index of the entries it accepts, and reads single entries on demand. Open
 * fills entries_ for lookup and order_ for listing, and the two always hold the same names. Reads
 * go through readInto, which finds the stored zip index by name and checks the data against the
 * recorded size. Unload closes the zip but leaves the index in place, so a null zip_ is what marks
 * a bundle as unloaded.
 */
#include "engine/store/bundle.hpp"

#include <zip.h>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {
// zip_open leaves no archive to ask when it fails, only a code. The text belongs to err, so it is
// copied before zip_error_fini.
std::string zipErrorText(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string text = zip_error_strerror(&err);
    zip_error_fini(&err);
    return text;
}
}  // namespace

bool AssetBundle::IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.back() == '/') return false;
    return files::JoinRooted("/bundle", name).has_value();
}

std::unique_ptr<AssetBundle> AssetBundle::Open(const std::filesystem::path& path, BundleLimits limits) {
    const std::string where = "asset bundle " + path.string() + ": ";
    int code = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) {
        Debug::LogError(where + "cannot open (" + zipErrorText(code) + ")");
        return nullptr;
    }
    std::unique_ptr<AssetBundle> bundle(new AssetBundle());
    bundle->path_ = path;
    // From here the bundle owns the handle, so the early returns below close it through Unload.
    bundle->zip_ = z;

    zip_int64_t count = zip_get_num_entries(z, 0);
    // The negative case, an error from libzip, is tested first because the cast would make it a
    // huge count.
    if (count < 0 || static_cast<uint64_t>(count) > limits.maxEntries) {
        Debug::LogError(where + "refused: " + std::to_string(count) + " entries, the limit is " +
                        std::to_string(limits.maxEntries));
        bundle->Unload();
        return nullptr;
    }
    uint64_t total = 0;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid bits tell which fields libzip filled in; name and size must not be used
        // without them.
        if (zip_stat_index(z, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE)) {
            Debug::LogWarning(where + "entry " + std::to_string(i) + " has no readable header; skipped");
            continue;
        }
        std::string name = st.name ? st.name : "";
        if (!name.empty() && name.back() == '/') continue;  // a folder
        if (!IsSafeEntryName(name)) {
            Debug::LogWarning(where + "refused entry name \"" + name + "\"");
            continue;
        }
        if (st.size > limits.maxEntrySize) {
            Debug::LogWarning(where + "refused entry \"" + name + "\": " + std::to_string(st.size) +
                              " bytes, the limit is " + std::to_string(limits.maxEntrySize));
            continue;
        }
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
            Debug::LogWarning(where + "refused encrypted entry \"" + name + "\"");
            continue;
        }
        if (bundle->entries_.count(name)) {
            Debug::LogWarning(where + "refused repeated entry \"" + name + "\"");
            continue;
        }
        // Only entries that passed the checks above count. As each is within maxEntrySize, the
        // default limits keep this sum under 2 GiB plus 256 MiB, far from wrapping.
        total += st.size;
        if (total > limits.maxTotalSize) {
            Debug::LogError(where + "refused: entries add up to more than " + std::to_string(limits.maxTotalSize) +
                            " bytes");
            bundle->Unload();
            return nullptr;
        }
        // The map takes a copy of the name first; only then may it be moved into order_.
        bundle->entries_.emplace(name, Entry{i, st.size});
        bundle->order_.push_back(std::move(name));
    }
    return bundle;
}

AssetBundle::~AssetBundle() { Unload(); }

std::vector<std::string> AssetBundle::EntryNames() const { return IsLoaded() ? order_ : std::vector<std::string>{}; }

// The index outlives Unload, so the loaded state has to be tested as well. The map's std::less<>
// lets a string_view be looked up without building a string.
bool AssetBundle::Contains(std::string_view name) const { return IsLoaded() && entries_.find(name) != entries_.end(); }

std::optional<uint64_t> AssetBundle::EntrySize(std::string_view name) const {
    auto it = entries_.find(name);
    if (!IsLoaded() || it == entries_.end()) return std::nullopt;
    return it->second.size;
}

// Out is a byte vector or a string, both with one-byte elements, so sizes in bytes and in elements
// agree.
template <typename Out>
bool AssetBundle::readInto(std::string_view name, Out& out) const {
    const std::string where = "asset bundle " + path_.string() + ": ";
    if (!zip_) {
        Debug::LogError(where + "read of \"" + std::string(name) + "\" after unload");
        return false;
    }
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Debug::LogError(where + "no entry \"" + std::string(name) + "\"");
        return false;
    }
    const uint64_t size = it->second.size;
    zip_file_t* f = zip_fopen_index(zip_, it->second.index, 0);
    if (!f) {
        Debug::LogError(where + "cannot read \"" + std::string(name) + "\" (" + zip_strerror(zip_) + ")");
        return false;
    }
    out.resize(static_cast<size_t>(size) + 1);  // one spare byte shows data longer than declared
    uint64_t got = 0;
    bool ok = true;
    // For a declared size of 10 the loop asks for up to 11 bytes. Ending at 10 fits, while 7 or 11
    // means the entry does not match its header.
    while (got < size + 1) {
        zip_int64_t n = zip_fread(f, out.data() + got, size + 1 - got);
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<uint64_t>(n);
    }
    if (ok && got == size) {
        // Reading on to the end makes libzip check the entry's CRC.
        char probe;
        if (zip_fread(f, &probe, 1) != 0) ok = false;
    }
    // The message belongs to f, so it must be copied before zip_fclose.
    std::string detail = ok ? "" : zip_file_strerror(f);
    zip_fclose(f);
    if (!ok || got != size) {
        Debug::LogError(where + "entry \"" + std::string(name) + "\" is damaged" +
                        (detail.empty() ? " (size differs from its header)" : " (" + detail + ")"));
        out.clear();
        return false;
    }
    out.resize(static_cast<size_t>(size));
    return true;
}

std::optional<std::vector<uint8_t>> AssetBundle::ReadBytes(std::string_view name) const {
    std::vector<uint8_t> out;
    if (!readInto(name, out)) return std::nullopt;
    return out;
}

std::optional<std::string> AssetBundle::ReadText(std::string_view name) const {
    std::string out;
    if (!readInto(name, out)) return std::nullopt;
    return out;
}

// Ids count up and are not reused, so removing a stale id cannot hit another callback. Register
// while the bundle is loaded: Unload returns at once when zip_ is already null.
int AssetBundle::OnUnload(std::function<void()> callback) {
    int id = nextId_++;
    onUnload_.emplace_back(id, std::move(callback));
    return id;
}

void AssetBundle::RemoveOnUnload(int id) {
    std::erase_if(onUnload_, [id](const auto& p) { return p.first == id; });
}

void AssetBundle::Unload() {
    if (!zip_) return;
    zip_discard(zip_);
    // Cleared before the callbacks run, so they see an unloaded bundle and a nested Unload does
    // nothing.
    zip_ = nullptr;
    // Moved to a local list so that a callback may call OnUnload or RemoveOnUnload without
    // changing the list being walked.
    auto callbacks = std::move(onUnload_);
    onUnload_.clear();
    for (auto& [id, cb] : callbacks)
        if (cb) cb();
}

}  // namespace nf
