#pragma once

// The Qt side of the layer's worker: its reports come back to the window thread as signals.

#include <QObject>

#include "install.h"
#include "outcome.h"
#include "worker.h"

namespace kestrova::qt {

class InstallJob : public QObject {
  Q_OBJECT

 public:
  using Work = window::Worker::Work;

  explicit InstallJob(QObject* parent = nullptr);
  /// Waits for running work to end; its signals are then no longer delivered.
  ~InstallJob() override = default;

  /// Starts `work` on a thread of its own. False, and nothing started, while work is running.
  bool start(Work work, Waits waits = {});

  /// True from start() until finished() has been delivered.
  bool isRunning() const { return worker_.running(); }

 signals:
  /// On the window thread, as each step of the work begins.
  void stepStarted(kestrova::InstallStep step);
  /// On the window thread, once the work has ended.
  void finished(const kestrova::Outcome& outcome);

 private:
  window::Worker worker_;
};

}  // namespace kestrova::qt
