#pragma once

// Runs one import or restore off the window thread, so that the window keeps painting while the
// outside tools run (an import can take a minute).

#include <QObject>

#include <functional>
#include <thread>

#include "install.h"
#include "outcome.h"

namespace kestrova::ui {

class InstallJob : public QObject {
  Q_OBJECT

 public:
  /// The work: an engine call that reports its steps through the options it is given.
  using Work = std::function<Outcome(const InstallOptions&)>;

  explicit InstallJob(QObject* parent = nullptr);
  /// Waits for running work to end; its signals are then no longer delivered.
  ~InstallJob() override;

  /// Starts `work` on a thread of its own. False, and nothing started, while work is running.
  bool start(Work work, Waits waits = {});

  /// True from start() until finished() has been delivered.
  bool isRunning() const { return running_; }

 signals:
  /// On the window thread, as each step of the work begins.
  void stepStarted(kestrova::InstallStep step);
  /// On the window thread, once the work has ended.
  void finished(const kestrova::Outcome& outcome);

 private:
  void complete(Outcome outcome);

  std::thread thread_;
  bool running_ = false;
};

}  // namespace kestrova::ui
