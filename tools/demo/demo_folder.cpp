#include "demo_folder.h"

#include <algorithm>
#include <system_error>

#include "ball_art.h"
#include "ball_designs.h"
#include "bmp.h"
#include "demo_files.h"
#include "file_io.h"
#include "layout.h"

namespace kestrova::demo {

namespace fs = std::filesystem;

namespace {

constexpr int kBallTextureSize = 256;
constexpr int kScreenshotSize = 100;

bool MakeFolder(const fs::path& path, std::string* error) {
  std::error_code code;
  fs::create_directories(path, code);
  if (code || !fs::is_directory(path, code)) {
    *error = "the folder '" + formats::DisplayName(path) + "' cannot be created";
    return false;
  }
  return true;
}

bool CopyTool(const fs::path& tool, const fs::path& target, std::string* error) {
  std::string program;
  if (!formats::ReadWholeFile(tool, &program, error) ||
      !formats::WriteFileSafely(target, program, error)) {
    return false;
  }
  std::error_code code;
  fs::permissions(target,
                  fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                      fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::replace, code);
  if (code) {
    *error = "'" + formats::DisplayName(target) + "' cannot be made executable";
    return false;
  }
  return true;
}

bool LayOutBalls(const fs::path& folder, const DemoOptions& options, std::string* error) {
  const std::span<const Ball> pack = BallPack();
  const size_t count = std::min(options.ballCount, pack.size());
  for (size_t i = 0; i < count; ++i) {
    const formats::Image texture =
        PaintTexture([i](Vec3 p) { return PackBallSurface(i, p); }, kBallTextureSize);
    if (!formats::WriteFileSafely(folder / BallBitmapPath(pack[i].name),
                                  formats::EncodeBmp(texture, 24), error)) {
      return false;
    }
    if (options.screenshots &&
        !formats::WriteFileSafely(folder / ScreenshotPath(pack[i].name),
                                  formats::EncodeBmp(PaintScreenshot(texture, kScreenshotSize), 24),
                                  error)) {
      return false;
    }
  }
  return formats::WriteFileSafely(folder / PlaceholderPreview(),
                                  formats::EncodeBmp(PaintNoBall(kScreenshotSize), 24), error);
}

bool LayOutGameFiles(const fs::path& folder, std::string* error) {
  for (PerIdFile kind : kPerIdFiles) {
    if (kind != PerIdFile::Texture &&
        !formats::WriteFileSafely(folder / ModelSourcePath(kind), ModelFile(kind, "the ball pack"),
                                  error)) {
      return false;
    }
  }
  for (const BallId id : BallId::All()) {
    for (PerIdFile kind : kPerIdFiles) {
      const std::string content = kind == PerIdFile::Texture
                                      ? GameTextureFor(static_cast<int>(id.number()))
                                      : ModelFile(kind, "ID " + id.text());
      if (!formats::WriteFileSafely(folder / BackupPath(kind, id), content, error) ||
          !formats::WriteFileSafely(folder / TargetPath(kind, id), content, error)) {
        return false;
      }
    }
    if (!formats::WriteFileSafely(folder / ScriptName(id), ScriptFor(id), error))
      return false;
  }
  return formats::WriteFileSafely(folder / TemplateArchive(), TemplateArchiveFile(), error);
}

}  // namespace

bool LayOutDemoFolder(const fs::path& folder, const DemoOptions& options, std::string* error) {
  for (const fs::path& sub : {BallFolder(), ScreensFolder(), ModelFolder(), BackupFolder()}) {
    if (!MakeFolder(folder / sub, error))
      return false;
  }
  if (!LayOutBalls(folder, options, error) || !LayOutGameFiles(folder, error))
    return false;
  if (!options.fshTool.empty() && !CopyTool(options.fshTool, folder / "fshtoolVM.exe", error))
    return false;
  if (!options.archiveTool.empty() &&
      !CopyTool(options.archiveTool, folder / "fifaFS.exe", error)) {
    return false;
  }
  return true;
}

}  // namespace kestrova::demo
