#pragma once

// The main window's state and rules, apart from any toolkit: the ID selector and the Restore
// caption, the ball list's rebuild, what Import and Restore lead to, the controls' state while
// work runs, closing during work, the status line (the running step, or what the chosen ID
// holds) and the preview's error boxes. A front end calls one of these for each event and shows
// what it returns.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install.h"
#include "layout.h"
#include "outcome.h"

namespace kestrova::window {

/// Which of the controls that start or change work take input.
struct ControlStates {
  bool import = true;    // Button1
  bool restore = true;   // Button2
  bool selector = true;  // ComboBox1
  bool ballList = true;  // listaboots
  friend bool operator==(const ControlStates&, const ControlStates&) = default;
};

/// An import or a restore to run, with the message that its success shows.
struct WorkOrder {
  enum class Kind { Import, Restore };
  Kind kind = Kind::Import;
  std::string ballName;  // for an import
  BallId id;
};

/// Runs `order` on `dataFolder` with the engine (on the caller's thread).
Outcome RunWork(const std::filesystem::path& dataFolder, const WorkOrder& order,
                const InstallOptions& options = {});

/// What pressing Import or Restore leads to: a message box, a piece of work, or nothing.
struct Press {
  std::optional<std::string> message;
  std::optional<WorkOrder> work;
};

/// What the window shows once work has ended.
struct Finish {
  std::string message;  // the message box's text
  std::string details;  // behind the box's details; empty when there are none
};

/// The ball list after an activation: its items and its text.
struct BallList {
  std::vector<std::string> items;
  std::string text;
};

/// What the window does at start-up, before the user can start anything: it puts back what an
/// import or restore that was killed left half done in `dataFolder`. The message to show when
/// that failed; nothing when there was nothing to do or it worked.
std::optional<Finish> RecoverAtStartUp(const std::filesystem::path& dataFolder);

class MainWindowRules {
 public:
  /// The rules of a main window on `dataFolder`, which it checks once for what an import needs
  /// (see status()). `BallId` starts as "5", the selector as "5 - Standard".
  explicit MainWindowRules(std::filesystem::path dataFolder);

  const std::filesystem::path& dataFolder() const { return dataFolder_; }
  const BallId& ballId() const { return ballId_; }
  const std::string& selectorText() const { return selectorText_; }
  bool busy() const { return busy_; }

  /// The ID selector's text changed: `BallId` follows when the text names an ID, and so does
  /// the status line when no work runs.
  void SelectorChanged(std::string_view text);
  /// Button2's caption: "Restore ID 5" at start, then "Restore ID " and the selector's whole
  /// text from its first change on.
  const std::string& restoreCaption() const { return restoreCaption_; }
  /// While work runs nothing that starts or changes work takes input; otherwise Import and
  /// Restore take it only while the selector's text names an ID (so that no button can act on
  /// an ID other than the one it reads).
  ControlStates controls() const;

  /// The window became the active window: the ball list's items from the ball folder (`pattern`
  /// and `folder` as the hidden edits hold them, lower-cased here) and its text kept as typed.
  /// When no work runs, the status line reads the chosen ID's files again: another program may
  /// have changed them while the window was in the background.
  BallList Activated(std::string_view pattern, std::string_view folder, std::string_view typedText);

  /// Import pressed with the ball list's text `ballText`.
  Press ImportPressed(std::string_view ballText);
  /// Restore pressed.
  Press RestorePressed();
  /// Restore pressed in the window of all IDs, on the row of `id`: as Restore, for that ID; the
  /// selector, `BallId` and the Restore caption stay as they are. Nothing while work runs or when
  /// `id` is no ball ID.
  Press RestoreIdPressed(BallId id);
  /// The ID that the window works on: while busy() the one of the running work (until its
  /// message has been closed), else `BallId`.
  const BallId& workingId() const { return busy_ ? workId_ : ballId_; }
  /// The user asked to close the window: true when it may close now. While work runs, or its
  /// message is up, it waits for the end (the engine's steps cannot be broken off); status()
  /// says so, and OutcomeClosed() then asks for the close.
  bool CloseRequested();
  /// A step of the running work began.
  void StepStarted(InstallStep step);
  /// The running work ended with `outcome`: the message to show. The window stays busy until
  /// the user has closed it.
  Finish WorkFinished(const Outcome& outcome);
  /// The user closed the work's message: the controls take input again, and the status line
  /// shows what the ID holds now. True when the window is to close now (the user asked for it
  /// during the work).
  bool OutcomeClosed();

  /// The status line's text; empty when it has nothing to say. While work runs, its step (or,
  /// once the user asked to close the window, that it waits for the end). While the work's
  /// message is up, nothing, or after a success where the archive tool opened no console window
  /// (OpensConsoleWindow) kArchiveToolInBackgroundText.
  /// Otherwise the sentence of what an import needs and the folder lacks
  /// (NotReadyForImportSentence of MissingForImport for the starting ID, as the folder was at the
  /// start), or else what the ID that the selector names
  /// holds (StatusLineText: "ID 7: red star, installed 21 Dec 2026"); nothing while the selector's
  /// text names no ID.
  const std::string& status() const { return status_; }

  /// A sentence of the start-up ("Opened the game's data folder ..., found by looking") that
  /// the idle status line leads with until the selector changes or work starts.
  void ShowStartNote(std::string note);

  /// The picture that previews `ballText`.
  std::filesystem::path PreviewFile(std::string_view ballText) const;
  /// How the preview's error names `file` (a PreviewFile): from "." in the data folder, as in
  /// "./Qubrin/screens/noball.bmp", wherever the data folder lies.
  std::filesystem::path PreviewShownAs(const std::filesystem::path& file) const;
  /// The preview file `file` could not be loaded: true when its error box should be shown,
  /// which is once for each state of the file (missing, or its size and time), not at each
  /// keystroke.
  bool PreviewFailed(const std::filesystem::path& file);
  /// The preview file `file` was loaded; a later failure of it is shown again.
  void PreviewLoaded(const std::filesystem::path& file);

 private:
  Press Start(WorkOrder order);
  // The status line when no work runs, from the files as they are now.
  void ShowIdleStatus();

  struct FileState {
    bool exists = false;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type time;
    friend bool operator==(const FileState&, const FileState&) = default;
  };
  static FileState StateOf(const std::filesystem::path& file);

  std::filesystem::path dataFolder_;
  BallId ballId_;
  std::string selectorText_;
  std::string restoreCaption_;
  std::optional<std::string> missing_;  // what an import needs and the folder lacked at the start
  std::string status_;
  std::string startNote_;
  std::optional<WorkOrder> running_;
  BallId workId_ = kDefaultBallId;  // the running work's ID, kept until its message has been closed
  bool busy_ = false;
  bool closePending_ = false;
  std::map<std::filesystem::path, FileState> reportedPreviewFailures_;
};

}  // namespace kestrova::window
