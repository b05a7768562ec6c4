// Non-blocking opens of regular files (POSIX: emscripten and Android have it).
#include "engine/platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace eg {
namespace {

std::string kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a regular file";
}

// O_NONBLOCK makes opening a pipe return at once; a regular file ignores it.
int openRegular(const std::string& path, int flags, RegularFileError& error) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
  if (fd < 0) {
    error.missing = errno == ENOENT;
    const std::string kind = notRegularFileKind(path);
    error.reason = kind.empty() ? std::strerror(errno) : kind + ", not a regular file";
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error.reason = kindOf(st.st_mode) + ", not a regular file";
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::optional<std::string> readRegularFile(const std::string& path, RegularFileError& error) {
  const int fd = openRegular(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  std::string text;
  char buffer[1 << 14];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buffer, size_t(n));
  if (n < 0) error.reason = std::strerror(errno);
  ::close(fd);
  if (n < 0) return std::nullopt;
  return text;
}

std::FILE* appendToRegularFile(const std::string& path, RegularFileError& error) {
  const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "a");
  if (!file) {
    error.reason = std::strerror(errno);
    ::close(fd);
  }
  return file;
}

std::string notRegularFileKind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
  return kindOf(st.st_mode);
}

}  // namespace eg
