/*
 * Shows the dish types and the dishes of the selected type, and turns clicks, ticks, drops and
 * header taps into calls on the menu rules. Rows are filled in catalogue order, so a row number
 * doubles as the index into AListTip or its Bludi, and drags carry such a number. A command takes
 * a fresh context, calls its rule and, when the rule reports success, goes through changed(),
 * which redraws both lists and emits menuChanged. Ticks emit menuChanged without a redraw. While
 * the panel fills the lists, filling_ keeps their signals from being taken for the user's.
 */
#include "catalogue/ui/MenuPanel.h"

#include "billing/DiscountCommands.h"
#include "catalogue/ui/DishEditorDialog.h"
#include "catalogue/ui/TypeEditorDialog.h"
#include "catalogue/ui/DragRows.h"
#include "i18n/TextIds.h"

#include <QApplication>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// Both formats carry one row number as decimal text, such as "3" for the fourth row. The number
// holds only until the next refill, and a dish number only together with the type then selected,
// because that type is not in the data.
const QString kDishMime = QStringLiteral("application/x-tavlo-dish");
const QString kTypeMime = QStringLiteral("application/x-tavlo-type");

// Without an order screen to lend its keypad, the admin page asks in an input box.
class InputBoxHost final : public OrderCommandHost {
public:
    InputBoxHost(QWidget* parent, Prompter& prompter) : parent_(parent), prompter_(prompter) {}
    bool CheckPassword(const PasswordGuard&) override { return true; }
    // Cancel gives nullopt; OK on an empty field gives an empty string, so the caller can tell the
    // two apart.
    std::optional<QString> AskValue(const ValueRequest& r) override
    {
        bool ok = false;
        const QString v = QInputDialog::getText(parent_, r.caption, r.prompt, QLineEdit::Normal, r.initial, &ok);
        return ok ? std::optional<QString>(v) : std::nullopt;
    }
    void ShowOnCustomerDisplay(const QString&, const QString&) override {}
    void ShowNotice(const QString& text, bool warning) override { prompter_.ShowNotice(text, warning); }
    void StopRefresh() override {}
    void RestartRefresh(bool) override {}
    void RefreshOrderList() override {}
    void Beep() override { QApplication::beep(); }

private:
    QWidget* parent_;
    Prompter& prompter_;
};

// The type list takes dishes dropped from the dish list and its own rows.
class TypeCheckList final : public QListWidget {
public:
    explicit TypeCheckList(MenuPanel* panel) : panel_(panel)
    {
        LetRowsBeDragged(this);
    }

protected:
    // The base view checks this list when a drag enters; without the dish format a dish would be
    // turned away before dragMoveEvent or dropEvent is asked.
    QStringList mimeTypes() const override { return {kTypeMime, kDishMime}; }
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        auto* m = new QMimeData;
        if (!items.isEmpty())
            m->setData(kTypeMime, QByteArray::number(row(items.first())));
        return m;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (e->mimeData()->hasFormat(kTypeMime) || e->mimeData()->hasFormat(kDishMime))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    // A dish needs a type under the cursor, so one dropped below the last row changes nothing. A
    // type dropped there goes to the last place: with five types, row 4. Ctrl held at the drop
    // asks for a copy of the dish.
    void dropEvent(QDropEvent* e) override
    {
        const QModelIndex at = indexAt(e->position().toPoint());
        const QMimeData* m = e->mimeData();
        e->setDropAction(Qt::IgnoreAction);  // the panel redraws; the view moves nothing itself
        e->accept();
        if (m->hasFormat(kDishMime)) {
            if (at.isValid())
                panel_->dishDroppedOnType(m->data(kDishMime).toInt(), at.row(),
                                          (e->modifiers() & Qt::ControlModifier) != 0);
        } else if (m->hasFormat(kTypeMime)) {
            panel_->typeDropped(m->data(kTypeMime).toInt(), at.isValid() ? at.row() : count() - 1);
        }
    }

private:
    MenuPanel* panel_;
};

// The dish list: a drag source for the type list and for itself.
class DishTree final : public QTreeWidget {
public:
    explicit DishTree(MenuPanel* panel) : panel_(panel)
    {
        LetRowsBeDragged(this);
    }

protected:
    QStringList mimeTypes() const override { return {kDishMime}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override
    {
        auto* m = new QMimeData;
        if (!items.isEmpty())
            m->setData(kDishMime, QByteArray::number(indexOfTopLevelItem(items.first())));
        return m;
    }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    void dragMoveEvent(QDragMoveEvent* e) override
    {
        if (e->mimeData()->hasFormat(kDishMime))
            e->acceptProposedAction();
        else
            e->ignore();
    }
    void dropEvent(QDropEvent* e) override
    {
        const QModelIndex at = indexAt(e->position().toPoint());
        const QMimeData* m = e->mimeData();
        // If a move were reported, the source view would delete its selected row when the drag
        // ends, although the panel has already refilled the list from the catalogue.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        if (m->hasFormat(kDishMime))
            panel_->dishDroppedInList(m->data(kDishMime).toInt(), at.isValid() ? at.row() : topLevelItemCount() - 1);
    }

private:
    MenuPanel* panel_;
};

QPushButton* CommandButton(const QString& text, const char* name)
{
    auto* b = new QPushButton(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumHeight(44);
    // Keeps Enter in a surrounding dialog from pressing the button.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

MenuPanel::MenuPanel(MenuServices& services, QWidget* parent) : QWidget(parent), services_(services)
{
    setObjectName(QStringLiteral("MenuPanel"));
    types_ = new TypeCheckList(this);
    types_->setObjectName(QStringLiteral("CheckListBox1"));
    types_->setStyleSheet(QStringLiteral("QListWidget::item { min-height: 34px; }"));
    dishes_ = new DishTree(this);
    dishes_->setObjectName(QStringLiteral("ListView1"));
    dishes_->setColumnCount(7);
    dishes_->setHeaderLabels({Tx(kTextNumberColumn), Tx(kTextName), Tx(kTextPortion), Tx(kTextCount), Tx(kTextPrice),
                              Tx(kTextResponsibleOwn), Tx(kTextResponsibleOwn)});
    dishes_->setRootIsDecorated(false);
    dishes_->setUniformRowHeights(true);
    dishes_->setStyleSheet(QStringLiteral("QTreeWidget::item { min-height: 34px; }"));
    dishes_->header()->setSectionsClickable(true);
    // The name takes what the other columns leave: nothing has to be scrolled sideways.
    dishes_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // This has to follow the call for the whole header, which sets the mode of each column and
    // would undo it.
    dishes_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    dishes_->header()->setStretchLastSection(false);
    dishes_->header()->setMinimumHeight(34);  // the column headers sort: they are touched too

    up_ = CommandButton(QStringLiteral("▲"), "ButtonTipUp");
    down_ = CommandButton(QStringLiteral("▼"), "ButtonTipDown");
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(up_);
    arrows->addWidget(down_);
    auto* left = new QVBoxLayout;
    left->addWidget(types_, 1);
    left->addLayout(arrows);
    auto* leftBox = new QWidget;
    leftBox->setObjectName(QStringLiteral("PanelTypes"));
    leftBox->setLayout(left);
    leftBox->setMinimumWidth(220);
    leftBox->setMaximumWidth(320);
    left->setContentsMargins(0, 0, 0, 0);

    // The order must be that of the Command enum, since position i becomes buttons_[i] and the
    // connections below look the buttons up by Command.
    const std::pair<int, const char*> commands[kCommandCount] = {
        {kTextAddType, "Dobv_Tip"},        {kTextChangeType, "Korr_Tip"},     {kTextDeleteType, "Udal_Tip"},
        {kTextPermanentDiscount, "IzmSkidka_Tip"}, {kTextAddDish, "Dobv_Blud"}, {kTextChangeDish, "Izmen_Blud"},
        {kTextDeleteDish, "Udal_Blud"}};
    auto* commandGrid = new QGridLayout;
    for (int i = 0; i < kCommandCount; ++i) {
        buttons_[i] = CommandButton(Tx(commands[i].first), commands[i].second);
        // Type commands on the first row, dish commands on the second.
        const int rowIndex = i < AddDishCmd ? 0 : 1;
        const int col = i < AddDishCmd ? i : i - AddDishCmd;
        commandGrid->addWidget(buttons_[i], rowIndex, col);
    }
    auto* lists = new QHBoxLayout;
    lists->addWidget(leftBox);
    lists->addWidget(dishes_, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(lists, 1);
    lay->addLayout(commandGrid);

    connect(buttons_[AddTypeCmd], &QPushButton::clicked, this, &MenuPanel::addType);
    connect(buttons_[ChangeTypeCmd], &QPushButton::clicked, this, &MenuPanel::changeType);
    connect(buttons_[DeleteTypeCmd], &QPushButton::clicked, this, &MenuPanel::deleteType);
    connect(buttons_[DiscountCmd], &QPushButton::clicked, this, &MenuPanel::permanentDiscount);
    connect(buttons_[AddDishCmd], &QPushButton::clicked, this, &MenuPanel::addDish);
    connect(buttons_[ChangeDishCmd], &QPushButton::clicked, this, &MenuPanel::changeDish);
    connect(buttons_[DeleteDishCmd], &QPushButton::clicked, this, &MenuPanel::deleteDish);
    // The editors rebuild the lists: after the double-click has left them.
    connect(types_, &QListWidget::itemDoubleClicked, this, [this] { QTimer::singleShot(0, this, &MenuPanel::changeType); });
    connect(dishes_, &QTreeWidget::itemDoubleClicked, this, [this] { QTimer::singleShot(0, this, &MenuPanel::changeDish); });
    // Runs when the user or the arrows change the type; row 0 of 5 is reported as 1 and 5. Refresh
    // sets the row under filling_ and does both steps itself.
    connect(types_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (filling_)
            return;
        fillDishes(-1);
        emit positionText(Tx(kTextTypePosition).arg(row + 1).arg(types_->count()));
    });
    // A tick changes that one entry: the list that is emitting the change is never rebuilt under
    // it (Qt is still inside the item), only the tick is put right when the rule kept the old state.
    connect(types_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (filling_)
            return;
        const int row = types_->row(item);
        MenuContext ctx = services_.context();
        // The rule returns the state now in force, not whether it succeeded: a refused untick
        // gives true, and the tick is set again.
        const Qt::CheckState kept = SetTypeInUse(ctx, row, item->checkState() == Qt::Checked) ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != kept) {
            // Setting the tick back emits itemChanged again; the flag stops that second pass from
            // calling the rule.
            filling_ = true;
            item->setCheckState(kept);
            filling_ = false;
        }
        emit menuChanged();
    });
    connect(dishes_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        if (filling_ || column != 0)
            return;
        const int row = dishes_->indexOfTopLevelItem(item);
        MenuContext ctx = services_.context();
        const Qt::CheckState kept =
            SetDishInUse(ctx, currentType(), row, item->checkState(0) == Qt::Checked) ? Qt::Checked : Qt::Unchecked;
        if (item->checkState(0) != kept) {
            filling_ = true;
            item->setCheckState(0, kept);
            filling_ = false;
        }
        emit menuChanged();
    });
    connect(dishes_->header(), &QHeaderView::sectionClicked, this, &MenuPanel::sortByColumn);
    // The arrows wrap from the first type to the last and back.
    connect(up_, &QPushButton::clicked, this, [this] {
        // Of four types, 0 goes up to 3, and so does no selection (-1). selectType only moves the
        // current row; currentRowChanged then refills the dishes.
        const int n = types_->count();
        if (n)
            selectType(currentType() <= 0 ? n - 1 : currentType() - 1);
    });
    connect(down_, &QPushButton::clicked, this, [this] {
        const int n = types_->count();
        if (n)
            selectType(currentType() >= n - 1 ? 0 : currentType() + 1);
    });
    Refresh(0);
}

int MenuPanel::currentType() const { return types_->currentRow(); }

int MenuPanel::currentDish() const
{
    QTreeWidgetItem* item = dishes_->currentItem();
    return item ? dishes_->indexOfTopLevelItem(item) : -1;
}

void MenuPanel::selectType(int index)
{
    types_->setCurrentRow(index);
}

// A negative selectType keeps the present row, read before clear() loses it. A number past the end
// is cut back: with three types, 5 becomes 2. With no types it ends as -1, no dishes are shown and
// the position reads 0 and 0.
void MenuPanel::Refresh(int selectType, int selectDish)
{
    const auto& list = services_.refs->AListTip;
    if (selectType < 0)
        selectType = currentType();
    filling_ = true;
    types_->clear();
    for (const auto& t : list) {
        auto* item = new QListWidgetItem(QIcon(SignPicture(t.N_Yarl, 24)), t.Naim_Tip);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
        item->setCheckState(t.Tip_Isp ? Qt::Checked : Qt::Unchecked);
        types_->addItem(item);
    }
    selectType = std::min(selectType, static_cast<int>(list.size()) - 1);
    if (selectType < 0 && !list.empty())
        selectType = 0;
    types_->setCurrentRow(selectType);
    // Cleared before fillDishes, which sets the flag and drops it again on its own: it is a plain
    // bool and does not count nested uses.
    filling_ = false;
    fillDishes(selectDish);
    emit positionText(Tx(kTextTypePosition).arg(selectType + 1).arg(list.size()));
    // The lock greys out the type commands only; the dish commands are left as they are. The
    // setting is read at each redraw, so a change shows after the next Refresh.
    const bool locked = MenuLocked(*services_.settings);
    for (Command c : {AddTypeCmd, ChangeTypeCmd, DeleteTypeCmd, DiscountCmd})
        buttons_[c]->setEnabled(!locked);
}

// Rebuilds the dish rows for the current type, so the type list must already have its row set. An
// invalid type leaves the list empty, and a `select` outside the rows, such as -1, selects none.
void MenuPanel::fillDishes(int select)
{
    filling_ = true;
    dishes_->clear();
    const int t = currentType();
    const auto& list = services_.refs->AListTip;
    if (t >= 0 && t < static_cast<int>(list.size())) {
        for (const auto& d : list[t].Bludi) {
            auto* item = new QTreeWidgetItem(DishColumns(d, *services_.settings, services_.refs->AListKuh));
            item->setFlags((item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled) & ~Qt::ItemIsDropEnabled);
            item->setCheckState(0, d.Blud_Isp ? Qt::Checked : Qt::Unchecked);
            dishes_->addTopLevelItem(item);
        }
    }
    dishes_->setColumnHidden(6, !services_.settings->flag(SettingId::Panel_SpisKuh));
    if (select >= 0 && select < dishes_->topLevelItemCount())
        dishes_->setCurrentItem(dishes_->topLevelItem(select));
    filling_ = false;
}

void MenuPanel::changed(int selectType, int selectDish)
{
    Refresh(selectType, selectDish);
    emit menuChanged();
}

// The context is built anew for each command, since the writer and the server mode are asked for
// at that moment. The -1 tells the editor that no existing type is being edited. Without a result
// nothing is redrawn.
void MenuPanel::addType()
{
    MenuContext ctx = services_.context();
    if (const auto at = AddType(ctx, TypeEditorDialog::Opener(this, services_.refs->AListTip, -1, ctx.serverMode, *services_.prompter)))
        changed(*at, -1);
}

void MenuPanel::changeType()
{
    MenuContext ctx = services_.context();
    const int t = currentType();
    if (const auto at = ChangeType(ctx, t, TypeEditorDialog::Opener(this, services_.refs->AListTip, t, ctx.serverMode, *services_.prompter)))
        changed(*at, currentDish());
}

void MenuPanel::deleteType()
{
    MenuContext ctx = services_.context();
    if (const auto next = DeleteType(ctx, currentType()))
        changed(*next, -1);
}

// The value is asked through the lent host when there is one, otherwise through an input box. The
// box lives on the stack, so the host must not be kept beyond SetPermanentDiscount.
void MenuPanel::permanentDiscount()
{
    MenuContext ctx = services_.context();
    InputBoxHost box(this, *services_.prompter);
    OrderCommandHost& host = services_.discountHost ? *services_.discountHost : box;
    if (SetPermanentDiscount(ctx, currentType(), host))
        changed(currentType(), currentDish());
}

void MenuPanel::addDish()
{
    // Under a receipt language the names shown are translations: new dishes are named without one.
    if (services_.receiptLanguageId > 0)
        return;
    MenuContext ctx = services_.context();
    const int t = currentType();
    if (const auto at = AddDish(ctx, t, DishEditorDialog::Opener(this, services_, nullptr)))
        changed(t, *at);
}

// The editor gets the address of the entry in the catalogue, not a copy, so it holds only while
// the dish list is not changed. Without a type or a dish the pointer stays null, and the rule is
// called with -1 for whichever is missing.
void MenuPanel::changeDish()
{
    MenuContext ctx = services_.context();
    const int t = currentType();
    const int d = currentDish();
    const AListBl* editing = nullptr;
    if (t >= 0 && d >= 0)
        editing = &services_.refs->AListTip[t].Bludi[d];
    if (const auto at = ChangeDish(ctx, t, d, DishEditorDialog::Opener(this, services_, editing), services_.receiptLanguageId))
        changed(t, *at);
}

void MenuPanel::deleteDish()
{
    MenuContext ctx = services_.context();
    const int t = currentType();
    const int d = currentDish();
    // The size is read after the deletion. Deleting row 4 of five leaves four, so row 3 is
    // selected; deleting row 1 selects the dish that moved up; deleting the only dish gives -1 and
    // no selection.
    if (DeleteDish(ctx, t, d))
        changed(t, std::min(d, static_cast<int>(services_.refs->AListTip[t].Bludi.size()) - 1));
}

// The panel stays on the type the dish came from, with no dish selected, since after a move the
// old row no longer stands for that dish.
void MenuPanel::dishDroppedOnType(int dishIndex, int toType, bool copy)
{
    MenuContext ctx = services_.context();
    const int from = currentType();
    if (DropDishOnType(ctx, from, dishIndex, toType, copy))
        changed(from, -1);
}

void MenuPanel::dishDroppedInList(int from, int to)
{
    MenuContext ctx = services_.context();
    if (const auto at = MoveDishInType(ctx, currentType(), from, to))
        changed(currentType(), *at);
}

void MenuPanel::typeDropped(int from, int to)
{
    MenuContext ctx = services_.context();
    if (const auto at = MoveType(ctx, from, to))
        changed(*at, -1);
}

// The sort state belongs to one type. A click under another type than last time starts from a
// default state, while further clicks under the same type pass sort_ on as it stands. The row the
// rule returns becomes the selection.
void MenuPanel::sortByColumn(int column)
{
    const int t = currentType();
    if (t != sortedType_) {
        sort_ = {};
        sortedType_ = t;
    }
    MenuContext ctx = services_.context();
    if (const auto at = SortDishes(ctx, t, column, sort_, currentDish()))
        changed(t, *at);
}

}  // namespace tavlo
