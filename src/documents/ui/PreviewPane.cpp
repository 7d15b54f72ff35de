/*
 * Shows a laid-out document as one rendered page image inside a scroll area, with controls for
 * paging, zoom, export and printing. The pane keeps its own document, page index and zoom;
 * setDocument, setPage and setZoom change that state and then call redraw, which brings the label,
 * buttons and picture into line with it. Export and printing work from the stored document, not
 * from the picture on screen. PrintOrPreview tries the printer first and opens a window around the
 * pane when printing fails.
 */
#include "documents/ui/PreviewPane.h"

#include "documents/DocumentPrint.h"
#include "documents/Export.h"
#include "documents/Render.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavlo {

namespace {
constexpr double kZooms[] = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
}

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent)
{
    auto* bar = new QHBoxLayout;
    prev_ = new QPushButton(Tx(kTextPreviousPage), this);
    prev_->setObjectName(QStringLiteral("previousPage"));
    next_ = new QPushButton(Tx(kTextNextPage), this);
    next_->setObjectName(QStringLiteral("nextPage"));
    pageLabel_ = new QLabel(this);
    zoomBox_ = new QComboBox(this);
    for (double z : kZooms)
        zoomBox_->addItem(QStringLiteral("%1%").arg(qRound(z * 100)), z);
    // Index 2 is the 1.0 entry of kZooms, matching the initial zoom_. It is chosen before the
    // signal is connected, so it does not call setZoom while the widgets are still being built.
    zoomBox_->setCurrentIndex(2);
    auto* exportButton = new QPushButton(Tx(kTextExport), this);
    exportButton->setObjectName(QStringLiteral("export"));
    printers_ = new QComboBox(this);
    print_ = new QPushButton(Tx(kTextPrint), this);
    print_->setObjectName(QStringLiteral("print"));
    // The printer list and print button stay hidden until setPrintAction receives a callable.
    printers_->setVisible(false);
    print_->setVisible(false);
    bar->addWidget(prev_);
    bar->addWidget(pageLabel_);
    bar->addWidget(next_);
    bar->addSpacing(16);
    bar->addWidget(new QLabel(Tx(kTextZoom), this));
    bar->addWidget(zoomBox_);
    bar->addStretch(1);
    bar->addWidget(exportButton);
    bar->addWidget(printers_);
    bar->addWidget(print_);

    view_ = new QLabel(this);
    view_->setAlignment(Qt::AlignCenter);
    scroll_ = new QScrollArea(this);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    status_->setStyleSheet(QStringLiteral("color: #b00020;"));
    status_->setWordWrap(true);
    status_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(status_);
    layout->addWidget(scroll_, 1);

    connect(prev_, &QPushButton::clicked, this, [this] { previousPage(); });
    connect(next_, &QPushButton::clicked, this, [this] { nextPage(); });
    connect(zoomBox_, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(zoomBox_->itemData(i).toDouble()); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportClicked(); });
    connect(print_, &QPushButton::clicked, this, [this] { printClicked(); });
    redraw();
}

void PreviewPane::setDocument(const LaidOutDocument& doc, bool keepPage)
{
    doc_ = doc;
    if (!keepPage)
        page_ = 0;
    // page_ is zero-based. Index 4 kept for a document that now has 3 pages becomes 2, the last
    // page. The inner max keeps the upper bound at 0 for an empty document, where pageCount() - 1
    // would be -1 and std::clamp would have reversed bounds.
    page_ = std::clamp(page_, 0, std::max(0, pageCount() - 1));
    redraw();
}

void PreviewPane::setPage(int page)
{
    // nextPage and previousPage pass page_ + 1 and page_ - 1 unchecked and rely on this clamp; at
    // either end the result equals page_ and nothing is redrawn.
    const int p = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (p == page_)
        return;
    page_ = p;
    redraw();
}

void PreviewPane::setZoom(double zoom)
{
    // Accepts values that the zoom box does not list: 0.3 is drawn as asked while the box keeps
    // its previous entry, and 10 is cut to 4.0.
    zoom_ = std::clamp(zoom, 0.25, 4.0);
    for (int i = 0; i < zoomBox_->count(); ++i)
        if (qFuzzyCompare(zoomBox_->itemData(i).toDouble(), zoom_)) {
            // Without the blocker, changing the index would emit currentIndexChanged, which calls
            // setZoom again and draws the page a second time.
            const QSignalBlocker block(zoomBox_);
            zoomBox_->setCurrentIndex(i);
        }
    redraw();
}

void PreviewPane::redraw()
{
    // An empty document is labelled as page 1 of 1, with both paging buttons disabled and the
    // picture cleared.
    const int count = std::max(1, pageCount());
    pageLabel_->setText(Tx(kTextPageOfPages).arg(page_ + 1).arg(count));
    prev_->setEnabled(page_ > 0);
    next_->setEnabled(page_ + 1 < pageCount());
    if (doc_.pages.isEmpty()) {
        view_->setPixmap(QPixmap());
        return;
    }
    // Drawn at the screen's resolution times the zoom, so text stays sharp at every size.
    const double ratio = devicePixelRatioF();
    // The resolution is given in physical pixels: zoom 1.5 on a screen with ratio 2 renders at 96
    // * 1.5 * 2 = 288 dpi. Setting the same ratio on the image then makes it take up the size of a
    // 144 dpi picture, so the sharper rendering does not enlarge the page.
    QImage img = PageImage(doc_, page_, 96.0 * zoom_ * ratio);
    img.setDevicePixelRatio(ratio);
    view_->setPixmap(QPixmap::fromImage(img));
}

bool PreviewPane::exportTo(const QString& path, QString* error)
{
    const auto format = ExportFormatOf(path);
    if (!format) {
        if (error)
            *error = Tx(kTextFileNotWritten).arg(path);
        return false;
    }
    return ExportDocument(doc_, *format, path, error);
}

void PreviewPane::exportClicked()
{
    QString filter;
    QString path = QFileDialog::getSaveFileName(this, Tx(kTextExport), QString(), Tx(kTextExportFilters), &filter);
    if (path.isEmpty())
        return;
    // A name without an extension gets the one of the chosen filter.
    if (!ExportFormatOf(path)) {
        // Cuts the extension out of the filter text, keeping its dot: in "PDF (*.pdf)" the star is
        // at 5 and the bracket at 10, so four characters from position 6 give ".pdf".
        const int star = filter.indexOf(QLatin1String("*."));
        if (star >= 0)
            path += filter.mid(star + 1, filter.indexOf(QLatin1Char(')'), star) - star - 1);
    }
    QString error;
    if (!exportTo(path, &error))
        QMessageBox::warning(this, Tx(kTextExport), Tx(kTextFileNotWritten).arg(path) + QLatin1Char('\n') + error);
}

void PreviewPane::setPrintAction(const QStringList& queues, const QString& current,
                                 std::function<void(const QString&)> print)
{
    printAction_ = std::move(print);
    printers_->clear();
    printers_->addItems(queues);
    // The list is not editable, so a name missing from the queues changes nothing and the first
    // queue stays selected.
    printers_->setCurrentText(current);
    printers_->setToolTip(Tx(kTextPrinter));
    printers_->setVisible(bool(printAction_));
    print_->setVisible(bool(printAction_));
    // With a print action but no queues the button is visible yet disabled; printClicked checks
    // the same conditions because it can also be called directly.
    print_->setEnabled(bool(printAction_) && !queues.isEmpty());
}

void PreviewPane::printClicked()
{
    if (printAction_ && printers_->count() > 0)
        printAction_(printers_->currentText());
}

void PreviewPane::offerSystemPrinters()
{
    // The callback reads doc_ when it runs, so it prints the document shown at that moment, even
    // if setDocument was called after this setup. A successful print passes an empty text, which
    // hides an earlier failure message.
    setPrintAction(PrinterQueues(), DefaultPrinterQueue(), [this](const QString& queue) {
        const PrintOutcome outcome = PrintDocument(doc_, queue, 1);
        showStatus(outcome.ok ? QString() : Tx(kTextPrintFailed).arg(outcome.printer, outcome.reason));
    });
}

void PreviewPane::showStatus(const QString& text)
{
    status_->setText(text);
    status_->setVisible(!text.isEmpty());
}

QPushButton* PreviewPane::button(const QString& objectName) const
{
    // Finds the button by the object name set in the constructor, such as "export" or "print";
    // null when no button has that name.
    return findChild<QPushButton*>(objectName);
}

PreviewWindow::PreviewWindow(const LaidOutDocument& doc, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(Tx(kTextPreviewTitle));
    // Closing hides the window and leaves its lifetime to the creator or parent; PrintOrPreview
    // turns deletion on for the windows it opens itself.
    setAttribute(Qt::WA_DeleteOnClose, false);
    pane_ = new PreviewPane(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pane_);
    pane_->setDocument(doc);
    pane_->offerSystemPrinters();
    // A roll is narrow: a window a little wider than the paper; A4 gets more room.
    resize(doc.kind == PageKind::A4 ? QSize(900, 1000) : QSize(520, 800));
}

}  // namespace tavlo

namespace tavlo {

PrintOutcome PrintOrPreview(const LaidOutDocument& doc, const QString& queue, int copies, QWidget* parent,
                            PreviewWindow** opened)
{
    const PrintOutcome outcome = PrintDocument(doc, queue, copies);
    // Cleared before the outcome is checked, so the caller gets null after a successful print
    // instead of a stale pointer.
    if (opened)
        *opened = nullptr;
    if (outcome.ok)
        return outcome;
    auto* preview = new PreviewWindow(doc, parent);
    preview->setAttribute(Qt::WA_DeleteOnClose, true);
    preview->pane()->showStatus(Tx(kTextPrintFailed).arg(outcome.printer, outcome.reason));
    preview->show();
    if (opened)
        *opened = preview;
    // The failed outcome is returned even though a preview opened; a later print from that window
    // does not change it.
    return outcome;
}

}  // namespace tavlo
