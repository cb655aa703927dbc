// Fuzz target: image and sprite-sheet loading. The first byte picks the reader:
// even: the rest is an image file (PNG, SVG, ...) decoded by the SDL codec and made a
// texture; odd: the rest is a sprite sheet's JSON, loaded from a content folder holding a
// small image beside it. Images are never larger than the side limit, and a bad one is the
// placeholder.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/gfx/sprite_asset.hpp"
#include "engine/gfx/texture.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/store/files.hpp"

// Images up to the side limit are hundreds of MB each: a small quarantine keeps freed
// rasters from piling up towards the fuzzer's memory limit.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=32"; }

namespace {

namespace fs = std::filesystem;

// A 4x4 SVG the sheets can name.
constexpr const char* kSheetImage =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></svg>";

struct Setup {
    fs::path content;
    Setup() {
        nf::Debug::SetStderrEnabled(false);
        nf::InstallSdlImageCodec();
        nf::RegisterSpriteLoaders();
        content = fs::temp_directory_path() / ("nf_image_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(content / "Sheets");
        std::ofstream(content / "Sheets" / "dot.svg") << kSheetImage;
        nf::files::SetContentPath(content);
    }
};

void CheckImage(const nf::render::Image& img) {
    if (img.width <= 0 || img.height <= 0 || img.width > nf::kMaxImageSide || img.height > nf::kMaxImageSide)
        __builtin_trap();
    if (img.rgba.size() != size_t(img.width) * size_t(img.height) * 4) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if ((data[0] & 1) == 0) {
        std::string error;
        auto img = nf::DecodeImage(rest, &error);
        if (img) CheckImage(*img);
        else if (error.empty()) __builtin_trap();
        auto texture = nf::Texture2D::FromBytes(rest, "fuzz");
        CheckImage(texture->image());
        if (bool(img) == texture->isPlaceholder()) __builtin_trap();
        return 0;
    }
    {
        std::ofstream out(setup.content / "Sheets" / "fuzz.sheet.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(rest.data()), std::streamsize(rest.size()));
    }
    if (auto sheet = nf::Resources::Load<nf::SpriteSheet>("Sheets/fuzz"); sheet && sheet->texture) {
        CheckImage(sheet->texture->image());
        for (const auto& frame : sheet->frames)
            if (!frame || frame->texture != sheet->texture) __builtin_trap();
    }
    nf::Resources::UnloadUnusedAssets();  // the next input is read afresh
    return 0;
}
