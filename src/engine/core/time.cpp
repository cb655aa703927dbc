/*
 * Resets game time, supplies the replaceable wall clock and runs the pseudo-random generator. The
 * clock queries go through a single slot, so replacing the clock there changes them together. The
 * random functions and NewGuid draw from one shared generator, so after a fixed seed the results
 * depend on the order of all draws, GUIDs included.
 */
#include "engine/core/time.hpp"
#include "engine/core/process_state.hpp"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <random>

namespace nf {

// Restores settings that game code may have changed, such as timeScale, as well as the running
// clocks.
void Time::Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = timeSinceLevelLoad = 0.0f;
    fixedDeltaTime = 0.02f;
    fixedTime = 0.0f;
    maximumDeltaTime = 1.0f / 3.0f;
    timeScale = 1.0f;
    frameCount = 0;
    targetFrameRate = 60;
    inFixedTimeStep = false;
    timeAsDouble = realtimeAsDouble = 0.0;
}

// ---------------------------------------------------------------- wall clock
namespace {
class SystemWallClock : public WallClock {
public:
    std::chrono::system_clock::time_point NowUtc() const override { return std::chrono::system_clock::now(); }
    int UtcOffsetMinutes() const override {
        std::time_t t = std::time(nullptr);
        std::tm local{};
        localtime_r(&t, &local);
        // tm_gmtoff counts seconds east of UTC: 7200 becomes 120 minutes, and zones to the west
        // are negative.
        return static_cast<int>(local.tm_gmtoff / 60);
    }
};
// The function-local static is created on first use, so the clock also works when called during
// static initialization.
std::unique_ptr<WallClock>& clockSlot() {
    static std::unique_ptr<WallClock> c = std::make_unique<SystemWallClock>();
    return c;
}
}  // namespace

// The previous clock is destroyed here, so references obtained earlier from Set or Current must
// not be used afterwards.
WallClock& Clock::Set(std::unique_ptr<WallClock> clock) {
    clockSlot() = clock ? std::move(clock) : std::make_unique<SystemWallClock>();
    return *clockSlot();
}
WallClock& Clock::Current() { return *clockSlot(); }
std::chrono::system_clock::time_point Clock::UtcNow() { return Current().NowUtc(); }
// The offset is added to the time point itself, so its epoch count is no longer Unix time;
// UnixSeconds therefore starts from UtcNow.
std::chrono::system_clock::time_point Clock::Now() { return Current().NowUtc() + std::chrono::minutes(Current().UtcOffsetMinutes()); }
int Clock::UtcOffsetMinutes() { return Current().UtcOffsetMinutes(); }
int64_t Clock::UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(UtcNow().time_since_epoch()).count();
}

// ---------------------------------------------------------------- random (xoshiro128**)
namespace {
struct Xoshiro {
    uint32_t s[4];
    static uint32_t rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
    uint32_t next() {
        uint32_t result = rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = rotl(s[3], 11);
        return result;
    }
    void seed(uint64_t v) {
        // splitmix64 expands the seed into the state.
        for (int i = 0; i < 4; i += 2) {
            v += 0x9E3779B97F4A7C15ull;
            uint64_t z = v;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            z ^= z >> 31;
            s[i] = static_cast<uint32_t>(z);
            s[i + 1] = static_cast<uint32_t>(z >> 32);
        }
        // An all-zero state would produce zeros forever, so one bit is forced on.
        if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
    }
};
Xoshiro& rng() {
    static Xoshiro x = [] {
        Xoshiro r{};
        std::random_device rd;
        r.seed((uint64_t(rd()) << 32) ^ rd());
        return r;
    }();
    return x;
}
}  // namespace

void Random::Seed(uint64_t seed) { rng().seed(seed); }
uint32_t Random::NextUInt() { return rng().next(); }

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened to 64 bits because the difference can exceed int: the full int range spans
    // 4294967295.
    uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Rejection sampling keeps every value equally likely.
    uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // For a span of 10, 2^32 % 10 is 6, so the limit is 4294967290 and the six highest draws are
    // repeated; keeping them would favour the results 0 to 5.
    uint64_t r;
    do r = rng().next();
    while (r >= limit);
    return static_cast<int>(int64_t(min) + int64_t(r % span));
}

// Keeps the top 24 bits, which a float holds exactly. The largest, 16777215, divides to exactly 1.
float Random::value() { return static_cast<float>(rng().next() >> 8) / 16777215.0f; }

float Random::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * value(); }

// Draws points in the enclosing cube until one falls inside the ball, about two tries on average.
// The number of draws used therefore varies.
glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

glm::vec3 Random::onUnitSphere() {
    for (;;) {
        glm::vec3 p = insideUnitSphere();
        float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Points very near the centre are redrawn, since dividing by a tiny length would be
        // inaccurate, or undefined at zero.
        if (l > 1e-4f) return p / l;
    }
}

std::string NewGuid() {
    uint8_t b[16];
    for (int i = 0; i < 16; i += 4) {
        uint32_t r = rng().next();
        for (int k = 0; k < 4; ++k) b[i + k] = static_cast<uint8_t>(r >> (8 * k));
    }
    // Sets the version and variant bits: 0xAB in byte 6 becomes 0x4B, and 0xFF in byte 8 becomes
    // 0xBF.
    b[6] = static_cast<uint8_t>((b[6] & 0x0F) | 0x40);
    b[8] = static_cast<uint8_t>((b[8] & 0x3F) | 0x80);
    // 32 hex digits, 4 hyphens and the terminating zero.
    char out[37];
    std::snprintf(out, sizeof out, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1], b[2],
                  b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

// The wall clock is not reset here: the headless harness installs its own for its lifetime.
NF_REGISTER_RESET("engine.time", [] { Time::Reset(); });

}  // namespace nf
