#include "install_record.h"

#include <charconv>
#include <cstdio>
#include <system_error>
#include <vector>

#include "files.h"
#include "layout.h"
#include "line_fields.h"
#include "sentences.h"
#include "status.h"
#include "text.h"

namespace kestrova::install_detail {

namespace fs = std::filesystem;
namespace chrono = std::chrono;

namespace {

constexpr std::string_view kHeader = "kestrova-installs 1";
constexpr size_t kMostBytes = 256 * 1024;  // fifteen entries of five short lines, with room

std::string TimeText(chrono::sys_seconds time) {
  const chrono::sys_days day = chrono::floor<chrono::days>(time);
  const chrono::year_month_day date(day);
  const chrono::hh_mm_ss<chrono::seconds> clock(time - day);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

// The number that all of `text` gives, or nothing.
template <typename Number>
std::optional<Number> NumberOf(std::string_view text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, number);
  if (text.empty() || error != std::errc() || at != end)
    return std::nullopt;
  return number;
}

std::optional<chrono::sys_seconds> TimeFromText(std::string_view text) {
  // 2026-12-21T14:03:05Z
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  const auto year = NumberOf<int>(text.substr(0, 4));
  const auto month = NumberOf<unsigned>(text.substr(5, 2));
  const auto day = NumberOf<unsigned>(text.substr(8, 2));
  const auto hours = NumberOf<int>(text.substr(11, 2));
  const auto minutes = NumberOf<int>(text.substr(14, 2));
  const auto seconds = NumberOf<int>(text.substr(17, 2));
  if (!year || !month || !day || !hours || !minutes || !seconds || *hours > 23 || *minutes > 59 ||
      *seconds > 59)
    return std::nullopt;
  const chrono::year_month_day date{chrono::year(*year), chrono::month(*month), chrono::day(*day)};
  if (!date.ok())
    return std::nullopt;
  return chrono::sys_days(date) + chrono::hours(*hours) + chrono::minutes(*minutes) +
         chrono::seconds(*seconds);
}

std::string Escaped(std::string_view name) {
  std::string text;
  for (const char c : name) {
    if (c == '\\')
      text += "\\\\";
    else if (c == '\n')
      text += "\\n";
    else if (c == '\r')
      text += "\\r";
    else
      text += c;
  }
  return text;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string name;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      name += text[i];
      continue;
    }
    if (++i == text.size())
      return std::nullopt;
    switch (text[i]) {
      case '\\':
        name += '\\';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      default:
        return std::nullopt;
    }
  }
  return name;
}

std::string FileName(PerIdFile file, BallId id) {
  return Utf8FromPath(TargetPath(file, id));
}

// One head line: the entry it begins and its ID, or nothing.
std::optional<std::pair<BallId, RecordEntry>> HeadLine(std::string_view line) {
  const std::vector<std::string_view> fields = Fields(line, 3);
  const std::optional<BallId> id = fields.size() < 3 ? std::nullopt : BallId::Parse(fields[0]);
  if (!id)
    return std::nullopt;
  RecordEntry entry;
  if (fields[1] == "installed" && fields.size() == 4 && !fields[3].empty()) {
    std::optional<std::string> name = Unescaped(fields[3]);
    if (!name)
      return std::nullopt;
    entry.kind = RecordEntry::Kind::Installed;
    entry.ballName = std::move(*name);
  } else if (fields[1] == "original" && fields.size() == 3) {
    entry.kind = RecordEntry::Kind::Original;
  } else {
    return std::nullopt;
  }
  const std::optional<chrono::sys_seconds> time = TimeFromText(fields[2]);
  if (!time)
    return std::nullopt;
  entry.time = *time;
  return std::pair{*id, std::move(entry)};
}

// One file line of ID `id` for `file`, or nothing.
std::optional<FileFingerprint> FileLine(std::string_view line, BallId id, PerIdFile file) {
  const std::vector<std::string_view> fields = Fields(line, 5);
  if (fields.size() != 5 || fields[0] != id.text() || fields[1] != "file" ||
      !EqualsIgnoringAsciiCase(fields[2], FileName(file, id)))
    return std::nullopt;
  const std::optional<std::uint64_t> size = NumberOf<std::uint64_t>(fields[3]);
  const std::optional<Sha256Digest> digest = DigestFromHex(fields[4]);
  if (!size || !digest)
    return std::nullopt;
  return FileFingerprint{*size, *digest};
}

// The fingerprints of the four files of `id` as they are now, or nothing (and the Read of the one
// that could not be read in *failed).
std::optional<std::array<FileFingerprint, 4>> FingerprintsOf(const DataFolder& game, BallId id,
                                                             FileError* failed) {
  std::array<FileFingerprint, 4> fingerprints;
  for (size_t i = 0; i < kPerIdFiles.size(); ++i) {
    const fs::path file = game.At(TargetPath(kPerIdFiles[i], id));
    FileReason error;
    const std::optional<FileFingerprint> fingerprint = FingerprintOf(file, &error);
    if (!fingerprint) {
      *failed = {FileOperation::Read, file, {}, error};
      return std::nullopt;
    }
    fingerprints[i] = *fingerprint;
  }
  return fingerprints;
}

// Puts `entry` (or, when there is none, no entry) in the record for `id`, leaves out the
// entries of other IDs that their files no longer match, and writes the record. Nothing when
// written, else what failed.
std::optional<FileError> Record(const DataFolder& game, BallId id,
                                std::optional<RecordEntry> entry) {
  // Other IDs' entries stay as they are: Status tells from the files whether they still hold.
  InstallRecord record = ReadRecord(game);
  record.entries[id.number()] = std::move(entry);
  const fs::path file = game.At(InstallRecordFile());
  const FileResult written = WriteFileSafely(file, RecordText(record));
  if (!written.ok)
    return written.error;
  return std::nullopt;
}

// The ball that `update` records as installed, which a note says the status does not show.
std::optional<std::string_view> InstalledBall(const RecordUpdate& update) {
  if (update.kind != RecordEntry::Kind::Installed)
    return std::nullopt;
  return update.ballName;
}

// The entry of `kind` for the four files of `id` as they are now, or nothing (and the Read that
// failed in *failed) when one of them cannot be read.
std::optional<RecordEntry> EntryNow(const DataFolder& game, BallId id, RecordEntry::Kind kind,
                                    std::string ballName, FileError* failed) {
  const std::optional<std::array<FileFingerprint, 4>> files = FingerprintsOf(game, id, failed);
  if (!files)
    return std::nullopt;
  RecordEntry entry;
  entry.kind = kind;
  entry.ballName = std::move(ballName);
  entry.time = chrono::floor<chrono::seconds>(chrono::system_clock::now());
  entry.files = *files;
  return entry;
}

}  // namespace

std::string RecordText(const InstallRecord& record) {
  std::string text = std::string(kHeader) + "\n";
  for (const BallId id : BallId::All()) {
    if (!record.entries[id.number()])
      continue;
    const RecordEntry& entry = *record.entries[id.number()];
    text += id.text();
    if (entry.kind == RecordEntry::Kind::Installed)
      text += " installed " + TimeText(entry.time) + " " + Escaped(entry.ballName) + "\n";
    else
      text += " original " + TimeText(entry.time) + "\n";
    for (size_t i = 0; i < kPerIdFiles.size(); ++i)
      text += id.text() + " file " + FileName(kPerIdFiles[i], id) + " " +
              std::to_string(entry.files[i].size) + " " + HexOf(entry.files[i].digest) + "\n";
  }
  return text;
}

InstallRecord RecordFromText(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r'))
      line.remove_suffix(1);
    if (!line.empty() && !line.starts_with('#'))
      lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  InstallRecord record;
  if (lines.empty() || lines.front() != kHeader)
    return record;
  for (size_t at = 1; at < lines.size();) {
    std::optional<std::pair<BallId, RecordEntry>> head = HeadLine(lines[at++]);
    if (!head)
      continue;  // a line that begins no entry: damaged, or a file line of a damaged entry
    auto& [id, entry] = *head;
    bool whole = true;
    for (size_t i = 0; i < kPerIdFiles.size() && whole; ++i) {
      const std::optional<FileFingerprint> file =
          at < lines.size() ? FileLine(lines[at], id, kPerIdFiles[i]) : std::nullopt;
      if (file) {
        entry.files[i] = *file;
        ++at;
      }
      whole = file.has_value();
    }
    if (whole)
      record.entries[id.number()] = std::move(entry);
  }
  return record;
}

InstallRecord ReadRecord(const DataFolder& game) {
  const std::optional<std::string> text = ReadSmallFile(game.At(InstallRecordFile()), kMostBytes);
  return text ? RecordFromText(*text) : InstallRecord{};
}

bool FilesMatch(const DataFolder& game, BallId id, const RecordEntry& entry) {
  std::array<fs::path, 4> files;
  for (size_t i = 0; i < files.size(); ++i) {
    files[i] = game.At(TargetPath(kPerIdFiles[i], id));
    std::error_code error;
    const std::uintmax_t size = fs::file_size(files[i], error);  // an error for all but files
    if (error || size != entry.files[i].size)
      return false;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (FingerprintOf(files[i]) != entry.files[i])
      return false;
  }
  return true;
}

RecordUpdate ImportUpdate(const DataFolder& game, std::string_view ballName) {
  std::string shown = AsciiLower(Utf8FromPath(game.At(BallBitmapPath(ballName)).filename()));
  shown.resize(shown.size() >= 4 ? shown.size() - 4 : 0);
  return {RecordEntry::Kind::Installed, std::move(shown)};
}

std::string ApplyRecordUpdate(const DataFolder& game, BallId id, const RecordUpdate& update,
                              const std::optional<std::array<FileFingerprint, 4>>& files) {
  FileError unreadable;
  std::optional<RecordEntry> entry;
  if (files) {
    entry = RecordEntry{update.kind, update.ballName,
                        chrono::floor<chrono::seconds>(chrono::system_clock::now()), *files};
  } else {
    entry = EntryNow(game, id, update.kind, update.ballName, &unreadable);
  }
  // A file that cannot be read leaves the ID without an entry: the old one claims other files.
  const std::optional<FileError> failed = Record(game, id, entry);
  if (!entry)
    return RecordNoteSentence(game, RecordTrouble::GameFileUnreadable, unreadable, id,
                              InstalledBall(update));
  if (!failed)
    return {};
  return RecordNoteSentence(game, RecordTrouble::FileFailed, *failed, id, InstalledBall(update));
}

std::string RecordTextWith(const DataFolder& game, BallId id, const RecordUpdate& update,
                           const std::array<FileFingerprint, 4>& files) {
  InstallRecord record = ReadRecord(game);
  record.entries[id.number()] =
      RecordEntry{update.kind, update.ballName,
                  chrono::floor<chrono::seconds>(chrono::system_clock::now()), files};
  return RecordText(record);
}

std::string RecordNote(const DataFolder& game, BallId id, const RecordUpdate& update,
                       const FileError& failed) {
  return RecordNoteSentence(game, RecordTrouble::FileFailed, failed, id, InstalledBall(update));
}

std::string EscapedName(std::string_view name) {
  return Escaped(name);
}

std::optional<std::string> UnescapedName(std::string_view text) {
  return Unescaped(text);
}

Outcome WithRecordNote(Outcome outcome, const std::string& note) {
  if (note.empty())
    return outcome;
  if (!outcome.details.empty())
    outcome.details += "\n";
  outcome.details += note;
  return outcome;
}

}  // namespace kestrova::install_detail
