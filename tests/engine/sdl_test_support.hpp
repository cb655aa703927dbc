#pragma once
// Shared pieces of the SDL tests: pixel checks on screenshots, a hidden software-rendered
// app, and the game's executable run from the build folder (under Xvfb for screenshots).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/process_state.hpp"
#include "engine/render/image.hpp"
#include "engine/sdl/sdl_app.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/store/files.hpp"

namespace nf::test {

// Each channel within `tol` of (r, g, b).
// A hidden, software-rendered, silent window: the dummy video driver runs without X (CI);
// a tester may still point SDL_VIDEODRIVER elsewhere.
inline SdlAppOptions HiddenTestWindow() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SdlAppOptions o;
    o.window.hidden = true;
    o.window.vsync = false;
    o.window.targetFrameRate = 0;
    o.window.softwareRenderer = true;
    o.audio = false;
    return o;
}

inline bool Near(render::Image::Pixel p, int r, int g, int b, int tol) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

// Pixel at game coordinates (origin bottom-left) in a top-down image.
inline render::Image::Pixel AtGame(const render::Image& img, int x, int y) { return img.At(x, img.height - 1 - y); }

// Reads and decodes a saved screenshot into `img`; call inside ASSERT_NO_FATAL_FAILURE.
// `context` goes with the failure when the file is missing.
inline void ReadScreenshot(const std::filesystem::path& shot, std::optional<render::Image>& img, const std::string& context = {}) {
    auto bytes = files::ReadFileBytes(shot);
    ASSERT_TRUE(bytes.has_value()) << context;
    img = DecodeImage(*bytes);
    ASSERT_TRUE(img.has_value());
}

// A hidden window with the software renderer and no audio; the test is skipped without a window.
class SdlAppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetAll();
        std::string error;
        app = SdlApp::Create(HiddenTestWindow(), &error);
        if (!app) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override { app.reset(); }
    std::unique_ptr<SdlApp> app;
};

// Loads the showcase scene and runs `frames` fixed frames at 60 Hz, saving the last one to
// `shot` when one is given; call inside ASSERT_NO_FATAL_FAILURE.
inline void RunShowcase(SdlApp& app, int frames, const std::filesystem::path& shot = {}) {
    ASSERT_TRUE(app.LoadScene("Showcase"));
    SdlApp::RunOptions run;
    run.frames = frames;
    run.fixedDt = 1.0f / 60;
    run.screenshot = shot.string();
    ASSERT_EQ(app.Run(run), 0);
}

// --- the executable ---------------------------------------------------------------------------

struct CommandResult {
    int code = -1;
    std::string output;
};

// Runs a shell command; its stdout and stderr together, and its exit code (-1 when it did not exit).
inline CommandResult RunCommand(const std::string& cmd) {
    CommandResult r;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (!p) return r;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) r.output += buf;
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

inline std::filesystem::path NotefallExe() { return std::filesystem::path(NF_TEST_BINARY_DIR) / "notefall"; }

// The game under xvfb-run with `options`, its data folder next to `shot`, saving a screenshot
// to `shot`. Leak checking is off for this child only: the X11 and D-Bus client libraries keep
// allocations until exit; our own code is leak-checked by the in-process tests.
inline CommandResult RunNotefallUnderXvfb(const std::string& options, const std::filesystem::path& shot) {
    return RunCommand("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a " +
                      NotefallExe().string() + options + " --data " + (shot.parent_path() / "data").string() +
                      " --screenshot " + shot.string());
}

// xvfb-run itself failed (no X server could start): a reason to skip, not a failure.
inline bool XvfbDidNotStart(const CommandResult& r) {
    return r.code != 0 && r.output.find("xvfb-run: error") != std::string::npos;
}

}  // namespace nf::test
