// The journal of the release before journal format 3, as that release wrote it:
//   kestrova-journal 2
//   id <ID>
//   record installed <the ball's name, escaped> | record original
//   file <target> <staged new content> <kept old content, or -> (the ID's four files in the
//                                                                 order of kPerIdFiles, all in
//                                                                 the data folder)
//   end
// That release kept each target's old content aside, wrote this journal, renamed the four staged
// files in, wrote the install record (with the staged files' fingerprints), removed the journal
// and then the kept files. Its rollback renamed the kept files back over the targets that had
// been renamed in, then removed the journal, then the staged and kept files, with no flush in
// between: a journal found again may outlive any of the later removals.
//
// The journal carries no fingerprints, so they are learnt from the files, as sure as they can be:
// the staged file's, while it is there (never renamed in); else, while the kept file is there, the
// target's when it differs from the kept content (renamed in), and none when it does not (not
// renamed in, or the same content); for a target that had no old content, the target's when it
// exists; else the install record's, when its entry for the ID is the journal's (written by the
// run after the renames, before the journal went). A file of which none of these tells is taken
// as not renamed in. Recovery then finishes or rolls back the set as for format 3.

#include <limits>
#include <string_view>
#include <system_error>

#include "journal.h"
#include "layout.h"
#include "line_fields.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kHeader = "kestrova-journal 2";

bool PlainFile(const fs::path& path) {
  std::error_code error;
  return fs::is_regular_file(fs::symlink_status(path, error));
}

std::optional<FileFingerprint> FingerprintOfPlain(const fs::path& path) {
  return PlainFile(path) ? FingerprintOf(path) : std::nullopt;
}

// A fingerprint that no file has: the target does not hold the new content.
FileFingerprint NoContent() {
  FileFingerprint none;
  none.size = std::numeric_limits<std::uint64_t>::max();
  return none;
}

// What the record holds for `journal`'s ID when it is what the journal would have written.
std::optional<RecordEntry> RecordedByTheRun(const DataFolder& game, const Journal& journal) {
  const InstallRecord record = ReadRecord(game);
  const std::optional<RecordEntry>& entry = record.entries[journal.id->number()];
  if (!entry || !journal.record || entry->kind != journal.record->kind ||
      (entry->kind == RecordEntry::Kind::Installed && entry->ballName != journal.record->ballName))
    return std::nullopt;
  return entry;
}

// The new content of the `index`th file of `journal`, as far as the files tell it (see above).
FileFingerprint NewContentOf(const DataFolder& game, const Journal& journal, size_t index) {
  const SetFile& file = journal.files[index];
  if (const std::optional<FileFingerprint> staged = FingerprintOfPlain(file.staged))
    return *staged;
  const std::optional<FileFingerprint> target = FingerprintOfPlain(file.target);
  if (!file.kept)
    return target.value_or(NoContent());
  if (PlainFile(*file.kept)) {
    const std::optional<FileFingerprint> kept = FingerprintOf(*file.kept);
    return target && kept && *target != *kept ? *target : NoContent();
  }
  if (const std::optional<RecordEntry> recorded = RecordedByTheRun(game, journal))
    return recorded->files[index];
  return NoContent();
}

}  // namespace

bool IsFormat2(std::string_view text) {
  return text.starts_with(std::string(kHeader) + "\n") ||
         text.starts_with(std::string(kHeader) + "\r\n");
}

std::optional<Journal> ReadFormat2(const DataFolder& game, std::string_view text,
                                   JournalDamage* wrong) {
  using Damage = JournalDamage::What;
  const std::vector<std::string_view> lines = Lines(text);
  const auto fail = [wrong](JournalDamage why) {
    *wrong = std::move(why);
    return std::nullopt;
  };
  if (lines.size() != 8 || lines[0] != kHeader || lines[7] != "end")
    return fail({.what = Damage::NotWhole});
  const std::vector<std::string_view> idLine = Fields(lines[1], 1);
  const std::optional<BallId> id =
      idLine.size() == 2 && idLine[0] == "id" ? BallId::Parse(idLine[1]) : std::nullopt;
  if (!id)
    return fail({.what = Damage::NoBallId});
  Journal journal;
  journal.id = id;
  if (JournalDamage wrongRecord; !ReadRecordLine(lines[2], &journal.record, &wrongRecord))
    return fail(std::move(wrongRecord));
  if (!journal.record)  // this format has no "record none"
    return fail({.what = Damage::RecordMissing});
  journal.run = journal.record->kind == RecordEntry::Kind::Installed ? Journal::Run::Import
                                                                     : Journal::Run::Restore;
  for (size_t i = 0; i < kPerIdFiles.size(); ++i) {
    const std::vector<std::string_view> words = Fields(lines[3 + i], 3);
    const fs::path expected = TargetPath(kPerIdFiles[i], *journal.id);
    if (words.size() != 4 || words[0] != "file" || expected.has_parent_path() ||
        !EqualsIgnoringAsciiCase(words[1], Utf8FromPath(expected)) || !IsTemporaryName(words[2]) ||
        (words[3] != "-" && !IsTemporaryName(words[3])))
      return fail({.what = Damage::OtherIdFiles, .line = 4 + i});
    SetFile file;
    file.target = game.path() / PathFromUtf8(words[1]);
    file.staged = game.path() / PathFromUtf8(words[2]);
    if (words[3] != "-")
      file.kept = game.path() / PathFromUtf8(words[3]);
    journal.files.push_back(std::move(file));
  }
  for (size_t i = 0; i < journal.files.size(); ++i)
    journal.files[i].fresh = NewContentOf(game, journal, i);
  return journal;
}

}  // namespace kestrova::install_detail
