#pragma once

// The window of all fifteen ball IDs: a row per ID with a thumbnail of its installed texture, its
// selector text, its status and a Restore button, laid out by the layer's window::PlaceBallIdRow.
// The thumbnails are decoded on threads of a pool of its own; the rows show at once and each
// thumbnail as it comes.

#include <QImage>
#include <QThreadPool>
#include <QWidget>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ball_ids.h"

class QLabel;
class QPushButton;

namespace kestrova::qt {

class Thumbnail;

class BallIdsWindow : public QWidget {
  Q_OBJECT

 public:
  /// Created hidden, on the game's data folder `dataFolder`. With a `parent` it stays a window of
  /// its own, kept in front of the parent and destroyed with it.
  explicit BallIdsWindow(std::filesystem::path dataFolder, QWidget* parent = nullptr);
  /// Waits for the decodes under way (the pool's queue is dropped); their results are not shown.
  ~BallIdsWindow() override;

  /// Shows `rows` (window::BallIdRows, read afresh) and starts decoding the thumbnails afresh.
  void Refresh(const std::vector<window::BallIdRow>& rows);
  /// Only the current row and the buttons' state follow the main window; no file is read.
  void ShowWork(BallId currentId, bool workRunning);

  /// The number of thumbnails of the last Refresh() that have been painted since.
  int paintedThumbnails() const { return painted_; }

 signals:
  /// The Restore button of the row of ID `id` was pressed.
  void restoreRequested(kestrova::BallId id);
  /// The window became the program's active window.
  void activated();
  /// The last of the fifteen thumbnails of a Refresh() has been painted.
  void thumbnailsPainted();

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Row {
    window::BallIdRow rules;
    Thumbnail* thumbnail = nullptr;
    QLabel* heading = nullptr;
    QLabel* status = nullptr;
    QPushButton* restore = nullptr;
  };

  void ShowRows(const std::vector<window::BallIdRow>& rows);
  void ShowThumbnail(unsigned generation, std::size_t index, const QImage& picture,
                     const QString& problem);
  void ThumbnailPainted(unsigned generation);

  std::filesystem::path dataFolder_;
  std::vector<Row> rows_;
  unsigned generation_ = 0;  // of the last Refresh(); results of earlier ones are dropped
  int painted_ = 0;
  bool fresh_ = false;    // read by Refresh() while not active, and not active since
  QThreadPool decoders_;  // last: destroyed (waited for) first
};

}  // namespace kestrova::qt
