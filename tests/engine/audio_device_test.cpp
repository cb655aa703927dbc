/*
 * Opens audio devices through SDL drivers that need no sound hardware and checks that playback
 * position and clock follow what the device consumes. The disk driver gives a file whose samples
 * can be counted, the dummy driver gives a running clock, and an unknown driver name gives the
 * silent fallback. While a device is open it pulls buffers on its own thread, so the tests read
 * moving values and compare them with ranges. Without a device, Update moves the clock instead.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/log.hpp"
#include "engine/sdl/audio_device.hpp"
#include "engine/store/files.hpp"

namespace fs = std::filesystem;
using nf::AudioClip;
using nf::AudioDevice;
using nf::AudioDeviceConfig;
using nf::AudioSystem;
using nf::AudioVoice;
using namespace std::chrono_literals;

namespace {

constexpr int kRate = 48000;

// 1 s of 1 kHz at 48 kHz. The small phase offset keeps every sample clearly away from 0,
// so counting non-silent output samples counts the tone exactly.
std::shared_ptr<AudioClip> Tone() {
    auto clip = AudioClip::Create("tone", kRate, 1, kRate);
    std::vector<float> pcm(kRate);
    // Neighbouring samples are 2π/48, about 0.131 rad, apart. With the 0.1 offset the closest one
    // to a zero crossing is still 0.031 rad away, about 0.015 in value and well above the 1e-3
    // threshold used for counting.
    for (int i = 0; i < kRate; ++i)
        pcm[size_t(i)] = 0.5f * float(std::sin(2.0 * M_PI * 1000.0 * i / kRate + 0.1));
    clip->SetData(pcm.data(), pcm.size(), 0);
    return clip;
}

}  // namespace

// The disk driver writes what the callback mixed to a file, paced like a real device.
TEST(AudioDeviceSdl, DiskDriverOutputsTheToneWithSampleAccuratePosition) {
    // The process id keeps parallel runs from sharing a file. SDL takes the path from the
    // environment, so it must be set before the device opens.
    const fs::path out = fs::temp_directory_path() / ("nf_audio_disk_" + std::to_string(::getpid()) + ".raw");
    fs::remove(out);
    ::setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);

    auto system = AudioSystem::Create();
    AudioDeviceConfig config;
    config.driver = "disk";
    config.bufferFrames = 64;   // 1.3 ms per buffer
    auto device = AudioDevice::Open(system, config);
    if (!device) GTEST_SKIP() << "SDL disk audio driver unavailable";
    ASSERT_EQ(device->sampleRate(), kRate);
    ASSERT_EQ(device->bufferFrames(), 64);
    ASSERT_TRUE(system->hasDevice());

    AudioVoice voice(system);
    voice.SetClip(Tone());
    // The device may consume frames while Play runs, so the true start lies somewhere between the
    // two readings.
    const uint64_t startBefore = device->framesConsumed();
    voice.Play();
    const uint64_t startAfter = device->framesConsumed();

    float last = 0.f;
    int checks = 0;
    // Bounds the loop, so a stalled device fails the test instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline) {
        const uint64_t c1 = device->framesConsumed();
        const float pos = voice.time();
        const uint64_t c2 = device->framesConsumed();
        // Checked after the position is read: if the voice has ended by now, that position may
        // already be reset and must not be compared.
        if (!voice.isPlaying()) break;
        // Consumed frames since the start, bracketed by the two reads.
        const double low = (double(c1) - double(startAfter)) / kRate - 0.002;
        // The slack of 0.002 s is 96 frames, or one and a half buffers of 64.
        const double high = (double(c2) - double(startBefore)) / kRate + 0.002;
        EXPECT_GE(pos, last) << "position ran backwards";
        EXPECT_GE(pos, low);
        EXPECT_LE(pos, high);
        last = pos;
        ++checks;
        std::this_thread::sleep_for(300us);
    }
    EXPECT_FALSE(voice.isPlaying());
    // Makes sure the range checks ran many times and that the loop did not end early.
    EXPECT_GT(checks, 100);
    EXPECT_GT(last, 0.9f);
    // Gives the device time to write the buffers that follow the end of the tone.
    std::this_thread::sleep_for(20ms);
    // Closing the device ends the writing, so the file and the mixed-frame count no longer change.
    device.reset();
    EXPECT_FALSE(system->hasDevice());
    const uint64_t consumed = system->framesMixed();

    auto bytes = nf::files::ReadFileBytes(out);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size() % (2 * sizeof(float)), 0u);
    // A frame is two floats, left and right, so 8 bytes. The comparison below allows one mixed
    // buffer of 64 frames that did not reach the file.
    const size_t frames = bytes->size() / (2 * sizeof(float));
    // The file holds the mixed buffers (SDL may add silent ones while opening and closing).
    EXPECT_GE(frames + 64, consumed);
    std::vector<float> samples(frames * 2);
    std::memcpy(samples.data(), bytes->data(), bytes->size());
    size_t left = 0, right = 0, first = frames, lastIndex = 0;
    for (size_t i = 0; i < frames; ++i) {
        if (std::fabs(samples[2 * i]) > 1e-3f) {
            ++left;
            first = std::min(first, i);
            lastIndex = i;
        }
        right += std::fabs(samples[2 * i + 1]) > 1e-3f;
    }
    // Clip and device both run at 48000 Hz, so one second must come out as exactly 48000 sounding
    // frames, and the mono clip must reach both channels.
    EXPECT_EQ(left, size_t(kRate));
    EXPECT_EQ(right, size_t(kRate));
    // One unbroken tone from the clip's first sample to its last.
    EXPECT_EQ(lastIndex - first + 1, size_t(kRate));
    // The first sample is 0.5 × sin(0.1), about 0.0499, so the start has neither been skipped nor
    // faded in.
    EXPECT_NEAR(samples[2 * first], 0.5f * std::sin(0.1f), 1e-6f);
    fs::remove(out);
    ::unsetenv("SDL_DISKAUDIOFILE");
}

TEST(AudioDeviceSdl, DummyDriverDrivesTheClock) {
    auto system = AudioSystem::Create();
    AudioDeviceConfig config;
    config.driver = "dummy";
    auto device = AudioDevice::Open(system, config);
    if (!device) GTEST_SKIP() << "SDL dummy audio driver unavailable";
    EXPECT_EQ(device->driver(), "dummy");
    // The config leaves the buffer size alone, so this is the default.
    EXPECT_EQ(device->bufferFrames(), 512);

    nf::LogCapture log;
    EXPECT_EQ(AudioDevice::Open(system, config), nullptr);   // one device per system
    EXPECT_TRUE(log.contains("already has a device"));

    AudioVoice voice(system);
    // Three seconds outlast the sleep, and silence is enough because only time is checked.
    voice.SetClip(AudioClip::Create("quiet", kRate * 3, 2, kRate));
    voice.Play();
    const double t0 = system->time();
    std::this_thread::sleep_for(200ms);
    const double t1 = system->time();
    EXPECT_GT(t1, t0 + 0.05);
    // Ten seconds is far beyond the bound of one second below, so an Update that moved the clock
    // would show at once.
    system->Update(10.f);   // the frame loop's call does nothing with a device
    EXPECT_LT(system->time(), t1 + 1.0);
    EXPECT_GT(voice.time(), 0.05f);
    device.reset();
    EXPECT_GE(system->time(), t1);   // the clock continues headless from the device's
}

TEST(AudioDeviceSdl, NoDeviceRunsSilentOnTheHeadlessClock) {
    auto system = AudioSystem::Create();
    AudioDeviceConfig config;
    config.driver = "no-such-driver";
    nf::LogCapture log;
    auto device = AudioDevice::Open(system, config);
    EXPECT_EQ(device, nullptr);
    // The reason inside the brackets depends on SDL, so the text on either side is checked
    // separately.
    EXPECT_TRUE(log.contains("Audio: no output device ("));
    EXPECT_TRUE(log.contains("); running silent"));
    EXPECT_FALSE(system->hasDevice());

    AudioVoice voice(system);
    voice.SetClip(AudioClip::Create("quiet", kRate * 2, 1, kRate));
    voice.Play();
    // 30 updates of 1/60 s give 0.5 s. This is the same call that must have no effect while a
    // device is attached.
    for (int i = 0; i < 30; ++i) system->Update(1.f / 60.f);
    EXPECT_NEAR(voice.time(), 0.5f, 1e-3f);
    EXPECT_NEAR(system->time(), 0.5, 1e-4);
}
