#pragma once
// Textures from an address: the bytes are decoded with SDL2_image (PNG, SVG, ...) and become a
// Texture2D on the active backend.
//
//   auto d = nf::web::DownloadTexture(url);            // an AsyncOperation
//   co_yield d;
//   if (auto tex = d->result()) image->SetSprite(nf::Sprite::Create(tex)->ForDraw(), "cover");
//
// Outcomes as every decoded download (web_download.hpp), kind "Texture": a body that is no
// image logs "Image '<name>' could not be decoded: <reason>", then
// "Texture download failed: <url> could not be decoded", and the result is null.
#include <memory>
#include <string>

#include "engine/gfx/texture.hpp"
#include "engine/web/web_download.hpp"

namespace nf::web {

using TextureDownload = DecodedDownload<Texture2D>;

std::shared_ptr<TextureDownload> DownloadTexture(std::string url, TextureDownload::OnLoaded onLoaded = {});

}  // namespace nf::web
