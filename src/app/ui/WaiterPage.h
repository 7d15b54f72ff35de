#pragma once
// The waiter page TabSheet_Ad_Of: table grid, dish-type and dish lists, the order list with its
// separate total, the staff and guest pickers and the button row. The work behind each control
// belongs to the order, hall and billing code; this page lays the controls out.

#include "app/WindowRules.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;

namespace tavlo {

// The staff picker's items carry the member's id (Qt::UserRole) and his index in the staff list.
inline constexpr int kStaffIndexRole = Qt::UserRole + 1;

class SlotTabBar;
class TableGridView;

class WaiterPage : public QWidget {
    Q_OBJECT
public:
    explicit WaiterPage(QWidget* parent = nullptr);

    QPushButton* button(RowButton b) const { return buttons_[static_cast<int>(b)]; }

    // Shows the buttons the settings ask for and gives the visible ones equal widths.
    void SetRowButtons(const std::array<bool, kRowButtonCount>& visible);
    void LayoutButtonRow();
    // One button per table of the hall (made once, hidden when the count drops).
    void BuildTableGrid(int tableCount);
    void SetTableCount(int tableCount) { tableCount_ = tableCount; }
    // Separate total label: shown with its stored height, font from the height.
    void SetTotalLabel(bool shown, int storedHeight);
    int totalLabelHeight() const;
    void SetTableGridHeight(int h);
    int tableGridHeight() const;
    void SetTypeListWidth(int w);
    void SetDishPanelWidth(int w);
    // The clock tick gives every splitter back its handle.
    void EnableSplitters();

    // The controls the window fills (object names as in the form: ListView3 is the order list …).
    QSplitter* listsSplitter() const { return listsSplitter_; }
    QWidget* tableGridPanel() const { return tableGridPanel_; }
    TableGridView* tableGrid() const { return tableGrid_; }
    SlotTabBar* slotTabs() const { return slotTabs_; }
    QWidget* typePanel() const { return typePanel_; }
    QWidget* dishPanel() const { return dishPanel_; }
    QListWidget* typeList() const { return typeList_; }
    QListWidget* dishList() const { return dishList_; }
    QTreeWidget* orderList() const { return orderList_; }
    QLabel* tableCaption() const { return tableCaption_; }
    QLabel* totalLabel() const { return totalLabel_; }
    QWidget* buttonRow() const { return buttonRow_; }
    QComboBox* staffPicker() const { return staffPicker_; }
    QComboBox* guestPicker() const { return guestPicker_; }
    QComboBox* languagePicker() const { return languagePicker_; }
    QLineEdit* barcodeEdit() const { return barcodeEdit_; }
    const std::array<QPushButton*, 4>& scrollButtons() const { return scrollButtons_; }  // type and dish list up/down

signals:
    void tableClicked(int number);  // the number on the button, from 1
    void rememberTotalHeight(int h);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void onMainSplitterMoved(int pos, int index);
    void onGridSplitterMoved(int pos, int index);
    void onTotalSplitterMoved(int pos, int index);

    std::array<QPushButton*, kRowButtonCount> buttons_{};
    QSplitter* gridSplitter_ = nullptr;   // table grid over the rest (SplitterExH)
    QSplitter* listsSplitter_ = nullptr;  // type list | dish list | order (handles 1 and 2)
    QSplitter* totalSplitter_ = nullptr;  // order list over the total label (SplitterExH2)
    QWidget* tableGridPanel_ = nullptr;
    QWidget* typePanel_ = nullptr;
    QWidget* dishPanel_ = nullptr;
    QListWidget* typeList_ = nullptr;
    QListWidget* dishList_ = nullptr;
    QTreeWidget* orderList_ = nullptr;
    QLabel* tableCaption_ = nullptr;
    QLabel* totalLabel_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    QComboBox* staffPicker_ = nullptr;
    QComboBox* guestPicker_ = nullptr;
    QComboBox* languagePicker_ = nullptr;
    QLineEdit* barcodeEdit_ = nullptr;
    std::array<QPushButton*, 4> scrollButtons_{};  // ButtonTipUp, ButtonTipDown, ButtonBlUp, ButtonBlDown

    TableGridView* tableGrid_ = nullptr;
    SlotTabBar* slotTabs_ = nullptr;
    QWidget* pickerRow_ = nullptr;
    int tableCount_ = 25;
    int totalHeight_ = 40;
};

}  // namespace tavlo
