#pragma once
// File picker for the player's own songs. On desktop a file arrives as a path on the
// command line or as a file dropped on the window; the backend hands it to SetPendingPath.
//
// - SetPendingPath checks the path names an existing regular file (symbolic links are
//   followed); otherwise it logs the reason and returns false, and nothing is delivered.
// - Subscribers get OnFileSelected(absolute path) at once. A path set while nobody listens
//   (the command line is read before the menu exists) is held and handed to the next
//   subscriber when it subscribes; a newer path replaces a held one.
// - RequestPick() is what the game's "choose a file" button calls; on desktop it only tells
//   the player to drop a file on the window.
// Main thread only.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nf::platform {

class FilePicker {
public:
    using OnFileSelected = std::function<void(const std::string& path)>;

    static FilePicker& Main();

    int Subscribe(OnFileSelected listener);
    void Unsubscribe(int id);

    bool SetPendingPath(const std::filesystem::path& path);
    std::optional<std::string> Pending() const { return pending_; }

    void RequestPick();
    int PickRequests() const { return pickRequests_; }

    void ResetForTests();

    // The "--file PATH" command-line option at args[at]: hands PATH to SetPendingPath (held
    // until the song menu subscribes after start-up). Returns the arguments used: 0 when
    // args[at] is not "--file", 2 when the path was taken, -1 (logged) when the value is
    // missing or the file is refused.
    int HandleFileOption(const std::vector<std::string>& args, size_t at);
    static constexpr const char* kFileOptionHelp = "  --file PATH         open this audio file as the player's own song\n";

private:
    std::vector<std::pair<int, OnFileSelected>> listeners_;
    std::optional<std::string> pending_;
    int nextId_ = 1;
    int pickRequests_ = 0;
};

}  // namespace nf::platform
