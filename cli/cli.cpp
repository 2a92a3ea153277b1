// kestrova-cli: the engine's import, restore, ball list, status of each ID and adding a ball, for
// scripts and batch work.

#include "cli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "add_ball.h"
#include "catalogue.h"
#include "cli_sentences.h"
#include "command_line.h"
#include "data_folder.h"
#include "fsh_picture.h"
#include "install.h"
#include "layout.h"
#include "one_line.h"
#include "outcome.h"
#include "png_file.h"
#include "status.h"
#include "text.h"
#include "where.h"

namespace kestrova::cli {

namespace {

namespace fs = std::filesystem;

// The errno of the first write to stdout that failed, 0 when none did or it gave no reason.
int firstOutputError = 0;
// Whether stdout carries only the message of work that is done (an import, a restore, an add),
// whose exit code a failure to write that message must not change.
bool outputIsWorkMessage = false;
// Whether stdout was closed when the program started (and the platform's entry put a stand-in in
// its place, so that no file of ours takes its number).
bool outputClosed = false;

void Write(std::FILE* stream, std::string_view text) {
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() && stream == stdout &&
      firstOutputError == 0)
    firstOutputError = errno;
}

void PrintLine(std::FILE* stream, std::string_view text) {
  Write(stream, text);
  Write(stream, "\n");
}

int Usage(std::string_view problem) {
  Write(stderr, UsageMessage(problem));
  return kUsageError;
}

int Usage(Mistake what, std::string_view word = {}) {
  return Usage(MistakeClause(what, word));
}

int Print(const Printed& printed) {
  Write(stdout, printed.out);
  Write(stderr, printed.err);
  return printed.exitCode;
}

// The exit code of a work that failed with `kind`: kFailure, or with --detailed-exit-codes the
// code of its kind.
int FailureCode(FailureKind kind, bool detailed) {
  if (!detailed)
    return kFailure;
  switch (kind) {
    case FailureKind::Busy:
      return kBusy;
    case FailureKind::Refused:
      return kRefused;
    case FailureKind::File:
      return kFileFailed;
    case FailureKind::Tool:
      return kToolFailed;
    case FailureKind::PartlyChanged:
      return kPartlyChanged;
    case FailureKind::None:
    case FailureKind::Unexpected:
      break;
  }
  return kFailure;
}

int Report(const Outcome& outcome, bool detailedExitCodes) {
  outputIsWorkMessage = true;
  if (outcome.ok()) {
    PrintLine(stdout, outcome.message);
    // A success may come with a note, such as an install record that could not be updated.
    if (!outcome.details.empty())
      PrintLine(stderr, outcome.details);
    return kSuccess;
  }
  PrintLine(stderr, outcome.message);
  if (!outcome.details.empty())
    PrintLine(stderr, outcome.details);
  return FailureCode(outcome.failure, detailedExitCodes);
}

// kSuccess when `folder` is an existing folder (links followed), else kUsageError after a
// sentence that names it: nothing is done in a data folder that is not there.
int CheckDataFolder(const fs::path& folder) {
  const std::optional<FolderProblem> problem = DataFolder(folder).Problem();
  if (!problem)
    return kSuccess;
  Write(stderr, "kestrova-cli: ");
  PrintLine(stderr, FolderProblemSentence(*problem));
  return kUsageError;
}

int PrintStatus(const fs::path& dataFolder, std::span<const BallId> ids) {
  // A set that a killed run left half done is put back (or finished) first, as the windows do at
  // start-up, so that the status tells the files as they stay.
  if (const Outcome recovered = RecoverUnfinishedWork(dataFolder); !recovered.ok())
    PrintLine(stderr, recovered.message);
  for (const BallId id : ids) {
    const BallStatus status = Status(dataFolder, id);
    PrintLine(stdout, id.text() + "\t" + std::string(StateName(status.state)) + "\t" +
                          OnOneLine(status.ballName));
  }
  return kSuccess;
}

// `show`'s words: ID [--png FILE], the option anywhere.
struct ShowWords {
  BallId id = kDefaultBallId;
  std::optional<fs::path> png;
};

// kSuccess with *words filled in, or the usage error for what is wrong.
int ParseShow(std::span<const std::string> args, ShowWords* words) {
  std::vector<std::string> operands;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--png") {
      if (words->png)
        return Usage(Mistake::ShowTakesOnePng);
      if (++i == args.size())
        return Usage(Mistake::PngNeedsFile);
      words->png = PathFromUtf8(args[i]);
    } else if (args[i].starts_with("--")) {
      return Usage(Mistake::ShowHasNoOption, args[i]);
    } else {
      operands.push_back(args[i]);
    }
  }
  if (operands.size() != 1)
    return Usage(Mistake::ShowNeedsId);
  const std::optional<BallId> id = BallId::Parse(operands[0]);
  if (!id)
    return Usage(Mistake::BadId, operands[0]);
  words->id = *id;
  return kSuccess;
}

// The entries of the ID's texture archive, one line each, and with --png its first picture.
int Show(const fs::path& dataFolder, const ShowWords& words) {
  const FshListing listing =
      ListFshFile(ResolvePath(dataFolder, TargetPath(PerIdFile::Texture, words.id)));
  if (listing.problem) {
    PrintLine(stderr, TextureArchiveClause(words.id, listing.problem) + ".");
    return kFailure;
  }
  for (const FshEntry& entry : listing.entries) {
    PrintLine(stdout, OnOneLine(entry.name) + "\t" + std::string(FshFormatName(entry.code)) + "\t" +
                          std::to_string(entry.width) + "x" + std::to_string(entry.height) + "\t" +
                          std::to_string(entry.levels));
  }
  if (!words.png)
    return kSuccess;
  const std::optional<std::size_t> first = FirstFshPicture(listing);
  if (!first) {
    PrintLine(stderr, TextureArchiveClause(words.id, {}) + "; no PNG was written.");
    return kFailure;
  }
  const FshPicture picture = DecodeFshPicture(listing, *first);
  if (picture.problem) {
    PrintLine(stderr, TextureArchiveClause(words.id, picture.problem) + "; no PNG was written.");
    return kFailure;
  }
  if (const std::string problem = WritePng(*words.png, picture.width, picture.height, picture.rgba);
      !problem.empty()) {
    PrintLine(stderr, PngFailureSentence(words.id, *words.png, problem));
    return kFailure;
  }
  return kSuccess;
}

// `add`'s words: [--replace] [--screenshot PICTURE] FILE [NAME], the options anywhere, "--"
// ending them.
struct AddWords {
  std::vector<std::string> operands;
  AddBallOptions options;
};

// kSuccess with *words filled in, or the usage error for what is wrong.
int ParseAdd(std::span<const std::string> args, AddWords* words) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || !arg.starts_with("--")) {
      words->operands.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--replace") {
      words->options.replace = true;
    } else if (arg == "--screenshot") {
      if (words->options.screenshot)
        return Usage(Mistake::AddTakesOneScreenshot);
      if (++i == args.size())
        return Usage(Mistake::ScreenshotNeedsPicture);
      words->options.screenshot = PathFromUtf8(args[i]);
    } else {
      return Usage(Mistake::AddHasNoOption, arg);
    }
  }
  if (words->operands.empty() || words->operands.size() > 2)
    return Usage(Mistake::AddNeedsBitmap);
  return kSuccess;
}

// True when everything written to stdout reached it; else *error is the errno of the first
// failure (0 when there was none to tell).
bool OutputWritten(int* error) {
  if (outputClosed) {
    *error = EBADF;
    return false;
  }
  errno = 0;
  if (std::fflush(stdout) != 0 && firstOutputError == 0)
    firstOutputError = errno;
  *error = firstOutputError;
  return std::ferror(stdout) == 0;
}

// The last-resort sentence, written without allocating: the exception may be std::bad_alloc.
void ReportUnexpected(const char* what) {
  const size_t length = std::strlen(what);
  std::fputs("kestrova-cli stopped on an unexpected error: ", stderr);
  std::fputs(what, stderr);
  std::fputs(length > 0 && what[length - 1] == '.' ? "\n" : ".\n", stderr);
}

}  // namespace

int Run(const std::vector<std::string>& all) {
  // --data-dir and --detailed-exit-codes may stand anywhere before "--", which ends the options
  // of `add`.
  std::optional<std::string> folder;
  bool detailedExitCodes = false;
  std::vector<std::string> words;
  for (size_t i = 0; i < all.size();) {
    if (all[i] == "--") {
      words.insert(words.end(), all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
      break;
    }
    if (all[i] == kDetailedExitCodes) {
      detailedExitCodes = true;
      ++i;
      continue;
    }
    const DataDirWord word = ReadDataDir(all, &i, &folder);
    if (word == DataDirWord::Other)
      words.push_back(all[i++]);
    else if (word != DataDirWord::Read)
      return Usage(DataDirProblem(word));
  }
  fs::path dataFolder = folder ? PathFromUtf8(*folder) : fs::path(".");
  const bool lookForDataFolder = folder == kAutoDataFolder;
  const std::span<const std::string> args(words);
  if (args.empty())
    return Usage(Mistake::NoCommand);

  // The words are checked first, then the data folder; only then does the work begin.
  const std::string& command = args.front();
  const std::span<const std::string> operands = args.subspan(1);
  if (command == "--help" || command == "-h") {
    if (!operands.empty())
      return Usage(Mistake::TakesNoArguments, command);
    Write(stdout, UsageText());
    return kSuccess;
  }
  if (command == "--version") {
    if (!operands.empty())
      return Usage(Mistake::TakesNoArguments, command);
    Write(stdout, "kestrova-cli " KESTROVA_VERSION "\n");
    return kSuccess;
  }
  if (command == "where") {
    if (operands.size() > 1 || (operands.size() == 1 && operands[0] != "--verbose"))
      return Usage(Mistake::WhereTakesVerbose);
    return Print(Where(FindDataFolders(LookInputsOfThisProcess()), !operands.empty()));
  }
  if (lookForDataFolder) {
    Printed failure;
    std::optional<fs::path> found =
        AutoDataFolder(FindDataFolders(LookInputsOfThisProcess()), &failure);
    if (!found)
      return Print(failure);
    dataFolder = std::move(*found);
  }
  if (command == "import") {
    if (operands.size() != 2)
      return Usage(Mistake::ImportNeedsBallAndId);
    const std::optional<BallId> id = BallId::Parse(operands[1]);
    if (!id)
      return Usage(Mistake::BadId, operands[1]);
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    return Report(ImportBall(dataFolder, operands[0], *id), detailedExitCodes);
  }
  if (command == "restore") {
    if (operands.size() != 1)
      return Usage(Mistake::RestoreNeedsId);
    const std::optional<BallId> id = BallId::Parse(operands[0]);
    if (!id)
      return Usage(Mistake::BadId, operands[0]);
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    return Report(RestoreBall(dataFolder, *id), detailedExitCodes);
  }
  if (command == "list") {
    if (!operands.empty())
      return Usage(Mistake::TakesNoArguments, command);
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    for (const std::string& name : ListBallNames(dataFolder))
      PrintLine(stdout, name);
    return kSuccess;
  }
  if (command == "preview") {
    if (operands.size() != 1)
      return Usage(Mistake::PreviewNeedsBall);
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    PrintLine(stdout, Utf8FromPath(PreviewFileFor(dataFolder, operands[0])));
    return kSuccess;
  }
  if (command == "status") {
    if (operands.size() > 1)
      return Usage(Mistake::StatusTakesOneId);
    const std::optional<BallId> id = operands.empty() ? std::nullopt : BallId::Parse(operands[0]);
    if (!operands.empty() && !id)
      return Usage(Mistake::BadId, operands[0]);
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    if (id)
      return PrintStatus(dataFolder, std::span(&*id, 1));
    return PrintStatus(dataFolder, BallId::All());
  }
  if (command == "show") {
    ShowWords words;
    if (const int parsed = ParseShow(operands, &words); parsed != kSuccess)
      return parsed;
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    return Show(dataFolder, words);
  }
  if (command == "add") {
    AddWords words;
    if (const int parsed = ParseAdd(operands, &words); parsed != kSuccess)
      return parsed;
    if (const int checked = CheckDataFolder(dataFolder); checked != kSuccess)
      return checked;
    std::optional<std::string_view> name;
    if (words.operands.size() == 2)
      name = words.operands[1];
    return Report(AddBall(dataFolder, PathFromUtf8(words.operands[0]), name, words.options),
                  detailedExitCodes);
  }
  return Usage(Mistake::UnknownCommand, command);
}

void NoteClosedOutput() {
  outputClosed = true;
}

int NotUnicodeText(size_t position) {
  return Usage(NotUnicodeArgument(position, "a ball, an ID or a folder"));
}

int Guarded(const std::function<int()>& program) noexcept {
  int code = kFailure;
  try {
    code = program();
  } catch (const std::exception& error) {
    ReportUnexpected(error.what());
  } catch (...) {
    ReportUnexpected("an exception of no known kind");
  }
  int error = 0;
  if (!OutputWritten(&error)) {
    std::fputs(outputIsWorkMessage
                   ? "kestrova-cli could not write its message to its standard output"
                   : "kestrova-cli could not write to its standard output",
               stderr);
    if (error != 0) {
      std::fputs(": ", stderr);
      std::fputs(std::strerror(error), stderr);
    }
    // The work is done all the same, and its exit code says how it went; a list or a status
    // that did not reach its reader is a failure.
    std::fputs(outputIsWorkMessage && code == kSuccess ? "; the work itself was done.\n" : ".\n",
               stderr);
    return outputIsWorkMessage ? code : kFailure;
  }
  return code;
}

}  // namespace kestrova::cli
