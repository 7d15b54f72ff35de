#pragma once

#include "platform/Prompts.h"

class QInputDialog;
class QLineEdit;
class QWidget;

namespace tavlo {

// Operation passwords are up to 20 digits: the field takes nothing else as it is typed, so no
// letter is dropped silently later, and says so in its placeholder.
void MakeOperationPasswordField(QLineEdit* edit);

// The password prompt of AskPassword (not yet shown).
QInputDialog* MakePasswordDialog(QWidget* parent, const QString& caption);

// Message boxes of the window: caption "Внимание", the text framed by 15 spaces, a beep first
// when sounds are on.
class WidgetPrompter final : public Prompter {
public:
    explicit WidgetPrompter(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }

    void ShowNotice(const QString& text, bool warning) override;
    bool AskOkCancel(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    Answer AskYesNoCancel(const QString& text) override;
    std::optional<QString> AskPassword(const QString& caption) override;
    QString AskOpenFile(const QString& caption, const QString& folder, const QString& filter) override;

private:
    void beep();
    QWidget* parent_;
};

}  // namespace tavlo
