#pragma once
// The backend render components talk to (textures, fonts, text measurement), and the image
// codec textures are decoded with.
//
// - Until a window sets one, the active backend is a process-wide HeadlessBackend: textures
//   get ids and sizes, text is measured with the deterministic fixed advance. The SDL app
//   sets its SdlRenderer while the window is open and puts the headless one back after.
// - Every change of the active backend bumps BackendGeneration(); a Texture2D whose id was
//   made on an older generation re-creates itself from its kept pixels on next use, so
//   assets loaded before the window opened (or after it closed) keep working.
// - The image codec lives in the SDL module (SDL2_image works without a window); it is
//   installed with nf::InstallSdlImageCodec(). Without a codec, every image decodes to the
//   placeholder with the log line "Image '<name>' could not be loaded: no image decoder".
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/render/backend.hpp"
#include "engine/render/image.hpp"

namespace nf::render {

RenderBackend& ActiveBackend();
// nullptr: back to the process-wide headless backend. The caller keeps ownership and must
// call SetActiveBackend(nullptr) before destroying the backend it set.
void SetActiveBackend(RenderBackend* backend);
bool HasWindowBackend();
std::uint64_t BackendGeneration();
// The process-wide headless backend (tests may set its screen size).
HeadlessBackend& DefaultHeadlessBackend();

struct ImageCodec {
    // Decodes PNG/SVG bytes; nullopt with *error set on failure (sizes are checked).
    std::function<std::optional<Image>(std::span<const std::uint8_t>, std::string*)> decode;
    // PNG bytes; empty on failure.
    std::function<std::vector<std::uint8_t>(const Image&)> encodePng;
};
void SetImageCodec(ImageCodec codec);
const ImageCodec& GetImageCodec();

// Decodes with the installed codec; a missing codec or a bad image logs
// "Image '<name>' could not be loaded: <reason>" and gives the placeholder. *placeholder
// tells which one it was.
Image DecodeOrPlaceholder(std::span<const std::uint8_t> bytes, const std::string& name, bool* placeholder = nullptr);

}  // namespace nf::render
