// Textures from a loopback server: a PNG and an SVG become textures, a page that is no image
// and a missing file are logged and give no texture.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/core/harness.hpp"
#include "engine/sdl/sdl_codec_install.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/sdl/texture_download.hpp"
#include "support/loopback_server.hpp"

namespace nf {
namespace {

// Serves three fixed routes on a loopback HTTP server. A path with no route, such as /missing.png,
// is answered by httplib itself with a 404, which the test uses as its missing file.
class ImageServer {
public:
    ImageServer() {
        httplib::Server& server = http_.server();
        server.Get("/cover.png", [](const httplib::Request&, httplib::Response& res) {
            auto png = EncodePng(render::Image::Filled(6, 4, {200, 30, 40, 255}));
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.Get("/badge.svg", [](const httplib::Request&, httplib::Response& res) {
            // The width and height attributes give the texture size the test expects, 12 by 8.
            res.set_content(R"(<svg xmlns="http://www.w3.org/2000/svg" width="12" height="8"><rect width="12" height="8" fill="#00ff00"/></svg>)",
                            "image/svg+xml");
        });
        server.Get("/page.png", [](const httplib::Request&, httplib::Response& res) {
            // Answers with status 200 although the body is HTML, so the failure has to come from
            // decoding and not from the HTTP status.
            res.set_content("<html>not a picture</html>", "text/html");
        });
        // Started after the routes are in place: httplib reads its handler list without a lock
        // while serving.
        http_.Start();
    }
    std::string url(const std::string& path) const { return http_.url(path); }

private:
    nf::test::HttpLoopback http_;   // last: it stops before the members its routes use go
};

TEST(SdlTextureDownload, ImagesBecomeTexturesAndBadBodiesAreLogged) {
    InstallSdlImageCodec();
    ImageServer server;
    HeadlessHarness h(1, 540, 960);
    struct Case {
        const char* path;
        int width, height;   // 0: no texture
        const char* log;
    };
    const Case cases[] = {
        {"/cover.png", 6, 4, nullptr},
        {"/badge.svg", 12, 8, nullptr},
        {"/page.png", 0, 0, "Texture download failed: "},
        {"/missing.png", 0, 0, "Texture download failed: HTTP 404"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A fresh capture per case: the text expected for /page.png also begins the 404 message,
        // so with a shared log a reordered table could pass on another case's line.
        LogCapture log;
        int delivered = 0;
        auto op = web::DownloadTexture(server.url(c.path), [&](std::shared_ptr<Texture2D>) { ++delivered; });
        // The limit is real time, not harness frames: a download that hangs ends in the failed
        // assertion below instead of blocking the run.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!op->isDone() && std::chrono::steady_clock::now() < end) {
            h.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(op->isDone());
        // The callback runs once whether or not a texture came out, so a failed download is
        // delivered too.
        EXPECT_EQ(delivered, 1);
        if (c.width) {
            ASSERT_NE(op->result(), nullptr);
            EXPECT_EQ(op->result()->width(), c.width);
            EXPECT_EQ(op->result()->height(), c.height);
            EXPECT_FALSE(op->result()->isPlaceholder());
        } else {
            EXPECT_EQ(op->result(), nullptr);
            EXPECT_TRUE(log.contains(c.log)) << c.log;
        }
    }
}

}  // namespace
}  // namespace nf
