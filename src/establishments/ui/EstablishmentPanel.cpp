#include "establishments/ui/EstablishmentPanel.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// The object name is what button() later searches by.
QPushButton* MakeButton(const QString& objectName, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    return b;
}

}  // namespace

EstablishmentPanel::EstablishmentPanel(ServerContext ctx, QWidget* parent) : QWidget(parent), ctx_(ctx)
{
    auto* lay = new QVBoxLayout(this);

    auto* connectionRow = new QHBoxLayout;
    auto* check = MakeButton(QStringLiteral("Button_ProvSoed"), Tx(kTextCheckConnection), this);
    auto* file = MakeButton(QStringLiteral("Button_FileBD"), Tx(kTextFileButton), this);
    connectionRow->addWidget(check);
    connectionRow->addWidget(file);
    connectionRow->addStretch(1);
    lay->addLayout(connectionRow);

    auto* box = new QGroupBox(Tx(kTextEstablishmentList), this);
    box->setCheckable(true);  // the expandable panel: unchecked hides its content
    box->setChecked(true);
    auto* boxLay = new QVBoxLayout(box);
    list_ = new QTreeWidget(box);
    list_->setObjectName(QStringLiteral("ListView_BD"));
    list_->setRootIsDecorated(false);
    list_->setHeaderLabels({Tx(kTextCompanyName), Tx(kTextEstablishment),
                            Tx(kTextTaxNumber), Tx(kTextAddress)});
    boxLay->addWidget(list_, 1);

    auto* grid = new QGridLayout;
    static const char* const kEditNames[] = {"Edit_PREDPR", "Edit_ZAVED", "Edit_INN", "Edit_ADR"};
    for (int i = 0; i < 4; ++i) {
        auto* e = new QLineEdit(box);
        e->setObjectName(QString::fromLatin1(kEditNames[i]));
        edits_[static_cast<std::size_t>(i)] = e;
        grid->addWidget(new QLabel(list_->headerItem()->text(i), box), 0, i);
        grid->addWidget(e, 1, i);
    }
    boxLay->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* add = MakeButton(QStringLiteral("Button_DB_Dobav"), Tx(kTextAdd), box);
    auto* edit = MakeButton(QStringLiteral("Button_DB_Korrk"), Tx(kTextEdit), box);
    auto* change = MakeButton(QStringLiteral("Button_DB_Smen"), Tx(kTextChange), box);
    auto* del = MakeButton(QStringLiteral("Button_DB_Udal"), Tx(kTextDelete), box);
    for (auto* b : {add, edit, change, del})
        buttons->addWidget(b);
    buttons->addStretch(1);
    boxLay->addLayout(buttons);
    lay->addWidget(box, 1);
    connect(box, &QGroupBox::toggled, list_, [this, box](bool on) {
        for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            w->setVisible(on);
    });

    connect(check, &QPushButton::clicked, this, &EstablishmentPanel::checkConnectionClicked);
    connect(file, &QPushButton::clicked, this, &EstablishmentPanel::chooseFileClicked);
    connect(add, &QPushButton::clicked, this, &EstablishmentPanel::addClicked);
    connect(edit, &QPushButton::clicked, this, &EstablishmentPanel::editClicked);
    connect(change, &QPushButton::clicked, this, &EstablishmentPanel::changeClicked);
    connect(del, &QPushButton::clicked, this, &EstablishmentPanel::deleteClicked);
    // The change rebuilds the list: after the double-click has left it.
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { QTimer::singleShot(0, this, [this] { changeClicked(); }); });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this] { showSelected(); });

    // Timer6: the first batch after 500 ms, then one every 10 ms, so the window stays responsive.
    deletionTimer_.setInterval(500);
    connect(&deletionTimer_, &QTimer::timeout, this, &EstablishmentPanel::deletionTick);

    refresh();
}

// A deletion still running ends here between two batches. finish is not called, so the
// establishment's entry and its remaining orders stay.
EstablishmentPanel::~EstablishmentPanel()
{
    deletionTimer_.stop();
}

void EstablishmentPanel::setPageAccess(std::function<Settings()> pageSettings,
                                       std::function<void(const QString&)> setFileText)
{
    pageSettings_ = std::move(pageSettings);
    setFileText_ = std::move(setFileText);
}

QPushButton* EstablishmentPanel::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

// Returns a copy, so changing the result has no effect on the page or the workstation.
Settings EstablishmentPanel::pageSettings() const
{
    return pageSettings_ ? pageSettings_() : ctx_.settings;
}

// A throw skips the rest of f, so a failed action neither refills the list nor emits its signal.
// Exceptions other than FbError pass through.
template <typename F>
void EstablishmentPanel::guarded(F&& f)
{
    try {
        f();
    } catch (const FbError& e) {
        ctx_.prompter.ShowNotice(Tx(kTextDatabaseError) + QLatin1Char(' ') + e.message(), true);
    }
}

// Clearing the list also drops the selection; a caller that wants to keep it has to select the row
// again. The current establishment is shown in bold.
void EstablishmentPanel::refresh()
{
    list_->clear();
    const int current = static_cast<int>(ctx_.settings.integer(SettingId::Value_IDZav));
    for (const AListZav& z : ctx_.db.establishments) {
        auto* item = new QTreeWidgetItem(list_, {z.PREDPR, z.ZAVED, z.INN, z.ADR});
        item->setData(0, Qt::UserRole, z.ID);
        if (z.ID == current) {
            QFont f = item->font(0);
            f.setBold(true);
            for (int c = 0; c < 4; ++c)
                item->setFont(c, f);
        }
    }
}

// Switches all widgets below the panel, nested ones included, while the panel itself stays
// enabled.
void EstablishmentPanel::setServerMode(bool on)
{
    for (QWidget* w : findChildren<QWidget*>())
        w->setEnabled(on);
}

// The text is passed on as typed; the add and edit functions clean it themselves.
EstablishmentNames EstablishmentPanel::typedNames() const
{
    return {edits_[0]->text(), edits_[1]->text(), edits_[2]->text(), edits_[3]->text()};
}

// Without a current item the row is -1 and the result is empty. The upper bound covers a list that
// has become shorter than the widget. Row and index agree because the widget is not sorted;
// turning sorting on would make the buttons act on the wrong entry.
std::optional<std::size_t> EstablishmentPanel::selectedIndex() const
{
    const int row = list_->indexOfTopLevelItem(list_->currentItem());
    if (row < 0 || static_cast<std::size_t>(row) >= ctx_.db.establishments.size())
        return std::nullopt;
    return static_cast<std::size_t>(row);
}

// With nothing selected the edits keep their text, so names typed for a new entry are not lost.
void EstablishmentPanel::showSelected()
{
    const auto i = selectedIndex();
    if (!i)
        return;
    const AListZav& z = ctx_.db.establishments[*i];
    edits_[0]->setText(z.PREDPR);
    edits_[1]->setText(z.ZAVED);
    edits_[2]->setText(z.INN);
    edits_[3]->setText(z.ADR);
}

void EstablishmentPanel::addClicked()
{
    guarded([this] {
        if (!AddEstablishment(ctx_, typedNames()))
            return;
        // Cleared after a success only, so refused names stay in the edits to be corrected.
        for (auto* e : edits_)
            e->clear();
        refresh();
        emit currentEstablishmentChanged();
    });
}

void EstablishmentPanel::editClicked()
{
    const auto i = selectedIndex();
    if (!i)
        return;
    guarded([this, i] {
        if (!EditEstablishment(ctx_, *i, typedNames()))
            return;
        refresh();
        // refresh dropped the selection. Editing keeps the entry at its index, so the same row is
        // selected again, which also puts the cleaned names back into the edits through
        // showSelected.
        list_->setCurrentItem(list_->topLevelItem(static_cast<int>(*i)));
        emit currentEstablishmentChanged();
    });
}

void EstablishmentPanel::changeClicked()
{
    const auto i = selectedIndex();
    if (!i)
        return;
    guarded([this, i] {
        if (!ChangeEstablishment(ctx_, *i))
            return;
        // Needed even though no entry was edited: the list was reloaded from the database and the
        // bold row has moved.
        refresh();
        emit currentEstablishmentChanged();
    });
}

void EstablishmentPanel::deleteClicked()
{
    const auto i = selectedIndex();
    // One deletion at a time: a second click while a job exists is ignored.
    if (!i || deletion_)
        return;
    guarded([this, i] {
        deletion_ = EstablishmentDeletion::Begin(ctx_, *i);
        if (!deletion_)
            return;
        // No orders to delete, so the row is removed at once, without dialog or timer.
        if (deletion_->ordersDone()) {
            endDeletion(true);
            return;
        }
        progress_ = new QProgressDialog(QString(), Tx(kTextCancel), 0, 100, this);
        progress_->setObjectName(QStringLiteral("DeletionProgress"));
        // By default the dialog would reset and hide itself on reaching 100. That can happen a
        // tick before the end, because the last step is the one that finds nothing left.
        progress_->setAutoClose(false);
        progress_->setAutoReset(false);
        progress_->setMinimumDuration(0);
        progress_->setValue(0);
        // Closing the dialog early stops the deletion; what was not deleted stays.
        connect(progress_, &QProgressDialog::canceled, this, [this] { endDeletion(false); });
        progress_->show();
        // Set again because an earlier deletion left the interval at 10 ms.
        deletionTimer_.setInterval(500);
        deletionTimer_.start();
    });
}

void EstablishmentPanel::deletionTick()
{
    if (!deletion_) {
        deletionTimer_.stop();
        return;
    }
    deletionTimer_.setInterval(10);
    bool more = false;
    try {
        more = deletion_->step(ctx_.db.connection);
    } catch (const FbError& e) {
        // Comes before the notice, so the timer is stopped and no further batch can start while
        // the notice is shown.
        endDeletion(false);
        ctx_.prompter.ShowNotice(Tx(kTextDatabaseError) + QLatin1Char(' ') + e.message(), true);
        return;
    }
    if (progress_)
        progress_->setValue(static_cast<int>(deletion_->progress()));
    if (!more)
        endDeletion(true);
}

// Safe to reach without a dialog, as for an establishment without orders, or without a job.
void EstablishmentPanel::endDeletion(bool completed)
{
    deletionTimer_.stop();
    if (progress_) {
        // Cut first, so that a late canceled signal from the old dialog cannot end a deletion
        // started afterwards.
        progress_->disconnect(this);
        // Not deleted directly, because this may be running inside the dialog's own canceled
        // signal.
        progress_->deleteLater();
        progress_ = nullptr;
    }
    if (!deletion_)
        return;
    // The job is moved out and the member emptied before finish runs. If finish throws, the panel
    // is still free for another deletion.
    auto job = std::move(*deletion_);
    deletion_.reset();
    if (!completed)
        return;
    guarded([this, &job] {
        job.finish(ctx_);
        refresh();
    });
}

void EstablishmentPanel::checkConnectionClicked()
{
    CheckConnection(ctx_.db.connection, pageSettings(), ctx_.programFolder, ctx_.prompter);
}

void EstablishmentPanel::chooseFileClicked()
{
    const Settings page = pageSettings();
    // The search starts from the file named on the page, which may not be applied yet.
    const auto chosen = PickDatabaseFile(ctx_.prompter, page.text(SettingId::Edit_FileBD), ctx_.programFolder);
    if (!chosen)
        return;
    // With page access the choice goes to the page; otherwise it is written straight into the
    // workstation's settings.
    if (setFileText_)
        setFileText_(*chosen);
    else
        ctx_.settings.setText(SettingId::Edit_FileBD, *chosen);
}

}  // namespace tavlo
