/*
 * Turns the argument list into a checked CommandLine, then carries out the parts of it that change
 * program state. Reader walks the arguments with one shared index, which an option moves on when
 * it takes a value, and the first bad option ends the parse with a one-line message. Rules that
 * join several options wait until the whole line is read. Applying sets the folders before it
 * looks up the song, because that lookup reads the current content and data paths.
 */
#include "shell/command_line.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>
#include <system_error>

#include "engine/store/files.hpp"
#include "music/song_catalog.hpp"
#include "platform/file_picker.hpp"
#include "shell/game_app.hpp"

namespace nf::game {
namespace {

namespace fs = std::filesystem;

// The whole string must be a decimal number: strtoll stops at the first character it cannot use,
// so "12x" leaves end on 'x' and fails. errno is cleared first because strtoll sets it on overflow
// but does not reset it on success, and a stale value would reject a good number.
bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return end && *end == '\0' && errno == 0;
}

// Range checks are left to the caller: strtof also reads "inf" and "nan", and a number too large
// becomes infinity instead of failing here.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0';
}

// Reads the options one by one; each handler takes its value (if any) through next().
class Reader {
public:
    // Both arguments are kept as references, so they must outlive the reader.
    Reader(const std::vector<std::string>& args, CommandLine& line) : args_(args), line_(line) {}

    bool Run(std::string* error) {
        for (i_ = 1; i_ < args_.size(); ++i_) {
            if (!One(args_[i_])) {
                if (error) *error = error_;
                return false;
            }
            // Help or version ends the parse at once: later arguments are not looked at and Whole
            // is skipped, so "--headless --help" passes without a scene.
            if (line_.action != CommandLine::Action::Run) return true;
        }
        return Whole(error);
    }

private:
    bool Fail(std::string text) {
        error_ = "notefall: " + std::move(text);
        return false;
    }

    // The value of option `opt`; false (with the error set) when there is none.
    bool Value(std::string_view opt, std::string& out) {
        if (i_ + 1 >= args_.size()) return Fail(std::string(opt) + " needs a value");
        // The next argument is taken as it stands, even one that looks like an option. Moving i_
        // here makes Run's loop step past the value.
        out = args_[++i_];
        return true;
    }

    bool Folder(std::string_view opt, std::optional<fs::path>& into) {
        std::string v;
        if (!Value(opt, v)) return false;
        if (v.empty()) return Fail(std::string(opt) + " needs a folder (an empty path is refused)");
        into = fs::path(v);
        return true;
    }

    bool One(const std::string& a) {
        std::string v;
        // The comma operator assigns first and then yields true for "accepted"; a scoped enum
        // would not convert to bool.
        if (a == "--help" || a == "-h") return line_.action = CommandLine::Action::Help, true;
        if (a == "--version") return line_.action = CommandLine::Action::Version, true;
        if (a == "--headless") return line_.headless = true;
        if (a == "--software") return line_.software = true;
        if (a == "--fullscreen") return line_.fullscreen = true;
        // The assignment alone would yield false, which Run takes as a failure.
        if (a == "--no-audio") return line_.audio = false, true;
        if (a == "--screenshot") return Value(a, line_.screenshot);
        if (a == "--content") return Folder(a, line_.content);
        if (a == "--data") return Folder(a, line_.data);
        if (a == "--frames") {
            long long n = 0;
            if (!Value(a, v)) return false;
            // 0 passes here, but Whole refuses it for a windowed screenshot. The upper bound also
            // keeps the count within the int that RunWindowed casts it to.
            if (!ParseInt(v, n) || n < 0 || n > CommandLine::kMaxFrames) return Fail("--frames needs a whole number from 0");
            return line_.frames = n, true;
        }
        if (a == "--seed") {
            long long n = 0;
            if (!Value(a, v)) return false;
            if (!ParseInt(v, n)) return Fail("--seed needs a whole number");
            // A negative seed wraps around: -1 becomes 18446744073709551615.
            return line_.seed = static_cast<unsigned long long>(n), true;
        }
        if (a == "--dt") {
            float s = 0.0f;
            if (!Value(a, v)) return false;
            // Written as !(s >= 0) so that NaN is refused too, since its comparisons are false;
            // infinity fails the upper bound.
            if (!ParseFloat(v, s) || !(s >= 0.0f) || s > CommandLine::kMaxDt) return Fail("--dt needs seconds from 0 to 10");
            return line_.dt = s, true;
        }
        if (a == "--scene") {
            // The name becomes a file name under Scenes/: one plain, bounded file id.
            if (!Value(a, v)) return false;
            if (!files::IsSafeFileId(v))
                return Fail("--scene needs a scene name (letters, digits, '-', '_', '.', at most 128 characters)");
            return line_.scene = v, true;
        }
        if (a == "--song") {
            if (i_ + 1 >= args_.size() || !files::IsSafeFileId(args_[i_ + 1])) {
                // This message already carries the "notefall: " prefix, which Fail would add a
                // second time.
                error_ = kSongIdNeeded;
                return false;
            }
            return line_.song = args_[++i_], true;
        }
        if (a == "--file") {
            if (i_ + 1 >= args_.size() || args_[i_ + 1].empty()) return Fail("--file needs the path of an audio file");
            return line_.file = args_[++i_], true;
        }
        return Fail("unknown option " + a + " (try --help)");
    }

    // Checks that need the whole line.
    bool Whole(std::string* error) {
        bool ok = true;
        // The scene is required only here, since a windowed run falls back to kDefaultScene. In
        // the screenshot test a missing --frames counts as 0, so a windowed capture needs at least
        // 1 frame.
        if (line_.headless && line_.scene.empty()) ok = Fail("--headless needs --scene NAME");
        else if (!line_.headless && !line_.screenshot.empty() && line_.frames.value_or(0) <= 0)
            ok = Fail("--screenshot needs --frames N (the frame to capture)");
        if (!ok && error) *error = error_;
        return ok;
    }

    const std::vector<std::string>& args_;
    CommandLine& line_;
    size_t i_ = 1;
    std::string error_;
};

// "missing", "not a folder", or the system's reason; empty for a folder.
std::string FolderProblem(const fs::path& p) {
    std::error_code ec;
    const fs::file_status st = fs::status(p, ec);
    // A missing path may be reported through ec as well; that one error is let through so that the
    // player gets the plain "no such folder" below.
    if (ec && ec != std::errc::no_such_file_or_directory) return ec.message();
    if (!fs::exists(st)) return "no such folder";
    if (!fs::is_directory(st)) return "not a folder";
    return "";
}

// An empty optional and a file system error both count as "no file"; the error_code overload
// reports errors without throwing.
bool IsFile(const std::optional<fs::path>& p) {
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

// The song is packaged in the content folder, or its chart is in the data or content folder.
bool SongExists(const std::string& id) {
    // The packaged songs are asked first, then the data folder, then the content folder: for the
    // id "abc" that means abc.json and after it Level/abc.json.
    if (music::FindPackagedSong(id)) return true;
    return IsFile(files::JoinRooted(files::PersistentDataPath(), id + ".json")) ||
           IsFile(files::JoinRooted(files::ContentPath(), "Level/" + id + ".json"));
}

}  // namespace

// The line is filled locally and handed out only on success, so a caller cannot get a half-read
// one.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    CommandLine line;
    if (!Reader(args, line).Run(error)) return std::nullopt;
    return line;
}

// Steps already done stay done when a later one fails: a bad --data still leaves the new content
// path set.
bool ApplyCommandLine(const CommandLine& line, std::string* error) {
    auto fail = [&](const std::string& text) {
        if (error) *error = "notefall: " + text;
        return false;
    };
    if (line.content) {
        if (std::string why = FolderProblem(*line.content); !why.empty())
            return fail("--content " + line.content->string() + ": " + why);
        files::SetContentPath(*line.content);
    }
    if (line.data) {
        std::error_code ec;
        // Unlike --content, a data folder that does not exist yet is accepted; only an existing
        // path that is not a folder is refused.
        if (fs::exists(*line.data, ec) && !fs::is_directory(*line.data, ec))
            return fail("--data " + line.data->string() + ": not a folder");
        files::SetPersistentDataPath(*line.data);
    }
    if (line.song) {
        // This check has to come before HandleOption, which takes an unknown but well-formed id
        // and plays it as a bare song of that name.
        if (!SongExists(*line.song))
            return fail("--song " + *line.song + ": no such song (not in " +
                        (files::ContentPath() / "MusicData/SongData.json").string() + ", no chart " + *line.song +
                        ".json in " + files::PersistentDataPath().string() + ")");
        // HandleOption reads an argument list, so a small one is built with the option at index 1.
        // It returns how many arguments it used: 2 is the option with its id, anything else means
        // the song was not taken.
        if (HandleOption({"notefall", "--song", *line.song}, 1) != 2) return fail("--song " + *line.song + " refused");
    }
    if (line.file && platform::FilePicker::Main().HandleFileOption({"notefall", "--file", *line.file}, 1) != 2)
        return fail("--file " + *line.file + " refused");
    return true;
}

std::string CommandLineHelp() {
    // snprintf cuts off whatever does not fit, so lines added to this text must stay within the
    // buffer. The game's own options are appended afterwards as a string and do not count towards
    // it.
    char buf[2048];
    std::snprintf(buf, sizeof buf,
                  "notefall %s - a four-lane rhythm game\n"
                  "\n"
                  "Usage: notefall [options]\n"
                  "  --help              show this help and exit\n"
                  "  --version           show the version and exit\n"
                  "  --scene NAME        scene to build from content/Scenes/NAME.json (default %s)\n"
                  "  --frames N          frames to run, then exit (windowed default: until closed;\n"
                  "                      headless default %lld)\n"
                  "  --dt S              seconds per frame (windowed default: the real frame time;\n"
                  "                      headless default 1/60)\n"
                  "  --screenshot FILE   windowed: write a PNG of the last frame (needs --frames N)\n"
                  "  --software          windowed: SDL's software renderer (Xvfb, no GPU)\n"
                  "  --fullscreen        windowed: start fullscreen (F11 toggles)\n"
                  "  --no-audio          windowed: do not open an audio device\n"
                  "  --headless          run without a window: build the --scene (required), step it,\n"
                  "                      print its log; exits non-zero when the scene cannot be built\n"
                  "                      or the round ends by an error, with the reason last\n"
                  "  --seed N            seed of the random source (default 1)\n"
                  "  --content DIR       content folder (default: the built-in one)\n"
                  "  --data DIR          persistent data folder\n",
                  NF_VERSION, CommandLine::kDefaultScene, CommandLine::kHeadlessFrames);
    return buf + OptionsHelp();
}

}  // namespace nf::game
