#include "demo_files.h"

#include <cstdint>

#include "ball_art.h"
#include "ball_designs.h"
#include "bytes.h"
#include "demo_folder.h"
#include "fsh.h"

namespace kestrova::demo {

namespace {

constexpr int kGameTextureSize = 128;
constexpr int kTemplateTextureSize = 256;
constexpr int kShadingMapSize = 32;

std::string_view KindName(PerIdFile kind) {
  switch (kind) {
    case PerIdFile::Texture:
      return "texture";
    case PerIdFile::Model58:
      return "ball model58";
    case PerIdFile::BallHud:
      return "ballhud model311279296875";
    case PerIdFile::Model8428955078125:
      return "ball model8428955078125";
  }
  return "";
}

formats::FshEntry ShadingEntry() {
  formats::FshEntry entry;
  entry.name = "shad";
  entry.misc = {kShadingMapSize / 2, kShadingMapSize / 2, 0, 0};
  entry.image = PaintShadingMap(kShadingMapSize);
  return entry;
}

}  // namespace

std::string ModelFile(PerIdFile kind, std::string_view owner) {
  std::string out = "KMDL";
  formats::AppendLittle(&out, 1, 4);
  const std::string caption =
      "Kestrova demo " + std::string(KindName(kind)) + " of " + std::string(owner) + "\n";
  formats::AppendLittle(&out, caption.size(), 4);
  out += caption;
  // Vertex-like bytes from a generator seeded by the caption, so every file differs.
  uint32_t state = 2166136261u;
  for (char c : caption)
    state = (state ^ static_cast<uint8_t>(c)) * 16777619u;
  for (int i = 0; i < 96; ++i) {
    state = state * 1664525u + 1013904223u;
    formats::AppendLittle(&out, state >> 16, 2);
  }
  return out;
}

std::string ScriptFor(BallId id) {
  std::string script =
      "# " + ScriptName(id) + ": takes the files of ball " + id.text() + " into the game.\n";
  script += "archive " + std::string(kGameArchive) + "\n";
  for (PerIdFile kind : kPerIdFiles)
    script += "add " + TargetPath(kind, id).generic_string() + "\n";
  return script;
}

std::string GameTextureFor(int id) {
  formats::FshArchive archive;
  formats::FshEntry ball;
  ball.name = "0000";
  ball.image = PaintTexture([id](Vec3 p) { return PlainBallSurface(id, p); }, kGameTextureSize);
  archive.entries.push_back(std::move(ball));
  archive.entries.push_back(ShadingEntry());
  return formats::EncodeFsh(archive);
}

std::string TemplateArchiveFile() {
  formats::FshArchive archive;
  formats::FshEntry ball;
  ball.name = "0000";
  ball.image = PaintTexture(DefaultBallSurface, kTemplateTextureSize);
  archive.entries.push_back(std::move(ball));
  archive.entries.push_back(ShadingEntry());
  return formats::EncodeFsh(archive);
}

}  // namespace kestrova::demo
