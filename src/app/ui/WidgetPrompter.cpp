/*
 * Puts notices, questions and password requests on screen as modal Qt dialogs, each call blocking
 * until the user answers. The message boxes share Run for their look and result, after an optional
 * beep. A password comes from the touch keypad or from an input dialog, depending on the touch
 * setting at the moment of the call.
 */
#include "app/ui/WidgetPrompter.h"

#include "i18n/TextIds.h"
#include "touch/ui/PasswordKeypadDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <memory>
#include <QRegularExpressionValidator>

namespace tavlo {

namespace {
QString Caption()
{
    // An empty line in the current text table falls back to the Russian caption.
    const QString c = Tx(kTextAttention);
    return c.isEmpty() ? TextTable::Russian().line(kTextAttention) : c;
}

int Run(QWidget* parent, QMessageBox::Icon icon, const QString& text, QMessageBox::StandardButtons buttons, bool touch)
{
    QMessageBox box(icon, Caption(), FrameText(text), buttons, parent);
    // On a touch screen the answer is a finger's tap.
    if (touch)
        box.setStyleSheet(QStringLiteral("QLabel { font-size: 14pt; } "
                                         "QPushButton { font-size: 16pt; min-height: 56px; min-width: 150px; }"));
    return box.exec();
}
}  // namespace

void MakeOperationPasswordField(QLineEdit* edit)
{
    // The pattern also accepts an empty field, so an empty password can be confirmed.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{0,20}$"));
    // The validator is a child of the field and is deleted with it.
    edit->setValidator(new QRegularExpressionValidator(digits, edit));
    edit->setMaxLength(20);
    edit->setPlaceholderText(Tx(kTextAtMost20Digits));
}

QInputDialog* MakePasswordDialog(QWidget* parent, const QString& caption)
{
    auto* dialog = new QInputDialog(parent);
    dialog->setWindowTitle(Caption());
    dialog->setLabelText(caption);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setTextEchoMode(QLineEdit::Password);
    // QInputDialog has no accessor for its line edit, so it is looked up among the children once
    // the calls above have set up text input.
    if (auto* edit = dialog->findChild<QLineEdit*>())
        MakeOperationPasswordField(edit);
    return dialog;
}

void WidgetPrompter::beep()
{
    if (soundEnabled())
        QApplication::beep();
}

void WidgetPrompter::ShowNotice(const QString& text, bool warning)
{
    beep();
    Run(parent_, warning ? QMessageBox::Warning : QMessageBox::Information, text, QMessageBox::Ok, touchInput());
}

bool WidgetPrompter::AskOkCancel(const QString& text)
{
    beep();
    return Run(parent_, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel, touchInput()) == QMessageBox::Ok;
}

bool WidgetPrompter::AskYesNo(const QString& text)
{
    beep();
    return Run(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No, touchInput()) == QMessageBox::Yes;
}

Answer WidgetPrompter::AskYesNoCancel(const QString& text)
{
    beep();
    switch (Run(parent_, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, touchInput())) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Closing the box without choosing Yes or No also lands here.
    default:
        return Answer::Cancel;
    }
}

std::optional<QString> WidgetPrompter::AskPassword(const QString& caption)
{
    beep();
    if (touchInput())
        return AskKeypadPassword(parent_, caption);
    // Owned here despite the parent; otherwise every request would leave a dialog behind until the
    // parent is destroyed.
    std::unique_ptr<QInputDialog> dialog(MakePasswordDialog(parent_, caption));
    // Cancelling gives nullopt, while confirming an empty field gives an empty string; callers can
    // tell the two apart.
    if (dialog->exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog->textValue();
}

QString WidgetPrompter::AskOpenFile(const QString& caption, const QString& folder, const QString& filter)
{
    // The result is an empty string when the user cancels.
    return QFileDialog::getOpenFileName(parent_, caption, folder, filter);
}

}  // namespace tavlo
