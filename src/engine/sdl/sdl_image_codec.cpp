#include "engine/sdl/sdl_image_codec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Converts any surface to RGBA8 in byte order R, G, B, A.
std::optional<render::Image> FromSurface(SDL_Surface* s, std::string* error) {
    if (!s) return std::nullopt;
    if (s->w <= 0 || s->h <= 0 || s->w > kMaxImageSide || s->h > kMaxImageSide) {
        SetError(error, "image size " + std::to_string(s->w) + "x" + std::to_string(s->h) + " out of range");
        SDL_FreeSurface(s);
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    render::Image img;
    img.width = rgba->w;
    img.height = rgba->h;
    img.rgba.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < img.height; ++y) {
        std::memcpy(img.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(img.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

SDL_Surface* ToSurface(const render::Image& image) {
    if (image.empty() || image.rgba.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch),
                    image.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(image.width) * 4,
                    static_cast<size_t>(image.width) * 4);
    }
    SDL_UnlockSurface(s);
    return s;
}

// An SDL_RWops that appends everything written to a vector.
struct VectorSink {
    std::vector<std::uint8_t>* out;
};

size_t SinkWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
    auto* sink = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
    const auto* p = static_cast<const std::uint8_t*>(ptr);
    sink->out->insert(sink->out->end(), p, p + size * num);
    return num;
}
Sint64 SinkSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(static_cast<VectorSink*>(ctx->hidden.unknown.data1)->out->size());
}
Sint64 SinkSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    Sint64 size = SinkSize(ctx);
    if (whence == RW_SEEK_END && offset == 0) return size;
    if (whence == RW_SEEK_CUR && offset == 0) return size;
    if (whence == RW_SEEK_SET && offset == size) return size;
    return SDL_SetError("seek not supported while encoding");
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SinkClose(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

}  // namespace

std::optional<render::Image> DecodeImage(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty()) {
        SetError(error, "no data");
        return std::nullopt;
    }
    if (bytes.size() > kMaxImageFileBytes) {
        SetError(error, "file of " + std::to_string(bytes.size()) + " bytes is too large");
        return std::nullopt;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        SetError(error, IMG_GetError());
        return std::nullopt;
    }
    return FromSurface(s, error);
}

render::Image DecodeImageOrPlaceholder(std::span<const std::uint8_t> bytes, std::string_view name) {
    std::string error;
    if (auto img = DecodeImage(bytes, &error)) return std::move(*img);
    Debug::LogError("Image '" + std::string(name) + "' could not be loaded: " + error);
    return render::Image::Placeholder();
}

render::Image LoadImageFileOrPlaceholder(const std::string& path) {
    auto bytes = files::ReadFileBytes(path);
    if (!bytes) {
        Debug::LogError("Image '" + path + "' could not be loaded: file not found or unreadable");
        return render::Image::Placeholder();
    }
    return DecodeImageOrPlaceholder(*bytes, path);
}

std::vector<std::uint8_t> EncodePng(const render::Image& image) {
    std::vector<std::uint8_t> out;
    SDL_Surface* s = ToSurface(image);
    if (!s) {
        Debug::LogError("PNG encoding failed: empty or inconsistent image");
        return out;
    }
    VectorSink sink{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        Debug::LogError(std::string("PNG encoding failed: ") + SDL_GetError());
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->hidden.unknown.data1 = &sink;
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        Debug::LogError(std::string("PNG encoding failed: ") + IMG_GetError());
        out.clear();
    }
    return out;
}

bool SavePng(const render::Image& image, const std::string& path) {
    SDL_Surface* s = ToSurface(image);
    if (!s) {
        Debug::LogError("Could not save PNG '" + path + "': empty image");
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        Debug::LogError("Could not save PNG '" + path + "': " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace nf
