// The persistent key-value store on SQLite 3.
//
// Every value is also held in memory: reads never touch the file, and a write
// that the disk refuses still holds for the rest of the run. The file is read
// in full when it is opened, so a damaged file is found at start-up, where it
// can be set aside, and never halfway through a level.
#include "engine/platform/key_value_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <map>
#include <variant>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/platform/regular_file.h"
#include "engine/platform/utc_time.h"

namespace eg {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// ---- the file

// Why an open failed decides what happens to the file: a damaged one is set
// aside, one we merely cannot write (read-only directory, locked) is left alone.
enum class Failure { none, damaged, cannotWrite };

struct OpenError {
  Failure failure = Failure::none;
  std::string reason;
};

class StoreFile {
public:
  ~StoreFile() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(add_);
    sqlite3_close(db_);
  }

  // Opens, checks and reads the whole file into `values`.
  static std::unique_ptr<StoreFile> open(const std::string& path, Values& values, OpenError& error) {
    auto file = std::unique_ptr<StoreFile>(new StoreFile);
    error = file->openAndRead(path, values);
    if (error.failure != Failure::none) return nullptr;
    return file;
  }

  // One autocommit statement: its own transaction, durable when it returns.
  bool write(std::string_view key, const Value& value, std::string& reason) {
    sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    if (const int* i = std::get_if<int>(&value)) {
      sqlite3_bind_int(upsert_, 2, *i);
    } else {
      const std::string& s = std::get<std::string>(value);
      sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
    }
    const bool done = sqlite3_step(upsert_) == SQLITE_DONE;
    if (done) committed();
    else reason = sqlite3_errmsg(db_);
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return done;
  }

  // Adds in SQL, so what another writer added meanwhile is kept; the sum is
  // clamped to min..max in 64 bits, so it never wraps. The new value, or
  // nullopt with `reason` set.
  std::optional<int> add(std::string_view key, int delta, int min, int max, std::string& reason) {
    sqlite3_bind_text(add_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(add_, 2, delta);
    sqlite3_bind_int(add_, 3, min);
    sqlite3_bind_int(add_, 4, max);
    std::optional<int> result;
    if (sqlite3_step(add_) == SQLITE_ROW) result = sqlite3_column_int(add_, 0);
    // Stepping to the end finishes the statement, which is when it commits.
    if (!result || sqlite3_step(add_) != SQLITE_DONE) {
      result.reset();
      reason = sqlite3_errmsg(db_);
    } else {
      committed();
    }
    sqlite3_reset(add_);
    sqlite3_clear_bindings(add_);
    return result;
  }

  // Writes from here to commit() are one transaction.
  bool begin(std::string& reason) { return inTransaction_ = exec("BEGIN IMMEDIATE", reason); }
  bool commit(std::string& reason) {
    inTransaction_ = false;
    if (exec("COMMIT", reason)) {
      committed();
      return true;
    }
    std::string ignored;  // the commit's reason is the one to tell
    exec("ROLLBACK", ignored);
    return false;
  }

private:
  StoreFile() = default;

  bool exec(const char* sql, std::string& reason) {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    reason = sqlite3_errmsg(db_);
    return false;
  }

  // Where the platform copies files to safety, only what is committed goes.
  void committed() const {
    if (!inTransaction_) platform::persistUserData();
  }

  // Everything that only reads comes first: a file that turns out not to be
  // ours must be set aside exactly as it was found.
  OpenError openAndRead(const std::string& path, Values& values) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr); rc != SQLITE_OK) return failed(rc, path);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has proved sound, closing it must not checkpoint: that
    // would write into a damaged file and delete its log.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (OpenError e = checkIntegrity(path); e.failure != Failure::none) return e;
    bool hasTable = false;
    if (OpenError e = checkSchema(path, hasTable); e.failure != Failure::none) return e;
    if (hasTable)
      if (OpenError e = readAll(path, values); e.failure != Failure::none) return e;
    return prepareForWrites(path);
  }

  OpenError checkIntegrity(const std::string& path) {
    std::string verdict;
    if (int rc = firstText("PRAGMA integrity_check", verdict); rc != SQLITE_ROW) return failed(rc, path);
    if (verdict != "ok") return {Failure::damaged, "integrity check: " + verdict};
    return {};
  }

  // Our file holds the table kv and nothing else; anything more is another
  // program's database.
  OpenError checkSchema(const std::string& path, bool& hasTable) {
    std::string otherObject;
    int rc = firstText("SELECT name FROM sqlite_schema WHERE name <> 'kv'", otherObject);
    if (rc == SQLITE_ROW) return {Failure::damaged, "not a store: it holds " + otherObject};
    if (rc != SQLITE_DONE) return failed(rc, path);
    std::string kind;
    rc = firstText("SELECT type FROM sqlite_schema WHERE name = 'kv'", kind);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failed(rc, path);
    hasTable = rc == SQLITE_ROW;
    if (hasTable && (kind != "table" || !hasOurLayout()))
      return {Failure::damaged, "not a store: its kv " + kind + " has another layout"};
    return {};
  }

  // Exactly the columns we create: key TEXT PRIMARY KEY, then value. Anything
  // else would refuse our writes for good, so it is treated as damage.
  bool hasOurLayout() const {
    sqlite3_stmt* info = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name, upper(type), pk FROM pragma_table_info('kv')", -1, &info, nullptr) !=
        SQLITE_OK) {
      sqlite3_finalize(info);
      return false;
    }
    std::vector<std::string> columns;
    while (sqlite3_step(info) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info, 0));
      const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
      columns.push_back(std::string(name ? name : "") + " " + (type ? type : "") + " " +
                        std::to_string(sqlite3_column_int(info, 2)));
    }
    sqlite3_finalize(info);
    return columns == std::vector<std::string>{"key TEXT 1", "value  0"};
  }

  OpenError readAll(const std::string& path, Values& values) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM kv", -1, &select, nullptr);
    if (rc != SQLITE_OK) {
      sqlite3_finalize(select);
      return {Failure::damaged, std::string("not a store: ") + sqlite3_errmsg(db_)};
    }
    while ((rc = sqlite3_step(select)) == SQLITE_ROW) readRow(select, values);
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return failed(rc, path);
    return {};
  }

  OpenError prepareForWrites(const std::string& path) {
    // WAL keeps the last committed write intact whatever moment the process
    // dies at; FULL syncs the log at every commit, so a commit is on disk.
    static const char* const kSetUp =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)"
        " WITHOUT ROWID;";
    if (int rc = sqlite3_exec(db_, kSetUp, nullptr, nullptr, nullptr); rc != SQLITE_OK) return failed(rc, path);
    static const char* const kUpsert =
        "INSERT INTO kv (key, value) VALUES (?1, ?2)"
        " ON CONFLICT (key) DO UPDATE SET value = excluded.value";
    if (int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr); rc != SQLITE_OK)
      return failed(rc, path);
    // A value that is not an int counts as 0, as getInt reads it.
    static const char* const kAdd =
        "INSERT INTO kv (key, value) VALUES (?1, min(max(?2, ?3), ?4))"
        " ON CONFLICT (key) DO UPDATE SET value = min(max("
        "   iif(typeof(value) = 'integer', value, 0) + ?2, ?3), ?4)"
        " RETURNING value";
    if (int rc = sqlite3_prepare_v3(db_, kAdd, -1, SQLITE_PREPARE_PERSISTENT, &add_, nullptr); rc != SQLITE_OK)
      return failed(rc, path);
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return {};
  }

  // Runs a query for its first text column; returns the step's result code.
  int firstText(const char* sql, std::string& text) const {
    sqlite3_stmt* query = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &query, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(query);
    if (rc == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
      text = t ? t : "";
    }
    sqlite3_finalize(query);
    return rc;
  }

  static void readRow(sqlite3_stmt* row, Values& values) {
    const std::string key(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                          size_t(sqlite3_column_bytes(row, 0)));
    if (sqlite3_column_type(row, 1) == SQLITE_TEXT) {
      values[key] =
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 1)), size_t(sqlite3_column_bytes(row, 1)));
      return;
    }
    const sqlite3_int64 i = sqlite3_column_int64(row, 1);
    if (sqlite3_column_type(row, 1) == SQLITE_INTEGER && i >= INT_MIN && i <= INT_MAX) {
      values[key] = int(i);
      return;
    }
    log::warn("Store: ignoring key " + key + ", its value is neither an int nor a string");
  }

  OpenError failed(int rc, const std::string& path) const {
    std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB: return {Failure::damaged, reason};
      case SQLITE_CANTOPEN:
        // A file there that we may not read or write is as good as damaged.
        if (fs::exists(path) && access(path.c_str(), R_OK | W_OK) != 0)
          return {Failure::damaged, "no permission to read and write it"};
        return {Failure::cannotWrite, reason};
      default: return {Failure::cannotWrite, reason};
    }
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* add_ = nullptr;
  bool inTransaction_ = false;
};

// ---- setting a damaged file aside

// Side files follow the main file's new name, so SQLite would open the set
// together again (store.sqlite.corrupt-T, store.sqlite.corrupt-T-wal).
constexpr const char* kSideFileSuffixes[] = {"-wal", "-shm"};

std::string freeAsideName(const std::string& path) {
  const std::string base = path + ".corrupt-" + utcTimestampCompact();
  std::string name = base;
  for (int n = 1; fs::exists(name) || fs::exists(name + "-wal") || fs::exists(name + "-shm"); ++n)
    name = base + "-" + std::to_string(n);
  return name;
}

// Returns the new name, or empty with `reason` set when the file cannot move.
std::string setAside(const std::string& path, std::string& reason) {
  const std::string aside = freeAsideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    reason = ec.message();
    return {};
  }
  for (const char* suffix : kSideFileSuffixes)
    if (fs::exists(path + suffix)) fs::rename(path + suffix, aside + suffix, ec);
  return aside;
}

// ---- the store

class CachedStore final : public KeyValueStore {
public:
  CachedStore(std::unique_ptr<StoreFile> file, Values values, std::string path)
      : file_(std::move(file)), values_(std::move(values)), path_(std::move(path)) {}

  bool hasKey(std::string_view key) const override { return values_.find(key) != values_.end(); }

  int getInt(std::string_view key, int fallback) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : fallback;
  }

  std::optional<std::string> getString(std::string_view key) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? std::optional<std::string>(*s) : std::nullopt;
  }

  void setInt(std::string_view key, int value) override { set(key, value); }
  void setString(std::string_view key, std::string_view value) override { set(key, std::string(value)); }
  std::vector<Entry> entries() const override { return {values_.begin(), values_.end()}; }
  const std::string& path() const override { return path_; }

  int addInt(std::string_view key, int delta, int min, int max) override {
    std::string reason;
    std::optional<int> stored;
    if (file_) stored = file_->add(key, delta, min, max, reason);
    if (file_ && !stored) reportFailedWrite(key, reason);
    // Without the file, the sum is made here the same way.
    const int value = stored ? *stored : int(std::clamp<int64_t>(int64_t{getInt(key, 0)} + delta, min, max));
    remember(key, value);
    return value;
  }

  void transaction(const std::function<void()>& writes) override {
    if (!file_ || inTransaction_) {
      writes();
      return;
    }
    std::string reason;
    inTransaction_ = file_->begin(reason);
    if (!inTransaction_)
      log::error("Store: could not begin a transaction on " + path_ + " (" + reason + "); writing without one");
    writes();
    if (inTransaction_ && !file_->commit(reason))
      log::error("Store: could not commit to " + path_ + " (" + reason + "); these values hold for this run only");
    inTransaction_ = false;
  }

private:
  void reportFailedWrite(std::string_view key, const std::string& reason) const {
    log::error("Store: could not write key " + std::string(key) + " to " + path_ + " (" + reason +
               "); the value holds for this run only");
  }

  void set(std::string_view key, Value value) {
    const Value& kept = remember(key, std::move(value));
    std::string reason;
    if (file_ && !file_->write(key, kept, reason)) reportFailedWrite(key, reason);
  }

  // An existing key is updated in place: no new key string each write.
  const Value& remember(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) it->second = std::move(value);
    else it = values_.emplace(std::string(key), std::move(value)).first;
    return it->second;
  }

  std::unique_ptr<StoreFile> file_;  // null: in memory only
  bool inTransaction_ = false;
  Values values_;
  std::string path_;
};

std::unique_ptr<KeyValueStore> tryOpen(const std::string& path, OpenError& error) {
  Values values;
  auto file = StoreFile::open(path, values, error);
  if (!file) return nullptr;
  return std::make_unique<CachedStore>(std::move(file), std::move(values), path);
}

std::unique_ptr<KeyValueStore> inMemoryAfter(const std::string& what) {
  log::error(what + "; progress is kept in memory for this run only");
  return KeyValueStore::inMemory();
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::string& path) {
  if (path.empty()) return inMemoryAfter("Store: no data directory");
  OpenError error;
  // SQLite would block opening a named pipe; whatever is not a file is set aside unopened.
  if (const std::string kind = notRegularFileKind(path); !kind.empty())
    error = {Failure::damaged, kind + ", not a regular file"};
  else if (auto store = tryOpen(path, error)) return store;
  if (error.failure == Failure::cannotWrite)
    return inMemoryAfter("Store: cannot open " + path + " (" + error.reason + ")");

  std::string moveReason;
  const std::string aside = setAside(path, moveReason);
  if (aside.empty())
    return inMemoryAfter("Store: " + path + " is unreadable (" + error.reason + ") and could not be moved aside (" +
                         moveReason + ")");
  log::error("Store: " + path + " is unreadable (" + error.reason + "); moved it to " + aside +
             " and started from defaults");
  if (auto store = tryOpen(path, error)) return store;
  return inMemoryAfter("Store: cannot create " + path + " (" + error.reason + ")");
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
  return std::make_unique<CachedStore>(nullptr, Values{}, std::string());
}

template <>
KeyValueStore& CurrentService<KeyValueStore>::standIn() {
  static const std::unique_ptr<KeyValueStore> beforeTheApp = KeyValueStore::inMemory();
  return *beforeTheApp;
}

}  // namespace eg
