#pragma once
// TabSheet_Stoli: the free scheme of the room. Each table button sits at its own position and
// size; a click selects the table. With layout editing on, a drag moves a button and a drag from
// its lower right corner resizes it (30 to 500 pixels); the button up stores the result.
// Positions are in the page's own coordinates.

#include "hall/ui/TableButtons.h"

#include <QPoint>
#include <QWidget>
#include <vector>

class QLabel;

namespace tavlo {

class HallSchemeView : public QWidget {
    Q_OBJECT
public:
    explicit HallSchemeView(QWidget* parent = nullptr);

    // Buttons for tables 0 .. count − 1 (made once, hidden when the count drops).
    void SetTableCount(int count);
    int tableCount() const { return count_; }
    void SetTableGeometry(int table, const QRect& r);
    void SetFace(int table, const TableButtonFace& face);
    void SetSelected(int table);
    void SetCaptionPixels(int px);
    TableButton* button(int table) const;

    void setEditing(bool on);
    bool editing() const { return editing_; }

signals:
    void tableClicked(int table);
    // Mouse up after a move or resize: the button's new geometry.
    void tableDragged(int table, const QRect& geometry);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    enum class Drag { None, Move, Resize };

    std::vector<TableButton*> buttons_;
    QLabel* editHint_ = nullptr;
    int count_ = 0;
    int selected_ = -1;
    bool editing_ = false;
    Drag drag_ = Drag::None;
    QPoint grab_;       // pointer offset inside the button at mouse down
    QPoint last_;       // last pointer position (page coordinates) while resizing
};

}  // namespace tavlo
