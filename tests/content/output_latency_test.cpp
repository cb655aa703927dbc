// The SDL build's output latency, measured on SDL's dummy driver: how far the music time a
// song's voice reports runs from the frames the device has been handed, and the size of the
// buffer SDL holds between our mixer and the output. The figures are printed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/sdl/audio_device.hpp"

namespace {

TEST(OutputLatency, ReportedMusicTimeTrailsTheHandedFramesByAtMostTwoBuffers) {
    auto system = nf::AudioSystem::Create();
    nf::AudioDeviceConfig config;
    config.driver = "dummy";
    auto device = nf::AudioDevice::Open(system, config);
    ASSERT_NE(device, nullptr);
    const int rate = device->sampleRate(), buffer = device->bufferFrames();
    auto clip = nf::AudioClip::Create("probe", rate * 4, 1, rate);
    ASSERT_NE(clip, nullptr);
    nf::AudioVoice voice(system);
    voice.SetClip(clip);
    voice.Play();
    // Wait for the first buffers, then sample the lead of the handed frames over the voice.
    while (device->framesConsumed() < static_cast<uint64_t>(buffer) * 4)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    double sum = 0.0, most = 0.0, least = 1e9;
    int samples = 0;
    // The audio thread may hand a buffer between the two reads; a sample counts only when the
    // handed count is the same on both sides of the music time, so a busy machine cannot skew it.
    for (int i = 0; i < 2000 && samples < 400; ++i) {
        const uint64_t before = device->framesConsumed();
        const double reported = voice.time();
        const uint64_t after = device->framesConsumed();
        std::this_thread::sleep_for(std::chrono::microseconds(750));
        if (before != after) continue;
        const double lead = static_cast<double>(before) / rate - reported;
        sum += lead;
        most = std::max(most, lead);
        least = std::min(least, lead);
        ++samples;
    }
    ASSERT_GT(samples, 50);
    const double bufferSeconds = static_cast<double>(buffer) / rate;
    std::printf("[ latency ] %s driver, %d Hz, %d frames a buffer (%.1f ms); handed frames lead the music time by "
                "%.1f ms on average (%.1f .. %.1f ms)\n",
                device->driver().c_str(), rate, buffer, 1000.0 * bufferSeconds, 1000.0 * sum / samples,
                1000.0 * least, 1000.0 * most);
    // A frame is handed at most two buffers (the one playing and the one queued behind it)
    // before the music time reaches it.
    EXPECT_GE(least, -0.002);
    EXPECT_LE(most, 2.0 * bufferSeconds + 0.002);
    voice.Stop();
}

}  // namespace
