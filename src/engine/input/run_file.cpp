// Run files: the tape's encoding, the header, the checks on reading.
#include "engine/input/run_file.h"

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace eg {

namespace {

// Encodes a recorded run as bytes and reads it back with checks. RunTape appends each event as a
// frame delta, a kind and that kind's values; writeRunFile() puts the header and the counts before
// those bytes, and sealRunFile() wraps them in magic, format, length and checksum. Reading goes
// the other way: readRunFile() checks the wrapping from the outside in before it parses the header
// and the events. Fields carry no tags, so the writing and reading functions must agree on order
// and width. Problems travel as text, where an empty string means none.
constexpr std::array<uint8_t, 8> kMagic{'E', 'G', 'R', 'U', 'N', '\r', '\n', 0x1a};
// Magic, format and total length: 16 bytes, so with the checksum no valid file is under 20.
constexpr std::size_t kPreludeBytes = kMagic.size() + 4 + 4;
constexpr std::size_t kChecksumBytes = 4;
// Some twenty hours of play in a window; a bigger file is not one of ours.
constexpr std::size_t kMaxFileBytes = std::size_t{64} << 20;

// ---------------------------------------------------------------- CRC-32
constexpr std::array<uint32_t, 256> crcTable() {
  // Entry i is what eight single-bit steps, lowest bit first, make of the byte i, so crc32() can
  // take a whole byte per lookup.
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}

// The register starts with all bits set and is inverted at the end, so leading zero bytes change
// the result. Empty input gives 0; the ASCII digits 1 to 9 give 0xCBF43926.
uint32_t crc32(std::span<const uint8_t> bytes) {
  static constexpr std::array<uint32_t, 256> table = crcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (const uint8_t b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// ---------------------------------------------------------------- writing
struct Writer {
  std::vector<uint8_t>& out;
  void u8(uint8_t v) { out.push_back(v); }
  // Lowest byte first whatever the machine's byte order: 0x01020304 in 4 bytes is written 04 03 02
  // 01. Higher bytes that do not fit are dropped.
  void fixed(uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Seven bits per byte, lowest first, with the top bit set on all but the last. 300 becomes AC
  // 02: its low seven bits are 0x2C, plus 0x80, and 300 >> 7 is 2. Values below 128 take one byte,
  // which keeps frame deltas small.
  void varint(uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<uint8_t>(v | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<uint8_t>(v));
  }
  void f32(float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    fixed(bits, 4);
  }
  void str(std::string_view s) {
    varint(s.size());
    out.insert(out.end(), s.begin(), s.end());
  }
  void screen(const RunScreen& s) {
    varint(static_cast<uint32_t>(s.width));
    varint(static_cast<uint32_t>(s.height));
    f32(s.density);
  }
};

// ---------------------------------------------------------------- reading
// Every read past the end leaves `short_` set and gives zeros, so a
// truncated or nonsensical body is found once, after the fact.
struct Reader {
  std::span<const uint8_t> in;
  std::size_t at = 0;
  bool short_ = false;

  std::size_t left() const { return in.size() - at; }
  // Moves past n bytes or, when fewer are left, jumps to the end, so that later reads of one byte
  // or more fail as well. Compared with left() because at + n could overflow.
  bool take(std::size_t n) {
    if (n > left()) {
      short_ = true;
      at = in.size();
      return false;
    }
    at += n;
    return true;
  }
  uint64_t fixed(int bytes) {
    if (!take(bytes)) return 0;
    uint64_t v = 0;
    // take() has already moved `at` past the value, hence the step back by `bytes`.
    for (int i = 0; i < bytes; ++i) v |= uint64_t{in[at - bytes + i]} << (8 * i);
    return v;
  }
  uint8_t u8() { return static_cast<uint8_t>(fixed(1)); }
  uint64_t varint() {
    uint64_t v = 0;
    // At most ten bytes (shifts 0 to 63) are read. Past the end u8() gives 0, whose clear top bit
    // ends the loop.
    for (int shift = 0; shift < 64; shift += 7) {
      const uint8_t b = u8();
      v |= uint64_t{b & 0x7Fu} << shift;
      if (!(b & 0x80)) return v;
    }
    short_ = true;  // longer than any number we write
    return 0;
  }
  float f32() {
    const auto bits = static_cast<uint32_t>(fixed(4));
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  std::string str() {
    const uint64_t n = varint();
    if (n > left()) {
      // Asks for one byte more than there is, purely to mark the reader short and move it to the
      // end. The length is checked before the string is built, so a false one cannot cause a huge
      // allocation.
      take(left() + 1);
      return {};
    }
    const char* p = reinterpret_cast<const char*>(in.data() + at);
    take(n);
    return std::string(p, n);
  }
  // A count of things each at least one byte long: never more than the bytes left.
  uint64_t count() {
    // With 10 bytes left, a count of 11 marks the reader short and returns 0, so the caller's loop
    // does not run and the caller reports the cut.
    const uint64_t n = varint();
    if (n > left()) short_ = true;
    return short_ ? 0 : n;
  }
  RunScreen screen() {
    RunScreen s;
    // Clamped before the cast so that a huge number cannot turn negative: 4294967295 becomes
    // 2147483647, which sane() then refuses.
    s.width = static_cast<int>(std::min<uint64_t>(varint(), INT32_MAX));
    s.height = static_cast<int>(std::min<uint64_t>(varint(), INT32_MAX));
    s.density = f32();
    return s;
  }
};

// A density of 0 is valid: Input records it when the screen's native density is not known. NaN and
// infinity are refused.
bool sane(const RunScreen& s) {
  return s.width >= 1 && s.height >= 1 && s.width <= 16384 && s.height <= 16384 && std::isfinite(s.density) &&
         s.density >= 0;
}

// The kinds that carry floats: a step has x alone, the finger kinds have x and y.
bool hasValues(RunEvent::Kind k) {
  return k == RunEvent::Kind::step || k == RunEvent::Kind::fingerDown || k == RunEvent::Kind::fingerMove ||
         k == RunEvent::Kind::fingerUp;
}

// Must mirror readHeader() field by field. Signed values are stored as their unsigned bit pattern
// and cast back on reading, so negative numbers survive.
void writeHeader(Writer& w, const RunHeader& h) {
  w.str(h.gameVersion);
  w.fixed(h.seed, 8);
  w.varint(h.launch.size());
  for (const auto& [name, value] : h.launch) {
    w.str(name);
    w.fixed(static_cast<uint64_t>(value), 8);
  }
  w.screen(h.screen);
  w.str(h.settings);
  w.varint(h.store.size());
  for (const RunStoredValue& v : h.store) {
    w.str(v.key);
    w.u8(v.isText ? 1 : 0);
    if (v.isText) w.str(v.text);
    else w.fixed(static_cast<uint32_t>(v.number), 4);
  }
}

// The header; an empty string, or what is wrong with it.
std::string readHeader(Reader& r, RunHeader& h) {
  h.gameVersion = r.str();
  h.seed = r.fixed(8);
  for (uint64_t i = 0, n = r.count(); i < n && !r.short_; ++i) {
    // Read in its own statement: as two arguments of one call, name and value could be read in
    // either order.
    std::string name = r.str();
    h.launch.emplace_back(std::move(name), static_cast<int64_t>(r.fixed(8)));
  }
  h.screen = r.screen();
  h.settings = r.str();
  for (uint64_t i = 0, n = r.count(); i < n && !r.short_; ++i) {
    RunStoredValue v;
    v.key = r.str();
    const uint8_t type = r.u8();
    // Returns at once because the type decides how many bytes follow; after an unknown one nothing
    // else could be located.
    if (type > 1) return "a stored value of unknown type " + std::to_string(type);
    v.isText = type == 1;
    if (v.isText) v.text = r.str();
    else v.number = static_cast<int32_t>(r.fixed(4));
    h.store.push_back(std::move(v));
  }
  if (r.short_) return "its header is cut short";
  if (!sane(h.screen)) return "its screen is " + std::to_string(h.screen.width) + "x" + std::to_string(h.screen.height);
  return {};
}

// One event after its frame delta; an empty string, or what is wrong with it.
std::string readEvent(Reader& r, RunEvent& e) {
  const uint8_t kind = r.u8();
  // Relies on `back` having the highest number of all the kinds: one numbered above it would be
  // refused here.
  if (kind < 1 || kind > static_cast<uint8_t>(RunEvent::Kind::back))
    return "an event of unknown kind " + std::to_string(kind);
  e.kind = static_cast<RunEvent::Kind>(kind);
  if (hasValues(e.kind)) {
    e.x = r.f32();
    if (e.kind != RunEvent::Kind::step) e.y = r.f32();
    if (!std::isfinite(e.x) || !std::isfinite(e.y) || (e.kind == RunEvent::Kind::step && e.x < 0))
      return std::string("a ") + runEventName(e.kind) + " with a value out of range";
  } else if (e.kind == RunEvent::Kind::screen) {
    e.screen = r.screen();
    // A cut-off screen reads as zeros; skipping the size check then leaves readBody() to report
    // the cut instead of an impossible size.
    if (!r.short_ && !sane(e.screen)) return "a screen change to an impossible size";
  } else if (e.kind == RunEvent::Kind::text) {
    e.text = r.str();
  } else if (e.kind == RunEvent::Kind::checkpoint) {
    e.digest = r.fixed(8);
  }
  return {};
}

std::string readBody(Reader& r, RunFile& run) {
  const uint64_t frames = r.varint();
  if (frames > UINT32_MAX) return "it claims " + std::to_string(frames) + " frames";
  run.frames = static_cast<uint32_t>(frames);
  const uint64_t n = r.count();
  // Room for at most 65536 events is set aside up front; a longer run grows the vector as its
  // events are really read.
  run.events.reserve(std::min<uint64_t>(n, 1 << 16));  // the count is the file's word only
  uint64_t frame = 0;
  for (uint64_t i = 0; i < n && !r.short_; ++i) {
    // Events during the last frame come before a frame that never ran. (So
    // checked, a huge step cannot wrap the count round to an earlier frame.)
    const uint64_t since = r.varint();
    // `frame` never passes run.frames, so the subtraction cannot wrap. With 10 frames and the last
    // event at 7, a delta of 3 is accepted and gives frame 10, while 4 is refused.
    if (since > run.frames - frame) return "event " + std::to_string(i + 1) + " comes after the last frame";
    frame += since;
    RunEvent e;
    e.frame = static_cast<uint32_t>(frame);
    if (std::string problem = readEvent(r, e); !problem.empty())
      return "event " + std::to_string(i + 1) + " is " + problem;
    run.events.push_back(std::move(e));
  }
  if (r.short_) return "its events are cut short";
  // The body must end exactly with its last event, so a count that is too low is caught as well.
  if (r.left() != 0) return std::to_string(r.left()) + " bytes follow its last event";
  return {};
}

std::string damaged(const std::string& what) { return "the run file is damaged: " + what; }

}  // namespace

// ---------------------------------------------------------------- names
const char* runEventName(RunEvent::Kind kind) {
  // These names end up in messages such as "event 3 is a finger down with a value out of range".
  switch (kind) {
    case RunEvent::Kind::step: return "step";
    case RunEvent::Kind::screen: return "screen";
    case RunEvent::Kind::fingerDown: return "finger down";
    case RunEvent::Kind::fingerMove: return "finger move";
    case RunEvent::Kind::fingerUp: return "finger up";
    case RunEvent::Kind::text: return "text";
    case RunEvent::Kind::backspace: return "backspace";
    case RunEvent::Kind::submit: return "submit";
    case RunEvent::Kind::pause: return "pause";
    case RunEvent::Kind::resume: return "resume";
    case RunEvent::Kind::back: return "back";
    case RunEvent::Kind::checkpoint: return "checkpoint";
  }
  return "?";
}

int64_t RunHeader::launchValue(std::string_view name, int64_t fallback) const {
  // With duplicate names the first one wins.
  for (const auto& [n, v] : launch)
    if (n == name) return v;
  return fallback;
}

// ---------------------------------------------------------------- the tape
void RunTape::begin(uint32_t frame, RunEvent::Kind kind) {
  Writer w{bytes_};
  // Frames must not go backwards, as the difference is unsigned. Events at frames 5, 5 and 9 are
  // stored as 5, 0 and 4, and readBody() adds them up again from 0.
  w.varint(frame - lastFrame_);
  w.u8(static_cast<uint8_t>(kind));
  lastFrame_ = frame;
  ++events_;
}

void RunTape::putFloat(float v) { Writer{bytes_}.f32(v); }

// Writes this frame's screen and step, then moves the count on. Input that arrives after frame 5
// has begun is therefore tagged 6, the frame that will read it, and stands on the tape before
// frame 6's own screen or step. The first call writes both, whatever their values.
void RunTape::beginFrame(float realSeconds, const RunScreen& screen) {
  if (!started_ || screen != screen_) {
    begin(frames_, RunEvent::Kind::screen);
    Writer{bytes_}.screen(screen);
    screen_ = screen;
  }
  // Steps are recorded only when they change: a headless run has one.
  if (!started_ || realSeconds != step_) {
    begin(frames_, RunEvent::Kind::step);
    putFloat(realSeconds);
    step_ = realSeconds;
  }
  started_ = true;
  ++frames_;
}

void RunTape::finger(RunEvent::Kind kind, float x, float y) {
  begin(frames_, kind);
  putFloat(x);
  putFloat(y);
}

void RunTape::text(std::string_view utf8) {
  begin(frames_, RunEvent::Kind::text);
  Writer{bytes_}.str(utf8);
}

void RunTape::signal(RunEvent::Kind kind) { begin(frames_, kind); }

void RunTape::checkpoint(uint64_t digest) {
  begin(frames_, RunEvent::Kind::checkpoint);
  Writer{bytes_}.fixed(digest, 8);
}

// Writes an event that already has its frame, with the values readEvent() expects for its kind. It
// leaves the frame count alone, so the caller must set that itself.
void RunTape::append(const RunEvent& e) {
  begin(e.frame, e.kind);
  Writer w{bytes_};
  if (e.kind == RunEvent::Kind::step) w.f32(e.x);
  else if (hasValues(e.kind)) w.f32(e.x), w.f32(e.y);
  else if (e.kind == RunEvent::Kind::screen) w.screen(e.screen);
  else if (e.kind == RunEvent::Kind::text) w.str(e.text);
  else if (e.kind == RunEvent::Kind::checkpoint) w.fixed(e.digest, 8);
}

// ---------------------------------------------------------------- the file
std::vector<uint8_t> sealRunFile(std::span<const uint8_t> headerAndBody, uint32_t format) {
  std::vector<uint8_t> out(kMagic.begin(), kMagic.end());
  out.reserve(kPreludeBytes + headerAndBody.size() + kChecksumBytes);
  Writer w{out};
  w.fixed(format, 4);
  // The length covers the whole file, the prelude and the checksum included; readRunFile()
  // compares it with the real size.
  w.fixed(kPreludeBytes + headerAndBody.size() + kChecksumBytes, 4);
  out.insert(out.end(), headerAndBody.begin(), headerAndBody.end());
  // Computed over all that is in `out` so far, so magic, format and length are covered too, but
  // not the checksum itself.
  w.fixed(crc32(out), 4);
  return out;
}

std::vector<uint8_t> writeRunFile(const RunHeader& header, const RunTape& tape) {
  std::vector<uint8_t> body;
  body.reserve(tape.bytes().size() + header.settings.size() + 1024);
  Writer w{body};
  writeHeader(w, header);
  w.varint(tape.frames());
  w.varint(tape.eventCount());
  body.insert(body.end(), tape.bytes().begin(), tape.bytes().end());
  return sealRunFile(body);
}

std::vector<uint8_t> writeRunFile(const RunFile& run) {
  RunTape tape;
  for (const RunEvent& e : run.events) tape.append(e);
  tape.setFrames(run.frames);
  return writeRunFile(run.header, tape);
}

RunFileRead readRunFile(std::span<const uint8_t> bytes, std::string_view thisVersion) {
  RunFileRead result;
  // Compares only as much of the magic as is there: a file cut after 5 matching bytes is then
  // called truncated, not foreign. An empty file counts as foreign.
  const std::size_t magicSeen = std::min(bytes.size(), kMagic.size());
  if (magicSeen == 0 || !std::equal(bytes.begin(), bytes.begin() + magicSeen, kMagic.begin())) {
    result.error = "not an Edge Gunner run file (it does not start with EGRUN)";
    return result;
  }
  if (bytes.size() < kPreludeBytes + kChecksumBytes) {
    result.error = "the run file is truncated: only " + std::to_string(bytes.size()) + " bytes";
    return result;
  }
  Reader prelude{bytes.subspan(kMagic.size(), 8)};
  const auto format = static_cast<uint32_t>(prelude.fixed(4));
  const auto length = static_cast<uint32_t>(prelude.fixed(4));
  // The size is checked before the checksum so that an incomplete file gets its own message rather
  // than a checksum mismatch.
  if (bytes.size() < length) {
    result.error = "the run file is truncated: it has " + std::to_string(bytes.size()) + " of its " +
                   std::to_string(length) + " bytes";
    return result;
  }
  if (bytes.size() > length) {
    result.error = damaged(std::to_string(bytes.size()) + " bytes where its header says " + std::to_string(length));
    return result;
  }
  const std::span<const uint8_t> checked = bytes.first(bytes.size() - kChecksumBytes);
  Reader trailer{bytes.last(kChecksumBytes)};
  if (crc32(checked) != static_cast<uint32_t>(trailer.fixed(4))) {
    result.error = damaged("its checksum does not match (a byte has changed)");
    return result;
  }
  // Checked after the checksum, so a changed byte in the format field is reported as damage and
  // not as another format.
  if (format != kRunFileFormat) {
    result.error = "the run file is in format " + std::to_string(format) + "; this edgegunner reads format " +
                   std::to_string(kRunFileFormat);
    return result;
  }
  Reader r{checked.subspan(kPreludeBytes)};
  std::string problem = readHeader(r, result.run.header);
  // Comes before the body is parsed, so a run of another version gets this message even if its
  // events would not read. An empty thisVersion accepts any version; a header problem takes
  // precedence over both.
  if (problem.empty() && !thisVersion.empty() && result.run.header.gameVersion != thisVersion) {
    result.error = "the run was recorded by edgegunner " + result.run.header.gameVersion + "; this is edgegunner " +
                   std::string(thisVersion) + ", which would not play it back the same";
    return result;
  }
  if (problem.empty()) problem = readBody(r, result.run);
  // The run may be partly filled when an error is set, so callers must check for the error first.
  if (!problem.empty()) result.error = damaged(problem);
  return result;
}

RunFileRead loadRunFile(const std::string& path, std::string_view thisVersion) {
  RunFileRead result;
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  std::ifstream in(path, std::ios::binary);
  // Must come before any use of `size`, which is no real size when file_size() fails.
  if (ec || !in) {
    result.error = path + ": cannot be read" + (ec ? " (" + ec.message() + ")" : "");
    return result;
  }
  if (size > kMaxFileBytes) {
    result.error = path + ": not an Edge Gunner run file (" + std::to_string(size) + " bytes)";
    return result;
  }
  std::vector<uint8_t> bytes(size);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // Keeps only what was really read: a file that shrank after its size was taken is then reported
  // as truncated, not padded with zeros.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  result = readRunFile(bytes, thisVersion);
  if (!result.ok()) result.error = path + ": " + result.error;
  return result;
}

bool saveRunFile(const std::string& path, std::span<const uint8_t> bytes, std::string& error) {
  // Written beside the target and renamed over it at the end, so a write that fails leaves what
  // was at `path` untouched.
  const std::string temporary = path + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closed before the test because buffered bytes may only be written now, and a full disk may
    // only show here. A failed open is caught by the same test.
    out.close();
    if (!out) {
      error = "cannot write " + temporary;
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    // The message is built before remove() overwrites `ec` with its own result.
    error = "cannot rename " + temporary + " to " + path + " (" + ec.message() + ")";
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

}  // namespace eg
