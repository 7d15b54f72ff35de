/*
 * Builds the station list and its entry form, and turns buttons, header clicks and drops into
 * changes of the station vector held by the context. Add, Edit and Delete share one path: check
 * the entry or ask the user, write to the database through guarded in server mode, and only then
 * change the vector, rebuild the widget and call the callbacks. The widget repeats the vector in
 * the same order, so one row number indexes both. Add, Edit and Delete do nothing until SetContext
 * has supplied the reference data and a prompter.
 */
#include "kitchen/ui/KitchenStationsPage.h"

#include "documents/ui/PrinterPicker.h"
#include "i18n/TextIds.h"
#include "kitchen/StationList.h"
#include "platform/ProgramFolder.h"
#include "staff/StaffList.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace tavlo {

namespace {

// The order must match the header labels and the cells built in Refresh. Columns 1 to 4 must also
// equal the StationColumn values, because SortByColumn casts one to the other.
enum Column { kNumber, kName, kPassword, kPrinter, kTemplate };
constexpr int kFingerHeight = 44;  // rows and buttons a finger can hit

}  // namespace

KitchenStationsPage::KitchenStationsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_SpisKuhPage"));
    // Finger-sized fields and buttons, whatever the surrounding page sets.
    setStyleSheet(QStringLiteral("QPushButton, QLineEdit, QComboBox { min-height: %1px; }").arg(kFingerHeight));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(Tx(kTextKitchenStations), this);
    outer->addWidget(box);
    auto* lay = new QHBoxLayout(box);

    list_ = new QTreeWidget(box);
    list_->setObjectName(QStringLiteral("ListView_Kuh"));
    list_->setHeaderLabels({Tx(kTextNumberSign), Tx(kTextResponsibleOwn), Tx(kTextLabelPassword), Tx(kTextPrinter),
                            Tx(kTextStationTemplate)});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    // Drop events reach the viewport and not the tree widget itself, so the filter has to sit
    // there for eventFilter to see them.
    list_->viewport()->installEventFilter(this);
    list_->header()->setSectionsClickable(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    list_->setStyleSheet(QStringLiteral("QTreeView::item { padding: 8px 4px; }"));
    list_->setMinimumSize(400, 320);
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
    // Selecting a row loads it into the form. Refresh blocks this signal, so rebuilding the list
    // leaves the fields alone.
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { fillFields(currentRow()); });
    lay->addWidget(list_, 3);

    auto* side = new QWidget(box);
    auto* form = new QGridLayout(side);
    form->setContentsMargins(0, 0, 0, 0);
    int r = 0;
    auto label = [&](int text) { form->addWidget(new QLabel(Tx(text), side), r, 0); };

    label(kTextResponsibleOwn);
    name_ = new QLineEdit(side);
    name_->setObjectName(QStringLiteral("Edit_OtvKuh"));
    name_->setMaxLength(99);  // what the settings file keeps of a station name
    form->addWidget(name_, r++, 1, 1, 2);

    label(kTextColour);
    colour_ = new QPushButton(side);
    colour_->setObjectName(QStringLiteral("Color_Kuh"));
    connect(colour_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(ColorFromWin(colourValue_), this);
        if (c.isValid())
            setColour(ColorToWin(c));
    });
    form->addWidget(colour_, r++, 1, 1, 2);
    setColour(0xFFFFFF);

    label(kTextLabelPassword);
    password_ = new QLineEdit(side);
    password_->setObjectName(QStringLiteral("Edit_IspCvKuhPar"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(29);
    password_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), password_));
    form->addWidget(password_, r++, 1, 1, 2);

    label(kTextPrinter);
    printer_ = NewPrinterPicker(side);
    printer_->setObjectName(QStringLiteral("Button_Kuh_Print"));
    // Sizing by a fixed number of characters keeps a long printer name from widening the whole
    // form.
    printer_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    printer_->setMinimumContentsLength(12);
    form->addWidget(printer_, r++, 1, 1, 2);

    label(kTextStationTemplate);
    template_ = new QLineEdit(side);
    template_->setObjectName(QStringLiteral("Edit_Fail_OtK"));
    template_->setMaxLength(299);
    form->addWidget(template_, r, 1);
    templateButton_ = new QPushButton(Tx(kTextFileButton), side);
    templateButton_->setObjectName(QStringLiteral("Button_Fail_OtK"));
    connect(templateButton_, &QPushButton::clicked, this, [this] { ChooseTemplate(); });
    form->addWidget(templateButton_, r++, 2);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(Tx(kTextAdd), side);
    add_->setObjectName(QStringLiteral("Button_Kuh_Dobav"));
    edit_ = new QPushButton(Tx(kTextEdit), side);
    edit_->setObjectName(QStringLiteral("Button_Kuh_Korrk"));
    delete_ = new QPushButton(Tx(kTextDelete), side);
    delete_->setObjectName(QStringLiteral("Button_Kuh_Udal"));
    for (QPushButton* b : {add_, edit_, delete_})
        buttons->addWidget(b);
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(edit_, &QPushButton::clicked, this, [this] { Edit(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    form->addLayout(buttons, r++, 0, 1, 3);

    status_ = new QLabel(side);
    status_->setObjectName(QStringLiteral("Label_KuhStatus"));
    form->addWidget(status_, r++, 0, 1, 3);
    form->setRowStretch(r, 1);
    form->setColumnStretch(1, 1);
    lay->addWidget(side, 2);

    // No context is set yet, so the Refresh inside this call returns at once; both switches start
    // off with their fields disabled.
    SetColoursOn(false);
    SetPasswordsOn(false);
}

void KitchenStationsPage::SetContext(KitchenStationsContext ctx)
{
    ctx_ = std::move(ctx);
    sort_.reset();
    // Only an empty folder is replaced, so a later context does not undo the folder the user last
    // opened a template from.
    if (lastFolder_.isEmpty())
        lastFolder_ = ctx_.photoFolder;
    Refresh();
    clearFields();
}

void KitchenStationsPage::SetColoursOn(bool on)
{
    coloursOn_ = on;
    colour_->setEnabled(on);
    Refresh();
}

void KitchenStationsPage::SetPasswordsOn(bool on)
{
    passwordsOn_ = on;
    password_->setEnabled(on);
}

void KitchenStationsPage::setColour(std::uint32_t bgr)
{
    colourValue_ = bgr;
    // The selector relies on the object name given in the constructor; renaming the button there
    // without changing it here would leave the colour unpainted.
    colour_->setStyleSheet(QStringLiteral("QPushButton#Color_Kuh { background: %1; }").arg(ColorFromWin(bgr).name()));
}

int KitchenStationsPage::currentRow() const
{
    const auto items = list_->selectedItems();
    // Single selection mode means the first selected item is the only one; -1 stands for no
    // selection.
    return items.isEmpty() ? -1 : list_->indexOfTopLevelItem(items.first());
}

void KitchenStationsPage::Refresh()
{
    // stations() dereferences refs, so this test has to come before the loop.
    if (!ctx_.refs)
        return;
    const int keep = currentRow();
    // Clearing and reselecting would otherwise emit itemSelectionChanged and overwrite what the
    // user is typing. Callers that want the fields reloaded call SelectRow afterwards.
    const QSignalBlocker block(list_);
    list_->clear();
    int n = 0;
    for (const AListKuh& s : stations()) {
        QStringList cells{QString::number(++n)};
        for (StationColumn c : {StationColumn::Name, StationColumn::Password, StationColumn::Printer, StationColumn::Template})
            cells << StationColumnText(s, c);
        auto* item = new QTreeWidgetItem(cells);
        // A row that accepts no drops cannot be offered as a parent, so the indicator points
        // between rows.
        item->setFlags((item->flags() | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
        if (coloursOn_)
            for (int col = 0; col < list_->columnCount(); ++col)
                item->setBackground(col, ColorFromWin(s.Color));
        list_->addTopLevelItem(item);
    }
    // The name column is left out because it stretches over the remaining width.
    for (int c : {kNumber, kPassword, kPrinter, kTemplate})
        list_->resizeColumnToContents(c);
    // The list may have become shorter since the row was noted, in which case nothing is
    // reselected.
    if (keep >= 0 && keep < list_->topLevelItemCount())
        list_->topLevelItem(keep)->setSelected(true);
}

void KitchenStationsPage::SelectRow(int row)
{
    list_->clearSelection();
    if (row >= 0 && row < list_->topLevelItemCount()) {
        list_->topLevelItem(row)->setSelected(true);
        list_->setCurrentItem(list_->topLevelItem(row));
    }
    // A row outside the list leaves nothing selected, and this call then clears the status line.
    fillFields(currentRow());
}

void KitchenStationsPage::clearFields()
{
    // The printer stays: the last one chosen goes to the next station added.
    name_->clear();
    password_->clear();
    template_->clear();
    setColour(0xFFFFFF);
    status_->clear();
}

void KitchenStationsPage::fillFields(int row)
{
    // Without a valid row only the status is cleared; the typed fields stay, so they can still be
    // added as a new station.
    if (!ctx_.refs || row < 0 || row >= static_cast<int>(stations().size())) {
        status_->clear();
        return;
    }
    const AListKuh& s = stations()[static_cast<std::size_t>(row)];
    name_->setText(s.Povar.trimmed());
    setColour(s.Color);
    password_->setText(s.Parol);
    PickPrinter(printer_, s.Printr);
    template_->setText(s.FilChk);
    status_->setText(StationStatusText(row + 1, static_cast<int>(stations().size())));
}

AListKuh KitchenStationsPage::fromFields() const
{
    // Name and template are cleaned here, so the duplicate check and the stored station see the
    // same text.
    return StationFromFields(CleanStaffName(name_->text(), ctx_.serverMode), colourValue_, coloursOn_, password_->text(),
                             printer_->currentText(), StationTemplateName(template_->text(), ctx_.serverMode));
}

bool KitchenStationsPage::checked(const QString& name, std::optional<int> edited)
{
    const auto refused = CheckStationEntry(stations(), name, edited);
    if (!refused)
        return true;
    ctx_.prompter->ShowNotice(*refused, true);
    name_->setFocus(Qt::OtherFocusReason);
    return false;
}

bool KitchenStationsPage::guarded(const std::function<void()>& write)
{
    // Outside server mode, or without a writer, the write is not run and counts as done, so the
    // caller goes on to change the list in memory. This test also lets the lambdas use ctx_.writer
    // without checking it.
    if (!ctx_.serverMode || !ctx_.writer)
        return true;
    try {
        write();
        return true;
    } catch (const std::exception& e) {
        ctx_.prompter->ShowNotice(QString::fromUtf8(e.what()), true);
        return false;
    }
}

QString KitchenStationsPage::templatePath(const AListKuh& s) const
{
    const QString path = FileInFolder(ctx_.photoFolder, s.FilChk);
    // A refused name or a file that is not in the photo folder gives an empty path, which the
    // writer takes as a station without a template.
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

void KitchenStationsPage::writeOrder()
{
    std::vector<std::int32_t> ids;
    // The row ids are sent in list order, which is the order to be stored.
    for (const AListKuh& s : stations())
        ids.push_back(s.IDbd);
    guarded([&] { ctx_.writer->Reorder(ids); });
}

bool KitchenStationsPage::Add()
{
    if (!ctx_.refs || !ctx_.prompter)
        return false;
    AListKuh s = fromFields();
    if (!checked(s.Povar, std::nullopt))
        return false;
    // This id stands when no database is written; a successful Insert replaces it with the row id.
    s.ID = NextStationId(stations());
    // Positions count from 1: with three stations the new one gets 4.
    const int position = static_cast<int>(stations().size()) + 1;
    // In server mode the row id is the station's id on every workstation, as the load gives it.
    if (!guarded([&] { s.ID = s.IDbd = ctx_.writer->Insert(s, position, templatePath(s)); }))
        return false;
    stations().push_back(s);
    // Refresh would otherwise reselect the old row, and the next Edit would overwrite that station
    // with the fields of a new one.
    list_->clearSelection();
    Refresh();
    list_->scrollToItem(list_->topLevelItem(list_->topLevelItemCount() - 1));
    clearFields();
    if (ctx_.changed)
        ctx_.changed();
    return true;
}

bool KitchenStationsPage::Edit()
{
    if (!ctx_.refs || !ctx_.prompter)
        return false;
    const int row = currentRow();
    // With nothing selected there is no station to change, so the fields are added as a new one.
    if (row < 0)
        return Add();
    AListKuh s = fromFields();
    // Passing the row lets the station keep its own name without being refused as a duplicate.
    if (!checked(s.Povar, row))
        return false;
    const AListKuh& old = stations()[static_cast<std::size_t>(row)];
    // fromFields leaves both ids at 0. Dishes refer to the station by ID and the database row is
    // found by IDbd, so both must be carried over.
    s.ID = old.ID;
    s.IDbd = old.IDbd;
    if (!guarded([&] {
            // A zero row id means the station has no database row yet, so it is inserted at its
            // 1-based position and keeps the id it receives.
            if (s.IDbd == 0)
                s.IDbd = ctx_.writer->Insert(s, row + 1, templatePath(s));
            else
                ctx_.writer->Update(s, templatePath(s));
        }))
        return false;
    stations()[static_cast<std::size_t>(row)] = s;
    Refresh();
    // Reloads the form from the stored station, so the user sees the name, password and template
    // as they were cleaned.
    SelectRow(row);
    if (ctx_.changed)
        ctx_.changed();
    return true;
}

bool KitchenStationsPage::Delete()
{
    if (!ctx_.refs || !ctx_.prompter)
        return false;
    const int row = currentRow();
    if (row < 0)
        return false;
    const AListKuh s = stations()[static_cast<std::size_t>(row)];
    if (!ctx_.prompter->AskYesNo(Tx(kTextDeleteStation) + QLatin1Char(' ') + s.Povar.trimmed() + QLatin1Char(' ') +
                                 Tx(kTextFromList)))
        return false;
    // A station without a row id has nothing to delete in the database. A failed delete returns
    // before the list or the menu is touched.
    if (s.IDbd != 0 && !guarded([&] { ctx_.writer->Delete(s.IDbd); }))
        return false;
    const bool menu = DeleteStation(*ctx_.refs, row);
    Refresh();
    const int n = static_cast<int>(stations().size());
    // The next station moves up into the deleted row and is selected. Deleting row 4 of five
    // leaves n at 4, so row 3 is selected instead.
    SelectRow(row < n ? row : n - 1);
    // Selecting row -1 clears only the status, so the deleted station's data must be removed from
    // the fields here.
    if (n == 0)
        clearFields();
    if (menu && ctx_.menuChanged)
        ctx_.menuChanged();
    if (ctx_.changed)
        ctx_.changed();
    return true;
}

void KitchenStationsPage::SortByColumn(int column)
{
    // The number column only shows the position and has no StationColumn value, so a click on it
    // is ignored.
    if (!ctx_.refs || column < kName || column > kTemplate)
        return;
    SortStations(stations(), static_cast<StationColumn>(column), sort_.click(column));
    writeOrder();
    Refresh();
    if (ctx_.changed)
        ctx_.changed();
}

void KitchenStationsPage::MoveRow(int from, int to)
{
    if (!ctx_.refs)
        return;
    MoveStation(stations(), from, to);
    writeOrder();
    Refresh();
    const int n = static_cast<int>(stations().size());
    // Follows the rule of MoveStation: with five stations, a target of -1 or 5 puts the station
    // last, and row 4 is selected.
    SelectRow(to < 0 || to >= n ? n - 1 : to);
    if (ctx_.changed)
        ctx_.changed();
}

bool KitchenStationsPage::ChooseTemplate()
{
    if (!ctx_.prompter)
        return false;
    const QString current = FileInFolder(ctx_.photoFolder, template_->text().trimmed());
    // The dialog opens in the photo folder when the field names a file that exists there,
    // otherwise in the folder last used.
    const QString start = !current.isEmpty() && QFileInfo::exists(current) ? ctx_.photoFolder : lastFolder_;
    const QString chosen = ctx_.prompter->AskOpenFile(Tx(kTextOpenTicketFile), start, Tx(kTextStationTemplateFilter));
    if (chosen.isEmpty())
        return false;
    const QFileInfo source(chosen);
    lastFolder_ = source.absolutePath() + QLatin1Char('/');
    // The copy is made under the cleaned name, which may differ from the chosen file's, so that
    // the field and the file agree.
    const QString name = StationTemplateName(source.fileName(), ctx_.serverMode);
    const QString target = FileInFolder(ctx_.photoFolder, name);
    if (target.isEmpty())
        return false;
    // A file of that name already in the folder is kept: other stations may print with it.
    if (!QFileInfo::exists(target)) {
        // QFile::copy does not create folders, so the photo folder is made first if it does not
        // exist.
        QDir().mkpath(ctx_.photoFolder);
        if (!QFile::copy(chosen, target)) {
            ctx_.prompter->ShowNotice(Tx(kTextCopyFailed).arg(chosen), true);
            return false;
        }
    }
    // Only the field changes here; the station takes the template on the next Add or Edit.
    template_->setText(name);
    return true;
}

bool KitchenStationsPage::eventFilter(QObject* obj, QEvent* e)
{
    // The page applies a drop itself, so that the list and the station order stay one.
    if (obj == list_->viewport() && e->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(e);
        const int from = currentRow();
        QTreeWidgetItem* target = list_->itemAt(drop->position().toPoint());
        // Below the last row there is no item, and -1 tells MoveRow to move the station to the
        // end. The index is taken now because MoveRow rebuilds the list and destroys the target
        // item.
        const int to = target ? list_->indexOfTopLevelItem(target) : -1;
        // After a drag that ends as a move the view removes the dragged row itself; reporting
        // IgnoreAction prevents that, since MoveRow has already rebuilt the list.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        MoveRow(from, to);
        return true;
    }
    return QWidget::eventFilter(obj, e);
}

}  // namespace tavlo
