/*
 * Asks in a modal form why a dish is being removed and whether it is written off. The constructor
 * builds the widgets, and Ask runs the form and reads choice() only after acceptance, so
 * cancelling or closing it returns nullopt.
 */
#include "orders/ui/DeletionReasonDialog.h"

#include "i18n/TextIds.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tavlo {

namespace {
constexpr int kTouchHeight = 56;
}

DeletionReasonDialog::DeletionReasonDialog(const std::vector<AListPrimUdalBl>& known, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("UdalBlForm"));
    setWindowTitle(Tx(kTextDeleteDishCaption));
    QFont big = font();
    big.setPixelSize(20);
    setFont(big);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Tx(kTextDeletionReason) + QLatin1Char(':')));
    reason_ = new QComboBox;
    reason_->setEditable(true);
    // Without this, pressing Enter in the edit field would add the typed text to the list.
    reason_->setInsertPolicy(QComboBox::NoInsert);
    reason_->setMinimumHeight(kTouchHeight);
    reason_->setMinimumWidth(420);
    for (const AListPrimUdalBl& r : known)
        reason_->addItem(r.Prim);
    // Adding the first item to an empty box selects it, so the selection is cleared; otherwise a
    // known reason could be confirmed unread.
    reason_->setCurrentIndex(-1);
    // lineEdit() is null until setEditable(true) has run.
    reason_->lineEdit()->setMaxLength(500);
    layout->addWidget(reason_);

    auto* spis = new QHBoxLayout;
    writtenOff_ = new QRadioButton(Tx(kTextWrittenOff));
    notWrittenOff_ = new QRadioButton(Tx(kTextNotWrittenOff));
    notWrittenOff_->setChecked(true);
    for (QRadioButton* b : {writtenOff_, notWrittenOff_}) {
        b->setMinimumHeight(kTouchHeight);
        spis->addWidget(b);
    }
    layout->addLayout(spis);

    auto* buttons = new QHBoxLayout;
    enter_ = new QPushButton(Tx(kTextEnterButton));
    auto* cancel = new QPushButton(Tx(kTextCancel));
    for (QPushButton* b : {enter_, cancel}) {
        b->setMinimumSize(160, kTouchHeight);
        // An autoDefault button becomes the default when focused; with that off, the Enter key
        // stays with enter_.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    enter_->setDefault(true);
    layout->addLayout(buttons);
    connect(enter_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

DeletionChoice DeletionReasonDialog::choice() const
{
    // Trimmed, so a reason of spaces only comes back empty.
    return {reason_->currentText().trimmed(), writtenOff_->isChecked()};
}

std::optional<DeletionChoice> DeletionReasonDialog::Ask(const std::vector<AListPrimUdalBl>& known, QWidget* parent)
{
    DeletionReasonDialog d(known, parent);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.choice();
}

}  // namespace tavlo
