#pragma once
// The editor behind the "Дизайнер …" buttons: the template's text on the left, a live preview
// over the document's sample data on the right, saved as a file beside the program.

#include "documents/DocumentData.h"
#include "documents/Template.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavlo {

class PreviewPane;

class TemplateEditor : public QWidget {
    Q_OBJECT
public:
    // Edits the template `fileName` of `folder` (the program folder), or, when that file is
    // missing or unreadable, starts from the built-in template `builtInName`. An empty file
    // name saves as "<builtInName>.tpl".
    TemplateEditor(const QString& folder, const QString& fileName, const QString& builtInName, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    void setSampleData(const DocumentData& data);

    // Parses the text and, when it is good, shows it over the sample data; a broken text keeps
    // the last good preview and names the faulty line. Runs by itself shortly after each edit.
    void refreshPreview();
    bool templateValid() const { return valid_; }

    // Writes the text to the file; a broken template is not saved. The bare file name saved.
    bool save();
    QString fileName() const { return fileName_; }
    void loadBuiltIn();

    QPlainTextEdit* editor() const { return editor_; }
    PreviewPane* preview() const { return preview_; }
    QLabel* status() const { return status_; }
    QPushButton* button(const QString& objectName) const;
    QTimer& previewTimer() { return previewTimer_; }

signals:
    // A template was saved under this bare file name: the setting may now name it.
    void saved(const QString& fileName);

private:
    void markErrorLine(int line);

    QString folder_;
    QString fileName_;
    QString builtInName_;
    DocumentData sample_;
    bool valid_ = false;
    QPlainTextEdit* editor_ = nullptr;
    PreviewPane* preview_ = nullptr;
    QLabel* status_ = nullptr;
    QTimer previewTimer_;
};

}  // namespace tavlo
