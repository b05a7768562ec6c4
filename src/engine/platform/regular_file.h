// Opening the files the game keeps in its data directory (settings, the
// analytics log) so that whatever a player or another program left under
// those names cannot hang start-up: only regular files are used, and the
// open itself never blocks (a named pipe with no writer would). Anything
// else is reported by the caller and skipped.
#pragma once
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

// "a named pipe", "a directory", ... for what stands at `path`; empty when
// it is a regular file or nothing at all. Never opens it.
std::string notRegularFileKind(const std::string& path);

}  // namespace eg
