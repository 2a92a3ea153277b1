// kestrova-cli where and --data-dir auto on Linux: made home folders with Wine prefixes laid out
// as Wine, Lutris, Bottles, Steam's Proton, PlayOnLinux and Heroic lay them out, the program run
// as a real process with that home and nothing else in its environment.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_run.h"
#include "cli_sentences.h"
#include "test_support.h"
#include "text.h"
#include "unprivileged.h"

namespace kestrova {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;
using testing::TempFolder;
using testing::WriteFile;

// The game's CD key, which lies in the same registry key as its install folder: it must never
// be printed.
constexpr std::string_view kCdKey = "KQ7W-93XT-PL2M-8RZD-4VHN";

// Both key constants hold each backslash doubled, as in the file, so they go into SystemReg as
// they are. Passing them through Escaped would double them again. This one is where a win64 prefix
// keeps the keys of 32-bit programs.
constexpr std::string_view kWow64Key =
    "Software\\\\Wow6432Node\\\\Electronic Arts\\\\EA Sports\\\\FIFA 2005";
// The same key in a win32 prefix, which has no Wow6432Node branch.
constexpr std::string_view kKey = "Software\\\\Electronic Arts\\\\EA Sports\\\\FIFA 2005";

// A Windows path as system.reg writes it: each backslash doubled.
std::string Escaped(std::string_view text) {
  // `C:\Games` becomes `C:\\Games`. Text without a backslash, such as a path with forward slashes,
  // comes back unchanged.
  std::string escaped;
  for (const char c : text) {
    escaped += c;
    if (c == '\\')
      escaped += '\\';
  }
  return escaped;
}

// A system.reg as Wine writes it, with the game's key (`key`, escaped) holding `values` (lines
// "\"name\"=..." as written) and the CD key, between other keys.
std::string SystemReg(std::string_view arch, std::string_view key,
                      const std::vector<std::string>& values) {
  // The unrelated key that follows the header means a reader has to search for the game's key and
  // can't take the first one.
  std::string text =
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=" + std::string(arch) +
      "\n\n[Software\\\\Classes\\\\.txt] 1700000000\n#time=1da0c6f5a3b4e2c\n@=\"txtfile\"\n\n";
  // The number after the bracket and the `#time` line are part of what a reader must step over
  // before it comes to the values.
  text += "[" + std::string(key) + "] 1700000001\n#time=1da0c6f5a3b4e2d\n";
  // The CD key is written in three shapes: a plain value before `values`, a `str(2)` value after
  // them, and the default value of a subkey. A reader that reports neighbouring lines or takes the
  // wrong key would bring one of them into its output, where ExpectNoCdKey looks for it.
  text += "\"ergc\"=\"" + std::string(kCdKey) + "\"\n";
  for (const std::string& value : values)
    text += value + "\n";
  text += "\"CD Key\"=str(2):\"" + std::string(kCdKey) + "\"\n";
  // This subkey's name starts with the game's whole key, so comparing only the start of a key name
  // would match it as well.
  text += "\n[" + std::string(key) + "\\\\ergc] 1700000001\n@=\"" + std::string(kCdKey) + "\"\n";
  text += "\n[Software\\\\Wine\\\\Drives] 1700000002\n\"d:\"=\"cdrom\"\n";
  return text;
}

// Takes the path with single backslashes and does the doubling itself: "Install Dir" and
// `C:\Games` give `"Install Dir"="C:\\Games"`. The name is not escaped.
std::string InstallDirValue(std::string_view name, std::string_view windowsPath) {
  return "\"" + std::string(name) + "\"=\"" + Escaped(windowsPath) + "\"";
}

// A prefix as wineboot leaves it: drive_c, dosdevices/c: linked to it, and `systemReg` when it
// is not empty.
void LayPrefix(const fs::path& prefix, const std::string& systemReg = {}) {
  fs::create_directories(prefix / "drive_c" / "windows");
  fs::create_directories(prefix / "dosdevices");
  // A relative link target is resolved from the folder that holds the link, so `../drive_c` means
  // the prefix's own drive_c wherever the prefix lies.
  fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
  // Drive Z: is the root of the file system and so leads out of the prefix. The case of a value on
  // such a drive depends on this link.
  fs::create_symlink("/", prefix / "dosdevices" / "z:");
  // An empty `systemReg` leaves no file at all, not an empty one. Such a prefix can only give the
  // game away through its default folder.
  if (!systemReg.empty())
    WriteFile(prefix / "system.reg", systemReg);
}

// Only builds the path and creates nothing. A case that wants the folder to exist has to lay it,
// and the cases about missing installs rely on that.
fs::path DefaultInstall(const fs::path& prefix, std::string_view programFiles = "Program Files") {
  return prefix / "drive_c" / programFiles / "EA SPORTS" / "FIFA 2005";
}

// Game data as a data folder holds it: the template and the two tools.
fs::path LayGameData(const fs::path& folder) {
  // Hands its argument back so that a case can lay the folder and keep its path in one expression.
  // The contents are just short markers, not working files.
  WriteFile(folder / "velmora.fsh", "SHPI");
  WriteFile(folder / "fshtoolVM.exe", "MZ");
  WriteFile(folder / "fifaFS.exe", "MZ");
  return folder;
}

// The folder must already exist, because fs::canonical throws on a missing path, so call this
// after LayGameData. Links are resolved, so the expected line holds the real path even if the
// temporary folder is reached through a link.
std::string FoundLine(const fs::path& folder, std::string_view how) {
  return Utf8FromPath(fs::canonical(folder)) + "\t" + std::string(how) + "\n";
}

// kestrova-cli with `args` and an environment of HOME=`home` and `environment` alone, started
// through the words `before`.
ProcessResult RunWithHome(const fs::path& home, const std::vector<std::string>& args,
                          const std::vector<std::string>& environment = {},
                          const std::vector<std::string>& before = {}) {
  // The order of the words matters: `before`, then env with its options, then the NAME=value
  // words, then the program and its arguments. With WINEPREFIX set this gives `/usr/bin/env -i
  // HOME=... WINEPREFIX=... <program> where`.
  std::vector<std::string> command = before;
  // `-i` starts from an empty environment. Without it a WINEPREFIX or similar variable of whoever
  // runs the tests could lead the program to real prefixes.
  for (const std::string& word :
       {std::string("/usr/bin/env"), std::string("-i"), "HOME=" + Utf8FromPath(home)})
    command.push_back(word);
  command.insert(command.end(), environment.begin(), environment.end());
  // env takes the first word that is not an assignment as the command, so each variable has to
  // come before this one.
  command.push_back(KESTROVA_CLI);
  command.insert(command.end(), args.begin(), args.end());
  return testing::RunProcess(command);
}

void ExpectNoCdKey(const ProcessResult& result, std::string_view what) {
  EXPECT_EQ(result.out.find(kCdKey), std::string::npos) << what << ": " << result.out;
  EXPECT_EQ(result.err.find(kCdKey), std::string::npos) << what << ": " << result.err;
}

// A made home folder and a folder beside it for what lies outside the home.
struct Homes {
  TempFolder home;
  TempFolder outside;
};

// One row of the table below. `layOut` both creates the folders and returns the expected output,
// so the expected lines are built from the very paths it laid.
struct Layout {
  std::string name;
  // Lays the case out; gives the lines `where` prints and the environment beyond HOME.
  std::function<std::string(const Homes&, std::vector<std::string>* environment)> layOut;
  // Expected of `where` with and without --verbose: 0 when at least one line is printed, 1 when
  // there is none. The exit code of `--data-dir auto` is worked out separately from the number of
  // lines.
  int exitCode;
  std::string inVerbose;  // a part of what --verbose says
};

// Each row gets a fresh home and three runs of the program on it: `where`, `where --verbose` and
// `--data-dir auto list`. To add a case, add a row; the loop at the end holds all the checks.
TEST(CliWhere, FindsExactlyTheDataFoldersOfEachMadeHome) {
  const Layout layouts[] = {
      {"~/.wine, win64: the Wow6432Node key, a data folder one level down",
       [](const Homes& h, std::vector<std::string>*) {
         const fs::path prefix = h.home / ".wine";
         LayPrefix(prefix,
                   SystemReg("win64", kWow64Key,
                             {InstallDirValue("Install Dir",
                                              "C:\\Program Files (x86)\\EA SPORTS\\FIFA 2005")}));
         // The registry names the install folder, but the expected line names the Data folder
         // inside it, where the game data lies.
         const fs::path data = LayGameData(DefaultInstall(prefix, "Program Files (x86)") / "Data");
         return FoundLine(data, "wine prefix ~/.wine");
       },
       0, "the install folder 'C:\\Program Files (x86)\\EA SPORTS\\FIFA 2005'"},
      {"$WINEPREFIX, win32: the plain key, InstallDir in other case, C: through dosdevices",
       [](const Homes& h, std::vector<std::string>* environment) {
         // The prefix lies outside the home, so only the WINEPREFIX variable set below leads to
         // it.
         const fs::path prefix = h.outside / "wine32";
         // Laid by hand because LayPrefix would name the link `c:`, and this case needs it in
         // upper case.
         fs::create_directories(prefix / "dosdevices");
         fs::create_directories(prefix / "drive_c" / "Games" / "Fifa 2005");
         fs::create_symlink("../drive_c", prefix / "dosdevices" / "C:");
         // The value name, the drive letter and the folder names all differ in case from what is
         // on disk: `c:\GAMES\FIFA 2005\` has to reach `drive_c/Games/Fifa 2005`. On a
         // case-sensitive file system that takes a comparison of names at each step. The closing
         // backslash must do no harm either.
         WriteFile(
             prefix / "system.reg",
             SystemReg("win32", kKey, {InstallDirValue("installdir", "c:\\GAMES\\FIFA 2005\\")}));
         const fs::path data = LayGameData(prefix / "drive_c" / "Games" / "Fifa 2005");
         environment->push_back("WINEPREFIX=" + Utf8FromPath(prefix));
         // A prefix outside the home is shown by its full path, while one inside it is shortened
         // to `~/.wine`.
         return FoundLine(data, "wine prefix " + Utf8FromPath(prefix));
       },
       0, "the install folder 'c:\\GAMES\\FIFA 2005\\'"},
      {"Lutris: the prefix of a game file, the default folder, two levels down",
       [](const Homes& h, std::vector<std::string>*) {
         const fs::path prefix = h.home / "Games" / "fifa-2005";
         // The key is there but has no install value, so the game has to be found through the
         // default folder.
         LayPrefix(prefix, SystemReg("win64", kWow64Key, {}));
         // `prefix` is quoted and `exe` is not. The prefix also lies in ~/Games, where a later
         // test has a prefix found without any game file, yet only one line is expected here.
         WriteFile(h.home / ".config/lutris/games/fifa-2005-1700000000.yml",
                   "game:\n  exe: " + Utf8FromPath(prefix) +
                       "/drive_c/Program Files/EA SPORTS/FIFA 2005/fifa2005.exe\n  prefix: '" +
                       Utf8FromPath(prefix) +
                       "'\ngame_slug: fifa-2005\nname: FIFA 2005\nrunner: wine\n");
         const fs::path data = LayGameData(DefaultInstall(prefix) / "Game" / "Data");
         return FoundLine(data, "lutris fifa-2005");
       },
       0, "(lutris fifa-2005)"},
      {"Bottles and its Flatpak copy: one data folder each",
       [](const Homes& h, std::vector<std::string>*) {
         const fs::path bottle = h.home / ".local/share/bottles/bottles/FIFA";
         LayPrefix(bottle,
                   SystemReg("win64", kWow64Key,
                             {InstallDirValue("Install Dir",
                                              "C:\\Program Files (x86)\\EA SPORTS\\FIFA 2005")}));
         const fs::path flatpak =
             h.home / ".var/app/com.usebottles.bottles/data/bottles/bottles/Sports";
         // No system.reg here, so the first bottle is found through the registry and this one
         // through its default folder.
         LayPrefix(flatpak);
         const fs::path one = LayGameData(DefaultInstall(bottle, "Program Files (x86)"));
         const fs::path two = LayGameData(DefaultInstall(flatpak) / "Data");
         // The order is part of the expectation, since the output is compared whole. Two lines
         // also mean that `--data-dir auto` must end with 2.
         return FoundLine(one, "bottles FIFA") + FoundLine(two, "bottles Sports");
       },
       0, "(bottles Sports)"},
      {"Proton: compatdata of the Steam root and of a library that libraryfolders.vdf names",
       [](const Homes& h, std::vector<std::string>*) {
         const fs::path steam = h.home / ".local/share/Steam";
         const fs::path library = h.outside / "SteamLibrary";
         fs::create_directories(h.home / ".steam");
         // The link is made before its target exists, which create_symlink allows; the next write
         // creates the target. The Steam root can now be reached through both paths, and entry "0"
         // of the library file names it once more, but its game may be printed only once.
         fs::create_symlink(steam, h.home / ".steam" / "steam");
         WriteFile(steam / "steamapps/libraryfolders.vdf",
                   "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + Utf8FromPath(steam) +
                       "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + Utf8FromPath(library) +
                       "\"\n\t\t\"apps\"\n\t\t{\n\t\t\t\"7654321\"\t\t\"1\"\n\t\t}\n\t}\n}\n");
         const fs::path first = steam / "steamapps/compatdata/2431234567/pfx";
         LayPrefix(first,
                   SystemReg("win64", kWow64Key,
                             {InstallDirValue("Install Dir",
                                              "C:\\Program Files (x86)\\EA SPORTS\\FIFA 2005")}));
         // This library lies outside the home, so entry "1" of libraryfolders.vdf is the only
         // thing that points to it.
         const fs::path second = library / "steamapps/compatdata/7654321/pfx";
         LayPrefix(second);
         const fs::path one = LayGameData(DefaultInstall(first, "Program Files (x86)"));
         const fs::path two = LayGameData(DefaultInstall(second));
         return FoundLine(one, "proton 2431234567") + FoundLine(two, "proton 7654321");
       },
       0, "the Steam library"},
      {"PlayOnLinux and Heroic",
       [](const Homes& h, std::vector<std::string>*) {
         const fs::path pol = h.home / ".PlayOnLinux/wineprefix/FIFA2005";
         const fs::path heroic = h.home / "Games/Heroic/Prefixes/FIFA 2005";
         LayPrefix(pol, SystemReg("win32", kKey,
                                  {InstallDirValue("Install Dir",
                                                   "C:\\Program Files\\EA SPORTS\\FIFA 2005")}));
         LayPrefix(heroic);
         const fs::path one = LayGameData(DefaultInstall(pol));
         const fs::path two = LayGameData(DefaultInstall(heroic));
         return FoundLine(one, "playonlinux FIFA2005") + FoundLine(two, "heroic FIFA 2005");
       },
       0, "(heroic FIFA 2005)"},
      {"a key without the value, and no default folder",
       [](const Homes& h, std::vector<std::string>*) {
         LayPrefix(h.home / ".wine", SystemReg("win64", kWow64Key, {}));
         return std::string();
       },
       1, "no install folder of the game in it"},
      {"a value that points nowhere",
       [](const Homes& h, std::vector<std::string>*) {
         LayPrefix(h.home / ".wine",
                   SystemReg("win64", kWow64Key,
                             {InstallDirValue("Install Dir", "C:\\Games\\Gone\\FIFA 2005")}));
         return std::string();
       },
       1, "skipped: there is no such folder"},
      {"a value on a drive that leads out of the prefix",
       [](const Homes& h, std::vector<std::string>*) {
         // The game data is complete, so the folder is refused for where it lies and not for what
         // is missing from it.
         LayGameData(h.outside / "games" / "FIFA 2005");
         LayPrefix(
             h.home / ".wine",
             SystemReg("win64", kWow64Key,
                       {InstallDirValue("Install Dir",
                                        "Z:" + Utf8FromPath(h.outside / "games/FIFA 2005"))}));
         return std::string();
       },
       1, "lies on no drive of the prefix that stays inside it"},
      {"an install folder that is a link out of the prefix",
       [](const Homes& h, std::vector<std::string>*) {
         const fs::path prefix = h.home / ".wine";
         LayPrefix(prefix, SystemReg("win64", kWow64Key, {}));
         // create_directory_symlink does not make parent folders, so `EA SPORTS` has to exist
         // first. The link itself then takes the place of the default install folder.
         fs::create_directories(DefaultInstall(prefix).parent_path());
         fs::create_directory_symlink(LayGameData(h.outside / "FIFA 2005"), DefaultInstall(prefix));
         return std::string();
       },
       1, "skipped: it leads out of the prefix"},
      {"the same prefix reached twice, and the same install through the registry and by default",
       [](const Homes& h, std::vector<std::string>* environment) {
         const fs::path prefix = h.home / ".wine";
         // Both values and the default folder mean one directory, spelled with different case and
         // a closing backslash. One line is expected, so the program must compare the folders and
         // not their spelling.
         LayPrefix(
             prefix,
             SystemReg(
                 "win64", kWow64Key,
                 {InstallDirValue("Install Dir", "C:\\Program Files\\EA SPORTS\\FIFA 2005"),
                  InstallDirValue("InstallDir", "C:\\PROGRAM FILES\\EA Sports\\FIFA 2005\\")}));
         // Now ~/.wine, WINEPREFIX and ~/Games all lead to the same prefix. The expected line
         // still calls it `~/.wine`, although the variable holds the full path.
         fs::create_directory_symlink(prefix, h.home / "Games");
         environment->push_back("WINEPREFIX=" + Utf8FromPath(prefix));
         return FoundLine(LayGameData(DefaultInstall(prefix)), "wine prefix ~/.wine");
       },
       0, "skipped: looked at already"},
      {"nothing but an empty home",
       [](const Homes&, std::vector<std::string>*) { return std::string(); }, 1,
       "(wine prefix ~/.wine): skipped: there is no such folder"},
  };
  for (const Layout& layout : layouts) {
    SCOPED_TRACE(layout.name);
    Homes homes;
    std::vector<std::string> environment;
    // Has to run before the program starts, as it lays the folders and also fills `environment`,
    // which all three runs share.
    const std::string lines = layout.layOut(homes, &environment);

    const ProcessResult where = RunWithHome(homes.home.path(), {"where"}, environment);
    EXPECT_EQ(where.exitCode, layout.exitCode) << where.err;
    // Compares the whole output, so a missing, extra or misplaced line fails the case.
    EXPECT_EQ(where.out, lines);
    ExpectNoCdKey(where, "where");
    if (layout.exitCode != 0) {
      EXPECT_NE(where.err.find(cli::ErrorLine(cli::NoDataFolderSentence(false))), std::string::npos)
          << where.err;
    }

    const ProcessResult verbose =
        RunWithHome(homes.home.path(), {"where", "--verbose"}, environment);
    EXPECT_EQ(verbose.exitCode, layout.exitCode) << verbose.err;
    // --verbose may add to the error stream only; standard output stays the same, so scripts can
    // read it either way.
    EXPECT_EQ(verbose.out, lines);
    EXPECT_NE(verbose.err.find(layout.inVerbose), std::string::npos) << verbose.err;
    ExpectNoCdKey(verbose, "where --verbose");

    const ProcessResult automatic =
        RunWithHome(homes.home.path(), {"--data-dir", "auto", "list"}, environment);
    // FoundLine ends each folder with one newline, so counting newlines counts folders.
    const size_t found = static_cast<size_t>(std::count(lines.begin(), lines.end(), '\n'));
    // Automatic choice needs exactly one folder: one gives 0, none gives 1, and several give 2, as
    // in the Bottles case with its two lines.
    EXPECT_EQ(automatic.exitCode, found == 1 ? 0 : found == 0 ? 1 : 2) << automatic.err;
    ExpectNoCdKey(automatic, "--data-dir auto");
    if (found > 1) {
      // When the choice is ambiguous the candidates go to the error stream, in the same form that
      // `where` prints them.
      EXPECT_NE(automatic.err.find(lines), std::string::npos) << automatic.err;
    }
  }
}

TEST(CliWhere, AnInstallWithoutADataFolderHasALineOfItsOwn) {
  Homes homes;
  const fs::path prefix = homes.home / ".wine";
  LayPrefix(prefix,
            SystemReg("win64", kWow64Key,
                      {InstallDirValue("Install Dir", "C:\\Program Files\\EA SPORTS\\FIFA 2005")}));
  WriteFile(DefaultInstall(prefix) / "fifa2005.exe", "MZ");
  // The template lies three folders below the install folder, one deeper than the deepest data
  // folder found above (`Game/Data`), and the two tools are not beside it. It must not be taken
  // for a data folder.
  WriteFile(DefaultInstall(prefix) / "data" / "cmn" / "deep" / "velmora.fsh", "SHPI");

  const ProcessResult where = RunWithHome(homes.home.path(), {"where"});
  EXPECT_EQ(where.exitCode, 1);
  EXPECT_EQ(where.out, "");
  // The whole error stream is compared: first the line about this install, then the general one,
  // and nothing else, even though --verbose was not given.
  EXPECT_EQ(where.err, cli::ErrorLine(cli::InstallWithoutDataSentence(
                           {fs::canonical(DefaultInstall(prefix)), "wine prefix ~/.wine"})) +
                           cli::ErrorLine(cli::NoDataFolderSentence(false)));
}

TEST(CliWhere, DataDirAutoWorksInTheOneFolderFound) {
  Homes homes;
  const fs::path prefix = homes.home / ".wine";
  LayPrefix(prefix);
  const fs::path data = LayGameData(DefaultInstall(prefix));
  // `list` shows the name in lower case and without its extension: `Red Star.bmp` becomes `red
  // star`.
  WriteFile(data / "Qubrin" / "Red Star.bmp", "BM");

  const ProcessResult list = RunWithHome(homes.home.path(), {"--data-dir", "auto", "list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  EXPECT_EQ(list.out, "red star\n");
}

TEST(CliWhere, DataDirAutoWithSeveralFoldersNamesThemAndEndsWith2) {
  Homes homes;
  LayPrefix(homes.home / ".wine");
  // There is no Lutris game file in this home. The prefix is found by its place in ~/Games and
  // named after its folder, hence `lutris fifa` below.
  LayPrefix(homes.home / "Games" / "fifa");
  const fs::path one = LayGameData(DefaultInstall(homes.home / ".wine"));
  const fs::path two = LayGameData(DefaultInstall(homes.home / "Games" / "fifa"));

  const ProcessResult list = RunWithHome(homes.home.path(), {"--data-dir", "auto", "list"});
  EXPECT_EQ(list.exitCode, 2);
  EXPECT_EQ(list.out, "");
  // The count in the sentence and the two lines after it must agree, and ~/.wine comes before
  // ~/Games.
  EXPECT_EQ(list.err, cli::ErrorLine(cli::AutoFoundSeveralSentence(2)) +
                          FoundLine(one, "wine prefix ~/.wine") + FoundLine(two, "lutris fifa"));
}

TEST(CliWhere, ADamagedPrefixIsPassedOverWithItsReason) {
  struct Case {
    std::string name;
    // Runs on a sound prefix that already holds the game's data, so what changes in the result
    // comes from the damage alone.
    std::function<void(const fs::path& prefix)> damage;
    std::string reason;
    bool stillFound;  // the game's default folder is still found
  };
  const Case cases[] = {
      {"a system.reg cut in the middle of the key",
       [](const fs::path& prefix) {
         // The 30 characters kept from the bracket on end in the middle of the key's name, at
         // `[Software\\Wow6432Node\\Electr`. The game is still found because its default folder
         // does not depend on the registry.
         const std::string whole = SystemReg("win64", kWow64Key, {});
         WriteFile(prefix / "system.reg", whole.substr(0, whole.find("[Software\\\\Wow") + 30));
       },
       "no install folder of the game in it", true},
      {"a binary system.reg",
       [](const fs::path& prefix) {
         // The bytes are the same on each run: 0, 239, 222 and so on. As 7919 is odd, each stretch
         // of 256 bytes holds every byte value once, zero and newline included. The largest
         // product, 99999 * 7919, still fits in an int.
         std::string bytes;
         for (int i = 0; i < 100000; ++i)
           bytes += static_cast<char>((i * 7919) % 256);
         WriteFile(prefix / "system.reg", bytes);
       },
       "read in part: it is not a Wine registry file", true},
      {"a line of 100 MB before the key, which is still read",
       [](const fs::path& prefix) {
         std::string text =
             SystemReg("win64", kWow64Key,
                       {InstallDirValue("Install Dir", "C:\\Program Files\\EA SPORTS\\FIFA 2005")});
         // The long line goes in just before the game's key, so it belongs to the key ahead of it.
         // `100u << 20` makes 104857600 characters, far over the 65536 named in the expected
         // message.
         text.insert(text.find("[Software\\\\Wow"),
                     "\"Long\"=\"" + std::string(100u << 20, 'x') + "\"\n");
         WriteFile(prefix / "system.reg", text);
       },
       "a line of more than 65536 bytes in it was passed over", true},
      {"a prefix that is a link to itself",
       [](const fs::path& prefix) {
         // The prefix has to go first, since a link cannot be created where something exists. The
         // link then names its own path, so resolving it never ends and the system reports a loop.
         fs::remove_all(prefix);
         fs::create_symlink(prefix, prefix);
       },
       "it cannot be reached: Too many levels of symbolic links", false},
      {"a system.reg that is a folder",
       [](const fs::path& prefix) { fs::create_directories(prefix / "system.reg"); },
       "read in part: it cannot be read: Is a directory", true},
      {"a link loop in the install folder",
       [](const fs::path& prefix) { fs::create_symlink("loop", DefaultInstall(prefix) / "loop"); },
       "it cannot be reached: Too many levels of symbolic links", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Homes homes;
    const fs::path prefix = homes.home / ".wine";
    // Laid without a system.reg, so that each damage can put its own file, or a folder, under that
    // name.
    LayPrefix(prefix);
    // The data lies one level below the install folder, so the search has to go through the folder
    // where the last case puts its looping link.
    const fs::path data = LayGameData(DefaultInstall(prefix) / "Data");
    c.damage(prefix);

    const ProcessResult verbose = RunWithHome(homes.home.path(), {"where", "--verbose"});
    EXPECT_EQ(verbose.exitCode, c.stillFound ? 0 : 1) << verbose.err;
    // FoundLine is called only when the folder is expected to be there. After the case that
    // removes the prefix, fs::canonical would throw.
    EXPECT_EQ(verbose.out, c.stillFound ? FoundLine(data, "wine prefix ~/.wine") : "");
    EXPECT_NE(verbose.err.find(c.reason), std::string::npos) << verbose.err;
    ExpectNoCdKey(verbose, "where --verbose");
  }
}

TEST(CliWhere, AnUnreadableBottleIsPassedOverWithItsReason) {
  // Permission bits do not hold root back, so under root the locked bottle would simply be read.
  // These words start the program without root's rights; if there is no way to do that, the test
  // is skipped with the reason.
  std::vector<std::string> asUser;
  if (std::string why; !testing::CommandWithoutRootRights(&asUser, &why))
    GTEST_SKIP() << why;
  Homes homes;
  const fs::path bottle = homes.home / ".local/share/bottles/bottles/Locked";
  LayPrefix(bottle);
  LayGameData(DefaultInstall(bottle));
  // Locked only after everything is laid, because the test itself could not write into the folder
  // afterwards.
  fs::permissions(bottle, fs::perms::none);
  const ProcessResult verbose = RunWithHome(homes.home.path(), {"where", "--verbose"}, {}, asUser);
  // The rights come back before any expectation is checked, so the folder can be entered and
  // removed again however the test ends.
  fs::permissions(bottle, fs::perms::owner_all);
  EXPECT_EQ(verbose.exitCode, 1);
  EXPECT_EQ(verbose.out, "");
  // The bottle holds complete game data, so the empty output comes from the lock, and the message
  // must name the bottle that was passed over.
  EXPECT_NE(verbose.err.find("(bottles Locked): skipped: it cannot be listed"), std::string::npos)
      << verbose.err;
}

}  // namespace
}  // namespace kestrova
