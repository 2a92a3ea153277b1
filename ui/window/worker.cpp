/*
 * Runs one piece of work at a time on its own thread: Start launches it, deliver_ carries its
 * steps and then its outcome, and Collect frees the worker for the next.
 */
#include "worker.h"

#include <utility>

namespace kestrova::window {

Worker::Worker(Deliver deliver) : deliver_(std::move(deliver)) {}

Worker::~Worker() {
  if (thread_.joinable())
    thread_.join();
}

bool Worker::Start(Work work, Waits waits) {
  if (running_)
    return false;
  if (thread_.joinable())
    thread_.join();
  running_ = true;
  thread_ = std::thread([this, work = std::move(work), waits] {
    InstallOptions options;
    options.waits = waits;
    options.onStep = [this](InstallStep step) { deliver_({WorkReport::Kind::Step, step, {}}); };
    Outcome outcome = work(options);
    deliver_({WorkReport::Kind::Finished, InstallStep::Checking, std::move(outcome)});
  });
  return true;
}

// Must not be called from inside deliver_, since a thread cannot join itself.
void Worker::Collect() {
  if (thread_.joinable())
    thread_.join();
  running_ = false;
}

}  // namespace kestrova::window
