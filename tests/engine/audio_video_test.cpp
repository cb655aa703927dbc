/*
 * Steps a video clock by hand and checks its time, its state and the order of its events. Setters
 * change the time at once, while the started and seek events wait for the next Advance, so most
 * checks come after a counted number of frames. The fixture's handlers write into one list, which
 * shows order as well as occurrence. The last test takes the length from a real sound file instead
 * of setting it.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/video_player.hpp"
#include "engine/core/log.hpp"
#include "support/test_dirs.hpp"

namespace fs = std::filesystem;
using nf::VideoClock;

namespace {

// The handlers are added in SetUp, before a test acts, so no event goes unseen. The length is
// fixed at 2 s, which the clamp and loop figures below rely on.
struct VideoClockTest : ::testing::Test {
    VideoClock video;
    std::vector<std::string> events;
    void SetUp() override {
        video.started.Add([this] { events.push_back("started"); });
        video.loopPointReached.Add([this] { events.push_back("loop"); });
        video.seekCompleted.Add([this] { events.push_back("seek"); });
        video.SetLength(2.0);
    }
    void Step(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) video.Advance(dt);
    }
};

}  // namespace

TEST_F(VideoClockTest, PlaysPausesStopsAtItsSpeed) {
    video.Play();
    EXPECT_TRUE(events.empty());   // started comes with the next frame
    // The first frame after Play raises started and does not move the time. Movement begins with
    // the second frame.
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"started"});
    EXPECT_EQ(video.time(), 0.0);
    Step(5);
    EXPECT_NEAR(video.time(), 0.5, 1e-6);
    video.SetPlaybackSpeed(2.f);
    // Two frames of 0.1 s at speed 2 add 0.4 s to the 0.5 s already played.
    Step(2);
    EXPECT_NEAR(video.time(), 0.9, 1e-6);
    video.Pause();
    Step(3);
    EXPECT_NEAR(video.time(), 0.9, 1e-6);
    EXPECT_FALSE(video.isPlaying());
    EXPECT_TRUE(video.isPaused());
    video.Stop();
    EXPECT_EQ(video.time(), 0.0);
}

TEST_F(VideoClockTest, SeekAndLoopPointEvents) {
    video.SetTime(1.5);
    EXPECT_EQ(video.time(), 1.5);
    Step(1);
    EXPECT_EQ(events, std::vector<std::string>{"seek"});
    video.SetTime(7.0);   // clamped to the length
    EXPECT_EQ(video.time(), 2.0);
    // This replaces the seek to 7.0 before any frame has run. The two SetTime calls then produce a
    // single seek event, the second of the two in the list below.
    video.SetTime(1.5);
    video.Play();
    Step(8);
    // The parentheses around the vector are needed: the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    EXPECT_EQ(events, (std::vector<std::string>{"seek", "seek", "started", "loop"}));
    EXPECT_FALSE(video.isPlaying());
    // Without looping, the clock stops at its end and stays there; it does not return to 0.
    EXPECT_EQ(video.time(), 2.0);

    events.clear();
    video.SetLooping(true);
    video.SetTime(1.5);
    video.Play();
    Step(8);   // seek, started, then 0.7 s: wraps once
    EXPECT_EQ(events, (std::vector<std::string>{"seek", "started", "loop"}));
    EXPECT_TRUE(video.isPlaying());
    // 1.5 s plus 0.7 s is 2.2 s, and the wrap at 2.0 s keeps the 0.2 s left over.
    EXPECT_NEAR(video.time(), 0.2, 1e-6);
}

TEST_F(VideoClockTest, HandlersMayUnsubscribeAndDriveThePlayerWhileRunning) {
    int calls = 0;
    int id = 0;
    // The handler needs its own id, which is known only once Add has returned, so id is captured
    // by reference. It removes itself while the event is being raised, and the fixture's handler
    // must survive that, hence the count of 1.
    id = video.started.Add([&] {
        ++calls;
        video.started.Remove(id);
        video.Pause();
    });
    video.Play();
    Step(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(video.started.count(), 1);
    EXPECT_TRUE(video.isPaused());
    EXPECT_EQ(video.time(), 0.0);
}

TEST(VideoLength, TakenFromAMediaFileOrLeftToBeSet) {
    const fs::path dir = nf::test::FreshProcessTmpDir("nf_video");
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open((dir / "intro.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(sf, nullptr);
    // 24000 zeroed samples at 8000 Hz make the 3.0 s expected below.
    std::vector<short> pcm(8000 * 3);
    sf_writef_short(sf, pcm.data(), sf_count_t(pcm.size()));
    // Closing completes the header and flushes the data. It has to happen before SetUrl reads the
    // file.
    sf_close(sf);

    VideoClock video;
    EXPECT_TRUE(video.SetUrl(dir / "intro.wav"));
    EXPECT_DOUBLE_EQ(video.length(), 3.0);

    nf::LogCapture log;
    VideoClock unknown;
    // This file is never created, so no length can be found. SetUrl returns false, the length
    // stays 0, and SetLength can still supply it.
    EXPECT_FALSE(unknown.SetUrl(dir / "picture_only.mp4"));
    EXPECT_EQ(unknown.length(), 0.0);
    EXPECT_TRUE(log.contains("is unknown; set it"));
    unknown.SetLength(4.0);
    EXPECT_EQ(unknown.length(), 4.0);
    fs::remove_all(dir);
}
