#pragma once
// Image files to pixels and back, through SDL2_image. Works without a window.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/image.hpp"

namespace nf {

// Largest encoded file and decoded size accepted (a corrupt or hostile header cannot make us
// allocate more than this).
inline constexpr size_t kMaxImageFileBytes = 64u * 1024u * 1024u;
inline constexpr int kMaxImageSide = 8192;

// PNG, SVG (and whatever else SDL2_image knows) from bytes. Raster headers and the parsed
// SVG document are size-checked before anything is decoded. On failure returns nullopt and
// sets *error.
std::optional<render::Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// As DecodeImage, but never fails: a missing or corrupt image logs
// "Image '<name>' could not be loaded: <reason>" and gives the magenta/black placeholder.
render::Image DecodeImageOrPlaceholder(std::span<const std::uint8_t> bytes, std::string_view name);
render::Image LoadImageFileOrPlaceholder(const std::string& path);

// PNG bytes of an image; empty on failure (logged).
std::vector<std::uint8_t> EncodePng(const render::Image& image);
// Writes a PNG file; false (logged) on failure.
bool SavePng(const render::Image& image, const std::string& path);

}  // namespace nf
