/*
 * Turns the problem records left by checks of bitmaps, pictures, Windows names and journals into
 * English clauses. Those on bitmaps, pictures and names begin with a verb, so the caller must put
 * the subject in front; the journal clauses carry their own subject. The switches have no default,
 * which lets a compiler warn about an enumerator without a case. In each, one case breaks out to
 * the return below the switch, which also answers for a value outside the enumeration.
 */
#include <string>
#include <string_view>

#include "journal.h"
#include "sentences.h"

namespace kestrova {

namespace {

// The text must read well inside the brackets that BitmapClause puts around it, before the word
// "compression" and the number. An unknown kind is thus still identified by its number.
std::string_view CompressionText(BitmapProblem::Compression compression) {
  using Compression = BitmapProblem::Compression;
  switch (compression) {
    case Compression::Rle8:
      return "run-length coded (RLE8)";
    case Compression::Rle4:
      return "run-length coded (RLE4)";
    case Compression::Huffman:
      return "Huffman coded";
    case Compression::Rle24:
      return "run-length coded (RLE24)";
    case Compression::Jpeg:
      return "a JPEG picture inside";
    case Compression::Png:
      return "a PNG picture inside";
    case Compression::AlphaBitFields:
      return "bit fields with alpha";
    case Compression::Unknown:
      break;
  }
  return "of an unknown kind";
}

std::string DamagedHeader(const std::string& why) {
  return "has a damaged header (" + why + ")";
}

}  // namespace

std::string BitmapClause(const BitmapProblem& problem) {
  using What = BitmapProblem::What;
  // One field carries a different quantity for each problem, such as a byte count, a width, a
  // number of planes or an offset, so its meaning must be read from problem.what.
  const std::string field = std::to_string(problem.field);
  switch (problem.what) {
    case What::Empty:
      break;
    case What::Png:
      return "is a PNG picture, not a Windows bitmap";
    case What::Jpeg:
      return "is a JPEG picture, not a Windows bitmap";
    case What::Gif:
      return "is a GIF picture, not a Windows bitmap";
    case What::NoMark:
      return "is not a Windows bitmap (it does not start with \"BM\")";
    case What::HeaderCut:
      return "is cut short (it ends inside its header)";
    case What::InfoHeaderSize:
      return DamagedHeader("an info header of " + field + " bytes, which no kind of bitmap has");
    case What::Width:
      return DamagedHeader("a width of " + field);
    // Zero is written out because it is the only height this text describes; a negative height is
    // legal in a bitmap and means that its rows run from the top down.
    case What::Height:
      return DamagedHeader("a height of 0");
    case What::Planes:
      return DamagedHeader(field + " colour planes where a bitmap has 1");
    // CompressionText gives a string_view, which is made a std::string first because the two could
    // not be joined with + before C++26.
    case What::Compressed:
      return "is compressed (" + std::string(CompressionText(problem.compression)) +
             ", compression " + field + "), but a ball's bitmap must be uncompressed or bit fields";
    case What::BitCount:
      return DamagedHeader(field + " bits a pixel");
    // Compares the size the header claims with the real one: an end of 5000 and a fileSize of 4096
    // give "its header gives 5000 bytes, the file has 4096".
    case What::SizeBeyondFile:
      return "is cut short (its header gives " + std::to_string(problem.end) +
             " bytes, the file has " + std::to_string(problem.fileSize) + ")";
    case What::PixelsInHeaders:
      return DamagedHeader("its pixels begin at byte " + field + ", inside its headers");
    case What::PixelsBeyondFile:
      return "is cut short (its pixels end at byte " + std::to_string(problem.end) +
             ", the file has " + std::to_string(problem.fileSize) + ")";
    case What::Folder:
      return "is a folder";
    case What::Unreadable:
      return UnreadableClause(problem.reason);
  }
  return "is empty";
}

// Gives a noun phrase without an article, since callers place it after words of their own, as in
// "is a damaged 24-bit bitmap". An Unknown format gives an empty string, which would leave a gap
// in such a sentence.
std::string PictureKindText(PictureKind kind) {
  using Format = PictureKind::Format;
  switch (kind.format) {
    case Format::Png:
      return "PNG picture";
    case Format::Jpeg:
      return "JPEG picture";
    case Format::Bitmap:
      return std::to_string(kind.bitsPerPixel) + "-bit bitmap";
    case Format::Unknown:
      break;
  }
  return {};
}

std::string PictureClause(const PictureProblem& problem) {
  using What = PictureProblem::What;
  switch (problem.what) {
    case What::Unreadable:
      break;
    case What::NotAPicture:
      return "is not a PNG, JPEG or BMP picture";
    case What::Damaged:
      return "is a damaged " + PictureKindText(problem.kind) + " (" + problem.reason + ")";
    // The limit of 16 million pixels, like the 256 MiB below, is only wording here and must be
    // changed together with the check that enforces it.
    case What::TooLarge:
      return "is too large a picture (" + std::to_string(problem.width) + " × " +
             std::to_string(problem.height) + " pixels; at most 16 million)";
    case What::NoMemory:
      return "could not be decoded: there is not enough memory";
  }
  return "could not be read, or is larger than 256 MiB";
}

std::string WindowsNameClause(const WindowsNameProblem& problem) {
  using What = WindowsNameProblem::What;
  switch (problem.what) {
    // The character itself is left out of this message, unlike for Refused, because a control
    // character has no visible form to show.
    case What::Control:
      break;
    case What::Refused:
      return "holds '" + std::string(1, problem.character) +
             "', which Windows does not allow in a file name (nor any of < > : \" / \\ | ? *)";
    case What::EndsWithDot:
      return "ends with a dot, which Windows drops from a file name";
    case What::EndsWithBlank:
      return "ends with a blank, which Windows drops from a file name";
    case What::Device:
      return "is the name of the device " + problem.device +
             " on Windows, which no file there can take, even with an extension";
  }
  return "holds a control character, which Windows does not allow in a file name";
}

std::string JournalDamageClause(const DataFolder& game,
                                const install_detail::JournalDamage& wrong) {
  using What = install_detail::JournalDamage::What;
  // Built before the switch for the cases that blame a single line; the others ignore it, so
  // wrong.line matters only where the text names it.
  const std::string line = "line " + std::to_string(wrong.line);
  switch (wrong.what) {
    case What::Unreadable:
      break;
    case What::NotWhole:
      return "it is not a whole journal";
    case What::NoBallId:
      return "its ball ID is missing";
    case What::RecordDamaged:
      return "its record line is damaged";
    case What::RecordMissing:
      return "its record line is missing";
    case What::OtherTemplate:
      return line + " names a template copy that is not the program's";
    case What::OtherBackups:
      return line + " names files that are not the ball ID's backups";
    case What::OtherFiles:
      return line + " names files that are not the run's";
    case What::OtherIdFiles:
      return line + " names files that are not the ball ID's";
    case What::UnknownLine:
      return line + " cannot be read";
    case What::NotWholeSet:
      return "it does not name a whole set of files";
    // The only case that reads wrong.file and wrong.notAFile. The clause from NotAFileClause
    // follows "which", so it has to begin with a verb.
    case What::NotPlainEntry:
      return "it names " + game.Shown(wrong.file) + ", which " +
             std::string(NotAFileClause(wrong.notAFile));
  }
  return "it could not be read";
}

}  // namespace kestrova
