#include "install_job.h"

#include <QMetaObject>

#include <utility>

namespace kestrova::ui {

InstallJob::InstallJob(QObject* parent) : QObject(parent) {}

InstallJob::~InstallJob() {
  if (thread_.joinable())
    thread_.join();
}

bool InstallJob::start(Work work, Waits waits) {
  if (running_)
    return false;
  if (thread_.joinable())
    thread_.join();
  running_ = true;
  thread_ = std::thread([this, work = std::move(work), waits] {
    InstallOptions options;
    options.waits = waits;
    options.onStep = [this](InstallStep step) {
      QMetaObject::invokeMethod(
          this, [this, step] { emit stepStarted(step); }, Qt::QueuedConnection);
    };
    Outcome outcome = work(options);
    QMetaObject::invokeMethod(
        this, [this, outcome = std::move(outcome)]() mutable { complete(std::move(outcome)); },
        Qt::QueuedConnection);
  });
  return true;
}

void InstallJob::complete(Outcome outcome) {
  // The thread posted this as its last act; joining here returns at once.
  if (thread_.joinable())
    thread_.join();
  running_ = false;
  emit finished(outcome);
}

}  // namespace kestrova::ui
