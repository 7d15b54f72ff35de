#pragma once
// Printing filled documents on print queues by name, without a dialog: one document, or a run
// of receipts with the configured pause between them (a timer, so the program keeps working).

#include "documents/Layout.h"
#include "documents/Printers.h"

#include <QList>
#include <QObject>
#include <QTimer>

namespace tavlo {

// Prints `copies` copies of the document on `queue`. On failure the outcome names the printer
// and the reason.
PrintOutcome PrintDocument(const LaidOutDocument& doc, const QString& queue, int copies = 1);

struct PrintJob {
    LaidOutDocument doc;
    QString queue;
    int copies = 1;
};

// Prints the jobs in order. With a pause above 50 ms (slow receipt printers need it; shorter
// pauses are ignored) each job after the first waits that long on a timer.
class PrintRun : public QObject {
    Q_OBJECT
public:
    PrintRun(QList<PrintJob> jobs, int pauseMs, QObject* parent = nullptr);

    // Prints the first job now and the rest as the pause allows; `finished` follows the last.
    void start();
    bool running() const { return next_ > 0 && next_ < jobs_.size(); }
    const QList<PrintOutcome>& outcomes() const { return outcomes_; }
    // The pause as a timer, so tests can shorten it.
    QTimer& pauseTimer() { return pause_; }

signals:
    void jobPrinted(int index, const tavlo::PrintOutcome& outcome);
    void finished(const QList<tavlo::PrintOutcome>& outcomes);

private:
    void printNext();

    QList<PrintJob> jobs_;
    QList<PrintOutcome> outcomes_;
    int next_ = 0;
    QTimer pause_;
};

}  // namespace tavlo
