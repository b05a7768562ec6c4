// Where the game keeps what it writes on this device: the store, the
// settings override, the analytics log, the game's own log and the last
// runs. By default the system's per-user data path; `--data-dir DIR` names
// another directory (tests, tools, several profiles side by side).
#pragma once
#include <string>

namespace eg {

class DataDir {
public:
  // `explicitDir` (created with its parents if missing), or the system's per-user
  // data path for org and app "EdgeGunner" when empty. A directory that cannot be made
  // is logged in one line; the services then each fall back on their own.
  static DataDir resolve(const std::string& explicitDir = {});
  // The directory resolve() would give, made nothing of: for runs that only
  // read there or only tell where it is (a replay, the help text).
  static DataDir locate(const std::string& explicitDir = {});

  // Empty when there is no directory at all (no pref path on this system).
  const std::string& path() const { return path_; }
  std::string storePath() const { return file("store.sqlite"); }
  std::string settingsPath() const { return file("settings.json"); }
  std::string analyticsPath() const { return file("analytics.jsonl"); }
  // The game's log of its latest run (earlier runs beside it as .1, .2).
  std::string logPath() const { return file("edgegunner.log"); }
  // The ring of the last attempts' run files.
  std::string runsPath() const { return file("runs"); }

private:
  explicit DataDir(std::string path) : path_(std::move(path)) {}
  // Empty when there is no directory, so no service writes to the working one.
  std::string file(const char* name) const;

  std::string path_;
};

}  // namespace eg
