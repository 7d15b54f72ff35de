#pragma once
// The modifiers dialog (TAForm11): picks a modifier for an order line and maintains the list.

#include "catalogue/ModifierRules.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tavlo {

struct PickedModifier {
    QString text;
    std::int32_t ID = 0;
};

class ModifiersDialog : public QDialog {
    Q_OBJECT
public:
    // `lastPosition` is the row clicked last, selected when the dialog opens; kept up to date.
    ModifiersDialog(ModifierContext ctx, int& lastPosition, QWidget* parent = nullptr);

    std::optional<PickedModifier> picked() const { return picked_; }
    QTreeWidget* list() const { return list_; }
    QLineEdit* edit() const { return edit_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* applyButton() const { return apply_; }
    int selectedRow() const;

    void addFromEdit();
    void deleteSelected();
    void applySelected();
    // Drop of row `from` on row `to` (-1: below the last row).
    void dropRow(int from, int to);
    void sortByColumn(int column);

private:
    void refill(int select);
    void rowClicked(int row);

    ModifierContext ctx_;
    int& lastPosition_;
    ModifierSort sort_;
    std::optional<PickedModifier> picked_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* apply_ = nullptr;
};

// Opens the dialog modally: the chosen modifier, nullopt when closed without a choice.
std::optional<PickedModifier> PickModifier(QWidget* parent, ModifierContext ctx, int& lastPosition);

}  // namespace tavlo
