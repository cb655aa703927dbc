// The spawner asks for the next row every frame: that call must not allocate. The global
// allocation functions of this test binary count what they hand out.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "music/music_clock.hpp"
#include "test_support.hpp"

namespace {
std::atomic<long> gAllocations{0};

void* Allocate(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* AllocateAligned(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
}  // namespace

// The replacements pair malloc with free; GCC cannot see that through inlining.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return AllocateAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

TEST(ClockAllocations, NextRowAllocatesNothing) {
    std::vector<std::vector<float>> segments(4);
    for (int i = 0; i < 2000; ++i) segments[static_cast<size_t>(i / 500)].push_back(i * 0.05f);
    nf::music::MusicClock clock;
    clock.Init(nf::music::Song("a", "", "A", "A", true, false, true, true),
               nf::music::LevelData::FromText("a", musictest::ChartText(segments)));

    const long before = gAllocations.load();
    int handed = 0;
    for (int frame = 0; frame < 7000; ++frame) {  // past the end of the chart too
        if (clock.getNextNotes(false, frame / 60.0f)) ++handed;
    }
    clock.SkipNoteToTime(1000.0f);
    const long during = gAllocations.load() - before;
    EXPECT_EQ(during, 0);
    EXPECT_EQ(handed, 2000);

    // The counter does count: a bonus row allocates.
    clock.SetBoxSpeed(6.0f);
    clock.getNextNotes(true, 0.0f);
    EXPECT_GT(gAllocations.load() - before, 0);
}
