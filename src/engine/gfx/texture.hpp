#pragma once
// A texture as a shared asset: RGBA pixels kept on the CPU plus an id on the active render
// backend (render/active_backend.hpp). The id is made on first use and re-made whenever the
// active backend changed since (headless -> window -> headless), so a texture never points
// at a dead backend. Pixels stay available for re-upload and PNG encoding.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/render/image.hpp"
#include "engine/render/types.hpp"

namespace nf {

class Texture2D {
public:
    // An empty image becomes the placeholder.
    static std::shared_ptr<Texture2D> FromImage(render::Image image, std::string name = {});
    // PNG/SVG bytes, through the installed codec (size-checked); a bad image gives the
    // placeholder with a log line naming `name`.
    static std::shared_ptr<Texture2D> FromBytes(std::span<const std::uint8_t> bytes, std::string name);
    // A 4x4 white texture shared by untextured quads (particles, solid sprites).
    static const std::shared_ptr<Texture2D>& White();

    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // The id on the active backend (created or re-created as needed). Never kNoTexture.
    render::TextureId id();
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    const render::Image& image() const { return image_; }
    bool isPlaceholder() const { return placeholder_; }
    // Replaces the pixels (an empty image becomes the placeholder) and re-uploads.
    void SetImage(render::Image image);
    // PNG bytes of the pixels; empty when no codec is installed.
    std::vector<std::uint8_t> EncodeToPNG() const;

    std::string name;

    // Textures alive right now (leak checks in tests).
    static int LiveCount();

private:
    Texture2D() = default;
    render::Image image_;
    bool placeholder_ = false;
    render::TextureId id_ = render::kNoTexture;
    std::uint64_t generation_ = 0;
};

}  // namespace nf
