#include "picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace kestrova::ui {

LoadedPicture LoadPictureFile(const QString& path) {
  QFile file(path);
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
    const QString reason =
        QFileInfo(path).isDir() ? QStringLiteral("It is a folder") : file.errorString();
    return {
        {},
        QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason)};
  }
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull())
    return {{}, QStringLiteral("Bitmap image is not valid")};
  return {std::move(image), {}};
}

}  // namespace kestrova::ui
