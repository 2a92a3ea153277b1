// The orders in which an import names and flushes files, read from its system calls as strace
// records them: what a power cut may keep and lose. A rename that lasts needs its folder flushed,
// a new folder needs its parent flushed before anything is renamed into it, a file that a tool
// wrote needs a flush before the copy that could replace it goes, and a journal goes only once
// what it undid or finished is on disk.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "fault_support.h"
#include "layout.h"
#include "strace_run.h"

namespace kestrova::fault {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::string_view kCalls = "mkdir,fsync,rename,unlink,link,clone,clone3,vfork";

// The calls of a trace, and where in it things happen.
class Trace {
 public:
  Trace(std::vector<std::string> calls, fs::path folder)
      : calls_(std::move(calls)), folder_(fs::weakly_canonical(std::move(folder))) {}

  const std::vector<std::string>& calls() const { return calls_; }

  // The index of the first call from `from` on that `matches`, or nothing.
  template <typename Match>
  std::optional<size_t> First(size_t from, Match matches) const {
    for (size_t i = from; i < calls_.size(); ++i) {
      if (matches(calls_[i]))
        return i;
    }
    return std::nullopt;
  }

  // The index of the last call before `before` that `matches`, or nothing.
  template <typename Match>
  std::optional<size_t> Last(size_t before, Match matches) const {
    for (size_t i = std::min(before, calls_.size()); i-- > 0;) {
      if (matches(calls_[i]))
        return i;
    }
    return std::nullopt;
  }

  // A call's matcher: `name`( and, when given, the data folder's `relative` path in it, as
  // strace shows a path ("d/x") or a descriptor's ("<.../d/x>").
  auto Is(std::string_view name, const fs::path& relative = {}) const {
    const std::string path = relative.empty() ? std::string() : (folder_ / relative).string();
    const std::string tail = relative.empty() ? std::string() : "/" + relative.generic_string();
    return [name = std::string(name), path, tail](const std::string& call) {
      if (!call.starts_with(name + "("))
        return false;
      if (path.empty())
        return true;
      return call.find("<" + path + ">") != std::string::npos ||
             call.find(tail + "\"") != std::string::npos;
    };
  }

  // The number (1 for the first rename of the trace) of the last rename that puts a staged file
  // of the program's in place of the data folder's `target`, as an injection counts renames; 0
  // when there is none.
  int RenameNumberOf(const fs::path& target) const {
    int renames = 0;
    int number = 0;
    for (const std::string& call : calls_) {
      if (!call.starts_with("rename("))
        continue;
      ++renames;
      if (Is("rename", target)(call) && call.find(".kestrova-") != std::string::npos)
        number = renames;
    }
    return number;
  }

  auto IsFlushOfFolder(const fs::path& relative) const {
    const std::string descriptor =
        "<" + (relative.empty() ? folder_ : folder_ / relative).string() + ">";
    return [descriptor](const std::string& call) {
      return call.starts_with("fsync(") && call.find(descriptor) != std::string::npos;
    };
  }

  std::string Around(size_t from, size_t to) const {
    std::string text;
    for (size_t i = from; i <= to && i < calls_.size(); ++i)
      text += "  " + calls_[i] + "\n";
    return text;
  }

 private:
  std::vector<std::string> calls_;
  fs::path folder_;
};

// The start of a tool: a new process, not a thread of the program's own (the trace follows the
// program's threads, whose flushes are checked too, and none of its tools).
bool IsProcessStart(const std::string& call) {
  return (call.starts_with("clone(") || call.starts_with("clone3(") ||
          call.starts_with("vfork(")) &&
         call.find("CLONE_THREAD") == std::string::npos;
}

class FlushOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    strace_ = FindOnPath("strace");
    if (!strace_)
      GTEST_SKIP() << "strace is not installed (scripts/install-deps.sh installs it)";
    prepared_ = PrepareImport(root_.path());
    ASSERT_FALSE(HasFailure()) << "the demo folder could not be prepared";
  }

  // An import in a fresh copy of the scenario, with `injection`, traced.
  Trace Import(const std::string& name, const std::optional<Injection>& injection,
               bool withoutBackupFolder = false) {
    const fs::path folder = root_ / name;
    CopyFolder(prepared_.pristine, folder);
    if (withoutBackupFolder)
      fs::remove_all(ResolvePath(folder, BackupFolder()));
    // An injection counts the calls of the main thread; a record follows every thread.
    const TracedRun run =
        RunTraced(*strace_, CliCommand(folder, prepared_.scenario.args), kCalls, injection,
                  root_ / (name + ".log"), injection ? Threads::Main : Threads::All);
    WaitForProcessesIn(folder, 30s);
    folders_.push_back(folder);
    return Trace(run.calls, folder);
  }

  std::optional<fs::path> strace_;
  testing::TempFolder root_;
  PreparedScenario prepared_;
  std::vector<fs::path> folders_;
};

// The folder that holds the new backup folder is flushed after it is made, before any rename.
TEST_F(FlushOrder, ANewBackupFolderIsOnDiskBeforeAnythingIsRenamedIntoIt) {
  const Trace trace = Import("run", std::nullopt, /*withoutBackupFolder=*/true);
  const std::optional<size_t> made = trace.First(0, trace.Is("mkdir", BackupFolder()));
  ASSERT_TRUE(made) << "the import made no backup folder";
  const std::optional<size_t> renamed = trace.First(*made, trace.Is("rename"));
  ASSERT_TRUE(renamed);
  const std::optional<size_t> flushed =
      trace.First(*made, trace.IsFlushOfFolder(BackupFolder().parent_path()));
  EXPECT_TRUE(flushed && *flushed < *renamed)
      << "'" << BackupFolder().parent_path().generic_string()
      << "' is not flushed between the mkdir and the first rename:\n"
      << trace.Around(*made, *renamed);
}

// The template that the FSH tool rebuilt is flushed after the tool's run, before the copy of the
// template as it was goes.
TEST_F(FlushOrder, TheRebuiltTemplateIsOnDiskBeforeItsCopyGoes) {
  const Trace trace = Import("run", std::nullopt);
  const std::string kept(".kestrova-template.kept");
  const std::optional<size_t> gone = trace.First(0, trace.Is("unlink", kept));
  ASSERT_TRUE(gone) << "the import never removed " << kept;
  const std::optional<size_t> repack = trace.Last(*gone, IsProcessStart);
  ASSERT_TRUE(repack) << "no tool ran before " << kept << " went";
  const std::optional<size_t> flushed =
      trace.First(*repack, trace.Is("fsync", ResolvePath(prepared_.pristine, TemplateArchive())
                                                 .lexically_relative(prepared_.pristine)));
  EXPECT_TRUE(flushed && *flushed < *gone)
      << "the template is not flushed between the repack and the removal of its copy:\n"
      << trace.Around(*repack, *gone);
}

// Each file that the journal of the set names is flushed, on whichever thread, before the
// journal is renamed in: the staged new contents and the staged first backups (the kept old
// contents are links of files that are whole already). Then the renames follow.
TEST_F(FlushOrder, EveryStagedFileIsOnDiskBeforeTheJournalOfTheSet) {
  const Trace trace = Import("run", std::nullopt);
  const std::string journal = "/" + std::string(kJournalFile) + "\"";
  // The journal of the set: the last rename in of a journal.
  const std::optional<size_t> journalled = trace.Last(trace.calls().size(), [&](const auto& call) {
    return call.starts_with("rename(") && call.find(journal) != std::string::npos;
  });
  ASSERT_TRUE(journalled) << "the import renamed no journal in";
  int checked = 0;
  // The ID's four files (the game files but the template, which is last) and their first
  // backups, each renamed in from its staged file after the journal.
  std::vector<std::string> files(prepared_.scenario.gameFiles.begin(),
                                 prepared_.scenario.gameFiles.end() - 1);
  for (const auto& [backup, target] : prepared_.scenario.backups)
    files.push_back(backup);
  const std::string folder = fs::weakly_canonical(folders_.back()).string() + "/";
  for (const std::string& file : files) {
    const std::optional<size_t> renamed = trace.First(*journalled, [&](const std::string& c) {
      return c.starts_with("rename(") && c.find(", \"" + folder + file + "\"") != std::string::npos;
    });
    // rename("<staged>", "<target>"): the staged file's path is the first quoted one.
    const std::string& call = trace.calls()[*renamed];
    const size_t open = call.find('"');
    const std::string staged = call.substr(open + 1, call.find('"', open + 1) - open - 1);
    const std::optional<size_t> flushed = trace.Last(*journalled, [&](const std::string& c) {
      return c.starts_with("fsync(") && c.find("<" + staged + ">") != std::string::npos;
    });
    EXPECT_TRUE(flushed) << "the staged " << file << " (" << staged
                         << ") is not flushed before the journal is renamed in:\n"
                         << trace.Around(0, *journalled);
    ++checked;
  }
  EXPECT_EQ(checked, 8);
}

// A rollback (in the run whose rename failed, and in the next run after a kill there) puts each
// file back, removes the staged and kept files, flushes the folder, and only then removes the
// journal.
TEST_F(FlushOrder, ARollbackRemovesTheJournalLastAfterFlushingWhatItUndid) {
  const Trace counted = Import("count", std::nullopt);
  // The rename of the ID's third file: two files of the set are in place by then.
  const fs::path third = prepared_.scenario.gameFiles[2];
  const int when = counted.RenameNumberOf(third);
  ASSERT_GT(when, 0) << "the import never renamed " << third;

  struct Case {
    const char* name;
    const char* action;
  };
  for (const Case c : {Case{"failed", "error=EIO"}, Case{"killed", "signal=KILL"}}) {
    SCOPED_TRACE(c.name);
    Trace trace = Import(c.name, Injection{"rename", c.action, when});
    if (std::string_view(c.action) == "signal=KILL") {
      // The next run's recovery does the rollback.
      const fs::path folder = folders_.back();
      const TracedRun next =
          RunTraced(*strace_, CliCommand(folder, {"status", std::string(kScenarioId)}), kCalls,
                    std::nullopt, root_ / "next.log", Threads::All);
      trace = Trace(next.calls, folder);
    }
    const std::string journal(kJournalFile);
    const std::optional<size_t> removed = trace.First(0, trace.Is("unlink", journal));
    ASSERT_TRUE(removed) << "the journal was not removed:\n"
                         << trace.Around(0, trace.calls().size());
    const std::optional<size_t> lastUndo = trace.Last(*removed, [&](const std::string& call) {
      return (call.starts_with("rename(") || call.starts_with("unlink(")) &&
             call.find(".kestrova-") != std::string::npos;
    });
    ASSERT_TRUE(lastUndo) << "nothing was put back before the journal went";
    const std::optional<size_t> flushed = trace.First(*lastUndo, trace.IsFlushOfFolder({}));
    EXPECT_TRUE(flushed && *flushed < *removed)
        << "the data folder is not flushed between the rollback and the journal's removal:\n"
        << trace.Around(*lastUndo, *removed);
    // The set's staged and kept files lie beside the ID's files; the temporaries that a sweep
    // removes afterwards in other folders are no part of the rollback.
    const std::string beside = "/" + folders_.back().filename().string() + "/.kestrova-";
    EXPECT_FALSE(trace.First(*removed + 1,
                             [&](const std::string& call) {
                               return (call.starts_with("rename(") ||
                                       call.starts_with("unlink(")) &&
                                      call.find(beside) != std::string::npos;
                             }))
        << "files of the rollback are removed after the journal:\n"
        << trace.Around(*removed, trace.calls().size());
    // The ID's files are all old again.
    for (size_t i = 0; i + 1 < prepared_.scenario.gameFiles.size(); ++i) {
      const std::string& file = prepared_.scenario.gameFiles[i];
      EXPECT_TRUE(testing::ReadFile(folders_.back() / file) == prepared_.before.at(file)) << file;
    }
  }
}

// A power cut may keep the removal of staged files and lose the renames that came before it: the
// next run must not take the set for finished because its staged files are gone, but tell from
// the targets themselves that they are old.
TEST_F(FlushOrder, StagedFilesThatAreGoneDoNotMakeASetFinished) {
  const Trace counted = Import("count", std::nullopt);
  const fs::path third = prepared_.scenario.gameFiles[2];
  const int when = counted.RenameNumberOf(third);
  ASSERT_GT(when, 0) << "the import never renamed " << third;
  // Killed before its third rename, then the staged files of the last two removed, as a power
  // cut that kept those removals of a rollback but not its renames would leave them.
  Import("cut", Injection{"rename", "signal=KILL", when});
  const fs::path folder = folders_.back();
  const std::string journal = testing::ReadFile(folder / kJournalFile);
  ASSERT_FALSE(journal.empty()) << "the killed import left no journal";
  std::istringstream lines(journal);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("file "))
      continue;
    std::istringstream words(line);
    std::string word;
    std::string staged;
    for (int i = 0; i < 4 && words >> word; ++i)
      staged = word;  // file, size, digest, staged
    fs::remove(folder / staged);
  }
  const testing::ProcessResult status =
      testing::RunCli(folder, {"status", std::string(kScenarioId)});
  EXPECT_EQ(status.exitCode, 0) << status.err;
  for (size_t i = 0; i + 1 < prepared_.scenario.gameFiles.size(); ++i) {
    const std::string& file = prepared_.scenario.gameFiles[i];
    EXPECT_TRUE(testing::ReadFile(folder / file) == prepared_.before.at(file))
        << file << " is not its old content";
  }
  EXPECT_EQ(status.out.find("installed"), std::string::npos) << status.out;
}

}  // namespace
}  // namespace kestrova::fault
