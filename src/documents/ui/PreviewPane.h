#pragma once
// A filled document on screen: one page at a time, paging, zoom, export; printing is offered
// when the window that holds the pane gives a way to print.

#include "documents/Layout.h"
#include "documents/Printers.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace tavlo {

class PreviewPane : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPane(QWidget* parent = nullptr);

    // Shows the document from its first page (the same page when `keepPage` and it still exists).
    void setDocument(const LaidOutDocument& doc, bool keepPage = false);
    const LaidOutDocument& document() const { return doc_; }

    int page() const { return page_; }
    int pageCount() const { return static_cast<int>(doc_.pages.size()); }
    void setPage(int page);
    void nextPage() { setPage(page_ + 1); }
    void previousPage() { setPage(page_ - 1); }

    // 1.0 is the paper's real size on a 96 dpi screen.
    double zoom() const { return zoom_; }
    void setZoom(double zoom);

    // Writes the document in the format the file's extension names. False with `error` set.
    bool exportTo(const QString& path, QString* error);
    // The export button: asks for a file, then exportTo; a failure is shown.
    void exportClicked();

    // How the print button prints: the queue chosen in the pane's printer list. Without it the
    // print button and the list are hidden.
    void setPrintAction(const QStringList& queues, const QString& current,
                        std::function<void(const QString& queue)> print);
    void printClicked();
    // Offers the print system's queues, the default one chosen; a failed print is shown in the
    // pane's status line with the printer and the reason.
    void offerSystemPrinters();
    QLabel* statusLabel() const { return status_; }
    void showStatus(const QString& text);

    QLabel* pageLabel() const { return pageLabel_; }
    QLabel* pageView() const { return view_; }
    QPushButton* button(const QString& objectName) const;
    QComboBox* zoomBox() const { return zoomBox_; }
    QComboBox* printerBox() const { return printers_; }

private:
    void redraw();

    LaidOutDocument doc_;
    int page_ = 0;
    double zoom_ = 1.0;
    QLabel* pageLabel_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* view_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QComboBox* printers_ = nullptr;
    QPushButton* prev_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* print_ = nullptr;
    std::function<void(const QString&)> printAction_;
};

// The preview window: a pane in a window of its own, printing on the system's queues.
class PreviewWindow : public QWidget {
    Q_OBJECT
public:
    explicit PreviewWindow(const LaidOutDocument& doc, QWidget* parent = nullptr);
    PreviewPane* pane() const { return pane_; }

private:
    PreviewPane* pane_ = nullptr;
};

// Prints the document on `queue`; when that fails, opens the preview (which deletes itself on
// close) showing the printer and the reason, so the document can still be printed elsewhere or
// exported. `opened` receives the preview when one was opened.
PrintOutcome PrintOrPreview(const LaidOutDocument& doc, const QString& queue, int copies, QWidget* parent,
                            PreviewWindow** opened = nullptr);

}  // namespace tavlo
