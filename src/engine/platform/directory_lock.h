// One game process per data directory: two on one store would each write
// back what the other never saw. The first process holds an advisory lock on
// a file in the directory for as long as it runs; the system drops it when
// the process ends, however it ends, so a crash never leaves it stuck.
#pragma once
#include <memory>
#include <string>

namespace eg {

class DirectoryLock {
public:
  enum class Outcome {
    held,        // this process has the directory
    inUse,       // another process has it: do not touch the store
    unavailable  // no lock can be taken here (no directory, read-only): go on without
  };

  // Tries once, never waits. `message` says what happened unless the lock is held.
  static std::unique_ptr<DirectoryLock> acquire(const std::string& directory, Outcome& outcome, std::string& message);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  static constexpr const char* kFileName = "edgegunner.lock";

private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace eg
