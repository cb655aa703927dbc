// Fuzz target: reads arbitrary bytes as a sprite atlas over a small texture and builds its
// frame sprites; every kept frame must have finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.hpp"
#include "engine/gfx/texture.hpp"
#include "shell/jmb_sprite_converter.hpp"

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    static const auto texture =
        nf::Texture2D::FromImage(nf::render::Image::Filled(64, 64, {255, 255, 255, 255}), "fuzz");
    const auto sprites = nf::JmbSpriteConverter::Convert(texture, text, "fuzz.xml");
    if (!sprites) return 0;
    for (const auto& s : *sprites)
        if (!std::isfinite(s->rect.x) || !std::isfinite(s->rect.y) || !std::isfinite(s->rect.w) ||
            !std::isfinite(s->rect.h))
            std::abort();
    return 0;
}
