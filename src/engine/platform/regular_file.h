// Opening the files the game keeps in its data directory (settings, the
// analytics log) so that whatever a player or another program left under
// those names cannot hang start-up: only regular files are used, and the
// open itself never blocks (a named pipe with no writer would). Anything
// else is reported by the caller and skipped.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace eg {

struct RegularFileError {
  bool missing = false;  // nothing by that name: usually normal, so not logged here
  std::string reason;    // otherwise why it was refused ("a directory, not a regular file")
};

// The whole file, or nullopt with `error` set.
std::optional<std::string> readRegularFile(const std::string& path, RegularFileError& error);

// The file opened for appending (created if missing), or null with `error` set.
std::FILE* appendToRegularFile(const std::string& path, RegularFileError& error);

// A regular file's bytes, read-only, mapped into memory: pages come from
// the disk as they are first read and the system may drop them again, so a
// big file (a fallback font) costs only the parts that are used. Where the
// system cannot map it, the file is read whole instead.
class MappedFile {
public:
  // The file, or nullopt with `error` set.
  static std::optional<MappedFile> open(const std::string& path, RegularFileError& error);
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  const uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

private:
  MappedFile() = default;
  const uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  bool mapped_ = false;
  std::string copy_;  // the bytes, when the file could not be mapped
};

// "a named pipe", "a directory", ... for what stands at `path`; empty when
// it is a regular file or nothing at all. Never opens it.
std::string notRegularFileKind(const std::string& path);

}  // namespace eg
