#pragma once

// Whole-file operations on the game's data folder. Replacing a file is crash-safe: the new
// content is written to a temporary file in the target's folder, flushed to disk and renamed
// over the target, so the target holds either its old or its new content, never a part of one.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "not_a_file.h"

namespace kestrova {

/// What the file layer was doing to a file when it failed.
enum class FileOperation {
  Read,        // reading `path`
  WriteCopy,   // writing a copy of `source` beside `path`
  Write,       // writing `path` anew, or flushing it
  Rename,      // putting the new `path` in place
  Delete,      // deleting `path`
  MakeFolder,  // making the folder `path` and those missing above it
  List,        // listing the folder `path`
  Create,      // making a new file in the folder `path` (no folder: finding the folder)
  Open,        // opening `path` to lock it
  Lock,        // locking `path` (no reason: it was removed or replaced at every attempt)
};

/// Why a file operation failed: the system's error, or what lies at the path in place of a
/// plain file (`notAFile`, with the system's error beside it when the system gave one: for
/// Nothing, "No such file or directory").
struct FileReason {
  FileReason() = default;
  FileReason(std::error_code error) : system(error) {}  // NOLINT: a system error is a reason
  FileReason(NotAFile what) : notAFile(what) {}         // NOLINT: so is a wrong kind of file
  FileReason(NotAFile what, std::error_code error) : system(error), notAFile(what) {}

  std::error_code system;
  std::optional<NotAFile> notAFile;
};

/// A file operation that failed: what was done to which file (as the engine reached it), and
/// why. Sentences (sentences.h) are made from it, never here.
struct FileError {
  FileOperation operation = FileOperation::Read;
  std::filesystem::path path;
  std::filesystem::path source;  // the file being copied, for WriteCopy
  FileReason reason;
};

/// How a file operation ended: `ok`, or the `error` that stopped it.
struct FileResult {
  bool ok = true;
  FileError error;

  static FileResult Failed(FileOperation operation, std::filesystem::path path, FileReason reason,
                           std::filesystem::path source = {}) {
    return {false, {operation, std::move(path), std::move(source), std::move(reason)}};
  }
};

/// True when `path` is an existing regular file (links followed).
bool FileExists(const std::filesystem::path& path);

/// True when `path` is an existing folder (links followed).
bool FolderExists(const std::filesystem::path& path);

/// Deletes the file `path`. A missing file is a success; any other failure names the file.
FileResult RemoveFile(const std::filesystem::path& path);

/// Whether a file or a rename is flushed to disk at once, or left for the caller to flush with
/// others (FlushFile, FlushFolder): once per file and once per folder for a set of them.
enum class Flush { Now, Later };

/// Copies `source` whole into a new temporary file beside `target` (same folder, so a rename can
/// replace `target` in one step), flushed to disk unless `flush` is Later. On success `*staged`
/// names that file; on failure nothing is left behind and the error names the file that could not
/// be read or written.
FileResult StageCopy(const std::filesystem::path& source, const std::filesystem::path& target,
                     std::filesystem::path* staged, Flush flush = Flush::Now);

/// Writes `content` into a new temporary file beside `target`, flushed to disk (unless `flush` is
/// Later), as StageCopy does with a file's content.
FileResult StageContent(std::string_view content, const std::filesystem::path& target,
                        std::filesystem::path* staged, Flush flush = Flush::Now);

/// Renames the staged file over `target` in one step and flushes the folder (unless `flush` is
/// Later). On failure the staged file is left for the caller to remove.
FileResult CommitStaged(const std::filesystem::path& staged, const std::filesystem::path& target,
                        Flush flush = Flush::Now);

/// Keeps the current content of `file` under a temporary name beside it, so that after `file` has
/// been replaced by CommitStaged, CommitStaged(*kept, file) puts the old content back. A hard link
/// where the file system has them (the replacing rename leaves the old content to the link), a
/// flushed copy elsewhere. Only for files that this program replaces by renaming.
FileResult KeepAside(const std::filesystem::path& file, std::filesystem::path* kept);

/// Replaces `target` with a copy of `source`: StageCopy, then CommitStaged; a failure removes the
/// temporary file and leaves `target` as it was. With `flush` Later neither the copy nor the
/// rename is flushed: for a work file that no crash can make worth keeping.
FileResult ReplaceWithCopy(const std::filesystem::path& target, const std::filesystem::path& source,
                           Flush flush = Flush::Now);

/// Replaces `target` with a file that holds `content`, crash-safely as ReplaceWithCopy does. For
/// small files of the program's own.
FileResult WriteFileSafely(const std::filesystem::path& target, std::string_view content);

/// The whole content of `file`, or nothing when it cannot be read or holds more than
/// `mostBytes` bytes.
std::optional<std::string> ReadSmallFile(const std::filesystem::path& file, size_t mostBytes);

/// Sets `*same` to whether the files `a` and `b` hold the same bytes. A file that cannot be read
/// is a failure that names it. `left` and `right`, when given, are the read buffers (of
/// one size), for a caller that compares many pairs; otherwise the call makes its own.
FileResult CompareFiles(const std::filesystem::path& a, const std::filesystem::path& b, bool* same,
                        std::span<char> left = {}, std::span<char> right = {});

/// Flushes the file `path` to disk, so that its content outlasts a power cut (a file that a tool
/// wrote, before the copy that could replace it goes). On failure the error names the file.
/// `shown`, when given, is the file that the error names instead (the target of a staged file).
FileResult FlushFile(const std::filesystem::path& path, const std::filesystem::path& shown = {});

/// Flushes a file that StageCopy (with Flush::Later) made from `source` beside `target`; on
/// failure the error is StageCopy's, and the file stays for the caller to remove.
FileResult FlushStaged(const std::filesystem::path& staged, const std::filesystem::path& source,
                       const std::filesystem::path& target);

/// A file to flush: one that StageCopy (with Flush::Later) made from `source` beside `target`,
/// or, without a source, one that StageContent made for `target`, or a file of its own (`staged`,
/// with no target either).
struct PendingFlush {
  std::filesystem::path staged;
  std::filesystem::path source;
  std::filesystem::path target;
};

/// Flushes every file of `files` at once (side by side, so that the disk is waited for about
/// once, not once for each): a result for each, in their order, with the error of
/// FlushStaged or FlushFile.
std::vector<FileResult> FlushTogether(const std::vector<PendingFlush>& files);

/// Flushes every folder of `folders` at once, as FlushFolder does each.
void FlushFolders(const std::vector<std::filesystem::path>& folders);

/// Flushes the folder `folder`, so that the names made, renamed or removed in it last through a
/// power cut. Some file systems cannot flush a folder: that is no failure, and nothing is said.
void FlushFolder(const std::filesystem::path& folder);

/// Makes `folder` and each missing folder above it, and flushes the folder that holds each new
/// one, so that a rename into it never relies on a folder that a power cut could take back.
/// A failure is a MakeFolder of `folder`, with the reason of the folder that could not be made.
FileResult MakeFolders(const std::filesystem::path& folder);

/// True for the names that StageCopy gives its temporary files.
bool IsTemporaryName(std::string_view name);

/// Removes the temporary files that a killed run left in `folder`. Reports nothing. Only for the
/// one that holds the data folder's lock, once no journal names them.
void RemoveStaleTemporaries(const std::filesystem::path& folder);

/// The names of every entry of `folder` (files and folders, hidden ones too) other than "." and
/// "..", in the order in which the file system gives them; nothing when it cannot be listed, and
/// then `*error`, when given, is a List of `folder`.
std::optional<std::vector<std::string>> ListFolder(const std::filesystem::path& folder,
                                                   FileError* error = nullptr);

}  // namespace kestrova
