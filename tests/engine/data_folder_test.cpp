// The data folder as a value: what an import and a restore need of it and it lacks.

#include "data_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "demo_data_folder.h"
#include "layout.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using What = ImportLack::What;

// An ImportLack without its full path, which changes with the temporary folder, so the tables can
// list expected lacks by relative path. The defaulted == lets EXPECT_EQ compare whole vectors,
// order included.
struct Lacked {
  What what;
  fs::path relative;
  std::optional<NotAFile> notAFile;
  bool operator==(const Lacked&) const = default;
};

std::vector<Lacked> LackedOf(const std::vector<ImportLack>& lacking) {
  std::vector<Lacked> lacked;
  for (const ImportLack& lack : lacking)
    lacked.push_back({lack.what, lack.relative, lack.notAFile});
  return lacked;
}

// GoogleTest finds this by its name and argument type and uses it when a comparison fails; -1
// stands for a lack with no NotAFile reason.
void PrintTo(const Lacked& lack, std::ostream* out) {
  *out << int(lack.what) << " " << lack.relative << " "
       << (lack.notAFile ? int(*lack.notAFile) : -1);
}

TEST(DataFolderTest, AGameDataFolderLacksNothingWhateverTheCaseOfItsNames) {
  TempFolder data;
  testing::LayOutDemo(data.path());
  EXPECT_EQ(LackedOf(DataFolder(data.path()).LackingForImport("7")), std::vector<Lacked>{});
  // Only the case of the letters changes, for a folder, the template and the script; the lookups
  // still have to find them.
  fs::rename(data / "Qubrin", data / "QUBRIN");
  fs::rename(data / "velmora.fsh", data / "Velmora.FSH");
  fs::rename(data / "pilka7.txt", data / "PILKA7.TXT");
  const DataFolder folder(data.path());
  EXPECT_EQ(LackedOf(folder.LackingForImport("7")), std::vector<Lacked>{});
  EXPECT_EQ(LackedOf(folder.LackingForRestore("7")), std::vector<Lacked>{});
}

// Each case starts from a complete demo folder, takes things away and compares both lists exactly.
// An import reports model files, then the template, the FSH tool, the archive tool and the script;
// a restore reports only the last two. Removing Qubrin takes its backup folder along, yet the
// restore list names no backup.
TEST(DataFolderTest, WhatAnImportAndARestoreLackInTheirOrder) {
  const fs::path model58 = ModelSourcePath(PerIdFile::Model58);
  const fs::path ballHud = ModelSourcePath(PerIdFile::BallHud);
  const fs::path model84 = ModelSourcePath(PerIdFile::Model8428955078125);
  const struct {
    const char* name;
    std::vector<fs::path> removed;
    std::vector<fs::path> folders;  // made where a file was
    std::vector<Lacked> import;
    std::vector<Lacked> restore;
  } cases[] = {
      {"the script",
       {"pilka7.txt"},
       {},
       {{What::Script, "pilka7.txt", NotAFile::Nothing}},
       {{What::Script, "pilka7.txt", NotAFile::Nothing}}},
      {"a folder for the template",
       {"velmora.fsh"},
       {"velmora.fsh"},
       {{What::TemplateArchive, "velmora.fsh", NotAFile::Folder}},
       {}},
      {"the model folder and the archive tool",
       {ModelFolder(), "fifaFS.exe"},
       {},
       {{What::ModelFile, model58, NotAFile::Nothing},
        {What::ModelFile, ballHud, NotAFile::Nothing},
        {What::ModelFile, model84, NotAFile::Nothing},
        {What::ArchiveTool, "fifaFS.exe", std::nullopt}},
       {{What::ArchiveTool, "fifaFS.exe", std::nullopt}}},
      {"everything",
       {"Qubrin", "velmora.fsh", "fshtoolVM.exe", "fifaFS.exe", "pilka7.txt"},
       {},
       {{What::ModelFile, model58, NotAFile::Nothing},
        {What::ModelFile, ballHud, NotAFile::Nothing},
        {What::ModelFile, model84, NotAFile::Nothing},
        {What::TemplateArchive, "velmora.fsh", NotAFile::Nothing},
        {What::FshTool, "fshtoolVM.exe", std::nullopt},
        {What::ArchiveTool, "fifaFS.exe", std::nullopt},
        {What::Script, "pilka7.txt", NotAFile::Nothing}},
       {{What::ArchiveTool, "fifaFS.exe", std::nullopt},
        {What::Script, "pilka7.txt", NotAFile::Nothing}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder data;
    testing::LayOutDemo(data.path());
    for (const fs::path& removed : c.removed)
      fs::remove_all(data / removed);
    // Comes after the removal, as a folder cannot be made while a file has its name; velmora.fsh
    // is then reported as Folder instead of Nothing.
    for (const fs::path& folder : c.folders)
      fs::create_directories(data / folder);
    const DataFolder folder(data.path());
    EXPECT_EQ(LackedOf(folder.LackingForImport("7")), c.import);
    EXPECT_EQ(LackedOf(folder.LackingForRestore("7")), c.restore);
    for (const ImportLack& lack : folder.LackingForImport("7")) {
      // Missing tools carry no NotAFile reason in the table above, so only model files, template
      // and script have their full path checked here.
      if (lack.notAFile) {
        EXPECT_EQ(lack.path, folder.At(lack.relative)) << lack.relative;
      }
    }
  }
}

TEST(DataFolderTest, AFolderThatCannotBeTheDataFolderIsNamed) {
  TempFolder root;
  testing::WriteFile(root / "notes.txt", "text\n");
  using What = FolderProblem::What;
  // A folder holding only notes.txt gives no problem: this asks whether the folder is there and is
  // a folder, not what it lacks.
  EXPECT_EQ(DataFolder(root.path()).Problem(), std::nullopt);
  EXPECT_EQ(DataFolder(root / "none").Problem(), (FolderProblem{What::Missing, root / "none"}));
  EXPECT_EQ(DataFolder(root / "notes.txt").Problem(),
            (FolderProblem{What::NotAFolder, root / "notes.txt"}));
}

}  // namespace
}  // namespace kestrova
