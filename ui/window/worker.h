#pragma once

// Runs one engine call off the window thread, so that the window keeps painting while the outside
// tools run (an import can take a minute). The steps and the outcome go back through a function
// that the front end supplies, which hands them to its window thread (a queued invocation in Qt,
// PostMessage in Win32).

#include <functional>
#include <thread>

#include "install.h"
#include "outcome.h"
#include "runner.h"

namespace kestrova::window {

/// What the work reports: a step that began, or (last of all) its outcome.
struct WorkReport {
  enum class Kind { Step, Finished };
  Kind kind = Kind::Step;
  InstallStep step = InstallStep::Checking;  // for Kind::Step
  Outcome outcome;                           // for Kind::Finished
};

class Worker {
 public:
  /// The work: an engine call that reports its steps through the options it is given.
  using Work = std::function<Outcome(const InstallOptions&)>;
  /// Called on the work's own thread for each report, in order; Kind::Finished comes last.
  using Deliver = std::function<void(WorkReport)>;

  explicit Worker(Deliver deliver);
  /// Waits for running work to end (its last report is still delivered).
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  /// Starts `work` on a thread of its own with `waits` for the outside tools. False, and nothing
  /// started, while earlier work has not been collected.
  bool Start(Work work, Waits waits = {});

  /// Call on the front end's thread once the Finished report has arrived there: the work's
  /// thread is joined (it has ended or is about to) and Start() may be called again.
  void Collect();

  /// True from Start() until Collect().
  bool running() const { return running_; }

 private:
  Deliver deliver_;
  std::thread thread_;
  bool running_ = false;
};

}  // namespace kestrova::window
