#include "Unit1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>

#include <utility>

#include "appearance.h"
#include "catalogue.h"
#include "install_job.h"
#include "messages.h"
#include "picture.h"
#include "picture_file.h"
#include "placement.h"
#include "settings.h"
#include "text.h"

namespace kestrova::ui {

namespace {

constexpr QSize kOuterSize(496, 367);
constexpr int kSnapDistance = 10;

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
  return text.toUtf8().toStdString();
}

QPushButton* MakeButton(QWidget* parent, const QString& caption, QRect geometry) {
  auto* button = new QPushButton(caption, parent);
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  return button;
}

QComboBox* MakeEditableList(QWidget* parent, QRect geometry) {
  auto* combo = new QComboBox(parent);
  combo->setEditable(true);
  combo->setInsertPolicy(QComboBox::NoInsert);
  // Fixed geometry: the box never measures its items, which matters with thousands of balls.
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setGeometry(geometry);
  return combo;
}

QLineEdit* MakeHiddenEdit(QWidget* parent, const QString& text, QRect geometry) {
  auto* edit = new QLineEdit(text, parent);
  edit->setGeometry(geometry);
  edit->hide();
  return edit;
}

QString StepText(InstallStep step, const BallId& id) {
  switch (step) {
    case InstallStep::Checking:
      return QStringLiteral("Checking the files\u2026");
    case InstallStep::Unpacking:
      return QStringLiteral("Unpacking the template\u2026");
    case InstallStep::Repacking:
      return QStringLiteral("Packing the ball into the template\u2026");
    case InstallStep::InstallingFiles:
      return QStringLiteral("Installing the files for ID %1\u2026").arg(FromUtf8(id));
    case InstallStep::RunningArchiveTool:
      return QStringLiteral("Running the archive tool\u2026");
  }
  return {};
}

}  // namespace

TForm1::TForm1(std::filesystem::path dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool),
      dataFolder_(std::move(dataFolder)),
      BallId_(kDefaultBallId),
      job_(new InstallJob(this)) {
  setObjectName(QStringLiteral("Form1"));
  // A tool window is not counted among the windows whose closing ends the program; this one is
  // the main window, so it is.
  setAttribute(Qt::WA_QuitOnClose, true);
  setWindowTitle(QStringLiteral("Kestrova 2005 by %1 %2").arg(kMakerName, kWebAddress));

  QPalette colours = palette();
  colours.setColor(QPalette::Window, ButtonHighlightColour());
  colours.setColor(QPalette::WindowText, WindowTextColour());
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(FormFont());

  CreateControls();
  PlaceCentredOnFirstShow(this, kOuterSize);
  SnapToScreenEdges(this, kSnapDistance);

  connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
  connect(listaboots, &QComboBox::editTextChanged, this, &TForm1::listabootsChange);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(job_, &InstallJob::stepStarted, this, &TForm1::ShowStep);
  connect(job_, &InstallJob::finished, this, &TForm1::FinishWork);
}

TForm1::~TForm1() {
  // Hiding a window hands its focus on, and an editable box that loses it may set its text; by
  // then this window is no longer whole enough to take the change.
  for (QObject* control : {static_cast<QObject*>(ComboBox1), static_cast<QObject*>(listaboots)})
    control->disconnect(this);
}

void TForm1::CreateControls() {
  tlo = new Picture(this, Picture::Scaling::None);
  tlo->setObjectName(QStringLiteral("tlo"));
  tlo->setGeometry(0, 0, 467, 340);
  tlo->setPixmap(QPixmap(QStringLiteral(":/background.png")));

  Obrazek = new Picture(this, Picture::Scaling::Proportional);
  Obrazek->setObjectName(QStringLiteral("Obrazek"));
  Obrazek->setGeometry(336, 213, 100, 100);
  Obrazek->setEnabled(false);
  Obrazek->setAttribute(Qt::WA_TransparentForMouseEvents);

  ePattern = MakeHiddenEdit(this, FromUtf8(kBallPattern), QRect(264, 304, 65, 21));
  ePattern->setObjectName(QStringLiteral("ePattern"));
  eStartDir = MakeHiddenEdit(this, FromUtf8(kBallFolderText), QRect(264, 280, 65, 21));
  eStartDir->setObjectName(QStringLiteral("eStartDir"));

  ComboBox1 = MakeEditableList(this, QRect(208, 82, 113, 21));
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  QStringList selectorTexts;
  for (std::string_view text : kSelectorTexts)
    selectorTexts << FromUtf8(text);
  ComboBox1->addItems(selectorTexts);
  ComboBox1->setCurrentText(QStringLiteral("5 - Standard"));

  Button1 = MakeButton(this, QStringLiteral("Import"), QRect(328, 80, 130, 28));
  Button1->setObjectName(QStringLiteral("Button1"));
  Button2 = MakeButton(this, QStringLiteral("Restore ID 5"), QRect(328, 128, 130, 28));
  Button2->setObjectName(QStringLiteral("Button2"));
  Button4 = MakeButton(this, QStringLiteral("About"), QRect(328, 168, 130, 28));
  Button4->setObjectName(QStringLiteral("Button4"));

  listaboots = MakeEditableList(this, QRect(208, 32, 249, 21));
  listaboots->setObjectName(QStringLiteral("listaboots"));

  // Shows the running step of an import or restore in the panel, over the three hints that
  // the background gives there.
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setGeometry(156, 114, 166, 84);
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  status_->setIndent(6);
  QPalette panel = status_->palette();
  panel.setColor(QPalette::Window, QColor(27, 65, 32));  // the panel's green
  panel.setColor(QPalette::WindowText, Qt::white);
  status_->setPalette(panel);
  status_->setAutoFillBackground(true);
  QFont bold = status_->font();
  bold.setBold(true);
  status_->setFont(bold);
  status_->hide();

  setTabOrder(ComboBox1, Button1);
  setTabOrder(Button1, Button2);
  setTabOrder(Button2, Button4);
  setTabOrder(Button4, ePattern);
  setTabOrder(ePattern, eStartDir);
  setTabOrder(eStartDir, listaboots);
  ComboBox1->setFocus();
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    FormActivate();
  QWidget::changeEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (job_->isRunning()) {
    // The engine's steps cannot be broken off halfway; the window closes once the work has
    // ended and its message has been read.
    closePending_ = true;
    status_->setText(QStringLiteral("Closing once the work has ended\u2026"));
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::FormActivate() {
  QLineEdit* edit = listaboots->lineEdit();
  const QString text = edit->text();
  const int cursor = edit->cursorPosition();
  const QSignalBlocker blocker(listaboots);
  listaboots->clear();
  ScanBallFolder(AsciiLower(ToUtf8(ePattern->text())), AsciiLower(ToUtf8(eStartDir->text())));
  listaboots->setCurrentIndex(-1);
  edit->setText(text);
  edit->setCursorPosition(cursor);
}

void TForm1::ScanBallFolder(const std::string& pattern, const std::string& folder) {
  const std::vector<std::string> names = ListBallNames(dataFolder_, pattern, folder);
  QStringList items;
  items.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names)
    items << FromUtf8(name);
  listaboots->addItems(items);
}

void TForm1::listabootsChange() {
  const std::filesystem::path file = PreviewFileFor(dataFolder_, ToUtf8(listaboots->currentText()));
  LoadedPicture picture = LoadPictureFile(FromUtf8(Utf8FromPath(file)));
  if (!picture.error.isEmpty()) {
    ShowErrorBox(this, picture.error);
    return;
  }
  Obrazek->setPixmap(QPixmap::fromImage(std::move(picture.image)));
}

void TForm1::ComboBox1Change() {
  const QString text = ComboBox1->currentText();
  if (std::optional<BallId> id = IdForSelectorText(ToUtf8(text)))
    BallId_ = *id;
  Button2->setText(QStringLiteral("Restore ID ") + text);
}

void TForm1::Button1Click() {
  const QString ball = listaboots->currentText();
  if (ball.isEmpty()) {
    ShowMessage(this, QStringLiteral("Please choose the ball!"));
    return;
  }
  StartWork([folder = dataFolder_, ball = ToUtf8(ball), id = BallId_](
                const InstallOptions& options) { return ImportBall(folder, ball, id, options); },
            kImportCompletionMessage);
}

void TForm1::Button2Click() {
  StartWork([folder = dataFolder_, id = BallId_](
                const InstallOptions& options) { return RestoreBall(folder, id, options); },
            kRestoreCompletionMessage);
}

void TForm1::Button4Click() {
  if (!aboutWindow_)
    return;
  aboutWindow_->show();
  aboutWindow_->raise();
  aboutWindow_->activateWindow();
}

void TForm1::StartWork(std::function<Outcome(const InstallOptions&)> work,
                       std::string_view doneMessage) {
  if (busy_)
    return;
  busy_ = true;
  workId_ = BallId_;
  doneMessage_ = doneMessage;
  SetWorkControlsEnabled(false);
  setCursor(Qt::BusyCursor);
  status_->setText(StepText(InstallStep::Checking, workId_));
  status_->show();
  status_->raise();
  job_->start(std::move(work), waits_);
}

void TForm1::ShowStep(InstallStep step) {
  if (!closePending_)
    status_->setText(StepText(step, workId_));
}

void TForm1::FinishWork(const Outcome& outcome) {
  status_->hide();
  unsetCursor();
  const std::string& message =
      outcome.ok && outcome.message.empty() ? doneMessage_ : outcome.message;
  ShowMessage(this, FromUtf8(message), outcome.ok ? QString() : FromUtf8(outcome.details));
  SetWorkControlsEnabled(true);
  busy_ = false;
  if (closePending_)
    close();
}

void TForm1::SetWorkControlsEnabled(bool enabled) {
  for (QWidget* control : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                           static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(listaboots)})
    control->setEnabled(enabled);
}

}  // namespace kestrova::ui
