/*
 * Converts PDFs that appear in a folder to text and polls until enough of them hold a tag. The
 * constructor records the names already there, so the object must exist before the printing it is
 * to observe. Converted texts stay cached, so later waits can look for other tags in the same
 * papers.
 */
#include "support/PrintedPapers.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

namespace tavlo::test {

namespace {

QStringList Pdfs(const QString& folder)
{
    // Oldest first; the queue renames a paper into place only when it is whole.
    return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Time | QDir::Reversed);
}

}  // namespace

QString PdfText(const QString& file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pdftotext"),
            {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

PrintedPapers::PrintedPapers(QString folder) : folder_(std::move(folder))
{
    const QStringList names = Pdfs(folder_);
    before_ = QSet<QString>(names.begin(), names.end());
}

QStringList PrintedPapers::waitFor(const QString& tag, int count, int timeoutMs)
{
    QStringList found;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString& name : Pdfs(folder_)) {
                if (before_.contains(name) || text_.contains(name))
                    continue;
                // Stored even when the conversion gave no text, so such a paper is not converted
                // again on the next poll.
                text_.insert(name, PdfText(QDir(folder_).filePath(name)));
                order_ << name;
            }
            // Rebuilt from the whole cache on each poll, so nothing is counted twice.
            found.clear();
            for (const QString& name : order_) {
                if (text_.value(name).contains(tag))
                    found << text_.value(name);
            }
            return found.size() >= count;
        },
        timeoutMs);
    return found;
}

}  // namespace tavlo::test
