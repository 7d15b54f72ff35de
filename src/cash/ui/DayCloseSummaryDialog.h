#pragma once
// What a finished day close shows the cashier: one line each for the cash day, the bills, the
// total, cash and card, the report file, the Z report and the mail, in touch-sized type. The mail
// line changes when the mail, sent in the background, has its answer.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

namespace tavlo {

class DayCloseSummaryDialog : public QDialog {
    Q_OBJECT
public:
    // `mailLine`: the index in `lines` of the mail's line (-1: none).
    DayCloseSummaryDialog(const QStringList& lines, int mailLine, QWidget* parent = nullptr);

    QStringList lines() const;
    void setMailLine(const QString& text);
    QPushButton* okButton() const { return ok_; }

private:
    QList<QLabel*> labels_;
    int mailLine_ = -1;
    QPushButton* ok_ = nullptr;
};

}  // namespace tavlo
