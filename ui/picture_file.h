#pragma once

// Loading a picture file the way the preview needs it: the image, or the sentence that tells
// the user why there is none.

#include <QImage>
#include <QString>

#include <future>

namespace kestrova::ui {

struct LoadedPicture {
  QImage image;   // null when loading failed
  QString error;  // empty on success
};

/// Reads the picture in the file `path` (its format found from its content). A file that cannot
/// be opened gives 'Cannot open file "<path>". <reason>'; one whose content is not a picture
/// gives "Bitmap image is not valid". Neither error ends with a full stop.
LoadedPicture LoadPictureFile(const QString& path);

/// Starts decoding the picture in `path` (a file or a resource) on a thread of its own, so that
/// the window thread can go on meanwhile; get() gives the image, null when there is none. Where
/// no thread can be started, get() decodes it then.
std::future<QImage> DecodeAhead(const QString& path);

}  // namespace kestrova::ui
