// The data directory lock: flock on a file that names the holder's process.
#include "engine/platform/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace eg {
namespace {

// The holder writes its process id into the file, for the message of the next one.
std::string holderOf(int fd) {
  char text[32] = {};
  const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
  std::string pid(text, n > 0 ? size_t(n) : 0);
  while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
  return pid.empty() ? std::string() : " (process " + pid + ")";
}

}  // namespace

std::unique_ptr<DirectoryLock> DirectoryLock::acquire(const std::string& directory, Outcome& outcome,
                                                      std::string& message) {
  outcome = Outcome::unavailable;
  if (directory.empty()) {
    message = "no data directory to lock";
    return nullptr;
  }
  const std::string path = (std::filesystem::path(directory) / kFileName).string();
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
  if (fd < 0) {
    message = "cannot lock " + directory + " (" + std::strerror(errno) + ")";
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool taken = errno == EWOULDBLOCK;
    message = taken ? "another game" + holderOf(fd) + " is using the data directory " + directory
                    : "cannot lock " + directory + " (" + std::strerror(errno) + ")";
    outcome = taken ? Outcome::inUse : Outcome::unavailable;
    ::close(fd);
    return nullptr;
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    // The lock holds all the same; only the next one's message is poorer.
  }
  outcome = Outcome::held;
  return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

DirectoryLock::~DirectoryLock() { ::close(fd_); }

}  // namespace eg
