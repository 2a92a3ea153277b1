#include "layout.h"

#include <system_error>

#include "ball_name.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

struct PerIdName {
  std::string_view stem;
  std::string_view extension;
};

PerIdName NameOf(PerIdFile file) {
  switch (file) {
    case PerIdFile::Texture:
      return {"balltexobj.texobj55__texture56__", ".fsh"};
    case PerIdFile::Model58:
      return {"ball____model58__", ".o"};
    case PerIdFile::BallHud:
      return {"ballhud____model311279296875__", ".o"};
    case PerIdFile::Model8428955078125:
      return {"ball____model8428955078125__", ".o"};
  }
  return {};
}

std::string PerIdFileName(PerIdFile file, BallId id) {
  const PerIdName name = NameOf(file);
  std::string text(name.stem);
  text += id.text();
  text += name.extension;
  return text;
}

}  // namespace

fs::path BallFolder() {
  return "Qubrin";
}
fs::path ScreensFolder() {
  return BallFolder() / "screens";
}
fs::path ModelFolder() {
  return BallFolder() / "model";
}
fs::path BackupFolder() {
  return BallFolder() / "backup";
}
fs::path TemplateArchive() {
  return "velmora.fsh";
}
fs::path WorkFolder() {
  return "velmora";
}
fs::path WorkIndex() {
  return WorkFolder() / "index.fsh";
}
fs::path WorkPicture() {
  return WorkFolder() / "0000.bmp";
}
fs::path PlaceholderPreview() {
  return ScreensFolder() / "noball.bmp";
}

fs::path LockFile() {
  return ".kestrova.lock";
}

fs::path JournalFile() {
  return ".kestrova-journal";
}

fs::path TargetPath(PerIdFile file, BallId id) {
  return PathFromUtf8(PerIdFileName(file, id));
}

fs::path BackupPath(PerIdFile file, BallId id) {
  return BackupFolder() / PathFromUtf8(PerIdFileName(file, id));
}

fs::path ModelSourcePath(PerIdFile file) {
  return ModelFolder() / PathFromUtf8(PerIdFileName(file, kDefaultBallId));
}

fs::path BallBitmapPath(std::string_view ballName) {
  return BallFolder() / PathFromUtf8(std::string(ballName) + ".bmp");
}

fs::path ScreenshotPath(std::string_view ballName) {
  return ScreensFolder() / PathFromUtf8(std::string(ballName) + "-screen.bmp");
}

std::string ScriptName(BallId id) {
  return "pilka" + id.text() + ".txt";
}

fs::path PathFromWindowsText(std::string_view text) {
  fs::path path;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of("\\/", start);
    if (end == std::string_view::npos)
      end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (!part.empty() && part != ".")
      path /= PathFromUtf8(part);
    start = end + 1;
  }
  return path;
}

fs::path ResolvePath(const fs::path& folder, const fs::path& relative) {
  fs::path resolved = folder;
  for (const fs::path& part : relative) {
    if (part.empty() || part == ".")
      continue;
    if (part == "..") {
      resolved /= part;
      continue;
    }
    // The exact name first: when it exists, it is the file that the lookup in any case would
    // find, and the folder need not be listed.
    std::error_code error;
    if (fs::exists(resolved / part, error))
      resolved /= part;
    else
      resolved /= EntryNamed(resolved, part).value_or(part);
  }
  return resolved;
}

}  // namespace kestrova
