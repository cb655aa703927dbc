#pragma once
// Game time, the wall clock and the process-wide random source.
//
// Time values are written by the engine once per frame (and per fixed step, where deltaTime
// reads fixedDeltaTime inside FixedUpdate). Game code may write timeScale, fixedDeltaTime and
// targetFrameRate. Headless runs drive every clock virtually: a frame of dt advances game time
// by dt * timeScale, unscaled time and realtimeSinceStartup by dt; the harness can move real
// time and the wall clock on their own.
//
// Frame dt is clamped to maximumDeltaTime (1/3 s) for game time, like a stalled frame would be;
// fixed steps catch up at most that much per frame.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

namespace nf {

struct Time {
    static inline float deltaTime = 0.0f;
    static inline float unscaledDeltaTime = 0.0f;
    static inline float time = 0.0f;
    static inline float unscaledTime = 0.0f;
    static inline float realtimeSinceStartup = 0.0f;
    static inline float timeSinceLevelLoad = 0.0f;
    static inline float fixedDeltaTime = 0.02f;
    static inline float fixedTime = 0.0f;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline float timeScale = 1.0f;
    static inline int frameCount = 0;
    static inline int targetFrameRate = 60;
    static inline bool inFixedTimeStep = false;

    // Double-precision clocks used by routine waits (no float drift over long runs).
    static inline double timeAsDouble = 0.0;
    static inline double realtimeAsDouble = 0.0;

    static void Reset();
};

// Calendar time behind an interface so tests can set it.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual std::chrono::system_clock::time_point NowUtc() const = 0;
    // Offset of local time from UTC, in minutes.
    virtual int UtcOffsetMinutes() const = 0;
};

// A clock that only moves when told to.
class ManualWallClock : public WallClock {
public:
    explicit ManualWallClock(std::chrono::system_clock::time_point start = std::chrono::system_clock::time_point{},
                             int utcOffsetMinutes = 0)
        : now_(start), offset_(utcOffsetMinutes) {}
    std::chrono::system_clock::time_point NowUtc() const override { return now_; }
    int UtcOffsetMinutes() const override { return offset_; }
    void Set(std::chrono::system_clock::time_point t) { now_ = t; }
    void Advance(std::chrono::duration<double> d) {
        now_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(d);
    }
    void SetUtcOffsetMinutes(int m) { offset_ = m; }

private:
    std::chrono::system_clock::time_point now_;
    int offset_;
};

struct Clock {
    static std::chrono::system_clock::time_point UtcNow();
    // UTC shifted by the clock's local offset.
    static std::chrono::system_clock::time_point Now();
    static int UtcOffsetMinutes();
    // Unix seconds (UTC).
    static int64_t UnixSeconds();
    // Replaces the clock (nullptr: the system clock). Returns the clock now in use.
    static WallClock& Set(std::unique_ptr<WallClock> clock);
    static WallClock& Current();
};

// One process-wide pseudo-random source (xoshiro128**). Seeded from the system at start-up;
// Seed(n) makes every following draw reproducible. Guid() draws from the same source.
struct Random {
    static void Seed(uint64_t seed);
    static uint32_t NextUInt();
    // [min, maxExclusive); returns min when maxExclusive <= min.
    static int Range(int min, int maxExclusive);
    // [min, maxInclusive].
    static float Range(float min, float maxInclusive);
    // [0, 1] inclusive.
    static float value();
    static glm::vec3 insideUnitSphere();
    static glm::vec3 onUnitSphere();
};

// A version-4 GUID as lower-case "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string NewGuid();

}  // namespace nf
