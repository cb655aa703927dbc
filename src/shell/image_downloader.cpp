/*
 * Resolves a name inside the persistent data folder after dropping leading slashes; folders and
 * file system errors both give false.
 */
#include "shell/image_downloader.hpp"

#include <system_error>

#include "engine/store/files.hpp"

namespace nf {

bool ImageDownloader::isFileExist(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    auto path = files::JoinRooted(files::PersistentDataPath(), name);
    if (!path) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(*path, ec);
}

}  // namespace nf
