/*
 * Downloads an image and makes a texture of it by giving the generic DownloadDecoded a callback
 * that decodes the bytes.
 */
#include "engine/sdl/texture_download.hpp"

#include "engine/core/log.hpp"
#include "engine/sdl/sdl_image_codec.hpp"

namespace nf::web {

std::shared_ptr<TextureDownload> DownloadTexture(std::string url, TextureDownload::OnLoaded onLoaded) {
    TextureDownload::Decoder decode = [](std::span<const uint8_t> bytes, const std::string& name) -> std::shared_ptr<Texture2D> {
        std::string error;
        auto image = DecodeImage(bytes, &error);
        // The reason is logged here because the callback's return value can carry only a texture
        // or null.
        if (!image) {
            Debug::LogError("Image '" + name + "' could not be decoded: " + error);
            return nullptr;
        }
        return Texture2D::FromImage(std::move(*image), name);
    };
    return DownloadDecoded<Texture2D>(std::move(url), "Texture", std::move(decode), std::move(onLoaded));
}

}  // namespace nf::web
