/*
 * Keeps typed key-value settings in one SQLite table, behind a single process-wide store guarded
 * by one mutex. A public call takes the lock and reaches the store, which opens its file on the
 * first read or write, so no explicit open is needed. Opening tries read-write, moves a corrupt
 * file aside and retries, then falls back to read-only and last to an in-memory database. Reads,
 * writes and deletes run through prepared statements that live as long as the connection. A
 * statement left null marks an operation the store cannot do, and such a call returns without
 * effect.
 */
#include "engine/store/prefs.hpp"

#include <sqlite3.h>

#include <mutex>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

// These numbers are written to the type column of the file, so they must keep their meaning;
// renumbering them would make stored keys read back as their defaults.
enum ValueType { kInt = 0, kFloat = 1, kText = 2 };

struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { if (s) sqlite3_finalize(s); }
};

// Owns the connection and its statements. It does no locking of its own, so callers hold g_mutex
// for the whole call, including the callbacks passed to get and set.
class Store {
public:
    ~Store() { close(); }

    // True means that some store is usable, which includes the read-only and in-memory fallbacks;
    // it does not promise that values reach the disk. path_ keeps the requested file even when
    // memory is used, so after a close the next access tries that file again.
    bool open(const std::filesystem::path& path) {
        close();
        path_ = path;
        readOnly_ = false;
        std::error_code ec;
        // A failure to create the folder is not handled here: opening the database then fails
        // below and the reason is logged there.
        if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
        // An empty file is a store whose values were lost (a crash while it was first made):
        // it is started afresh, and said so.
        if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0 && !ec)
            Debug::LogError("preferences: " + path.string() + " is empty; starting a new store");
        std::string reason;
        OpenResult r = tryOpen(path.string(), &reason);
        // Corruption alone moves the file away. A file that merely cannot be written yields Failed
        // and stays in place. After the move, the second try creates an empty store under the same
        // name.
        if (r == OpenResult::Corrupt) {
            if (!setAside(path)) return openInMemory();
            r = tryOpen(path.string(), &reason);
        }
        // The file must already exist, as a read-only open cannot create one. A second Corrupt
        // result from the retry skips this branch and ends in memory.
        if (r == OpenResult::Failed && std::filesystem::is_regular_file(path, ec) &&
            tryOpenReadOnly(path) == OpenResult::Ok) {
            readOnly_ = true;
            Debug::LogWarning("preferences: " + path.string() + " cannot be written (" + reason +
                              "); opened read-only, changes are not saved");
            return true;
        }
        if (r != OpenResult::Ok) {
            Debug::LogError("preferences: cannot open " + path.string() + " (" + reason +
                            "), keeping this session's values in memory");
            return openInMemory();
        }
        return true;
    }

    bool readOnly() const { return readOnly_; }

    // Statements go first, because sqlite3_close refuses with SQLITE_BUSY while one is unfinalized
    // and the connection would stay open. The checkpoint then copies the journal into the main
    // file and truncates it. The pointers are nulled so that a second close does nothing and
    // ensureOpen sees a closed store.
    void close() {
        for (auto* s : {&getStmt_, &setStmt_, &hasStmt_, &delStmt_}) {
            if (*s) sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db_) {
            sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            sqlite3_close(db_);
        }
        db_ = nullptr;
    }

    // A path given to an earlier open wins over the default one. If even the in-memory database
    // failed, db_ is still null afterwards, hence the null checks in the callers.
    void ensureOpen() {
        if (!db_) open(path_.empty() ? files::PersistentDataPath() / "prefs.sqlite" : path_);
    }

    sqlite3* db() { return db_; }
    const std::filesystem::path& path() const { return path_; }

    // Returns the row's type and binds the statement for column reads; nullopt if missing.
    template <typename F>
    void get(std::string_view key, F&& onRow) {
        ensureOpen();
        if (!getStmt_) return;
        sqlite3_reset(getStmt_);
        // SQLITE_TRANSIENT makes SQLite copy the key: the binding outlasts this call, while the
        // characters behind the view may not.
        sqlite3_bind_text(getStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // The callback runs before the reset because column pointers die with it. That reset also
        // ends the read transaction, which could otherwise hold back a checkpoint. A missing key
        // runs no callback, so the caller's default stands.
        if (sqlite3_step(getStmt_) == SQLITE_ROW) onRow(getStmt_);
        sqlite3_reset(getStmt_);
    }

    template <typename Bind>
    void set(std::string_view key, int type, Bind&& bindValue) {
        ensureOpen();
        // Null in read-only mode, where the value is dropped without a log line.
        if (!setStmt_) return;
        sqlite3_reset(setStmt_);
        sqlite3_bind_text(setStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(setStmt_, 2, type);
        // The callback gets the parameter index too, so one method serves the three value types.
        // With no explicit transaction open, the single step below is also the commit.
        bindValue(setStmt_, 3);
        int rc = sqlite3_step(setStmt_);
        if (rc != SQLITE_DONE) report("write", rc);
        sqlite3_reset(setStmt_);
    }

    bool has(std::string_view key) {
        ensureOpen();
        if (!hasStmt_) return false;
        sqlite3_reset(hasStmt_);
        sqlite3_bind_text(hasStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        bool found = sqlite3_step(hasStmt_) == SQLITE_ROW;
        sqlite3_reset(hasStmt_);
        return found;
    }

    void del(std::string_view key) {
        ensureOpen();
        if (!delStmt_) return;
        sqlite3_reset(delStmt_);
        sqlite3_bind_text(delStmt_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        // Deleting a key that does not exist also ends in SQLITE_DONE, so it is not reported.
        int rc = sqlite3_step(delStmt_);
        if (rc != SQLITE_DONE) report("delete", rc);
        sqlite3_reset(delStmt_);
    }

    void exec(const char* sql) {
        ensureOpen();
        // Free SQL has no prepared statement that could be null, so read-only mode is tested by
        // its flag.
        if (!db_ || readOnly_) return;
        char* err = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            Debug::LogError(std::string("preferences: ") + (err ? err : "error"));
            sqlite3_free(err);
        }
    }

    void checkpoint() {
        ensureOpen();
        // PASSIVE copies what it can without waiting for other connections, so some pages may stay
        // in the journal; they are committed all the same and are read from there.
        if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }

private:
    enum class OpenResult { Ok, Corrupt, Failed };

    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
    // 0xff is 11, SQLITE_CORRUPT. Without the mask such a variant would count as a plain failure.
    static bool isCorruption(int rc) {
        rc &= 0xff;
        return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
    }

    // Opens read-write, creating the file and its table. *reason says why it failed.
    OpenResult tryOpen(const std::string& file, std::string* reason) {
        sqlite3* db = nullptr;
        // SQLite can hand back a handle even when the open fails; it carries the message and still
        // has to be closed.
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            *reason = db ? sqlite3_errmsg(db) : "out of memory";
            if (db) sqlite3_close(db);
            return OpenResult::Failed;
        }
        // Statements wait up to 2 seconds for a lock held by another connection before they give
        // SQLITE_BUSY.
        sqlite3_busy_timeout(db, 2000);
        const char* setup =
            "PRAGMA journal_mode=WAL;"
            "PRAGMA synchronous=NORMAL;"
            "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
        int rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
        // A store that opens but cannot be written (read-only file or folder) is no writable store.
        if (rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) rc = SQLITE_READONLY;
        if (rc != SQLITE_OK) {
            // Code and message are read before the close, since both belong to the connection. The
            // SQLITE_READONLY set above may be unknown to the connection, so its text comes from
            // sqlite3_errstr.
            bool corrupt = isCorruption(sqlite3_extended_errcode(db)) || isCorruption(rc);
            *reason = rc == SQLITE_READONLY ? sqlite3_errstr(rc) : sqlite3_errmsg(db);
            sqlite3_close(db);
            return corrupt ? OpenResult::Corrupt : OpenResult::Failed;
        }
        // A readable header can hide damaged pages; those would fail every later read and write.
        if (!quickCheckOk(db)) {
            sqlite3_close(db);
            return OpenResult::Corrupt;
        }
        return adopt(db);
    }

    // Opens an existing store for reading only. Nothing else can write it (its folder or
    // file is read-only to us), so it is opened immutable: no journal files are needed.
    OpenResult tryOpenReadOnly(const std::filesystem::path& file) {
        char* uri = sqlite3_mprintf("file:%s?immutable=1", file.c_str());
        if (!uri) return OpenResult::Failed;
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(uri, &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        sqlite3_free(uri);
        // The table has to exist already, because a read-only connection cannot create it the way
        // tryOpen does.
        if (rc != SQLITE_OK || !quickCheckOk(db) || !hasPrefsTable(db)) {
            if (db) sqlite3_close(db);
            return OpenResult::Failed;
        }
        db_ = db;
        // Just the two reading statements are prepared. setStmt_ and delStmt_ stay null, which is
        // what turns set and del into no-ops.
        if (!prepare("SELECT type, value FROM prefs WHERE key = ?1", &getStmt_) ||
            !prepare("SELECT 1 FROM prefs WHERE key = ?1", &hasStmt_)) {
            close();
            return OpenResult::Failed;
        }
        return OpenResult::Ok;
    }

    static bool hasPrefsTable(sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &st,
                               nullptr) != SQLITE_OK)
            return false;
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        sqlite3_finalize(st);
        return found;
    }

    // Takes ownership of db: from here close() releases it, also when a statement fails to
    // prepare. The upsert replaces type and value together, so a key stored as int and set again
    // as text becomes text.
    OpenResult adopt(sqlite3* db) {
        db_ = db;
        bool ok = prepare("SELECT type, value FROM prefs WHERE key = ?1", &getStmt_) &&
                  prepare("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
                          "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value",
                          &setStmt_) &&
                  prepare("SELECT 1 FROM prefs WHERE key = ?1", &hasStmt_) &&
                  prepare("DELETE FROM prefs WHERE key = ?1", &delStmt_);
        if (!ok) {
            close();
            return OpenResult::Failed;
        }
        return OpenResult::Ok;
    }

    // A sound database gives exactly one row with the text ok, while damage gives rows that
    // describe it. The second step confirms that nothing follows the first row.
    static bool quickCheckOk(sqlite3* db) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
        bool ok = sqlite3_step(st) == SQLITE_ROW &&
                  std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) == "ok" &&
                  sqlite3_step(st) == SQLITE_DONE;
        sqlite3_finalize(st);
        return ok;
    }

    // Moves a damaged store (and the journal that belongs to it) to the first free
    // "<file>.corrupt", "<file>.corrupt.2", ... so that every earlier copy is kept. False when
    // it could not be moved: the damaged file is then left untouched.
    bool setAside(const std::filesystem::path& path) {
        std::error_code ec;
        const std::filesystem::path target = FreeSetAsideName(path);
        std::filesystem::rename(path, target, ec);
        if (ec) {
            Debug::LogError("preferences: " + path.string() + " is damaged and could not be set aside (" +
                            ec.message() + "); keeping this session's values in memory");
            return false;
        }
        // SQLite finds a journal by adding the suffix to the database name, so it has to move
        // under the same new name for the copy to stay complete.
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::filesystem::path from(path.string() + suffix);
            if (!std::filesystem::exists(from, ec)) continue;
            std::filesystem::rename(from, std::filesystem::path(target.string() + suffix), ec);
            // A journal left beside the fresh store would be replayed into it.
            if (ec) std::filesystem::remove(from, ec);
            // A successful remove clears ec, so this test fires when both the rename and the
            // remove have failed.
            if (ec) {
                Debug::LogError("preferences: the journal " + from.string() + " could not be moved (" +
                                ec.message() + "); keeping this session's values in memory");
                return false;
            }
        }
        Debug::LogError("preferences: " + path.string() + " is damaged; set aside as " + target.string() +
                        ", starting a new store");
        return true;
    }

    // When prefs.sqlite.corrupt is taken, prefs.sqlite.corrupt.2 is tried next. A lone -wal file
    // also makes a name taken, since the new copy would otherwise be paired with a foreign journal
    // or replace it.
    static std::filesystem::path FreeSetAsideName(const std::filesystem::path& path) {
        std::error_code ec;
        std::filesystem::path name(path.string() + ".corrupt");
        for (int n = 2; std::filesystem::exists(name, ec) || std::filesystem::exists(name.string() + "-wal", ec); ++n)
            name = path.string() + ".corrupt." + std::to_string(n);
        return name;
    }

    // Goes through tryOpen like a file store, so table and statements are the same; the values are
    // gone after close.
    bool openInMemory() {
        std::string reason;
        return tryOpen(":memory:", &reason) == OpenResult::Ok;
    }

    bool prepare(const char* sql, sqlite3_stmt** out) {
        return sqlite3_prepare_v2(db_, sql, -1, out, nullptr) == SQLITE_OK;
    }

    void report(const char* what, int rc) {
        Debug::LogError(std::string("preferences: ") + what + " failed: " + sqlite3_errstr(rc));
    }

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    std::filesystem::path path_;
    sqlite3_stmt* getStmt_ = nullptr;
    sqlite3_stmt* setStmt_ = nullptr;
    sqlite3_stmt* hasStmt_ = nullptr;
    sqlite3_stmt* delStmt_ = nullptr;
};

// Recursive, so a thread that already holds it can call another PlayerPrefs method without a
// deadlock.
std::recursive_mutex g_mutex;

// Built at the first call; the destructor closes the database at normal program exit, which also
// checkpoints the journal.
Store& store() {
    static Store s;
    return s;
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    std::lock_guard lock(g_mutex);
    // Preset, so a missing key, a foreign type and a store that could not be opened all end in the
    // default.
    int out = defaultValue;
    store().get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) == kInt) out = static_cast<int>(sqlite3_column_int64(s, 1));
    });
    return out;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    std::lock_guard lock(g_mutex);
    float out = defaultValue;
    store().get(key, [&](sqlite3_stmt* s) {
        // SetFloat widened the value to double, which is exact, so narrowing it gives back the
        // same float.
        if (sqlite3_column_int(s, 0) == kFloat) out = static_cast<float>(sqlite3_column_double(s, 1));
    });
    return out;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard lock(g_mutex);
    std::string out(defaultValue);
    store().get(key, [&](sqlite3_stmt* s) {
        if (sqlite3_column_int(s, 0) == kText) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_blob(s, 1));
            int n = sqlite3_column_bytes(s, 1);
            // A zero-length value comes back as a null pointer. It is an empty string that was
            // stored, not a missing key, so out becomes empty instead of keeping the default.
            out.assign(text ? text : "", text ? static_cast<size_t>(n) : 0);
        }
    });
    return out;
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    std::lock_guard lock(g_mutex);
    store().set(key, kInt, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(g_mutex);
    store().set(key, kFloat, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, static_cast<double>(value)); });
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(g_mutex);
    store().set(key, kText, [&](sqlite3_stmt* s, int i) {
        // Stored as a blob so embedded NULs and any bytes round-trip exactly.
        sqlite3_bind_blob(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PlayerPrefs::HasKey(std::string_view key) {
    std::lock_guard lock(g_mutex);
    return store().has(key);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(g_mutex);
    store().del(key);
}

void PlayerPrefs::DeleteAll() {
    std::lock_guard lock(g_mutex);
    store().exec("DELETE FROM prefs");
}

void PlayerPrefs::Save() {
    std::lock_guard lock(g_mutex);
    store().checkpoint();
}

bool PlayerPrefs::Open(const std::filesystem::path& path) {
    std::lock_guard lock(g_mutex);
    return store().open(path);
}

// Not final: the next read, write or Save opens the same path again.
void PlayerPrefs::Close() {
    std::lock_guard lock(g_mutex);
    store().close();
}

// Empty until the store has been opened once, as asking for the path does not open it.
std::filesystem::path PlayerPrefs::CurrentPath() {
    std::lock_guard lock(g_mutex);
    return store().path();
}

}  // namespace nf
