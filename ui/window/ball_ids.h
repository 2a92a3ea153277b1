#pragma once

// The window of all fifteen ball IDs, apart from any toolkit: a row per ID with a thumbnail of
// its installed texture, the ID's selector text, its status as the status line tells it and a
// Restore button. A front end lays the rows out, asks for the thumbnails off its window thread
// and shows what these return.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ball_id.h"
#include "geometry.h"

namespace kestrova::window {

class MainWindowRules;

/// The window's caption.
inline constexpr std::string_view kBallIdsCaption = "Ball IDs";

/// The entry of the main window's system menu that opens the window (the key F2 and a click on
/// the status line open it too).
inline constexpr std::string_view kBallIdsMenuText = "Ball IDs...";

/// The caption of each row's button.
inline constexpr std::string_view kRowRestoreCaption = "Restore";

/// What the current ID's row says beside its selector text.
inline constexpr std::string_view kCurrentIdNote = "chosen in the main window";

/// The side of the square a thumbnail fits in.
inline constexpr int kThumbnailSide = 64;

/// A thumbnail: 8-bit R G B A, rows top-down, fitting in kThumbnailSide × kThumbnailSide with the
/// picture's proportions; or, when the texture cannot be decoded, no pixels and the sentence the
/// placeholder's tooltip shows.
struct Thumbnail {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::string problem;
};

/// `width` × `height` pixels of R G B A scaled to fit in `side` × `side`, proportions kept: the
/// longer side becomes `side` (each pixel of the result the mean of the pixels it covers when
/// shrinking, the nearest one when enlarging); the shorter side at least 1.
Thumbnail ScaleToFit(std::uint32_t width, std::uint32_t height,
                     const std::vector<std::uint8_t>& rgba, int side = kThumbnailSide);

/// The thumbnail of the texture installed for ball ID `id` in `dataFolder`: the first picture of
/// its texture archive. Safe to call from any thread. When the archive cannot be read or
/// decoded, `problem` is the sentence: "The texture archive
/// 'balltexobj.texobj55__texture56__7.fsh' of ball ID 7 is cut short (...)."
Thumbnail MakeThumbnail(const std::filesystem::path& dataFolder, BallId id);

/// One row of the window.
struct BallIdRow {
  BallId id = kDefaultBallId;
  std::string selectorText;  // "5 - Standard"
  std::string status;        // as the status line: "ID 7: red star, installed 21 Dec 2026"
  bool current = false;      // the ID the main window works on
  bool restoreEnabled = true;
};

/// The fifteen rows, in the selector's order, for `dataFolder` with the main window on
/// `currentId`; with `workRunning`, every Restore button is disabled.
std::vector<BallIdRow> BallIdRows(const std::filesystem::path& dataFolder, BallId currentId,
                                  bool workRunning);

/// The fifteen rows as the main window `rules` stands: the current row the ID it works on
/// (MainWindowRules::workingId(): the running work's while it is busy, else `BallId`), every
/// Restore button disabled while it is busy. A row's Restore is
/// MainWindowRules::RestoreIdPressed with the row's `id`.
std::vector<BallIdRow> BallIdRows(const MainWindowRules& rules);

/// The rows stand in two columns, the first eight in the left one, so that all fifteen fit on a
/// screen of 768 lines; they are laid out in pixels at the dialog font.
inline constexpr int kBallIdColumns = 2;
inline constexpr int kBallIdRowsPerColumn = 8;

/// Where one row and its parts lie in the window's client area.
struct BallIdRowPlace {
  Rect row;        // the whole row; the current one is shaded
  Rect thumbnail;  // kThumbnailSide square; the picture centred in it
  Rect heading;    // the selector text (and kCurrentIdNote for the current row)
  Rect status;     // the status, up to two lines
  Rect restore;    // the button
};

/// The place of row `index` (0 … 14, in the order of BallIdRows).
BallIdRowPlace PlaceBallIdRow(std::size_t index);

/// The client area that holds all fifteen rows with their margins.
Size BallIdsClientSize();

}  // namespace kestrova::window
