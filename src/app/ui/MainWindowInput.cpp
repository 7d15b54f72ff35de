// The main window's keyboard, shortcuts, clock tick, help items and full-screen mode.
#include "platform/Guarded.h"
#include "app/WindowRules.h"
#include "app/ui/MainWindow.h"
#include "app/ui/HelpWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "i18n/TextIds.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

namespace tavlo {

using S = SettingId;

namespace {
// Turns keys, taps, clock ticks and resizes into calls on the waiter page, the order rules and the
// help windows. Shortcuts become actions that work only while the waiter page is open in waiter
// mode. Typed table and modifier numbers instead pass through eventFilter into handleWaiterKey,
// which collects digits in typed_ while typedNumberTimer_ runs, and finishTypedEntry then acts on
// the result. The running timer is the shared sign that a number is being typed. The clock tick
// count also matters elsewhere: returnFocus waits for it before moving the focus.
constexpr int kAllHelpItemsWidth = 900;

// Gives 0 to 9 for a digit key and -1 for others, so callers must test for >= 0: 0 is a real
// digit.
int DigitOf(const QKeyEvent* e)
{
    if (e->key() >= Qt::Key_0 && e->key() <= Qt::Key_9)
        return e->key() - Qt::Key_0;
    return -1;
}
}  // namespace

// Needs the waiter page to exist, since the context menu is hung on its order list. Run it before
// buildOrderScreen, which looks these menu items up by name and connects their work; in the other
// order each shared name would get a second action.
void MainWindow::buildActions()
{
    auto add = [this](const QString& name, const QKeySequence& key, std::function<void()> work) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, work] {
            if (ws_->WorkMode == WorkModeId::Waiter && currentPage() == Page::Waiter)
                work();
        });
        addAction(a);
        return a;
    };
    // Qt numbers the function keys consecutively, so i = 1 gives F1 and i = 12 gives F12. The
    // signal carries the 1-based number; its receiver subtracts one for the index.
    for (int i = 1; i <= 12; ++i)
        add(QStringLiteral("BAction%1").arg(i), QKeySequence(Qt::Key_F1 + i - 1), [this, i] { emit quickKeyPressed(i); });
    // The target is looked up when Escape is pressed, not now, because VvodStrihRuch is created
    // further down in this method.
    add(QStringLiteral("ActionVvodStrihRuch"), QKeySequence(Qt::Key_Escape), [this] {
        if (QAction* a = action(QStringLiteral("VvodStrihRuch")); a && a->isVisible())
            a->trigger();
    });
    const std::pair<const char*, RowButton> buttons[] = {
        {"ActionShift_O", RowButton::Oplat},  {"ActionShift_K", RowButton::DK},
        {"ActionShift_D", RowButton::Dostavka}, {"ActionShift_Z", RowButton::ZakKuh},
        {"ActionShift_C", RowButton::Chek},   {"ActionShift_S", RowButton::Stoli},
        {"ActionShift_T", RowButton::TabelVrem}};
    for (const auto& [name, b] : buttons) {
        // The prefix "ActionShift_" is 12 characters long, so index 12 is the letter:
        // "ActionShift_K" gives Ctrl+Shift+K. A new name in the table must keep that prefix.
        const QChar letter = QLatin1Char(name[12]);
        add(QString::fromLatin1(name), QKeySequence(QStringLiteral("Ctrl+Shift+") + letter), [this, b = b] {
            // Clicking the real button runs the same handlers as a tap, and a button that is
            // hidden or disabled makes its shortcut do nothing too.
            QPushButton* btn = waiter_->button(b);
            if (btn->isVisibleTo(waiter_) && btn->isEnabled())
                btn->click();
        });
    }
    // Context menu of the order list; the work behind each item belongs to the order code.
    const std::pair<const char*, int> menu[] = {
        {"ObsluzhM", kTextServiceCharge},
        {"OtprSoobKyh", kTextMessageToKitchen},
        {"OtprSoobBuhg", kTextMessageToAccountant},
        {"VvodStrihRuch", kTextEnterBarcode},
        {"Dobav_Otdel", kTextAddSeparately},
        {"Bron_Stol", kTextReserveTable},
    };
    waiter_->orderList()->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (const auto& [name, caption] : menu) {
        auto* a = new QAction(Tx(caption), waiter_->orderList());
        a->setObjectName(QString::fromLatin1(name));
        waiter_->orderList()->addAction(a);
    }
}

// Searches the window's children at all depths, so it also finds items owned by the order list.
// Returns null for an unknown name; callers check.
QAction* MainWindow::action(const QString& name) const
{
    return findChild<QAction*>(name);
}

// Returning true ends the event here; returning false lets it travel on to the widget.
bool MainWindow::eventFilter(QObject* obj, QEvent* e)
{
    const auto type = e->type();
    if (type == QEvent::MouseButtonRelease) {
        for (QWidget* w : welcomeWidgets_) {
            if (obj == w) {
                StartWorkFromWelcome();
                return true;
            }
        }
        // A closed table's button takes no click; logged out, the tap still asks who is there.
        if (auto* b = qobject_cast<TableButton*>(obj); b && !b->isEnabled() && b->window() == this
            && waiterScreenActive() && FrontOfficeNeedsLogIn(ws_->settings, ws_->refs.AListOB)
            && !ws_->staffSession.loggedIn()) {
            // After the event: the log-in rebuilds the buttons.
            QTimer::singleShot(0, this, [this, table = b->table()] { ChooseTable(table); });
            return true;
        }
    }
    if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && ws_->WorkMode == WorkModeId::Waiter
        && currentPage() == Page::Waiter) {
        // Keys are seen once, at the widget they were sent to, before that widget handles them.
        QWidget* focus = QApplication::focusWidget();
        auto* w = qobject_cast<QWidget*>(obj);
        // With a focus widget only that widget counts, otherwise the window itself. Without this
        // test a key passed up to parent widgets would be handled again at each one, adding a
        // digit twice.
        const bool ours = w && w->window() == this && (focus ? w == focus : w == this);
        if (ours) {
            auto* ke = static_cast<QKeyEvent*>(e);
            if (type == QEvent::ShortcutOverride) {
                // Enter ends a typed number instead of starting the barcode entry.
                if (typedNumberTimer_.isActive() && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
                    // Accepting the override makes Qt deliver Enter as an ordinary key press
                    // instead of firing a shortcut. That press comes back through this filter and
                    // reaches handleWaiterKey, which finishes the number.
                    e->accept();
                    return true;
                }
                return false;
            }
            if (handleWaiterKey(ke))
                return true;
        }
    }
    return QMainWindow::eventFilter(obj, e);
}

// Has two states. With the timer stopped, a starter key opens a table or modifier entry; with it
// running, digits are collected and Enter finishes. For example PageUp, 1, 2, Enter hands 1 and 2
// to typed_ and then acts on the table number. Returns true when the key must not reach the
// focused widget.
bool MainWindow::handleWaiterKey(QKeyEvent* e)
{
    const int key = e->key();
    if (!typedNumberTimer_.isActive()) {
        const bool keypadPlus = key == Qt::Key_Plus && (e->modifiers() & Qt::KeypadModifier);
        if (key == Qt::Key_Control || key == Qt::Key_PageUp || key == Qt::Key_PageDown || keypadPlus) {
            typed_.Start(TypedKind::Table);
            typedNumberTimer_.start();
            // Control goes on to the widget, as it is also half of other shortcuts. The other
            // starters are swallowed, so PageUp does not scroll the list as well.
            return key != Qt::Key_Control;
        }
        if (key == Qt::Key_Shift) {
            typed_.Start(TypedKind::Modifier);
            typedNumberTimer_.start();
        }
        // Shift passes through too, even when it has just opened a modifier entry.
        return false;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        typedNumberTimer_.stop();
        finishTypedEntry();
        return true;
    }
    if (const int d = DigitOf(e); d >= 0) {
        typed_.AddDigit(d, ws_->clock().LocalNow());
        // Swallowed, so the digit does not also land in a focused field such as the barcode field.
        return true;
    }
    // Other keys act as usual and leave the entry open.
    return false;
}

// Stops the timer first, so keys arriving while a table is chosen or a modifier assigned are no
// longer taken as part of this number.
void MainWindow::finishTypedEntry()
{
    typedNumberTimer_.stop();
    const TypedKeys t = typed_.Finish();
    if (t.kind == TypedKind::Table) {
        const int index = TableIndexOfNumber(t.number, static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)));
        // A negative index means no table answers to that number, and the entry is dropped
        // silently.
        if (index >= 0)
            ChooseTable(index);
    } else if (t.kind == TypedKind::Modifier) {
        assignModifier(t.number);
    }
}

void MainWindow::assignModifier(int m)
{
    // A modifier typed by its number goes to the selected lines, as the picker's choice would.
    const auto& modifiers = ws_->refs.AListModif;
    // Typed numbers count from 1 and the list from 0: 1 picks modifiers[0]. Zero and numbers past
    // the end are ignored.
    if (m < 1 || m > static_cast<int>(modifiers.size()))
        return;
    auto ctx = orderContext();
    AssignModifier(ctx, selectedOrderRows(), modifiers[m - 1]);
}

void MainWindow::ClockTick()
{
    // returnFocus does nothing until this reaches 4.
    ++ticks_;
    const QString word = Tx(kTextYearWord);
    statusPanels_[1]->setText(ClockText(FromDayCount(ws_->clock().LocalNow()), word));
    showSyncState();
    fitClock();
    waiter_->EnableSplitters();
    if (ws_->WorkMode == WorkModeId::Kitchen && kitchenGauge_->isVisible()) {
        // Runs from 0 to 600 and then starts again at 0.
        gaugeCounter_ = gaugeCounter_ >= 600 ? 0 : gaugeCounter_ + 1;
        // Whole seconds, rounded down: 4999 ms shows 4. With the sync timer stopped the gauge
        // stands full.
        const int left = syncTimer_.isActive() ? syncTimer_.remainingTime() / 1000 : kitchenGauge_->maximum();
        // Only the bar is clamped. With 90 seconds left and a maximum of 60 the bar is full while
        // its text still says 90.
        kitchenGauge_->setValue(std::clamp(left, 0, kitchenGauge_->maximum()));
        kitchenGauge_->setFormat(QStringLiteral("%1  %2").arg(gaugeCounter_).arg(left));
    }
}

void MainWindow::returnFocus()
{
    if (ws_->WorkMode != WorkModeId::Waiter || ticks_ < 4)
        return;
    if (ws_->settings.flag(S::CheckBox_IspStrih))
        waiter_->barcodeEdit()->setFocus();
    else
        waiter_->dishList()->setFocus();
}

// Reads tavlo.ini anew on each call, so a changed address shows its item at the next resize.
void MainWindow::layoutWindow()
{
    waiter_->LayoutButtonRow();
    // The save and help items share a row; below 900 pixels the mail item gives way, so none of
    // them hides behind the overflow arrow. The mail and site items lead nowhere until tavlo.ini
    // names real addresses: they stay hidden till then.
    const SupportAddresses support = supportAddresses();
    // Both conditions are needed: with an address set, the item is hidden at 899 pixels and shown
    // at 900.
    if (QAction* mail = action(QStringLiteral("HelpItem1")))
        mail->setVisible(!support.mail.isEmpty() && width() >= kAllHelpItemsWidth);
    if (QAction* site = action(QStringLiteral("HelpItem2")))
        site->setVisible(!support.site.isEmpty());
}

MainWindow::SupportAddresses MainWindow::supportAddresses() const
{
    QSettings ini(ws_->filePath(QStringLiteral("tavlo.ini")), QSettings::IniFormat);
    return {RealSupportAddress(ini.value(QStringLiteral("support/email")).toString()),
            RealSupportAddress(ini.value(QStringLiteral("support/site")).toString())};
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    layoutWindow();
    // The waiter mode is left out; the other modes get their status bar widths recalculated for
    // the new size.
    if (ws_->WorkMode != WorkModeId::Waiter)
        setStatusWidths(ws_->WorkMode);
}

void MainWindow::OpenHelpItem(int item)
{
    const SupportAddresses support = supportAddresses();
    switch (item) {
    case 0: {
        // Created at the first request and reused afterwards; the main window owns it as its
        // parent.
        if (!help_)
            help_ = new HelpWindow(this);
        // Most of the window, so the page reads without scrolling sideways on a small screen.
        help_->resize(std::max(480, width() * 4 / 5), std::max(360, height() * 4 / 5));
        help_->show();
        // The window may already be open behind others, where show alone would change nothing.
        help_->raise();
        break;
    }
    case 1:
        if (support.mail.isEmpty())
            return;
        // Without a mail program nothing would open and the click would seem lost.
        if (!openUrl_(QUrl(QStringLiteral("mailto:") + support.mail)))
            ws_->prompter().ShowNotice(Tx(kTextMailProgramMissing).arg(support.mail), true);
        break;
    case 2:
        if (!support.site.isEmpty())
            openUrl_(QUrl(support.site));
        break;
    default:
        break;
    }
}

void MainWindow::SetFullScreen(bool on)
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
    if (on == fullScreen_)
        return;
    // Must be read before the flags change, since that hides the window and the answer would then
    // be false. A window not yet shown stays hidden.
    const bool wasVisible = isVisible();
    if (on) {
        // Bounds equal to the whole screen are not saved, otherwise leaving full screen would
        // restore a window of the same size.
        if (geometry() != area)
            normalBounds_ = geometry();
        setWindowFlag(Qt::FramelessWindowHint, true);
        setGeometry(area);
    } else {
        setWindowFlag(Qt::FramelessWindowHint, false);
        // Nothing may have been saved yet; the window then keeps its present geometry.
        if (normalBounds_.isValid())
            setGeometry(normalBounds_);
    }
    fullScreen_ = on;
    if (wasVisible) {  // changing window flags hides the window
        show();
        activateWindow();
    }
}

}  // namespace tavlo
