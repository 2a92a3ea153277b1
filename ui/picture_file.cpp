#include "picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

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

}  // namespace kestrova::ui
