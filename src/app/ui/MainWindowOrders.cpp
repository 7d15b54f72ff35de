// The order screen: the dish lists, quick keys, barcode field and the order list with its context
// menu, each calling the order rules through the screen's order host.

#include "app/ui/MainWindow.h"

#include "app/BillDesk.h"
#include "app/DeviceDesk.h"
#include "app/KitchenDesk.h"
#include "app/PayDesk.h"
#include "app/ui/ScreenOrderHost.h"
#include "app/ui/WaiterPage.h"
#include "catalogue/ui/MenuServices.h"
#include "catalogue/ui/WaiterMenuLists.h"
#include "hall/ui/TableButtons.h"
#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "orders/ui/OrderRowDelegate.h"
#include "platform/Guarded.h"
#include "receipts/ui/PaymentDialog.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTimer>
#include <QTreeWidget>

namespace tavlo {

namespace {

using S = SettingId;

// Red sits in the lowest byte, the reverse of Qt's own order: 0xFF8000 gives red 0, green 128,
// blue 255. Bits above the lower 24 are ignored.
QColor FromBgr(std::uint32_t c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// A ctrlHeld callback in the workstation, where one is set, takes precedence over the real
// keyboard.
bool CtrlHeld(const Workstation& ws)
{
    if (ws.db.ctrlHeld)
        return ws.db.ctrlHeld();
    return QApplication::keyboardModifiers() & Qt::ControlModifier;
}

}  // namespace

void MainWindow::buildOrderScreen()
{
    ScreenOrderHost::Screen screen;
    screen.parent = this;
    screen.menu = menuServices_.get();
    screen.refreshOrderList = [this] { fillOrderList(); };
    screen.paintTable = [this](int table) {
        PaintTable(table);
        if (table == ws_->CurrentTable)
            showTableSlots();
    };
    // The dish list may be the one emitting the tap being handled: its rebuild waits for the
    // event loop, once however many changes come.
    screen.menuChanged = [this] {
        if (!waiterMenuRefreshDue_) {
            waiterMenuRefreshDue_ = true;
            QTimer::singleShot(0, this, [this] {
                waiterMenuRefreshDue_ = false;
                refreshWaiterMenu();
            });
        }
    };
    orders_ = std::make_unique<ScreenOrderHost>(*ws_, *steps_, screen);
    // "Отправить Заказ": the unsaved orders go to the database now, whatever the timer settings.
    connect(waiter_->button(RowButton::DobZak), &QPushButton::clicked, this, [this] {
        if (!ws_->serverMode())
            return;
        Guarded("SendOrders", [this] { RunSyncPass(*ws_, true); });
        showSyncState();
    });
    // "Печать Заказа" (and Ctrl+Shift+Z): the current order's tickets due.
    connect(waiter_->button(RowButton::ZakKuh), &QPushButton::clicked, this, [this] { sendOrderToKitchen(); });
    // "Печать Чека" (and Ctrl+Shift+C): the guest's bill of the current order.
    connect(waiter_->button(RowButton::Chek), &QPushButton::clicked, this, [this] { printBill(); });
    // "Оплачено" (and Ctrl+Shift+O): the payment of the current order.
    connect(waiter_->button(RowButton::Oplat), &QPushButton::clicked, this, [this] { payOrder(); });
    const WindowLink link = windowLink();
    orders_->setRefreshTimer(link.pauseSync, link.resumeSync);
    // "Постоянная скидка" of the menu asks on the same keypad or input box as the order's discount.
    if (menuServices_)
        menuServices_->discountHost = orders_.get();

    // The dish list adds by a single ("одинарному", 1) or a double click, as the settings choose.
    connect(waiter_->dishList(), &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (ws_->settings.integer(S::RadioBox_KolKlik) == 1)
            ChooseDishItem(item, CtrlHeld(*ws_));
    });
    connect(waiter_->dishList(), &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (ws_->settings.integer(S::RadioBox_KolKlik) != 1)
            ChooseDishItem(item, CtrlHeld(*ws_));
    });
    connect(this, &MainWindow::quickKeyPressed, this, [this](int key) {
        if (!waiterScreenActive())
            return;
        auto ctx = orderContext();
        AddQuickKey(ctx, key - 1);
    });
    // Enter (ActionEnter) at the barcode field processes what the scanner typed.
    connect(waiter_->barcodeEdit(), &QLineEdit::returnPressed, this, [this] { ProcessBarcodeField(); });
    // The correction rebuilds the order list: after the double-click has left it.
    connect(waiter_->orderList(), &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) {
        QTimer::singleShot(0, this, [this, row = waiter_->orderList()->indexOfTopLevelItem(item)] { CorrectQuantityOfRow(row); });
    });

    // The dish list's menu: add, add with a quantity, and the quick keys F1..F12.
    auto* dishes = waiter_->dishList();
    dishes->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto addDishAction = [this, dishes](const char* name, const QString& caption, const QKeySequence& key,
                                        std::function<void()> work) {
        auto* a = new QAction(caption, dishes);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetShortcut);
        connect(a, &QAction::triggered, this, std::move(work));
        dishes->addAction(a);
        return a;
    };
    // Return has one meaning in each place: at the dish list it adds, at the order list it
    // corrects the quantity, at the barcode field it processes the code.
    addDishAction("DobavBl", Tx(kTextAddToOrder), QKeySequence(Qt::Key_Return),
                  [this] { ChooseDishItem(waiter_->dishList()->currentItem(), false); });
    addDishAction("DobavBlKol", Tx(kTextAddToOrderWithQuantity), QKeySequence(Qt::CTRL | Qt::Key_Return),
                  [this] { ChooseDishItem(waiter_->dishList()->currentItem(), true); });
    for (int i = 0; i < kQuickDishCount; ++i) {
        auto* a = addDishAction(qPrintable(QStringLiteral("MM_F%1").arg(i + 1)), QStringLiteral("F%1").arg(i + 1),
                                QKeySequence(), [this, i] {
                                    QListWidgetItem* item = waiter_->dishList()->currentItem();
                                    const AListBl* dish = item ? FindDish(ws_->refs, item->data(kDishIdRole).toInt()) : nullptr;
                                    if (!dish || ws_->WorkMode != WorkModeId::Waiter)
                                        return;
                                    auto ctx = orderContext();
                                    BindQuickKey(ctx, i, *dish);
                                    markQuickKeys();
                                });
        a->setCheckable(true);
    }
    markQuickKeys();

    // The order list's menu.
    auto* list = waiter_->orderList();
    list->setItemDelegate(new OrderRowDelegate(list));
    const auto rowsWork = [this](auto op) { return [this, op] { op(selectedOrderRows()); }; };
    auto addOrderAction = [this, list](const char* name, int caption, const QKeySequence& key, std::function<void()> work,
                                       Qt::ShortcutContext context = Qt::WidgetShortcut) {
        QAction* a = action(QString::fromLatin1(name));
        if (!a) {
            a = new QAction(Tx(caption), list);
            a->setObjectName(QString::fromLatin1(name));
            list->addAction(a);
        }
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(context);
        }
        connect(a, &QAction::triggered, this, [this, work = std::move(work)] {
            if (waiterScreenActive())
                work();
        });
    };
    addOrderAction("Vvod_Kol", kTextQuantityCorrection, QKeySequence(Qt::Key_Return), [this] {
        const std::vector<int> rows = selectedOrderRows();
        if (!rows.empty())
            CorrectQuantityOfRow(rows.front());
    });
    addOrderAction("UdalL3", kTextDelete, QKeySequence(Qt::Key_Delete), rowsWork([this](std::vector<int> rows) {
                       auto ctx = orderContext();
                       DeleteLines(ctx, std::move(rows));
                   }));
    addOrderAction("Dobav_Modif", kTextAddModifier, QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                   rowsWork([this](std::vector<int> rows) {
                       auto ctx = orderContext();
                       AssignModifier(ctx, rows);
                   }),
                   Qt::WindowShortcut);
    const std::tuple<const char*, int, NoteAction, QKeySequence> notes[] = {
        {"PrigPozze", kTextCookLater, NoteAction::Later, QKeySequence()},
        {"NaVinos", kTextTakeAway, NoteAction::TakeAway, QKeySequence(Qt::Key_Home)},
        {"Podano", kTextServed, NoteAction::Served, QKeySequence(Qt::Key_End)},
        {"Otmen_Prim", kTextCancel, NoteAction::Clear, QKeySequence()},
    };
    for (const auto& [name, caption, note, key] : notes) {
        addOrderAction(name, caption, key, [this, note = note] {
            auto ctx = orderContext();
            SetNoteFlag(ctx, note, selectedOrderRows(), CtrlHeld(*ws_));
        });
    }
    addOrderAction("Dobav_Otdel", kTextAddSeparately, QKeySequence(Qt::Key_Insert), [this] {
        auto ctx = orderContext();
        AddFreeItem(ctx);
    }, Qt::WindowShortcut);
    addOrderAction("PoiskBlZakT", kTextSearch, QKeySequence(Qt::CTRL | Qt::Key_F), [this] { SearchMenu(); },
                   Qt::WindowShortcut);
    // The discount and the service charge change the order: not while its editing is locked.
    addOrderAction("SkidkM", kTextDiscount, QKeySequence(Qt::CTRL | Qt::Key_S), [this] {
        if (auto ctx = orderContext(); EditingRefused(ctx))
            return;
        OrderCommandContext cmd{ws_->currentOrder(), ws_->settings, ws_->clock(), ws_->log(), *orders_};
        if (SkidkM(cmd) == CommandOutcome::Applied)
            ws_->HallDirty = true;
    }, Qt::WindowShortcut);
    addOrderAction("ObsluzhM", kTextServiceCharge, QKeySequence(), [this] {
        if (auto ctx = orderContext(); EditingRefused(ctx))
            return;
        OrderCommandContext cmd{ws_->currentOrder(), ws_->settings, ws_->clock(), ws_->log(), *orders_};
        if (ObsluzhM(cmd) == CommandOutcome::Applied)
            ws_->HallDirty = true;
    });
    addOrderAction("VvodStrihRuch", kTextEnterBarcode, QKeySequence(), [this] {
        if (const std::optional<QString> code = orders_->AskText(Tx(kTextBarcode), Tx(kTextBarcode) + QStringLiteral(": "))) {
            waiter_->barcodeEdit()->setText(*code);
            ProcessBarcodeField();
        }
    });
}

bool MainWindow::waiterScreenActive() const
{
    return ws_->WorkMode == WorkModeId::Waiter && currentPage() == Page::Waiter;
}

void MainWindow::printOrderPaper(const char* name, const std::function<void(OrderPickers, std::function<void()>)>& work)
{
    // What the pickers show for this order, never what they showed for another.
    const OrderPickers pickers = currentPickers();
    // The refresh stays stopped while the slot is marked; restarting it saves the order where the
    // settings save automatically, so the marks reach the database.
    orders_->StopRefresh();
    Guarded(name, [&] {
        work(pickers, [this] {
            if (ws_->prompter().soundEnabled())
                QApplication::beep();
        });
    });
    orders_->RestartRefresh(true);
    PaintTable(ws_->CurrentTable);
    showTableSlots();
    fillOrderList();
    returnFocus();
}

void MainWindow::sendOrderToKitchen()
{
    // The command is refused where the settings hide its button.
    if (!waiterScreenActive() || !KitchenButtonVisible(ws_->settings))
        return;
    printOrderPaper("SendOrderToKitchen", [this](OrderPickers pickers, std::function<void()> beep) {
        DispatchSlot(*ws_, ws_->CurrentTable, ws_->CurrentSlot, pickers, std::move(beep));
    });
}

void MainWindow::printBill()
{
    // isVisibleTo asks whether the button would show if its page did, so the result depends on the
    // button being hidden, not on the page.
    if (!waiterScreenActive() || !waiter_->button(RowButton::Chek)->isVisibleTo(waiter_))
        return;
    printOrderPaper("PrintBill", [this](OrderPickers pickers, std::function<void()> beep) {
        PrintBill(*ws_, ws_->CurrentTable, ws_->CurrentSlot, pickers, std::move(beep));
    });
}

void MainWindow::payOrder()
{
    if (!waiterScreenActive() || !waiter_->button(RowButton::Oplat)->isVisibleTo(waiter_))
        return;
    bool paid = false;
    printOrderPaper("PayOrder", [this, &paid](OrderPickers pickers, std::function<void()> beep) {
        PayHooks hooks;
        hooks.beep = std::move(beep);
        hooks.choose = [this](const PaymentDraft& draft,
                              const std::optional<PaymentChoice>& previous) -> std::optional<PaymentChoice> {
            PaymentDialogSetup setup = PaymentDialogSetup::FromSettings(ws_->settings, draft.amountToPay);
            setup.registrar = RegistrarInUse(*ws_);
            setup.trainingMark = TrainingMark(*ws_);
            setup.lastMethod = lastPaymentMethod_;
            setup.keyBeep = [this] { ws_->prompter().Beep(); };
            if (previous)
                setup.previous = PaymentDialogResult{previous->tender, previous->fiscal, previous->contact};
            auto allowIgnoreFiscal = [this] {
                return ws_->CheckOperationPassword(ws_->GuardOf(GuardedOperation::IgnoreFiscal));
            };
            const std::optional<PaymentDialogResult> r =
                PaymentDialog::Ask(setup, allowIgnoreFiscal, lastPaymentMethod_, this);
            if (!r)
                return std::nullopt;
            return PaymentChoice{r->tender, r->fiscal, r->contact};
        };
        const PayResult r = PayOrder(*ws_, ws_->CurrentTable, ws_->CurrentSlot, pickers, *steps_, hooks);
        paid = r.outcome == PayOutcome::Paid;
    });
    // The slot tabs, the table, the order list and its pickers were redrawn above from the slot
    // the payment made current.
    if (paid)
        pickerChoice_ = {};
}

OrderEditContext MainWindow::orderContext()
{
    return orders_->context(currentPickers().staff);
}

std::optional<int> MainWindow::ChooseDishItem(QListWidgetItem* item, bool askQuantity)
{
    if (!item || !waiterScreenActive())
        return std::nullopt;
    // Logged out nothing may be ordered: the tap asks who is there.
    if (FrontOfficeNeedsLogIn(ws_->settings, ws_->refs.AListOB) && !ws_->staffSession.loggedIn()) {
        AccessButton();
        return std::nullopt;
    }
    const AListBl* dish = FindDish(ws_->refs, item->data(kDishIdRole).toInt());
    if (!dish)
        return std::nullopt;
    auto ctx = orderContext();
    return ChooseDish(ctx, *dish, askQuantity);
}

// Refuses a negative row, which is what the list reports for an item it cannot place, before the
// order is touched.
EditOutcome MainWindow::CorrectQuantityOfRow(int row)
{
    if (!waiterScreenActive() || row < 0)
        return EditOutcome::Refused;
    auto ctx = orderContext();
    return CorrectQuantity(ctx, row);
}

void MainWindow::BarcodeTick()
{
    const QString text = waiter_->barcodeEdit()->text();
    if (!text.isEmpty() && text == barcodeSeen_) {
        barcodeSeen_.clear();
        ProcessBarcodeField();
        return;
    }
    barcodeSeen_ = text;
}

BarcodeOutcome MainWindow::ProcessBarcodeField()
{
    QLineEdit* field = waiter_->barcodeEdit();
    const QString text = field->text();
    // Cleared before any check, so the next scan starts in an empty field even when this code is
    // refused.
    field->clear();
    if (!waiterScreenActive())
        return BarcodeOutcome::Refused;
    auto ctx = orderContext();
    const BarcodeOutcome out = ProcessBarcode(ctx, text);
    // Processing may open dialogs that take the focus; giving it back lets the next code be
    // scanned without a tap.
    if (field->isVisible())
        field->setFocus();
    return out;
}

void MainWindow::SearchMenu()
{
    // The search replaces the content of the dish list, so it is not offered while the list of
    // types is disabled.
    if (!waiterScreenActive() || !waiter_->typeList()->isEnabled())
        return;
    const std::optional<QString> text = orders_->AskText(Tx(kTextSearchInMenu), Tx(kTextSearch) + QStringLiteral(": "));
    if (!text)
        return;
    // Without a search result the dish list keeps what it showed; otherwise it is refilled with
    // the dishes found.
    if (const auto found = SearchDishes(ws_->refs.AListTip, *text))
        FillDishListWith(waiter_->dishList(), *found, ws_->settings);
}

// Gives the selected lines as row numbers, top to bottom, and an empty list when nothing is
// selected.
std::vector<int> MainWindow::selectedOrderRows() const
{
    std::vector<int> rows;
    auto* list = waiter_->orderList();
    for (QTreeWidgetItem* item : list->selectedItems())
        rows.push_back(list->indexOfTopLevelItem(item));
    // Qt does not promise any order for selected items. Callers depend on this sorting, for
    // example to take the first as the topmost.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Brings the quick-key items of the dish menu in line with the stored bindings. Items not created
// yet are skipped.
void MainWindow::markQuickKeys()
{
    for (int i = 0; i < kQuickDishCount; ++i)
        if (QAction* a = waiter_->dishList()->findChild<QAction*>(QStringLiteral("MM_F%1").arg(i + 1))) {
            // A key counts as free if the stored list is too short to reach it or its entry has ID
            // 0.
            const bool bound = i < static_cast<int>(ws_->quickDishes.size()) && ws_->quickDishes[i].ID != 0;
            a->setChecked(bound);
            a->setText(bound ? QStringLiteral("F%1  %2").arg(i + 1).arg(ws_->quickDishes[i].Naim) : QStringLiteral("F%1").arg(i + 1));
        }
}

void MainWindow::fillOrderList()
{
    const Settings& s = ws_->settings;
    const OrderListView view = orders_ ? orders_->CurrentOrderList()
                                       : BuildOrderList(ws_->hall, ws_->CurrentTable, ws_->CurrentSlot, s);
    auto* list = waiter_->orderList();
    // The selection survives a rebuild by row, so that repeated taps work on the same line.
    const std::vector<int> selected = selectedOrderRows();
    list->setUpdatesEnabled(false);
    list->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(view.rows.size()));
    QFont totalFont = list->font();
    totalFont.setBold(true);
    for (int i = 0; i < static_cast<int>(view.rows.size()); ++i) {
        const OrderDisplayRow& row = view.rows[i];
        auto* item = new QTreeWidgetItem(OrderRowTexts(row, i, s));
        if (const auto colour = OrderRowColour(row, s)) {
            for (int c = 0; c < item->columnCount(); ++c)
                item->setBackground(c, FromBgr(*colour));
        }
        if (IsTotalRow(row) && s.flag(S::CheckBox_VidItogSum)) {
            for (int c = 0; c < item->columnCount(); ++c)
                item->setFont(c, totalFont);
        }
        if (row.kind == OrderRowKind::Separator) {
            // A thin gap, so that the lines and the totals stay in view together.
            for (int c = 0; c < item->columnCount(); ++c)
                item->setSizeHint(c, QSize(1, 8));
        }
        items.append(item);
    }
    list->addTopLevelItems(items);
    for (int r : selected)
        if (r >= 0 && r < list->topLevelItemCount())
            list->topLevelItem(r)->setSelected(true);
    if (!items.isEmpty())
        list->scrollToItem(items.back());
    list->setUpdatesEnabled(true);

    waiter_->tableCaption()->setText(view.caption);
    waiter_->totalLabel()->setText(view.totalInLabel && view.lineCount > 0
                                       ? OrderTotalText(view.total, s)
                                       : QString());
    orderView_ = view;
    showPickers();
    // Every order action rebuilds the list: the automatic log-out counts from here.
    lastActivity_ = ws_->clock().LocalNow();
    returnFocus();
}

}  // namespace tavlo
