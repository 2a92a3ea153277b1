// The window program's look for the game: what the folder chooser does with what the look found,
// its texts, the look on a thread of its own, and the main window's first status line.

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <string>
#include <thread>

#include "demo_data_folder.h"
#include "game_look.h"
#include "main_window.h"
#include "test_support.h"
#include "text.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(GameLookTest, TheChooserOpensOneFolderFoundOffersSeveralAndSaysWhereItLooked) {
  const FoundFolder wine{"/home/ana/.wine/drive_c/Program Files/EA SPORTS/FIFA 2005",
                         "wine prefix ~/.wine"};
  const FoundFolder lutris{"/home/ana/Games/fifa/drive_c/FIFA 2005/Data", "lutris fifa"};
  const struct {
    std::string name;
    std::vector<FoundFolder> found;
    bool ask;
    bool opensAtOnce;
    std::string sentence;
  } cases[] = {
      {"none found",
       {},
       false,
       false,
       "The game's data folder was not found in " + PlacesLookedIn() +
           ": choose it with Other folder..."},
      {"one found", {wine}, false, true, ""},
      {"one found while the user chose another way",
       {wine},
       true,
       false,
       "The game's data folder was found here: open it, or choose another with Other folder..."},
      {"two found",
       {wine, lutris},
       false,
       false,
       "The game's data folder was found in 2 places: pick the one to open, or choose another "
       "with Other folder..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataFolderLook look;
    look.dataFolders = c.found;
    // Of these cases only a single folder with ask false opens at once. The same folder with ask
    // true is offered instead, and two folders are offered even though ask is false.
    const ChooserAfterLook after = AfterLook(look, c.ask);
    EXPECT_EQ(after.openAtOnce.has_value(), c.opensAtOnce);
    if (c.opensAtOnce) {
      EXPECT_EQ(after.openAtOnce->folder, wine.folder);
      // A folder is either opened or offered, not both, so the chooser has nothing left to list
      // here.
      EXPECT_TRUE(after.offered.empty());
    } else {
      // Guards the indexing below. The folders must also keep the order in which the look found
      // them.
      ASSERT_EQ(after.offered.size(), c.found.size());
      for (size_t i = 0; i < c.found.size(); ++i)
        EXPECT_EQ(after.offered[i].folder, c.found[i].folder);
    }
    EXPECT_EQ(after.sentence, c.sentence);
  }
  EXPECT_EQ(ChooserItemText(lutris), Utf8FromPath(lutris.folder) + " (lutris fifa)");
  EXPECT_EQ(OpenedFoundFolderText(wine), "Opened the game's data folder " + Quoted(wine.folder) +
                                             ", found by looking (wine prefix ~/.wine).");
  EXPECT_EQ(LookingForTheGameText(), "Looking for the game...");
  EXPECT_EQ(OtherFolderCaption(), "Other folder...");
}

TEST(GameLookTest, TheLookRunsOnAThreadOfItsOwnAndDeliversWhatItFound) {
  KESTROVA_SKIP_ON_WINDOWS("the made home's Wine prefix is looked in on Linux only");
  TempFolder home;
  const fs::path prefix = home / ".wine";
  // A Wine prefix keeps its drive links in dosdevices. It stays empty here, and the game under
  // drive_c has to be found all the same.
  fs::create_directories(prefix / "dosdevices");
  const fs::path data = prefix / "drive_c" / "Program Files" / "EA SPORTS" / "FIFA 2005";
  // Nothing else here makes drive_c or the folders below it, so WriteFile has to create them.
  testing::WriteFile(data / "velmora.fsh", "SHPI");
  LookInputs inputs;
  inputs.home = home.path();

  // Carries the result from the look's thread to this one. It is declared outside the block
  // because the callback refers to it and may run when the block is being left.
  std::promise<std::pair<std::thread::id, DataFolderLook>> delivered;
  {
    // The look goes out of scope right after it is made, perhaps before its thread is done. The
    // result must be delivered even so: the promise stays alive, so without a delivery get() below
    // would wait without end.
    GameLook look(inputs, [&](DataFolderLook found) {
      // The thread id is taken inside the callback, as that is the thread in question. A promise
      // takes one value, so a second delivery would throw.
      delivered.set_value({std::this_thread::get_id(), std::move(found)});
    });
  }
  auto [thread, found] = delivered.get_future().get();
  EXPECT_NE(thread, std::this_thread::get_id());
  ASSERT_EQ(found.dataFolders.size(), 1u);
  // The look reports a resolved path. Without canonical the comparison would fail wherever the
  // temporary folder is reached through a symbolic link.
  EXPECT_EQ(found.dataFolders.front().folder, fs::canonical(data));
  EXPECT_EQ(found.dataFolders.front().how, "wine prefix ~/.wine");
}

TEST(GameLookTest, TheFirstStatusLineLeadsWithTheFolderFoundUntilTheSelectorChanges) {
  TempFolder data;
  testing::LayOutDemo(data.path());
  MainWindowRules rules(data.path());
  const std::string idle = rules.status();
  const std::string note = OpenedFoundFolderText({data.path(), "wine prefix ~/.wine"});
  rules.ShowStartNote(note);
  // The note goes before the ordinary line, with a space between them only when that line has
  // text.
  EXPECT_EQ(rules.status(), note + (idle.empty() ? "" : " " + idle));
  rules.Activated("*.bmp", ".\\Qubrin\\", "");
  // Activation looks at the folder again but must leave the note in place.
  EXPECT_TRUE(rules.status().starts_with(note)) << rules.status();
  // Another ID ends the note. The search covers the whole line, so the note may not have moved
  // further along it either.
  rules.SelectorChanged("7");
  EXPECT_EQ(rules.status().find(note), std::string::npos) << rules.status();
}

}  // namespace
}  // namespace kestrova::window
