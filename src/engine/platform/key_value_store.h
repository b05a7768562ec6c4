// The persistent key-value store of ints and strings (stored progress,
// settings of our own). One SQLite file in the data directory; every write is
// its own committed transaction, so a crash never loses a completed write,
// and writes that belong together share one (transaction).
// A key holds one type at a time: reading it as the other type gives the
// fallback (getInt) or nullopt (getString).
#pragma once
#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/platform/current_service.h"

namespace eg {

// The store the game uses is current(), set by the app at start-up (an
// in-memory one until then, so code that runs without the app still works).
class KeyValueStore : public CurrentService<KeyValueStore> {
public:
  // Opens (or creates) the store file. A file that is corrupt, unreadable,
  // another program's database (a kv table of another layout included) or not
  // a regular file is renamed aside, never deleted, with one log line; the
  // store then starts empty. If even that fails the store lives in memory for this run.
  static std::unique_ptr<KeyValueStore> open(const std::string& path);
  // An empty store that lives in memory only (tests, tools).
  static std::unique_ptr<KeyValueStore> inMemory();

  virtual ~KeyValueStore() = default;
  virtual bool hasKey(std::string_view key) const = 0;
  virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual std::optional<std::string> getString(std::string_view key) const = 0;
  std::string getString(std::string_view key, std::string_view fallback) const {
    auto v = getString(key);
    return v ? *v : std::string(fallback);
  }
  virtual void setInt(std::string_view key, int value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  // Adds `delta` to the int under `key` (missing or not an int: 0) in the
  // file itself, so nothing another writer added meanwhile is lost, and
  // returns the new value. The sum saturates at min and max, never wraps.
  virtual int addInt(std::string_view key, int delta, int min = INT_MIN, int max = INT_MAX) = 0;
  // Runs `writes` (any sets and adds on this store) as one transaction: a
  // crash or kill leaves all of them stored or none. Nested calls join the
  // outer one.
  virtual void transaction(const std::function<void()>& writes) = 0;
  // Every key and its value, in key order (what a run file keeps of the store).
  using Entry = std::pair<std::string, std::variant<int, std::string>>;
  virtual std::vector<Entry> entries() const = 0;
  // Path of the file, empty for an in-memory store.
  virtual const std::string& path() const = 0;
};

template <>
KeyValueStore& CurrentService<KeyValueStore>::standIn();

}  // namespace eg
