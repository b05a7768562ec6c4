// libFuzzer target for the run file reader. Any bytes must read without a
// crash or undefined behaviour, as a whole file and sealed behind a good
// prelude and checksum (which random bytes almost never carry, so the header
// and body readers see them too); and a run that reads must write and read
// back the same.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/input/run_file.h"

namespace {

void require(bool ok) {
  if (!ok) std::abort();
}

void checkRead(std::span<const uint8_t> bytes) {
  const eg::RunFileRead read = eg::readRunFile(bytes, "");
  if (!read.ok()) {
    require(!read.error.empty());
    return;
  }
  // Varints may come longer than we write them: compare written forms.
  const std::vector<uint8_t> written = eg::writeRunFile(read.run);
  const eg::RunFileRead again = eg::readRunFile(written, "");
  require(again.ok());
  require(eg::writeRunFile(again.run) == written);
  require(again.run.frames == read.run.frames && again.run.events.size() == read.run.events.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  checkRead(bytes);
  // A whole file given as input: its header and body sealed again, so a
  // mutated body passes the checksum and reaches the readers.
  if (size > 20) checkRead(eg::sealRunFile(bytes.subspan(16, size - 20)));
  checkRead(eg::sealRunFile(bytes));
  return 0;
}
