#include "ui/PreferencesDlg.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "app/GameFolder.h"
#include "app/Preferences.h"
#include "config/ShownName.h"
#include "front/MessageText.h"
#include "ui/AppIcon.h"
#include "ui/GameFolderLabel.h"

namespace jibeloom {

namespace {

QString FolderText(const std::string& folder) {
    return QDir::toNativeSeparators(QString::fromStdString(ShownName(folder)));
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(QWidget* parent, const std::string& current,
                                 const std::vector<CGameInstall>& installs, Browser browse,
                                 IYesNoQuestion& useNoGameFolder)
    : QDialog(parent),
      m_aInstalls(installs),
      m_browse(std::move(browse)),
      m_useNoGameFolder(useNoGameFolder) {
    setObjectName(QStringLiteral("preferencesDialog"));
    setWindowTitle(tr("Preferences"));
    setWindowIcon(AppIcon());
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    auto* currentCaption = new QLabel(tr("Game folder in use:"), this);
    layout->addWidget(currentCaption);
    auto* currentFolder =
        new QLabel(current.empty() ? tr("(none)") : FolderText(current), this);
    currentFolder->setObjectName(QStringLiteral("currentFolder"));
    currentFolder->setTextFormat(Qt::PlainText);
    currentFolder->setWordWrap(true);
    currentFolder->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                           Qt::TextSelectableByKeyboard);
    layout->addWidget(currentFolder);
    // No control of the dialog holds the folder, so a screen reader hears it
    // with the dialog's title, where the About box's version is said too.
    setAccessibleDescription(currentCaption->text() + QLatin1Char(' ') + currentFolder->text());

    auto* listCaption = new QLabel(tr("&Installations found:"), this);
    layout->addWidget(listCaption);
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("installList"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setHeaderLabels({tr("Folder"), tr("Found in")});
    listCaption->setBuddy(m_list);
    // A list's accessible name is its own, never its label's: without one a
    // screen reader says only "tree".
    m_list->setAccessibleName(listCaption->text().remove(QLatin1Char('&')));
    QTreeWidgetItem* inUse = nullptr;
    for (const CGameInstall& install : m_aInstalls) {
        auto* item = new QTreeWidgetItem(m_list);
        // Short as the status line writes it, whole in the tooltip.
        item->setText(0, ShortFolderText(install.folder, QDir::homePath()));
        item->setText(1, MessageText(GameInstallSourceMessage(install.source)));
        item->setToolTip(0, FolderText(install.folder));
        item->setToolTip(1, item->text(1));
        if (WithTrailingSeparator(install.folder) == WithTrailingSeparator(current) &&
            !current.empty()) {
            inUse = item;
        }
    }
    if (m_aInstalls.empty()) {
        auto* none = new QTreeWidgetItem(m_list);
        none->setText(0, MessageText(MakeMessage(MessageId::NoInstallFound)));
        none->setFlags(Qt::NoItemFlags);
        m_list->setFirstColumnSpanned(0, QModelIndex(), true);
    }
    // Both columns in view, whatever their length: a long folder or prefix
    // gives way in its middle, whole in its tooltip.
    m_list->setTextElideMode(Qt::ElideMiddle);
    m_list->header()->setSectionResizeMode(QHeaderView::Stretch);
    layout->addWidget(m_list, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_use = buttons->addButton(tr("&Use This Folder"), QDialogButtonBox::AcceptRole);
    m_use->setObjectName(QStringLiteral("useButton"));
    QPushButton* browseButton = buttons->addButton(tr("&Browse..."), QDialogButtonBox::ActionRole);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    QPushButton* cancel = buttons->addButton(
        QCoreApplication::translate("Prompts", "&Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    layout->addWidget(buttons);

    // The buttons' own signals: the box's accepted() would close the dialog
    // before the no-game question is answered.
    connect(m_use, &QPushButton::clicked, this, &CPreferencesDlg::OnUse);
    connect(browseButton, &QPushButton::clicked, this, &CPreferencesDlg::OnBrowse);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CPreferencesDlg::ShowSelection);
    connect(m_list, &QTreeWidget::itemActivated, this, [this] { OnUse(); });

    if (inUse != nullptr) {
        m_list->setCurrentItem(inUse);
    }
    ShowSelection();
    // Wide enough for a folder of the usual depth beside its source.
    resize(std::max(sizeHint().width(), fontMetrics().averageCharWidth() * 90),
           sizeHint().height());
}

void CPreferencesDlg::ShowSelection() {
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    const bool any = !selected.isEmpty() && !m_aInstalls.empty();
    m_use->setEnabled(any);
    // Enter takes the selected installation; without one it does nothing.
    m_use->setDefault(any);
}

void CPreferencesDlg::OnUse() {
    QTreeWidgetItem* item = m_list->currentItem();
    const int row = item != nullptr ? m_list->indexOfTopLevelItem(item) : -1;
    if (row < 0 || static_cast<std::size_t>(row) >= m_aInstalls.size() || !item->isSelected()) {
        return;
    }
    const std::string& folder = m_aInstalls[static_cast<std::size_t>(row)].folder;
    // An entry may outlive the game it names: as for a folder browsed to.
    if (!HoldsGameFiles(folder) && !m_useNoGameFolder.Ask(NoGameInFolderQuestion(folder))) {
        return;
    }
    m_chosen = WithTrailingSeparator(folder);
    accept();
}

void CPreferencesDlg::OnBrowse() {
    if (std::optional<std::string> folder = m_browse(this)) {
        m_chosen = std::move(folder);
        accept();
    }
}

}  // namespace jibeloom
