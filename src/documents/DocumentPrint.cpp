/*
 * Sends laid out documents to print queues, one alone or several in sequence. Starting a run
 * prints the first job within the call; later jobs follow in the same loop or on timer ticks, and
 * each outcome, failed ones included, is stored and signalled before the next job.
 */
#include "documents/DocumentPrint.h"

#include "documents/Render.h"

namespace tavlo {

PrintOutcome PrintDocument(const LaidOutDocument& doc, const QString& queue, int copies)
{
    return PrintOnQueue(queue, std::max(1, copies), PageLayoutOf(doc), [&doc](QPagedPaintDevice& device) {
        QPainter painter(&device);
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                device.newPage();
            PaintPage(painter, doc, i);
        }
    });
}

PrintRun::PrintRun(QList<PrintJob> jobs, int pauseMs, QObject* parent) : QObject(parent), jobs_(std::move(jobs))
{
    pause_.setSingleShot(true);
    // An interval of 0 is the mark for no pause that the printing loop tests: 50 gives 0, 51 gives
    // 51.
    pause_.setInterval(pauseMs > 50 ? pauseMs : 0);
    connect(&pause_, &QTimer::timeout, this, [this] { printNext(); });
}

void PrintRun::start()
{
    next_ = 0;
    outcomes_.clear();
    if (jobs_.isEmpty()) {
        emit finished(outcomes_);
        return;
    }
    printNext();
}

void PrintRun::printNext()
{
    // Without a pause the jobs follow one another at once.
    do {
        const PrintJob& job = jobs_[next_];
        const PrintOutcome outcome = PrintDocument(job.doc, job.queue, job.copies);
        outcomes_.push_back(outcome);
        emit jobPrinted(next_, outcome);
        ++next_;
    } while (next_ < jobs_.size() && pause_.interval() == 0);
    if (next_ < jobs_.size())
        pause_.start();
    else
        emit finished(outcomes_);
}

}  // namespace tavlo
