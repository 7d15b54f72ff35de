#pragma once
// The table buttons of the hall: the compact grid of the waiter page, the slot tabs above the
// order list, and what both views paint on a button. A button shows its state three ways: the
// caption colour, a coloured bar along its bottom, and a corner mark (tick when everything went
// to the kitchen, receipt when the bill is printed, clock when reserved, arrow for a delivery),
// so the state reads without colour too. The selected table has a thick dark frame.

#include "hall/HallRules.h"

#include <QPushButton>
#include <QColor>
#include <QTabBar>
#include <vector>

namespace tavlo {

class Settings;

struct TableButtonFace {
    QString caption;
    TableState state = TableState::Free;
    QColor colour;        // caption and bar; invalid: the palette's text colour
    QColor background;    // invalid: the palette's button colour
    bool underline = false;
    QString hint;         // rich text, already escaped; empty: no tooltip
};

// The face of table `index` as the settings and the hall say.
TableButtonFace MakeTableFace(const Hall& hall, int index, const Settings& s, const std::vector<AListOB>& staff);

// A push button (the grid's are named "Stol" + number, as the keyboard and tests find them)
// that paints its own face.
class TableButton : public QPushButton {
    Q_OBJECT
public:
    TableButton(int table, QWidget* parent);
    int table() const { return table_; }
    void setFace(const TableButtonFace& face);
    const TableButtonFace& face() const { return face_; }
    void setSelected(bool on);
    bool selected() const { return selected_; }
    void setCaptionPixels(int px);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int table_;
    TableButtonFace face_;
    bool selected_ = false;
    int captionPixels_ = 14;
};

// Draws the corner mark of a state into `box` (nothing for free and open tables).
void PaintStateMark(class QPainter& p, const QRectF& box, TableState state, const QColor& colour);

// GroupBox3 "Столики": one button per table, five to a column (LayoutTableGrid). Buttons are made
// once and only hidden when the table count drops.
class TableGridView : public QWidget {
    Q_OBJECT
public:
    explicit TableGridView(QWidget* parent = nullptr);

    void SetTableCount(int count);
    int tableCount() const { return count_; }
    void SetFace(int table, const TableButtonFace& face);
    void SetSelected(int table);
    int selectedTable() const { return selected_; }
    TableButton* button(int table) const;
    const GridLayout& layoutNow() const { return layout_; }

signals:
    void tableClicked(int table);  // index from 0

protected:
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void placeButtons();

    std::vector<TableButton*> buttons_;
    GridLayout layout_;
    int count_ = 0;
    int selected_ = -1;
};

// PageControlKZ: one tab per slot in use. Each tab carries its slot number as data; the caption
// is only for people.
class SlotTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit SlotTabBar(QWidget* parent = nullptr);
    // Replaces the tabs without announcing a change, and shows the strip only with two or more.
    void SetTabs(const SlotTabs& tabs, const QColor& printedColour, const QColor& openColour);
    int slotOfTab(int index) const;
    // Shows the tab of this slot without announcing a change.
    void SetCurrentSlot(int slot);

signals:
    void slotChosen(int slot);

private:
    bool filling_ = false;
};

}  // namespace tavlo
