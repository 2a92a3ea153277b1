#include "picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <system_error>

#include "controls.h"
#include "texts.h"

namespace kestrova::ui {

LoadedPicture LoadPictureFile(const QString& path) {
  QFile file(path);
  if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
    const QString reason =
        QFileInfo(path).isDir() ? FromUtf8(forms::kIsAFolderReason) : file.errorString();
    return {{},
            FromUtf8(forms::CannotOpenFileError(ToUtf8(QDir::toNativeSeparators(path)),
                                                ToUtf8(reason)))};
  }
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull())
    return {{}, FromUtf8(forms::kInvalidBitmapError)};
  return {std::move(image), {}};
}

std::future<QList<QImage>> DecodeAhead(const QStringList& paths) {
  // A QImage may be made on any thread (a QPixmap only on the window thread).
  const auto decode = [paths] {
    QList<QImage> images;
    for (const QString& path : paths)
      images.push_back(QImage(path));
    return images;
  };
  try {
    return std::async(std::launch::async, decode);
  } catch (const std::system_error&) {
    return std::async(std::launch::deferred, decode);
  }
}

}  // namespace kestrova::ui
