#include "fsh_archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "fsh_fixtures.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testing::WriteFile;
using What = FshProblem::What;

std::string LittleEndian32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// The 16-byte header of an archive of `length` bytes with `entries` entries.
std::string Header(std::uint32_t length, std::uint32_t entries) {
  return "SHPI" + LittleEndian32(length) + LittleEndian32(entries) + "GIMX";
}

// An uncompressed archive with a correct header: `entries` directory entries (a 4-character
// name and an offset each), then `body` zero bytes.
std::string Archive(std::uint32_t entries, std::size_t body = 200) {
  const std::size_t size = 16 + 8 * std::size_t{entries} + body;
  std::string archive = Header(static_cast<std::uint32_t>(size), entries);
  for (std::uint32_t i = 0; i < entries; ++i) {
    archive += std::string{'b', 'a', static_cast<char>('0' + i / 10 % 10),
                           static_cast<char>('0' + i % 10)};
    archive += LittleEndian32(static_cast<std::uint32_t>(16 + 8 * entries + i));
  }
  return archive + std::string(body, '\0');
}

// `archive` with the length at offset 4 replaced.
std::string WithLength(std::string archive, std::uint32_t length) {
  archive.replace(4, 4, LittleEndian32(length));
  return archive;
}

// One step of a RefPack stream for Pack: literal bytes, or a copy of `length` bytes from
// `distance` bytes back.
struct Step {
  std::string literal;
  std::size_t distance = 0;
  std::size_t length = 0;
};
Step Literal(std::string_view bytes) {
  return {std::string(bytes), 0, 0};
}
Step Copy(std::size_t distance, std::size_t length) {
  return {{}, distance, length};
}

// A small RefPack encoder: the header with `size`, then the steps as commands, then the stop
// command. Literals go out in runs of multiples of 4; the 0-3 left over ride on the next copy or
// on the stop command. A copy takes the shortest command that holds it: 2 bytes up to 10 long and
// 1024 back, 3 bytes up to 67 long and 16384 back, 4 bytes otherwise (split at 1028).
std::string Pack(std::uint32_t size, std::initializer_list<Step> steps) {
  std::string out = {'\x10', '\xFB', static_cast<char>(size >> 16), static_cast<char>(size >> 8),
                     static_cast<char>(size)};
  std::string pending;
  const auto flushRuns = [&] {
    while (pending.size() >= 4) {
      const std::size_t run = std::min<std::size_t>(112, pending.size() / 4 * 4);
      out += static_cast<char>(0xE0 | ((run - 4) >> 2));
      out += pending.substr(0, run);
      pending.erase(0, run);
    }
  };
  const auto put = [&](std::size_t byte) { out += static_cast<char>(byte & 0xFF); };
  for (const Step& step : steps) {
    pending += step.literal;
    std::size_t left = step.length;
    while (left > 0) {
      std::size_t length = left;
      if (length > 1028)
        length = left - 1028 >= 5 ? 1028 : left - 5;
      flushRuns();
      const std::size_t p = pending.size();
      const std::size_t o = step.distance - 1;
      if (length >= 3 && length <= 10 && step.distance <= 1024) {
        put((o >> 8) << 5 | (length - 3) << 2 | p);
        put(o);
      } else if (length >= 4 && length <= 67 && step.distance <= 16384) {
        put(0x80 | (length - 4));
        put(p << 6 | o >> 8);
        put(o);
      } else {
        EXPECT_TRUE(length >= 5 && step.distance <= 131072) << "no command for this copy";
        put(0xC0 | (o >> 16) << 4 | ((length - 5) >> 8) << 2 | p);
        put(o >> 8);
        put(o);
        put(length - 5);
      }
      out += pending;
      pending.clear();
      left -= length;
    }
  }
  flushRuns();
  put(0xFC | pending.size());
  return out + pending;
}

// Archive(3) packed with every kind of command: a run of 40 literals, a 2-byte copy that carries
// the 41st, a 3-byte and a 4-byte copy over the zero body, and a stop command with 2 literals.
std::string PackedArchive(std::uint32_t size) {
  const std::string archive = Archive(3);  // 240 bytes, the body starts at 40
  return Pack(size, {Literal(archive.substr(0, 41)), Copy(1, 9), Copy(10, 60), Copy(70, 128),
                     Literal(std::string(2, '\0'))});
}

// RefPack bytes written out by hand: the header of an archive of 69 bytes with 2 entries as one
// 16-byte literal run (E3), then 53 bytes of 'x': 1D 00 carries one literal 'x' and copies 10
// bytes from 1 back, 91 00 00 copies 21 from 1 back, C0 00 00 10 copies 21 from 1 back, FC stops.
const std::string kHandPacked = std::string("\x10\xFB\x00\x00\x45\xE3", 6) + Header(69, 2) +
                                std::string("\x1D\x00x\x91\x00\x00\xC0\x00\x00\x10\xFC", 11);

// A literal run with the header of an archive of 16 + `copy` bytes, followed by `command`, one
// copy command whose distance is beyond the 16 bytes written only through the high bits of its
// distance. Read without those bits it would copy from 1 back and the archive would be whole.
std::string PackedFarBack(std::string_view command, std::uint32_t copy) {
  const std::uint32_t size = 16 + copy;
  return std::string{'\x10', '\xFB', '\0', '\0', static_cast<char>(size), '\xE3'} +
         Header(size, 1) + std::string(command) + "\xFC";
}

const FshProblem kBeforeTheStart = FshProblem{
    .what = What::PackedDamaged, .fault = "a back-reference points before the start of the data"};

TEST(CheckFshArchiveBytes, TellsWholeArchivesFromEverythingElse) {
  struct Case {
    const char* name;
    std::string bytes;
    bool whole;
    std::uint32_t entries;
    bool compressed;
    std::optional<FshProblem> problem;
  };
  const std::string archive = Archive(3);
  const std::string packed = PackedArchive(240);
  const Case cases[] = {
      {"whole", archive, true, 3, false, std::nullopt},
      {"whole, a header and nothing else", Archive(0, 0), true, 0, false, std::nullopt},
      {"whole, 70000 entries", Archive(70000, 0), true, 70000, false, std::nullopt},
      {"empty", "", false, 0, false, FshProblem{.what = What::Empty}},
      {"3 bytes", "SHP", false, 0, false,
       FshProblem{.what = What::HeaderCutShort, .has = 3, .needs = 16}},
      {"shorter than the header", archive.substr(0, 15), false, 0, false,
       FshProblem{.what = What::HeaderCutShort, .has = 15, .needs = 16}},
      {"not SHPI", "GIMX" + archive.substr(4), false, 0, false, FshProblem{.what = What::NotFsh}},
      {"not SHPI, lower case", "shpi" + archive.substr(4), false, 0, false,
       FshProblem{.what = What::NotFsh}},
      {"not SHPI, 3 bytes", "BM6", false, 0, false, FshProblem{.what = What::NotFsh}},
      {"cut short", archive.substr(0, 100), false, 0, false,
       FshProblem{.what = What::CutShort, .gives = 240, .has = 100}},
      {"header length one too big", WithLength(archive, 241), false, 0, false,
       FshProblem{.what = What::CutShort, .gives = 241, .has = 240}},
      {"header length far too big", WithLength(archive, 0xFFFFFFFF), false, 0, false,
       FshProblem{.what = What::CutShort, .gives = 4294967295, .has = 240}},
      {"header length one too small", WithLength(archive, 239), false, 0, false,
       FshProblem{.what = What::Longer, .gives = 239, .has = 240}},
      {"bytes after the archive", archive + "more", false, 0, false,
       FshProblem{.what = What::Longer, .gives = 240, .has = 244}},

      {"compressed, whole", packed, true, 3, true, std::nullopt},
      {"compressed with 0x11, whole", "\x11" + packed.substr(1), true, 3, true, std::nullopt},
      {"compressed with 0x11 and a compressed size before the unpacked one, whole",
       "\x11\xFB" + std::string("\x00\x01\x00", 3) + packed.substr(2), true, 3, true, std::nullopt},
      {"compressed by hand, whole", kHandPacked, true, 2, true, std::nullopt},
      {"compressed, bytes after the stop command", packed + "pad", true, 3, true, std::nullopt},
      {"compressed, a back-reference from more than 64 KiB back",
       Pack(70025, {Literal(Archive(1, 70001).substr(0, 25)), Copy(1, 66000), Copy(65600, 4000)}),
       true, 1, true, std::nullopt},
      {"compressed, a back-reference to the first byte",
       Pack(19, {Literal(Header(19, 1)), Copy(16, 3)}), true, 1, true, std::nullopt},
      {"compressed, 3 bytes", "\x10\xFB\x01", false, 0, true,
       FshProblem{.what = What::PackedHeaderCutShort}},
      {"compressed, declared size one too big", PackedArchive(241), false, 0, true,
       FshProblem{.what = What::PackedDamaged,
                  .fault = "it unpacks to 240 bytes, its header gives 241"}},
      {"compressed, declared size one too small", PackedArchive(239), false, 0, true,
       FshProblem{.what = What::PackedDamaged,
                  .fault = "it unpacks to more than the 239 bytes its header gives"}},
      {"compressed, cut short in the middle", packed.substr(0, packed.size() / 2), false, 0, true,
       FshProblem{.what = What::PackedDamaged, .fault = "it ends in the middle of a command"}},
      {"compressed, cut short inside a 4-byte command", packed.substr(0, packed.size() - 5), false,
       0, true,
       FshProblem{.what = What::PackedDamaged, .fault = "it ends in the middle of a command"}},
      {"compressed, cut short inside the stop command's literals",
       packed.substr(0, packed.size() - 1), false, 0, true,
       FshProblem{.what = What::PackedDamaged, .fault = "it ends in the middle of a command"}},
      {"compressed, cut short before the stop command", packed.substr(0, packed.size() - 3), false,
       0, true,
       FshProblem{.what = What::PackedDamaged, .fault = "it ends before its stop command"}},
      {"compressed, a back-reference one before the start",
       Pack(19, {Literal(Header(19, 1)), Copy(17, 3)}), false, 0, true, kBeforeTheStart},
      {"compressed, a back-reference before anything was written",
       std::string("\x10\xFB\x00\x00\x03\x00\x00\xFC", 8), false, 0, true, kBeforeTheStart},
      {"compressed, a 2-byte back-reference before the start by its high bits",
       PackedFarBack(std::string("\x20\x00", 2), 3), false, 0, true, kBeforeTheStart},
      {"compressed, a 3-byte back-reference before the start by its high bits",
       PackedFarBack(std::string("\x80\x01\x00", 3), 4), false, 0, true, kBeforeTheStart},
      {"compressed, a 4-byte back-reference before the start by its high bits",
       PackedFarBack(std::string("\xD0\x00\x00\x00", 4), 5), false, 0, true, kBeforeTheStart},
      {"compressed, content not SHPI", Pack(21, {Literal("not a texture archive")}), false, 0, true,
       FshProblem{.what = What::NotFsh, .inContent = true}},
      {"compressed, content cut short",
       Pack(240, {Literal(WithLength(archive, 300).substr(0, 41)), Copy(1, 199)}), false, 0, true,
       FshProblem{.what = What::CutShort, .inContent = true, .gives = 300, .has = 240}},
      {"compressed, content empty", std::string("\x10\xFB\x00\x00\x00\xFC", 6), false, 0, true,
       FshProblem{.what = What::Empty, .inContent = true}},
      {"compressed another way (0x46 0xFB)", "\x46\xFB" + archive, false, 0, true,
       FshProblem{.what = What::OtherCompression, .code = 0x46}},
      {"compressed another way (0x32 0xFB)", "\x32\xFB\x01", false, 0, true,
       FshProblem{.what = What::OtherCompression, .code = 0x32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FshArchiveCheck check = CheckFshArchiveBytes(c.bytes);
    EXPECT_EQ(check.whole, c.whole);
    EXPECT_EQ(check.entries, c.entries);
    EXPECT_EQ(check.compressed, c.compressed);
    EXPECT_EQ(check.problem, c.problem);
    // The same check that also hands out the archive, unpacked.
    std::string content = "left over";
    const FshArchiveCheck withContent = CheckFshArchiveContent(c.bytes, &content);
    EXPECT_EQ(withContent.whole, c.whole);
    EXPECT_EQ(withContent.problem, c.problem);
    if (!c.whole) {
      EXPECT_EQ(content, "");
    } else if (!c.compressed) {
      EXPECT_EQ(content, c.bytes);
    } else {
      EXPECT_EQ(content.substr(0, 4), "SHPI");
    }
  }
}

TEST(CheckFshArchive, ReadsTheFileWhole) {
  const TempFolder folder;
  struct Case {
    const char* name;
    std::string content;
    bool whole;
    std::uint32_t entries;
    std::optional<FshProblem> problem;
  };
  const Case cases[] = {
      {"velmora.fsh", Archive(3), true, 3, std::nullopt},
      {"ball\xc3\xb3n \xe2\x84\x96"
       "7.fsh",
       Archive(5), true, 5, std::nullopt},                       // not ASCII: wide on Windows
      {"large.fsh", Archive(2, 300000), true, 2, std::nullopt},  // read in several pieces
      {"packed.fsh", PackedArchive(240), true, 3, std::nullopt},
      {"cut.fsh", Archive(3, 300000).substr(0, 150000), false, 0,
       FshProblem{.what = What::CutShort, .gives = 300040, .has = 150000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = folder / PathFromUtf8(c.name);
    WriteFile(file, c.content);
    const FshArchiveCheck check = CheckFshArchive(file);
    EXPECT_EQ(check.whole, c.whole);
    EXPECT_EQ(check.entries, c.entries);
    EXPECT_EQ(check.problem, c.problem);
  }
}

TEST(CheckFshArchive, AFileThatCannotBeReadIsNotWhole) {
  const TempFolder folder;
  fs::create_directory(folder / "a folder.fsh");
  const fs::path large = folder / "large.fsh";
  WriteFile(large, Archive(1));
  fs::resize_file(large, (64u << 20) + 1);  // sparse: nothing of it needs reading

  struct Case {
    fs::path file;
    FshProblem problem;
  };
  const Case cases[] = {
      // The system's error in whichever category the system gave it.
      {folder / "missing.fsh", FshProblem{.what = What::Unreadable}},
      {folder / "a folder.fsh", FshProblem{.what = What::ReadFolder}},
      {large, FshProblem{.what = What::TooLarge, .has = 67108865, .needs = 67108864}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Quoted(c.file));
    const FshArchiveCheck check = CheckFshArchive(c.file);
    EXPECT_FALSE(check.whole);
    EXPECT_EQ(check.entries, 0u);
    ASSERT_TRUE(check.problem.has_value());
    FshProblem problem = *check.problem;
    if (c.problem.what == What::Unreadable) {
      EXPECT_EQ(problem.system, std::errc::no_such_file_or_directory);
      problem.system = {};
    }
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(CheckFshArchive, StopsReadingAFileWithoutASizeAt64MiB) {
  KESTROVA_SKIP_ON_WINDOWS("no endless device file to read");
  const FshArchiveCheck check = CheckFshArchive("/dev/zero");
  EXPECT_FALSE(check.whole);
  EXPECT_EQ(check.problem, (FshProblem{.what = What::TooLargeWhileRead, .needs = 67108864}));
}

}  // namespace
}  // namespace kestrova
