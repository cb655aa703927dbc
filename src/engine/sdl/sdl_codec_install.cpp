/*
 * Wraps DecodeImage and EncodePng in lambdas and registers them with the render layer, which then
 * reaches SDL2_image through those two callbacks.
 */
#include "engine/sdl/sdl_codec_install.hpp"

#include "engine/render/active_backend.hpp"
#include "engine/sdl/sdl_image_codec.hpp"

namespace nf {

void InstallSdlImageCodec() {
    render::ImageCodec c;
    c.decode = [](std::span<const std::uint8_t> bytes, std::string* error) { return DecodeImage(bytes, error); };
    c.encodePng = [](const render::Image& image) { return EncodePng(image); };
    render::SetImageCodec(std::move(c));
}

}  // namespace nf
