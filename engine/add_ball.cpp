#include "add_ball.h"

#include <exception>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "ball_files.h"
#include "ball_name.h"
#include "bitmap_check.h"
#include "catalogue.h"
#include "cmdUtils.h"
#include "files.h"
#include "install_files.h"
#include "layout.h"
#include "regular_file.h"
#include "sentences.h"
#include "text.h"
#include "transaction.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// A name like `name` that the ball list can show: each dot becomes a blank, and blanks at the
// ends or side by side are dropped.
std::string WithoutDots(std::string_view name) {
  std::string suggestion;
  for (char c : name) {
    if (c == '.')
      c = ' ';
    if (c == ' ' && (suggestion.empty() || suggestion.back() == ' '))
      continue;
    suggestion += c;
  }
  while (!suggestion.empty() && suggestion.back() == ' ')
    suggestion.pop_back();
  return suggestion.empty() ? "ball" : suggestion;
}

// Why `name` cannot be a ball's name, or nothing when it can.
std::optional<AddNameProblem> NameProblem(std::string_view name) {
  using What = AddNameProblem::What;
  if (name.empty())
    return AddNameProblem{.what = What::Empty};
  // ':' names a drive or a stream on Windows: 'C:x' or 'x:y' would lead elsewhere.
  if (name.find_first_of(std::string_view("/\\:\0", 4)) != std::string_view::npos)
    return AddNameProblem{.what = What::Separator};
  const std::string file = AsciiLower(name) + ".bmp";
  if (!WildcardMatch(file, kBallPattern))
    return AddNameProblem{.what = What::NotListed, .file = file, .suggestion = WithoutDots(name)};
  if (std::optional<WindowsNameProblem> problem = WindowsNameProblemOf(name))
    return AddNameProblem{.what = What::NotForWindows, .windows = std::move(*problem)};
  return std::nullopt;
}

// Why the picture `file` cannot be copied in, or a success when it can.
Outcome CheckPicture(AddedPicture what, const fs::path& file) {
  if (WhatIsAt(file) == NotAFile::Nothing)
    return PictureFailure(
        what, file,
        {.what = BitmapProblem::What::Unreadable, .reason = FileReason(NotAFile::Nothing)});
  const BitmapCheck checked = CheckBitmap(file);
  if (!checked.whole)
    return PictureFailure(what, file, checked.problem);
  return Outcome::Success();
}

// The entry of `folder` named `name` in any case, or nothing.
std::optional<fs::path> EntryIgnoringCase(const fs::path& folder, std::string_view name) {
  if (const std::optional<fs::path> entry = EntryNamed(folder, PathFromUtf8(name)))
    return folder / *entry;
  return std::nullopt;
}

// One of the two files that an addition writes: where it goes and what it replaces.
struct Placement {
  fs::path target;
  bool replaces = false;
};

// Where the file `fileName` of `folder` goes; a failure when one of that name (in any case) is
// there and may not, or cannot, be replaced.
Outcome Place(const DataFolder& game, const fs::path& folder, std::string_view fileName,
              AddedPicture what, std::string_view ballName, bool replace, Placement* placement) {
  const std::optional<fs::path> existing = EntryIgnoringCase(folder, fileName);
  placement->target = existing ? *existing : folder / PathFromUtf8(fileName);
  placement->replaces = existing.has_value();
  if (!existing)
    return Outcome::Success();
  if (!replace)
    return AlreadyThereFailure(game, what, *existing, ballName);
  std::error_code error;
  if (!fs::is_regular_file(fs::status(*existing, error)))
    return NotReplaceableFailure(game, *existing,
                                 FolderExists(*existing) ? InPlace::Folder : InPlace::NotPlainFile);
  return Outcome::Success();
}

Outcome MakeFolder(const DataFolder& game, const fs::path& folder) {
  if (const FileResult made = MakeFolders(folder); !made.ok)
    return FileFailure(made.error, game, Consequence::NothingWritten);
  return Outcome::Success();
}

Outcome Add(const DataFolder& game, const fs::path& bitmap, std::optional<std::string_view> given,
            const AddBallOptions& options) {
  // The whole addition holds the data folder's lock, so that two additions of one name (in any
  // case), or an addition beside an import or a restore, follow one another.
  install_detail::Transaction run(game, install_detail::Journal::Run::Add);
  if (const Outcome held = run.Held(kAddBusyMessage, Consequence::NothingWritten); !held.ok())
    return held;
  if (const Outcome recovered = run.Recover(); !recovered.ok())
    return recovered;
  // Any PNG, JPEG or BMP: made into the 24-bit bitmap of the template's picture size that the FSH
  // tool takes, with a screenshot when none is given.
  const BallFiles prepared = MakeBallFiles(game, bitmap, !options.screenshot);
  if (prepared.checkAsBitmap) {
    if (Outcome checked = CheckPicture(AddedPicture::Bitmap, bitmap); !checked.ok())
      return checked;
  }
  if (!prepared.outcome.ok())
    return prepared.outcome;
  const bool withScreenshot = options.screenshot || prepared.screenshot;
  if (options.screenshot) {
    if (Outcome checked = CheckPicture(AddedPicture::Screenshot, *options.screenshot);
        !checked.ok())
      return checked;
  }
  const std::string name = given ? std::string(*given) : Utf8FromPath(bitmap.stem());
  if (const std::optional<AddNameProblem> problem = NameProblem(name))
    return AddNameFailure(game, name, *problem);
  const fs::path ballFolder = game.At(BallFolder());
  Placement ball;
  if (Outcome placed = Place(game, ballFolder, name + ".bmp", AddedPicture::Bitmap, name,
                             options.replace, &ball);
      !placed.ok())
    return placed;
  Placement screenshot;
  if (withScreenshot) {
    const fs::path screens = game.At(ScreensFolder());
    if (Outcome placed = Place(game, screens, name + "-screen.bmp", AddedPicture::Screenshot, name,
                               options.replace, &screenshot);
        !placed.ok())
      return placed;
  }

  // Everything is checked: from here on files are written.
  if (Outcome made = MakeFolder(game, ballFolder); !made.ok())
    return made;
  install_detail::Transaction::Set set;
  set.consequence = Consequence::NothingWritten;
  if (withScreenshot) {
    if (Outcome made = MakeFolder(game, screenshot.target.parent_path()); !made.ok())
      return made;
    // The screenshot goes in first, so that a ball listed is never without it.
    set.files.push_back(
        {screenshot.target, options.screenshot ? *options.screenshot : prepared.screenshot.path()});
  }
  set.files.push_back({ball.target, prepared.ball ? prepared.ball.path() : bitmap});
  std::string note;
  if (const Outcome added = run.InstallSet(set, &note); !added.ok())
    return added;

  Outcome success = Outcome::Success(
      AddedSentence(game, name, ball.replaces, ball.target,
                    withScreenshot ? std::optional(screenshot.target) : std::nullopt));
  success.details = prepared.note;
  return success;
}

}  // namespace

Outcome AddBall(const fs::path& dataFolder, const fs::path& bitmap,
                std::optional<std::string_view> name, const AddBallOptions& options) {
  try {
    return Add(DataFolder(dataFolder), bitmap, name, options);
  } catch (const std::exception& e) {
    return UnexpectedFailure(StoppedCall::Addition, e);
  }
}

}  // namespace kestrova
