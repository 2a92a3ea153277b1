/*
 * Writes the journal of an import, a restore or an addition as text, and reads it back with strict
 * checks. Serialise gives the lines, StageJournal puts them in a staged file, CommitJournal moves
 * that to the journal's place and RemoveJournal takes it away. ReadJournal goes the other way: it
 * looks at what is in that place, parses the text, then looks at the staged and kept files named
 * there. Paths must fit the layout for the run, and the caller's Journal is set only once the
 * checks have passed.
 */
#include "journal.h"

#include <charconv>
#include <string_view>
#include <system_error>

#include "files.h"
#include "layout.h"
#include "line_fields.h"
#include "regular_file.h"
#include "sentences.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

namespace {

// A journal with another first line is reported as damaged, unless IsFormat2 recognises it.
constexpr std::string_view kHeader = "kestrova-journal 3";
// The space at the end is part of the prefix: Parse cuts off its whole length, and what is left
// must be exactly the file name.
constexpr std::string_view kTemplateLine = "template ";
constexpr size_t kMostBytes = 16 * 1024;  // a dozen lines of file names and a few words

fs::path JournalPath(const DataFolder& game) {
  return game.path() / JournalFile();
}

// `path` (in the data folder) as the journal writes it: relative, "/" between folders, escaped.
std::string RelativeText(const DataFolder& game, const fs::path& path) {
  std::string text;
  // Works on the path's text alone, without looking at the disk. Joining the parts by hand gives
  // "/" on Windows too, and escaping comes last so that it covers the whole path.
  for (const fs::path& part : path.lexically_relative(game.path())) {
    if (!text.empty())
      text += '/';
    text += Utf8FromPath(part);
  }
  return EscapedName(text);
}

// Staged and kept files are written by name only. Parse looks for them in the folder of their
// target or backup, so they have to be staged there.
std::string NameOf(const fs::path& file) {
  return Utf8FromPath(file.filename());
}

// The order of the lines is part of the format: Parse expects the run second and the record third,
// and refuses a template or backup line after the first file line.
std::string Serialise(const DataFolder& game, const Journal& journal) {
  std::string text = std::string(kHeader) + "\n";
  switch (journal.run) {
    // An import or a restore must have its ID set; value() throws when it is missing.
    case Journal::Run::Import:
      text += "run import " + journal.id.value().text() + "\n";
      break;
    case Journal::Run::Restore:
      text += "run restore " + journal.id.value().text() + "\n";
      break;
    case Journal::Run::Add:
      text += "run add\n";
      break;
  }
  // A line is written even when there is nothing to record, because Parse takes the third line as
  // the record's.
  if (!journal.record)
    text += std::string(kRecordNone) + "\n";
  else if (journal.record->kind == RecordEntry::Kind::Installed)
    text += std::string(kRecordInstalled) + EscapedName(journal.record->ballName) + "\n";
  else
    text += std::string(kRecordOriginal) + "\n";
  if (journal.keptTemplate)
    text += std::string(kTemplateLine) + NameOf(*journal.keptTemplate) + "\n";
  for (const NewBackup& backup : journal.backups)
    text += "backup " + NameOf(backup.staged) + " " + RelativeText(game, backup.backup) + "\n";
  // The target comes last, where spaces in its name do no harm. A "-" stands for a missing kept
  // file, so that the number of fields stays the same.
  for (const SetFile& file : journal.files)
    text += "file " + std::to_string(file.fresh.size) + " " + HexOf(file.fresh.digest) + " " +
            NameOf(file.staged) + " " + (file.kept ? NameOf(*file.kept) : std::string("-")) + " " +
            RelativeText(game, file.target) + "\n";
  // The closing "end" shows that the text is complete: a journal cut short lacks it and is
  // refused.
  return text + "end\n";
}

// The folders and name of a relative path as the journal writes it, or nothing when it could
// lead anywhere but to a file below the data folder.
std::optional<std::vector<std::string>> PartsOf(std::string_view escaped) {
  // Unescaping comes before the checks, so they see the characters that will make up the path and
  // not their escaped form.
  const std::optional<std::string> text = UnescapedName(escaped);
  if (!text)
    return std::nullopt;
  std::vector<std::string> parts;
  std::string_view rest = *text;
  for (;;) {
    const size_t slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    // An empty part catches a leading, trailing or doubled slash, and ".." would climb out of the
    // folder. A backslash separates folders on Windows and a colon can name a drive there. The
    // length 3 is given because the null character would otherwise end the list.
    if (part.empty() || part == "." || part == ".." ||
        part.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos)
      return std::nullopt;
    parts.emplace_back(part);
    if (slash == std::string_view::npos)
      return parts;
    rest.remove_prefix(slash + 1);
  }
}

// True when `parts` name `expected` (a relative path of the layout) in any case.
bool Names(const std::vector<std::string>& parts, const fs::path& expected) {
  // Both paths must run out together: a missing part fails inside the loop, and a part left over
  // fails at the return.
  size_t i = 0;
  for (const fs::path& part : expected) {
    if (i == parts.size() || !EqualsIgnoringAsciiCase(parts[i], Utf8FromPath(part)))
      return false;
    ++i;
  }
  return i == parts.size();
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  // The text must be longer than the ending, so a bare ".bmp" without a name is refused.
  return text.size() > end.size() &&
         EqualsIgnoringAsciiCase(text.substr(text.size() - end.size()), end);
}

// True when `parts` name a ball's bitmap ('Qubrin/NAME.bmp'), or with `screenshot` a ball's
// screenshot ('Qubrin/screens/NAME-screen.bmp').
bool NamesBallFile(const std::vector<std::string>& parts, bool screenshot) {
  // The number of parts is tested first, since the parts are then taken by index.
  if (screenshot)
    return parts.size() == 3 && Names({parts[0], parts[1]}, ScreensFolder()) &&
           EndsWithIgnoringCase(parts[2], "-screen.bmp");
  return parts.size() == 2 && Names({parts[0]}, BallFolder()) &&
         EndsWithIgnoringCase(parts[1], ".bmp");
}

// True when `parts` may be the `index`th file of a set of `journal`'s run: an ID's four files
// in their order, or an addition's screenshot and ball (checked as a whole once all are read).
bool MayBeTarget(const Journal& journal, size_t index, const std::vector<std::string>& parts) {
  // The index ties each file to its place, so the second line of a restore must name the second of
  // kPerIdFiles, and a fifth is refused. Parse has set the ID by then for a run that is not an
  // addition.
  if (journal.run != Journal::Run::Add)
    return index < kPerIdFiles.size() && Names(parts, TargetPath(kPerIdFiles[index], *journal.id));
  return index < 2 && (NamesBallFile(parts, false) || NamesBallFile(parts, true));
}

bool MayBeBackup(const Journal& journal, const std::vector<std::string>& parts) {
  // Backups belong to imports alone. Unlike the files of a set, they may come in any order.
  if (journal.run != Journal::Run::Import || !journal.id)
    return false;
  for (const PerIdFile file : kPerIdFiles) {
    if (Names(parts, BackupPath(file, *journal.id)))
      return true;
  }
  return false;
}

// Expects parts that PartsOf let through: appending an absolute path would replace the data folder
// instead of extending it. The spelling is the journal's, which may differ in case from the
// layout's.
fs::path PathOf(const DataFolder& game, const std::vector<std::string>& parts) {
  fs::path path = game.path();
  for (const std::string& part : parts)
    path /= PathFromUtf8(part);
  return path;
}

using Damage = JournalDamage::What;

// The journal in `text`, or nothing with `*wrong` saying what is wrong with it.
std::optional<Journal> Parse(const DataFolder& game, const std::string& text,
                             JournalDamage* wrong) {
  const std::vector<std::string_view> lines = Lines(text);
  // Sets the reason and returns the empty result, so a check can fail in one statement.
  const auto fail = [wrong](JournalDamage why) {
    *wrong = std::move(why);
    return std::nullopt;
  };
  // Header, run, record and end make four lines at the least. Testing the count first also keeps
  // the fixed positions used below in range.
  if (lines.size() < 4 || lines[0] != kHeader || lines.back() != "end")
    return fail({.what = Damage::NotWhole});
  Journal journal;
  const std::vector<std::string_view> run = Fields(lines[1], 2);
  if (lines[1] == "run add") {
    journal.run = Journal::Run::Add;
  } else if (run.size() == 3 && run[0] == "run" && (run[1] == "import" || run[1] == "restore") &&
             BallId::Parse(run[2])) {
    journal.run = run[1] == "import" ? Journal::Run::Import : Journal::Run::Restore;
    journal.id = BallId::Parse(run[2]);
  } else {
    return fail({.what = Damage::NoBallId});
  }
  if (JournalDamage wrongRecord; !ReadRecordLine(lines[2], &journal.record, &wrongRecord))
    return fail(std::move(wrongRecord));
  // Starts after the three fixed lines and stops before "end".
  for (size_t at = 3; at + 1 < lines.size(); ++at) {
    const std::string_view line = lines[at];
    const auto atLine = [at](Damage what) { return JournalDamage{.what = what, .line = at + 1}; };
    if (line.starts_with(kTemplateLine)) {
      // Allowed once, for an import, ahead of the files, and with the one fixed name. The path is
      // then built from KeptTemplateFile and not from the text.
      if (journal.run != Journal::Run::Import || journal.keptTemplate || !journal.files.empty() ||
          std::string_view(line).substr(kTemplateLine.size()) != Utf8FromPath(KeptTemplateFile()))
        return fail(atLine(Damage::OtherTemplate));
      journal.keptTemplate = game.path() / KeptTemplateFile();
    } else if (line.starts_with("backup ")) {
      const std::vector<std::string_view> fields = Fields(line, 2);
      const std::optional<std::vector<std::string>> parts =
          fields.size() == 3 ? PartsOf(fields[2]) : std::nullopt;
      // Backup lines must come before the file lines and number at most four. A wrong number of
      // fields leaves the parts empty, which ends the test before a field is used.
      if (!parts || !IsTemporaryName(fields[1]) || !MayBeBackup(journal, *parts) ||
          !journal.files.empty() || journal.backups.size() == kPerIdFiles.size())
        return fail(atLine(Damage::OtherBackups));
      const fs::path backup = PathOf(game, *parts);
      // The staged backup is looked for beside its destination, as the line gives only its name.
      journal.backups.push_back({backup, backup.parent_path() / PathFromUtf8(fields[1])});
    } else if (line.starts_with("file ")) {
      const std::vector<std::string_view> fields = Fields(line, 5);
      std::optional<std::vector<std::string>> parts;
      std::optional<std::uint64_t> size;
      std::optional<Sha256Digest> digest;
      if (fields.size() == 6) {
        parts = PartsOf(fields[5]);
        std::uint64_t bytes = 0;
        const char* end = fields[1].data() + fields[1].size();
        // The number must fill the whole field, so "12x" is refused. The name at means the end of
        // the number within this statement and hides the loop's index.
        if (const auto [at, error] = std::from_chars(fields[1].data(), end, bytes);
            !fields[1].empty() && error == std::errc() && at == end)
          size = bytes;
        digest = DigestFromHex(fields[2]);
      }
      // The parts are set only for a line of six fields, so testing them first protects the fields
      // used after. The number of files read so far is the place that this one must fit.
      if (!parts || !size || !digest || !IsTemporaryName(fields[3]) ||
          (fields[4] != "-" && !IsTemporaryName(fields[4])) ||
          !MayBeTarget(journal, journal.files.size(), *parts))
        return fail(atLine(Damage::OtherFiles));
      SetFile file;
      file.target = PathOf(game, *parts);
      file.staged = file.target.parent_path() / PathFromUtf8(fields[3]);
      // With "-" the kept path stays unset.
      if (fields[4] != "-")
        file.kept = file.target.parent_path() / PathFromUtf8(fields[4]);
      file.fresh = {*size, *digest};
      journal.files.push_back(std::move(file));
    } else {
      return fail(atLine(Damage::UnknownLine));
    }
  }
  // An addition's set: its ball, after its screenshot when it has one.
  const auto isBall = [&](size_t i, bool screenshot) {
    // Splits the target again, since the path was stored whole and NamesBallFile works on parts.
    std::vector<std::string> parts;
    for (const fs::path& part : journal.files[i].target.lexically_relative(game.path()))
      parts.push_back(Utf8FromPath(part));
    return NamesBallFile(parts, screenshot);
  };
  // An addition needs its ball, with at most a screenshot before it. An import or a restore has no
  // files or all four; one to three mean that lines are missing.
  const bool whole = journal.run == Journal::Run::Add
                         ? (journal.files.size() == 1 && isBall(0, false)) ||
                               (journal.files.size() == 2 && isBall(0, true) && isBall(1, false))
                         : journal.files.empty() || journal.files.size() == kPerIdFiles.size();
  if (!whole)
    return fail({.what = Damage::NotWholeSet});
  return journal;
}

// What is wrong when a staged or kept file that `journal` names is there as something else than a
// plain file (a symbolic link that a rename would put over a game file, say), else nothing.
std::optional<JournalDamage> NotPlainEntry(const Journal& journal) {
  // Collects pointers into the journal, which stays unchanged while they are used.
  std::vector<const fs::path*> named;
  for (const SetFile& file : journal.files) {
    named.push_back(&file.staged);
    if (file.kept)
      named.push_back(&*file.kept);
  }
  for (const NewBackup& backup : journal.backups)
    named.push_back(&backup.staged);
  if (journal.keptTemplate)
    named.push_back(&*journal.keptTemplate);
  for (const fs::path* file : named) {
    const std::optional<NotAFile> what = WhatIsAt(*file, /*followLinks=*/false);
    // Nothing at the path is accepted, as a staged file is no longer there once it has been
    // renamed into place. A plain file gives an empty result and passes too.
    if (what && what != NotAFile::Nothing)
      return JournalDamage{.what = Damage::NotPlainEntry, .file = *file, .notAFile = *what};
  }
  return std::nullopt;
}

}  // namespace

// Must stay a bare name: Serialise writes only the last part of the path, and Parse compares that
// with this whole value.
fs::path KeptTemplateFile() {
  return ".kestrova-template.kept";
}

// Sets *record when it returns true and *wrong when it returns false. The "none" line succeeds
// with an empty record, which differs from a line that is no record line.
bool ReadRecordLine(std::string_view line, std::optional<RecordUpdate>* record,
                    JournalDamage* wrong) {
  if (line == kRecordNone) {
    record->reset();
  } else if (line == kRecordOriginal) {
    *record = RecordUpdate{RecordEntry::Kind::Original, {}};
  } else if (line.starts_with(kRecordInstalled)) {
    const std::optional<std::string> name = UnescapedName(line.substr(kRecordInstalled.size()));
    if (!name) {
      *wrong = {.what = Damage::RecordDamaged};
      return false;
    }
    *record = RecordUpdate{RecordEntry::Kind::Installed, *name};
  } else {
    *wrong = {.what = Damage::RecordMissing};
    return false;
  }
  return true;
}

// Whatever is at the path counts, a folder or a link too, so that it is not passed over;
// ReadJournal then reports what it is.
bool JournalExists(const DataFolder& game) {
  // Not the library's exists(): a Windows build under Wine takes a named pipe of the file system
  // it runs on for nothing there.
  return WhatIsAt(JournalPath(game), /*followLinks=*/false) != NotAFile::Nothing;
}

FileResult StageJournal(const DataFolder& game, const Journal& journal, PendingFlush* pending) {
  // Set before the call, which takes the target from here and fills in the staged path beside it.
  pending->target = JournalPath(game);
  return StageContent(Serialise(game, journal), pending->target, &pending->staged, Flush::Later);
}

FileResult CommitJournal(const DataFolder& game, const fs::path& staged) {
  return CommitStaged(staged, JournalPath(game));
}

FileResult RemoveJournal(const DataFolder& game) {
  return RemoveFile(JournalPath(game));
}

Outcome ReadJournal(const DataFolder& game, Journal* journal) {
  const fs::path path = JournalPath(game);
  // A named pipe there would block the read, a link lead elsewhere: neither is a journal.
  if (const std::optional<NotAFile> what = WhatIsAt(path, /*followLinks=*/false))
    return JournalPlaceFailure(game, path, *what);
  const std::optional<std::string> text = ReadSmallFile(path, kMostBytes);
  // Stands when the text could not be read; a parser that refuses the text puts its own reason
  // here.
  JournalDamage wrong{.what = Damage::Unreadable};
  std::optional<Journal> read = !text              ? std::nullopt
                                : IsFormat2(*text) ? ReadFormat2(game, *text, &wrong)
                                                   : Parse(game, *text, &wrong);
  if (read) {
    // Looks at the disk only after the text has passed, and does so for both formats.
    if (std::optional<JournalDamage> entry = NotPlainEntry(*read)) {
      wrong = std::move(*entry);
      read.reset();
    }
  }
  if (!read)
    return DamagedJournalFailure(game, path, wrong);
  *journal = std::move(*read);
  return Outcome::Success();
}

}  // namespace kestrova::install_detail
