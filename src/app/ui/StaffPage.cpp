/*
 * Builds the staff editor, a list beside a form, and carries its edits into the staff list that
 * the context supplies. Selecting a row fills the form; the buttons, header clicks and row drags
 * change the staff list, after which the rows are rebuilt from it and the changed callback runs.
 * Row numbers double as indexes into the staff list, so the two must keep the same order. Adding,
 * editing and deleting go through the server writer first in server mode, and the list changes
 * only if that succeeds. SetContext has to supply the staff list first, because without it the
 * handlers that work on staff return early.
 */
#include "app/ui/StaffPage.h"

#include "catalogue/Photos.h"
#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "staff/Passwords.h"
#include "staff/StaffList.h"
#include "staff/StaffSession.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <exception>

namespace tavlo {

namespace {

using S = SettingId;

enum Column { kNumber, kName, kRole, kPassword };
constexpr int kFingerHeight = 44;  // rows and buttons a finger can hit

QColor FromBgrColour(std::uint32_t c) { return ColorFromWin(c); }
std::uint32_t ToBgrColour(const QColor& c) { return ColorToWin(c); }

// Picks the row background by precedence: the member's own colour when CheckBox_IspCvOf is on,
// else the colour of the role when CheckBox_IfBO is on, else none, which leaves the list's normal
// background.
std::optional<std::uint32_t> RowColour(const AListOB& m, const Settings& s)
{
    if (s.flag(S::CheckBox_IspCvOf))
        return m.Color;
    if (!s.flag(S::CheckBox_IfBO))
        return std::nullopt;
    // Indexed by the role code, so the order here must follow the codes. The check below keeps a
    // code above kStaffRoleCashier from reading past the array.
    static const S roles[] = {S::ColorButton_K2, S::ColorButton_B2, S::ColorButton_O2, S::ColorButton_Ks2};
    if (m.Otvets > kStaffRoleCashier)
        return std::nullopt;
    return static_cast<std::uint32_t>(s.integer(roles[m.Otvets]));
}

}  // namespace

StaffPage::StaffPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StaffPage"));
    // Finger-sized fields and buttons, whatever the surrounding page sets.
    setStyleSheet(QStringLiteral("QPushButton, QLineEdit, QComboBox { min-height: %1px; }").arg(kFingerHeight));
    auto* lay = new QHBoxLayout(this);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("ListViewOB"));
    list_->setHeaderLabels({Tx(kTextNumberSign), Tx(kTextFullName), Tx(kTextPosition), Tx(kTextLabelPassword)});
    list_->setRootIsDecorated(false);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setDragEnabled(true);
    list_->setAcceptDrops(true);
    list_->setDropIndicatorShown(true);
    list_->setDragDropMode(QAbstractItemView::InternalMove);
    // Drops on an item view are delivered to its viewport, not to the view itself, so eventFilter
    // has to watch the viewport to see them.
    list_->viewport()->installEventFilter(this);
    list_->header()->setSectionsClickable(true);
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(kName, QHeaderView::Stretch);
    list_->setStyleSheet(QStringLiteral("QTreeView::item { padding: 8px 4px; }"));
    list_->setMinimumWidth(420);
    connect(list_->header(), &QHeaderView::sectionClicked, this, [this](int c) { SortByColumn(c); });
    connect(list_, &QTreeWidget::itemSelectionChanged, this, [this] { fillFields(currentRow()); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { ShowOccupancy(list_->indexOfTopLevelItem(item)); });
    lay->addWidget(list_, 3);

    auto* side = new QWidget(this);
    auto* form = new QGridLayout(side);
    int r = 0;
    // Puts a caption in the current grid row without advancing r; the field that follows shares
    // the row and moves r on. In the photo row only the button, added last, does so.
    auto label = [&](int text) {
        auto* l = new QLabel(Tx(text), side);
        form->addWidget(l, r, 0);
    };
    auto finger = [](QWidget* w) { w->setMinimumHeight(kFingerHeight); };

    label(kTextFullName);
    name_ = new QLineEdit(side);
    name_->setObjectName(QStringLiteral("Edit_FIO"));
    name_->setMaxLength(250);
    finger(name_);
    form->addWidget(name_, r++, 1, 1, 2);

    label(kTextPosition);
    role_ = new QComboBox(side);
    role_->setObjectName(QStringLiteral("ComboBoxEx_Dolz"));
    // The combo index is used directly as the role code when reading and filling the form, so the
    // items must stay in code order with no gaps, the first one being code 0.
    for (int i = kStaffRoleKitchen; i <= kStaffRoleCashier; ++i)
        role_->addItem(StaffRoleName(i));
    role_->setCurrentIndex(-1);
    finger(role_);
    form->addWidget(role_, r++, 1, 1, 2);

    label(kTextLabelPassword);
    password_ = new QLineEdit(side);
    password_->setObjectName(QStringLiteral("Edit_IspCvOfPar"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMaxLength(20);
    // The pattern also matches an empty string, so the validator does not force a password;
    // whether an entry is acceptable is decided by CheckStaffEntry.
    password_->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), password_));
    finger(password_);
    form->addWidget(password_, r++, 1, 1, 2);

    label(kTextColour);
    colour_ = new QPushButton(side);
    colour_->setObjectName(QStringLiteral("Color_Officnt"));
    finger(colour_);
    connect(colour_, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(FromBgrColour(colourValue_), this);
        // A cancelled dialog returns an invalid colour, and the earlier choice then stays.
        if (c.isValid())
            setColour(ToBgrColour(c));
    });
    form->addWidget(colour_, r++, 1, 1, 2);
    setColour(0xFFFFFF);

    label(kTextStaffPhoto);
    photo_ = new QLineEdit(side);
    photo_->setObjectName(QStringLiteral("Edit_FotoOB"));
    finger(photo_);
    form->addWidget(photo_, r, 1);
    photoButton_ = new QPushButton(Tx(kTextFileButton), side);
    photoButton_->setObjectName(QStringLiteral("Button_FotoOB"));
    finger(photoButton_);
    connect(photoButton_, &QPushButton::clicked, this, [this] {
        if (!ctx_.prompter)
            return;
        const QString f = ctx_.prompter->AskOpenFile(Tx(kTextStaffPhoto), ctx_.photoFolder, Tx(kTextPictureFilter));
        // The full path goes into the field and nothing is copied yet; takePhoto turns it into a
        // file in the photo folder when Add or Edit runs. A cancelled choice leaves the field as
        // it was.
        if (!f.isEmpty())
            photo_->setText(f);
    });
    form->addWidget(photoButton_, r++, 2);

    photoView_ = new QLabel(side);
    photoView_->setObjectName(QStringLiteral("Image_FotoOB"));
    photoView_->setFixedSize(160, 160);
    photoView_->setAlignment(Qt::AlignCenter);
    photoView_->setFrameShape(QFrame::StyledPanel);
    form->addWidget(photoView_, r++, 1, 1, 2);

    auto* buttons = new QHBoxLayout;
    add_ = new QPushButton(Tx(kTextAdd), side);
    add_->setObjectName(QStringLiteral("Button_OB_Dobav"));
    edit_ = new QPushButton(Tx(kTextEdit), side);
    edit_->setObjectName(QStringLiteral("Button_OB_Korrk"));
    delete_ = new QPushButton(Tx(kTextDelete), side);
    delete_->setObjectName(QStringLiteral("Button_OB_Udal"));
    for (QPushButton* b : {add_, edit_, delete_}) {
        finger(b);
        buttons->addWidget(b);
    }
    connect(add_, &QPushButton::clicked, this, [this] { Add(); });
    connect(edit_, &QPushButton::clicked, this, [this] { Edit(); });
    connect(delete_, &QPushButton::clicked, this, [this] { Delete(); });
    form->addLayout(buttons, r++, 0, 1, 3);

    status_ = new QLabel(side);
    status_->setObjectName(QStringLiteral("Label_OBStatus"));
    form->addWidget(status_, r++, 0, 1, 3);
    // By now r is one past the last used row, so this empty row takes up the spare height and the
    // fields stay together at the top.
    form->setRowStretch(r, 1);
    form->setColumnStretch(1, 1);
    lay->addWidget(side, 2);
}

void StaffPage::SetContext(StaffPageContext ctx)
{
    ctx_ = std::move(ctx);
    sort_.reset();
    Refresh();
    clearFields();
}

// colourValue_ is the value that gets saved; the button only displays it. The style selector uses
// the button's object name, so renaming the object means changing it here too.
void StaffPage::setColour(std::uint32_t bgr)
{
    colourValue_ = bgr;
    colour_->setStyleSheet(QStringLiteral("QPushButton#Color_Officnt { background: %1; }").arg(FromBgrColour(bgr).name()));
}

// Goes by the selection, not the view's current item, and gives -1 when nothing is selected. Edit
// relies on that -1 to tell a new member from an existing one.
int StaffPage::currentRow() const
{
    const auto items = list_->selectedItems();
    return items.isEmpty() ? -1 : list_->indexOfTopLevelItem(items.first());
}

void StaffPage::Refresh()
{
    if (!ctx_.staff)
        return;
    const int keep = currentRow();
    // Clearing and refilling the list would otherwise emit selection changes and run fillFields
    // halfway through the rebuild, overwriting what is in the form.
    const QSignalBlocker block(list_);
    list_->clear();
    int n = 0;
    for (const AListOB& m : staff()) {
        auto* item = new QTreeWidgetItem({QString::number(++n), m.Naim_OB.trimmed(), StaffRoleName(m.Otvets), MaskedPassword(m.Parol)});
        item->setFlags(item->flags() | Qt::ItemIsDragEnabled);
        // A row does not take drops onto itself, which leaves the gaps between rows as the places
        // the drop indicator offers.
        item->setFlags(item->flags() & ~Qt::ItemIsDropEnabled);
        if (ctx_.settings)
            if (const auto c = RowColour(m, *ctx_.settings))
                for (int col = 0; col < list_->columnCount(); ++col)
                    item->setBackground(col, FromBgrColour(*c));
        list_->addTopLevelItem(item);
    }
    for (int c : {kNumber, kRole, kPassword})
        list_->resizeColumnToContents(c);
    // The selection comes back by row number, not by member, and is dropped if the list has become
    // shorter than that.
    if (keep >= 0 && keep < list_->topLevelItemCount())
        list_->topLevelItem(keep)->setSelected(true);
}

void StaffPage::SelectRow(int row)
{
    list_->clearSelection();
    if (row >= 0 && row < list_->topLevelItemCount()) {
        list_->topLevelItem(row)->setSelected(true);
        list_->setCurrentItem(list_->topLevelItem(row));
    }
    // Called directly because a selection that did not change emits no signal, for example when
    // the row is out of range and nothing was selected before.
    fillFields(currentRow());
}

void StaffPage::clearFields()
{
    name_->clear();
    role_->setCurrentIndex(-1);
    password_->clear();
    photo_->clear();
    photoView_->clear();
    setColour(0xFFFFFF);
    status_->clear();
}

// With no valid row only the status line is cleared; the text in the fields stays, so it can still
// be used for Add.
void StaffPage::fillFields(int row)
{
    if (!ctx_.staff || row < 0 || row >= static_cast<int>(staff().size())) {
        status_->clear();
        return;
    }
    // A reference, not a copy: a photo name whose file is missing is cleared in the staff list
    // itself further down.
    AListOB& m = staff()[static_cast<std::size_t>(row)];
    name_->setText(m.Naim_OB.trimmed());
    role_->setCurrentIndex(m.Otvets <= kStaffRoleCashier ? m.Otvets : -1);
    password_->setText(m.Parol);
    setColour(m.Color);
    photo_->setText(m.Foto);
    photoView_->clear();
    if (!m.Foto.isEmpty()) {
        const QString file = FileInFolder(ctx_.photoFolder, m.Foto);
        QPixmap p;
        // There are three outcomes: a picture that loads is shown scaled, a file that exists but
        // does not load leaves the preview empty and keeps the name, and a missing file loses its
        // name.
        if (!file.isEmpty() && QFile::exists(file) && p.load(file))
            photoView_->setPixmap(p.scaled(photoView_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        else if (file.isEmpty() || !QFile::exists(file))
            m.Foto.clear();  // the file is gone: the name goes too
    }
    status_->setText(StaffStatusText(row + 1, static_cast<int>(staff().size())));
}

// Returns the stored file name, an empty string for no photo, or nullopt when the user declines to
// replace a file of the same name. Callers must treat nullopt as a cancel of the whole operation,
// not as a missing photo. A picture that cannot be scaled also gives the empty string.
std::optional<QString> StaffPage::takePhoto(const QString& path)
{
    // Five characters is the shortest path accepted: "a.jpg" passes, while an empty field or
    // "a.jp" counts as no photo.
    if (path.size() < 5)
        return QString();
    const QString name = QFileInfo(path).fileName().trimmed();
    const QString target = FileInFolder(ctx_.photoFolder, name);
    if (target.isEmpty())
        return QString();
    if (QDir(ctx_.photoFolder).exists() && QFile::exists(target)) {
        if (!ctx_.prompter->AskYesNo(Tx(kTextFileNameExists) + QLatin1Char(' ') + Tx(kTextReplaceAndEnter)))
            return std::nullopt;
        QFile::remove(target);
    }
    QDir().mkpath(ctx_.photoFolder);
    if (!ScalePhoto(path, target, kPersonPhotoLimit))
        return QString();
    return name;
}

// Runs the write only in server mode with a writer present; otherwise it reports success without
// calling it, which is why the lambdas may use ctx_.writer unchecked. A standard exception is
// shown to the user and becomes false.
bool StaffPage::guarded(const std::function<void()>& write)
{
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

bool StaffPage::Add()
{
    if (!ctx_.staff || !ctx_.prompter)
        return false;
    const QString name = CleanStaffName(name_->text(), ctx_.serverMode);
    const int role = role_->currentIndex();
    const QString password = NormalizeDigits(password_->text());
    // The last argument is empty because the new member has no row yet; Edit passes its own row
    // there.
    if (const auto refused = CheckStaffEntry(staff(), name, role, password, std::nullopt)) {
        ctx_.prompter->ShowNotice(*refused, true);
        return false;
    }
    const std::optional<QString> foto = takePhoto(photo_->text().trimmed());
    if (!foto)
        return false;
    AListOB m;
    m.Naim_OB = name;
    m.Otvets = static_cast<std::uint8_t>(role);
    // The picked colour is stored only while CheckBox_IspCvOf is on; otherwise the member gets
    // white.
    m.Color = ctx_.settings && ctx_.settings->flag(S::CheckBox_IspCvOf) ? colourValue_ : 0xFFFFFF;
    m.Foto = *foto;
    m.Parol = password;
    m.Izm = true;
    const QString photoFile = foto->isEmpty() ? QString() : FileInFolder(ctx_.photoFolder, *foto);
    // Positions sent to the writer count from one: with five members in the list, the new one is
    // sent as 6.
    const int position = static_cast<int>(staff().size()) + 1;
    if (!guarded([&] { m.ID = ctx_.writer->Insert(m, position, photoFile); }))
        return false;
    // Orders and the log name a member by id: a local file gives it at once.
    if (!ctx_.serverMode && ctx_.localId)
        m.ID = ctx_.localId();
    // Reached only after the checks, the photo and any server write have succeeded, so a refusal
    // before this leaves the list as it was.
    staff().push_back(m);
    Refresh();
    SelectRow(static_cast<int>(staff().size()) - 1);
    // The new row stays selected while the form is emptied, status line included.
    clearFields();
    if (ctx_.changed)
        ctx_.changed();
    return true;
}

bool StaffPage::Edit()
{
    if (!ctx_.staff || !ctx_.prompter)
        return false;
    const int row = currentRow();
    // With no row selected, the form is taken as a new member.
    if (row < 0)
        return Add();
    const QString name = CleanStaffName(name_->text(), ctx_.serverMode);
    const int role = role_->currentIndex();
    const QString password = NormalizeDigits(password_->text());
    if (const auto refused = CheckStaffEntry(staff(), name, role, password, row)) {
        ctx_.prompter->ShowNotice(*refused, true);
        return false;
    }
    // Works on a copy, so a declined photo or a failed server write leaves the listed member
    // untouched.
    AListOB m = staff()[static_cast<std::size_t>(row)];
    // Stays nullopt when the photo field still matches the stored name; an empty string means the
    // member now has no photo, and a path points to the newly stored file.
    std::optional<QString> photoFile;
    const QString path = photo_->text().trimmed();
    if (path != m.Foto) {
        const std::optional<QString> foto = takePhoto(path);
        if (!foto)
            return false;
        m.Foto = *foto;
        photoFile = foto->isEmpty() ? QString() : FileInFolder(ctx_.photoFolder, *foto);
    }
    m.Naim_OB = name;
    m.Otvets = static_cast<std::uint8_t>(role);
    m.Color = ctx_.settings && ctx_.settings->flag(S::CheckBox_IspCvOf) ? colourValue_ : 0xFFFFFF;
    m.Parol = password;
    m.Izm = true;
    if (!guarded([&] { ctx_.writer->Update(m, photoFile); }))
        return false;
    staff()[static_cast<std::size_t>(row)] = m;
    Refresh();
    SelectRow(row);
    if (ctx_.changed)
        ctx_.changed();
    return true;
}

bool StaffPage::Delete()
{
    if (!ctx_.staff || !ctx_.prompter)
        return false;
    const int row = currentRow();
    if (row < 0)
        return false;
    const AListOB m = staff()[static_cast<std::size_t>(row)];
    if (!ctx_.prompter->AskYesNo(Tx(kTextDeleteStaffMember) + QLatin1Char(' ') + m.Naim_OB.trimmed() + QLatin1Char(' ') +
                                 Tx(kTextFromList)))
        return false;
    // A member with ID 0 is removed from the list alone, with no call to the writer.
    if (m.ID != 0 && !guarded([&] { ctx_.writer->Delete(m.ID); }))
        return false;
    staff().erase(staff().begin() + row);
    Refresh();
    const int n = static_cast<int>(staff().size());
    // Selects the member that moved into the freed place, or the new last one. Deleting index 4 of
    // five leaves n = 4, so index 3 is selected; an emptied list gives -1, which selects nothing.
    SelectRow(row < n ? row : n - 1);
    if (n == 0)
        clearFields();
    if (ctx_.changed)
        ctx_.changed();
    return true;
}

void StaffPage::SortByColumn(int column)
{
    // Clicks on the number and password headers do nothing.
    if (!ctx_.staff || (column != kName && column != kRole))
        return;
    SortStaff(staff(), column == kName ? StaffSortColumn::Name : StaffSortColumn::Role, sort_.click(column));
    // Collected after the sort, since the writer receives the complete new order as a sequence of
    // ids.
    std::vector<std::int32_t> ids;
    for (const AListOB& m : staff())
        ids.push_back(m.ID);
    guarded([&] { ctx_.writer->Reorder(ids); });
    Refresh();
    if (ctx_.changed)
        ctx_.changed();
}

void StaffPage::MoveRow(int from, int to)
{
    if (!ctx_.staff)
        return;
    MoveStaff(staff(), from, to);
    std::vector<std::int32_t> ids;
    for (const AListOB& m : staff())
        ids.push_back(m.ID);
    guarded([&] { ctx_.writer->Reorder(ids); });
    Refresh();
    const int n = static_cast<int>(staff().size());
    // A drop below the last row arrives as -1 and selects the last row: with six members that is
    // index 5.
    SelectRow(to < 0 || to >= n ? n - 1 : to);
    if (ctx_.changed)
        ctx_.changed();
}

void StaffPage::ShowOccupancy(int row)
{
    if (!ctx_.staff || !ctx_.hall || !ctx_.prompter || row < 0 || row >= static_cast<int>(staff().size()))
        return;
    // The number of tables comes from the settings, with kTableCount standing in when the context
    // has none.
    const int tables = ctx_.settings ? static_cast<int>(ctx_.settings->integer(S::SpinEdit_KolStolik)) : kTableCount;
    ctx_.prompter->ShowNotice(OccupancyText(*ctx_.hall, tables, staff()[static_cast<std::size_t>(row)], ctx_.serverMode),
                              false);
}

bool StaffPage::eventFilter(QObject* obj, QEvent* e)
{
    // The page applies a drop itself, so that the list and the staff order stay one.
    if (obj == list_->viewport() && e->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(e);
        // The list allows a single selection, so the dragged row is the selected one.
        const int from = currentRow();
        QTreeWidgetItem* target = list_->itemAt(drop->position().toPoint());
        const int to = target ? list_->indexOfTopLevelItem(target) : -1;
        // After a drag that ends as a move, Qt's item view removes the dragged row from its model.
        // Reporting IgnoreAction prevents that, and returning true keeps the list's own drop
        // handling from running, so MoveRow alone changes the order.
        drop->setDropAction(Qt::IgnoreAction);
        drop->accept();
        MoveRow(from, to);
        return true;
    }
    return QWidget::eventFilter(obj, e);
}

}  // namespace tavlo
