// kestrova-artwork: draws the window program's pictures into a folder.
//
// The pictures in ui/resources are made by this program and committed. To make them again:
//   cmake --build --preset dev --target kestrova-artwork
//   QT_QPA_PLATFORM=offscreen build/dev/tools/artwork/kestrova-artwork ui/resources
// It needs the DejaVu Sans fonts (fonts-dejavu-core, there wherever Qt is) and a Qt platform
// plugin for the fonts; it picks "offscreen" itself when QT_QPA_PLATFORM is not set.
// It writes background.png, logo.jpg, icon-16.png, icon-32.png, icon-48.png, icon-256.png (for
// the desktop's icon theme) and kestrova.ico.

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

#include "background.h"
#include "ico_file.h"
#include "icon.h"
#include "lettering.h"
#include "logo.h"

namespace {

using namespace kestrova::artwork;

bool Save(const QImage& image, const QDir& folder, const QString& name, const char* format,
          int quality) {
  const QString path = folder.filePath(name);
  QImageWriter writer(path, format);
  writer.setQuality(quality);
  if (!writer.write(image)) {
    std::fprintf(stderr, "kestrova-artwork: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
  }
  return true;
}

bool SaveIcon(const QDir& folder) {
  std::vector<IcoImage> images;
  for (int bits : {32, 8, 4}) {
    for (int size : {48, 32, 16}) {
      images.push_back({DrawIcon(size), bits});
    }
  }
  const QString path = folder.filePath(QStringLiteral("kestrova.ico"));
  QFile file(path);
  const QByteArray bytes = EncodeIco(images);
  if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    std::fprintf(stderr, "kestrova-artwork: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: kestrova-artwork OUTDIR\n");
    return 2;
  }
  const QDir folder(QString::fromLocal8Bit(argv[1]));
  if (!folder.exists()) {
    std::fprintf(stderr, "kestrova-artwork: the folder %s does not exist\n", argv[1]);
    return 1;
  }
  const QFontInfo font(ArtFont(12, true));
  if (font.family() != QStringLiteral("DejaVu Sans")) {
    std::fprintf(stderr, "kestrova-artwork: the font DejaVu Sans is missing (got %s)\n",
                 qPrintable(font.family()));
    return 1;
  }

  bool ok = Save(DrawBackground(), folder, QStringLiteral("background.png"), "png", 0);
  ok = Save(DrawLogo(), folder, QStringLiteral("logo.jpg"), "jpeg", 92) && ok;
  for (int size : {16, 32, 48, 256}) {
    ok = Save(DrawIcon(size), folder, QStringLiteral("icon-%1.png").arg(size), "png", 0) && ok;
  }
  ok = SaveIcon(folder) && ok;
  return ok ? 0 : 1;
}
