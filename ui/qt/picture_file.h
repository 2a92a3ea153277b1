#pragma once

// Loading a picture file the way the preview needs it: the image, or the sentence that tells
// the user why there is none.

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <future>

namespace kestrova::qt {

struct LoadedPicture {
  QImage image;   // null when loading failed
  QString error;  // empty on success
};

/// Reads the picture in the file `path` (its format found from its content). A file that cannot
/// be opened gives 'Cannot open file "<shownAs>". <reason>'; one whose content is not a picture
/// gives "Bitmap image is not valid". Neither error ends with a full stop.
LoadedPicture LoadPictureFile(const QString& path, const QString& shownAs);

/// Starts decoding the pictures in `paths` (files or resources) on a thread of its own, so that
/// the window thread can go on meanwhile; get() gives the images in the same order, a null one
/// for a path that holds none. Where no thread can be started, get() decodes them then.
std::future<QList<QImage>> DecodeAhead(const QStringList& paths);

}  // namespace kestrova::qt
