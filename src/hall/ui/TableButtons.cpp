/*
 * Turns table records into button faces and paints them, both for the grid here and for other
 * views that use the same buttons. MakeTableFace gathers state, colours, caption and hint into one
 * value; setFace stores it and asks for a repaint only if something differs, and paintEvent draws
 * from that stored value. The grid lays out its buttons again whenever its size or table count
 * changes. The slot tabs share the receipt mark with the buttons and use a flag to tell their own
 * changes from the user's.
 */
#include "hall/ui/TableButtons.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QResizeEvent>
#include <QVariant>
#include <algorithm>

namespace tavlo {

using S = SettingId;

namespace {
const QColor kSelectedFrame(20, 20, 20);
const QColor kSelectedFill(255, 236, 170);
}  // namespace

TableButtonFace MakeTableFace(const Hall& hall, int index, const Settings& s, const std::vector<AListOB>& staff)
{
    const AListStolK& t = hall[static_cast<std::size_t>(index)];
    const TableFace f = FaceOfTable(t, t.PozZak, s, staff);
    TableButtonFace face;
    face.caption = TableLabel(t, index, s);
    face.state = f.state;
    // Colours not set here stay invalid, which tells paintEvent to use the palette instead.
    if (f.colour)
        face.colour = ColorFromWin(*f.colour);
    face.underline = f.underline;
    // A table colour of 0 means none, so black cannot be chosen as a background.
    if (s.flag(S::Check_IspFonStol) && t.Color != 0)
        face.background = ColorFromWin(t.Color);
    const TableHint h = HintOf(t);
    if (!h.empty())
        face.hint = HintRichText(h);
    return face;
}

void PaintStateMark(QPainter& p, const QRectF& box, TableState state, const QColor& colour)
{
    if (state == TableState::Free || state == TableState::Open)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The line grows with the box but never gets thinner than 1.5: a 36 pixel box gives 4, a 10
    // pixel box gives 1.5.
    const qreal w = std::max<qreal>(1.5, box.width() / 9);
    QPen pen(colour, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Insetting by a full pen width keeps round caps and joins inside the box.
    const QRectF b = box.adjusted(w, w, -w, -w);
    switch (state) {
    case TableState::AllSent: {
        QPainterPath tick;
        tick.moveTo(b.left(), b.center().y());
        tick.lineTo(b.left() + b.width() * 0.4, b.bottom());
        tick.lineTo(b.right(), b.top());
        p.drawPath(tick);
        break;
    }
    case TableState::BillPrinted: {
        // A receipt: a sheet with a torn lower edge and printed lines.
        QPainterPath sheet;
        const qreal l = b.left() + b.width() * 0.15, r = b.right() - b.width() * 0.15;
        sheet.moveTo(l, b.top());
        sheet.lineTo(r, b.top());
        sheet.lineTo(r, b.bottom());
        const qreal step = (r - l) / 4;
        // Walks the lower edge from right to left through the middle of each quarter; even points
        // rise by 15% of the height and odd ones touch the bottom, which makes the teeth.
        for (int i = 0; i < 4; ++i)
            sheet.lineTo(r - step * (i + 0.5), b.bottom() - ((i % 2) ? 0 : b.height() * 0.15));
        sheet.lineTo(l, b.bottom());
        sheet.closeSubpath();
        QColor fill = colour;
        fill.setAlpha(60);
        p.setBrush(fill);
        p.drawPath(sheet);
        for (int i = 1; i <= 3; ++i) {
            const qreal y = b.top() + b.height() * 0.2 * i;
            p.drawLine(QPointF(l + step * 0.6, y), QPointF(r - step * 0.6, y));
        }
        break;
    }
    case TableState::Reserved:
        p.drawEllipse(b);
        p.drawLine(b.center(), QPointF(b.center().x(), b.top() + b.height() * 0.22));
        p.drawLine(b.center(), QPointF(b.right() - b.width() * 0.25, b.center().y()));
        break;
    case TableState::Delivery: {
        QPainterPath arrow;
        arrow.moveTo(b.left(), b.center().y());
        arrow.lineTo(b.right(), b.center().y());
        arrow.moveTo(b.center().x() + b.width() * 0.1, b.top() + b.height() * 0.15);
        arrow.lineTo(b.right(), b.center().y());
        arrow.lineTo(b.center().x() + b.width() * 0.1, b.bottom() - b.height() * 0.15);
        p.drawPath(arrow);
        break;
    }
    default:
        break;
    }
    p.restore();
}

TableButton::TableButton(int table, QWidget* parent)
    : QPushButton(parent)
    , table_(table)
{
    setObjectName(QStringLiteral("Stol%1").arg(table + 1));
    setFocusPolicy(Qt::NoFocus);
    // Qt does not clear the background for an opaque widget, so paintEvent has to fill the whole
    // rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TableButton::setFace(const TableButtonFace& face)
{
    // Faces can be set again on every refresh; unchanged ones cost no repaint. A field added to
    // TableButtonFace must be compared here too, or its changes would not show.
    if (face.caption == face_.caption && face.state == face_.state && face.colour == face_.colour
        && face.background == face_.background && face.underline == face_.underline && face.hint == face_.hint)
        return;
    face_ = face;
    setText(face.caption);
    setToolTip(face.hint);
    update();
}

void TableButton::setSelected(bool on)
{
    if (selected_ == on)
        return;
    selected_ = on;
    update();
}

void TableButton::setCaptionPixels(int px)
{
    if (captionPixels_ == px)
        return;
    captionPixels_ = std::max(8, px);
    update();
}

void TableButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    const QPalette& pal = palette();
    QColor back = face_.background.isValid() ? face_.background : pal.color(QPalette::Button);
    // A table's own background wins over the selection fill; selection then shows only by the
    // frame.
    if (selected_ && !face_.background.isValid())
        back = kSelectedFill;
    if (isDown())
        back = back.darker(115);
    p.fillRect(r, pal.color(QPalette::Window));
    p.fillRect(r.adjusted(1, 1, -1, -1), back);
    const QColor ink = face_.colour.isValid() ? face_.colour : pal.color(QPalette::ButtonText);

    // State bar along the bottom: the colour seen from across the room.
    const int bar = std::max(3, r.height() / 10);
    // The last pixel row is left free below the bar: at height 60 the bar is 6 high and covers
    // rows 53 to 58.
    if (face_.state != TableState::Free)
        p.fillRect(QRect(r.left() + 1, r.bottom() - bar, r.width() - 2, bar), ink);

    // Frame: thick and dark for the selected table, thin otherwise.
    const int frame = selected_ ? std::max(3, std::min(r.width(), r.height()) / 12) : 1;
    // A selected 60 × 60 button gets a frame of 60 / 12 = 5 pixels, and small ones at least 3.
    QPen pen(selected_ ? kSelectedFrame : pal.color(QPalette::Mid), frame);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // A pen is centred on its path, so moving the path in by half the pen width keeps the whole
    // frame inside the button.
    p.drawRect(QRectF(r).adjusted(frame / 2.0, frame / 2.0, -frame / 2.0, -frame / 2.0));

    // Corner mark.
    const int mark = std::clamp(std::min(r.width(), r.height()) * 2 / 5, 10, 40);
    // The mark takes two fifths of the shorter side, from 10 to 40 pixels: 24 on a 60 pixel
    // button. It starts inside the frame, which a selection therefore pushes inwards.
    PaintStateMark(p, QRectF(r.right() - frame - mark - 1, r.top() + frame + 1, mark, mark), face_.state, ink);

    QFont f = font();
    f.setBold(true);
    // The caption must also fit the height: a button 30 high has a 3 pixel bar, so at most 24
    // pixels are used.
    f.setPixelSize(std::min(captionPixels_, std::max(8, r.height() - 2 * bar)));
    f.setUnderline(face_.underline);
    const QRect textBox = r.adjusted(frame + 2, frame, -frame - 2, -bar - 1);
    // A long name or a narrow column shrinks the caption rather than cutting the number.
    const int wide = QFontMetrics(f).horizontalAdvance(face_.caption);
    // Scales in proportion: 20 pixels with a text 150 wide in a box of 100 becomes 13. Below 8 it
    // does not shrink further, and the elision at drawing cuts the rest.
    if (wide > textBox.width() && wide > 0)
        f.setPixelSize(std::max(8, f.pixelSize() * textBox.width() / wide));
    p.setFont(f);
    p.setPen(ink);
    p.drawText(textBox, Qt::AlignCenter, p.fontMetrics().elidedText(face_.caption, Qt::ElideRight, textBox.width()));
}

TableGridView::TableGridView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupBox3"));
    setMinimumHeight(60);
}

void TableGridView::SetTableCount(int count)
{
    count = std::clamp(count, 0, kTableCount);
    // Made buttons are kept and reused, so the vector may hold more than count_ buttons; the index
    // remains the table number.
    while (static_cast<int>(buttons_.size()) < count) {
        const int table = static_cast<int>(buttons_.size());
        auto* b = new TableButton(table, this);
        connect(b, &QAbstractButton::clicked, this, [this, table] { emit tableClicked(table); });
        buttons_.push_back(b);
    }
    count_ = count;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        buttons_[static_cast<std::size_t>(i)]->setVisible(i < count);
    // The row and column sizes depend on the count, so buttons that were already visible move as
    // well.
    placeButtons();
}

void TableGridView::SetFace(int table, const TableButtonFace& face)
{
    if (TableButton* b = button(table))
        b->setFace(face);
}

void TableGridView::SetSelected(int table)
{
    if (TableButton* old = button(selected_))
        old->setSelected(false);
    selected_ = table;
    if (TableButton* b = button(table))
        b->setSelected(true);
}

TableButton* TableGridView::button(int table) const
{
    if (table < 0 || table >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(table)];
}

void TableGridView::placeButtons()
{
    // Needs count_ and its buttons to be in place first, since the layout has one cell per table.
    layout_ = LayoutTableGrid(count_, width(), height());
    for (int i = 0; i < count_; ++i) {
        TableButton* b = buttons_[static_cast<std::size_t>(i)];
        b->setGeometry(layout_.cells[static_cast<std::size_t>(i)]);
        b->setCaptionPixels(layout_.fontSize);
    }
}

void TableGridView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeButtons();
}

void TableGridView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(kGridTitleHeight - 3);
    p.setFont(f);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(4, 0, width() - 8, kGridTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, Tx(kTextTables));
}

SlotTabBar::SlotTabBar(QWidget* parent)
    : QTabBar(parent)
{
    setObjectName(QStringLiteral("PageControlKZ"));
    setExpanding(false);
    setDrawBase(false);
    setFocusPolicy(Qt::NoFocus);
    // Qt also emits currentChanged when tabs are added, removed or selected by code, and with −1
    // when the last one goes. Only changes outside those refills are passed on, translated from
    // tab index to slot.
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (!filling_ && index >= 0)
            emit slotChosen(slotOfTab(index));
    });
    hide();
}

void SlotTabBar::SetTabs(const SlotTabs& tabs, const QColor& printedColour, const QColor& openColour)
{
    // Must stay set through the removal, the adding and the selection below; otherwise the rebuild
    // would announce slots nobody chose.
    filling_ = true;
    while (count() > 0)
        removeTab(0);
    const int iconSide = std::max(16, fontMetrics().height());
    QPixmap receipt(iconSide, iconSide);
    receipt.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is copied into an icon.
        QPainter p(&receipt);
        PaintStateMark(p, QRectF(0, 0, iconSide, iconSide), TableState::BillPrinted, printedColour);
    }
    for (const SlotTab& t : tabs.tabs) {
        const int i = t.printed ? addTab(QIcon(receipt), t.caption) : addTab(t.caption);
        // Slots without a tab leave gaps, so index and slot differ: slots 0 and 3 sit at tabs 0
        // and 1.
        setTabData(i, t.slot);
        setTabTextColor(i, t.printed ? printedColour : openColour);
        setTabToolTip(i, t.caption.trimmed());
        // If no tab matches, the first one added stays current.
        if (t.slot == tabs.current)
            setCurrentIndex(i);
    }
    filling_ = false;
    setVisible(tabs.stripVisible);
}

int SlotTabBar::slotOfTab(int index) const
{
    return tabData(index).toInt();
}

void SlotTabBar::SetCurrentSlot(int slot)
{
    // A slot without a tab changes nothing, and the tab already shown is not set again.
    for (int i = 0; i < count(); ++i)
        if (slotOfTab(i) == slot && currentIndex() != i) {
            filling_ = true;
            setCurrentIndex(i);
            filling_ = false;
        }
}

}  // namespace tavlo
