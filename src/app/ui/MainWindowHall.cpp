// The main window's hall map: table faces on the grid, slot tabs, "Добавить чек", the table note.
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/HallRules.h"
#include "hall/TableLayoutSync.h"
#include "hall/ui/HallScheme.h"
#include "hall/ui/TableProperties.h"
#include "app/ui/SettingsPage.h"
#include "hall/ui/TableButtons.h"
#include "hall/ui/TableNoteDialog.h"
#include "i18n/TextIds.h"
#include "platform/Guarded.h"
#include "staff/Passwords.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace tavlo {

using S = SettingId;

namespace {
// Operation-log code of a bill slot added to a table.
constexpr int kLogCodeBillSlotAdded = 41;
}  // namespace

// Connects the grid's slot tabs, the scheme and the table properties to the window. The waiter
// page, the scheme and the settings page must already exist, since their pointers are used at
// once.
void MainWindow::buildHall()
{
    connect(waiter_->slotTabs(), &SlotTabBar::slotChosen, this, &MainWindow::ChooseSlot);
    connect(waiter_->button(RowButton::Stoli), &QPushButton::clicked, this, [this] {
        if (ws_->WorkMode == WorkModeId::Waiter)
            OpenHallScheme(false);
    });
    connect(scheme_, &HallSchemeView::tableClicked, this, [this](int table) {
        // Back to the waiter page first, so the table is chosen with its order screen in view.
        setPage(Page::Waiter);
        ChooseTable(table);
    });
    connect(scheme_, &HallSchemeView::tableDragged, this, &MainWindow::onSchemeDrag);
    tableProps_ = new TablePropertiesPanel(settings_);
    settings_->AddToPage(SettingsPage::BarWaiter, tableProps_);
    connect(tableProps_, &TablePropertiesPanel::tableChanged, this, [this](int table) {
        ws_->SettingsDirty = true;
        PaintTable(table);
    });
    connect(tableProps_, &TablePropertiesPanel::layoutEditingRequested, this, [this] { OpenHallScheme(true); });
    const std::tuple<const char*, int, QKeySequence, void (MainWindow::*)()> items[] = {
        {"Dobav_Chek", kTextAddBill, QKeySequence(Qt::CTRL | Qt::Key_Insert), &MainWindow::AddBillSlot},
        {"Prim_Stol", kTextTableNote, QKeySequence(Qt::CTRL | Qt::Key_P), &MainWindow::EditTableNote},
    };
    for (const auto& [name, caption, key, work] : items) {
        // The actions belong to the order list, but their shortcuts work from anywhere in the
        // window. The handler therefore checks mode and page itself; otherwise Ctrl+P on the
        // settings page would open the table note.
        auto* a = new QAction(Tx(caption), waiter_->orderList());
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        // Copied under its own name because a structured binding cannot be captured directly
        // before C++20.
        connect(a, &QAction::triggered, this, [this, work = work] {
            if (ws_->WorkMode == WorkModeId::Waiter && currentPage() == Page::Waiter)
                (this->*work)();
        });
        waiter_->orderList()->addAction(a);
    }
}

// Repaints one table in both views from a single face, so grid and scheme cannot differ. Numbers
// outside 0 to count - 1 are ignored.
void MainWindow::PaintTable(int table)
{
    const int count = static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik));
    if (table < 0 || table >= count)
        return;
    const TableButtonFace face = MakeTableFace(ws_->hall, table, ws_->settings, ws_->refs.AListOB);
    waiter_->tableGrid()->SetFace(table, face);
    scheme_->SetFace(table, face);
}

void MainWindow::PaintTables()
{
    // The setting may ask for more tables than the hall array holds, so the count is capped at
    // kTableCount.
    const int count = std::min(static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)), kTableCount);
    scheme_->SetTableCount(count);
    for (int i = 0; i < count; ++i) {
        const TableButtonFace face = MakeTableFace(ws_->hall, i, ws_->settings, ws_->refs.AListOB);
        waiter_->tableGrid()->SetFace(i, face);
        scheme_->SetFace(i, face);
    }
    waiter_->tableGrid()->SetSelected(ws_->CurrentTable);
    scheme_->SetSelected(ws_->CurrentTable);
}

// Computes each table's place from the hall state for the current screen size. OpenHallScheme()
// calls it before every showing, so a changed table count or screen takes effect then.
void MainWindow::placeScheme()
{
    // Without a screen 1024 x 768 is assumed. Width and height are enlarged separately: a 1920 x
    // 1080 screen and a 2500 x 900 scheme give 2500 x 1080.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The screen's size, or the page's where it is larger (a window spanning two screens).
    const QSize screenSize = (screen ? screen->size() : QSize(1024, 768)).expandedTo(scheme_->size());
    const int count = std::min(static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)), kTableCount);
    scheme_->SetTableCount(count);
    for (int i = 0; i < count; ++i)
        scheme_->SetTableGeometry(i, PlaceOnScheme(ws_->hall[static_cast<std::size_t>(i)], screenSize));
    scheme_->SetCaptionPixels(SchemeFontSize(ws_->hall, count));
}

void MainWindow::showTableProperties()
{
    const Settings& s = ws_->settings;
    tableProps_->setVisible(s.flag(S::Panel_IspDopStol));
    tableProps_->layoutButton()->setEnabled(s.flag(S::Check_PokStoli));
    tableProps_->Show(ws_->hall, static_cast<int>(s.integer(S::SpinEdit_KolStolik)), ws_->refs.AListOB, ws_->serverMode());
}

void MainWindow::OpenHallScheme(bool editing)
{
    placeScheme();
    PaintTables();
    scheme_->setEditing(editing);
    if (editing)
        statusPanels_[0]->setText(Tx(kTextTables));
    setPage(Page::HallScheme);
}

// The scheme shows the rectangle FinishDrag() returns, not the raw one from the mouse. The table
// number indexes the hall directly and must be valid. In server mode the position is also saved to
// the database at once; otherwise only the settings are marked as changed.
void MainWindow::onSchemeDrag(int table, const QRect& geometry)
{
    AListStolK& t = ws_->hall[static_cast<std::size_t>(table)];
    scheme_->SetTableGeometry(table, FinishDrag(t, geometry));
    ws_->SettingsDirty = true;
    if (ws_->serverMode())
        Guarded("SaveTablePosition", [&] {
            SaveTablePosition(ws_->db.connection, ws_->clock(), static_cast<int>(ws_->settings.integer(S::Value_IDZav)),
                              table, t);
        });
}

// Makes the table's slot, the workstation's current slot and the tabs agree. SlotTabsOf() decides
// which slot is current, and its answer overwrites CurrentSlot, so a caller who wants a certain
// slot must set the table's PozZak first.
void MainWindow::showTableSlots()
{
    AListStolK& t = ws_->hall[static_cast<std::size_t>(ws_->CurrentTable)];
    const SlotTabs tabs = SlotTabsOf(t, TableLabel(t, ws_->CurrentTable, ws_->settings));
    t.PozZak = static_cast<std::uint8_t>(tabs.current);
    ws_->CurrentSlot = tabs.current;
    waiter_->slotTabs()->SetTabs(tabs, ColorFromWin(static_cast<std::uint32_t>(ws_->settings.integer(S::ColorButton_PslPet))),
                                 ColorFromWin(static_cast<std::uint32_t>(ws_->settings.integer(S::ColorButton_Neopl))));
    waiter_->tableGrid()->SetSelected(ws_->CurrentTable);
    scheme_->SetSelected(ws_->CurrentTable);
    PaintTable(ws_->CurrentTable);
}

// Sets the slot in the workstation, the table and the tab bar before the order list is refilled.
// The table keeps its slot in PozZak, so the choice is still there when the table is shown again.
void MainWindow::ChooseSlot(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return;
    ws_->CurrentSlot = slot;
    ws_->hall[static_cast<std::size_t>(ws_->CurrentTable)].PozZak = static_cast<std::uint8_t>(slot);
    waiter_->slotTabs()->SetCurrentSlot(slot);
    PaintTable(ws_->CurrentTable);
    fillOrderList();
}

// Checks come in order: the editing lock, then the password, then a free slot. Nothing is changed
// until all three have passed.
void MainWindow::AddBillSlot()
{
    const Settings& s = ws_->settings;
    // Refused without a word while order editing is locked.
    if (auto ctx = orderContext(); ctx.editingLocked)
        return;
    if (!ws_->CheckOperationPassword(ws_->GuardOf(GuardedOperation::OrderEdit)))
        return;
    AListStolK& t = ws_->hall[static_cast<std::size_t>(ws_->CurrentTable)];
    const std::optional<int> free = FreeBillSlot(t);
    if (!free) {
        ws_->prompter().ShowNotice(TooManyBillsMessage(), true);
        return;
    }
    const bool hasOrder = TableHasLines(t);
    ws_->CurrentSlot = *free;
    if (hasOrder) {
        // Must be set before showTableSlots(), which takes the current slot from the table.
        t.PozZak = static_cast<std::uint8_t>(*free);
        // Slots count from 0 but are logged from 1: slot 2 of a table labelled "7" is written as
        // "7.3".
        ws_->log().Write(kLogCodeBillSlotAdded, false, 0,
                         TableLabel(t, ws_->CurrentTable, s) + QLatin1Char('.') + QString::number(*free + 1), QString());
        showTableSlots();
        fillOrderList();
    }
    Guarded("SaveOrdersIfNeeded", [this] { steps_->SaveOrdersIfNeeded(*ws_); });
}

void MainWindow::EditTableNote()
{
    AListStolK& t = ws_->hall[static_cast<std::size_t>(ws_->CurrentTable)];
    const std::optional<QString> note = TableNoteDialog::Ask(t.Prim, this);
    // Cancelling leaves the note and the orders untouched; an empty text that is returned replaces
    // the old note.
    if (!note)
        return;
    t.Prim = *note;
    t.PrimT = Tx(kTextNote);
    // The note is part of the hall state; in server mode it travels with the table's orders, so
    // they are saved again.
    ws_->HallDirty = true;
    // Only slots with lines are stamped, since an empty slot has no order to carry the note.
    if (ws_->serverMode())
        for (AListStol& order : t.PLStol)
            if (!order.empty())
                StampOrderChange(order, ws_->settings, ws_->SharedNow(), false);
    RefreshTableHints();
    Guarded("SaveOrdersIfNeeded", [this] { steps_->SaveOrdersIfNeeded(*ws_); });
}

void MainWindow::RefreshTableHints()
{
    // The namespace is required: inside the class the plain name finds this member, which takes no
    // arguments and hides the free function. The tables are repainted afterwards so that the faces
    // follow the hall state.
    tavlo::RefreshTableHints(ws_->hall, static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)),
                             ws_->refs.AListBron, ws_->clock().SharedNow(), ws_->settings);
    PaintTables();
}

}  // namespace tavlo
