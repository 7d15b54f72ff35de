#pragma once
// Printing without a dialog on a printer queue of the local print system, named as in the
// settings. The pages are drawn into a PDF, which the print system converts for the printer; a job
// counts as printed only when the queue took it and the queue is not stopped, because a kitchen
// line sent to a stopped printer would never come out.

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QString>
#include <QStringList>
#include <functional>

namespace tavlo {

struct PrintOutcome {
    bool ok = false;
    QString printer;  // the queue asked for
    QString reason;   // for the user when !ok
};

// Names of the print queues; empty when the print system does not answer.
QStringList PrinterQueues();
// The default queue; empty when none is set or the print system does not answer.
QString DefaultPrinterQueue();

// Prints without a dialog on the queue by name, or, for a name that is an absolute folder path,
// into that folder as one PDF file a job (demonstrations, training, a workstation without a
// printer); `paint` draws every page (calling newPage()
// between pages) onto the device, whose page layout is `layout`. Reports failure with reason.
// Needs a QGuiApplication (fonts); without one it fails without drawing.
PrintOutcome PrintOnQueue(const QString& queue, int copies, const QPageLayout& layout,
                          const std::function<void(QPagedPaintDevice&)>& paint);

}  // namespace tavlo
