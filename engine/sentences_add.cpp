/*
 * Words the outcome of adding a ball, either as a failure to show the user or as the sentences
 * that report success. Where a check supplies its own clause, through BitmapClause, PictureClause
 * or WindowsNameClause, the subject is put in front here and the clause brings the verb. The
 * failure builders all declare Consequence::NothingWritten, so they fit only problems met before
 * the first write.
 */
#include <exception>
#include <optional>
#include <string>

#include "ball_name.h"
#include "layout.h"
#include "sentences.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// Anything but Bitmap reads as a screenshot, so a third kind of picture would need a branch of its
// own.
std::string_view PictureName(AddedPicture what) {
  return what == AddedPicture::Bitmap ? "bitmap" : "screenshot";
}

}  // namespace

Outcome AddNameFailure(const DataFolder& game, std::string_view name,
                       const AddNameProblem& problem) {
  using What = AddNameProblem::What;
  // Serves as the whole answer for Empty, which just breaks out of the switch, and keeps the
  // message from being blank for a value without a case.
  std::string clause = "No ball name was given";
  switch (problem.what) {
    case What::Empty:
      break;
    case What::Separator:
      clause = "The ball name " + QuotedText(name) +
               " holds '/', '\\', ':' or a NUL character, but a ball name can only name a bitmap "
               "in the ball folder " +
               game.Shown(game.At(BallFolder()));
      break;
    // By the rule in this message, "a.b.bmp" does not fit: the star takes only "a", and the
    // ".b.bmp" that remains is not ".bmp".
    case What::NotListed:
      clause = "The ball list could never show a ball named " + QuotedText(name) +
               ": it lists the files that fit \"*.bmp\", whose star ends at a name's first dot, "
               "so '" +
               problem.file + "' does not fit; name it '" + problem.suggestion + "' instead";
      break;
    case What::NotForWindows:
      clause = "The ball name " + QuotedText(name) + " " + WindowsNameClause(problem.windows) +
               ", and the game's folder may be shared with Windows; give the ball another name";
      break;
  }
  return Failed(FailureKind::Refused, Consequence::NothingWritten, clause);
}

Outcome PictureFailure(AddedPicture what, const fs::path& file, const BitmapProblem& problem) {
  return Failed(FailureKind::Refused, Consequence::NothingWritten,
                "The " + std::string(PictureName(what)) + " " + Quoted(file) + " " +
                    BitmapClause(problem))
      .WithFile(file);
}

Outcome AlreadyThereFailure(const DataFolder& game, AddedPicture what, const fs::path& existing,
                            std::string_view ballName) {
  return Failed(FailureKind::Refused, Consequence::NothingWritten,
                "The " + std::string(PictureName(what)) + " " + game.Shown(existing) +
                    " of the ball '" + AsciiLower(ballName) +
                    "' is there already; give the new ball another name, or have it replaced")
      .WithFile(existing);
}

Outcome NotReplaceableFailure(const DataFolder& game, const fs::path& existing, InPlace what) {
  return Failed(FailureKind::Refused, Consequence::NothingWritten,
                game.Shown(existing) + " is " +
                    (what == InPlace::Folder ? "a folder" : "not a plain file") +
                    ", so it cannot be replaced")
      .WithFile(existing);
}

Outcome PictureUnreadableFailure(const fs::path& file, const PictureProblem& problem) {
  return Failed(FailureKind::Refused, Consequence::NothingWritten,
                "The picture " + Quoted(file) + " " + PictureClause(problem))
      .WithFile(file);
}

// The one failure here of kind Unexpected: it passes on an exception's own text instead of a
// reason found by a check.
Outcome BallNotMadeFailure(const fs::path& file, const std::exception& error) {
  return Failed(FailureKind::Unexpected, Consequence::NothingWritten,
                std::string("The picture could not be made into a ball: ") + error.what())
      .WithFile(file);
}

std::string MadeBallNote(const fs::path& file, PictureKind kind, PictureSize from, PictureSize to,
                         bool templateSize, bool stretched) {
  const auto size = [](PictureSize s) {
    return std::to_string(s.width) + " × " + std::to_string(s.height) + " pixels";
  };
  const std::string kindText = PictureKindText(kind);
  // The article follows the first character of the kind: "8-bit bitmap" takes "an", while "24-bit
  // bitmap", "PNG picture" and "JPEG picture" take "a". This relies on PictureKindText putting the
  // bit count first.
  std::string note =
      Quoted(file) + (kindText.starts_with("8") ? " is an " : " is a ") + kindText + " of " +
      size(from) + "; the ball was written as a 24-bit bitmap of " + size(to) +
      (templateSize ? ", the template's picture size, which the FSH tool takes."
                    : ", its own size: the template's picture size could not be read.");
  // The caller decides what counts as stretched; from and to are not compared here, so the 5 % in
  // the text must be kept equal to the caller's limit.
  if (stretched)
    note +=
        "\nIts proportions differ from the template picture's by more than 5 %, so the ball is "
        "stretched.";
  return note;
}

std::string AddedSentence(const DataFolder& game, std::string_view name, bool replaced,
                          const fs::path& ball, const std::optional<fs::path>& screenshot) {
  std::string sentence = std::string(replaced ? "Replaced" : "Added") + " the ball '" +
                         AsciiLower(name) + "' as " + game.Shown(ball);
  // The full stop is added only at the end, so the sentence closes properly with or without a
  // screenshot.
  if (screenshot)
    sentence += ", with its screenshot " + game.Shown(*screenshot);
  return sentence + ".";
}

}  // namespace kestrova
