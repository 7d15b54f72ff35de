// The front office's access button, the staff picker under personal log-in and the automatic
// log-out.
#include "app/StaffDesk.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ScreenOrderHost.h"
#include "app/ui/AlertWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "i18n/TextIds.h"
#include "app/ui/SettingsPage.h"
#include "app/ui/StaffPage.h"
#include "storage/StaffTable.h"

#include <QApplication>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QLabel>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

namespace tavlo {

namespace {

// The staff page's edits in the shared database.
class DatabaseStaffWriter final : public StaffRowWriter {
public:
    explicit DatabaseStaffWriter(Workstation& ws) : ws_(ws) {}
    // The photo travels as a file name and is read here, just before the write, so the row gets
    // the file's contents and not its path.
    std::int32_t Insert(const AListOB& member, int position, const QString& photoFile) override
    {
        return InsertStaffRow(ws_.db.connection, ws_.clock(), establishment(), member, position, photo(photoFile));
    }
    // No value for photoFile is passed on as no value, while a name that is empty or cannot be
    // opened becomes an empty byte array. UpdateStaffRow can therefore tell "photo not touched"
    // from "photo empty".
    void Update(const AListOB& member, const std::optional<QString>& photoFile) override
    {
        UpdateStaffRow(ws_.db.connection, ws_.clock(), establishment(), member,
                       photoFile ? std::optional<QByteArray>(photo(*photoFile)) : std::nullopt);
    }
    void Delete(std::int32_t id) override { DeleteStaffRow(ws_.db.connection, ws_.clock(), establishment(), id); }
    void Reorder(const std::vector<std::int32_t>& ids) override
    {
        WriteStaffOrder(ws_.db.connection, ws_.clock(), establishment(), ids);
    }

private:
    // Read from the settings at each call, so a changed establishment number applies from the next
    // write on.
    int establishment() const { return static_cast<int>(ws_.settings.integer(SettingId::Value_IDZav)); }
    static QByteArray photo(const QString& file)
    {
        QFile f(file);
        return !file.isEmpty() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Held by reference: the workstation has to outlive this writer.
    Workstation& ws_;
};

}  // namespace

// Hands the page raw pointers into the workstation, so buildStaffAccess must have made staffPage_
// first and the workstation must stay alive as long as the page uses them.
void MainWindow::showStaffPage()
{
    StaffPageContext ctx;
    ctx.staff = &ws_->refs.AListOB;
    ctx.hall = &ws_->hall;
    ctx.settings = &ws_->settings;
    ctx.prompter = &ws_->prompter();
    ctx.clock = &ws_->clock();
    ctx.photoFolder = ws_->photoFolder();
    ctx.serverMode = ws_->serverMode();
    if (ctx.serverMode) {
        // The assignment destroys the writer of an earlier call, to which the page may still
        // point, so nothing may use the page between here and SetContext.
        staffWriter_ = std::make_unique<DatabaseStaffWriter>(*ws_);
        ctx.writer = staffWriter_.get();
    }
    ctx.localId = [this] { return ws_->refs.TakeLocalStaffId(); };
    ctx.changed = [this] {
        ws_->SettingsDirty = true;
        refillStaffPicker();
    };
    staffPage_->SetContext(std::move(ctx));
}

void MainWindow::buildStaffAccess()
{
    staffPage_ = new StaffPage(this);
    settings_->AddToPage(SettingsPage::BarWaiter, staffPage_);
    connect(waiter_->button(RowButton::Dostup), &QPushButton::clicked, this, [this] { AccessButton(); });
    // Only the waiter's own choices: the pickers are set from the order without a signal.
    connect(waiter_->staffPicker(), &QComboBox::activated, this, &MainWindow::staffPicked);
    connect(waiter_->guestPicker(), &QComboBox::activated, this, &MainWindow::guestsPicked);
    connect(&autoLogoutTimer_, &QTimer::timeout, this, [this] { AutoLogOutTick(); });
}

// One button for both directions: the session's state decides whether this logs out or asks for an
// identification. AutoLogOutTick calls it too, for the same log-out and redraw.
void MainWindow::AccessButton()
{
    if (!FrontOfficeNeedsLogIn(ws_->settings, ws_->refs.AListOB))
        return;
    if (ws_->staffSession.loggedIn()) {
        StaffLogOut(*ws_, *steps_, false);
    } else {
        const QString typed = ws_->AskIdentification();
        StaffLogIn(*ws_, *steps_, typed);
    }
    // Taken after the prompt has closed, so the time spent typing does not count as quiet time.
    lastActivity_ = ws_->clock().LocalNow();
    // Runs after a refused log-in as well, since the screen is drawn from the session and not from
    // the outcome of the attempt.
    applyFrontOffice();
}

void MainWindow::AutoLogOutTick()
{
    // A waiter in the middle of a prompt or a dialog is not logged out under it.
    const bool modal = QApplication::activeModalWidget() != nullptr;
    const DateTime now = ws_->clock().LocalNow();
    if (AutoLogOutDue(ws_->settings, ws_->staffSession, lastActivity_, now, modal)) {
        // The name is copied before the log-out, because the message below needs it when the
        // session no longer has a member.
        const QString who = ws_->staffSession.member().Naim_OB.trimmed();
        AccessButton();
        // Said where the next waiter looks, without a box to close.
        if (!ws_->staffSession.loggedIn())
            alert_->AddMessage(Tx(kTextLoggedOutAutomatically).arg(who));
        return;
    }
    if (!ws_->staffSession.loggedIn() || !autoLogoutTimer_.isActive())
        return;
    // Next look when the quiet time since the last action is over (or in a second, under a dialog),
    // so the log-out comes on time, not up to one interval late.
    const int intervalMs = static_cast<int>(ws_->settings.integer(SettingId::SpinEdit_AutVihStolsI)) * 1000;
    // The quiet time in milliseconds. With an interval of 30 s and 12 s of quiet the next look
    // comes in 30000 - 12000 = 18000 ms; with 29.8 s of quiet the 200 ms left are raised to 1000.
    // If the clock was set back the value is negative, and the upper bound keeps the wait at one
    // interval.
    const int quietMs = static_cast<int>(std::lround((now - lastActivity_) / kSecond * 1000));
    autoLogoutTimer_.start(modal ? 1000 : std::clamp(intervalMs - quietMs, 1000, intervalMs));
}

// Without personal log-in any number counts as open. With it, a number outside tableEnabled,
// negative ones included, is closed.
bool MainWindow::tableOpen(int table) const
{
    if (!FrontOfficeNeedsLogIn(ws_->settings, ws_->refs.AListOB))
        return true;
    const auto& open = ws_->frontOffice.tableEnabled;
    return table >= 0 && table < static_cast<int>(open.size()) && open[static_cast<std::size_t>(table)];
}

void MainWindow::applyFrontOffice()
{
    const Settings& s = ws_->settings;
    const FrontOfficeState& office = ws_->frontOffice;
    const bool personal = FrontOfficeNeedsLogIn(s, ws_->refs.AListOB);
    const bool in = ws_->staffSession.loggedIn();
    waiter_->button(RowButton::Dostup)->setText(Tx(!personal ? kTextAccess : in ? kTextLogOut : kTextLogIn));

    const int count = std::min(static_cast<int>(s.integer(SettingId::SpinEdit_KolStolik)), kTableCount);
    for (int t = 0; t < count; ++t)
        if (TableButton* b = waiter_->tableGrid()->button(t))
            b->setEnabled(tableOpen(t));

    auto* picker = waiter_->staffPicker();
    if (!personal) {
        // Enabled before showPickers runs, because that call may disable the picker again for a
        // table bound to its member.
        picker->setEnabled(true);
        waiter_->orderList()->setEnabled(true);
        autoLogoutTimer_.stop();
        showPickers();
        return;
    }
    picker->setEnabled(in && office.pickerEnabled);
    waiter_->orderList()->setEnabled(office.orderListEnabled);
    waiter_->typeList()->setEnabled(office.menusEnabled);
    waiter_->dishList()->setEnabled(office.menusEnabled);
    waiter_->orderList()->setContextMenuPolicy(office.menusEnabled ? Qt::ActionsContextMenu : Qt::NoContextMenu);
    waiter_->slotTabs()->setVisible(in);
    // Logged in, choosing the current table and slot again brings their order back on the screen.
    // Logged out, the order's widgets are emptied here one by one.
    if (in) {
        SelectTable(ws_->CurrentTable);
        ChooseSlot(ws_->CurrentSlot);
    } else {
        waiter_->orderList()->clear();
        // Logged out, the heading of the order says what to do.
        waiter_->tableCaption()->setText(Tx(kTextLogInFirst));
        waiter_->totalLabel()->clear();
        showPickers();
        PaintTables();
    }
    // Each pass starts a full interval again, 30 s giving 30000 ms; AutoLogOutTick then shortens
    // the wait by the quiet time already gone.
    if (in && s.flag(SettingId::CheckBox_AutVihStols)) {
        autoLogoutTimer_.setInterval(static_cast<int>(s.integer(SettingId::SpinEdit_AutVihStolsI)) * 1000);
        autoLogoutTimer_.start();
    } else {
        autoLogoutTimer_.stop();
    }
}

OrderPickers MainWindow::currentPickers() const
{
    return PickersOfSlot(*ws_, ws_->CurrentTable, ws_->CurrentSlot, pickerChoice_);
}

// Sets both pickers from the order. Outside personal log-in it also decides which lists can be
// used, so it has to run after a change of table, slot or staff.
void MainWindow::showPickers()
{
    const Settings& s = ws_->settings;
    // Logged out, nobody and no order is shown.
    const bool out = FrontOfficeNeedsLogIn(s, ws_->refs.AListOB) && !ws_->staffSession.loggedIn();
    const OrderPickers p = out ? OrderPickers{} : currentPickers();
    QComboBox* staff = waiter_->staffPicker();
    // Stays -1, which shows an empty picker, when no entry carries the order's member.
    int row = -1;
    for (int i = 0; i < staff->count(); ++i)
        if (staff->itemData(i, kStaffIndexRole).toInt() == p.staff)
            row = i;
    {
        const QSignalBlocker quiet(staff);
        staff->setCurrentIndex(row);
    }
    QComboBox* guests = waiter_->guestPicker();
    {
        const QSignalBlocker quiet(guests);
        guests->setCurrentIndex(p.guests < guests->count() ? p.guests : -1);
    }
    if (PersonalLogInInForce(s))
        return;
    // A table bound to its member keeps him; the cashier shown may pay but not edit.
    const AListStolK& t = ws_->hall[static_cast<std::size_t>(ws_->CurrentTable)];
    const bool bound = s.flag(SettingId::Panel_IspDopStol) && s.flag(SettingId::CheckBox_ZapOBStol)
        && s.flag(SettingId::Panel_IspDanBO) && !t.Naim_OB.trimmed().isEmpty();
    staff->setEnabled(!bound);
    const auto& list = ws_->refs.AListOB;
    // An index outside the staff list, such as -1 for nobody, is passed as a null member.
    FollowShownStaff(*ws_, p.staff >= 0 && p.staff < static_cast<int>(list.size())
                               ? &list[static_cast<std::size_t>(p.staff)]
                               : nullptr);
    // Read after FollowShownStaff, so a change that call makes to the flag reaches the lists at
    // once.
    const bool menus = ws_->frontOffice.menusEnabled;
    waiter_->typeList()->setEnabled(menus);
    waiter_->dishList()->setEnabled(menus);
    waiter_->orderList()->setContextMenuPolicy(menus ? Qt::ActionsContextMenu : Qt::NoContextMenu);
}

// The row is only a position in the picker; the member's index in the staff list is kept in the
// entry's data.
void MainWindow::staffPicked(int row)
{
    QComboBox* staff = waiter_->staffPicker();
    const int member = row >= 0 ? staff->itemData(row, kStaffIndexRole).toInt() : -1;
    if (member < 0 || !waiterScreenActive())
        return;
    if (PersonalLogInInForce(ws_->settings)) {
        // A cashier logged in with an order password names the member for this order's paper.
        pickerChoice_ = {ws_->CurrentTable, ws_->CurrentSlot, member};
        return;
    }
    // The refresh stands still while the order's member changes and starts again before the table
    // and the list are redrawn.
    orders_->StopRefresh();
    ChooseOrderStaff(*ws_, ws_->CurrentTable, ws_->CurrentSlot, member);
    orders_->RestartRefresh(true);
    PaintTable(ws_->CurrentTable);
    fillOrderList();
}

// Rows count from 0 and guests from 1, so row 3 means four guests. After a refusal showPickers
// puts the picker back to what the order holds.
void MainWindow::guestsPicked(int row)
{
    if (row < 0 || !waiterScreenActive())
        return;
    auto ctx = orderContext();
    if (SetGuestCount(ctx, row + 1) == EditOutcome::Refused)
        showPickers();
}

}  // namespace tavlo
