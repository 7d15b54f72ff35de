/*
 * Shows the room as freely placed table buttons and, in editing mode, lets the mouse move or
 * resize them. The view is the event filter of its buttons: outside editing, events pass through
 * and a click becomes tableClicked; while editing, the filter consumes mouse events and no click
 * results. A press chooses move or resize, moves change the button's geometry, and the release
 * emits tableDragged with the result. The view stores nothing itself, so the receiver of that
 * signal must keep the position.
 */
#include "hall/ui/HallScheme.h"

#include "i18n/TextIds.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace tavlo {

HallSchemeView::HallSchemeView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HallScheme"));
    setAutoFillBackground(false);
    editHint_ = new QLabel(Tx(kTextSchemeEditing), this);
    editHint_->setObjectName(QStringLiteral("SchemeEditHint"));
    editHint_->setStyleSheet(QStringLiteral("background: #fff6c8; border: 1px solid #b0a060; padding: 4px;"));
    editHint_->adjustSize();
    editHint_->hide();
}

void HallSchemeView::SetTableCount(int count)
{
    count = std::clamp(count, 0, kTableCount);
    // Buttons are only appended, so a button's place in the vector stays equal to its table
    // number, which button() and the captured `table` rely on.
    while (static_cast<int>(buttons_.size()) < count) {
        const int table = static_cast<int>(buttons_.size());
        auto* b = new TableButton(table, this);
        b->setObjectName(QStringLiteral("SpeedButtonS%1").arg(table));
        // Without tracking, moves arrive only while a mouse button is held, and the resize cursor
        // could not appear on mere hovering.
        b->setMouseTracking(true);
        b->installEventFilter(this);
        connect(b, &QAbstractButton::clicked, this, [this, table] { emit tableClicked(table); });
        buttons_.push_back(b);
    }
    count_ = count;
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        buttons_[static_cast<std::size_t>(i)]->setVisible(i < count);
    // Newly made sibling buttons stack above the hint, so it is brought back to the front.
    editHint_->raise();
}

void HallSchemeView::SetTableGeometry(int table, const QRect& r)
{
    if (TableButton* b = button(table))
        b->setGeometry(r);
}

void HallSchemeView::SetFace(int table, const TableButtonFace& face)
{
    if (TableButton* b = button(table))
        b->setFace(face);
}

void HallSchemeView::SetSelected(int table)
{
    if (TableButton* old = button(selected_))
        old->setSelected(false);
    selected_ = table;
    if (TableButton* b = button(table))
        b->setSelected(true);
}

void HallSchemeView::SetCaptionPixels(int px)
{
    for (TableButton* b : buttons_)
        b->setCaptionPixels(px);
}

TableButton* HallSchemeView::button(int table) const
{
    if (table < 0 || table >= static_cast<int>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<std::size_t>(table)];
}

void HallSchemeView::setEditing(bool on)
{
    editing_ = on;
    // Switching the mode also drops a drag in progress, so a later move cannot continue it.
    drag_ = Drag::None;
    editHint_->setVisible(on);
    editHint_->move(std::max(0, width() - editHint_->width() - 4), 4);
    editHint_->raise();
    update();
}

bool HallSchemeView::eventFilter(QObject* obj, QEvent* e)
{
    auto* b = qobject_cast<TableButton*>(obj);
    if (!b || !editing_)
        return QWidget::eventFilter(obj, e);
    switch (e->type()) {
    case QEvent::MouseMove: {
        auto* me = static_cast<QMouseEvent*>(e);
        const QPoint local = me->position().toPoint();
        // Page coordinates are used because the button itself moves under the pointer, which makes
        // its local coordinates shift during a drag.
        const QPoint page = b->mapToParent(local);
        if (drag_ == Drag::Move) {
            b->move(MoveTo(page, grab_, b->size(), size()));
        } else if (drag_ == Drag::Resize) {
            // Each step applies only the movement since the last one: from (200, 150) to (204,
            // 147) the delta is (4, −3).
            const ResizeStep step = ResizeBy(b->size(), page - last_);
            b->resize(step.size);
            // After a limit is hit, further moves only update the cursor until a new press, but
            // the release still reports the size reached.
            if (step.ended)
                drag_ = Drag::None;
            else
                last_ = page;
        } else {
            b->setCursor(InResizeCorner(local, b->size()) ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        }
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) {
            b->setCursor(Qt::ArrowCursor);
            return true;
        }
        grab_ = me->position().toPoint();
        last_ = b->mapToParent(grab_);
        drag_ = InResizeCorner(grab_, b->size()) ? Drag::Resize : Drag::Move;
        b->raise();
        editHint_->raise();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(e);
        if (me->button() != Qt::LeftButton) {
            b->setCursor(Qt::ArrowCursor);
            return true;
        }
        // Reported for each left release while editing, even if the pointer never moved. The
        // minimum size keeps the top left corner and moves the right and bottom edges.
        drag_ = Drag::None;
        QRect g = b->geometry();
        g.setWidth(std::max(g.width(), kSchemeMinSize));
        g.setHeight(std::max(g.height(), kSchemeMinSize));
        b->setGeometry(g);
        emit tableDragged(b->table(), g);
        return true;
    }
    // The second press of a double click arrives as this event; consuming it keeps the button from
    // reacting and starts no new drag.
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return QWidget::eventFilter(obj, e);
    }
}

void HallSchemeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(236, 232, 224));
    if (!editing_)
        return;
    // A faint grid while the room is being arranged.
    p.setPen(QPen(QColor(205, 198, 186), 1, Qt::DotLine));
    for (int x = 50; x < width(); x += 50)
        p.drawLine(x, 0, x, height());
    for (int y = 50; y < height(); y += 50)
        p.drawLine(0, y, width(), y);
}

}  // namespace tavlo
