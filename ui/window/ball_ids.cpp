#include "ball_ids.h"

#include <algorithm>

#include "fsh_picture.h"
#include "layout.h"
#include "main_window.h"
#include "selector.h"
#include "status.h"
#include "text.h"

namespace kestrova::window {

Thumbnail ScaleToFit(std::uint32_t width, std::uint32_t height,
                     const std::vector<std::uint8_t>& rgba, int side) {
  Thumbnail thumbnail;
  if (width == 0 || height == 0 || side <= 0 || rgba.size() != std::size_t{width} * height * 4) {
    thumbnail.problem = "The picture has no pixels.";
    return thumbnail;
  }
  const std::uint64_t longer = std::max(width, height);
  const auto fit = [&](std::uint64_t length) {
    return static_cast<int>(std::max<std::uint64_t>(1, (length * side + longer / 2) / longer));
  };
  thumbnail.width = fit(width);
  thumbnail.height = fit(height);
  thumbnail.rgba.resize(std::size_t(thumbnail.width) * thumbnail.height * 4);
  for (int y = 0; y < thumbnail.height; ++y) {
    // The source rows and columns this pixel covers: at least one of each.
    const std::uint64_t y0 = std::uint64_t(y) * height / thumbnail.height;
    const std::uint64_t y1 = std::max(y0 + 1, std::uint64_t(y + 1) * height / thumbnail.height);
    for (int x = 0; x < thumbnail.width; ++x) {
      const std::uint64_t x0 = std::uint64_t(x) * width / thumbnail.width;
      const std::uint64_t x1 = std::max(x0 + 1, std::uint64_t(x + 1) * width / thumbnail.width);
      std::uint64_t sum[4] = {};
      for (std::uint64_t sy = y0; sy < y1; ++sy) {
        for (std::uint64_t sx = x0; sx < x1; ++sx) {
          const std::uint8_t* p = rgba.data() + (sy * width + sx) * 4;
          for (int c = 0; c < 4; ++c)
            sum[c] += p[c];
        }
      }
      const std::uint64_t count = (y1 - y0) * (x1 - x0);
      std::uint8_t* out = thumbnail.rgba.data() + (std::size_t(y) * thumbnail.width + x) * 4;
      for (int c = 0; c < 4; ++c)
        out[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
    }
  }
  return thumbnail;
}

Thumbnail MakeThumbnail(const std::filesystem::path& dataFolder, BallId id) {
  Thumbnail thumbnail;
  const FshListing listing =
      ListFshFile(ResolvePath(dataFolder, TargetPath(PerIdFile::Texture, id)));
  if (listing.problem) {
    thumbnail.problem = TextureArchiveClause(id, listing.problem) + ".";
    return thumbnail;
  }
  const auto first = FirstFshPicture(listing);
  if (!first) {
    thumbnail.problem = TextureArchiveClause(id, {}) + ".";
    return thumbnail;
  }
  const FshPicture picture = DecodeFshPicture(listing, *first);
  if (picture.problem) {
    thumbnail.problem = TextureArchiveClause(id, picture.problem) + ".";
    return thumbnail;
  }
  return ScaleToFit(picture.width, picture.height, picture.rgba);
}

std::vector<BallIdRow> BallIdRows(const std::filesystem::path& dataFolder, BallId currentId,
                                  bool workRunning) {
  std::vector<BallIdRow> rows;
  for (const BallId id : BallId::All()) {
    BallIdRow row;
    row.id = id;
    row.selectorText = std::string(SelectorText(id));
    row.status = StatusLineText(row.id, Status(dataFolder, row.id));
    row.current = row.id == currentId;
    row.restoreEnabled = !workRunning;
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<BallIdRow> BallIdRows(const MainWindowRules& rules) {
  return BallIdRows(rules.dataFolder(), rules.workingId(), rules.busy());
}

namespace {

// The layout's numbers, in pixels.
constexpr int kMargin = 10;         // around the columns
constexpr int kColumnGap = 12;      // between the columns
constexpr int kRowGap = 2;          // between the rows of a column
constexpr int kPadding = 4;         // inside a row, around its parts
constexpr int kTextGap = 8;         // between the parts of a row
constexpr int kTextWidth = 250;     // the heading and the status
constexpr int kHeadingHeight = 16;  // one line of the dialog font
constexpr int kStatusLine = 15;     // a line of the status
constexpr int kStatusHeight = 2 * kStatusLine;
constexpr Size kButton = {75, 23};  // as the main window's buttons

constexpr int kRowWidth =
    kPadding + kThumbnailSide + kTextGap + kTextWidth + kTextGap + kButton.width + kPadding;
constexpr int kRowHeight = kPadding + kThumbnailSide + kPadding;

}  // namespace

BallIdRowPlace PlaceBallIdRow(std::size_t index) {
  const int column = static_cast<int>(index) / kBallIdRowsPerColumn;
  const int line = static_cast<int>(index) % kBallIdRowsPerColumn;
  BallIdRowPlace place;
  place.row = {kMargin + column * (kRowWidth + kColumnGap), kMargin + line * (kRowHeight + kRowGap),
               kRowWidth, kRowHeight};
  const int x = place.row.x + kPadding;
  const int y = place.row.y + kPadding;
  place.thumbnail = {x, y, kThumbnailSide, kThumbnailSide};
  const int textX = place.thumbnail.right() + kTextGap;
  // The heading and the status's first line are centred on the thumbnail, as is the button; a
  // second line of the status goes below.
  const int textY = y + (kThumbnailSide - kHeadingHeight - kStatusLine) / 2;
  place.heading = {textX, textY, kTextWidth, kHeadingHeight};
  place.status = {textX, place.heading.bottom(), kTextWidth, kStatusHeight};
  place.restore = {textX + kTextWidth + kTextGap, y + (kThumbnailSide - kButton.height) / 2,
                   kButton.width, kButton.height};
  return place;
}

Size BallIdsClientSize() {
  return {
      kMargin + kBallIdColumns * kRowWidth + (kBallIdColumns - 1) * kColumnGap + kMargin,
      kMargin + kBallIdRowsPerColumn * kRowHeight + (kBallIdRowsPerColumn - 1) * kRowGap + kMargin};
}

}  // namespace kestrova::window
