// The executable run headless: a run whose scene cannot be built, or whose round ended by an
// error, exits non-zero with the reason as its last line; bad command lines are refused
// before anything loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <vector>
#include <string>

#include "examples/examples.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/harness.hpp"
#include "engine/core/run_status.hpp"
#include "engine/store/files.hpp"
#include "engine/sdl_test_support.hpp"
#include "platform/setup.hpp"
#include "shell/command_line.hpp"
#include "shell/game_app.hpp"
#include "support/test_dirs.hpp"

namespace nf::test {
namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string LastLine(const std::string& output) {
    size_t end = output.find_last_not_of("\r\n");
    if (end == std::string::npos) return "";
    size_t start = output.rfind('\n', end);
    return output.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A copy of the built-in content with broken songs and scenes added, and a data folder.
class HeadlessRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(NotefallExe())) GTEST_SKIP() << "notefall is not built";
        dir = FreshProcessTmpDir("headless_run");
        content = dir / "content";
        data = dir / "data";
        fs::copy(NF_SOURCE_CONTENT_DIR, content, fs::copy_options::recursive);
        fs::create_directories(data);
        const std::string chart = ReadText(content / "Level/first_light.json");
        const std::string audio = ReadText(content / "MusicData/first_light.mp3");
        // Each song has exactly one thing wrong.
        AddSong("broken_chart", chart.substr(0, chart.size() / 2), audio);
        AddSong("empty_chart", R"({"bpm": 120, "num_note": 0, "track_1": []})", audio);
        AddSong("missing_audio", chart, std::nullopt);
        AddSong("broken_audio", chart, audio.substr(0, 64) + std::string(4096, '\x5a'));
        // The packaged song stays listed beside them.
        std::string list = "{\"listSong\": [";
        songs.push_back("first_light");
        for (size_t i = 0; i < songs.size(); ++i)
            list += (i ? "," : "") + std::string(R"({"id": ")") + songs[i] +
                    R"(", "fileId": "", "hasVocal": false, "songName": "Listed", "singer": "Here", "unlock": true,)"
                    R"( "hasSongData": true, "week": 1})";
        WriteText(content / "MusicData/SongData.json", list + "]}");
        WriteText(content / "Scenes/Broken.json", R"({"objects": [{"name": "Half", "components": [)");
    }

    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    void AddSong(const std::string& id, const std::string& chart, const std::optional<std::string>& audio) {
        songs.push_back(id);
        WriteText(content / ("Level/" + id + ".json"), chart);
        if (audio) WriteText(content / ("MusicData/" + id + ".mp3"), *audio);
    }

    void ExpectFailedRun(const std::string& song, int code);

    CommandResult Run(const std::string& options) {
        return RunCommand(NotefallExe().string() + " " + options);
    }
    std::string Folders() const { return " --content " + Quoted(content.string()) + " --data " + Quoted(data.string()); }

    fs::path dir, content, data;
    std::vector<std::string> songs;
};

// The run of one song, 20 s of game time at most (an error path ends it well before): it exits
// with `code` and its last line names the song.
void HeadlessRunTest::ExpectFailedRun(const std::string& song, int code) {
    SCOPED_TRACE(song);
    CommandResult r = Run("--headless --scene Game --frames 1200 --song " + song + Folders());
    EXPECT_EQ(r.code, code) << r.output;
    const std::string last = LastLine(r.output);
    EXPECT_EQ(last.rfind("notefall: ", 0), 0u) << last;
    EXPECT_NE(last.find(song), std::string::npos) << last;
}

TEST_F(HeadlessRunTest, AnUnknownSongIsRefusedBeforeTheRoundWithTheReasonLast) {
    ExpectFailedRun("no_such_song", 2);
}

// Each round error path records the run's failure (the round logs its error and stops).
TEST_F(HeadlessRunTest, ARoundEndedByAnErrorExitsNonZeroWithTheReasonLast) {
    for (const char* song : {"broken_chart", "empty_chart", "missing_audio", "broken_audio"}) ExpectFailedRun(song, 1);
}

TEST_F(HeadlessRunTest, ASceneThatCannotBeBuiltExitsNonZeroWithTheReasonLast) {
    struct Case {
        std::string scene;
        int code;
        std::string reason;
    };
    const Case cases[] = {
        {"Broken", 1, "Scenes/Broken.json"},
        {"NoSuchScene", 1, "Scene \"NoSuchScene\" cannot be loaded"},
        {std::string(300, 'a'), 2, "--scene needs a scene name"},   // longer than a file name may be
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        CommandResult r = Run("--headless --frames 10 --scene " + c.scene + Folders());
        EXPECT_EQ(r.code, c.code) << r.output;
        const std::string last = LastLine(r.output);
        EXPECT_EQ(last.rfind("notefall: ", 0), 0u) << last;
        EXPECT_NE(last.find(c.reason), std::string::npos) << last;
    }
}

TEST_F(HeadlessRunTest, BadFoldersAreRefusedBeforeAnythingIsWritten) {
    const std::string cwd = (dir / "cwd").string();
    fs::create_directories(cwd);
    struct Case {
        std::string options;
        std::string message;
    };
    const Case cases[] = {
        {"--data ''", "notefall: --data needs a folder (an empty path is refused)"},
        {"--content ''", "notefall: --content needs a folder (an empty path is refused)"},
        {"--content " + Quoted((dir / "nowhere").string()), ": no such folder"},
        {"--content " + Quoted((content / "Level/first_light.json").string()), ": not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        CommandResult r = RunCommand("cd " + Quoted(cwd) + " && " + NotefallExe().string() +
                                     " --headless --scene Game --frames 5 " + c.options);
        EXPECT_EQ(r.code, 2) << r.output;
        EXPECT_NE(LastLine(r.output).find(c.message), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_empty(cwd)) << "a refused run wrote into the working folder";
}

TEST_F(HeadlessRunTest, OptionsInAnyOrderPlayTheSameRound) {
    const std::string song = " --song first_light", scene = " --scene Game", frames = " --frames 240";
    CommandResult a = Run("--headless" + scene + song + frames + Folders());
    CommandResult b = Run(Folders() + frames + song + " --headless" + scene);
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    EXPECT_EQ(a.output, b.output);
}

// A round that ends by an error on its fifth frame.
class FailsOnTheFifthFrame : public MonoBehaviour {
public:
    static void VisitFields(FieldVisitor&, FailsOnTheFifthFrame&) {}
    static inline int updates = 0;   // over every instance: the runner's frames

protected:
    void Update() override {
        if (++updates == 5) RunStatus::Fail("the round's audio cannot be loaded");
    }
};

// In process: the runner stops at the failure and prints its reason last.
TEST(HeadlessRunner, StopsAtTheRecordedFailureAndPrintsItsReasonLast) {
    RunStatus::Reset();
    ComponentRegistry::Register<FailsOnTheFifthFrame>("FailsOnTheFifthFrame");
    // The runner starts a fresh run, so the round comes from a scene file of its own content.
    const fs::path oldContent = files::ContentPath();
    const fs::path content = FreshProcessTmpDir("failing_round");
    fs::create_directories(content / "Scenes");
    std::ofstream(content / "Scenes" / "FailingRound.json")
        << R"({"objects": [{"name": "Round", "components": [{"type": "FailsOnTheFifthFrame"}]}]})";
    std::string error;
    std::optional<game::CommandLine> line = game::ParseCommandLine(
        {"notefall", "--headless", "--scene", "FailingRound", "--frames", "600", "--content", content.string()},
        &error);
    ASSERT_TRUE(line.has_value()) << error;
    FailsOnTheFifthFrame::updates = 0;
    ::testing::internal::CaptureStderr();
    const int code = game::RunHeadless(*line);
    const std::string err = ::testing::internal::GetCapturedStderr();
    platform::Uninstall();
    EXPECT_EQ(code, 1);
    EXPECT_EQ(FailsOnTheFifthFrame::updates, 5) << "the run went on after the failure";
    EXPECT_EQ(LastLine(err), "notefall: the round's audio cannot be loaded");
    RunStatus::Reset();
    files::SetContentPath(oldContent);
    fs::remove_all(content);
}

// A name no file may have, an unknown scene and a scene whose builder throws: each a recorded
// failure naming the scene, never an exception out of the loader.
TEST(HeadlessRunner, AFirstSceneThatCannotBeBuiltIsARecordedFailure) {
    HeadlessHarness h;   // the world the scenes are built in, torn down with the test
    SceneManager::RegisterScene("Throws", [] { throw std::runtime_error("no stage"); });
    const std::string longName(300, 'a');
    for (const std::string& name : {longName, std::string("NoSuchScene"), std::string("Throws")}) {
        SCOPED_TRACE(name.substr(0, 20));
        RunStatus::Reset();
        std::string why;
        EXPECT_FALSE(game::LoadFirstScene(name, &why));
        EXPECT_TRUE(RunStatus::failed());
        EXPECT_EQ(RunStatus::reason(), why);
        EXPECT_NE(why.find(name), std::string::npos) << why;
    }
    RunStatus::Reset();
    examples::RegisterExampleComponents();   // the showcase's own components
    std::string why;
    EXPECT_TRUE(game::LoadFirstScene("Showcase", &why)) << why;
    EXPECT_FALSE(RunStatus::failed());
}

}  // namespace
}  // namespace nf::test
