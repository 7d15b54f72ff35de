#pragma once
// "Примечание для столика": the table's note edited in a dialog titled and prompted "Примечание".
// The note may hold several lines; a cancelled dialog changes nothing.

#include <QDialog>
#include <optional>

class QPlainTextEdit;

namespace tavlo {

class TableNoteDialog : public QDialog {
    Q_OBJECT
public:
    TableNoteDialog(const QString& note, QWidget* parent = nullptr);
    QString note() const;
    QPlainTextEdit* editor() const { return edit_; }

    // The edited note, or nullopt when cancelled.
    static std::optional<QString> Ask(const QString& note, QWidget* parent);

private:
    QPlainTextEdit* edit_ = nullptr;
};

}  // namespace tavlo
