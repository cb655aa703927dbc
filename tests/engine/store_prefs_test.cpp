/*
 * Exercises PlayerPrefs against real SQLite files: typed reads, persistence over reopening,
 * deletion, a writer killed part-way, damaged files and folders that cannot be written.
 * PlayerPrefs is used through static calls on one current store, which the fixture opens before
 * each test and closes afterwards. Tests that alter the file from outside therefore call Close
 * first, change the bytes, and then Open again to see how the store recovers. The query helper
 * looks at the file through a separate connection, so it shows what was committed and not what
 * PlayerPrefs holds.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"

namespace fs = std::filesystem;
using nf::PlayerPrefs;

namespace {

// Each case gets its own folder and database file.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* base = std::getenv("NF_TEST_TMP");
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(base && *base ? base : fs::temp_directory_path().string()) /
               ("prefs_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        db_ = dir_ / "prefs.sqlite";
        // A failure here is fatal, so the test body does not run without a store.
        ASSERT_TRUE(PlayerPrefs::Open(db_));
    }
    void TearDown() override {
        // Closes before the folder goes. Some tests end with the store already closed, so Close
        // has to accept a repeated call.
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs one SQL query on a separate connection and returns the first column of each row.
    static std::vector<std::string> query(const fs::path& file, const char* sql) {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        // No create flag: a missing file is reported as a row and not silently made, which would
        // hide the absence being tested.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            // SQLite usually hands back a connection even when opening fails, and it must still be
            // closed; closing null does nothing.
            sqlite3_close(db);
            return {"<cannot open>"};
        }
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                const auto* t = sqlite3_column_text(st, 0);
                // SQL NULL comes back as a null pointer, from which a std::string cannot be built.
                rows.emplace_back(t ? reinterpret_cast<const char*>(t) : "<null>");
            }
        } else {
            // The error becomes a row, so a comparison with the expected rows fails and prints the
            // reason.
            rows.emplace_back(std::string("<error> ") + sqlite3_errmsg(db));
        }
        // The statement goes first, since sqlite3_close refuses a connection with unfinalized
        // statements. Finalizing null after a failed prepare does nothing.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    fs::path dir_;
    fs::path db_;
};

TEST_F(PrefsTest, TypedReadsReturnDefaultsForMissingOrOtherTypedKeysAndWriteNothing) {
    PlayerPrefs::SetInt("i", 42);
    PlayerPrefs::SetFloat("f", 2.5f);
    PlayerPrefs::SetString("s", "hello");

    // Results are compared as text so that one table can cover all three types. No conversion
    // takes place: reading the int 42 as a float gives the default -1.5.
    enum class Read { Int, Float, Text };
    struct Case {
        const char* key;
        Read read;
        const char* expected;  // value read with the defaults -7 / -1.5 / "dflt"
    };
    const Case cases[] = {
        {"missing", Read::Int, "-7"},   {"missing", Read::Float, "-1.5"}, {"missing", Read::Text, "dflt"},
        {"i", Read::Int, "42"},         {"i", Read::Float, "-1.5"},       {"i", Read::Text, "dflt"},
        {"f", Read::Float, "2.5"},      {"f", Read::Int, "-7"},           {"f", Read::Text, "dflt"},
        {"s", Read::Text, "hello"},     {"s", Read::Int, "-7"},           {"s", Read::Float, "-1.5"},
    };
    for (const auto& c : cases) {
        std::string got;
        switch (c.read) {
            case Read::Int: got = std::to_string(PlayerPrefs::GetInt(c.key, -7)); break;
            case Read::Float: {
                float v = PlayerPrefs::GetFloat(c.key, -1.5f);
                // std::to_string would turn 2.5 into "2.500000", so the two expected values are
                // mapped to their short forms. Both are exact in binary, which makes == valid
                // here.
                got = v == 2.5f ? "2.5" : v == -1.5f ? "-1.5" : std::to_string(v);
                break;
            }
            case Read::Text: got = PlayerPrefs::GetString(c.key, "dflt"); break;
        }
        EXPECT_EQ(got, c.expected) << "key " << c.key << " read " << static_cast<int>(c.read);
    }
    // Reads wrote nothing: the missing key is still missing, the typed rows kept their types.
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
    // The type column holds 0 for int, 1 for float and 2 for string. The store is still open, so
    // the second connection sees these rows because the setters have committed them without a
    // Save.
    EXPECT_EQ(query(db_, "SELECT key || ':' || type FROM prefs ORDER BY key"),
              (std::vector<std::string>{"f:1", "i:0", "s:2"}));
}

TEST_F(PrefsTest, ValuesRoundTripThroughReopen) {
    // The length of 3 keeps the zero byte and the "b" after it; a store that binds text as a C
    // string would return just "a".
    const std::string withNul("a\0b", 3);
    struct Case {
        std::string key;
        std::string text;
    };
    const std::vector<Case> texts = {
        {"empty", ""},
        {"quotes", "say \"hi\" and 'bye'"},
        {"nul", withNul},
        {"utf8", "\xc3\xa9t\xc3\xa9 \xe2\x99\xaa"},
        {"k'ey; DROP TABLE prefs; --", "v'al; DELETE FROM prefs; --"},
    };
    for (const auto& c : texts) PlayerPrefs::SetString(c.key, c.text);
    PlayerPrefs::SetInt("max", 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no plain
    // int literal.
    PlayerPrefs::SetInt("min", -2147483647 - 1);
    PlayerPrefs::SetFloat("pi", 3.14159274f);
    PlayerPrefs::SetFloat("tiny", 1.0e-30f);
    PlayerPrefs::SetInt("again", 1);
    PlayerPrefs::SetString("again", "now text");  // a key may change type

    // No Save before Close: the values must survive without it.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db_));
    for (const auto& c : texts) {
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "dflt"), c.text) << c.key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("max"), 2147483647);
    EXPECT_EQ(PlayerPrefs::GetInt("min"), -2147483647 - 1);
    // Float equality is exact here, so a store that rounds through short decimal text would fail.
    EXPECT_EQ(PlayerPrefs::GetFloat("pi"), 3.14159274f);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1.0e-30f);
    // The key now holds a string, so an int read falls back to the default although an int was
    // stored before.
    EXPECT_EQ(PlayerPrefs::GetInt("again", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("again"), "now text");
    // Five texts plus max, min, pi, tiny and again make 10; "again" was written twice but keeps
    // one row.
    EXPECT_EQ(query(db_, "SELECT count(*) FROM prefs"), (std::vector<std::string>{"10"}));
}

TEST_F(PrefsTest, DeleteKeyDeleteAllAndHasKey) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::SetFloat("c", 1.f);
    EXPECT_TRUE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::DeleteKey("a");
    // Deleting an absent key is accepted and leaves the others alone.
    PlayerPrefs::DeleteKey("never-there");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_EQ(PlayerPrefs::GetInt("a", 9), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    // A key that looks like a pattern deletes only itself.
    PlayerPrefs::SetInt("%", 1);
    // "%" matches any text in a LIKE pattern, so a delete by pattern would take "b" and "c" with
    // it.
    PlayerPrefs::DeleteKey("%");
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    EXPECT_TRUE(PlayerPrefs::HasKey("c"));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("c"));
    PlayerPrefs::SetInt("after", 3);  // the store still works after DeleteAll
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db_));
    EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

// A writer killed mid-stream keeps every write it had reported as committed.
TEST_F(PrefsTest, KilledWriterLeavesIntactStoreWithEveryCommittedWrite) {
    PlayerPrefs::Close();  // no connection may cross the fork
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which skips the exit handlers and the test framework's state
    // copied from the parent.
    if (child == 0) {
        ::close(fds[0]);
        nf::Debug::SetStderrEnabled(false);
        if (!PlayerPrefs::Open(db_)) ::_exit(3);
        // Far more rounds than the parent waits for, so the kill lands while writes are under way.
        for (int i = 0; i < 1000000; ++i) {
            PlayerPrefs::SetInt("k" + std::to_string(i), i);
            // The length follows from the index, from 0 to 96, so the parent can rebuild the
            // expected text: i = 100 gives three characters.
            PlayerPrefs::SetString("t" + std::to_string(i), std::string(static_cast<size_t>(i % 97), 'x'));
            // The index is reported after both setters have returned, so a number in the pipe
            // stands for two finished writes. An int is small enough for a pipe write to be
            // atomic, so no half number arrives.
            if (::write(fds[1], &i, sizeof i) != sizeof i) ::_exit(4);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now. Were it open, the later drain would
    // wait forever instead of reaching end of file when the child dies.
    std::vector<int> committed;
    int v = 0;
    while (committed.size() < 300 && ::read(fds[0], &v, sizeof v) == sizeof v) committed.push_back(v);
    ASSERT_EQ(::kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child that left by itself, with code 3 or 4 for a failure or 0 when done, would not test a
    // kill.
    EXPECT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    // Reports written before the kill are still in the pipe.
    while (::read(fds[0], &v, sizeof v) == sizeof v) committed.push_back(v);
    ::close(fds[0]);
    ASSERT_GE(committed.size(), 300u);

    // This is the first connection after the kill, so SQLite recovers any unfinished transaction
    // here before checking.
    EXPECT_EQ(query(db_, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
    ASSERT_TRUE(PlayerPrefs::Open(db_));
    // Only reported indexes are checked. The round in progress at the kill may be absent or half
    // there, with its "k" row and no "t" row.
    for (int i : committed) {
        ASSERT_EQ(PlayerPrefs::GetInt("k" + std::to_string(i), -1), i);
        ASSERT_EQ(PlayerPrefs::GetString("t" + std::to_string(i), "?"), std::string(static_cast<size_t>(i % 97), 'x'));
    }
    PlayerPrefs::SetInt("after-crash", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("after-crash"), 1);
}

TEST_F(PrefsTest, CorruptFileIsSetAsideAndAFreshStoreIsUsed) {
    PlayerPrefs::SetInt("old", 5);
    // Closed first so that no live connection writes over the noise or holds the old pages.
    PlayerPrefs::Close();
    {
        std::ofstream out(db_, std::ios::binary | std::ios::trunc);
        // The low byte of 7919 is 239, so the file starts 0, 239, 222, which is not the text an
        // SQLite header begins with.
        for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
    }
    nf::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(db_));
    EXPECT_TRUE(log.contains("preferences:"));
    // The suffix is added to the full file name, giving prefs.sqlite.corrupt.
    EXPECT_TRUE(fs::exists(fs::path(db_.string() + ".corrupt")));
    EXPECT_FALSE(PlayerPrefs::HasKey("old"));
    PlayerPrefs::SetInt("new", 6);
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 6);

    // The fresh store is a real file again, not a session in memory.
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(db_));
    EXPECT_EQ(PlayerPrefs::GetInt("new"), 6);
    EXPECT_EQ(query(db_, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

// A file whose header is fine but whose pages are damaged is caught at open, not left to
// fail every later read and write.
TEST_F(PrefsTest, DamagedPagesBehindAValidHeaderAreSetAside) {
    // 400 values of 200 bytes are about 80000 bytes, so the file reaches well past the range
    // damaged below.
    for (int i = 0; i < 400; ++i) PlayerPrefs::SetString("key" + std::to_string(i), std::string(200, 'v'));
    PlayerPrefs::Close();  // checkpoints everything into the main file
    ASSERT_GT(fs::file_size(db_), 8192u);
    {
        // Opening for both reading and writing keeps the existing content; writing alone would
        // truncate it.
        std::fstream f(db_, std::ios::binary | std::ios::in | std::ios::out);
        // The first 4096 bytes, with the header, stay intact; the next 12288 are overwritten, up
        // to offset 16384.
        f.seekp(4096);
        for (int i = 0; i < 4096 * 3; ++i) f.put(static_cast<char>(0xA5 ^ (i & 0x3f)));
    }
    // Confirms that the damage is real to SQLite; without this the test could pass on an undamaged
    // file. An error row counts as well as a reported problem.
    ASSERT_NE(query(db_, "PRAGMA quick_check"), (std::vector<std::string>{"ok"}));

    nf::LogCapture log;
    ASSERT_TRUE(PlayerPrefs::Open(db_));
    EXPECT_TRUE(log.contains("preferences:"));
    EXPECT_TRUE(fs::exists(fs::path(db_.string() + ".corrupt")));
    PlayerPrefs::SetInt("fresh", 1);
    EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
    PlayerPrefs::Close();
    EXPECT_EQ(query(db_, "PRAGMA integrity_check"), (std::vector<std::string>{"ok"}));
}

TEST_F(PrefsTest, UnopenableLocationFallsBackToMemoryForTheSession) {
    PlayerPrefs::Close();
    // A regular file stands where the folder should be, so the path cannot be opened by any user,
    // root included.
    fs::path blocker = dir_ / "file-not-folder";
    { std::ofstream(blocker) << "x"; }
    nf::LogCapture log;
    // Open still returns true, since a store in memory is usable for the session.
    ASSERT_TRUE(PlayerPrefs::Open(blocker / "prefs.sqlite"));
    // The error says why, not only that.
    EXPECT_TRUE(log.contains("preferences: cannot open " + (blocker / "prefs.sqlite").string() +
                             " (unable to open database file), keeping this session's values in memory"));
    PlayerPrefs::SetInt("session", 8);
    EXPECT_EQ(PlayerPrefs::GetInt("session"), 8);
}

namespace {

void WriteNoise(const fs::path& file, int seed) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    // The seed shifts the bytes, so files differ: seed 0 starts with 0, seed 1 with 131 and seed 2
    // with 6.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919 + seed * 131) & 0xff));
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Runs `check` in a child process that cannot write `dir` (root drops to an unprivileged
// user, which root's own permission override would otherwise defeat). The child reports a
// failed expectation on stderr and exits 1.
void ExpectInFolderWeCannotWrite(const fs::path& dir, const std::function<bool()>& check) {
    // EXPECT_EXIT runs the block in a child, so the dropped user and changed memory do not reach
    // the parent, which sees just the exit code. The folder mode is changed before the user, who
    // could not change root's folder afterwards, and the group before the user for the same
    // reason. Code 2 means that dropping root failed. Callers close the store first, so that no
    // connection crosses into the child.
    EXPECT_EXIT(
        {
            fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            std::_Exit(check() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The mode lives on disk and outlasts the child; without write permission back, TearDown could
    // not empty the folder.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
}

}  // namespace

// A second corruption does not overwrite the first set-aside copy: every copy is kept.
TEST_F(PrefsTest, EverySetAsideCopyIsKept) {
    PlayerPrefs::Close();
    std::vector<std::string> damaged;
    for (int round = 0; round < 3; ++round) {
        WriteNoise(db_, round);
        // Taken before Open, which moves the file away.
        damaged.push_back(Contents(db_));
        nf::LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(db_));
        // Round 0 gives ".corrupt", round 1 ".corrupt.2" and round 2 ".corrupt.3": the numbering
        // starts at 2.
        const std::string copy = db_.string() + (round == 0 ? ".corrupt" : ".corrupt." + std::to_string(round + 1));
        EXPECT_TRUE(log.contains("set aside as " + copy)) << round;
        PlayerPrefs::SetInt("round", round);
        PlayerPrefs::Close();
    }
    EXPECT_EQ(Contents(db_.string() + ".corrupt"), damaged[0]);
    EXPECT_EQ(Contents(db_.string() + ".corrupt.2"), damaged[1]);
    EXPECT_EQ(Contents(db_.string() + ".corrupt.3"), damaged[2]);
}

// A damaged store that cannot be moved is left exactly as it was, and no move is reported.
TEST_F(PrefsTest, DamagedStoreThatCannotBeMovedIsLeftAndNotReportedMoved) {
    PlayerPrefs::Close();
    WriteNoise(db_, 7);
    const std::string before = Contents(db_);
    ExpectInFolderWeCannotWrite(dir_, [&] {
        nf::LogCapture log;
        const bool opened = PlayerPrefs::Open(db_);
        PlayerPrefs::SetInt("session", 4);
        // Open must succeed and values must work in memory, while the damaged file stays in place
        // byte for byte with no copy beside it.
        const bool ok = opened && PlayerPrefs::GetInt("session") == 4 && !log.contains("set aside as") &&
                        log.contains("is damaged and could not be set aside (") && !fs::exists(db_.string() + ".corrupt") &&
                        Contents(db_) == before;
        if (!ok) fprintf(stderr, "damaged store in a read-only folder mishandled\n");
        return ok;
    });
    // Compared again from the parent, after the child has ended.
    EXPECT_EQ(Contents(db_), before);
}

// A store that can be read but not written is opened read-only with a warning: its values
// are there, nothing is changed.
TEST_F(PrefsTest, ReadableStoreInAFolderWeCannotWriteOpensReadOnly) {
    PlayerPrefs::SetInt("volume", 7);
    PlayerPrefs::SetString("name", "me");
    PlayerPrefs::Close();
    const std::string before = Contents(db_);
    ExpectInFolderWeCannotWrite(dir_, [&] {
        nf::LogCapture log;
        const bool opened = PlayerPrefs::Open(db_);
        // Both calls must have no effect: "volume" still reads 7, not 1 and not a default.
        PlayerPrefs::SetInt("volume", 1);
        PlayerPrefs::DeleteAll();
        const bool ok = opened && log.contains("opened read-only, changes are not saved") &&
                        PlayerPrefs::GetInt("volume") == 7 && PlayerPrefs::GetString("name") == "me" &&
                        !log.contains("keeping this session's values in memory");
        // Closed before the comparison, so that a write made on closing would be noticed too.
        PlayerPrefs::Close();
        if (!ok) fprintf(stderr, "read-only store not opened read-only\n");
        return ok && Contents(db_) == before;
    });
    EXPECT_EQ(Contents(db_), before);
}

}  // namespace
