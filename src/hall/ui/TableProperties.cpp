/*
 * Lists the tables and edits one of them at a time. Show must run first: it keeps pointers to the
 * caller's hall and staff and fills the list. Selecting a row leads through ChooseRow, which loads
 * that table into the editors, and Apply writes the editors back, redraws the row and emits
 * tableChanged. Edits not yet applied are overwritten as soon as another row is chosen.
 */
#include "hall/ui/TableProperties.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {
constexpr int kTouchHeight = 40;
}

TablePropertiesPanel::TablePropertiesPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel_IspDopStol"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new QGroupBox(Tx(kTextTableProperties), this);
    outer->addWidget(box);
    auto* v = new QVBoxLayout(box);

    list_ = new QTreeWidget(box);
    list_->setObjectName(QStringLiteral("ListView_NStol"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({Tx(kTextNumberSign), Tx(kTextTableName), Tx(kTextStaffMember), Tx(kTextDiscountPercent)});
    list_->header()->setStretchLastSection(false);
    list_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->setMinimumHeight(220);
    v->addWidget(list_);
    // The current item can be null when the list has none, hence the check.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            ChooseRow(list_->indexOfTopLevelItem(item));
    });

    auto* form = new QFormLayout;
    name_ = new QLineEdit(box);
    name_->setObjectName(QStringLiteral("Edit_NameStol"));
    name_->setMaxLength(30);
    form->addRow(Tx(kTextTableName), name_);
    colourButton_ = new QPushButton(box);
    colourButton_->setObjectName(QStringLiteral("Color_FonStol"));
    connect(colourButton_, &QPushButton::clicked, this, [this] {
        // Colour 0 stands for "no own colour", so the picker then starts at white. Cancelling it
        // returns an invalid colour, which leaves the present one alone.
        const QColor c = QColorDialog::getColor(colour_ ? ColorFromWin(colour_) : QColor(Qt::white), this);
        if (c.isValid())
            setColour(ColorToWin(c));
    });
    form->addRow(Tx(kTextBackground), colourButton_);
    discount_ = new QSpinBox(box);
    discount_->setObjectName(QStringLiteral("SpinEdit_SkidStol"));
    discount_->setRange(0, 100);
    form->addRow(Tx(kTextDiscountPercent), discount_);
    staff_ = new QComboBox(box);
    staff_->setObjectName(QStringLiteral("ComboBoxEx_FIO_Rab"));
    form->addRow(Tx(kTextStaffMember), staff_);
    v->addLayout(form);

    auto* row = new QHBoxLayout;
    apply_ = new QPushButton(Tx(kTextApply), box);
    apply_->setObjectName(QStringLiteral("Button_IspDopStol"));
    connect(apply_, &QPushButton::clicked, this, &TablePropertiesPanel::Apply);
    layout_ = new QPushButton(Tx(kTextLayoutSettings), box);
    layout_->setObjectName(QStringLiteral("Button_PokStoli"));
    layout_->setToolTip(Tx(kTextSchemeEditing));
    connect(layout_, &QPushButton::clicked, this, &TablePropertiesPanel::layoutEditingRequested);
    for (QPushButton* b : {apply_, layout_}) {
        b->setMinimumHeight(kTouchHeight);
        row->addWidget(b);
    }
    row->addStretch(1);
    v->addLayout(row);
    for (QWidget* w : std::initializer_list<QWidget*>{name_, colourButton_, discount_, staff_})
        w->setMinimumHeight(kTouchHeight - 8);
    setColour(0);
}

// The hall pointer is set before the list is filled, because fillRow and the ChooseRow call set
// off by selecting the first row both read it. With no tables chosen_ stays -1 and Apply does
// nothing.
void TablePropertiesPanel::Show(Hall& hall, int tableCount, const std::vector<AListOB>& staff, bool serverMode)
{
    hall_ = &hall;
    staffList_ = &staff;
    serverMode_ = serverMode;
    staff_->clear();
    // This blank entry must stay at index 0: ChooseRow falls back to it when a table's staff name
    // is not found.
    staff_->addItem(QString());  // nobody
    // Staff who share a name get a single entry, since the picker works by name alone.
    for (const AListOB& ob : staff)
        if (staff_->findText(ob.Naim_OB) < 0)
            staff_->addItem(ob.Naim_OB);
    list_->clear();
    // A negative count gives no rows, and one above kTableCount is cut to it.
    const int count = std::clamp(tableCount, 0, kTableCount);
    for (int i = 0; i < count; ++i) {
        // The constructor appends the item to the list, which owns it. Row i is therefore table i,
        // and fillRow looks it up by that index.
        new QTreeWidgetItem(list_);
        fillRow(i);
    }
    chosen_ = -1;
    if (count > 0)
        list_->setCurrentItem(list_->topLevelItem(0));
}

void TablePropertiesPanel::fillRow(int table)
{
    QTreeWidgetItem* item = list_->topLevelItem(table);
    if (!item || !hall_)
        return;
    const TablePropertiesRow r = PropertiesRow((*hall_)[static_cast<std::size_t>(table)], table);
    const QString cells[] = {r.number, r.name, r.staff, r.discount};
    for (int c = 0; c < 4; ++c) {
        item->setText(c, cells[c]);
        // An empty brush removes an earlier tint once the table's colour goes back to 0.
        item->setBackground(c, r.colour ? QBrush(ColorFromWin(r.colour)) : QBrush());
    }
}

// Can be called directly or through the list's selection signal. A direct call for another row
// selects it, and the signal re-enters here with the same index; the row is current by then, so
// the nesting stops after one level.
void TablePropertiesPanel::ChooseRow(int table)
{
    if (!hall_ || table < 0 || table >= list_->topLevelItemCount())
        return;
    chosen_ = table;
    if (list_->currentItem() != list_->topLevelItem(table))
        list_->setCurrentItem(list_->topLevelItem(table));
    const AListStolK& t = (*hall_)[static_cast<std::size_t>(table)];
    name_->setText(t.NameStol);
    setColour(t.Color);
    // The spin box limits the value to its 0..100 range, so a stored value outside it is shown as
    // the nearest bound.
    discount_->setValue(t.Skidka);
    staff_->setCurrentIndex(std::max(0, staff_->findText(t.Naim_OB)));
}

void TablePropertiesPanel::setColour(std::uint32_t bgr)
{
    colour_ = bgr;
    const QColor c = bgr ? ColorFromWin(bgr) : palette().color(QPalette::Button);
    colourButton_->setText(bgr ? c.name() : Tx(kTextNone));
    // Text turns white on dark colours and black on light ones: #000080 has a lightness of about
    // 64 and gets white, while #ffffff has 255 and gets black. An empty style sheet restores the
    // normal button look.
    colourButton_->setStyleSheet(bgr ? QStringLiteral("background: %1; color: %2;")
                                           .arg(c.name(), c.lightness() < 128 ? QStringLiteral("white") : QStringLiteral("black"))
                                     : QString());
}

// Staff go in as the picker's text along with the full list. The row is redrawn before the signal
// is emitted, so listeners find both the hall and the list up to date.
void TablePropertiesPanel::Apply()
{
    if (!hall_ || chosen_ < 0)
        return;
    ApplyTableProperties((*hall_)[static_cast<std::size_t>(chosen_)],
                         {name_->text(), colour_, discount_->value(), staff_->currentText()}, *staffList_, serverMode_);
    fillRow(chosen_);
    emit tableChanged(chosen_);
}

}  // namespace tavlo
