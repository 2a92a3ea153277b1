/*
 * Decides what the main window says and allows, and leaves showing it and running the work to the
 * caller. A press yields a Press whose order the caller runs, for instance with RunWork, and
 * reports back through StepStarted, WorkFinished and OutcomeClosed, in that order. `busy_` lasts
 * until OutcomeClosed, while `running_` ends with WorkFinished. When no work runs, ShowIdleStatus
 * rebuilds the status line from the selector's text and the files. A close asked for during work
 * is held in `closePending_` until OutcomeClosed.
 */
#include "main_window.h"

#include <system_error>
#include <utility>
#include <vector>

#include "catalogue.h"
#include "data_folder.h"
#include "folder_checks.h"
#include "forms.h"
#include "runner.h"
#include "selector.h"
#include "status.h"
#include "text.h"
#include "texts.h"

namespace kestrova::window {

namespace fs = std::filesystem;

namespace {

// The sentence of what an import into `id` needs and `dataFolder` lacks, if it lacks anything.
std::optional<std::string> NotReadyForImport(const fs::path& dataFolder, BallId id) {
  const std::vector<fs::path> missing = MissingForImport(dataFolder, id);
  if (missing.empty())
    return std::nullopt;
  return NotReadyForImportSentence(missing);
}

}  // namespace

Outcome RunWork(const fs::path& dataFolder, const WorkOrder& order, const InstallOptions& options) {
  if (order.kind == WorkOrder::Kind::Import)
    return ImportBall(dataFolder, order.ballName, order.id, options);
  return RestoreBall(dataFolder, order.id, options);
}

std::optional<Finish> RecoverAtStartUp(const fs::path& dataFolder) {
  const Outcome recovered = RecoverUnfinishedWork(dataFolder);
  if (recovered.ok())
    return std::nullopt;
  return Finish{recovered.message, recovered.details};
}

// Members are initialised in the order the class declares them, so `missing_` must stay declared
// after `dataFolder_` and `ballId_`, which it reads. The parameter has been moved from by then.
MainWindowRules::MainWindowRules(fs::path dataFolder)
    : dataFolder_(std::move(dataFolder)),
      ballId_(kDefaultBallId),
      selectorText_(MainForm().find("ComboBox1")->text),
      restoreCaption_(MainForm().find("Button2")->text),
      missing_(NotReadyForImport(dataFolder_, ballId_)) {
  ShowIdleStatus();
}

// A text that names no ID leaves `ballId_` at the last one named: after "7" and then "7x" it is
// still 7, the caption reads "Restore ID 7x", and controls() holds both buttons back.
void MainWindowRules::SelectorChanged(std::string_view text) {
  selectorText_ = text;
  restoreCaption_ = "Restore ID " + selectorText_;
  startNote_.clear();
  if (std::optional<BallId> id = IdForSelectorText(text))
    ballId_ = *id;
  if (!busy_)
    ShowIdleStatus();
}

void MainWindowRules::ShowIdleStatus() {
  if (missing_)
    status_ = *missing_;
  else if (IdForSelectorText(selectorText_))
    status_ = StatusLineText(ballId_, Status(dataFolder_, ballId_));
  else
    status_.clear();  // no ID named: neither button acts, and there is no ID to speak of
  if (!startNote_.empty())
    status_ = startNote_ + (status_.empty() ? "" : " " + status_);
}

void MainWindowRules::ShowStartNote(std::string note) {
  startNote_ = std::move(note);
  if (!busy_)
    ShowIdleStatus();
}

ControlStates MainWindowRules::controls() const {
  if (busy_)
    return {false, false, false, false};
  const bool namesAnId = IdForSelectorText(selectorText_).has_value();
  return {namesAnId, namesAnId, true, true};
}

BallList MainWindowRules::Activated(std::string_view pattern, std::string_view folder,
                                    std::string_view typedText) {
  if (!busy_)
    ShowIdleStatus();
  return {ListBallNames(dataFolder_, AsciiLower(pattern), AsciiLower(folder)),
          std::string(typedText)};
}

Press MainWindowRules::ImportPressed(std::string_view ballText) {
  // Asked before the empty text is, so that running work or a text without an ID gives no message
  // box even when no ball is chosen.
  if (!controls().import)
    return {};
  if (ballText.empty())
    return {std::string(kChooseBallMessage), std::nullopt};
  return Start({WorkOrder::Kind::Import, std::string(ballText), ballId_});
}

Press MainWindowRules::RestorePressed() {
  if (!controls().restore)
    return {};
  return Start({WorkOrder::Kind::Restore, {}, ballId_});
}

Press MainWindowRules::RestoreIdPressed(BallId id) {
  if (busy_)
    return {};
  return Start({WorkOrder::Kind::Restore, {}, id});
}

Press MainWindowRules::Start(WorkOrder order) {
  busy_ = true;
  startNote_.clear();
  // Copied here before the order is moved into the returned Press; that move has to stay last.
  // `workId_` keeps the ID separately because WorkFinished resets `running_` while the window is
  // still busy.
  running_ = order;
  workId_ = order.id;
  status_ = StepText(InstallStep::Checking, order.id);
  return {std::nullopt, std::move(order)};
}

bool MainWindowRules::CloseRequested() {
  if (!busy_)
    return true;
  closePending_ = true;
  status_ = kClosingText;
  return false;
}

void MainWindowRules::StepStarted(InstallStep step) {
  // Once a close is pending, later steps must not overwrite kClosingText.
  if (running_ && !closePending_)
    status_ = StepText(step, running_->id);
}

Finish MainWindowRules::WorkFinished(const Outcome& outcome) {
  Finish finish;
  // A second call, or one with no work started, gives an empty Finish and leaves the status line
  // alone.
  if (!running_)
    return finish;
  const bool import = running_->kind == WorkOrder::Kind::Import;
  if (outcome.ok()) {
    finish.message = !outcome.message.empty() ? outcome.message
                     : import                 ? std::string(kImportCompletionMessage)
                                              : std::string(kRestoreCompletionMessage);
  } else {
    finish.message = outcome.message;
    finish.details = outcome.details;
  }
  if (!closePending_) {
    status_.clear();
    if (outcome.ok() && !OpensConsoleWindow(dataFolder_, Importuj3Command(running_->id)))
      status_ = kArchiveToolInBackgroundText;
  }
  running_.reset();
  return finish;
}

bool MainWindowRules::OutcomeClosed() {
  const bool closeNow = closePending_;
  busy_ = false;
  closePending_ = false;
  if (closeNow)
    status_.clear();
  else
    ShowIdleStatus();
  return closeNow;
}

fs::path MainWindowRules::PreviewFile(std::string_view ballText) const {
  return PreviewFileFor(dataFolder_, ballText);
}

fs::path MainWindowRules::PreviewShownAs(const fs::path& file) const {
  // Compares the names alone and gives an empty path when there is no relative form, as between
  // two drives on Windows; the file is then named in full.
  const fs::path relative = file.lexically_relative(dataFolder_);
  return relative.empty() ? file : fs::path(".") / relative;
}

// The error_code overloads report file system errors without throwing. A missing file keeps the
// default size and time, so two failures on it compare equal and PreviewFailed reports only the
// first.
MainWindowRules::FileState MainWindowRules::StateOf(const fs::path& file) {
  FileState state;
  std::error_code error;
  state.exists = fs::exists(file, error);
  if (state.exists) {
    state.size = fs::is_regular_file(file, error) ? fs::file_size(file, error) : 0;
    state.time = fs::last_write_time(file, error);
  }
  return state;
}

bool MainWindowRules::PreviewFailed(const fs::path& file) {
  const FileState state = StateOf(file);
  const auto reported = reportedPreviewFailures_.find(file);
  if (reported != reportedPreviewFailures_.end() && reported->second == state)
    return false;
  reportedPreviewFailures_[file] = state;
  return true;
}

void MainWindowRules::PreviewLoaded(const fs::path& file) {
  reportedPreviewFailures_.erase(file);
}

}  // namespace kestrova::window
