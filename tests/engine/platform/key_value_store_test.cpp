// The SQLite store: values across reopen, damaged files set aside, and the
// last committed write surviving a kill.
#include "engine/platform/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using eg::KeyValueStore;

namespace {

// Binary mode and a whole-buffer copy keep zero bytes and line ends as they are on disk, which the
// byte-for-byte comparisons need.
std::string readBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Matches the marker anywhere in the name, so a set-aside log ending in "-wal" is found along with
// its main file. The order is whatever the directory iterator gives.
std::vector<fs::path> setAsideFiles(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
  return found;
}

}  // namespace

TEST(KeyValueStore, ValuesOutliveTheConnection) {
  eg::test::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  // Pasted into a statement, this key would end the string literal and drop the table. Reading 1
  // back under it, with the other values intact, shows that keys are handled as data.
  const std::string hostileKey = "k'); DROP TABLE kv; --";
  {
    // The inner scope destroys this store before the next open, so the values read below come from
    // the file.
    auto store = KeyValueStore::open(path);
    store->setInt("coins", 5);
    store->setInt("coins", -7);  // overwrite
    store->setString("name", "Zoë \"the\" gunner");
    store->setString("empty", "");
    store->setInt(hostileKey, 1);
    store->setInt("flipped", 3);
    // The same key changes from int to text: the later write replaces the value together with its
    // type.
    store->setString("flipped", "now text");
    EXPECT_EQ(store->path(), path);
  }
  auto store = KeyValueStore::open(path);
  EXPECT_EQ(store->getInt("coins"), -7);
  EXPECT_EQ(store->getString("name"), "Zoë \"the\" gunner");
  EXPECT_EQ(store->getString("empty"), "");
  // An empty string is a stored value, not an absent one.
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getInt(hostileKey), 1);
  EXPECT_EQ(store->getString("flipped"), "now text");
  EXPECT_FALSE(store->hasKey("missing"));
}

TEST(KeyValueStore, ReadingTheOtherTypeGivesTheFallback) {
  auto store = KeyValueStore::inMemory();
  store->setInt("i", 4);
  // Looks like a number but is stored as text, and getInt below does not convert it.
  store->setString("s", "12");
  EXPECT_EQ(store->getString("i"), std::nullopt);
  EXPECT_EQ(store->getString("i", "fb"), "fb");
  EXPECT_EQ(store->getInt("s", -1), -1);
  EXPECT_EQ(store->getInt("missing", 9), 9);
  EXPECT_TRUE(store->path().empty());
}

TEST(KeyValueStore, CurrentFallsBackToAnInMemoryStore) {
  auto mine = KeyValueStore::inMemory();
  KeyValueStore::setCurrent(mine.get());
  EXPECT_EQ(&KeyValueStore::current(), mine.get());
  // Resets the current store while the old one is still alive, so the addresses can be compared
  // and nothing dangles afterwards.
  KeyValueStore::setCurrent(nullptr);
  EXPECT_NE(&KeyValueStore::current(), mine.get());
  KeyValueStore::current().setInt("x", 1);  // usable before the app sets one
  EXPECT_EQ(KeyValueStore::current().getInt("x"), 1);
}

namespace {

// A real store with enough rows to span many pages.
void writeRealStore(const std::string& path) {
  // 400 values of 200 bytes make at least 80,000 bytes, so halving the file cuts into the data.
  // The store closes when this function returns.
  auto store = KeyValueStore::open(path);
  for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(200, 'x'));
}

// Goes through SQLite directly, not KeyValueStore, so the file has exactly the schema given in
// sql.
void makeDatabase(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// One way to spoil a store file. The function gets both the directory and the full path because
// some rows write by file name; path must therefore be store.sqlite inside dir. The lambdas
// capture nothing, which lets them convert to this plain function pointer.
struct DamagedFile {
  const char* name;
  void (*make)(const eg::test::TempDir&, const std::string& path);
};

const DamagedFile kDamagedFiles[] = {
    {"garbage bytes",
     [](const eg::test::TempDir& dir, const std::string&) {
       std::string bytes(5000, '\0');
       // A fixed pattern, the same on every run: it starts with 13, then 7932 % 251 = 151, so it
       // cannot match the "SQLite format 3" header.
       for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char((i * 7919 + 13) % 251);
       dir.write("store.sqlite", bytes);
       // A log left behind under this name would sit beside the fresh store as if it were its own,
       // so it has to move with the main file.
       dir.write("store.sqlite-wal", "stale log");
     }},
    {"truncated store",
     [](const eg::test::TempDir&, const std::string& path) {
       writeRealStore(path);  // closing it checkpoints the log into the file
       // The first half keeps the SQLite header, so the file still looks like a database while
       // many of its pages are gone.
       fs::resize_file(path, fs::file_size(path) / 2);
     }},
    {"text file",
     [](const eg::test::TempDir& dir, const std::string&) { dir.write("store.sqlite", "{\"coins\": 5}\n"); }},
    {"another program's kv table",
     [](const eg::test::TempDir&, const std::string& path) {
       // The table name fits but the columns do not, so checking the name alone would not be
       // enough.
       makeDatabase(path, "CREATE TABLE kv (a, b); INSERT INTO kv VALUES (1, 2);");
     }},
    {"another program's database",
     [](const eg::test::TempDir&, const std::string& path) {
       // A valid database without a kv table. It must be moved away as it is, not given a table of
       // ours.
       makeDatabase(path, "CREATE TABLE scores (name, points); INSERT INTO scores VALUES (1, 2);");
     }},
    // Readable, but our writes would fail on every one of these for good.
    {"kv table without a primary key",
     [](const eg::test::TempDir&, const std::string& path) {
       // The column names are right, but nothing makes key unique, so a write that replaces by key
       // has no constraint to conflict with.
       makeDatabase(path, "CREATE TABLE kv (key, value); INSERT INTO kv VALUES ('coins', 2);");
     }},
    {"kv table keyed by integers",
     [](const eg::test::TempDir&, const std::string& path) {
       // SQLite takes nothing but integers in an INTEGER PRIMARY KEY, so a text key such as
       // "coins" is a type mismatch.
       makeDatabase(path, "CREATE TABLE kv (key INTEGER PRIMARY KEY, value);");
     }},
    {"kv table with an extra column",
     [](const eg::test::TempDir&, const std::string& path) {
       // The extra column is NOT NULL and has no default, so inserting just a key and a value
       // fails.
       makeDatabase(path,
                    "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL, extra NOT NULL)"
                    " WITHOUT ROWID;");
     }},
    {"kv view",
     [](const eg::test::TempDir&, const std::string& path) {
       // A view answers SELECT like a table, but SQLite refuses an INSERT into one that has no
       // INSTEAD OF trigger.
       makeDatabase(path, "CREATE VIEW kv AS SELECT 'coins' AS key, 2 AS value;");
     }},
};

}  // namespace

TEST(KeyValueStore, DamagedFileIsSetAsideAndTheGameStartsFresh) {
  for (const DamagedFile& damaged : kDamagedFiles) {
    SCOPED_TRACE(damaged.name);
    eg::test::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    damaged.make(dir, path);
    // Read before the open below, which moves the file away.
    const std::string original = readBytes(path);
    // True for the garbage row, which writes a log by hand. SQLite deletes its own log when the
    // last connection closes cleanly, so the truncated store has none.
    const bool hadLog = fs::exists(path + "-wal");

    eg::log::Capture log;
    auto store = KeyValueStore::open(path);
    // An ASSERT, because the messages below index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(path + " is unreadable")) << log.lines()[0];
    EXPECT_TRUE(log.contains("moved it to " + path + ".corrupt-")) << log.lines()[0];

    // The damaged file is kept, byte for byte, with its log beside it.
    std::vector<fs::path> mainFiles;
    for (const fs::path& p : setAsideFiles(dir.path))
      if (!p.string().ends_with("-wal") && !p.string().ends_with("-shm")) mainFiles.push_back(p);
    ASSERT_EQ(mainFiles.size(), 1u);
    // Compared inside EXPECT_TRUE so that a failure does not print thousands of raw bytes.
    EXPECT_TRUE(readBytes(mainFiles[0]) == original) << "the set-aside copy differs";
    if (hadLog) {
      EXPECT_TRUE(readBytes(mainFiles[0].string() + "-wal") == "stale log");
    }

    // A fresh, empty, working store in its place.
    EXPECT_EQ(store->path(), path);
    // The truncated store did hold key1, so its absence shows that nothing was carried over.
    EXPECT_FALSE(store->hasKey("key1"));
    store->setInt("coins", 3);
    // A second connection while the first is still open: the value has to be in the file, not just
    // in the first store.
    EXPECT_EQ(KeyValueStore::open(path)->getInt("coins"), 3);
  }
}

TEST(KeyValueStore, SettingAsideNeverOverwritesAnEarlierCopy) {
  eg::test::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  for (int i = 0; i < 3; ++i) {  // all within the same second, most likely
    dir.write("store.sqlite", "not a database " + std::to_string(i));
    // The returned store is a temporary and closes at the end of this statement, so the next turn
    // can overwrite the file with a new bad one.
    KeyValueStore::open(path);
  }
  std::vector<std::string> contents;
  for (const auto& p : setAsideFiles(dir.path)) contents.push_back(readBytes(p));
  // Directory order is unspecified, so the contents are sorted before comparing.
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"not a database 0", "not a database 1", "not a database 2"}));
}

TEST(KeyValueStore, ANamedPipeOrDirectoryAtThePathIsSetAsideUnopened) {
  for (const bool pipe : {true, false}) {
    SCOPED_TRACE(pipe ? "named pipe" : "directory");
    eg::test::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    // Opening a pipe for reading waits until a writer appears. There is none here, so a store that
    // opened it would hang the test instead of failing it.
    if (pipe) ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
    else fs::create_directory(path);
    eg::log::Capture log;
    auto store = KeyValueStore::open(path);  // must not block
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("not a regular file")) << log.lines()[0];
    ASSERT_EQ(setAsideFiles(dir.path).size(), 1u);
    // The set-aside entry is still a pipe in the first case, so it was moved as it stood and not
    // read and copied.
    EXPECT_EQ(fs::is_fifo(setAsideFiles(dir.path)[0]), pipe);
    store->setInt("coins", 3);
    EXPECT_EQ(KeyValueStore::open(path)->getInt("coins"), 3);
  }
}

TEST(KeyValueStore, AddingSaturatesAndKeepsWhatAnotherWriterAdded) {
  eg::test::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  // Both connections open before the key exists, so neither can have seen the 10 when it was
  // opened.
  auto first = KeyValueStore::open(path);
  auto second = KeyValueStore::open(path);  // another connection, as another process would hold
  first->setInt("coins", 10);
  EXPECT_EQ(second->addInt("coins", 5), 15);  // adds to the file's 10, not its own empty copy
  EXPECT_EQ(first->addInt("coins", 1), 16);
  EXPECT_EQ(first->getInt("coins"), 16);
  EXPECT_EQ(KeyValueStore::open(path)->getInt("coins"), 16);

  auto memory = KeyValueStore::inMemory();
  // The file and in-memory stores must agree on limits and on how a missing value counts.
  for (KeyValueStore* store : {first.get(), memory.get()}) {
    SCOPED_TRACE(store->path().empty() ? "in memory" : "file");
    // INT_MAX - 1 + 5 is 4 past the largest int, so the sum cannot be formed in plain int
    // arithmetic and has to stop at the limit. The "low" case mirrors it.
    store->setInt("near", INT_MAX - 1);
    EXPECT_EQ(store->addInt("near", 5), INT_MAX);
    store->setInt("low", INT_MIN + 1);
    EXPECT_EQ(store->addInt("low", -5), INT_MIN);
    // A missing key counts as 0: 0 + 50 = 50 is cut to the upper limit 20, then 20 - 30 = -10 is
    // raised to the lower limit 0.
    EXPECT_EQ(store->addInt("capped", 50, 0, 20), 20);
    EXPECT_EQ(store->addInt("capped", -30, 0, 20), 0);
    store->setString("text", "12");
    EXPECT_EQ(store->addInt("text", 2), 2);  // not an int: counts as 0
    EXPECT_EQ(store->addInt("fresh", -3), -3);
  }
}

TEST(KeyValueStore, ATransactionStoresAllOfItsWritesOrNone) {
  eg::test::TempDir dir;
  const std::string path = dir.file("store.sqlite");
  auto store = KeyValueStore::open(path);
  auto watcher = KeyValueStore::open(path);
  store->setInt("coins", 100);
  // Starts as true, so the test fails if the callback never gets as far as setting it.
  bool outsideSawHalf = true;
  store->transaction([&] {
    store->addInt("coins", -40);
    // If the inner call committed when it ended, the outside read below would already find 60
    // instead of 100.
    store->transaction([&] { store->setInt("gun3", 1); });  // joins the outer one
    store->setString("name", "x");
    // Another connection sees nothing of it until the end.
    outsideSawHalf = KeyValueStore::open(path)->getInt("coins") != 100;
  });
  EXPECT_FALSE(outsideSawHalf);
  auto after = KeyValueStore::open(path);
  // 100 - 40 from the outer writes; gun3 comes from the inner transaction and arrives with them.
  EXPECT_EQ(after->getInt("coins"), 60);
  EXPECT_EQ(after->getInt("gun3"), 1);
  EXPECT_EQ(after->getString("name"), "x");
}

TEST(KeyValueStore, UnwritableDirectoryFallsBackToMemory) {
  eg::test::TempDir dir;
  dir.write("blocker", "a file where the data directory should be");
  // The two cases are a path that runs through a regular file and an empty path.
  for (const std::string& path : {dir.file("blocker/store.sqlite"), std::string()}) {
    eg::log::Capture log;
    auto store = KeyValueStore::open(path);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("kept in memory"));
    store->setInt("coins", 2);
    EXPECT_EQ(store->getInt("coins"), 2);
    // An empty path is how a caller can tell that the store is not backed by a file, the same as
    // for inMemory().
    EXPECT_TRUE(store->path().empty());
  }
}

namespace {

// Child: writes 1, 2, 3, ... under "counter" and reports each value on the
// pipe once its write has returned (committed). Never returns.
[[noreturn]] void writeCountersUntilKilled(const std::string& path, int reportFd) {
  // Opened in the child, after the fork, because an SQLite connection must not be carried across
  // one.
  auto store = KeyValueStore::open(path);
  store->setString("before", "kept");
  for (int i = 1;; ++i) {
    store->setInt("counter", i);
    // Reporting after setInt returns is what makes a value on the pipe a promise that it was
    // committed. On failure _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    if (write(reportFd, &i, sizeof i) != sizeof i) _exit(1);
  }
}

}  // namespace

TEST(KeyValueStore, LastCommittedWriteSurvivesSigkill) {
  for (const int killAfter : {1, 37, 400, 1500}) {  // the last one after a checkpoint
    SCOPED_TRACE(killAfter);
    eg::test::TempDir dir;
    const std::string path = dir.file("store.sqlite");
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeCountersUntilKilled(path, fds[1]);
    }
    // The parent's write end must go, or the draining loop below would never see end of file, even
    // with the child dead.
    close(fds[1]);
    int lastReported = 0, value = 0;
    while (lastReported < killAfter && read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
    kill(child, SIGKILL);
    // Reports already in the pipe were committed before the kill.
    while (read(fds[0], &value, sizeof value) == sizeof value) lastReported = value;
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child that exited by itself would make the run say nothing about being killed.
    ASSERT_TRUE(WIFSIGNALED(status));

    eg::log::Capture log;
    auto store = KeyValueStore::open(path);
    // A log left by the kill is ordinary recovery, not damage, so opening must neither report
    // anything nor set a file aside.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    EXPECT_TRUE(setAsideFiles(dir.path).empty());
    // The write in flight at the kill may have committed without being reported.
    const int stored = store->getInt("counter", -1);
    EXPECT_TRUE(stored == lastReported || stored == lastReported + 1)
        << "stored " << stored << ", last reported " << lastReported;
    EXPECT_EQ(store->getString("before"), "kept");
  }
}
