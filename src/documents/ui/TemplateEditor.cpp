/*
 * A window for editing a template's text beside a live preview filled with sample data. Typing
 * restarts a short timer; when it runs out, refreshPreview parses the text and either lays it out
 * in the preview pane or shows the error and marks its line. That parse also sets valid_, which
 * decides whether save may write the file. Loading a file or the built-in text goes through
 * setText, which refreshes without waiting for the timer.
 */
#include "documents/ui/TemplateEditor.h"

#include "documents/Layout.h"
#include "documents/TemplateStore.h"
#include "documents/ui/PreviewPane.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSplitter>
#include <QTextBlock>
#include <QVBoxLayout>

namespace tavlo {

TemplateEditor::TemplateEditor(const QString& folder, const QString& fileName, const QString& builtInName, QWidget* parent)
    : QWidget(parent, Qt::Window), folder_(folder), fileName_(fileName.trimmed()), builtInName_(builtInName)
{
    setWindowTitle(Tx(kTextTemplateEditorTitle) + QStringLiteral(" - ")
                   + (fileName_.isEmpty() ? Tx(kTextTemplateBuiltIn) : fileName_));
    // Set after the title, which therefore says the template is built in, while saving goes to a
    // file named after it, such as "receipt.tpl".
    if (fileName_.isEmpty())
        fileName_ = builtInName + QStringLiteral(".tpl");

    editor_ = new QPlainTextEdit(this);
    editor_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    editor_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_ = new PreviewPane(this);
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    auto* saveButton = new QPushButton(Tx(kTextSave), this);
    saveButton->setObjectName(QStringLiteral("save"));
    auto* builtInButton = new QPushButton(Tx(kTextTemplateBuiltIn), this);
    builtInButton->setObjectName(QStringLiteral("builtIn"));

    auto* splitter = new QSplitter(this);
    splitter->addWidget(editor_);
    splitter->addWidget(preview_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(builtInButton);
    bottom->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    // The preview follows the typing, redrawn once the typing pauses.
    previewTimer_.setSingleShot(true);
    previewTimer_.setInterval(300);
    connect(&previewTimer_, &QTimer::timeout, this, [this] { refreshPreview(); });
    // Starting a running timer restarts it, so the refresh comes 300 ms after the last change, not
    // after the first.
    connect(editor_, &QPlainTextEdit::textChanged, this, [this] { previewTimer_.start(); });
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    connect(builtInButton, &QPushButton::clicked, this, [this] { loadBuiltIn(); });

    DocumentData sample;
    DocumentDataFromJson(BuiltInSampleData(builtInName), QString(), &sample, nullptr);
    // The sample must be in place before setText below, which lays out the first preview with it.
    sample_ = sample;
    const TemplateChoice choice = ChooseTemplate(folder, fileName, builtInName);
    // A file that does not parse is still opened as it is, so it can be mended.
    QString text = choice.text;
    // After a fallback choice.text holds the built-in template, so the named file is read again
    // here. If it cannot be opened, the built-in text stays in the editor.
    if (choice.fellBack) {
        QFile f(TemplateFilePath(folder, fileName));
        if (f.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(f.readAll());
    }
    setText(text);
    resize(1200, 800);
}

QString TemplateEditor::text() const
{
    return editor_->toPlainText();
}

void TemplateEditor::setText(const QString& text)
{
    editor_->setPlainText(text);
    // Replacing the text emits textChanged, which has just started the timer; the refresh happens
    // right here instead.
    previewTimer_.stop();
    refreshPreview();
}

void TemplateEditor::setSampleData(const DocumentData& data)
{
    sample_ = data;
    refreshPreview();
}

void TemplateEditor::refreshPreview()
{
    previewTimer_.stop();
    TemplateError error;
    const auto tpl = ParseTemplate(text(), &error);
    valid_ = bool(tpl);
    if (!tpl) {
        status_->setText(error.text());
        status_->setStyleSheet(QStringLiteral("color: #b00020;"));
        // Returning here leaves the last valid layout in the preview while the text has an error.
        markErrorLine(error.line);
        return;
    }
    markErrorLine(0);
    status_->setText(Tx(kTextTemplateOk));
    status_->setStyleSheet(QString());
    // Keeps the current page, so editing a template while looking at page 3 does not jump back to
    // page 1.
    preview_->setDocument(LayOut(*tpl, sample_), true);
}

void TemplateEditor::markErrorLine(int line)
{
    QList<QTextEdit::ExtraSelection> marks;
    if (line > 0) {
        QTextEdit::ExtraSelection mark;
        mark.format.setBackground(QColor(255, 220, 220));
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.cursor = QTextCursor(editor_->document()->findBlockByNumber(line - 1));
        marks << mark;
    }
    editor_->setExtraSelections(marks);
}

bool TemplateEditor::save()
{
    // The timer may still be pending after the last keystroke, so valid_ could describe older
    // text; parsing now makes the check apply to what is about to be written.
    refreshPreview();
    if (!valid_)
        return false;
    const QString path = TemplateFilePath(folder_, fileName_);
    QSaveFile f(path);
    const QByteArray bytes = text().toUtf8();
    // The empty path is tested first, so nothing is opened for a refused name. QSaveFile writes to
    // a temporary file and replaces the target on commit, so a failed write leaves the existing
    // template as it was.
    if (path.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        status_->setText(Tx(kTextTemplateNotSaved).arg(path.isEmpty() ? fileName_ : path));
        status_->setStyleSheet(QStringLiteral("color: #b00020;"));
        return false;
    }
    status_->setText(Tx(kTextTemplateSaved).arg(fileName_));
    // Passes the name actually used, which may be the one derived from the built-in template.
    emit saved(fileName_);
    return true;
}

void TemplateEditor::loadBuiltIn()
{
    // Replaces the editor's text; the file on disk stays unchanged until save.
    setText(BuiltInTemplateText(builtInName_));
}

QPushButton* TemplateEditor::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

}  // namespace tavlo
