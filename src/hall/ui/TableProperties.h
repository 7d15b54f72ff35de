#pragma once
// The table properties on the settings page (ListView_NStol): one row per used table with its
// number, name, bound staff member and discount, tinted with the table's own colour. Choosing a
// row fills the editors; "Применить" writes them back to the table. "Настройки" asks for the
// scheme in layout editing.

#include "hall/HallRules.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace tavlo {

class TablePropertiesPanel : public QWidget {
    Q_OBJECT
public:
    explicit TablePropertiesPanel(QWidget* parent = nullptr);

    // The hall and the staff stay owned by the caller and must outlive the panel's use of them.
    void Show(Hall& hall, int tableCount, const std::vector<AListOB>& staff, bool serverMode);
    void ChooseRow(int table);
    void setColour(std::uint32_t bgr);
    std::uint32_t colour() const { return colour_; }
    // "Применить" for the chosen row.
    void Apply();

    QTreeWidget* list() const { return list_; }
    QLineEdit* nameEdit() const { return name_; }
    QSpinBox* discountEdit() const { return discount_; }
    QComboBox* staffPicker() const { return staff_; }
    QPushButton* applyButton() const { return apply_; }
    QPushButton* layoutButton() const { return layout_; }

signals:
    void tableChanged(int table);
    void layoutEditingRequested();

private:
    void fillRow(int table);

    Hall* hall_ = nullptr;
    const std::vector<AListOB>* staffList_ = nullptr;
    bool serverMode_ = false;
    int chosen_ = -1;
    std::uint32_t colour_ = 0;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* colourButton_ = nullptr;
    QSpinBox* discount_ = nullptr;
    QComboBox* staff_ = nullptr;
    QPushButton* apply_ = nullptr;
    QPushButton* layout_ = nullptr;
};

}  // namespace tavlo
