/*
 * Joins folder and id, and returns the path only when both the id check and the rooted join accept
 * it.
 */
#include "foundation/resource_ids.hpp"

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {

std::optional<std::string> ResourcePathForId(std::string_view folder, std::string_view id) {
    std::string path(folder);
    path += id;
    if (!files::IsSafeFileId(id) || !files::JoinRooted(files::ContentPath(), path)) {
        Debug::LogError(std::string(folder) + ": id \"" + std::string(id) + "\" is not a safe file name; not loaded");
        return std::nullopt;
    }
    // Still relative: the rooted join served only as a test.
    return path;
}

}  // namespace nf
