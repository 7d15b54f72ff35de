#pragma once
// The dish-type editor (TAForm5): the type's name and its sign picture. "Применить" checks the name
// and keeps the dialog open, with the cursor in the name, when it is refused.

#include "catalogue/MenuRules.h"

#include <QDialog>
#include <QPixmap>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tavlo {

inline constexpr int kSignCount = 43;
// The sign picture n (0..42): a coloured disc with its number, so each sign is told apart.
QPixmap SignPicture(int n, int size);

class TypeEditorDialog : public QDialog {
    Q_OBJECT
public:
    // `editing`: index of the edited type, -1 for a new one.
    TypeEditorDialog(const TypeForm& initial, const QString& caption, const std::vector<AListTip>& types,
                     int editing, bool serverMode, Prompter& prompter, QWidget* parent = nullptr);

    TypeForm form() const { return result_; }
    QLineEdit* nameEdit() const { return name_; }
    QComboBox* signBox() const { return sign_; }
    QPushButton* applyButton() const { return apply_; }

    // The editor the type commands open: modal, on `parent`.
    static TypeEditor Opener(QWidget* parent, const std::vector<AListTip>& types, int editing, bool serverMode,
                             Prompter& prompter);

private:
    void tryAccept();

    const std::vector<AListTip>& types_;
    int editing_;
    bool serverMode_;
    Prompter& prompter_;
    TypeForm result_;
    QLineEdit* name_ = nullptr;
    QComboBox* sign_ = nullptr;
    QPushButton* apply_ = nullptr;
};

}  // namespace tavlo
