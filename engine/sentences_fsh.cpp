/*
 * Turns an FshProblem into a clause that can follow a file's name in a sentence. FshProblemClause
 * is the way in: it words problems of the whole file itself, passes those of the frame to
 * FrameClause together with a name for the bytes concerned, and lets whatever it has no case for
 * fall through to DamageClause. TextureArchiveClause puts the archive's path and the ball ID in
 * front of such a clause. The number fields of a problem change meaning with `what`, so a case has
 * to be read together with its own wording: `needs` is a required size in one and an upper limit
 * in another.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fsh_picture.h"
#include "layout.h"
#include "text.h"

namespace kestrova {

namespace {

using What = FshProblem::What;

std::string Text(std::uint64_t value) {
  return std::to_string(value);
}

std::string Hex(std::uint8_t value) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  // The explicit std::string matters: "0x" plus a char would be pointer arithmetic on the literal.
  // The high half comes first, so 0xFB picks digits 15 and 11 and gives "0xFB".
  return std::string("0x") + digits[value >> 4] + digits[value & 0xF];
}

std::string Named(const FshProblem& problem) {
  return "entry '" + problem.entry + "'";
}

std::string PictureSizeText(const FshProblem& problem) {
  return Text(problem.width) + " × " + Text(problem.height);
}

// Each text ends in a colon and a space, so the caller appends the reason directly.
std::string_view StepText(FshStep step) {
  switch (step) {
    case FshStep::Check:
      return "could not be checked: ";
    case FshStep::Read:
      return "could not be read: ";
    case FshStep::Decode:
      return "could not be decoded: ";
  }
  // A step without a case reads as a failed read.
  return "could not be read: ";
}

// The clause of a frame's problem, of the file or of its unpacked content, `bytes`.
std::string FrameClause(const FshProblem& problem, std::string_view bytes) {
  // Built ahead of the switch because three cases share it. It carries no unit: with "the file"
  // and 90 it is "the file has 90", and a case adds "bytes" unless its sentence has already said
  // it.
  const std::string has = std::string(bytes) + " has " + Text(problem.has);
  switch (problem.what) {
    case What::Empty:
      return "is empty";
    case What::NotFsh:
      return "is not an FSH archive (it does not start with \"SHPI\")";
    case What::HeaderCutShort:
      return "is cut short (" + has + " bytes, an FSH archive's header alone has " +
             Text(problem.needs) + ")";
    // With `gives` 100 and `has` 90 in a plain file this reads "is cut short (its header gives 100
    // bytes, the file has 90)".
    case What::CutShort:
      return "is cut short (its header gives " + Text(problem.gives) + " bytes, " + has + ")";
    case What::Longer:
      return "is longer than its header says (its header gives " + Text(problem.gives) +
             " bytes, " + has + ")";
    // FshProblemClause sends just the five kinds above. A new frame kind needs a case in both
    // functions: without one here its clause is empty, and without one there it is worded as
    // damage.
    default:
      return {};
  }
}

// The clause of an entry's problem, which follows "is damaged: ".
std::string DamageClause(const FshProblem& problem) {
  const std::string named = Named(problem);
  // The verb for the two cases that compare a record's data with what the picture or palette
  // needs. For an unpacked record `has` is worded as the size after unpacking, not as the size
  // stored in the archive.
  const std::string record = problem.unpacked ? "unpacks to " : "has ";
  switch (problem.what) {
    case What::DirectoryTooLarge:
      return "its header gives " + Text(problem.gives) +
             " entries, whose directory does not fit in its " + Text(problem.has) + " bytes";
    // Here `needs` and `has` are the lower and upper bounds between which entries lie, not sizes.
    case What::EntryOutside:
      return named + " lies outside the archive (at offset " + Text(problem.offset) +
             ", the entries lie from " + Text(problem.needs) + " to " + Text(problem.has) + ")";
    case What::RecordHeaderCutShort:
      return named + " is cut short in its record header (" + Text(problem.has) +
             " bytes, a record header has " + Text(problem.needs) + ")";
    case What::FirstRecordTooSmall:
      return named + " gives its first record " + Text(problem.gives) +
             " bytes, less than its header";
    case What::FirstRecordPastEnd:
      return "the first record of " + named + " runs past the end of the entry (it gives " +
             Text(problem.gives) + " bytes, the entry has " + Text(problem.has) + ")";
    case What::ChainedHeaderCutShort:
      return named + " is cut short in the header of its record at offset " + Text(problem.offset);
    case What::RecordTooSmall:
      return "the record at offset " + Text(problem.offset) + " of " + named + " gives itself " +
             Text(problem.gives) + " bytes, less than its header";
    // `has` counts the bytes left from this record's offset, whereas for FirstRecordPastEnd it is
    // given as the size of the entry; hence the closing "from there".
    case What::RecordPastEnd:
      return "the record at offset " + Text(problem.offset) + " of " + named +
             " runs past the end of the entry (it gives " + Text(problem.gives) +
             " bytes, the entry has " + Text(problem.has) + " from there)";
    case What::PaletteEntryEmpty:
      return named + " is a palette of no colours";
    case What::PaletteEntryCutShort:
      return "the palette of " + named + " needs " + Text(problem.needs) +
             " bytes, its record has " + Text(problem.has);
    case What::NoPixels:
      return named + " has a picture of " + PictureSizeText(problem) + " pixels";
    case What::NotRefPack:
      return named + " is marked as compressed on its own, but its data is not RefPack";
    case What::PictureCutShort:
      return "the " + PictureSizeText(problem) + " picture of " + named + " needs " +
             Text(problem.needs) + " bytes, its record " + record + Text(problem.has);
    case What::RecordPackDamaged:
      return named + " is compressed on its own, but its data is damaged (" + problem.fault + ")";
    case What::PaletteRecordCutShort:
      return "the palette record of " + named + " is cut short in its header";
    case What::PaletteEmpty:
      return "the palette of " + named + " has no colours";
    case What::PaletteColoursCutShort:
      return "the palette of " + Text(problem.gives) + " colours of " + named + " needs " +
             Text(problem.needs) + " bytes, its record " + record + Text(problem.has);
    case What::NoPalette:
      return named +
             " is an 8-bit picture without a palette (no palette record follows it and the "
             "archive has no '!pal' entry)";
    case What::ColourPastPalette:
      return "pixel " + Text(problem.column) + ", " + Text(problem.row) + " of " + named +
             " uses colour " + Text(problem.colour) + ", its palette has " + Text(problem.has);
    // A kind that has no case in either switch ends here, and its sentence stops after "is
    // damaged: ".
    default:
      return {};
  }
}

}  // namespace

// The clause starts with a verb and has no full stop, so a caller supplies the subject before it
// and the punctuation after it.
std::string FshProblemClause(const FshProblem& problem) {
  switch (problem.what) {
    case What::Empty:
    case What::NotFsh:
    case What::HeaderCutShort:
    case What::CutShort:
    case What::Longer:
      // The same frame problems can concern the file or what it unpacks to. Unpacked content that
      // is 10 bytes short of 100 gives "is compressed, but its unpacked content is cut short (its
      // header gives 100 bytes, the content has 90)".
      return problem.inContent
                 ? "is compressed, but its unpacked content " + FrameClause(problem, "the content")
                 : FrameClause(problem, "the file");
    case What::OtherCompression:
      return "is compressed in a way this program does not read (it starts with " +
             Hex(problem.code) + " 0xFB; only RefPack, 0x10 0xFB, is read)";
    case What::PackedHeaderCutShort:
      return "is compressed, but its data is damaged (it ends inside its header)";
    case What::PackedDamaged:
      return "is compressed, but its data is damaged (" + problem.fault + ")";
    case What::ReadFolder:
      return "could not be read: it is a folder";
    case What::ReadNamedPipe:
      return "could not be read: it is a named pipe, not a file";
    case What::ReadSocket:
      return "could not be read: it is a socket, not a file";
    case What::Unreadable:
      // The most exact reason wins: the system's error if there is one, then whether the file had
      // been opened, which tells a failed read from a failed open.
      return "could not be read: " + (problem.system ? ReasonOf(problem.system)
                                      : problem.opened
                                          ? std::string("the system reported a read error")
                                          : std::string("it could not be opened"));
    case What::TooLarge:
      return "is too large to be a texture archive (it has " + Text(problem.has) +
             " bytes, at most " + Text(problem.needs) + " are accepted)";
    // Unlike TooLarge, this names just the limit in `needs` and gives no total size.
    case What::TooLargeWhileRead:
      return "is too large to be a texture archive (it has more than the " + Text(problem.needs) +
             " bytes that are accepted)";
    case What::OutOfMemory:
      return std::string(StepText(problem.step)) + "there is not enough memory";
    case What::UnexpectedError:
      return std::string(StepText(problem.step)) + "an unexpected error occurred";
    case What::UnknownCode:
      // "an" fits because Named begins with the word "entry".
      return "holds an " + Named(problem) +
             " of a kind this program does not read (its record code is " + Hex(problem.code) + ")";
    case What::NoEntry:
      return "has no entry " + Text(problem.index) + " (it has " + Text(problem.has) + ")";
    case What::PaletteNotPicture:
      return "holds a palette, not a picture, in " + Named(problem);
    case What::TooLargeToShow:
      return "holds a picture too large to be shown in " + Named(problem) + " (" +
             PictureSizeText(problem) + " pixels, at most " + Text(problem.needs) + " are shown)";
    // Damage is the fallback, so a new kind that is not damage must get its own case above.
    default:
      return "is damaged: " + DamageClause(problem);
  }
}

// An empty `problem` means that nothing was wrong with the archive except that it holds no
// picture. The result has no full stop.
std::string TextureArchiveClause(BallId id, const std::optional<FshProblem>& problem) {
  return "The texture archive " + Quoted(TargetPath(PerIdFile::Texture, id)) + " of ball ID " +
         id.text() + " " + (problem ? FshProblemClause(*problem) : std::string("holds no picture"));
}

}  // namespace kestrova
