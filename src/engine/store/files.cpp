/*
 * Finds the game's data and content folders, checks names before they become paths, and reads and
 * writes whole files. The two folder paths are shared state under one mutex: each is worked out on
 * first use unless a setter has stored one before. The name checks work on text alone, while the
 * read and write functions take a path as given and leave such checks to the caller. Reads report
 * failure through an empty optional, writes through false and a log line.
 */
#include "engine/store/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

#include "engine/core/log.hpp"

namespace nf::files {
namespace {

// Guards both cached paths. The getters return copies, so a caller's path stays valid when a
// setter replaces the stored one.
std::mutex g_mutex;
std::optional<fs::path> g_dataPath;
std::optional<fs::path> g_contentPath;

// A variable that is set but empty counts as unset. With only HOME=/home/u the result is
// /home/u/.local/share/notefall. Called with g_mutex held, so it must not lock it.
fs::path defaultDataPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "notefall";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "notefall";
    return fs::temp_directory_path() / "notefall";
}

}  // namespace

fs::path PersistentDataPath() {
    std::lock_guard lock(g_mutex);
    if (!g_dataPath) g_dataPath = defaultDataPath();
    return *g_dataPath;
}

void SetPersistentDataPath(const fs::path& path) {
    std::lock_guard lock(g_mutex);
    g_dataPath = path;
}

fs::path ContentPath() {
    std::lock_guard lock(g_mutex);
    if (!g_contentPath) {
        // The environment variable is read only while no path is stored; the fallback folder is
        // fixed at build time.
        if (const char* env = std::getenv("NOTEFALL_CONTENT"); env && *env)
            g_contentPath = fs::path(env);
        else
            g_contentPath = fs::path(NF_SOURCE_CONTENT_DIR);
    }
    return *g_contentPath;
}

void SetContentPath(const fs::path& path) {
    std::lock_guard lock(g_mutex);
    g_contentPath = path;
}

// Builds the path part by part, dropping empty and "." parts: "a//./b" under /r gives /r/a/b. A
// ".." is refused even where it would stay inside, as in "a/../b", and a name with no real part,
// such as ".", gives nothing.
std::optional<fs::path> JoinRooted(const fs::path& root, std::string_view relative) {
    if (relative.empty()) return std::nullopt;
    if (relative.front() == '/') return std::nullopt;
    if (relative.find('\0') != std::string_view::npos) return std::nullopt;
    if (relative.find('\\') != std::string_view::npos) return std::nullopt;
    fs::path out = root;
    size_t start = 0;
    bool any = false;
    while (start <= relative.size()) {
        size_t end = relative.find('/', start);
        if (end == std::string_view::npos) end = relative.size();
        std::string_view part = relative.substr(start, end - start);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") {
            // Applies to each part, not just the first: "x/c:/y" is refused, while "note:1" passes
            // because its colon is not the second character.
            if (part.find(':') != std::string_view::npos && part.size() >= 2 && part[1] == ':')
                return std::nullopt;  // drive-letter style
            // A part holds no slash, so it cannot be absolute, and /= appends it instead of
            // replacing the root.
            out /= fs::path(std::string(part));
            any = true;
        }
        start = end + 1;
    }
    if (!any) return std::nullopt;
    // Final lexical check: the result must stay strictly inside root.
    auto normRoot = root.lexically_normal();
    auto normOut = out.lexically_normal();
    auto rel = normOut.lexically_relative(normRoot);
    if (rel.empty() || *rel.begin() == "..") return std::nullopt;
    return out;
}

bool IsSafeFileId(std::string_view id) {
    // Refusing a leading dot rules out ".", ".." and hidden files. No slash is in the allowed set,
    // so an id is always a single path part.
    if (id.empty() || id.size() > 128 || id.front() == '.') return false;
    for (char c : id) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::vector<uint8_t>> ReadFileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
}

std::optional<std::string> ReadFileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file sets the fail bit on ss, not on in, so it comes back as an empty string
    // instead of a failure.
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

std::optional<std::string> ReadFileText(const fs::path& path, std::string* reason, size_t maxBytes) {
    auto fail = [&](std::string why) -> std::optional<std::string> {
        if (reason) *reason = std::move(why);
        return std::nullopt;
    };
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    // Closes the descriptor on every return below. The error text is built before that, so close
    // cannot change the errno it is made from.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail(std::strerror(errno));
    // Opening a folder for reading succeeds, so it has to be caught here.
    if (S_ISDIR(st.st_mode)) return fail(std::strerror(EISDIR));
    // Lets an oversized file fail before any of it is read. The shift by 20 turns bytes into whole
    // MiB, rounded down.
    if (S_ISREG(st.st_mode) && static_cast<uint64_t>(st.st_size) > maxBytes)
        return fail("larger than the " + std::to_string(maxBytes >> 20) + " MB cap (" +
                    std::to_string(static_cast<uint64_t>(st.st_size) >> 20) + " MB)");
    std::string text;
    if (S_ISREG(st.st_mode)) text.reserve(static_cast<size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        // Covers what the size check cannot: pipes and devices, which have no useful size, and
        // files that grow during the read. Exactly maxBytes is still accepted.
        if (text.size() + static_cast<size_t>(n) > maxBytes)
            return fail("larger than the " + std::to_string(maxBytes >> 20) + " MB cap");
        text.append(buf, static_cast<size_t>(n));
    }
    return text;
}

// Writes a temporary file and renames it over the target, so a reader sees either the old content
// or the new, not a partial file. A size of 0 produces an empty file.
bool WriteFileAtomic(const fs::path& path, const void* data, size_t size) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (ec) {
        Debug::LogError("cannot create folder " + path.parent_path().string() + ": " + ec.message());
        return false;
    }
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    fs::path tmp = path;
    // The temporary name sits in the target's folder because rename cannot cross file systems. The
    // random suffix keeps concurrent writers of one path apart.
    tmp += ".tmp" + std::to_string(rng() % 1000000000ULL);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Debug::LogError("cannot write " + tmp.string() + ": " + std::strerror(errno));
        return false;
    }
    const auto* p = static_cast<const uint8_t*>(data);
    size_t left = size;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            Debug::LogError("cannot write " + tmp.string() + ": " + std::strerror(errno));
            ::close(fd);
            ::unlink(tmp.c_str());
            return false;
        }
        // write may take fewer bytes than asked, so the loop carries on from where it stopped.
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data has to reach the disk before the rename; otherwise a power cut could leave the
    // final name on incomplete content.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Debug::LogError("cannot flush " + tmp.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        Debug::LogError("cannot replace " + path.string() + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool WriteFileAtomic(const fs::path& path, std::string_view text) {
    return WriteFileAtomic(path, text.data(), text.size());
}

}  // namespace nf::files
