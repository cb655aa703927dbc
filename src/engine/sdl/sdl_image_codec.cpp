/*
 * Turns encoded image bytes into tightly packed RGBA8 pixels and back through SDL surfaces.
 * Decoding goes from cheap to costly: file size, the size the header declares, then the decoder,
 * and last the size of the surface it produced. SVG takes its own path because its pixel size is
 * chosen here instead of being stored in the file. Encoding copies the pixels to a surface and
 * saves it either to a path or to a vector posing as an SDL stream. Surfaces and streams are
 * released by hand on each way out.
 */
#include "engine/sdl/sdl_image_codec.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/sdl/svg_size.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Converts any surface to RGBA8 in byte order R, G, B, A.
std::optional<render::Image> FromSurface(SDL_Surface* s, std::string* error) {
    // Takes ownership of the surface and frees it on success and failure alike. A null surface
    // returns without touching *error.
    if (!s) return std::nullopt;
    // Catches formats whose header DeclaredSize does not read, and keeps the buffer at or below
    // 8192 x 8192 x 4 bytes.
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
        // Copied row by row because a surface's pitch may include padding after the pixels, while
        // the image's rows follow each other directly.
        std::memcpy(img.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(img.width) * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(img.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return img;
}

SDL_Surface* ToSurface(const render::Image& image) {
    // The pixel buffer must cover width x height x 4 bytes, or the row copies below would read
    // past its end. A null result covers this case and a failed allocation; otherwise the caller
    // frees the surface.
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
    // SDL expects the number of objects written, not bytes; the insert either takes them all or
    // throws.
    return num;
}
Sint64 SinkSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(static_cast<VectorSink*>(ctx->hidden.unknown.data1)->out->size());
}
Sint64 SinkSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    Sint64 size = SinkSize(ctx);
    // The sink can only append, so its position always equals its size. Seeks that ask for the
    // position or stay at the end succeed with that size, and others fail.
    if (whence == RW_SEEK_END && offset == 0) return size;
    if (whence == RW_SEEK_CUR && offset == 0) return size;
    if (whence == RW_SEEK_SET && offset == size) return size;
    return SDL_SetError("seek not supported while encoding");
}
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SinkClose(SDL_RWops* ctx) {
    // Frees the stream object alone; the vector it wrote to belongs to EncodePng.
    SDL_FreeRW(ctx);
    return 0;
}

// Reads a big-endian number, as PNG stores them: bytes 00 00 01 00 give 256.
std::uint32_t Be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint32_t Le16(const std::uint8_t* p) { return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8); }

// Width and height a file's header declares, for the formats whose header says it plainly.
// Lets a hostile header be refused before the decoder allocates for it.
std::optional<std::pair<double, double>> DeclaredSize(std::span<const std::uint8_t> b) {
    const std::uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // IHDR must be a PNG's first chunk, with the width at byte 16 and the height at byte 20, hence
    // the minimum of 24 bytes.
    if (b.size() >= 24 && std::memcmp(b.data(), pngSig, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0)
        return std::pair<double, double>{Be32(b.data() + 16), Be32(b.data() + 20)};
    if (b.size() >= 10 && (std::memcmp(b.data(), "GIF87a", 6) == 0 || std::memcmp(b.data(), "GIF89a", 6) == 0))
        return std::pair<double, double>{Le16(b.data() + 6), Le16(b.data() + 8)};
    if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        auto le32 = [&](size_t o) {
            return static_cast<std::int32_t>(Le16(b.data() + o) | (Le16(b.data() + o + 2) << 16));
        };
        // A BMP stored top row first has a negative height, so -480 counts as 480. Converting to
        // double before taking the absolute value keeps the lowest 32-bit integer from
        // overflowing.
        return std::pair<double, double>{std::fabs(double(le32(18))), std::fabs(double(le32(22)))};
    }
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // JPEG: walk the markers to the first start-of-frame.
        size_t i = 2;
        // Nine bytes must follow position i, enough to read a start-of-frame segment up to its
        // width.
        while (i + 9 < b.size()) {
            if (b[i] != 0xFF) return std::nullopt;
            std::uint8_t m = b[i + 1];
            size_t len = (size_t(b[i + 2]) << 8) | b[i + 3];
            // C4, C8 and CC lie inside the start-of-frame range but mark other segments, so they
            // carry no image size.
            bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
            // JPEG puts the height before the width, so the later pair of bytes is returned first.
            if (sof) return std::pair<double, double>{double((b[i + 7] << 8) | b[i + 8]), double((b[i + 5] << 8) | b[i + 6])};
            // The length counts its own two bytes, so a smaller value is malformed. The step adds
            // two for the marker: from i = 2 with length 16, the next marker is at 20.
            if (len < 2) return std::nullopt;
            i += 2 + len;
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool WithinLimit(double width, double height, std::string* error) {
    // The limit is inclusive: 8192 passes and 8193 is refused. Comparing doubles lets oversized
    // SVG dimensions be judged before they are cast to int.
    if (width <= kMaxImageSide && height <= kMaxImageSide) return true;
    SetError(error, "declared size " + std::to_string(static_cast<long long>(width)) + "x" +
                        std::to_string(static_cast<long long>(height)) + " exceeds the limit of " +
                        std::to_string(kMaxImageSide) + " pixels");
    return false;
}

// Markup (after an optional byte-order mark and white space): SDL's own SVG test looks for
// "<svg" in the first 4 KB only, and a longer prologue must not skip the size check.
bool LooksLikeXml(std::span<const std::uint8_t> b) {
    size_t i = b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
    while (i < b.size() && std::isspace(b[i])) ++i;
    return i < b.size() && b[i] == '<';
}

// SVG: the parsed document's size is checked, then the rasteriser is told that size, so
// whatever it reads itself it never draws more pixels than were checked.
SDL_Surface* RasteriseSvg(std::span<const std::uint8_t> bytes, SDL_RWops* rw, std::string* error) {
    auto size = ReadSvgSize(bytes, error);
    if (!size || !WithinLimit(size->width, size->height, error)) return nullptr;
    // Fractions round up so that no edge is cut off, and a side is at least one pixel: 100.2
    // becomes 101 and 0 becomes 1.
    const int w = std::max(1, static_cast<int>(std::ceil(size->width)));
    const int h = std::max(1, static_cast<int>(std::ceil(size->height)));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, w, h);
    if (!s) SetError(error, IMG_GetError());
    return s;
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
    // A format DeclaredSize does not recognise gives nullopt and passes on to the decoder; its
    // size is then checked in FromSurface.
    if (auto declared = DeclaredSize(bytes); declared && !WithinLimit(declared->first, declared->second, error))
        return std::nullopt;
    // The 64 MiB limit above guarantees that the length fits an int. The stream reads the caller's
    // bytes in place, so they must stay valid until decoding ends.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        SetError(error, SDL_GetError());
        return std::nullopt;
    }
    SDL_Surface* s = nullptr;
    if (IMG_isSVG(rw) || LooksLikeXml(bytes)) {
        s = RasteriseSvg(bytes, rw, error);
        // The sized SVG loader leaves the stream open, so it is closed here before the result is
        // examined. In the other branch the 1 passed to IMG_Load_RW makes the loader close it,
        // even on failure.
        SDL_RWclose(rw);
        if (!s) return std::nullopt;
    } else {
        s = IMG_Load_RW(rw, 1);
        if (!s) {
            SetError(error, IMG_GetError());
            return std::nullopt;
        }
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
    // The stream holds a pointer to this local, which holds a pointer to out; both outlive the
    // save call, which closes the stream.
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
    // The 1 closes the stream through SinkClose, which frees rw, so rw must not be used after this
    // call.
    int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        Debug::LogError(std::string("PNG encoding failed: ") + IMG_GetError());
        // Drops bytes written before the failure, so callers see either a complete PNG or an empty
        // vector.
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
