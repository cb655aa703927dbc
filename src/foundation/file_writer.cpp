/*
 * Reads, writes and deletes files under the persistent data folder. Each public call first passes
 * its path through Resolve, and touches the disk only with the path that returns. Text and byte
 * writes share one helper, so folder creation, atomic replacement and error reporting are the same
 * for both.
 */
#include "foundation/file_writer.hpp"

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace fs = std::filesystem;

std::optional<fs::path> FileWriter::Resolve(std::string_view path) {
    // An embedded NUL would end the name early in the system call, so the file opened would differ
    // from the path checked.
    if (path.empty() || path.find('\0') != std::string_view::npos) return std::nullopt;
    const fs::path root = fs::absolute(files::PersistentDataPath()).lexically_normal();
    std::string relative;
    if (path.front() == '/') {
        // An absolute path must lie inside the data folder; the joiner checks the rest.
        std::string_view rest = path;
        std::string rootText = root.string();
        while (!rootText.empty() && rootText.back() == '/') rootText.pop_back();
        // Compared as plain text, with trailing slashes already dropped from the root so that the
        // next character can be tested below.
        if (rootText.empty() || rest.substr(0, rootText.size()) != rootText) return std::nullopt;
        rest.remove_prefix(rootText.size());
        // The prefix must end at a folder boundary: with root /data/app, the path /data/app2/x
        // leaves "2/x" and is refused.
        if (!rest.empty() && rest.front() != '/') return std::nullopt;
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        relative = std::string(rest);
    } else {
        relative = std::string(path);
    }
    return files::JoinRooted(root, relative);
}

bool FileWriter::FileExists(std::string_view path) {
    auto full = Resolve(path);
    std::error_code ec;
    return full && fs::is_regular_file(*full, ec);
}

bool FileWriter::DeleteFile(std::string_view path) {
    auto full = Resolve(path);
    if (!full) {
        Debug::LogError("FileWriter: refused path " + std::string(path));
        return false;
    }
    std::error_code ec;
    // A missing file gives false without setting ec, so it is not logged as an error.
    bool removed = fs::remove(*full, ec);
    if (ec) Debug::LogError("FileWriter: cannot delete " + full->string() + ": " + ec.message());
    return removed;
}

std::optional<std::string> FileWriter::ReadTextFile(std::string_view path) {
    auto full = Resolve(path);
    if (!full) {
        Debug::LogError("FileWriter: refused path " + std::string(path));
        return std::nullopt;
    }
    return files::ReadFileText(*full);
}

std::optional<std::vector<uint8_t>> FileWriter::ReadBytesFile(std::string_view path) {
    auto full = Resolve(path);
    if (!full) {
        Debug::LogError("FileWriter: refused path " + std::string(path));
        return std::nullopt;
    }
    return files::ReadFileBytes(*full);
}

namespace {
std::string Write(std::string_view path, const void* data, size_t size) {
    Debug::Log(path);
    // Resolved before any folder is made, so a refused path leaves nothing on disk.
    auto full = FileWriter::Resolve(path);
    if (!full) {
        Debug::LogError("FileWriter: refused path " + std::string(path));
        return "";
    }
    std::error_code ec;
    if (!fs::is_directory(*full, ec)) {
        Debug::Log("Create directory: " + full->string());
        fs::create_directories(full->parent_path(), ec);
        if (ec) {
            Debug::LogError("FileWriter: cannot create the folder of " + full->string() + ": " + ec.message());
            return "";
        }
    }
    if (!files::WriteFileAtomic(*full, data, size)) return "";
    // Hands back the caller's own spelling, not the resolved path. It cannot be "" here, since
    // Resolve refuses an empty path, so "" stays an unambiguous sign of failure.
    return std::string(path);
}
}  // namespace

std::string FileWriter::WriteTextFile(std::string_view path, std::string_view text) {
    return Write(path, text.data(), text.size());
}

std::string FileWriter::WriteBytesFile(std::string_view path, std::span<const uint8_t> data) {
    return Write(path, data.data(), data.size());
}

}  // namespace nf
