// Stage effects: the beat detector over audio samples, spectrum bars, the camera shake,
// the disc avatar lookup and the swing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/harness.hpp"
#include "engine/gfx/texture.hpp"
#include "shell/stage_effects.hpp"

namespace nf {
namespace {

// Feeds synthesised audio and stepped frames to the stage effects and compares the numbers they
// leave behind. ClickTrack and Sine produce samples at kRate, which reach the detector through
// Feed, either directly or through FeedAsFrames, which also steps the scene after each piece.
// Listeners write into locals of the test, so these must outlive the feeding. The shake, avatar
// and swing tests use no audio and share only the headless harness.
constexpr int kRate = 44100;

// A click every `period` seconds: a short decaying noise burst.
std::vector<float> ClickTrack(float seconds, float period) {
    std::vector<float> out(size_t(seconds * kRate), 0.0f);
    uint32_t noise = 1;
    // The period must be above zero, or t never advances. With 0.5 the clicks start at samples 0,
    // 22050, 44100 and so on.
    for (float t = 0.0f; t < seconds; t += period) {
        const size_t at = size_t(t * kRate);
        for (size_t i = 0; i < 2000 && at + i < out.size(); ++i) {
            // Unsigned overflow wraps and the seed is fixed, so the noise is the same in each run.
            // The top 24 bits fit a float exactly, which puts the value in [-1, 1) before the
            // decay.
            noise = noise * 1664525u + 1013904223u;
            out[at + i] = (float(noise >> 8) / float(1u << 24) * 2.0f - 1.0f) * std::exp(-float(i) / 300.0f);
        }
    }
    return out;
}

std::vector<float> Sine(float seconds, float hz) {
    std::vector<float> out(size_t(seconds * kRate));
    for (size_t i = 0; i < out.size(); ++i) out[i] = std::sin(2.0f * std::numbers::pi_v<float> * hz * float(i) / kRate);
    return out;
}

class StageEffectsTest : public ::testing::Test {
protected:
    HeadlessHarness h;

    AudioBeatDetector* Detector() {
        auto* d = SceneObject::Create("Detector")->AddComponent<AudioBeatDetector>();
        d->listenToMixer = false;
        return d;
    }
    // Feeds the samples in frame-sized pieces (60 frames per second), stepping the scene.
    void FeedAsFrames(AudioBeatDetector* d, const std::vector<float>& samples) {
        // 44100 / 60 is exactly 735, so the pieces do not drift against the frames; the last piece
        // may be shorter.
        const size_t piece = kRate / 60;
        for (size_t at = 0; at < samples.size(); at += piece) {
            d->Feed(samples.data() + at, std::min(piece, samples.size() - at), kRate);
            h.Step(1);
        }
    }
};

TEST_F(StageEffectsTest, TheDetectorFindsTheBeatOfAClickTrack) {
    AudioBeatDetector* d = Detector();
    std::vector<float> beatTimes;
    float fed = 0.0f;
    // fed is captured by reference and moves on only after Feed returns, so a beat is stamped with
    // the start of the piece that raised it.
    d->AddBeatListener([&] { beatTimes.push_back(fed); });
    const std::vector<float> clicks = ClickTrack(12.0f, 0.5f);
    const size_t piece = kRate / 60;
    for (size_t at = 0; at < clicks.size(); at += piece) {
        d->Feed(clicks.data() + at, std::min(piece, clicks.size() - at), kRate);
        fed = float(at + piece) / kRate;
    }
    // Beats are reported within a frame of the click they follow.
    EXPECT_GE(beatTimes.size(), 8u);
    EXPECT_EQ(d->beatsDetected(), int(beatTimes.size()));
    for (float t : beatTimes) {
        // A stamp just before a click leaves a remainder near 0.5 and one just after it a
        // remainder near 0: 0.99 gives 0.49, 1.02 gives 0.02. Both ends are therefore accepted.
        const float sinceClick = std::fmod(t, 0.5f);
        EXPECT_TRUE(sinceClick < 0.06f || sinceClick > 0.48f) << t;
    }
}

TEST_F(StageEffectsTest, TheSpectrumPeaksInTheBandOfASine) {
    AudioBeatDetector* d = Detector();
    std::vector<float> last;
    int spectra = 0;
    d->AddSpectrumListener([&](const std::vector<float>& s) {
        last = s;
        ++spectra;
    });
    FeedAsFrames(d, Sine(0.5f, 1000.0f));
    ASSERT_EQ(last.size(), size_t(AudioBeatDetector::kDefaultBands));
    EXPECT_GT(spectra, 20);
    const auto peak = std::max_element(last.begin(), last.end()) - last.begin();
    // 1 kHz is bin 23 of 513 at 44.1 kHz: band 2 of 64.
    EXPECT_EQ(peak, 2);
    EXPECT_GT(last[size_t(peak)], 0.05f);
    EXPECT_LT(last[40], last[size_t(peak)] * 0.01f);
}

TEST_F(StageEffectsTest, SpectrumBarsFollowOnlyAsManyValuesAsThereAreBars) {
    AudioBeatDetector* d = Detector();
    auto* effects = SceneObject::Create("Bars")->AddComponent<SpectrumEffects>();
    effects->height = 10.0f;
    effects->width = 0.25f;
    for (int i = 0; i < 8; ++i) effects->cubeList.push_back(SceneObject::Create("Bar" + std::to_string(i)));
    effects->cubeList.push_back(Handle<SceneObject>());   // an absent bar is skipped
    h.Step(1);                                             // Start: subscribes

    std::vector<float> spectrum(64);
    for (size_t i = 0; i < spectrum.size(); ++i) spectrum[i] = 0.1f * float(i + 1);
    effects->OnSpectrum(spectrum);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 s = effects->cubeList[size_t(i)]->transform()->localScale();
        // Each call moves the height a fifth of the way from its present value, here 1, to value *
        // height. Bar 7 has 0.8, so it goes from 1 towards 8 and lands on 2.4.
        EXPECT_FLOAT_EQ(s.y, 1.0f + (spectrum[size_t(i)] * 10.0f - 1.0f) * 0.2f) << i;
        EXPECT_FLOAT_EQ(s.x, 0.25f);
        EXPECT_FLOAT_EQ(s.z, 0.25f);
    }

    // Through the detector: a sine moves the bars; a click track logs beats.
    FeedAsFrames(d, Sine(0.3f, 1000.0f));
    EXPECT_GT(effects->cubeList[2]->transform()->localScale().y, effects->cubeList[7]->transform()->localScale().y);
    FeedAsFrames(d, ClickTrack(6.0f, 0.5f));
    EXPECT_GT(h.log.count("Beat!!!"), 3u);
}

TEST_F(StageEffectsTest, ShakeFadesOutAndTheCameraIsBackAtRestAfterItsTime) {
    SceneObject* cam = SceneObject::Create("Cam");
    cam->transform()->SetLocalPosition({1.0f, 2.0f, -10.0f});
    auto* shake = cam->AddComponent<CameraShake>();
    EXPECT_TRUE(h.log.contains("[CameraShake] camTransform no assigned! Will be taken the MainCamera's transform."));
    shake->camTransform = cam->transform();
    shake->restPosition = cam->transform()->localPosition();
    shake->Shake(1.0f);
    h.Step(30, 1.0f / 60.0f);
    EXPECT_NE(cam->transform()->localPosition(), shake->restPosition);
    h.Step(32, 1.0f / 60.0f);   // one second and the frame after it
    // The comparison is exact: the shake must put the rest position back, not merely fade until it
    // is close.
    EXPECT_EQ(cam->transform()->localPosition(), glm::vec3(1.0f, 2.0f, -10.0f));
    EXPECT_EQ(shake->shakeDuration, 0.0f);
}

TEST_F(StageEffectsTest, TheDiscAvatarIsThatOfTheFirstListedTextInTheSongId) {
    auto* avatars = SceneObject::Create("Discs")->AddComponent<SongDiscAvatar>();
    auto a = Sprite::Create(Texture2D::White());
    auto b = Sprite::Create(Texture2D::White());
    avatars->listId = {"alpha", "beta"};
    avatars->listAvatar = {AssetRef<Sprite>(a), AssetRef<Sprite>(b)};
    EXPECT_EQ(SongDiscAvatar::ins.get(), avatars);
    struct Case {
        const char* songId;
        std::shared_ptr<Sprite> avatar;
    };
    // List order decides, not the place in the id: "beta-alpha-mix" holds both ids and gets
    // alpha's avatar. An id without a match, "gamma", falls back to the first avatar.
    for (const Case& c : {Case{"beta-alpha-mix", a}, Case{"song-beta", b}, Case{"gamma", a}})
        EXPECT_EQ(avatars->getAvatar(c.songId), c.avatar) << c.songId;
}

TEST_F(StageEffectsTest, TheSwingStaysBetweenMinusAndPlusItsRange) {
    SceneObject* o = SceneObject::Create("Swing");
    o->transform()->SetPosition({40.0f, 1.0f, 2.0f});
    auto* swing = o->AddComponent<MovingLoop>();
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 600; ++i) {
        h.Step(1);
        lo = std::min(lo, o->transform()->position().x);
        hi = std::max(hi, o->transform()->position().x);
    }
    // The object was placed at x = 40, yet hi must stay near 3, so the swing has to replace the
    // starting x by the first sampled frame.
    EXPECT_NEAR(lo, -3.0f, 0.01f);
    EXPECT_NEAR(hi, 3.0f, 0.01f);
    EXPECT_FLOAT_EQ(o->transform()->position().y, 1.0f);
    // The sign depends on the direction at the last frame, so only the size is compared.
    EXPECT_EQ(std::abs(swing->speed), 2.0f);
}

}  // namespace
}  // namespace nf
