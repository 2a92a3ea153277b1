// The look for the game's data folders on a made home folder that holds every kind of Wine
// prefix at once: plain Wine with the game in its registry, a Lutris game with its game file, two
// Bottles bottles (one of the Flatpak), two Proton prefixes in two Steam libraries, a
// PlayOnLinux and a Heroic prefix, a bottle whose system.reg has a line of 100 MB, a prefix that
// is a link to itself and a few thousand files in each prefix's drive_c/windows. After the first
// run everything is in the page cache.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "data_folder.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& file, std::string_view content) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::string SystemReg(std::string_view installDir, size_t longLine = 0) {
  std::string text =
      "WINE REGISTRY Version 2\n;; All keys relative to \\\\Machine\n\n#arch=win64\n\n";
  for (int key = 0; key < 2000; ++key)
    text += "[Software\\\\Classes\\\\.ext" + std::to_string(key) + "] 1700000000\n@=\"file\"\n\n";
  if (longLine > 0)
    text += "\"Long\"=\"" + std::string(longLine, 'x') + "\"\n";
  text += "[Software\\\\Wow6432Node\\\\Electronic Arts\\\\EA Sports\\\\FIFA 2005] 1700000001\n";
  text += "\"ergc\"=\"KQ7W-93XT-PL2M-8RZD-4VHN\"\n";
  if (!installDir.empty())
    text += "\"Install Dir\"=\"" + std::string(installDir) + "\"\n";
  return text;
}

void Prefix(const fs::path& prefix, std::string_view installDir = {}, size_t longLine = 0) {
  for (int i = 0; i < 3000; ++i)
    Write(prefix / "drive_c" / "windows" / ("file" + std::to_string(i) + ".dll"), "MZ");
  fs::create_directories(prefix / "dosdevices");
  fs::create_symlink("../drive_c", prefix / "dosdevices" / "c:");
  Write(prefix / "system.reg", SystemReg(installDir, longLine));
  const fs::path install = prefix / "drive_c" / "Program Files (x86)" / "EA SPORTS" / "FIFA 2005";
  for (int i = 0; i < 200; ++i)
    Write(install / "data" / ("part" + std::to_string(i / 20)) / ("f" + std::to_string(i)), "x");
  Write(install / "Data" / "velmora.fsh", "SHPI");
  Write(install / "Data" / "fshtoolVM.exe", "MZ");
}

class MadeHome {
 public:
  MadeHome() {
    std::string pattern = (fs::temp_directory_path() / "kestrova-find-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return;
    home_ = pattern;
    const std::string dir = "C:\\\\Program Files (x86)\\\\EA SPORTS\\\\FIFA 2005";
    Prefix(home_ / ".wine", dir);
    Prefix(home_ / "Games" / "fifa-2005");
    Write(home_ / ".config/lutris/games/fifa-2005-1700000000.yml",
          "game:\n  prefix: " + (home_ / "Games" / "fifa-2005").string() +
              "\ngame_slug: fifa-2005\n");
    Prefix(home_ / ".local/share/bottles/bottles/FIFA", dir);
    Prefix(home_ / ".local/share/bottles/bottles/Damaged", dir, 100u << 20);
    Prefix(home_ / ".var/app/com.usebottles.bottles/data/bottles/bottles/Sports");
    const fs::path steam = home_ / ".local/share/Steam";
    const fs::path library = home_ / "SteamLibrary";
    Write(steam / "steamapps/libraryfolders.vdf",
          "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + steam.string() +
              "\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + library.string() + "\"\n\t}\n}\n");
    Prefix(steam / "steamapps/compatdata/2431234567/pfx", dir);
    Prefix(library / "steamapps/compatdata/7654321/pfx");
    Prefix(home_ / ".PlayOnLinux/wineprefix/FIFA2005");
    Prefix(home_ / "Games/Heroic/Prefixes/FIFA 2005");
    fs::create_directories(home_ / ".steam");
    fs::create_symlink(steam, home_ / ".steam" / "steam");
    fs::create_symlink(home_ / "Games" / "loop", home_ / "Games" / "loop");
  }
  ~MadeHome() {
    std::error_code error;
    if (!home_.empty())
      fs::remove_all(home_, error);
  }
  const fs::path& path() const { return home_; }

 private:
  fs::path home_;
};

void BM_FindDataFolders(benchmark::State& state) {
  static MadeHome home;
  if (home.path().empty()) {
    state.SkipWithError("cannot make the home folder");
    return;
  }
  kestrova::LookInputs inputs;
  inputs.home = home.path();
  size_t found = 0;
  for (auto _ : state) {
    const kestrova::DataFolderLook look = kestrova::FindDataFolders(inputs);
    found = look.dataFolders.size();
    benchmark::DoNotOptimize(found);
  }
  state.counters["data_folders"] = static_cast<double>(found);
}
BENCHMARK(BM_FindDataFolders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
