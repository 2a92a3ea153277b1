/*
 * Runs a modal dialog that looks for the game's data folder while it is already on screen. The
 * look's result is queued to the window thread, where it either closes the dialog with the one
 * folder to open or fills a list to pick from. Picking a row, choosing another folder or opening
 * at once each store the folder in chosen_ before accept(), and the caller reads it only after an
 * accepted end.
 */
#include "folder_chooser.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>
#include <optional>

#include "controls.h"
#include "game_look.h"
#include "text.h"

namespace kestrova::qt {

namespace {

class FolderChooser : public QDialog {
 public:
  FolderChooser() {
    setWindowTitle(FromUtf8(std::string(window::LookingTitle())));
    sentence_ = new QLabel(FromUtf8(std::string(window::LookingForTheGameText())), this);
    sentence_->setObjectName(QStringLiteral("sentence"));
    sentence_->setWordWrap(true);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("found"));
    list_->setVisible(false);
    open_ = new QPushButton(QStringLiteral("Open"), this);
    open_->setObjectName(QStringLiteral("open"));
    open_->setEnabled(false);
    open_->setDefault(true);
    other_ = new QPushButton(FromUtf8(std::string(window::OtherFolderCaption())), this);
    other_->setObjectName(QStringLiteral("other"));
    // Open stays disabled until a row is current, so the focus starts on a button that already
    // works.
    other_->setFocus();
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(open_);
    buttons->addWidget(other_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sentence_);
    layout->addWidget(list_);
    layout->addLayout(buttons);
    resize(560, 120);

    connect(list_, &QListWidget::currentRowChanged, this,
            [this](int row) { open_->setEnabled(row >= 0); });
    connect(list_, &QListWidget::itemActivated, this, [this] { OpenPicked(); });
    connect(open_, &QPushButton::clicked, this, [this] { OpenPicked(); });
    connect(other_, &QPushButton::clicked, this, [this] { ChooseOther(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Created last, when the widgets that Looked() fills exist. The callback only queues the
    // result, so Looked() runs from the event loop and not inside this constructor.
    look_ =
        std::make_unique<window::GameLook>(LookInputsOfThisProcess(), [this](DataFolderLook look) {
          QMetaObject::invokeMethod(
              this, [this, look = std::move(look)] { Looked(look); }, Qt::QueuedConnection);
        });
  }

  // The look must end before the window goes: it hands its result to this window.
  ~FolderChooser() override { look_.reset(); }

  const window::ChosenFolder& chosen() const { return chosen_; }

 private:
  void Looked(const DataFolderLook& look) {
    // While the system's chooser is up the user has taken the choice: a folder found is offered.
    const window::ChooserAfterLook after = window::AfterLook(look, choosingOther_);
    setWindowTitle(FromUtf8(std::string(window::ChooserTitle())));
    if (after.openAtOnce) {
      chosen_.folder = after.openAtOnce->folder;
      chosen_.statusLine = window::OpenedFoundFolderText(*after.openAtOnce);
      accept();
      return;
    }
    offered_ = after.offered;
    sentence_->setText(FromUtf8(after.sentence));
    // List rows follow the order of offered_, so row 2 is offered_[2]; OpenPicked() relies on
    // that.
    for (const FoundFolder& found : offered_)
      list_->addItem(FromUtf8(window::ChooserItemText(found)));
    list_->setVisible(!offered_.empty());
    if (!offered_.empty()) {
      // Making row 0 current also enables Open, through currentRowChanged.
      list_->setCurrentRow(0);
      if (!choosingOther_)
        list_->setFocus();
    }
  }

  void OpenPicked() {
    const int row = list_->currentRow();
    // The row is -1 when nothing is current; the dialog then stays open.
    if (row < 0 || static_cast<size_t>(row) >= offered_.size())
      return;
    chosen_.folder = offered_[static_cast<size_t>(row)].folder;
    accept();
  }

  // The system's folder chooser, as the program had it before it looked for the game.
  void ChooseOther() {
    // The system's chooser runs an event loop of its own, so Looked() can be called before it
    // returns; the flag tells it so.
    choosingOther_ = true;
    const QString folder =
        QFileDialog::getExistingDirectory(this, FromUtf8(std::string(window::OtherFolderTitle())),
                                          QDir::currentPath(), QFileDialog::ShowDirsOnly);
    choosingOther_ = false;
    // Empty means cancelled: this dialog stays up, with any folders that Looked() has listed
    // meanwhile.
    if (folder.isEmpty())
      return;
    chosen_.folder = std::filesystem::path(folder.toStdU16String());
    accept();
  }

  QLabel* sentence_;
  QListWidget* list_;
  QPushButton* open_;
  QPushButton* other_;
  bool choosingOther_ = false;
  std::vector<FoundFolder> offered_;
  window::ChosenFolder chosen_;
  std::unique_ptr<window::GameLook> look_;
};

}  // namespace

window::ChosenFolder ChooseDataFolder() {
  FolderChooser chooser;
  if (chooser.exec() != QDialog::Accepted)
    return {};
  return chooser.chosen();
}

}  // namespace kestrova::qt
