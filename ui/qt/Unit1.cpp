#include "Unit1.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStringList>

#include <future>
#include <utility>

#include "appearance.h"
#include "ball_ids.h"
#include "ball_ids_window.h"
#include "controls.h"
#include "forms.h"
#include "install_job.h"
#include "messages.h"
#include "picture.h"
#include "picture_file.h"
#include "placement.h"
#include "placement_maths.h"
#include "text.h"

namespace kestrova::qt {

TForm1::TForm1(std::filesystem::path dataFolder, QWidget* parent)
    : QWidget(parent, Qt::Tool), rules_(std::move(dataFolder)), job_(new InstallJob(this)) {
  // The background is decoded while the controls are made.
  std::future<QList<QImage>> decoded = DecodeAhead({QStringLiteral(":/background.png")});
  const window::Form& form = window::MainForm();
  setObjectName(FromUtf8(form.name));
  // A tool window is not counted among the windows whose closing ends the program; this one is
  // the main window, so it is.
  setAttribute(Qt::WA_QuitOnClose, true);
  setWindowTitle(FromUtf8(form.caption));

  QPalette colours = palette();
  colours.setColor(QPalette::Window, ButtonHighlightColour());
  colours.setColor(QPalette::WindowText, WindowTextColour());
  setPalette(colours);
  setAutoFillBackground(true);
  setFont(FormFont());

  CreateControls(this, form);
  tlo = Control<Picture>(this, "tlo");
  Obrazek = Control<Picture>(this, "Obrazek");
  ePattern = Control<QLineEdit>(this, "ePattern");
  eStartDir = Control<QLineEdit>(this, "eStartDir");
  ComboBox1 = Control<QComboBox>(this, "ComboBox1");
  Button1 = Control<QPushButton>(this, "Button1");
  Button2 = Control<QPushButton>(this, "Button2");
  Button4 = Control<QPushButton>(this, "Button4");
  listaboots = Control<QComboBox>(this, "listaboots");

  const QPixmap background = QPixmap::fromImage(decoded.get().front());
  tlo->setPixmap(background);
  if (!background.isNull()) {
    rightEdge_ = background.copy(background.width() - 1, 0, 1, background.height());
    bottomEdge_ = background.copy(0, background.height() - 1, background.width(), 1);
  }

  // The status line: the running step of an import or restore, or what the window has to say
  // about the data folder or the chosen ID, in the panel over the three hints that the background
  // gives there.
  const window::StatusLine& line = window::MainStatusLine();
  status_ = new QLabel(this);
  status_->setObjectName(QStringLiteral("status"));
  status_->setGeometry(ToQRect(line.bounds));
  status_->setWordWrap(true);
  status_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  status_->setIndent(line.indent);
  QPalette panel = status_->palette();
  panel.setColor(QPalette::Window,
                 QColor(line.background.red, line.background.green, line.background.blue));
  panel.setColor(QPalette::WindowText, QColor(line.text.red, line.text.green, line.text.blue));
  status_->setPalette(panel);
  status_->setAutoFillBackground(true);
  QFont bold = status_->font();
  bold.setBold(true);
  status_->setFont(bold);

  // The designed size is also the smallest: below it the buttons would be cut off. Larger, the
  // background's edges continue over the rest (paintEvent).
  PlaceCentredOnFirstShow(this, QSize(form.outerSize.width, form.outerSize.height),
                          Shrinking::Refused);
  SnapToScreenEdges(this, window::kSnapDistance);

  // Up, Down and the completion of a typed ball name follow the window layer's rules, the same in
  // both front ends, in place of Qt's own (which step from the item picked last, not from the
  // text shown).
  listaboots->setCompleter(nullptr);
  ComboBox1->installEventFilter(this);
  listaboots->installEventFilter(this);

  connect(ComboBox1, &QComboBox::editTextChanged, this, &TForm1::ComboBox1Change);
  connect(listaboots, &QComboBox::editTextChanged, this, &TForm1::listabootsChange);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
  connect(job_, &InstallJob::stepStarted, this, &TForm1::ShowStep);
  connect(job_, &InstallJob::finished, this, &TForm1::FinishWork);

  // The window of all IDs opens without a control of its own, so that the layout stays as it is:
  // F2, a click on the status line, and the window's context menu, which stands in on X11 for
  // the system menu that Qt cannot add to there.
  auto* ballIds = new QAction(FromUtf8(window::kBallIdsMenuText), this);
  ballIds->setShortcut(QKeySequence(Qt::Key_F2));
  ballIds->setShortcutContext(Qt::WindowShortcut);
  connect(ballIds, &QAction::triggered, this, &TForm1::ShowBallIds);
  addAction(ballIds);
  setContextMenuPolicy(Qt::ActionsContextMenu);
  status_->installEventFilter(this);
  status_->setCursor(Qt::PointingHandCursor);
  status_->setToolTip(FromUtf8(window::kBallIdsMenuText) + QStringLiteral(" (F2)"));
  ShowState();
}

TForm1::~TForm1() {
  // Hiding a window hands its focus on, and an editable box that loses it may set its text; by
  // then this window is no longer whole enough to take the change.
  for (QObject* control : {static_cast<QObject*>(ComboBox1), static_cast<QObject*>(listaboots)})
    control->disconnect(this);
}

void TForm1::changeEvent(QEvent* event) {
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    FormActivate();
  QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
  if (watched == status_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
      status_->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
    ShowBallIds();
    return true;
  }
  auto* list = qobject_cast<QComboBox*>(watched);
  if (event->type() != QEvent::KeyPress || (list != ComboBox1 && list != listaboots))
    return QWidget::eventFilter(watched, event);
  const auto* key = static_cast<QKeyEvent*>(event);
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  // Alt+Up and Alt+Down open and close the drop-down, as they do everywhere.
  if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && modifiers == Qt::NoModifier) {
    Step(list, key->key() == Qt::Key_Up ? window::Arrow::Up : window::Arrow::Down);
    return true;
  }
  const QString typed = key->text();
  if (list == listaboots && !typed.isEmpty() && typed.front().isPrint() &&
      !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
    // The list takes the character first; the completion follows from the text it leaves.
    static_cast<QObject*>(listaboots)->event(event);
    CompleteTypedName();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void TForm1::Step(QComboBox* list, window::Arrow arrow) {
  const std::string text = ToUtf8(list->currentText());
  std::optional<std::size_t> item;
  if (list == ComboBox1)
    item = window::SelectorItemForArrow(window::MainForm().find("ComboBox1")->items, text, arrow);
  else
    item = window::BallItemForArrow(balls_, text, arrow);
  if (!item || static_cast<int>(*item) >= list->count())
    return;
  const int index = static_cast<int>(*item);
  list->setCurrentIndex(index);
  if (list->currentText() != list->itemText(index))
    list->setEditText(list->itemText(index));
}

void TForm1::CompleteTypedName() {
  QLineEdit* edit = listaboots->lineEdit();
  if (edit->hasSelectedText() || edit->cursorPosition() != edit->text().size())
    return;
  const std::optional<window::Completion> completion =
      window::CompleteBallName(balls_, ToUtf8(edit->text()));
  if (!completion || FromUtf8(completion->text) == edit->text())
    return;
  const QString typed =
      FromUtf8(std::string_view(completion->text).substr(0, completion->selectionStart));
  const QString completed = FromUtf8(completion->text);
  edit->setText(completed);
  edit->setSelection(static_cast<int>(completed.size()),
                     -static_cast<int>(completed.size() - typed.size()));
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!rules_.CloseRequested()) {
    ShowState();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}

void TForm1::paintEvent(QPaintEvent*) {
  // The background is 467 x 340; the client area is larger (and the window can be resized).
  // Its last column and row are drawn on over the rest, so that no bare strip shows.
  if (rightEdge_.isNull())
    return;
  QPainter painter(this);
  const window::EdgeFill edges =
      window::EdgesBeyond(FromQRect(tlo->geometry()), {width(), height()});
  if (!edges.right.isEmpty())
    painter.drawPixmap(ToQRect(edges.right), rightEdge_);
  if (!edges.below.isEmpty())
    painter.drawPixmap(ToQRect(edges.below), bottomEdge_);
  if (!edges.corner.isEmpty())
    painter.fillRect(ToQRect(edges.corner),
                     rightEdge_.toImage().pixelColor(0, rightEdge_.height() - 1));
}

void TForm1::FormActivate() {
  QLineEdit* edit = listaboots->lineEdit();
  const int cursor = edit->cursorPosition();
  const window::BallList list =
      rules_.Activated(ToUtf8(ePattern->text()), ToUtf8(eStartDir->text()), ToUtf8(edit->text()));
  QStringList items;
  items.reserve(static_cast<qsizetype>(list.items.size()));
  for (const std::string& name : list.items)
    items << FromUtf8(name);
  balls_ = list.items;
  const QSignalBlocker blocker(listaboots);
  listaboots->clear();
  listaboots->addItems(items);
  listaboots->setCurrentIndex(-1);
  edit->setText(FromUtf8(list.text));
  edit->setCursorPosition(cursor);
  ShowState();
}

void TForm1::listabootsChange() {
  const std::filesystem::path file = rules_.PreviewFile(ToUtf8(listaboots->currentText()));
  LoadedPicture picture = LoadPictureFile(FromUtf8(Utf8FromPath(file)),
                                          FromUtf8(Utf8FromPath(rules_.PreviewShownAs(file))));
  if (!picture.error.isEmpty()) {
    if (rules_.PreviewFailed(file))
      ShowErrorBox(this, picture.error);
    return;
  }
  rules_.PreviewLoaded(file);
  Obrazek->setPixmap(QPixmap::fromImage(std::move(picture.image)));
}

void TForm1::ComboBox1Change() {
  rules_.SelectorChanged(ToUtf8(ComboBox1->currentText()));
  ShowState();
}

void TForm1::Button1Click() {
  Follow(rules_.ImportPressed(ToUtf8(listaboots->currentText())), Button1);
}

void TForm1::Button2Click() {
  Follow(rules_.RestorePressed(), Button2);
}

void TForm1::Button4Click() {
  if (!aboutWindow_)
    return;
  aboutWindow_->show();
  aboutWindow_->raise();
  aboutWindow_->activateWindow();
}

void TForm1::ShowBallIds() {
  if (!ballIds_) {
    ballIds_ = new BallIdsWindow(rules_.dataFolder(), this);
    connect(ballIds_, &BallIdsWindow::activated, this, &TForm1::RefreshBallIds);
    connect(ballIds_, &BallIdsWindow::restoreRequested, this, &TForm1::RestoreFromBallIds);
  }
  RefreshBallIds();
  ballIds_->show();
  ballIds_->raise();
  ballIds_->activateWindow();
}

void TForm1::RefreshBallIds() {
  if (ballIds_)
    ballIds_->Refresh(window::BallIdRows(rules_));
}

void TForm1::RestoreFromBallIds(BallId id) {
  Follow(rules_.RestoreIdPressed(id), Button2);
}

void TForm1::Follow(const window::Press& press, QPushButton* pressed) {
  if (press.message) {
    ShowMessage(this, FromUtf8(*press.message));
    pressed->setFocus(Qt::OtherFocusReason);  // the box took it; the button gets it back
  }
  if (!press.work)
    return;
  pressed_ = pressed;
  ShowState();
  setCursor(Qt::BusyCursor);
  job_->start(
      [folder = rules_.dataFolder(), order = *press.work](const InstallOptions& options) {
        return window::RunWork(folder, order, options);
      },
      waits_);
}

void TForm1::ShowStep(InstallStep step) {
  rules_.StepStarted(step);
  ShowState();
}

void TForm1::FinishWork(const Outcome& outcome) {
  const window::Finish finish = rules_.WorkFinished(outcome);
  unsetCursor();
  ShowState();
  ShowMessage(this, FromUtf8(finish.message), FromUtf8(finish.details));
  const bool closeNow = rules_.OutcomeClosed();
  ShowState();
  if (ballIds_ && ballIds_->isVisible())
    RefreshBallIds();
  // While the work ran the button was disabled and the focus went on to About; with the message
  // closed it goes back to the button that was pressed, so that Space or Enter press it again.
  if (pressed_)
    pressed_->setFocus(Qt::OtherFocusReason);
  pressed_ = nullptr;
  if (closeNow)
    close();
}

void TForm1::showStartNote(const std::string& note) {
  rules_.ShowStartNote(note);
  ShowState();
}

void TForm1::ShowState() {
  const window::ControlStates enabled = rules_.controls();
  Button1->setEnabled(enabled.import);
  Button2->setEnabled(enabled.restore);
  ComboBox1->setEnabled(enabled.selector);
  listaboots->setEnabled(enabled.ballList);
  Button2->setText(FromUtf8(rules_.restoreCaption()));
  status_->setText(FromUtf8(rules_.status()));
  status_->setVisible(!rules_.status().empty());
  status_->raise();
  if (ballIds_)
    ballIds_->ShowWork(rules_.workingId(), rules_.busy());
}

}  // namespace kestrova::qt
