// SHA-256 against the standard test vectors, whole and in pieces, and the fingerprint of a file.

#include "sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace kestrova {
namespace {

using testing::TempFolder;
using testing::WriteFile;

struct Vector {
  const char* name;
  std::string message;
  const char* digest;
};

const Vector kVectors[] = {
    {"Empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"Abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    // 448 bits: the length no longer fits in the message's block, so the padding takes another.
    {"FourHundredFortyEightBits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"EightHundredNinetySixBits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnop"
     "q"
     "rsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    // A whole number of blocks: the padding is a block of its own.
    {"OneMillionA", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

class Sha256Vectors : public ::testing::TestWithParam<Vector> {};

TEST_P(Sha256Vectors, WholeAndInPiecesOfAnySize) {
  const Vector& v = GetParam();
  EXPECT_EQ(HexOf(Sha256Of(v.message)), v.digest);
  // Pieces smaller than, equal to and larger than a 64-byte block, so that every way in which a
  // piece can fill the block that is being gathered is taken.
  // The portable compression too, which a processor with SHA extensions would not take.
  for (const Sha256::Compression compression :
       {Sha256::Compression::Fastest, Sha256::Compression::Portable}) {
    for (const size_t piece : {1, 3, 55, 63, 64, 65, 1000}) {
      Sha256 hash(compression);
      for (size_t at = 0; at < v.message.size(); at += piece)
        hash.Update(std::string_view(v.message).substr(at, piece));
      EXPECT_EQ(HexOf(hash.Finish()), v.digest)
          << "in pieces of " << piece
          << (compression == Sha256::Compression::Portable ? ", portable" : "");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Fips180, Sha256Vectors, ::testing::ValuesIn(kVectors),
                         [](const ::testing::TestParamInfo<Vector>& info) {
                           return std::string(info.param.name);
                         });

TEST(Sha256Hex, ReadsBackWhatItWritesAndNothingElse) {
  const Sha256Digest digest = Sha256Of("abc");
  EXPECT_EQ(DigestFromHex(HexOf(digest)), digest);
  EXPECT_EQ(DigestFromHex("BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"),
            digest);
  for (const char* wrong :
       {"", "ba7816bf", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015a",
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015adx",
        "ga7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"})
    EXPECT_FALSE(DigestFromHex(wrong).has_value()) << wrong;
}

// A file is read in chunks: one of a million bytes spans many of them.
TEST(FileFingerprint, IsTheSizeAndDigestOfTheWholeFile) {
  TempFolder folder;
  WriteFile(folder / "a", std::string(1000000, 'a'));
  const std::optional<FileFingerprint> fingerprint = FingerprintOf(folder / "a");
  ASSERT_TRUE(fingerprint.has_value());
  EXPECT_EQ(fingerprint->size, 1000000u);
  EXPECT_EQ(HexOf(fingerprint->digest),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");

  FileReason error;
  EXPECT_FALSE(FingerprintOf(folder / "missing", &error).has_value());
  EXPECT_EQ(error.notAFile, NotAFile::Nothing);
  EXPECT_TRUE(error.system);
}

}  // namespace
}  // namespace kestrova
