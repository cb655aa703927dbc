// A whole two-player round simulated headless at 60 frames per second: a 3-minute chart whose
// rows alternate between the two characters (1,200 rows, some holds), in the two-player scene,
// with a bot on each side tapping every box in the frame it reaches its own line. Afterwards
// the share, the winner and the result panel are checked. "x_realtime" is how many seconds of
// song the simulation plays per second of wall time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "engine/core/harness.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/level_controller.hpp"
#include "gameplay/box_base.hpp"
#include "gameplay/round_music.hpp"
#include "modes/two_vexler/two_vexler_game_controller.hpp"
#include "modes/two_vexler/two_vexler_game_result.hpp"
#include "shell/game_app.hpp"

namespace {

constexpr float kSongSeconds = 180.0f;
constexpr int kRows = 1200;

nf::music::LevelData MakeDuelChart() {
    // Leaves a second free before the first row and about one after the last: the gap is 178 /
    // 1200 = 0.148 s, so row 1199 starts near 178.85 s, inside the 180 s song.
    const float gap = (kSongSeconds - 2.0f) / static_cast<float>(kRows);
    nf::music::LevelData chart;
    chart.bpm = 128;
    nf::music::ChartSegment seg;
    for (int r = 0; r < kRows; ++r) {
        nf::music::ChartGroup g;
        g.num = 1;
        // Steps through 0, 3, 2, 1 and repeats, so each run of four rows on one side uses all four
        // ids.
        g.noteId = (r * 3) % 4;
        g.mustHitSection = (r / 4) % 2 == 0;   // four rows a side, turn about
        // Rows 4, 13, 22 and so on are holds. At 0.3 s a hold outlasts the next two row gaps
        // (0.297 s), so the bot must keep it down while it taps others.
        g.length = r % 9 == 4 ? 0.3f : 0.0f;
        g.startTime = 1.0f + gap * static_cast<float>(r);
        g.speed = 1.0f;
        g.notes.emplace_back(g.noteId, 1.0f, g.startTime, g.length);
        seg.notes.push_back({g});
    }
    chart.segments.push_back(std::move(seg));
    chart.numNote = kRows;
    return chart;
}

// Both sides' bot: a box of either side is tapped (held, for a hold) in the frame it reaches
// the line of its side.
class DuelBot {
public:
    // Call once a frame, before the step it plans for and with that step's dt. Touches already
    // down are handled ahead of the early return, so they are still released when play has
    // stopped.
    nf::InputSnapshot Plan(nf::TwoVexlerGameController& gc, float dt) {
        nf::InputSnapshot s;
        // A tap from the previous call is lifted here, where it began, so it stays down for one
        // frame.
        for (auto& [finger, pos] : lifts_) s.touches.push_back(Make(finger, nf::TouchPhase::Ended, pos));
        lifts_.clear();
        for (auto it = holds_.begin(); it != holds_.end();) {
            nf::BoxBase* b = it->box.get();
            // The id is compared as well as the handle, because a box object that now carries
            // another boxID is no longer the one this finger pressed.
            const bool over = !b || !b->gameObject()->activeSelf() || b->isTouchEnded || b->boxID != it->boxId;
            s.touches.push_back(Make(it->finger, over ? nf::TouchPhase::Ended : nf::TouchPhase::Stationary, it->pos));
            it = over ? holds_.erase(it) : it + 1;
        }
        nf::Camera* cam = gc.mainCamera.get();
        if (!gc.isPlaying() || !cam) return s;
        const float step = gc.boxSpeed * dt;
        gc.ForEachActiveBox([&](nf::BoxBase* b) {
            if (b->isTouched || planned_.count(b->boxID)) return;
            const bool up = b->isNoteDownToUp;
            const float P = gc.GetPerfectArea(up)->position().y;
            // Looks one step ahead. With a step of 0.1, a falling box 0.08 above its line would
            // end 0.02 below it and is pressed now; one 0.15 above would still be 0.05 short and
            // waits.
            const float next = b->transform()->position().y + (up ? step : -step);
            if (up ? next < P : next > P) return;
            // Remembered even if the press misses, so a box gets one attempt. The set is not
            // cleared, so the same bot would ignore ids repeated in a later round.
            planned_.insert(b->boxID);
            const glm::vec3 sp = cam->WorldToScreenPoint({b->transform()->position().x, P, 0.0f});
            const int finger = nextFinger_++;
            s.touches.push_back(Make(finger, nf::TouchPhase::Began, {sp.x, sp.y}));
            if (b->IsLongNote()) holds_.push_back({b, b->boxID, finger, {sp.x, sp.y}});
            else lifts_.emplace_back(finger, glm::vec2(sp.x, sp.y));
            ++presses;
        });
        return s;
    }
    int presses = 0;

private:
    struct Hold {
        nf::Handle<nf::BoxBase> box;
        int boxId;
        int finger;
        glm::vec2 pos;
    };
    static nf::Touch Make(int finger, nf::TouchPhase phase, glm::vec2 pos) {
        nf::Touch t;
        t.fingerId = finger;
        t.phase = phase;
        t.position = pos;
        return t;
    }
    std::vector<Hold> holds_;
    std::vector<std::pair<int, glm::vec2>> lifts_;
    std::set<int> planned_;
    int nextFinger_ = 1;
};

void BM_TwoPlayerRound(benchmark::State& state) {
    nf::Debug::SetStderrEnabled(false);
    const auto dir = std::filesystem::temp_directory_path() / ("bench_duel_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data");
    nf::PlayerPrefs::Open(dir / "prefs.sqlite");
    nf::files::SetPersistentDataPath(dir / "data");
    nf::game::RegisterAll();
    const nf::music::LevelData chart = MakeDuelChart();
    // Overwritten by each iteration, so the counters describe the last round.
    int frames = 0, presses = 0, hitsOne = 0, hitsTwo = 0;
    float share = 0.0f;
    for (auto _ : state) {
        nf::HeadlessHarness h;
        nf::LevelController::Destroy();
        nf::LevelController& lc = nf::LevelController::Create();
        lc.StartGame(nf::GameMode::TwoVexler, "bench-duel", false);
        nf::Song song;   // the song the round reads, set after the mode's start picked its list
        song.id = song.fileId = "bench-duel";
        song.endTime = kSongSeconds;
        lc.listSong = {song};
        lc.currentSongId = 0;
        lc.gameMode = nf::GameMode::TwoVexler;
        h.LoadScene("GameTwoVexler");
        auto* gc = nf::FindObjectOfType<nf::TwoVexlerGameController>();
        if (!gc) {
            state.SkipWithError("no two-player round in the scene");
            break;
        }
        gc->musicController = std::make_shared<nf::VirtualRoundMusic>();
        gc->musicController->presetChart = chart;
        DuelBot bot;
        const int start = h.frame();
        // 190 s at 60 frames is 11,400 steps, 600 more than the song lasts, so a round that never
        // shows its result ends in an error instead of looping forever.
        const int limit = static_cast<int>((kSongSeconds + 10.0f) * 60.0f);
        nf::TwoVexlerGameResult* panel = nullptr;
        for (int i = 0; i < limit; ++i) {
            panel = gc->twoVexlerGameResult.get();
            if (panel && panel->revealStep > 0) break;
            // Fills the input of the frame that Step runs next; both calls must use the same dt or
            // the bot's look-ahead is off.
            h.InputAt(h.frame() + 1) = bot.Plan(*gc, 1.0f / 60.0f);
            h.Step(1, 1.0f / 60.0f);
        }
        frames = h.frame() - start;
        presses = bot.presses;
        if (!gc->roundState || !panel || panel->revealStep == 0) {
            const std::string why = "the round did not reach its result (state " +
                                    std::to_string(static_cast<int>(gc->gameState)) + ", music at " +
                                    std::to_string(gc->musicController->GetPlayTime()) + " s, " +
                                    std::to_string(frames) + " frames)";
            state.SkipWithError(why.c_str());
            break;
        }
        hitsOne = gc->roundState->FirstPlayer().Hit();
        hitsTwo = gc->roundState->SecondPlayer().Hit();
        share = gc->roundState->GetPlayerOneShare();
    }
    // The rate divides by the measured time: four rounds in 2 s would give 4 * 180 / 2 = 360.
    // Loading the scene is inside the timed loop and counts too.
    state.counters["x_realtime"] =
        benchmark::Counter(kSongSeconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["frames"] = frames;
    state.counters["presses"] = presses;
    state.counters["hits_p1"] = hitsOne;
    state.counters["hits_p2"] = hitsTwo;
    state.counters["share_p1"] = share;
    // Reached after an error as well, since break leaves only the loop. The preferences are closed
    // before their directory is deleted.
    nf::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_TwoPlayerRound)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
