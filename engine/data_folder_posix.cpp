// The look on Linux and other POSIX systems: the game installed in a Wine prefix, found through
// the prefix's registry file and its default install folders, in every prefix that the usual
// Wine front ends keep.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>

#include "data_folder_look.h"
#include "files.h"
#include "layout.h"
#include "text.h"
#include "wine_registry.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

constexpr size_t kLargestSmallFile = 1 << 20;  // a Lutris game file or libraryfolders.vdf

// An empty variable counts as unset.
std::optional<std::string> Variable(const LookInputs& inputs, const std::string& name) {
  const auto found = inputs.environment.find(name);
  if (found == inputs.environment.end() || found->second.empty())
    return std::nullopt;
  return found->second;
}

// The entries of `folder`, sorted, each as a path; none when it cannot be listed.
std::vector<fs::path> Entries(const fs::path& folder) {
  std::vector<fs::path> entries;
  std::optional<std::vector<std::string>> names = ListFolder(folder);
  if (!names)
    return entries;
  // Sorted so that prefixes are tried in the same order each time; the first route to a folder
  // decides how it is described.
  std::sort(names->begin(), names->end());
  for (const std::string& name : *names)
    entries.push_back(folder / name);
  return entries;
}

// A line's value after "key:" in a YAML file, its quotes taken off; nothing for other lines.
std::optional<std::string> YamlValue(std::string_view line, std::string_view key) {
  // Indentation is skipped, so a nested key matches as well as a top-level one.
  const size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos || !line.substr(start).starts_with(key))
    return std::nullopt;
  // The colon must follow the key directly, which keeps "prefix_command: x" from passing as
  // "prefix". The line `  prefix: "/mnt/fifa"` gives /mnt/fifa.
  std::string_view rest = line.substr(start + key.size());
  if (!rest.starts_with(':'))
    return std::nullopt;
  rest.remove_prefix(1);
  while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
    rest.remove_prefix(1);
  // Lines cuts at '\n' only, so a file with Windows line ends leaves a '\r' here that would become
  // part of the path.
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
    rest.remove_suffix(1);
  // Quotes come off only as a matching pair; the size test keeps a lone quote from counting as
  // both ends.
  if (rest.size() >= 2 && (rest.front() == '"' || rest.front() == '\'') &&
      rest.back() == rest.front())
    rest = rest.substr(1, rest.size() - 2);
  return std::string(rest);
}

// The views point into `text`, which must outlive them. Empty lines are kept, but a final line
// break adds none: "a\n\nb\n" gives "a", "" and "b".
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The "path" values of a Steam libraryfolders.vdf: lines such as	"path"
// "/mnt/games/Steam".
std::vector<std::string> LibraryPaths(std::string_view vdf) {
  std::vector<std::string> paths;
  for (std::string_view line : Lines(vdf)) {
    const size_t key = line.find("\"path\"");
    if (key == std::string_view::npos)
      continue;
    // 6 is the length of "path" with its quotes, so the next quote found opens the value.
    std::string_view rest = line.substr(key + 6);
    const size_t open = rest.find('"');
    if (open == std::string_view::npos)
      continue;
    std::string path;
    for (size_t i = open + 1; i < rest.size() && rest[i] != '"'; ++i) {
      // A backslash is dropped and the byte after it taken as it is, so `\\` becomes one backslash
      // and an escaped quote does not end the value.
      if (rest[i] == '\\' && i + 1 < rest.size())
        ++i;
      path += rest[i];
    }
    if (!path.empty())
      paths.push_back(path);
  }
  return paths;
}

// Tries one prefix source after another. The sources (EachIn, LutrisGames, Proton) only work out
// candidate paths and a name for each; Prefix checks a candidate, then looks through its registry
// and its default folders. Both of those end in LookAtInstall with the prefix as the boundary.
class PrefixLook {
 public:
  PrefixLook(const LookInputs& inputs, Look& look) : inputs_(inputs), look_(look) {}

  // `path` as the user would write it: "~/.wine" for a folder in the home folder.
  std::string Shown(const fs::path& path) const {
    const std::string text = Utf8FromPath(path);
    const std::string home = Utf8FromPath(inputs_.home);
    // The byte after the home path must be a separator or the end: with home /home/me, /home/me2/x
    // must not turn into ~2/x.
    if (!home.empty() && text.starts_with(home) &&
        (text.size() == home.size() || text[home.size()] == '/'))
      return "~" + text.substr(home.size());
    return text;
  }

  fs::path Home(std::string_view relative) const { return inputs_.home / relative; }

  // The XDG base folder named by `variable` (when it is an absolute path), else `fallback`.
  fs::path Base(const std::string& variable, std::string_view fallback) const {
    // A relative value is ignored, as the XDG rules ask, and the fallback used instead.
    if (const std::optional<std::string> value = Variable(inputs_, variable)) {
      if (!value->empty() && value->front() == '/')
        return PathFromUtf8(*value);
    }
    return Home(fallback);
  }

  // Each folder in `folder` as a prefix named `kind` and its name.
  void EachIn(const fs::path& folder, const std::string& kind) {
    // A missing folder gets a single note here. Plain files among the entries are passed over
    // without one.
    std::error_code error;
    if (!fs::exists(folder, error)) {
      look_.Note(Quoted(folder) + " (" + kind + ")", "skipped: there is no such folder");
      return;
    }
    for (const fs::path& entry : Entries(folder)) {
      if (fs::is_directory(entry, error))
        Prefix(entry, kind + " " + Utf8FromPath(entry.filename()));
    }
  }

  // Every prefix goes through here, whatever named it. From here on the real path is used, because
  // the boundary checks further down compare real paths.
  void Prefix(const fs::path& path, const std::string& how) {
    const std::string place = "the Wine prefix " + Quoted(path) + " (" + how + ")";
    std::error_code error;
    const std::optional<fs::path> real = RealFolder(path, &error);
    if (!real) {
      look_.Note(place, error == std::errc::no_such_file_or_directory
                            ? "skipped: there is no such folder"
                            : "skipped: it cannot be reached: " + ReasonOf(error));
      return;
    }
    if (!fs::is_directory(*real, error)) {
      look_.Note(place, "skipped: it is not a folder");
      return;
    }
    // Claimed before the contents are examined, so a prefix reached by two routes, say WINEPREFIX
    // and ~/.wine, is searched once under its first name.
    if (!look_.FirstTime(*real)) {
      look_.Note(place, "skipped: looked at already");
      return;
    }
    const fs::path systemReg = ResolvePath(*real, "system.reg");
    const fs::path driveC = ResolvePath(*real, "drive_c");
    // Either one is enough: a prefix without a registry file can still have the default folders,
    // and the registry may name a folder on another drive.
    const bool hasRegistry = fs::exists(systemReg, error);
    const bool hasDriveC = fs::is_directory(driveC, error);
    if (!hasRegistry && !hasDriveC) {
      // A folder such as ~/Games/Heroic is no prefix; one that cannot be listed says so.
      if (!ListFolder(*real))
        look_.Note(place, "skipped: it cannot be listed");
      else
        look_.Note(place, "skipped: no Wine prefix (neither system.reg nor drive_c)");
      return;
    }
    look_.Note(place, "a Wine prefix");
    // The registry goes first, so an install that also lies in a default folder is noted there as
    // looked at already.
    if (hasRegistry)
      Registry(*real, systemReg, how);
    if (hasDriveC)
      DefaultFolders(*real, driveC, how);
  }

  void Registry(const fs::path& prefix, const fs::path& systemReg, const std::string& how) {
    const std::string place = Quoted(systemReg);
    const WineRegistryRead read = ReadWineRegistry(systemReg);
    // A problem does not end the work: the folders read in spite of it are still used below.
    if (!read.problem.empty())
      look_.Note(place, "read in part: " + read.problem);
    if (read.installDirs.empty()) {
      look_.Note(place, "no install folder of the game in it");
      return;
    }
    for (const std::string& dir : read.installDirs) {
      // `prefix` must be a real path, as Prefix passes it, since Mapped compares it with resolved
      // drive links.
      const std::optional<fs::path> folder = Mapped(prefix, dir);
      if (!folder) {
        look_.Note(place, "the install folder '" + dir +
                              "' lies on no drive of the prefix that stays inside it");
        continue;
      }
      look_.Note(place, "the install folder '" + dir + "'");
      // The drive was checked already, but a link further down the path may still lead out, so
      // LookAtInstall gets the prefix to check the whole path.
      look_.LookAtInstall(*folder, how, prefix);
    }
  }

  // The folder of the prefix that the Windows path `dir` ("C:\Program Files\...") names, through
  // the drive's link in dosdevices ("c:" in any case); drive_c for C: when there is no link.
  std::optional<fs::path> Mapped(const fs::path& prefix, std::string_view dir) const {
    // Only paths with a drive letter can be mapped; a network path or a relative one gives
    // nothing. The cast is needed because isalpha is undefined for negative values.
    if (dir.size() < 2 || dir[1] != ':' || !std::isalpha(static_cast<unsigned char>(dir[0])))
      return std::nullopt;
    const std::string drive = AsciiLower(dir.substr(0, 2));
    std::optional<fs::path> root;
    const fs::path dosdevices = ResolvePath(prefix, "dosdevices");
    for (const fs::path& entry : Entries(dosdevices)) {
      // The whole name must match, so a device link such as "c::" is not taken for the drive.
      if (!EqualsIgnoringAsciiCase(Utf8FromPath(entry.filename()), drive))
        continue;
      std::error_code error;
      const std::optional<fs::path> real = RealFolder(entry, &error);
      // A drive that leads outside gives nothing at once, with no fall back to drive_c. Wine's
      // usual z: link to the root folder ends here.
      if (!real || !LiesInside(*real, prefix))
        return std::nullopt;
      root = *real;
      break;
    }
    if (!root) {
      if (drive != "c:")
        return std::nullopt;
      root = ResolvePath(prefix, "drive_c");
    }
    // For "C:\Program Files\X" the drive is "c:" and the rest, from the backslash on, is resolved
    // from the drive's folder.
    return ResolvePath(*root, PathFromWindowsText(dir.substr(2)));
  }

  // drive_c/Program Files*/EA SPORTS/FIFA 2005, the names in any case.
  void DefaultFolders(const fs::path& prefix, const fs::path& driveC, const std::string& how) {
    for (const fs::path& entry : Entries(driveC)) {
      // A prefix match takes in both "Program Files" and "Program Files (x86)".
      if (!AsciiLower(Utf8FromPath(entry.filename())).starts_with("program files"))
        continue;
      const fs::path folder = ResolvePath(entry, fs::path("EA SPORTS") / "FIFA 2005");
      std::error_code error;
      if (fs::exists(folder, error))
        look_.LookAtInstall(folder, how, prefix);
      else
        look_.Note("the default folder " + Quoted(folder), "skipped: there is no such folder");
    }
  }

  // The prefixes of Lutris's game files: the "prefix:" of each, named by its "game_slug:".
  void LutrisGames(const fs::path& folder) {
    // No return is needed after the note: Entries gives nothing for a folder that cannot be
    // listed, so the loop does not run.
    std::error_code error;
    if (!fs::exists(folder, error))
      look_.Note(Quoted(folder) + " (lutris)", "skipped: there is no such folder");
    for (const fs::path& file : Entries(folder)) {
      if (file.extension() != ".yml")
        continue;
      const std::optional<std::string> text = ReadSmallFile(file, kLargestSmallFile);
      if (!text) {
        look_.Note(Quoted(file), "skipped: it cannot be read");
        continue;
      }
      // The file's stem is the name until a game_slug line replaces it.
      std::string slug = Utf8FromPath(file.stem());
      std::optional<std::string> prefix;
      for (std::string_view line : Lines(*text)) {
        // The last game_slug wins, but the first prefix does.
        if (std::optional<std::string> value = YamlValue(line, "game_slug"))
          slug = *value;
        else if (std::optional<std::string> value = YamlValue(line, "prefix"); value && !prefix)
          prefix = value;
      }
      if (!prefix || prefix->empty()) {
        look_.Note(Quoted(file), "no Wine prefix named in it");
        continue;
      }
      fs::path path = PathFromUtf8(*prefix);
      // "~" is shell notation that the file system does not expand, so the home folder is put in
      // by hand. Only the "~/" form is handled.
      if (prefix->starts_with("~/"))
        path = inputs_.home / PathFromUtf8(prefix->substr(2));
      Prefix(path, "lutris " + slug);
    }
  }

  // steamapps/compatdata/*/pfx in every Steam library: the roots and what their
  // libraryfolders.vdf lists.
  void Proton() {
    // The roots are fixed guesses, and several often lead to one folder through links; the key
    // list below sorts that out.
    const fs::path data = Base("XDG_DATA_HOME", ".local/share");
    std::vector<fs::path> libraries = {
        data / "Steam",
        Home(".steam/steam"),
        Home(".steam/root"),
        Home(".var/app/com.valvesoftware.Steam/.local/share/Steam"),
        Home(".var/app/com.valvesoftware.Steam/data/Steam"),
    };
    std::vector<std::string> seen;
    // The list grows while it is walked: libraries named in a vdf file are appended and get their
    // turn later. An index stays valid when the vector moves, where an iterator would not.
    for (size_t i = 0; i < libraries.size(); ++i) {
      // A copy, not a reference, because push_back below may move the elements.
      const fs::path library = libraries[i];
      const std::string place = "the Steam library " + Quoted(library);
      std::error_code error;
      const std::optional<fs::path> real = RealFolder(library, &error);
      if (!real) {
        look_.Note(place, error == std::errc::no_such_file_or_directory
                              ? "skipped: there is no such folder"
                              : "skipped: it cannot be reached: " + ReasonOf(error));
        continue;
      }
      // This also ends the loop: a library usually lists itself in its own vdf file, and without
      // the check its paths would be appended again and again.
      if (std::find(seen.begin(), seen.end(), FolderKey(*real)) != seen.end()) {
        look_.Note(place, "skipped: looked at already");
        continue;
      }
      seen.push_back(FolderKey(*real));
      const fs::path steamapps = ResolvePath(*real, "steamapps");
      const fs::path vdf = ResolvePath(steamapps, "libraryfolders.vdf");
      if (fs::exists(vdf, error)) {
        if (const std::optional<std::string> text = ReadSmallFile(vdf, kLargestSmallFile)) {
          // The vdf is read before compatdata is checked, so a library without Proton games still
          // leads to the others.
          for (const std::string& path : LibraryPaths(*text))
            libraries.push_back(PathFromUtf8(path));
        } else {
          look_.Note(Quoted(vdf), "skipped: it cannot be read");
        }
      }
      const fs::path compatdata = ResolvePath(steamapps, "compatdata");
      if (!fs::is_directory(compatdata, error)) {
        look_.Note(place, "no compatdata in it");
        continue;
      }
      for (const fs::path& game : Entries(compatdata)) {
        // Each game has its own prefix, in the "pfx" folder below the entry; the entry's name
        // becomes part of `how`.
        if (fs::is_directory(game, error))
          Prefix(ResolvePath(game, "pfx"), "proton " + Utf8FromPath(game.filename()));
      }
    }
  }

 private:
  // Held by reference: the inputs and the Look must outlive this object, as they do within
  // LookEverywhere.
  const LookInputs& inputs_;
  Look& look_;
};

}  // namespace

// canonical follows every link and fails when a component is missing, so success also means the
// path exists.
std::optional<fs::path> RealFolder(const fs::path& path, std::error_code* error) {
  fs::path real = fs::canonical(path, *error);
  if (*error)
    return std::nullopt;
  return real;
}

// Case counts here, and two routes to a folder need no further treatment because RealFolder has
// resolved their links.
std::string FolderKey(const fs::path& real) {
  return real.native();
}

// Written by hand, so it has to be kept in step with LookEverywhere.
std::string PlacesLookedIn() {
  return "the Wine prefixes of $WINEPREFIX, ~/.wine, Lutris, Bottles, Steam's Proton, PlayOnLinux "
         "and Heroic";
}

LookInputs LookInputsOfThisProcess() {
  LookInputs inputs;
  if (const char* home = std::getenv("HOME"))
    inputs.home = home;
  // Only these variables reach the look. A new one read through Variable must be added here, or it
  // will seem unset.
  for (const char* name : {"WINEPREFIX", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0')
      inputs.environment[name] = value;
  }
  return inputs;
}

// Order matters: a folder found twice keeps the description of its first find, so the user's own
// WINEPREFIX goes before the usual places.
void LookEverywhere(const LookInputs& inputs, Look& look) {
  if (inputs.home.empty())
    look.Note("the home folder", "skipped: HOME is not set");
  PrefixLook prefixes(inputs, look);
  if (const std::optional<std::string> prefix = Variable(inputs, "WINEPREFIX")) {
    const fs::path path = PathFromUtf8(*prefix);
    prefixes.Prefix(path, "wine prefix " + prefixes.Shown(path));
  }
  // WINEPREFIX works without a home folder. The rest does not: with an empty home, Home(".wine")
  // would be a path relative to the current folder.
  if (inputs.home.empty())
    return;
  prefixes.Prefix(prefixes.Home(".wine"), "wine prefix ~/.wine");

  const fs::path config = prefixes.Base("XDG_CONFIG_HOME", ".config");
  const fs::path data = prefixes.Base("XDG_DATA_HOME", ".local/share");
  prefixes.LutrisGames(config / "lutris" / "games");
  prefixes.LutrisGames(data / "lutris" / "games");
  // This goes one level deep, so prefixes in ~/Games/Heroic/Prefixes are not reached here and have
  // their own call at the end.
  prefixes.EachIn(prefixes.Home("Games"), "lutris");

  prefixes.EachIn(data / "bottles" / "bottles", "bottles");
  prefixes.EachIn(prefixes.Home(".var/app/com.usebottles.bottles/data/bottles/bottles"), "bottles");

  prefixes.Proton();
  prefixes.EachIn(prefixes.Home(".PlayOnLinux/wineprefix"), "playonlinux");
  prefixes.EachIn(prefixes.Home("Games/Heroic/Prefixes"), "heroic");
}

}  // namespace kestrova
