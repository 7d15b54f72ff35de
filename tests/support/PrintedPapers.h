#pragma once
// What the test print queue (scripts/printer-up) wrote, as text. The queue's output folder is
// shared by every test of every run and grows to hundreds of papers, so each paper is read once,
// and papers that were there before this object was made are never read.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tavlo::test {

// The text of a PDF (pdftotext, UTF-8, layout kept); empty when it cannot be read.
QString PdfText(const QString& file);

class PrintedPapers {
public:
    // `folder`: the queue's output folder (TAVLO_TEST_PRINTER_OUT).
    explicit PrintedPapers(QString folder);

    // The texts of the papers written since construction that hold `tag`, oldest first, once
    // `count` of them are there or when `timeoutMs` has passed.
    QStringList waitFor(const QString& tag, int count, int timeoutMs = 120000);

private:
    QString folder_;
    QSet<QString> before_;
    QStringList order_;             // new papers in the order they were found
    QHash<QString, QString> text_;  // name -> text
};

}  // namespace tavlo::test
