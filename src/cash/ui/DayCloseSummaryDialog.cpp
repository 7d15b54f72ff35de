/*
 * Shows the given lines as labels, one below the other, and closes on its single button. The
 * labels are kept in the order of the lines, so an index into the caller's list is also an index
 * into labels_. setMailLine() uses this to replace one line while the dialog is open, and lines()
 * reads the texts back as they stand at that moment.
 */
#include "cash/ui/DayCloseSummaryDialog.h"

#include "i18n/TextIds.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {

namespace {
// Read from a step away and hit with a finger.
constexpr int kFontPoints = 16;
constexpr int kButtonHeight = 56;
}  // namespace

DayCloseSummaryDialog::DayCloseSummaryDialog(const QStringList& lines, int mailLine, QWidget* parent)
    : QDialog(parent), mailLine_(mailLine)
{
    setObjectName(QStringLiteral("DayCloseSummary"));
    setWindowTitle(Tx(kTextDayClosedTitle));
    setStyleSheet(QStringLiteral("QLabel, QPushButton { font-size: %1pt; }").arg(kFontPoints));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(24, 24, 24, 24);
    lay->setSpacing(8);
    auto* title = new QLabel(Tx(kTextDayClosedTitle), this);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    lay->addWidget(title);
    for (const QString& line : lines) {
        auto* label = new QLabel(line, this);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Appended in step with `lines`, without skipping empty ones; a skipped line would make
        // mailLine_ point at the wrong label.
        labels_ << label;
        lay->addWidget(label);
    }
    ok_ = new QPushButton(Tx(kTextKeypadOk), this);
    ok_->setObjectName(QStringLiteral("Button_Ok"));
    ok_->setMinimumHeight(kButtonHeight);
    ok_->setMinimumWidth(180);
    ok_->setDefault(true);
    lay->addSpacing(8);
    lay->addWidget(ok_, 0, Qt::AlignRight);
    setMinimumWidth(560);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

QStringList DayCloseSummaryDialog::lines() const
{
    QStringList out;
    for (const QLabel* l : labels_)
        out << l->text();
    return out;
}

void DayCloseSummaryDialog::setMailLine(const QString& text)
{
    // With -1, or an index beyond the last label, the new text is dropped. With seven lines, 6 is
    // the last index that is accepted.
    if (mailLine_ >= 0 && mailLine_ < labels_.size())
        labels_[mailLine_]->setText(text);
}

}  // namespace tavlo
