#pragma once
// The waiter page TabSheet_Ad_Of: table grid, dish-type and dish lists, the order list with its
// separate total, the staff and guest pickers and the button row. The work behind each control
// belongs to the order, hall and billing code; this page lays the controls out.

#include "app/WindowRules.h"

#include <QWidget>
#include <array>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSplitter;
class QTreeWidget;

namespace tavlo {

class WaiterPage : public QWidget {
    Q_OBJECT
public:
    explicit WaiterPage(QWidget* parent = nullptr);

    QPushButton* button(RowButton b) const { return buttons_[static_cast<int>(b)]; }

    // Shows the buttons the settings ask for and gives the visible ones equal widths.
    void SetRowButtons(const std::array<bool, kRowButtonCount>& visible);
    void LayoutButtonRow();
    // One button per table of the hall.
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

    QSplitter* SplitterExH = nullptr;   // table grid over the rest
    QSplitter* SplitterEx = nullptr;    // type list | dish list | order (handles 1 and 2)
    QSplitter* SplitterExH2 = nullptr;  // order list over the total label
    QWidget* Panel_StolBO = nullptr;
    QWidget* PanelTipOB = nullptr;
    QWidget* PanelBlOB = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QListWidget* ListBox2 = nullptr;
    QTreeWidget* ListView3 = nullptr;
    QLabel* Label_Stol = nullptr;
    QLabel* ButtonLabel34 = nullptr;
    QWidget* Panel_KnopBO = nullptr;
    QComboBox* OfficeComboBoxOB = nullptr;
    QComboBox* OfficeComboBox_Klient = nullptr;
    QComboBox* OfficeComboBox_MultiYzik = nullptr;
    QLineEdit* Edit_Strih = nullptr;
    std::array<QPushButton*, 4> scrollButtons{};  // ButtonTipUp, ButtonTipDown, ButtonBlUp, ButtonBlDown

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
    QGridLayout* grid_ = nullptr;
    QWidget* pickerRow_ = nullptr;
    int tableCount_ = 25;
    int builtTables_ = -1;
    int totalHeight_ = 40;
};

}  // namespace tavlo
