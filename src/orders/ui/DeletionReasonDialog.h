#pragma once
// "Удаление блюда": the reason of a deletion (a known one or a new text) and whether the dish is
// written off. Sized for a finger: large rows and buttons.

#include "model/Deletions.h"
#include "orders/OrderEditing.h"

#include <QDialog>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QRadioButton;

namespace tavlo {

class DeletionReasonDialog : public QDialog {
    Q_OBJECT
public:
    DeletionReasonDialog(const std::vector<AListPrimUdalBl>& known, QWidget* parent = nullptr);

    DeletionChoice choice() const;
    QComboBox* reasonBox() const { return reason_; }
    QRadioButton* writtenOffButton() const { return writtenOff_; }
    QPushButton* enterButton() const { return enter_; }

    // Modal; nullopt for "Отмена".
    static std::optional<DeletionChoice> Ask(const std::vector<AListPrimUdalBl>& known, QWidget* parent);

private:
    QComboBox* reason_ = nullptr;
    QRadioButton* writtenOff_ = nullptr;
    QRadioButton* notWrittenOff_ = nullptr;
    QPushButton* enter_ = nullptr;
};

}  // namespace tavlo
