#pragma once
// Rendering a template to PDF and reading the text back with pdftotext, as a reader would.

#include "documents/DocumentData.h"
#include "documents/Layout.h"
#include "documents/Render.h"
#include "documents/Template.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavlo::test {

inline Template MustParse(const QString& text)
{
    TemplateError err;
    auto tpl = ParseTemplate(text, &err);
    EXPECT_TRUE(tpl) << err.text().toStdString();
    return tpl.value_or(Template{});
}

// pdftotext of the file, -layout keeps a row's cells on one line. Page breaks show as '\f'.
inline QString PdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path,
                                          QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Number of pages pdftotext sees.
inline int PdfPages(const QString& text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char('\f')) || t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.count(QLatin1Char('\f')) + 1;
}

inline QString RenderedText(const QString& tplText, const DocumentData& data, LaidOutDocument* laid = nullptr)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    const LaidOutDocument doc = LayOut(MustParse(tplText), data);
    if (laid)
        *laid = doc;
    QString error;
    EXPECT_TRUE(WritePdf(doc, path, &error)) << error.toStdString();
    return PdfText(path);
}

inline DataSet Lines(int n, const QString& prefix = QStringLiteral("Блюдо"))
{
    DataSet set;
    set.fields = {QStringLiteral("nam_bludo"), QStringLiteral("kol_bludo")};
    for (int i = 0; i < n; ++i)
        set.addRow({prefix + QLatin1Char(' ') + QString::number(i + 1), QString::number(i + 1)});
    return set;
}

}  // namespace tavlo::test
