// kestrova-cli where and --data-dir auto on Windows: the game's registry key written with
// reg.exe in each view and in HKCU, the default folder's VirtualStore copy and the program's
// own folder, each pointing at a made folder. The key is this machine's (under Wine, the test
// prefix's); its tests hold a resource lock of their own and put the key back as they found it.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "cli_run.h"
#include "scoped_env.h"
#include "test_support.h"
#include "text.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::RunProcess;
using testing::ScopedEnv;
using testing::TempFolder;
using testing::WriteFile;

constexpr std::string_view kCdKey = "KQ7W-93XT-PL2M-8RZD-4VHN";
constexpr std::string_view kKey = "Software\\Electronic Arts\\EA Sports\\FIFA 2005";

ProcessResult Reg(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"C:\\windows\\system32\\reg.exe"};
  command.insert(command.end(), args.begin(), args.end());
  return RunProcess(command);
}

// The game's key in HKLM (both views) and HKCU, gone at the start and at the end.
class GameKeys {
 public:
  GameKeys() { Remove(); }
  ~GameKeys() { Remove(); }
  GameKeys(const GameKeys&) = delete;
  GameKeys& operator=(const GameKeys&) = delete;

  // Writes the value `name` = `data` into the key of `root` ("HKLM", "HKCU") in `view`
  // ("/reg:32", "/reg:64", or empty), beside the CD key.
  static void Write(std::string_view root, std::string_view view, std::string_view name,
                    std::string_view data) {
    for (const auto& [valueName, valueData] :
         {std::pair<std::string, std::string>{"ergc", std::string(kCdKey)},
          {std::string(name), std::string(data)}}) {
      if (valueName.empty())
        continue;
      std::vector<std::string> args = {
          "add", std::string(root) + "\\" + std::string(kKey), "/v", valueName, "/d", valueData,
          "/f"};
      if (!view.empty())
        args.emplace_back(view);
      const ProcessResult added = Reg(args);
      ASSERT_EQ(added.exitCode, 0) << added.out << added.err;
    }
  }

 private:
  static void Remove() {
    for (const char* view : {"/reg:32", "/reg:64"})
      Reg({"delete", "HKLM\\" + std::string(kKey), "/f", view});
    Reg({"delete", "HKCU\\" + std::string(kKey), "/f"});
  }
};

fs::path LayGameData(const fs::path& folder) {
  WriteFile(folder / "velmora.fsh", "SHPI");
  WriteFile(folder / "fshtoolVM.exe", "MZ");
  WriteFile(folder / "fifaFS.exe", "MZ");
  return folder;
}

std::string Shown(const fs::path& folder) {
  return Utf8FromPath(fs::absolute(folder).lexically_normal());
}

void ExpectNoCdKey(const ProcessResult& result) {
  EXPECT_EQ(result.out.find(kCdKey), std::string::npos) << result.out;
  EXPECT_EQ(result.err.find(kCdKey), std::string::npos) << result.err;
}

// The default folders of a made machine: Program Files folders and LOCALAPPDATA that hold
// nothing of the game unless a case puts it there.
struct MadeMachine {
  TempFolder root;
  ScopedEnv programFiles86{"ProgramFiles(x86)", Utf8FromPath(root / "Program Files (x86)")};
  ScopedEnv programFiles{"ProgramFiles", Utf8FromPath(root / "Program Files")};
  ScopedEnv programW6432{"ProgramW6432", Utf8FromPath(root / "Program Files")};
  ScopedEnv localAppData{"LOCALAPPDATA", Utf8FromPath(root / "Local")};
};

TEST(CliWhereWindows, FindsTheGameThroughEachRegistryKeyAndDefaultFolder) {
  struct Case {
    std::string name;
    std::string root;   // the key's root, empty for none
    std::string view;   // reg.exe's view
    std::string value;  // the value's name
    std::string how;
    bool virtualStore;  // the game's data in the VirtualStore copy of the default folder
  };
  const Case cases[] = {
      {"HKLM, the 32-bit view", "HKLM", "/reg:32", "Install Dir", "registry", false},
      {"HKLM, the 64-bit view", "HKLM", "/reg:64", "InstallDir", "registry", false},
      {"HKCU", "HKCU", "", "Install Dir", "registry", false},
      {"the default folder's VirtualStore copy", "", "", "", "virtual store", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameKeys keys;
    MadeMachine machine;
    fs::path install = machine.root / "Games" / "FIFA 2005";
    if (c.virtualStore) {
      install = machine.root / "Program Files (x86)" / "EA SPORTS" / "FIFA 2005";
      fs::create_directories(install);
      install = machine.root / "Local" / "VirtualStore" /
                fs::absolute(install).lexically_normal().relative_path();
    }
    const fs::path data = LayGameData(install / "Data");
    if (!c.root.empty())
      GameKeys::Write(c.root, c.view, c.value, Utf8FromPath(install));

    const ProcessResult where = testing::RunCliWith({"where"});
    EXPECT_EQ(where.exitCode, 0) << where.err;
    EXPECT_EQ(where.out, Shown(data) + "\t" + c.how + "\n");
    ExpectNoCdKey(where);
    const ProcessResult verbose = testing::RunCliWith({"where", "--verbose"});
    EXPECT_EQ(verbose.out, where.out);
    ExpectNoCdKey(verbose);
  }
}

TEST(CliWhereWindows, AKeyWithoutTheValueOrAValuePointingNowhereFindsNothing) {
  struct Case {
    std::string name;
    std::string value;  // "Install Dir"'s data, empty for none
    std::string inVerbose;
  };
  const Case cases[] = {
      {"a key without the value", "", "no value 'Install Dir' in it"},
      {"a value pointing nowhere", "C:\\no such folder\\FIFA 2005",
       "skipped: there is no such folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameKeys keys;
    MadeMachine machine;
    GameKeys::Write("HKLM", "/reg:32", c.value.empty() ? "" : "Install Dir", c.value);

    const ProcessResult verbose = testing::RunCliWith({"where", "--verbose"});
    EXPECT_EQ(verbose.exitCode, 1);
    EXPECT_EQ(verbose.out, "");
    EXPECT_NE(verbose.err.find(c.inVerbose), std::string::npos) << verbose.err;
    ExpectNoCdKey(verbose);
    const ProcessResult automatic = testing::RunCliWith({"--data-dir", "auto", "list"});
    EXPECT_EQ(automatic.exitCode, 1);
    ExpectNoCdKey(automatic);
  }
}

TEST(CliWhereWindows, TheProgramsOwnFolderAndSeveralFolders) {
  GameKeys keys;
  MadeMachine machine;
  const fs::path own = LayGameData(machine.root / "own");
  WriteFile(own / "Qubrin" / "red star.bmp", "BM");
  fs::copy_file(KESTROVA_CLI, own / "kestrova-cli.exe");
  const std::string program = Utf8FromPath(own / "kestrova-cli.exe");

  const ProcessResult alone = RunProcess({program, "--data-dir", "auto", "list"});
  EXPECT_EQ(alone.exitCode, 0) << alone.err;
  EXPECT_EQ(alone.out, "red star\n");

  const fs::path registered = LayGameData(machine.root / "Games" / "FIFA 2005");
  GameKeys::Write("HKLM", "/reg:32", "Install Dir", Utf8FromPath(registered));
  const ProcessResult where = RunProcess({program, "where"});
  EXPECT_EQ(where.exitCode, 0) << where.err;
  const std::string lines = Shown(registered) + "\tregistry\n" + Shown(own) + "\tprogram folder\n";
  EXPECT_EQ(where.out, lines);
  const ProcessResult several = RunProcess({program, "--data-dir", "auto", "list"});
  EXPECT_EQ(several.exitCode, 2);
  EXPECT_NE(several.err.find(lines), std::string::npos) << several.err;
  ExpectNoCdKey(several);
}

}  // namespace
}  // namespace kestrova
