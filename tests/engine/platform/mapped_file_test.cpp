// Files mapped into memory: the bytes as on disk, through moves, and only
// from regular files (never blocking on a pipe).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/platform/regular_file.h"
#include "temp_dir.h"

namespace {

using eg::MappedFile;
using eg::RegularFileError;

std::string bytesOf(const MappedFile& f) { return {reinterpret_cast<const char*>(f.data()), f.size()}; }

TEST(MappedFile, HoldsTheFilesBytesThroughMoves) {
  eg::test::TempDir dir;
  std::string bytes(70000, '\0');  // more than a page, with zero bytes in it
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  dir.write("font.ttf", bytes);
  dir.write("empty", "");

  RegularFileError error;
  std::optional<MappedFile> file = MappedFile::open(dir.file("font.ttf"), error);
  ASSERT_TRUE(file) << error.reason;
  EXPECT_EQ(bytesOf(*file), bytes);
  MappedFile moved(std::move(*file));
  EXPECT_EQ(bytesOf(moved), bytes);
  EXPECT_EQ(file->size(), 0u);
  std::optional<MappedFile> empty = MappedFile::open(dir.file("empty"), error);
  ASSERT_TRUE(empty) << error.reason;
  EXPECT_EQ(empty->size(), 0u);
  *empty = std::move(moved);  // the empty one's place taken, the mapping kept
  EXPECT_EQ(bytesOf(*empty), bytes);
}

TEST(MappedFile, RefusesWhatIsNotARegularFile) {
  eg::test::TempDir dir;
  std::filesystem::create_directory(dir.file("folder"));
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
  const struct {
    const char* name;
    bool missing;
    const char* reason;
  } cases[] = {
      {"nothing", true, ""},
      {"folder", false, "a directory, not a regular file"},
      {"pipe", false, "a named pipe, not a regular file"},  // and no writer: must not block
  };
  for (const auto& c : cases) {
    RegularFileError error;
    EXPECT_FALSE(MappedFile::open(dir.file(c.name), error)) << c.name;
    EXPECT_EQ(error.missing, c.missing) << c.name;
    if (!c.missing) {
      EXPECT_EQ(error.reason, c.reason) << c.name;
    }
  }
}

}  // namespace
