#include "journal.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "files.h"
#include "layout.h"
#include "regular_file.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "kestrova-journal 2";
constexpr std::string_view kRecordInstalled = "record installed ";
constexpr std::string_view kRecordOriginal = "record original";
constexpr size_t kMostBytes = 4096;  // four lines of file names and a few words

fs::path JournalPath(const GameFolder& game) {
  return game.path() / JournalFile();
}

std::string NameOf(const fs::path& file) {
  return Utf8FromPath(file.filename());
}

std::string Serialise(const Journal& journal) {
  std::string text = std::string(kHeader) + "\nid " + journal.id + "\n";
  text += journal.record.kind == RecordEntry::Kind::Installed
              ? std::string(kRecordInstalled) + EscapedName(journal.record.ballName) + "\n"
              : std::string(kRecordOriginal) + "\n";
  for (const SetFile& file : journal.files)
    text += "file " + NameOf(file.target) + " " + NameOf(file.staged) + " " +
            (file.kept ? NameOf(*file.kept) : std::string("-")) + "\n";
  return text + "end\n";
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;)
    words.push_back(word);
  return words;
}

// The journal in `text`, or a clause saying what is wrong with it. Only the ID's own four
// files and temporary files beside them are accepted, so that no journal, however it came to
// be, can make a run rename or delete anything else.
std::optional<Journal> Parse(const GameFolder& game, const std::string& text, std::string* wrong) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  const auto fail = [wrong](std::string why) {
    *wrong = std::move(why);
    return std::nullopt;
  };
  if (lines.size() != 8 || lines[0] != kHeader || lines[7] != "end")
    return fail("it is not a whole journal");
  const std::vector<std::string> idLine = Words(lines[1]);
  if (idLine.size() != 2 || idLine[0] != "id" || !IsBallId(idLine[1]))
    return fail("its ball ID is missing");
  Journal journal;
  journal.id = idLine[1];
  if (lines[2] == kRecordOriginal) {
    journal.record.kind = RecordEntry::Kind::Original;
  } else if (lines[2].starts_with(kRecordInstalled)) {
    const std::optional<std::string> name =
        UnescapedName(std::string_view(lines[2]).substr(kRecordInstalled.size()));
    if (!name)
      return fail("its record line is damaged");
    journal.record = {RecordEntry::Kind::Installed, *name};
  } else {
    return fail("its record line is missing");
  }
  for (size_t i = 0; i < kPerIdFiles.size(); ++i) {
    const std::vector<std::string> words = Words(lines[3 + i]);
    const std::string expected = NameOf(TargetPath(kPerIdFiles[i], journal.id));
    if (words.size() != 4 || words[0] != "file" || !EqualsIgnoringAsciiCase(words[1], expected) ||
        !IsTemporaryName(words[2]) || (words[3] != "-" && !IsTemporaryName(words[3])))
      return fail("line " + std::to_string(4 + i) + " names files that are not the ball ID's");
    SetFile& file = journal.files[i];
    file.target = game.path() / PathFromUtf8(words[1]);
    file.staged = game.path() / PathFromUtf8(words[2]);
    if (words[3] != "-")
      file.kept = game.path() / PathFromUtf8(words[3]);
  }
  return journal;
}

// Deletes each of `files` that exists; reports nothing (a file left over is a stale temporary
// once the journal is gone, and the next run removes it).
void DeleteAll(const std::vector<fs::path>& files) {
  for (const fs::path& file : files)
    RemoveFile(file);
}

// Every kept-aside file of the set; removed only once the set is whole again.
std::vector<fs::path> KeptFiles(const Journal& journal) {
  std::vector<fs::path> kept;
  for (const SetFile& file : journal.files) {
    if (file.kept)
      kept.push_back(*file.kept);
  }
  return kept;
}

// A clause when a staged or kept file that `journal` names is there as something else than a
// plain file (a symbolic link that a rename would put over a game file, say), else empty.
std::string NotPlainEntry(const GameFolder& game, const Journal& journal) {
  for (const SetFile& file : journal.files) {
    for (const fs::path* named : {&file.staged, file.kept ? &*file.kept : nullptr}) {
      if (named == nullptr)
        continue;
      const std::string problem = NotAFileProblem(*named, /*followLinks=*/false);
      if (!problem.empty() && problem != kDoesNotExist)
        return "it names " + game.Shown(*named) + ", which " + problem;
    }
  }
  return {};
}

}  // namespace

Outcome WriteJournal(const GameFolder& game, const Journal& journal) {
  if (const Outcome written = WriteFileSafely(JournalPath(game), Serialise(journal)); !written.ok)
    return Outcome::Failure(game.Relative(written.message));
  return Outcome::Success();
}

Outcome RemoveJournal(const GameFolder& game) {
  const Outcome removed = RemoveFile(JournalPath(game));
  if (!removed.ok)
    return Outcome::Failure(game.Relative(removed.message));
  return Outcome::Success();
}

Outcome RollBack(const GameFolder& game, const Journal& journal) {
  // First every file that was renamed in gets its old content back; only then do the staged
  // files go. The other order could leave a set whose staged files are all gone, which the
  // next run would take for a finished one.
  for (const SetFile& file : journal.files) {
    if (FileExists(file.staged))
      continue;  // never renamed in: the target holds its old content
    Outcome putBack = Outcome::Success();
    if (!file.kept)
      putBack = RemoveFile(file.target);  // there was no file before
    else if (FileExists(*file.kept))
      putBack = CommitStaged(*file.kept, file.target);
    // else: put back already, by a rollback that did not get to its end
    if (!putBack.ok)
      return Outcome::Failure(game.Relative(putBack.message));
  }
  std::vector<fs::path> leftovers = KeptFiles(journal);
  for (const SetFile& file : journal.files)
    leftovers.push_back(file.staged);
  if (const Outcome removed = RemoveJournal(game); !removed.ok)
    return removed;
  DeleteAll(leftovers);
  return Outcome::Success();
}

Outcome RepairUnfinishedSet(const GameFolder& game, Repair* repair) {
  *repair = Repair::None;
  const fs::path path = JournalPath(game);
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error)))
    return Outcome::Success();
  // A named pipe there would block the read, a link lead elsewhere: neither is a journal.
  if (const std::string problem = NotAFileProblem(path, /*followLinks=*/false); !problem.empty())
    return Unchanged("The journal " + game.Shown(path) + " " + problem +
                     ", where the program keeps a plain file; no run left it, delete it");
  const std::optional<std::string> text = ReadSmallFile(path, kMostBytes);
  std::string wrong = "it could not be read";
  std::optional<Journal> journal = text ? Parse(game, *text, &wrong) : std::nullopt;
  if (journal) {
    if (std::string entry = NotPlainEntry(game, *journal); !entry.empty()) {
      wrong = std::move(entry);
      journal.reset();
    }
  }
  if (!journal)
    return Unchanged("The journal " + game.Shown(path) +
                     " of an import or restore that did not finish is damaged (" + wrong +
                     "), so its ball's files cannot be put back as they were; delete it and "
                     "restore the ball ID it names");

  bool allRenamedIn = true;
  for (const SetFile& file : journal->files)
    allRenamedIn = allRenamedIn && !FileExists(file.staged);
  if (allRenamedIn) {
    // The run that was killed may not have recorded what it installed; a record that cannot be
    // written is no reason to stop this run.
    ApplyRecordUpdate(game, journal->id, journal->record, std::nullopt);
    if (const Outcome removed = RemoveJournal(game); !removed.ok)
      return Unchanged(removed.message);
    DeleteAll(KeptFiles(*journal));
    *repair = Repair::Finished;
    return Outcome::Success();
  }
  if (const Outcome rolledBack = RollBack(game, *journal); !rolledBack.ok) {
    Outcome failed = Outcome::Failure(
        "The files of ball ID " + journal->id +
        ", which an import or restore that did not finish left half replaced, could not be put "
        "back as they were: " +
        rolledBack.message);
    failed.gameFilesChanged = true;
    return failed;
  }
  *repair = Repair::RolledBack;
  return Outcome::Success();
}

}  // namespace kestrova::install_detail
