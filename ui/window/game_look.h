#pragma once

// The window program's look for the game, when it starts outside a data folder or is given
// `--data-dir auto`: the look runs off the window thread while the folder chooser already shows
// "Looking for the game..."; then one folder found is opened at once, several are offered in the
// chooser beside "Other folder...", and none leaves the chooser to the user with a sentence that
// names where the program looked.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "data_folder.h"

namespace kestrova::window {

/// The chooser's text while the look runs.
std::string_view LookingForTheGameText();

/// The chooser's title while the look runs; once it has ended the title is ChooserTitle().
std::string_view LookingTitle();

/// The caption of the chooser's button that opens the system's folder chooser.
std::string_view OtherFolderCaption();

/// The title of the system's folder chooser that "Other folder..." opens.
std::string_view OtherFolderTitle();

/// What the chooser does once the look has ended.
struct ChooserAfterLook {
  std::optional<FoundFolder> openAtOnce;  // the one folder found: opened without asking
  std::vector<FoundFolder> offered;       // the folders to pick from, in the order found
  std::string sentence;                   // what the chooser says above them
};

/// The chooser after `look`: one folder found is opened at once (unless `ask`, when it is
/// offered as several are); several are offered; none leaves the sentence that names where the
/// program looked.
ChooserAfterLook AfterLook(const DataFolderLook& look, bool ask = false);

/// A found folder as the chooser lists it: "FOLDER (how)".
std::string ChooserItemText(const FoundFolder& found);

/// The main window's status line after a folder found was opened without asking.
std::string OpenedFoundFolderText(const FoundFolder& found);

/// Runs FindDataFolders on a thread of its own; `deliver` gets the result on that thread (the
/// front end hands it to its window thread). Waits for the look to end when destroyed.
class GameLook {
 public:
  using Deliver = std::function<void(DataFolderLook)>;
  GameLook(LookInputs inputs, Deliver deliver);
  ~GameLook();
  GameLook(const GameLook&) = delete;
  GameLook& operator=(const GameLook&) = delete;

 private:
  std::thread thread_;
};

}  // namespace kestrova::window
