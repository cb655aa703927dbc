/*
 * Keeps the pixels of a texture in memory and uploads them when an id is first asked for. The
 * stored generation ties that id to one backend, so id, SetImage and the destructor compare it
 * before trusting the id. Empty or short images are replaced by a placeholder on creation.
 */
#include "engine/gfx/texture.hpp"

#include "engine/render/active_backend.hpp"

namespace nf {
namespace {
// Counts Texture2D objects, whether or not they were uploaded.
int g_live = 0;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(render::Image image, std::string name) {
    std::shared_ptr<Texture2D> t(new Texture2D());
    ++g_live;
    t->name = std::move(name);
    // Four bytes per pixel: 100 x 100 needs 40000. The casts come before the multiplication so
    // large sizes do not overflow int.
    if (image.empty() ||
        image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        t->image_ = render::Image::Placeholder();
        t->placeholder_ = true;
    } else {
        t->image_ = std::move(image);
    }
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromBytes(std::span<const std::uint8_t> bytes, std::string name) {
    bool placeholder = false;
    render::Image img = render::DecodeOrPlaceholder(bytes, name, &placeholder);
    auto t = FromImage(std::move(img), std::move(name));
    // A decoder's placeholder is a valid image to FromImage, so its flag is merged in here.
    t->placeholder_ = t->placeholder_ || placeholder;
    return t;
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> w = FromImage(render::Image::Filled(4, 4, {255, 255, 255, 255}), "white");
    return w;
}

Texture2D::~Texture2D() {
    --g_live;
    // An id from an earlier backend is not passed to the current one, where it could name another
    // texture.
    if (id_ != render::kNoTexture && generation_ == render::BackendGeneration())
        render::ActiveBackend().DestroyTexture(id_);
}

render::TextureId Texture2D::id() {
    if (id_ == render::kNoTexture || generation_ != render::BackendGeneration()) {
        id_ = render::ActiveBackend().CreateTexture(image_);
        generation_ = render::BackendGeneration();
    }
    return id_;
}

void Texture2D::SetImage(render::Image image) {
    placeholder_ = image.empty();
    image_ = placeholder_ ? render::Image::Placeholder() : std::move(image);
    // Updates in place, so ids already handed out stay valid; without a current upload, the next
    // id() call sends the new pixels.
    if (id_ != render::kNoTexture && generation_ == render::BackendGeneration())
        render::ActiveBackend().UpdateTexture(id_, image_);
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    const auto& c = render::GetImageCodec();
    return c.encodePng ? c.encodePng(image_) : std::vector<std::uint8_t>{};
}

int Texture2D::LiveCount() { return g_live; }

}  // namespace nf
