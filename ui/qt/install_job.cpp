/*
 * Turns the worker's reports into signals on the window thread: each report is moved into a queued
 * call, which emits either a step or the final outcome.
 */
#include "install_job.h"

#include <QMetaObject>

#include <utility>

namespace kestrova::qt {

InstallJob::InstallJob(QObject* parent)
    : QObject(parent), worker_([this](window::WorkReport report) {
        // Queued to the window thread; dropped there once this object is gone.
        QMetaObject::invokeMethod(
            this,
            [this, report = std::move(report)] {
              if (report.kind == window::WorkReport::Kind::Step) {
                emit stepStarted(report.step);
              } else {
                // Collected before the signal goes out, so directly connected slots run after the
                // worker has been collected.
                worker_.Collect();
                emit finished(report.outcome);
              }
            },
            Qt::QueuedConnection);
      }) {}

bool InstallJob::start(Work work, Waits waits) {
  return worker_.Start(std::move(work), waits);
}

}  // namespace kestrova::qt
