// Web requests and downloads inside routines, against loopback servers, with the test only
// stepping harness frames.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_components.hpp"
#include "engine/core/harness.hpp"
#include "engine/sdl/sdl_image_codec.hpp"
#include "engine/web/web_download.hpp"
#include "engine/web/web_routines.hpp"
#include "support/loopback_server.hpp"

namespace {

using nf::web::WebRequest;

// A 16-bit mono PCM WAV of `frames` frames of a 440 Hz tone.
std::string MakeWav(int frames, int rate) {
    // Writes the low byte first, the order RIFF needs, whatever the host's own byte order. 22050
    // is 0x5622, so it goes out as 22 56 00 00.
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s.push_back(static_cast<char>(v & 0xff));
        s.push_back(static_cast<char>(v >> 8));
    };
    // A mono 16-bit frame takes two bytes, so 11025 frames make 22050 data bytes.
    const uint32_t dataBytes = static_cast<uint32_t>(frames) * 2;
    std::string w = "RIFF";
    // The RIFF size leaves out its own eight-byte header: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make the 36.
    u32(w, 36 + dataBytes);
    w += "WAVEfmt ";
    u32(w, 16);
    u16(w, 1);  // PCM
    u16(w, 1);  // mono
    u32(w, static_cast<uint32_t>(rate));
    // Bytes per second, then bytes per frame and bits per sample. These must agree with the
    // two-byte mono samples written below.
    u32(w, static_cast<uint32_t>(rate) * 2);
    u16(w, 2);
    u16(w, 16);
    w += "data";
    u32(w, dataBytes);
    // A peak of 8000 stays well inside the int16 range. The second cast keeps the bit pattern of
    // negative samples, which u16 then splits into bytes.
    for (int i = 0; i < frames; ++i)
        u16(w, static_cast<uint16_t>(static_cast<int16_t>(8000.0 * std::sin(2.0 * M_PI * 440.0 * i / rate))));
    return w;
}

// Each test gets its own instance through the fixture. The routes are registered before Start, so
// no request can arrive ahead of its handler.
class Server {
public:
    Server() {
        httplib::Server& server = http_.server();
        server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello from the loopback", "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        server.Get("/tone.wav", [](const httplib::Request&, httplib::Response& res) {
            // 11025 frames at 22050 Hz last exactly half a second; the clip test depends on both
            // numbers.
            res.set_content(MakeWav(11025, 22050), "audio/wav");
        });
        // Answers successfully with a body that is no sound, so the transfer works and only the
        // decoding can fail.
        server.Get("/page.wav", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>not a sound</body></html>", "text/html");
        });
        server.Get("/pic.png", [](const httplib::Request&, httplib::Response& res) {
            // One flat colour in a lossless format, so a test can compare a decoded pixel exactly.
            auto png = nf::EncodePng(nf::render::Image::Filled(3, 2, {10, 20, 30, 255}));
            res.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        http_.Start();
    }
    std::string url(const std::string& path) const { return http_.url(path); }

private:
    nf::test::HttpLoopback http_;   // last: it stops before the members its routes use go
};

// A port on 127.0.0.1 with nobody listening.
std::string RefusedUrl() { return "http://127.0.0.1:" + std::to_string(nf::test::ClosedLoopbackPort()) + "/"; }

using nf::test::StepUntil;

// Holds copies of what the routine saw, so a test can read them after the routine and its request
// are gone.
struct Outcome {
    bool succeeded = false;
    long status = 0;
    std::string text;
    std::string failure;
    int resumedFrame = 0;
};

class WebCaller : public nf::MonoBehaviour {
public:
    static constexpr const char* TypeName = "WebCaller";
    // Stays empty until a routine has resumed with its request finished, which makes it the stop
    // condition for stepping.
    std::optional<Outcome> outcome;
    int startedFrame = 0;

    // The plain form: wait on the request, then read it.
    nf::Coroutine FetchByWait(std::string url) {
        // The url parameter is taken by value, so the coroutine frame owns its text however late
        // the body runs. The request is a local of that same frame and so survives the wait.
        WebRequest r = nf::web::Get(url);
        co_yield nf::web::Wait(r);
        outcome = Outcome{nf::web::Succeeded(r), r.status(), r.text(), nf::web::FailureText(r), nf::Time::frameCount};
    }
    // The helper form: a nested routine that hands the outcome to a callback.
    nf::Coroutine FetchByAwait(std::string url) {
        co_yield nf::web::Await(nf::web::Get(url), [this](const WebRequest& r) {
            outcome = Outcome{nf::web::Succeeded(r), r.status(), r.text(), nf::web::FailureText(r), nf::Time::frameCount};
        });
    }
    // Stepped by hand, its waits re-yielded.
    nf::Coroutine FetchByHand(std::string url) {
        // MoveNext runs the inner routine up to its next wait, and Current is that wait, handed on
        // to whatever drives the outer routine. When MoveNext returns false the inner routine has
        // ended, its callback included.
        nf::Coroutine inner = nf::web::Await(nf::web::Get(url), [this](const WebRequest& r) {
            outcome = Outcome{nf::web::Succeeded(r), r.status(), r.text(), nf::web::FailureText(r), nf::Time::frameCount};
        });
        while (inner.MoveNext()) co_yield inner.Current();
    }
};

class WebRoutines : public ::testing::Test {
protected:
    WebCaller* MakeCaller() {
        auto* c = nf::SceneObject::Create("Caller")->AddComponent<WebCaller>();
        // Noted before any routine starts, so a later resumedFrame shows that at least one frame
        // passed in between.
        c->startedFrame = nf::Time::frameCount;
        return c;
    }
    nf::HeadlessHarness h;
    Server server;
};

TEST_F(WebRoutines, ARoutineResumesWithTheResponseWhileOnlyFramesAreStepped) {
    using Start = nf::Coroutine (WebCaller::*)(std::string);
    // One body checks all three forms through a member function pointer, so they must agree on
    // every field of the outcome.
    for (auto [label, start] : {std::pair<const char*, Start>{"wait", &WebCaller::FetchByWait},
                                {"await", &WebCaller::FetchByAwait},
                                {"by hand", &WebCaller::FetchByHand}}) {
        SCOPED_TRACE(label);
        nf::Handle<WebCaller> caller = MakeCaller();
        caller->StartCoroutine((caller.get()->*start)(server.url("/hello")));
        EXPECT_FALSE(caller->outcome) << "never inside the starting call";
        ASSERT_TRUE(StepUntil(h, [&] { return caller->outcome.has_value(); }));
        EXPECT_TRUE(caller->outcome->succeeded);
        EXPECT_EQ(caller->outcome->status, 200);
        EXPECT_EQ(caller->outcome->text, "hello from the loopback");
        EXPECT_EQ(caller->outcome->failure, "");
        EXPECT_GT(caller->outcome->resumedFrame, caller->startedFrame);
        nf::Destroy(caller.get());
        h.Step();
    }
}

TEST_F(WebRoutines, NotFoundAndRefusedTakeTheFailurePath) {
    // failureStart is only a prefix, because the refused message goes on with detail that the test
    // doesn't fix.
    struct Case {
        const char* name;
        std::string url;
        long status;
        std::string failureStart;
    };
    // A 404 has an HTTP answer yet still counts as a failure. A refused connection never gets an
    // answer, so its status stays 0.
    const std::vector<Case> cases = {
        {"404", server.url("/missing"), 404, "HTTP 404 from " + server.url("/missing")},
        {"refused", RefusedUrl(), 0, "connection refused: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nf::Handle<WebCaller> caller = MakeCaller();
        caller->StartCoroutine(caller->FetchByAwait(c.url));
        ASSERT_TRUE(StepUntil(h, [&] { return caller->outcome.has_value(); }));
        EXPECT_FALSE(caller->outcome->succeeded);
        EXPECT_EQ(caller->outcome->status, c.status);
        // rfind with position 0 can match only at the very start, so 0 means the text begins with
        // the prefix; otherwise it gives npos.
        EXPECT_EQ(caller->outcome->failure.rfind(c.failureStart, 0), 0u) << caller->outcome->failure;
        nf::Destroy(caller.get());
        h.Step();
    }
}

TEST_F(WebRoutines, ARoutineWhoseOwnerDiesNeverHearsTheOutcome) {
    WebCaller* caller = MakeCaller();
    int heard = 0;
    // The test keeps its own handle on the request, so it can watch the transfer end after the
    // routine's owner has gone.
    WebRequest r = nf::web::Get(server.url("/hello"));
    caller->StartCoroutine(nf::web::Await(r, [&heard](const WebRequest&) { ++heard; }));
    // Destroyed before any frame is stepped, so the routine has had no frame in which to resume.
    nf::Destroy(caller->gameObject());
    ASSERT_TRUE(StepUntil(h, [&] { return r.isDone(); }));
    // Extra frames after completion give a stray callback time to show up; without them a count of
    // 0 would prove little.
    h.Step(3);
    EXPECT_TRUE(nf::web::Succeeded(r));  // the transfer itself still completed
    EXPECT_EQ(heard, 0);
}

// ---- downloads ---------------------------------------------------------------------------

class ClipLoader : public nf::MonoBehaviour {
public:
    static constexpr const char* TypeName = "ClipLoader";
    // Kept in a member so the test can still read the result or the error once the routine has
    // ended.
    std::shared_ptr<nf::web::AudioClipDownload> download;
    bool resumed = false;

    nf::Coroutine Load(std::string url) {
        download = nf::web::DownloadAudioClip(url);
        co_yield download;
        // Set before the result is looked at, so a failed download also ends the test's wait and
        // its error gets printed.
        resumed = true;
        if (auto clip = download->result()) {
            auto* source = gameObject()->AddComponent<nf::AudioSource>();
            source->SetClip(clip);
            source->Play();
        }
    }
};

TEST_F(WebRoutines, AnAudioClipDownloadGivesAPlayableClipOfTheRightLength) {
    auto* loader = nf::SceneObject::Create("Loader")->AddComponent<ClipLoader>();
    nf::Handle<ClipLoader> keep = loader;
    loader->StartCoroutine(loader->Load(server.url("/tone.wav")));
    ASSERT_TRUE(StepUntil(h, [&] { return keep->resumed; }));
    auto clip = keep->download->result();
    ASSERT_NE(clip, nullptr) << keep->download->error();
    EXPECT_EQ(clip->name(), "tone");
    EXPECT_EQ(clip->samples(), 11025);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    EXPECT_EQ(keep->download->error(), "");

    auto* source = keep->gameObject()->GetComponent<nf::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Six frames of 1/60 s make 0.1 s of playback. The tolerance of 0.02 s allows for being one
    // frame out, about 0.017 s.
    h.Step(6, 1.0f / 60);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.1f, 0.02f);
    // 36 frames in all come to 0.6 s, past the clip's 0.5 s.
    h.Step(30, 1.0f / 60);
    EXPECT_FALSE(source->isPlaying()) << "a half-second clip ends";
}

TEST_F(WebRoutines, AudioClipDownloadFailuresGiveNullAndOneClearLog) {
    // A decoding failure logs two lines, one about the clip and one about the download; a failed
    // transfer is checked for the download line alone.
    struct Case {
        const char* name;
        std::string url;
        std::vector<std::string> logs;
    };
    const std::string refused = RefusedUrl();
    const std::vector<Case> cases = {
        {"not audio", server.url("/page.wav"),
         {"Audio clip 'page' could not be loaded",
          "Audio clip download failed: " + server.url("/page.wav") + " could not be decoded"}},
        {"404", server.url("/missing"), {"Audio clip download failed: HTTP 404 from " + server.url("/missing")}},
        {"refused", refused, {"Audio clip download failed: connection refused: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so a line logged by an earlier case can't satisfy a later
        // one.
        nf::LogCapture log;
        int calls = 0, nulls = 0;
        // Fire and forget: the callback alone gets the result; nobody keeps the operation.
        nf::web::DownloadAudioClip(c.url, [&](nf::AudioClipPtr clip) {
            ++calls;
            nulls += clip == nullptr;
        });
        ASSERT_TRUE(StepUntil(h, [&] { return calls > 0; }));
        // The wait stops at the first call, so these frames are what would reveal a second one.
        h.Step(2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(nulls, 1);
        for (const auto& line : c.logs) EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST_F(WebRoutines, ADecodedDownloadServesTexturesThroughTheCallersDecoder) {
    // The SDL layer's texture download is this call with the image codec as decoder.
    auto decodeImage = [](std::span<const uint8_t> bytes, const std::string& name) -> std::shared_ptr<nf::render::Image> {
        std::string why;
        auto image = nf::DecodeImage(bytes, &why);
        // Returning null is how the decoder reports failure; the download then adds its own "could
        // not be decoded" error.
        if (!image) {
            nf::Debug::LogError("Image '" + name + "' could not be loaded: " + why);
            return nullptr;
        }
        return std::make_shared<nf::render::Image>(std::move(*image));
    };
    auto good = nf::web::DownloadDecoded<nf::render::Image>(server.url("/pic.png"), "Texture", decodeImage);
    // Plain text served with success: the transfer passes and the decoder rejects the bytes. Both
    // downloads are in flight together.
    auto bad = nf::web::DownloadDecoded<nf::render::Image>(server.url("/hello"), "Texture", decodeImage);
    nf::LogCapture log;
    ASSERT_TRUE(StepUntil(h, [&] { return good->isDone() && bad->isDone(); }));
    ASSERT_NE(good->result(), nullptr) << good->error();
    EXPECT_EQ(good->result()->width, 3);
    EXPECT_EQ(good->result()->height, 2);
    EXPECT_EQ(good->result()->At(1, 1).g, 20);
    EXPECT_EQ(bad->result(), nullptr);
    EXPECT_TRUE(log.contains("Image 'hello' could not be loaded"));
    EXPECT_TRUE(log.contains("Texture download failed: " + server.url("/hello") + " could not be decoded"));
}

TEST_F(WebRoutines, ACancelledDownloadCompletesWithoutItsCallback) {
    int calls = 0;
    auto d = nf::web::DownloadAudioClip(server.url("/tone.wav"), [&](nf::AudioClipPtr) { ++calls; });
    // Cancelled before any frame is stepped. The operation is done as soon as Cancel returns, with
    // no step needed.
    d->Cancel();
    EXPECT_TRUE(d->isDone());
    EXPECT_EQ(d->error(), "aborted");
    h.Step(5);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(d->result(), nullptr);
}

TEST(WebNames, DownloadNamesComeFromTheLastSegment) {
    // The query, fragment and extension are dropped and %20 becomes a space. An empty last segment
    // falls back to "download", and a leading dot doesn't start an extension, so ".hidden" stays
    // whole.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://h/a/Tone%201.wav?x=1#f", "Tone 1"},
        {"http://h/a/b", "b"},
        {"http://h/", "download"},
        {"jar:file:///x.apk!/assets/clip.ogg", "clip"},
        {"http://h/.hidden", ".hidden"},
    };
    for (const auto& [url, name] : cases) EXPECT_EQ(nf::web::NameFromUrl(url), name) << url;
}

}  // namespace
