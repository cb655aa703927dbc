#pragma once
// Link opener: store pages, social pages and promoted games open in the system's browser
// or store application.
//
// Allowed links:
//   - "https://" + a host ([A-Za-z0-9.-], optional ":port") + an optional path/query/fragment;
//     this covers store pages such as "https://play.google.com/store/apps/details?id=...";
//   - "market://" + a non-empty rest (the store application's own links, "market://details?id=...").
// Scheme letters may be in any case. Everything else is refused with a log line: other schemes
// ("http:", "javascript:", "file:", "intent:", ...), control characters, spaces, bytes outside
// printable ASCII, and the shell metacharacters ; | ` $ < > \ " ' { } ^. '&', '(', ')', '!',
// '*', '+', ',' and '=' stay allowed: query strings need them, and the link is passed as one
// argument, never through a shell.
//
// The desktop opener runs "xdg-open <url>" with posix_spawnp and an argument vector; the
// spawner is replaceable so tests never start a process.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nf::platform {

// Empty when the link is allowed, else why it is refused.
std::string LinkRefusal(std::string_view url);
inline bool IsAllowedLink(std::string_view url) { return LinkRefusal(url).empty(); }

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    // True when the link was handed to the system; false (with a log line) when refused or
    // when the system could not be asked.
    virtual bool Open(std::string_view url) = 0;
};

// Runs argv[0] with the given arguments; true when the process was started.
using Spawner = std::function<bool(const std::vector<std::string>& argv)>;

// posix_spawnp, no shell; finished children are reaped on later calls.
Spawner PosixSpawner();

class DesktopLinkOpener final : public LinkOpener {
public:
    explicit DesktopLinkOpener(Spawner spawner = PosixSpawner());
    bool Open(std::string_view url) override;

private:
    Spawner spawner_;
};

// Applies the same rules and records instead of opening.
class RecordingLinkOpener final : public LinkOpener {
public:
    bool Open(std::string_view url) override;
    std::vector<std::string> opened;
    std::vector<std::string> refused;
};

}  // namespace nf::platform
