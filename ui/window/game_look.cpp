/*
 * Runs the search for data folders on its own thread and turns its result into what the chooser
 * shows or opens. GameLook passes the result to its callback, and AfterLook then decides from the
 * number of folders found.
 */
#include "game_look.h"

#include <utility>

#include "text.h"

namespace kestrova::window {

std::string_view LookingForTheGameText() {
  return "Looking for the game...";
}

std::string_view LookingTitle() {
  return "Kestrova 2005: looking for the game";
}

std::string_view OtherFolderCaption() {
  return "Other folder...";
}

std::string_view OtherFolderTitle() {
  return "Kestrova 2005: choose another folder";
}

// When openAtOnce is set, the list and the sentence stay empty, so it is to be tested first. With
// `ask`, a single folder goes into the list instead; three folders give "in 3 places".
ChooserAfterLook AfterLook(const DataFolderLook& look, bool ask) {
  ChooserAfterLook after;
  if (look.dataFolders.size() == 1 && !ask) {
    after.openAtOnce = look.dataFolders.front();
    return after;
  }
  after.offered = look.dataFolders;
  if (look.dataFolders.empty()) {
    after.sentence = "The game's data folder was not found in " + PlacesLookedIn() +
                     ": choose it with " + std::string(OtherFolderCaption());
  } else {
    after.sentence = look.dataFolders.size() == 1
                         ? "The game's data folder was found here: open it, or choose another "
                           "with " +
                               std::string(OtherFolderCaption())
                         : "The game's data folder was found in " +
                               std::to_string(look.dataFolders.size()) +
                               " places: pick the one to open, or choose another with " +
                               std::string(OtherFolderCaption());
  }
  return after;
}

std::string ChooserItemText(const FoundFolder& found) {
  return Utf8FromPath(found.folder) + " (" + found.how + ")";
}

std::string OpenedFoundFolderText(const FoundFolder& found) {
  return "Opened the game's data folder " + Quoted(found.folder) + ", found by looking (" +
         found.how + ").";
}

// The thread owns its inputs and callback, so the caller's may go away at once.
GameLook::GameLook(LookInputs inputs, Deliver deliver)
    : thread_([inputs = std::move(inputs), deliver = std::move(deliver)] {
        deliver(FindDataFolders(inputs));
      }) {}

// Blocks until the callback has returned, so the callback must neither destroy this object nor
// wait for the thread destroying it.
GameLook::~GameLook() {
  if (thread_.joinable())
    thread_.join();
}

}  // namespace kestrova::window
