// Non-blocking opens of regular files (POSIX: emscripten and Android have it).
#include "engine/platform/regular_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace eg {
namespace {

// Opens files by path without blocking and hands back their contents as a string, a read-only
// mapping or an append stream. Reading, mapping and appending go through one open step that
// refuses whatever is not a regular file and puts the reason in the caller's error. Mapping falls
// back to reading the whole file into a string the object owns, so its data pointer refers either
// to mapped pages or to that string.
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
    // Some kinds fail in the open itself, such as a directory opened for writing or a pipe with no
    // reader, so the path is looked up to name them.
    const std::string kind = notRegularFileKind(path);
    error.reason = kind.empty() ? std::strerror(errno) : kind + ", not a regular file";
    return -1;
  }
  struct stat st {};
  // A read-only open of a directory or pipe succeeds, so the type is checked here, on the
  // descriptor, which stays the same file even if the path is replaced.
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
  // A read interrupted by a signal (EINTR) is retried; 0 ends the file. Another error drops the
  // part already read.
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
    if (n > 0) text.append(buffer, size_t(n));
  if (n < 0) error.reason = std::strerror(errno);
  ::close(fd);
  if (n < 0) return std::nullopt;
  return text;
}

std::optional<MappedFile> MappedFile::open(const std::string& path, RegularFileError& error) {
  const int fd = openRegular(path, O_RDONLY, error);
  if (fd < 0) return std::nullopt;
  MappedFile file;
  struct stat st {};
  // mmap rejects a length of 0, so an empty file takes the copy path below and gives size 0.
  if (::fstat(fd, &st) == 0 && st.st_size > 0) {
    void* at = ::mmap(nullptr, static_cast<std::size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (at != MAP_FAILED) {
      file.data_ = static_cast<const uint8_t*>(at);
      file.size_ = static_cast<std::size_t>(st.st_size);
      file.mapped_ = true;
    }
  }
  ::close(fd);  // a mapping outlives its descriptor
  if (file.mapped_) return file;
  std::optional<std::string> bytes = readRegularFile(path, error);
  if (!bytes) return std::nullopt;
  file.copy_ = std::move(*bytes);
  file.data_ = reinterpret_cast<const uint8_t*>(file.copy_.data());
  file.size_ = file.copy_.size();
  return file;
}

// The members start at their defaults, so the assignment finds nothing to unmap.
MappedFile::MappedFile(MappedFile&& other) noexcept { *this = std::move(other); }

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
  if (this == &other) return *this;
  if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
  mapped_ = std::exchange(other.mapped_, false);
  copy_ = std::move(other.copy_);
  size_ = std::exchange(other.size_, 0);
  // A short string keeps its bytes inside the object, so the pointer is taken anew from this
  // copy_, after the move.
  data_ = mapped_ ? std::exchange(other.data_, nullptr) : reinterpret_cast<const uint8_t*>(copy_.data());
  other.data_ = nullptr;
  return *this;
}

MappedFile::~MappedFile() {
  if (mapped_) ::munmap(const_cast<uint8_t*>(data_), size_);
}

std::FILE* appendToRegularFile(const std::string& path, RegularFileError& error) {
  const int fd = openRegular(path, O_WRONLY | O_APPEND | O_CREAT, error);
  if (fd < 0) return nullptr;
  // On success the stream owns the descriptor, and the caller's fclose closes both.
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
