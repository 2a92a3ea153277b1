#pragma once

// What must hold after a run of an import or a restore, however it ended: the promise that no
// game file is ever lost or left half-written, and that failure is never reported as success.

#include <optional>
#include <string>
#include <vector>

#include "fault_support.h"
#include "outcome.h"

namespace kestrova::fault {

/// How one run ended.
struct RunEnd {
  int exitCode = -1;  // -1 when the process did not exit on its own
  /// How it ended: what its exit code under testing::kDetailedExitCodes tells
  /// (testing::FailureOfExit), or the outcome of the engine's call; nothing for a usage error.
  std::optional<FailureKind> failure;
  bool killed = false;      // the run was killed on purpose
  bool mustFail = false;    // a fault hit a step that cannot succeed without it
  bool outputLost = false;  // a fault hit the writing of the message itself
  std::string out;
  std::string err;
};

/// What a run left, judged against the scenario's states.
struct Verdict {
  bool notOldOrNew = false;   // a game file or backup holds neither its old nor its new content
  bool falseSuccess = false;  // success was reported though a step failed or files are not new
  bool mixed = false;         // a reported failure left some of the ID's files new, others old
  std::vector<std::string> problems;
};

/// The end of a run of kestrova-cli that was given testing::kDetailedExitCodes.
RunEnd EndOf(const testing::ProcessResult& run);

/// Checks `after`, the files of the data folder once the run ended, against `prepared`: a run
/// that ended in any way but a failure of kind PartlyChanged left every game file as it was.
Verdict CheckRun(const PreparedScenario& prepared, const Snapshot& after, const RunEnd& end);

/// Runs the normal follow-up import in `folder` and adds a problem to `verdict` unless it
/// succeeds and leaves exactly what a successful run and an import leave (no stray file).
void CheckFollowUp(const PreparedScenario& prepared, const std::filesystem::path& folder,
                   Verdict* verdict);

}  // namespace kestrova::fault
