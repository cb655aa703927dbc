/*
 * Checks the path of a song file and passes it to whoever listens. HandleFileOption feeds the
 * command-line value into SetPendingPath, which calls the listeners on the spot or, with none
 * subscribed, parks the path in pending_ for Subscribe to deliver.
 */
#include "platform/file_picker.hpp"
#include "engine/core/process_state.hpp"

#include <system_error>

#include "engine/core/log.hpp"

namespace nf::platform {

FilePicker& FilePicker::Main() {
    static FilePicker instance;
    return instance;
}

int FilePicker::Subscribe(OnFileSelected listener) {
    int id = nextId_++;
    listeners_.emplace_back(id, listener);
    // The held path is moved out and cleared before the call, so a listener that subscribes again
    // from its own callback does not set off a second delivery. An empty listener leaves the path
    // held.
    if (pending_ && listener) {
        std::string path = std::move(*pending_);
        pending_.reset();
        listener(path);
    }
    return id;
}

void FilePicker::Unsubscribe(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

bool FilePicker::SetPendingPath(const std::filesystem::path& path) {
    std::error_code ec;
    if (path.empty()) {
        Debug::LogError("file picker: no file given");
        return false;
    }
    auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status)) {
        Debug::LogError("file picker: no such file: " + path.string());
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Debug::LogError("file picker: not a regular file: " + path.string());
        return false;
    }
    // Normalising works on the text alone: "/a/b/../c.ogg" becomes "/a/c.ogg".
    std::string absolute = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) absolute = path.string();
    if (listeners_.empty()) {
        pending_ = absolute;
        return true;
    }
    pending_.reset();
    // Walks a copy, because a listener may subscribe or unsubscribe while it is called, and that
    // would invalidate iterators into listeners_.
    auto listeners = listeners_;
    for (auto& [id, l] : listeners)
        if (l) l(absolute);
    return true;
}

void FilePicker::RequestPick() {
    ++pickRequests_;
    Debug::Log("file picker: drop an audio file on the window, or start the game with its path");
}

// nextId_ keeps counting, so an id from before the reset cannot remove a later listener.
void FilePicker::ResetForTests() {
    listeners_.clear();
    pending_.reset();
    pickRequests_ = 0;
}

int FilePicker::HandleFileOption(const std::vector<std::string>& args, size_t at) {
    if (at >= args.size() || args[at] != "--file") return 0;
    if (at + 1 >= args.size() || args[at + 1].empty()) {
        Debug::LogError("notefall: --file needs the path of an audio file");
        return -1;
    }
    if (!SetPendingPath(args[at + 1])) {   // logs why
        Debug::LogError("notefall: --file " + args[at + 1] + " refused");
        return -1;
    }
    return 2;
}

NF_REGISTER_RESET("platform.file_picker", [] { FilePicker::Main().ResetForTests(); });

}  // namespace nf::platform
