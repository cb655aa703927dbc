/*
 * Answers texture and font requests from maps of sizes and ids, with no pixels kept. Frames are
 * recorded as sorted copies of the commands, which stay readable until the next BeginFrame.
 */
#include "engine/render/backend.hpp"

namespace nf::render {

TextureId HeadlessBackend::CreateTexture(const Image& image) {
    TextureId id = next_++;
    // The entry must exist first, because UpdateTexture refuses unknown ids.
    textures_[id] = {0, 0};
    UpdateTexture(id, image);
    return id;
}

bool HeadlessBackend::UpdateTexture(TextureId id, const Image& image) {
    auto it = textures_.find(id);
    if (it == textures_.end()) return false;
    it->second = image.empty() ? glm::ivec2{32, 32} : glm::ivec2{image.width, image.height};
    return true;
}

void HeadlessBackend::DestroyTexture(TextureId id) { textures_.erase(id); }

glm::ivec2 HeadlessBackend::TextureSize(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? glm::ivec2{0, 0} : it->second;
}

FontId HeadlessBackend::LoadFont(const std::string& path) {
    // A known path keeps its first id; new paths get 1, 2 and so on, leaving 0 free.
    auto [it, added] = fonts_.emplace(path, nextFont_);
    if (added) ++nextFont_;
    return it->second;
}

void HeadlessBackend::BeginFrame(Color clear) {
    clear_ = clear;
    frame_.clear();
}

void HeadlessBackend::Draw(DrawList& list) {
    list.Sort();
    // Each list is sorted alone, so a second Draw follows the first whatever its layers.
    frame_.insert(frame_.end(), list.commands().begin(), list.commands().end());
}

}  // namespace nf::render
