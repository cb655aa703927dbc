// The executable's command line: read whole before anything is loaded, so the order of the
// options never changes the round; bad values and folders refused with one clear line.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/store/files.hpp"
#include "foundation/level_controller.hpp"
#include "shell/command_line.hpp"
#include "shell/game_app.hpp"
#include "support/test_dirs.hpp"

namespace nf::game {
namespace {

namespace fs = std::filesystem;

// Creates the parent folders first, as opening a file does not. The temporary stream closes at the
// end of its statement, so the text is on disk when this returns.
void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// Puts the program name in front, where the parser expects it as in argv; without it the first
// option would take that place.
std::vector<std::string> Args(std::vector<std::string> rest) {
    rest.insert(rest.begin(), "notefall");
    return rest;
}

// Gives each test its own content and data folders and no LevelController. Parsing and applying
// are separate steps, so the tests can tell an error in the text of the options from one found on
// disk.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test::FreshProcessTmpDir("command_line");
        content = dir / "content";
        data = dir / "data";
        fs::create_directories(data);
        // A content folder of its own, whose song list gives the packaged song another record.
        WriteText(content / "MusicData/SongData.json",
                  R"({"listSong": [{"id": "first_light", "songName": "Copied Light", "singer": "Here",)"
                  R"( "unlock": true, "hasSongData": true}]})");
        // The controller is a process-wide singleton; dropping it lets a test take a non-null one
        // as proof that its own command line was applied.
        LevelController::Destroy();
    }
    void TearDown() override {
        LevelController::Destroy();
        // The content path is global as well, so it must stop pointing into the folder removed
        // below.
        files::SetContentPath(NF_SOURCE_CONTENT_DIR);
        files::SetPersistentDataPath(dir / "data");
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir, content, data;
};

TEST_F(CommandLineTest, BadOptionsAreRefusedWithOneClearLine) {
    // 300 characters, all of them allowed, so only the limit of 128 can refuse the name.
    const std::string longName(300, 'a');
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // These fail on their text alone, with no look at the disk. The twenty nines exceed even an
    // unsigned 64-bit integer (about 1.8e19), so overflow must be refused and not wrapped; "12x"
    // starts with a valid number, so the whole value has to be read; "nan" is neither below 0 nor
    // above 10 in a comparison.
    const Case cases[] = {
        {{"--data", ""}, "notefall: --data needs a folder (an empty path is refused)"},
        {{"--content", ""}, "notefall: --content needs a folder (an empty path is refused)"},
        {{"--data"}, "notefall: --data needs a value"},
        {{"--frames", "-1"}, "notefall: --frames needs a whole number from 0"},
        {{"--frames", "12x"}, "notefall: --frames needs a whole number from 0"},
        {{"--frames", "99999999999999999999"}, "notefall: --frames needs a whole number from 0"},
        {{"--seed", "one"}, "notefall: --seed needs a whole number"},
        {{"--dt", "11"}, "notefall: --dt needs seconds from 0 to 10"},
        {{"--dt", "nan"}, "notefall: --dt needs seconds from 0 to 10"},
        {{"--scene", longName, "--headless"},
         "notefall: --scene needs a scene name (letters, digits, '-', '_', '.', at most 128 characters)"},
        {{"--scene", "../Scenes/Game"},
         "notefall: --scene needs a scene name (letters, digits, '-', '_', '.', at most 128 characters)"},
        {{"--song", "../etc"}, "notefall: --song needs a song id (letters, digits, '-', '_', '.')"},
        {{"--file", ""}, "notefall: --file needs the path of an audio file"},
        {{"--headless"}, "notefall: --headless needs --scene NAME"},
        {{"--screenshot", "x.png"}, "notefall: --screenshot needs --frames N (the frame to capture)"},
        {{"--bogus"}, "notefall: unknown option --bogus (try --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(ParseCommandLine(Args(c.args), &error).has_value());
        EXPECT_EQ(error, c.error);
    }
    // Nothing was loaded or changed by reading them.
    EXPECT_EQ(LevelController::ins(), nullptr);
}

TEST_F(CommandLineTest, MissingFoldersAndUnknownSongsAreRefusedWhenApplied) {
    // Exists but is a file, which separates "not a folder" from "no such folder".
    WriteText(dir / "a_file", "x");
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The song case names two valid folders so that the song is the only thing left to refuse, and
    // its message must show both places that were searched.
    const Case cases[] = {
        {{"--content", (dir / "nowhere").string()}, "notefall: --content " + (dir / "nowhere").string() + ": no such folder"},
        {{"--content", (dir / "a_file").string()}, "notefall: --content " + (dir / "a_file").string() + ": not a folder"},
        {{"--data", (dir / "a_file").string()}, "notefall: --data " + (dir / "a_file").string() + ": not a folder"},
        {{"--song", "no_such_song", "--content", content.string(), "--data", data.string()},
         "notefall: --song no_such_song: no such song (not in " + (content / "MusicData/SongData.json").string() +
             ", no chart no_such_song.json in " + data.string() + ")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        std::optional<CommandLine> line = ParseCommandLine(Args(c.args), &error);
        // Parsing has to accept these lines, because whether a folder or song exists is decided
        // only when the line is applied.
        ASSERT_TRUE(line.has_value()) << error;
        EXPECT_FALSE(ApplyCommandLine(*line, &error));
        EXPECT_EQ(error, c.error);
    }
    // A refused line leaves no controller behind, even when the failure is the song lookup.
    EXPECT_EQ(LevelController::ins(), nullptr);
}

// --song is resolved against the --content and --data given, wherever they stand.
TEST_F(CommandLineTest, OptionsInEveryOrderGiveTheSameRound) {
    // Each option is kept together with its value, and whole groups are permuted, so every order
    // is still a well-formed command line.
    std::array<std::vector<std::string>, 5> groups = {{
        {"--song", "first_light"},
        {"--content", content.string()},
        {"--data", data.string()},
        {"--scene", "Game"},
        {"--seed", "7"},
    }};
    // Must start in ascending order: next_permutation returns false after the last arrangement, so
    // from here it visits all 5! = 120 orders.
    std::array<int, 5> order = {0, 1, 2, 3, 4};
    int runs = 0;
    do {
        std::vector<std::string> args = {"--headless"};
        for (int g : order) args.insert(args.end(), groups[size_t(g)].begin(), groups[size_t(g)].end());
        SCOPED_TRACE(::testing::PrintToString(args));
        std::string error;
        std::optional<CommandLine> line = ParseCommandLine(Args(args), &error);
        ASSERT_TRUE(line.has_value()) << error;
        // Undoes what the previous order applied. Without this, an order that ignored --content or
        // --song could pass on the folder or controller left from the run before.
        LevelController::Destroy();
        files::SetContentPath(NF_SOURCE_CONTENT_DIR);
        ASSERT_TRUE(ApplyCommandLine(*line, &error)) << error;
        EXPECT_EQ(line->scene, "Game");
        EXPECT_EQ(line->seed, 7u);
        EXPECT_EQ(files::ContentPath(), content);
        EXPECT_EQ(files::PersistentDataPath(), data);
        ASSERT_NE(LevelController::ins(), nullptr);
        const Song& song = LevelController::ins()->GetCurrentSong();
        EXPECT_EQ(song.id, "first_light");
        EXPECT_EQ(song.songName, "Copied Light");   // the given folder's record, never the built-in one
        // The folder's own list has a single song, so a second one would mean that another list
        // was read.
        EXPECT_EQ(LevelController::ins()->listSong.size(), 1u);
        ++runs;
    } while (std::next_permutation(order.begin(), order.end()));
    EXPECT_EQ(runs, 120);
}

TEST_F(CommandLineTest, ASongWithOnlyAChartInTheDataFolderIsFound) {
    // The song is absent from the fixture's song list, so only this chart file can make it known.
    // An empty JSON object is enough, as applying the line needs the chart to be there and not to
    // be playable.
    WriteText(data / "my_song.json", "{}");
    std::string error;
    std::optional<CommandLine> line =
        ParseCommandLine(Args({"--song", "my_song", "--data", data.string(), "--content", content.string()}), &error);
    ASSERT_TRUE(line.has_value()) << error;
    ASSERT_TRUE(ApplyCommandLine(*line, &error)) << error;
    EXPECT_EQ(LevelController::ins()->GetCurrentSong().id, "my_song");
}

TEST_F(CommandLineTest, HelpAndVersionStopReadingAndTheLastRepeatWins) {
    std::string error;
    // --bogus is refused on its own, so getting Help here shows that reading stopped before it.
    EXPECT_EQ(ParseCommandLine(Args({"--help", "--bogus"}), &error)->action, CommandLine::Action::Help);
    EXPECT_EQ(ParseCommandLine(Args({"--version"}), &error)->action, CommandLine::Action::Version);
    std::optional<CommandLine> line = ParseCommandLine(Args({"--frames", "5", "--frames", "9", "--no-audio"}), &error);
    ASSERT_TRUE(line.has_value()) << error;
    EXPECT_EQ(line->frames, 9);
    EXPECT_FALSE(line->audio);
    // No --dt was given, so the headless step falls back to the default.
    EXPECT_EQ(line->headlessDt(), CommandLine::kDefaultDt);
    EXPECT_NE(CommandLineHelp().find("--song ID"), std::string::npos);
}

}  // namespace
}  // namespace nf::game
