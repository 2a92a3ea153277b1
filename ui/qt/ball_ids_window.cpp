#include "ball_ids_window.h"

#include <QEvent>
#include <QLabel>
#include <QMetaObject>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>

#include <functional>
#include <utility>

#include "appearance.h"
#include "controls.h"
#include "layout.h"

namespace kestrova::qt {

// A row's thumbnail: the picture centred in its square, or, for a texture that could not be
// decoded, the placeholder with the sentence as its tooltip. While it is decoded again it shows
// what it showed before (nothing at first).
class Thumbnail : public QWidget {
 public:
  explicit Thumbnail(QWidget* parent, std::function<void(unsigned)> painted)
      : QWidget(parent), painted_(std::move(painted)) {}

  // A decode of `generation` has been started.
  void Await(unsigned generation) {
    generation_ = generation;
    settled_ = false;
  }

  void Show(const QImage& picture, const QString& problem) {
    settled_ = true;
    placeholder_ = !problem.isEmpty();
    picture_ = placeholder_ ? QPixmap() : QPixmap::fromImage(picture);
    setToolTip(problem);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!picture_.isNull()) {
      const QSize size = picture_.size();
      painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, picture_);
    } else if (placeholder_) {
      // A grey square with a question mark.
      const QRect square = rect().adjusted(0, 0, -1, -1);
      painter.fillRect(square, palette().color(QPalette::Midlight));
      painter.setPen(palette().color(QPalette::Mid));
      painter.drawRect(square);
      QFont mark = font();
      mark.setPixelSize(height() / 2);
      mark.setBold(true);
      painter.setFont(mark);
      painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("?"));
    }
    if (settled_ && reported_ != generation_) {
      reported_ = generation_;
      painted_(generation_);
    }
  }

 private:
  std::function<void(unsigned)> painted_;
  unsigned generation_ = 0;
  unsigned reported_ = 0;  // the last generation whose result has been painted
  bool settled_ = false;   // the decode of generation_ has come
  bool placeholder_ = false;
  QPixmap picture_;
};

namespace {

// The thumbnail as a picture of its own: the layer's R G B A rows.
QImage ToImage(const window::Thumbnail& thumbnail) {
  if (!thumbnail.problem.empty() || thumbnail.rgba.empty())
    return {};
  return QImage(thumbnail.rgba.data(), thumbnail.width, thumbnail.height, thumbnail.width * 4,
                QImage::Format_RGBA8888)
      .copy();
}

}  // namespace

BallIdsWindow::BallIdsWindow(std::filesystem::path dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Window), dataFolder_(std::move(dataFolder)) {
  setObjectName(QStringLiteral("BallIds"));
  setWindowTitle(FromUtf8(window::kBallIdsCaption));
  // Closing it never ends the program, and it goes when the main window goes.
  setAttribute(Qt::WA_QuitOnClose, false);
  PaintAsDialog(*this);

  for (const BallId ballId : BallId::All()) {
    const std::size_t i = ballId.number();
    const window::BallIdRowPlace place = window::PlaceBallIdRow(i);
    Row row;
    // Each part is named by its ID: "thumbnail 5", "heading 5", "status 5", "restore 5".
    const QString id = FromUtf8(ballId.text());
    row.thumbnail =
        new Thumbnail(this, [this](unsigned generation) { ThumbnailPainted(generation); });
    row.thumbnail->setObjectName(QStringLiteral("thumbnail ") + id);
    row.thumbnail->setGeometry(ToQRect(place.thumbnail));
    row.heading = new QLabel(this);
    row.heading->setObjectName(QStringLiteral("heading ") + id);
    row.heading->setGeometry(ToQRect(place.heading));
    row.heading->setTextFormat(Qt::RichText);
    row.heading->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    row.status = new QLabel(this);
    row.status->setObjectName(QStringLiteral("status ") + id);
    row.status->setGeometry(ToQRect(place.status));
    row.status->setTextFormat(Qt::PlainText);
    row.status->setWordWrap(true);
    row.status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row.restore = new QPushButton(FromUtf8(window::kRowRestoreCaption), this);
    row.restore->setObjectName(QStringLiteral("restore ") + id);
    row.restore->setGeometry(ToQRect(place.restore));
    row.restore->setAutoDefault(true);  // Enter presses the focused one, as Space does
    connect(row.restore, &QPushButton::clicked, this,
            [this, ballId] { emit restoreRequested(ballId); });
    rows_.push_back(std::move(row));
  }

  const window::Size client = window::BallIdsClientSize();
  // Fixed: the rows are laid out in pixels, and the window system places it.
  setFixedSize(client.width, client.height);
  // Escape closes it, as it does the About window.
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  connect(escape, &QShortcut::activated, this, &QWidget::close);
}

BallIdsWindow::~BallIdsWindow() {
  decoders_.clear();
  decoders_.waitForDone();
}

void BallIdsWindow::changeEvent(QEvent* event) {
  // Shown by Refresh() and then activated, it is not read again; activated again later, it is.
  if (event->type() == QEvent::ActivationChange) {
    if (isActiveWindow() && !fresh_)
      emit activated();
    fresh_ = isActiveWindow() && fresh_;
  }
  QWidget::changeEvent(event);
}

void BallIdsWindow::Refresh(const std::vector<window::BallIdRow>& rows) {
  ShowRows(rows);
  fresh_ = !isActiveWindow();
  // The decodes of an earlier refresh that have not begun are dropped; those under way end, and
  // what they bring is not shown.
  decoders_.clear();
  const unsigned generation = ++generation_;
  painted_ = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    rows_[i].thumbnail->Await(generation);
    decoders_.start([this, generation, i, folder = dataFolder_, id = rows_[i].rules.id] {
      const window::Thumbnail thumbnail = window::MakeThumbnail(folder, id);
      QImage picture = ToImage(thumbnail);
      QString problem = FromUtf8(thumbnail.problem);
      // Queued to the window thread; dropped there once this window is gone.
      QMetaObject::invokeMethod(
          this,
          [this, generation, i, picture = std::move(picture), problem = std::move(problem)] {
            ShowThumbnail(generation, i, picture, problem);
          },
          Qt::QueuedConnection);
    });
  }
}

void BallIdsWindow::ShowWork(BallId currentId, bool workRunning) {
  std::vector<window::BallIdRow> rows;
  for (const Row& row : rows_) {
    window::BallIdRow rules = row.rules;
    rules.current = rules.id == currentId;
    rules.restoreEnabled = !workRunning;
    rows.push_back(std::move(rules));
  }
  ShowRows(rows);
}

void BallIdsWindow::ShowRows(const std::vector<window::BallIdRow>& rows) {
  bool currentMoved = false;
  for (std::size_t i = 0; i < rows_.size() && i < rows.size(); ++i) {
    Row& row = rows_[i];
    currentMoved = currentMoved || row.rules.current != rows[i].current;
    row.rules = rows[i];
    QString heading =
        QStringLiteral("<b>%1</b>").arg(FromUtf8(row.rules.selectorText).toHtmlEscaped());
    if (row.rules.current)
      heading +=
          QStringLiteral("&nbsp;&nbsp;(%1)").arg(FromUtf8(window::kCurrentIdNote).toHtmlEscaped());
    row.heading->setText(heading);
    row.status->setText(FromUtf8(row.rules.status));
    row.status->setToolTip(FromUtf8(row.rules.status));
    row.restore->setEnabled(row.rules.restoreEnabled);
  }
  if (currentMoved)
    update();
}

void BallIdsWindow::ShowThumbnail(unsigned generation, std::size_t index, const QImage& picture,
                                  const QString& problem) {
  if (generation != generation_ || index >= rows_.size())
    return;
  rows_[index].thumbnail->Show(picture, problem);
}

void BallIdsWindow::ThumbnailPainted(unsigned generation) {
  if (generation != generation_)
    return;
  if (++painted_ == static_cast<int>(rows_.size()))
    emit thumbnailsPainted();
}

void BallIdsWindow::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // The current ID's row is shaded in the selection colour.
  QPainter painter(this);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    if (!rows_[i].rules.current)
      continue;
    const QRect row = ToQRect(window::PlaceBallIdRow(i).row);
    QColor shade = palette().color(QPalette::Highlight);
    shade.setAlpha(48);
    painter.fillRect(row, shade);
    QColor edge = palette().color(QPalette::Highlight);
    edge.setAlpha(160);
    painter.setPen(edge);
    painter.drawRect(row.adjusted(0, 0, -1, -1));
  }
}

}  // namespace kestrova::qt
