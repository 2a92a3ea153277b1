/*
 * Decodes picture files into QImages: one at a time with a sentence for the user on failure, or a
 * list on another thread.
 */
#include "picture_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <system_error>

#include "controls.h"
#include "texts.h"

namespace kestrova::qt {

LoadedPicture LoadPictureFile(const QString& path, const QString& shownAs) {
  const std::string shown = ToUtf8(QDir::toNativeSeparators(shownAs));
  QFile file(path);
  // For a folder open() is never tried, so errorString() has no reason to give and this flag tells
  // PreviewError why.
  const bool isFolder = QFileInfo(path).isDir();
  if (isFolder || !file.open(QIODevice::ReadOnly))
    return {{}, FromUtf8(window::PreviewError(shown, isFolder, ToUtf8(file.errorString())))};
  QImageReader reader(&file);
  reader.setDecideFormatFromContent(true);
  QImage image = reader.read();
  if (image.isNull())
    return {{}, FromUtf8(window::PreviewError(shown, false, std::nullopt))};
  return {std::move(image), {}};
}

// The lambda copies the paths, so the caller's list may go; dropping the future of a started
// thread waits for it.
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

}  // namespace kestrova::qt
