/*
 * Holds the backend pointer and the image codec that rendering code shares. While the pointer is
 * null, ActiveBackend falls back to a headless instance built on first use. Decoding turns a
 * missing codec or a failed decode into a logged placeholder.
 */
#include "engine/render/active_backend.hpp"

#include "engine/core/log.hpp"

namespace nf::render {
namespace {
RenderBackend* g_backend = nullptr;
std::uint64_t g_generation = 1;
// Built on first call, so a codec can be installed during static initialisation of another source
// file.
ImageCodec& codec() {
    static ImageCodec c;
    return c;
}
}  // namespace

HeadlessBackend& DefaultHeadlessBackend() {
    // Never destroyed: textures held by statics are released after every other static.
    static HeadlessBackend* b = new HeadlessBackend();
    return *b;
}

RenderBackend& ActiveBackend() { return g_backend ? *g_backend : DefaultHeadlessBackend(); }

void SetActiveBackend(RenderBackend* backend) {
    // Setting the same pointer again keeps the generation, so textures are not re-created
    // needlessly.
    if (backend == g_backend) return;
    g_backend = backend;
    ++g_generation;
}

bool HasWindowBackend() { return g_backend != nullptr; }
std::uint64_t BackendGeneration() { return g_generation; }

void SetImageCodec(ImageCodec c) { codec() = std::move(c); }
const ImageCodec& GetImageCodec() { return codec(); }

Image DecodeOrPlaceholder(std::span<const std::uint8_t> bytes, const std::string& name, bool* placeholder) {
    std::string error = "no image decoder";
    if (codec().decode) {
        // Cleared so that a codec failing without a message is reported as "not an image".
        error.clear();
        if (auto img = codec().decode(bytes, &error)) {
            if (placeholder) *placeholder = false;
            return std::move(*img);
        }
        if (error.empty()) error = "not an image";
    }
    Debug::LogError("Image '" + name + "' could not be loaded: " + error);
    if (placeholder) *placeholder = true;
    return Image::Placeholder();
}

}  // namespace nf::render
