/*
 * Builds the widget tree of the page once and then keeps its sizes in step with the window, the
 * splitters and the settings. Three nested splitters hold the panes, while the pickers and row
 * buttons sit outside any layout and are placed by LayoutButtonRow. Resizing, a change of visible
 * buttons and every splitter drag end in that method. A drag handler reads the new size, passes it
 * through the limit functions of the window rules and, on a hit, disables the handle and writes
 * the limited size back through the matching setter.
 */
#include "app/ui/WaiterPage.h"

#include "hall/ui/TableButtons.h"
#include "i18n/TextIds.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {
constexpr int kRowHeight = 48;
constexpr int kPickerHeight = 36;
constexpr int kGuestPickerWidth = 110;

// Hands the list and both scroll buttons back through the reference parameters, so the caller's
// members are set only after this returns. The panel has no parent yet; the splitter it is added
// to takes ownership.
QWidget* ListPanel(const QString& name, QListWidget*& list, QPushButton*& up, QPushButton*& down, const QString& upName,
                   const QString& downName)
{
    auto* panel = new QWidget;
    panel->setObjectName(name);
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    up = new QPushButton(QStringLiteral("▲"), panel);
    up->setObjectName(upName);
    list = new QListWidget(panel);
    down = new QPushButton(QStringLiteral("▼"), panel);
    down->setObjectName(downName);
    // Both buttons start hidden, and LayoutButtonRow shows them when touch scrolling is needed.
    up->hide();
    down->hide();
    v->addWidget(up);
    v->addWidget(list, 1);
    v->addWidget(down);
    return panel;
}
}  // namespace

WaiterPage::WaiterPage(QWidget* parent)
    : QWidget(parent)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);

    gridSplitter_ = new QSplitter(Qt::Vertical, this);
    gridSplitter_->setObjectName(QStringLiteral("SplitterExH"));
    gridSplitter_->setChildrenCollapsible(false);
    tableGridPanel_ = new QWidget;
    tableGridPanel_->setObjectName(QStringLiteral("Panel_StolBO"));
    auto* gridBox = new QVBoxLayout(tableGridPanel_);
    gridBox->setContentsMargins(0, 0, 0, 0);
    tableGrid_ = new TableGridView(tableGridPanel_);
    gridBox->addWidget(tableGrid_);
    // The grid counts tables from 0, while the page's signal carries the number on the button, so
    // index 0 goes out as 1.
    connect(tableGrid_, &TableGridView::tableClicked, this, [this](int table) { emit tableClicked(table + 1); });
    gridSplitter_->addWidget(tableGridPanel_);

    listsSplitter_ = new QSplitter(Qt::Horizontal);
    listsSplitter_->setObjectName(QStringLiteral("SplitterEx"));
    listsSplitter_->setChildrenCollapsible(false);
    typePanel_ = ListPanel(QStringLiteral("PanelTipOB"), typeList_, scrollButtons_[0], scrollButtons_[1],
                           QStringLiteral("ButtonTipUp"), QStringLiteral("ButtonTipDown"));
    typeList_->setObjectName(QStringLiteral("CheckListBox1"));
    dishPanel_ = ListPanel(QStringLiteral("PanelBlOB"), dishList_, scrollButtons_[2], scrollButtons_[3],
                          QStringLiteral("ButtonBlUp"), QStringLiteral("ButtonBlDown"));
    dishList_->setObjectName(QStringLiteral("ListBox2"));
    listsSplitter_->addWidget(typePanel_);
    listsSplitter_->addWidget(dishPanel_);

    auto* orderPanel = new QWidget;
    orderPanel->setObjectName(QStringLiteral("PanelZakaz"));
    auto* ov = new QVBoxLayout(orderPanel);
    ov->setContentsMargins(0, 0, 0, 0);
    tableCaption_ = new QLabel(orderPanel);
    tableCaption_->setObjectName(QStringLiteral("Label_Stol"));
    QFont lf = tableCaption_->font();
    lf.setPointSize(12);
    lf.setBold(true);
    tableCaption_->setFont(lf);
    ov->addWidget(tableCaption_);
    slotTabs_ = new SlotTabBar(orderPanel);
    slotTabs_->setStyleSheet(QStringLiteral("QTabBar::tab { min-height: 40px; min-width: 72px; font-size: 18px; font-weight: bold; }"));
    ov->addWidget(slotTabs_);
    barcodeEdit_ = new QLineEdit(orderPanel);
    barcodeEdit_->setObjectName(QStringLiteral("Edit_Strih"));
    barcodeEdit_->hide();
    ov->addWidget(barcodeEdit_);
    totalSplitter_ = new QSplitter(Qt::Vertical, orderPanel);
    totalSplitter_->setObjectName(QStringLiteral("SplitterExH2"));
    totalSplitter_->setChildrenCollapsible(false);
    orderList_ = new QTreeWidget;
    orderList_->setObjectName(QStringLiteral("ListView3"));
    orderList_->setRootIsDecorated(false);
    orderList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    orderList_->setHeaderLabels({Tx(kTextNumberSign), Tx(kTextName), Tx(kTextQuantity), Tx(kTextPortion),
                                Tx(kTextPrice), Tx(kTextSum), Tx(kTextResponsibleOwn), Tx(kTextNote)});
    totalLabel_ = new QLabel;
    totalLabel_->setObjectName(QStringLiteral("ButtonLabel34"));
    totalLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalLabel_->hide();
    totalSplitter_->addWidget(orderList_);
    totalSplitter_->addWidget(totalLabel_);
    ov->addWidget(totalSplitter_, 1);
    listsSplitter_->addWidget(orderPanel);
    // Extra width goes to pane 2, the order panel, so the two lists keep their widths when the
    // window grows. The grid splitter does the same for its lower pane.
    listsSplitter_->setStretchFactor(2, 1);
    gridSplitter_->addWidget(listsSplitter_);
    gridSplitter_->setStretchFactor(1, 1);
    v->addWidget(gridSplitter_, 1);

    // Pickers and buttons are placed by hand: their widths follow the row width.
    pickerRow_ = new QWidget(this);
    pickerRow_->setObjectName(QStringLiteral("Panel_Pickers"));
    pickerRow_->setFixedHeight(kPickerHeight);
    staffPicker_ = new QComboBox(pickerRow_);
    staffPicker_->setObjectName(QStringLiteral("OfficeComboBoxOB"));
    guestPicker_ = new QComboBox(pickerRow_);
    guestPicker_->setObjectName(QStringLiteral("OfficeComboBox_Klient"));
    languagePicker_ = new QComboBox(pickerRow_);
    languagePicker_->setObjectName(QStringLiteral("OfficeComboBox_MultiYzik"));
    languagePicker_->hide();
    v->addWidget(pickerRow_);

    buttonRow_ = new QWidget(this);
    buttonRow_->setObjectName(QStringLiteral("Panel_KnopBO"));
    buttonRow_->setFixedHeight(kRowHeight);
    // The array index is the enum value, which is what button() relies on; RowButton values must
    // therefore run from 0 without gaps.
    for (int i = 0; i < kRowButtonCount; ++i) {
        const auto b = static_cast<RowButton>(i);
        buttons_[i] = new QPushButton(RowButtonCaption(b), buttonRow_);
        buttons_[i]->setObjectName(QString::fromLatin1(RowButtonName(b)));
    }
    v->addWidget(buttonRow_);

    // Qt emits splitterMoved for a handle drag and not for setSizes, so the handlers below can
    // correct sizes without calling themselves again.
    connect(listsSplitter_, &QSplitter::splitterMoved, this, &WaiterPage::onMainSplitterMoved);
    connect(gridSplitter_, &QSplitter::splitterMoved, this, &WaiterPage::onGridSplitterMoved);
    connect(totalSplitter_, &QSplitter::splitterMoved, this, &WaiterPage::onTotalSplitterMoved);
}

void WaiterPage::SetRowButtons(const std::array<bool, kRowButtonCount>& visible)
{
    // Visibility has to be set before the layout call, because the button width is worked out from
    // the number of buttons shown.
    for (int i = 0; i < kRowButtonCount; ++i)
        buttons_[i]->setVisible(visible[i]);
    LayoutButtonRow();
}

// Places the buttons, pickers and scroll buttons from the current widths. It may be called at any
// time after construction and gives the same result when repeated.
void WaiterPage::LayoutButtonRow()
{
    const int rowWidth = buttonRow_->width();
    int shown = 0;
    // isVisibleTo asks whether a button would show if its row did, so the count is right even
    // while the page itself is hidden; isVisible would give 0 then.
    for (auto* b : buttons_)
        shown += b->isVisibleTo(buttonRow_) ? 1 : 0;
    const int w = RowButtonWidth(rowWidth, shown);
    int x = 0;
    for (auto* b : buttons_) {
        if (!b->isVisibleTo(buttonRow_))
            continue;
        b->setGeometry(x, 0, w, kRowHeight);
        x += w;
    }
    // A hidden guest picker takes no width, which leaves its share to the staff and language
    // pickers.
    const int guest = guestPicker_->isVisibleTo(pickerRow_) ? kGuestPickerWidth : 0;
    const int staff = StaffPickerWidth(rowWidth, guest);
    staffPicker_->setGeometry(0, 0, staff, kPickerHeight);
    guestPicker_->setGeometry(staff, 0, guest, kPickerHeight);
    // The language picker gets what is left over, never less than 0.
    languagePicker_->setGeometry(staff + guest, 0, std::max(0, rowWidth - staff - guest), kPickerHeight);
    const int items = PickerDropDownItems(window()->height());
    staffPicker_->setMaxVisibleItems(items);
    const int guests = guestPicker_->count();
    // A short guest list opens at its full length, with 1 as the least for an empty one; from 25
    // guests on, the limit derived from the window height applies.
    guestPicker_->setMaxVisibleItems(guests < 25 ? std::max(guests, 1) : items);
    // Touch scrolling buttons only when the list holds more than fits.
    auto fits = [](QListWidget* list) {
        // The first row's height stands for all rows: 12 rows of 40 pixels need 480 and do not fit
        // a 400 pixel viewport. An empty list needs 0 and so fits.
        const int rowH = list->count() ? list->sizeHintForRow(0) : 0;
        return list->count() * rowH <= list->viewport()->height();
    };
    // An unset property reads as false, so the scroll buttons stay hidden until "touch" is set on
    // this page.
    const bool touch = property("touch").toBool();
    scrollButtons_[0]->setVisible(touch && !fits(typeList_));
    scrollButtons_[1]->setVisible(touch && !fits(typeList_));
    scrollButtons_[2]->setVisible(touch && !fits(dishList_));
    scrollButtons_[3]->setVisible(touch && !fits(dishList_));
}

void WaiterPage::BuildTableGrid(int tableCount)
{
    tableCount_ = tableCount;
    tableGrid_->SetTableCount(tableCount);
}

void WaiterPage::SetTotalLabel(bool shown, int storedHeight)
{
    // Hiding returns early and leaves totalHeight_ at the last height shown.
    totalLabel_->setVisible(shown);
    if (!shown)
        return;
    const int h = TotalLabelHeight(LimitTotalLabelHeight(storedHeight).size, orderList_->height());
    QFont f = totalLabel_->font();
    // The text takes nine tenths of the height, so 40 gives a 36 pixel font. The floor of 1 is
    // there because Qt rejects a pixel size of 0.
    f.setPixelSize(std::max(1, h * 9 / 10));
    f.setBold(true);
    totalLabel_->setFont(f);
    totalHeight_ = h;
    const auto sizes = totalSplitter_->sizes();
    // The sum of both panes is kept and only the split changes; value() yields 0 for a pane that
    // does not exist.
    const int total = sizes.value(0) + sizes.value(1);
    totalSplitter_->setSizes({std::max(0, total - h), h});
}

int WaiterPage::totalLabelHeight() const
{
    return totalHeight_;
}

void WaiterPage::SetTableGridHeight(int h)
{
    // The limit depends on tableCount_, so the table count must be set before the height.
    const int limited = LimitTableGridHeight(h, tableCount_).size;
    auto sizes = gridSplitter_->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    gridSplitter_->setSizes({limited, std::max(0, total - limited)});
}

int WaiterPage::tableGridHeight() const
{
    return gridSplitter_->sizes().value(0);
}

void WaiterPage::SetTypeListWidth(int w)
{
    auto sizes = listsSplitter_->sizes();
    const int limited = LimitTypeListWidth(w).size;
    // The order pane absorbs the difference and the dish list keeps its width: with 200, 300, 500
    // and a limited width of 150, the result is 150, 300, 550.
    sizes[2] += sizes[0] - limited;
    sizes[0] = limited;
    listsSplitter_->setSizes(sizes);
}

void WaiterPage::SetDishPanelWidth(int w)
{
    auto sizes = listsSplitter_->sizes();
    const int limited = LimitDishPanelWidth(w).size;
    sizes[2] += sizes[1] - limited;
    sizes[1] = limited;
    listsSplitter_->setSizes(sizes);
}

void WaiterPage::EnableSplitters()
{
    // Handle 0 of a QSplitter is always hidden, so the loop starts at 1.
    for (QSplitter* s : {listsSplitter_, gridSplitter_, totalSplitter_})
        for (int i = 1; i < s->count(); ++i)
            s->handle(i)->setEnabled(true);
}

void WaiterPage::onMainSplitterMoved(int pos, int index)
{
    auto sizes = listsSplitter_->sizes();
    // Handle 1 sits right of the type list and handle 2 right of the dish list, so the index tells
    // which width to check.
    const Limited l = index == 1 ? LimitTypeListWidth(sizes[0]) : LimitDishPanelWidth(sizes[1]);
    Q_UNUSED(pos);
    if (l.hit) {
        // The handle rests until the next clock tick, so a drag cannot fight the limit.
        listsSplitter_->handle(index)->setEnabled(false);
        if (index == 1)
            SetTypeListWidth(l.size);
        else
            SetDishPanelWidth(l.size);
    }
    LayoutButtonRow();
}

void WaiterPage::onGridSplitterMoved(int, int)
{
    const Limited l = LimitTableGridHeight(tableGridHeight(), tableCount_);
    if (l.hit) {
        gridSplitter_->handle(1)->setEnabled(false);
        SetTableGridHeight(l.size);
    }
    LayoutButtonRow();
}

void WaiterPage::onTotalSplitterMoved(int, int)
{
    const int h = totalSplitter_->sizes().value(1);
    const Limited l = LimitTotalLabelHeight(h);
    if (l.hit)
        totalSplitter_->handle(1)->setEnabled(false);
    // Applied even without a hit, since the font has to follow the dragged height. Passing true is
    // right because the handle can be dragged only while the label is shown.
    SetTotalLabel(true, l.size);
    // The limited height is what gets remembered, before SetTotalLabel fits it to the order list.
    emit rememberTotalHeight(l.size);
    LayoutButtonRow();
}

void WaiterPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutButtonRow();
}

}  // namespace tavlo
