// What the window checks of the data folder at start-up: the one sentence that names what an
// import needs and the folder lacks.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo_data_folder.h"
#include "folder_checks.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using testing::LayOutDemo;

TEST(DataFolderTest, AGameDataFolderLacksNothing) {
  TempFolder data;
  LayOutDemo(data.path());
  EXPECT_EQ(MissingForImport(data.path(), kDefaultBallId), std::nullopt);
  // Names are found without regard to case.
  fs::rename(data / "Qubrin", data / "QUBRIN");
  fs::rename(data / "velmora.fsh", data / "Velmora.FSH");
  EXPECT_EQ(MissingForImport(data.path(), kDefaultBallId), std::nullopt);
}

TEST(DataFolderTest, OneSentenceNamesWhatIsMissing) {
  const struct {
    const char* name;
    std::vector<fs::path> removed;
    std::string sentence;
    std::vector<fs::path> folders = {};  // made where a file was removed
  } cases[] = {
      {"an empty folder",
       {"Qubrin", "velmora.fsh", "fshtoolVM.exe", "fifaFS.exe"},
       "This folder is not a game data folder ready for import: 'Qubrin', 'velmora.fsh', "
       "'fshtoolVM.exe' and 'fifaFS.exe' are missing."},
      {"the template",
       {"velmora.fsh"},
       "This folder is not a game data folder ready for import: 'velmora.fsh' is missing."},
      {"the archive tool",
       {"fifaFS.exe"},
       "This folder is not a game data folder ready for import: 'fifaFS.exe' is missing."},
      {"a model file",
       {ModelSourcePath(PerIdFile::BallHud)},
       "This folder is not a game data folder ready for import: " +
           Quoted(ModelSourcePath(PerIdFile::BallHud)) + " is missing."},
      {"the ID's script",
       {"pilka5.txt"},
       "This folder is not a game data folder ready for import: 'pilka5.txt' is missing."},
      {"a folder in place of the template",
       {"velmora.fsh"},
       "This folder is not a game data folder ready for import: 'velmora.fsh' is missing.",
       {"velmora.fsh"}},
      {"the model folder and the FSH tool",
       {ModelFolder(), "fshtoolVM.exe"},
       "This folder is not a game data folder ready for import: " + Quoted(ModelFolder()) +
           " and 'fshtoolVM.exe' are missing."},
  };
  for (const auto& c : cases) {
    TempFolder data;
    LayOutDemo(data.path());
    for (const fs::path& removed : c.removed)
      fs::remove_all(data / removed);
    for (const fs::path& folder : c.folders)
      fs::create_directories(data / folder);
    EXPECT_EQ(MissingForImport(data.path(), kDefaultBallId).value_or("nothing"), c.sentence)
        << c.name;
  }
}

}  // namespace
}  // namespace kestrova::window
