/*
 * Turns a picture into the temporary files that an addition installs. MakeBallFiles reads the
 * picture, takes the wanted size from the game's template, and scales and writes a 24-bit bitmap
 * unless the picture fits as it is; a screenshot may follow. The results are MadeFile objects,
 * which delete their files when destroyed, so the BallFiles must outlive the copying.
 */
#include "ball_files.h"

#include <cmath>
#include <exception>
#include <fstream>
#include <random>
#include <system_error>

#include "ball_fit.h"
#include "ball_picture.h"
#include "files.h"
#include "layout.h"
#include "sentences.h"
#include "text.h"

namespace kestrova {

namespace fs = std::filesystem;

namespace {

// 64 MiB, the size limit passed to ReadSmallFile for the template.
constexpr std::size_t kLargestTemplate = std::size_t{64} << 20;

// The template's first picture, when it can be read and the FSH tool takes a 24-bit bitmap for
// it.
std::optional<install_detail::TemplatePicture> TemplateSize(const DataFolder& game) {
  const std::optional<std::string> bytes =
      ReadSmallFile(game.At(TemplateArchive()), kLargestTemplate);
  if (!bytes)
    return std::nullopt;
  const std::optional<install_detail::TemplatePicture> picture =
      install_detail::LookAtTemplate(*bytes).picture;
  // A template that calls for another depth counts as unreadable, so the picture then keeps its
  // own size.
  if (!picture || install_detail::BallDepthFor(picture->code) != 24)
    return std::nullopt;
  return picture;
}

// `content` in a new file of the system's temporary folder; else none, with `*failed` set.
MadeFile WriteMadeFile(const DataFolder& game, std::string_view content, Outcome* failed) {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (error) {
    *failed = MadeBallFailure({FileOperation::Create, {}, {}, error}, game);
    return {};
  }
  std::random_device random;
  // A name already taken is skipped for a new random one; after 100 of them the failure names the
  // folder.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const fs::path file =
        folder / ("kestrova-ball-" + std::to_string(random()) + std::to_string(random()) + ".bmp");
    if (fs::exists(fs::symlink_status(file, error)))
      continue;
    // Owns the path before the file is opened, so that a failed write removes what was left of it.
    MadeFile made(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    if (!out) {
      *failed = MadeBallFailure({FileOperation::Write, file, {}, {}}, game);
      return {};
    }
    return made;
  }
  *failed = MadeBallFailure({FileOperation::Create, folder, {}, {}}, game);
  return {};
}

}  // namespace

// A moved-from MadeFile has an empty path, so only the last owner removes the file. An error is
// ignored, as a destructor has no way to report it.
MadeFile::~MadeFile() {
  if (!path_.empty()) {
    std::error_code ignored;
    fs::remove(path_, ignored);
  }
}

BallFiles MakeBallFiles(const DataFolder& game, const fs::path& file, bool makeScreenshot) {
  BallFiles made;
  try {
    std::error_code error;
    // The outcome is left as it is here; the caller's bitmap check finds the words for a missing
    // file or a folder.
    if (!fs::is_regular_file(fs::status(file, error))) {
      made.checkAsBitmap = true;
      return made;
    }
    const BallPicture picture = ReadBallPicture(file);
    using Format = PictureKind::Format;
    // A bitmap is checked whether or not it could be read, an unknown format only when reading
    // failed. A broken PNG or JPEG is reported through the outcome instead.
    made.checkAsBitmap = picture.kind.format == Format::Bitmap ||
                         (picture.problem && picture.kind.format == Format::Unknown);
    if (picture.problem) {
      made.outcome = PictureUnreadableFailure(file, *picture.problem);
      return made;
    }
    const std::optional<install_detail::TemplatePicture> wanted = TemplateSize(game);
    const int width = wanted ? wanted->width : picture.width;
    const int height = wanted ? wanted->height : picture.height;
    // Without a template size any bitmap passes. With one of 128 by 128, a 24-bit bitmap of that
    // size is copied, while an 8-bit one is remade.
    const bool asItIs = picture.kind.format == Format::Bitmap &&
                        (!wanted || (picture.kind.bitsPerPixel == 24 && picture.width == width &&
                                     picture.height == height));
    if (!asItIs) {
      made.ball = WriteMadeFile(game, Bitmap24(width, height, ScaledRgb(picture, width, height)),
                                &made.outcome);
      if (!made.ball)
        return made;
      const double ratio = static_cast<double>(picture.width) / picture.height;
      const double wantedRatio = static_cast<double>(width) / height;
      // The last argument tells whether the shape changes by more than 5 percent: 300 by 200 made
      // into 128 by 128 gives 1.5 / 1.0 - 1.0 = 0.5, so it is true.
      made.note = MadeBallNote(file, picture.kind, {picture.width, picture.height}, {width, height},
                               wanted.has_value(), std::abs(ratio / wantedRatio - 1.0) > 0.05);
    }
    // Made from the picture as read, not from the scaled ball, so it is not scaled twice. A
    // failure lands in the same outcome, which the caller must test before using either file.
    if (makeScreenshot)
      made.screenshot =
          WriteMadeFile(game,
                        Bitmap24(kScreenshotSide, kScreenshotSide,
                                 ScaledRgb(picture, kScreenshotSide, kScreenshotSide)),
                        &made.outcome);
  } catch (const std::exception& e) {
    made.outcome = BallNotMadeFailure(file, e);
  }
  return made;
}

}  // namespace kestrova
