/*
 * Edits a table's note in a modal dialog. Ask swaps stored carriage returns for line feeds, runs
 * the dialog and returns the text only on OK; note() swaps them back, so a stored "a\rb" shows as
 * two lines and comes back as "a\rb".
 */
#include "hall/ui/TableNoteDialog.h"

#include "i18n/TextIds.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {

TableNoteDialog::TableNoteDialog(const QString& note, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Prim_Stol"));
    setWindowTitle(Tx(kTextNote));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(Tx(kTextNote), this));
    edit_ = new QPlainTextEdit(this);
    edit_->setPlainText(note);
    QFont f = edit_->font();
    f.setPixelSize(20);
    edit_->setFont(f);
    // Stretch 1 gives the editor the spare height when the dialog grows.
    v->addWidget(edit_, 1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Cancel)->setText(Tx(kTextCancel));
    for (QAbstractButton* b : box->buttons())
        b->setMinimumHeight(44);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(box);
    resize(460, 260);
}

QString TableNoteDialog::note() const
{
    // Stored with carriage returns, as the hints expect.
    QString text = edit_->toPlainText();
    // One character replaces one, so the note's length stays the same.
    text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
    return text;
}

std::optional<QString> TableNoteDialog::Ask(const QString& note, QWidget* parent)
{
    QString shown = note;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    TableNoteDialog d(shown, parent);
    // Closing the window or pressing Escape rejects the dialog, so both count as cancelling.
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.note();
}

}  // namespace tavlo
