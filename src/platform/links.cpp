/*
 * Decides whether a link may be opened and, if so, starts the desktop's opener with it. Both
 * openers ask LinkRefusal first and treat an empty answer as permission; one then calls its
 * spawner, the other only records the link. The POSIX spawner does not wait for the process it
 * starts, so it keeps the process ids and collects finished ones on later calls.
 */
#include "platform/links.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/core/log.hpp"

extern char** environ;

namespace nf::platform {
namespace {

constexpr size_t kMaxLinkLength = 4096;

// Only s is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// Shows a refused link in the log without letting it break the line.
std::string printable(std::string_view url) {
    std::string out;
    // At most 200 bytes are shown, each unprintable one as an escape: a newline becomes \x0a, so a
    // refused link cannot start a log line of its own.
    for (unsigned char c : url.substr(0, 200)) {
        if (c < 0x20 || c >= 0x7f) {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

}  // namespace

std::string LinkRefusal(std::string_view url) {
    if (url.empty()) return "empty link";
    if (url.size() > kMaxLinkLength) return "link too long";
    for (unsigned char c : url) {
        // This test must come before strchr, which would also match a zero byte against the end of
        // its list.
        if (c <= 0x20 || c >= 0x7f) return "link holds a space, a control character or a non-ASCII byte";
        if (std::strchr(";|`$<>\\\"'{}^", c)) return std::string("link holds the character '") + static_cast<char>(c) + "'";
    }
    if (startsWithNoCase(url, "market://")) {
        if (url.size() == 9) return "store link without a target";
        return {};
    }
    if (!startsWithNoCase(url, "https://")) return "only https and store links are opened";
    std::string_view rest = url.substr(8);
    // For a rest of "host:443/a" end is 8, the authority is "host:443" and it splits into host
    // "host" and port "443". Without a delimiter end is npos and the whole rest is the authority.
    size_t end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, end);
    std::string_view host = authority;
    if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5) return "bad port";
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return "bad port";
    }
    if (host.empty()) return "link without a host";
    if (!std::isalnum(static_cast<unsigned char>(host.front()))) return "bad host";
    // This also turns away user names before the host, since '@' is not in the accepted set.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') return "bad host";
    return {};
}

Spawner PosixSpawner() {
    return [](const std::vector<std::string>& args) -> bool {
        // These statics belong to the lambda's body, so every spawner returned here shares one
        // list of children, guarded by the mutex.
        static std::mutex mutex;
        static std::vector<pid_t> children;
        std::lock_guard lock(mutex);
        // Reap openers that have finished since the last call.
        std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
        if (args.empty()) return false;
        std::vector<char*> argv;
        // The pointers borrow from args, which outlives the spawn call. The list must end with a
        // null pointer.
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        int rc = ::posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
        if (rc != 0) {
            // posix_spawnp returns the error number itself, so the message is built from rc and
            // not from errno.
            Debug::LogError(std::string("link opener: cannot start ") + args[0] + ": " + std::strerror(rc));
            return false;
        }
        children.push_back(pid);
        return true;
    };
}

DesktopLinkOpener::DesktopLinkOpener(Spawner spawner) : spawner_(std::move(spawner)) {}

bool DesktopLinkOpener::Open(std::string_view url) {
    std::string why = LinkRefusal(url);
    if (!why.empty()) {
        Debug::LogError("link opener: refused \"" + printable(url) + "\": " + why);
        return false;
    }
    // The link can be logged as it stands, because LinkRefusal has ruled out control and non-ASCII
    // bytes.
    Debug::Log("link opener: opening " + std::string(url));
    // An empty spawner would throw when called, so it is tested first and gives false.
    return spawner_ && spawner_({"xdg-open", std::string(url)});
}

bool RecordingLinkOpener::Open(std::string_view url) {
    std::string why = LinkRefusal(url);
    if (!why.empty()) {
        Debug::LogError("link opener: refused \"" + printable(url) + "\": " + why);
        refused.emplace_back(url);
        return false;
    }
    opened.emplace_back(url);
    return true;
}

}  // namespace nf::platform
