// The worker: a real import and restore run off the calling thread on a demo data folder with the
// stand-in tools, its reports handed over through the function the test supplies (as a front end
// hands them to its window thread), in order, with the outcome last.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "demo_data_folder.h"
#include "install.h"
#include "layout.h"
#include "main_window.h"
#include "test_support.h"
#include "worker.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;

// Stands in for a window thread's queue: reports posted from the worker, taken on the test's
// thread.
class Mailbox {
 public:
  void Post(WorkReport report) {
    const std::lock_guard lock(mutex_);
    threads_.push_back(std::this_thread::get_id());
    reports_.push_back(std::move(report));
    arrived_.notify_all();
  }

  // Every report up to and including the Finished one; empty when none came within a minute.
  std::vector<WorkReport> TakeAll() {
    std::unique_lock lock(mutex_);
    const bool finished = arrived_.wait_for(lock, std::chrono::minutes(1), [this] {
      return !reports_.empty() && reports_.back().kind == WorkReport::Kind::Finished;
    });
    if (!finished)
      return {};
    std::vector<WorkReport> taken(reports_.begin(), reports_.end());
    reports_.clear();
    return taken;
  }

  std::vector<std::thread::id> threads() {
    const std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<WorkReport> reports_;
  std::vector<std::thread::id> threads_;
};

std::vector<InstallStep> Steps(const std::vector<WorkReport>& reports) {
  std::vector<InstallStep> steps;
  for (const WorkReport& report : reports) {
    if (report.kind == WorkReport::Kind::Step)
      steps.push_back(report.step);
  }
  return steps;
}

class WorkerTest : public testing::DemoDataFolderTest {
 protected:
  Worker::Work Run(WorkOrder order) {
    return [folder = data_.path(), order](const InstallOptions& options) {
      return RunWork(folder, order, options);
    };
  }

  Mailbox mailbox_;
};

TEST_F(WorkerTest, ImportsAndRestoresOffTheCallingThreadAndReportsInOrder) {
  const fs::path texture = data_ / TargetPath(PerIdFile::Texture, "12");
  const std::string ownTexture = ReadFile(texture);
  Worker worker([this](WorkReport report) { mailbox_.Post(std::move(report)); });

  ASSERT_TRUE(worker.Start(Run({WorkOrder::Kind::Import, "aurora", "12"})));
  EXPECT_TRUE(worker.running());
  std::vector<WorkReport> reports = mailbox_.TakeAll();
  ASSERT_FALSE(reports.empty()) << "the import did not finish within a minute";
  worker.Collect();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(Steps(reports),
            (std::vector<InstallStep>{InstallStep::Checking, InstallStep::Unpacking,
                                      InstallStep::Repacking, InstallStep::InstallingFiles,
                                      InstallStep::RunningArchiveTool}));
  const Outcome& imported = reports.back().outcome;
  EXPECT_TRUE(imported.ok()) << imported.message;
  EXPECT_EQ(imported.message, kImportCompletionMessage);
  EXPECT_EQ(ReadFile(texture), ReadFile(data_ / TemplateArchive()));
  EXPECT_NE(ReadFile(texture), ownTexture);
  for (std::thread::id thread : mailbox_.threads())
    EXPECT_NE(thread, std::this_thread::get_id()) << "reports come from the work's own thread";

  ASSERT_TRUE(worker.Start(Run({WorkOrder::Kind::Restore, "", "12"})));
  reports = mailbox_.TakeAll();
  ASSERT_FALSE(reports.empty()) << "the restore did not finish within a minute";
  worker.Collect();
  EXPECT_EQ(reports.back().outcome.message, kRestoreCompletionMessage);
  EXPECT_EQ(ReadFile(texture), ownTexture);
}

TEST_F(WorkerTest, AFailureIsReportedLikeASuccessAndAnotherRunWaitsForTheCollect) {
  Worker worker([this](WorkReport report) { mailbox_.Post(std::move(report)); });
  const auto before = ReadFile(data_ / TargetPath(PerIdFile::Texture, "3"));
  ASSERT_TRUE(worker.Start(Run({WorkOrder::Kind::Import, "no such ball", "3"})));
  const std::vector<WorkReport> reports = mailbox_.TakeAll();
  ASSERT_FALSE(reports.empty());
  // Until the front end has taken the outcome, nothing else starts.
  EXPECT_FALSE(worker.Start(Run({WorkOrder::Kind::Restore, "", "3"})));
  worker.Collect();
  const Outcome& outcome = reports.back().outcome;
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.gameFilesChanged);
  EXPECT_EQ(outcome.failure, FailureKind::Refused) << outcome.message;
  EXPECT_EQ(ReadFile(data_ / TargetPath(PerIdFile::Texture, "3")), before);
  EXPECT_TRUE(worker.Start(Run({WorkOrder::Kind::Restore, "", "3"})));
  ASSERT_FALSE(mailbox_.TakeAll().empty());
  worker.Collect();
}

TEST_F(WorkerTest, DestroyingTheWorkerWaitsForTheWorkAndItsLastReport) {
  bool finished = false;
  {
    Worker worker([this, &finished](WorkReport report) {
      if (report.kind == WorkReport::Kind::Finished)
        finished = true;
      mailbox_.Post(std::move(report));
    });
    ASSERT_TRUE(worker.Start(Run({WorkOrder::Kind::Import, "aurora", "4"})));
  }
  EXPECT_TRUE(finished);
  EXPECT_EQ(ReadFile(data_ / TargetPath(PerIdFile::Texture, "4")),
            ReadFile(data_ / TemplateArchive()));
}

}  // namespace
}  // namespace kestrova::window
