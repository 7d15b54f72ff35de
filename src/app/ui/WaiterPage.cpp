#include "app/ui/WaiterPage.h"

#include "i18n/TextIds.h"

#include <QComboBox>
#include <QGridLayout>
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

    SplitterExH = new QSplitter(Qt::Vertical, this);
    SplitterExH->setObjectName(QStringLiteral("SplitterExH"));
    SplitterExH->setChildrenCollapsible(false);
    Panel_StolBO = new QWidget;
    Panel_StolBO->setObjectName(QStringLiteral("Panel_StolBO"));
    grid_ = new QGridLayout(Panel_StolBO);
    grid_->setSpacing(2);
    grid_->setContentsMargins(0, 0, 0, 0);
    SplitterExH->addWidget(Panel_StolBO);

    SplitterEx = new QSplitter(Qt::Horizontal);
    SplitterEx->setObjectName(QStringLiteral("SplitterEx"));
    SplitterEx->setChildrenCollapsible(false);
    PanelTipOB = ListPanel(QStringLiteral("PanelTipOB"), CheckListBox1, scrollButtons[0], scrollButtons[1],
                           QStringLiteral("ButtonTipUp"), QStringLiteral("ButtonTipDown"));
    CheckListBox1->setObjectName(QStringLiteral("CheckListBox1"));
    PanelBlOB = ListPanel(QStringLiteral("PanelBlOB"), ListBox2, scrollButtons[2], scrollButtons[3],
                          QStringLiteral("ButtonBlUp"), QStringLiteral("ButtonBlDown"));
    ListBox2->setObjectName(QStringLiteral("ListBox2"));
    SplitterEx->addWidget(PanelTipOB);
    SplitterEx->addWidget(PanelBlOB);

    auto* orderPanel = new QWidget;
    orderPanel->setObjectName(QStringLiteral("PanelZakaz"));
    auto* ov = new QVBoxLayout(orderPanel);
    ov->setContentsMargins(0, 0, 0, 0);
    Label_Stol = new QLabel(orderPanel);
    Label_Stol->setObjectName(QStringLiteral("Label_Stol"));
    QFont lf = Label_Stol->font();
    lf.setPointSize(12);
    lf.setBold(true);
    Label_Stol->setFont(lf);
    ov->addWidget(Label_Stol);
    Edit_Strih = new QLineEdit(orderPanel);
    Edit_Strih->setObjectName(QStringLiteral("Edit_Strih"));
    Edit_Strih->hide();
    ov->addWidget(Edit_Strih);
    SplitterExH2 = new QSplitter(Qt::Vertical, orderPanel);
    SplitterExH2->setObjectName(QStringLiteral("SplitterExH2"));
    SplitterExH2->setChildrenCollapsible(false);
    ListView3 = new QTreeWidget;
    ListView3->setObjectName(QStringLiteral("ListView3"));
    ListView3->setRootIsDecorated(false);
    ListView3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListView3->setHeaderLabels({Tx(kTextNumberSign), Tx(kTextName), Tx(kTextPortion),
                                Tx(kTextPrice), Tx(kTextQuantity), Tx(kTextSum),
                                Tx(kTextNote), Tx(kTextModifier)});
    ButtonLabel34 = new QLabel;
    ButtonLabel34->setObjectName(QStringLiteral("ButtonLabel34"));
    ButtonLabel34->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ButtonLabel34->hide();
    SplitterExH2->addWidget(ListView3);
    SplitterExH2->addWidget(ButtonLabel34);
    ov->addWidget(SplitterExH2, 1);
    SplitterEx->addWidget(orderPanel);
    SplitterEx->setStretchFactor(2, 1);
    SplitterExH->addWidget(SplitterEx);
    SplitterExH->setStretchFactor(1, 1);
    v->addWidget(SplitterExH, 1);

    // Pickers and buttons are placed by hand: their widths follow the row width.
    pickerRow_ = new QWidget(this);
    pickerRow_->setObjectName(QStringLiteral("Panel_Pickers"));
    pickerRow_->setFixedHeight(kPickerHeight);
    OfficeComboBoxOB = new QComboBox(pickerRow_);
    OfficeComboBoxOB->setObjectName(QStringLiteral("OfficeComboBoxOB"));
    OfficeComboBox_Klient = new QComboBox(pickerRow_);
    OfficeComboBox_Klient->setObjectName(QStringLiteral("OfficeComboBox_Klient"));
    OfficeComboBox_MultiYzik = new QComboBox(pickerRow_);
    OfficeComboBox_MultiYzik->setObjectName(QStringLiteral("OfficeComboBox_MultiYzik"));
    OfficeComboBox_MultiYzik->hide();
    v->addWidget(pickerRow_);

    Panel_KnopBO = new QWidget(this);
    Panel_KnopBO->setObjectName(QStringLiteral("Panel_KnopBO"));
    Panel_KnopBO->setFixedHeight(kRowHeight);
    for (int i = 0; i < kRowButtonCount; ++i) {
        const auto b = static_cast<RowButton>(i);
        buttons_[i] = new QPushButton(RowButtonCaption(b), Panel_KnopBO);
        buttons_[i]->setObjectName(QString::fromLatin1(RowButtonName(b)));
    }
    v->addWidget(Panel_KnopBO);

    connect(SplitterEx, &QSplitter::splitterMoved, this, &WaiterPage::onMainSplitterMoved);
    connect(SplitterExH, &QSplitter::splitterMoved, this, &WaiterPage::onGridSplitterMoved);
    connect(SplitterExH2, &QSplitter::splitterMoved, this, &WaiterPage::onTotalSplitterMoved);
}

void WaiterPage::SetRowButtons(const std::array<bool, kRowButtonCount>& visible)
{
    for (int i = 0; i < kRowButtonCount; ++i)
        buttons_[i]->setVisible(visible[i]);
    LayoutButtonRow();
}

void WaiterPage::LayoutButtonRow()
{
    const int rowWidth = Panel_KnopBO->width();
    int shown = 0;
    for (auto* b : buttons_)
        shown += b->isVisibleTo(Panel_KnopBO) ? 1 : 0;
    const int w = RowButtonWidth(rowWidth, shown);
    int x = 0;
    for (auto* b : buttons_) {
        if (!b->isVisibleTo(Panel_KnopBO))
            continue;
        b->setGeometry(x, 0, w, kRowHeight);
        x += w;
    }
    const int guest = OfficeComboBox_Klient->isVisibleTo(pickerRow_) ? kGuestPickerWidth : 0;
    const int staff = StaffPickerWidth(rowWidth, guest);
    OfficeComboBoxOB->setGeometry(0, 0, staff, kPickerHeight);
    OfficeComboBox_Klient->setGeometry(staff, 0, guest, kPickerHeight);
    OfficeComboBox_MultiYzik->setGeometry(staff + guest, 0, std::max(0, rowWidth - staff - guest), kPickerHeight);
    const int items = PickerDropDownItems(window()->height());
    OfficeComboBoxOB->setMaxVisibleItems(items);
    const int guests = OfficeComboBox_Klient->count();
    OfficeComboBox_Klient->setMaxVisibleItems(guests < 25 ? std::max(guests, 1) : items);
    // Touch scrolling buttons only when the list holds more than fits.
    auto fits = [](QListWidget* list) {
        const int rowH = list->count() ? list->sizeHintForRow(0) : 0;
        return list->count() * rowH <= list->viewport()->height();
    };
    const bool touch = property("touch").toBool();
    scrollButtons[0]->setVisible(touch && !fits(CheckListBox1));
    scrollButtons[1]->setVisible(touch && !fits(CheckListBox1));
    scrollButtons[2]->setVisible(touch && !fits(ListBox2));
    scrollButtons[3]->setVisible(touch && !fits(ListBox2));
}

void WaiterPage::BuildTableGrid(int tableCount)
{
    tableCount_ = tableCount;
    if (builtTables_ == tableCount)
        return;
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const int columns = std::max(5, std::min(25, (tableCount + 3) / 4));
    for (int t = 1; t <= tableCount; ++t) {
        auto* b = new QPushButton(QString::number(t), Panel_StolBO);
        b->setObjectName(QStringLiteral("Stol%1").arg(t));
        b->setMinimumSize(24, 24);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(b, &QPushButton::clicked, this, [this, t] { emit tableClicked(t); });
        grid_->addWidget(b, (t - 1) / columns, (t - 1) % columns);
    }
    builtTables_ = tableCount;
}

void WaiterPage::SetTotalLabel(bool shown, int storedHeight)
{
    ButtonLabel34->setVisible(shown);
    if (!shown)
        return;
    const int h = TotalLabelHeight(LimitTotalLabelHeight(storedHeight).size, ListView3->height());
    QFont f = ButtonLabel34->font();
    f.setPixelSize(std::max(1, h * 9 / 10));
    f.setBold(true);
    ButtonLabel34->setFont(f);
    totalHeight_ = h;
    const auto sizes = SplitterExH2->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    SplitterExH2->setSizes({std::max(0, total - h), h});
}

int WaiterPage::totalLabelHeight() const
{
    return totalHeight_;
}

void WaiterPage::SetTableGridHeight(int h)
{
    const int limited = LimitTableGridHeight(h, tableCount_).size;
    auto sizes = SplitterExH->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    SplitterExH->setSizes({limited, std::max(0, total - limited)});
}

int WaiterPage::tableGridHeight() const
{
    return SplitterExH->sizes().value(0);
}

void WaiterPage::SetTypeListWidth(int w)
{
    auto sizes = SplitterEx->sizes();
    const int limited = LimitTypeListWidth(w).size;
    sizes[2] += sizes[0] - limited;
    sizes[0] = limited;
    SplitterEx->setSizes(sizes);
}

void WaiterPage::SetDishPanelWidth(int w)
{
    auto sizes = SplitterEx->sizes();
    const int limited = LimitDishPanelWidth(w).size;
    sizes[2] += sizes[1] - limited;
    sizes[1] = limited;
    SplitterEx->setSizes(sizes);
}

void WaiterPage::EnableSplitters()
{
    for (QSplitter* s : {SplitterEx, SplitterExH, SplitterExH2})
        for (int i = 1; i < s->count(); ++i)
            s->handle(i)->setEnabled(true);
}

void WaiterPage::onMainSplitterMoved(int pos, int index)
{
    auto sizes = SplitterEx->sizes();
    const Limited l = index == 1 ? LimitTypeListWidth(sizes[0]) : LimitDishPanelWidth(sizes[1]);
    Q_UNUSED(pos);
    if (l.hit) {
        // The handle rests until the next clock tick, so a drag cannot fight the limit.
        SplitterEx->handle(index)->setEnabled(false);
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
        SplitterExH->handle(1)->setEnabled(false);
        SetTableGridHeight(l.size);
    }
    LayoutButtonRow();
}

void WaiterPage::onTotalSplitterMoved(int, int)
{
    const int h = SplitterExH2->sizes().value(1);
    const Limited l = LimitTotalLabelHeight(h);
    if (l.hit)
        SplitterExH2->handle(1)->setEnabled(false);
    SetTotalLabel(true, l.size);
    emit rememberTotalHeight(l.size);
    LayoutButtonRow();
}

void WaiterPage::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    LayoutButtonRow();
}

}  // namespace tavlo
