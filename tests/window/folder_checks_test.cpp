// What the window checks of the data folder at start-up: what an import needs and the folder
// lacks, which one sentence names (its words are in tests/engine/sentences_test.cpp).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "demo_data_folder.h"
#include "folder_checks.h"
#include "layout.h"
#include "test_support.h"

namespace kestrova::window {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

using testing::LayOutDemo;

TEST(DataFolderTest, AGameDataFolderLacksNothing) {
  TempFolder data;
  LayOutDemo(data.path());
  EXPECT_TRUE(MissingForImport(data.path(), kDefaultBallId).empty());
  // Names are found without regard to case.
  fs::rename(data / "Qubrin", data / "QUBRIN");
  fs::rename(data / "velmora.fsh", data / "Velmora.FSH");
  EXPECT_TRUE(MissingForImport(data.path(), kDefaultBallId).empty());
}

TEST(DataFolderTest, WhatIsMissingIsNamedOnce) {
  const struct {
    const char* name;
    std::vector<fs::path> removed;
    std::vector<fs::path> missing;
    std::vector<fs::path> folders = {};  // made where a file was removed
  } cases[] = {
      {"an empty folder",
       {"Qubrin", "velmora.fsh", "fshtoolVM.exe", "fifaFS.exe"},
       {"Qubrin", "velmora.fsh", "fshtoolVM.exe", "fifaFS.exe"}},
      {"the template", {"velmora.fsh"}, {"velmora.fsh"}},
      {"the archive tool", {"fifaFS.exe"}, {"fifaFS.exe"}},
      {"a model file",
       {ModelSourcePath(PerIdFile::BallHud)},
       {ModelSourcePath(PerIdFile::BallHud)}},
      {"the ID's script", {"pilka5.txt"}, {"pilka5.txt"}},
      {"a folder in place of the template", {"velmora.fsh"}, {"velmora.fsh"}, {"velmora.fsh"}},
      {"the model folder and the FSH tool",
       {ModelFolder(), "fshtoolVM.exe"},
       {ModelFolder(), "fshtoolVM.exe"}},
  };
  for (const auto& c : cases) {
    TempFolder data;
    LayOutDemo(data.path());
    for (const fs::path& removed : c.removed)
      fs::remove_all(data / removed);
    for (const fs::path& folder : c.folders)
      fs::create_directories(data / folder);
    EXPECT_EQ(MissingForImport(data.path(), kDefaultBallId), c.missing) << c.name;
  }
}

}  // namespace
}  // namespace kestrova::window
