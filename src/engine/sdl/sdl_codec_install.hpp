#pragma once
// Installs SDL2_image as the engine's image codec (render::SetImageCodec). Needs no window;
// call once at start-up (the executable, tests and benchmarks that load sprites).
namespace nf {
void InstallSdlImageCodec();
}
