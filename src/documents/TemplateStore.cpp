/*
 * Supplies template text and parsed templates from two places: the program's compiled-in resources
 * and a named file in a folder. ChooseTemplate ties them together: it resolves the file name
 * through TemplateFilePath, reads and parses the file, and falls through to the built-in template
 * when a step fails. The result carries the text and its source along with the parsed template.
 */
#include "documents/TemplateStore.h"

#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFile>

namespace tavlo {

namespace {

QByteArray ReadResource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

QStringList BuiltInTemplateNames()
{
    QStringList names;
    // Dropping four characters removes the ".tpl" suffix, so "receipt.tpl" is listed as "receipt",
    // the form BuiltInTemplateText takes.
    for (const QString& f : QDir(QStringLiteral(":/templates")).entryList({QStringLiteral("*.tpl")}, QDir::Files, QDir::Name))
        names << f.chopped(4);
    return names;
}

QString BuiltInTemplateText(const QString& name)
{
    // A slash would let the name reach a resource outside the templates folder, so such a name
    // yields empty text.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return QString::fromUtf8(ReadResource(QStringLiteral(":/templates/%1.tpl").arg(name)));
}

QByteArray BuiltInSampleData(const QString& name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return {};
    return ReadResource(QStringLiteral(":/templates/%1.json").arg(name));
}

QString TemplateFilePath(const QString& folder, const QString& fileName)
{
    QString dir = folder;
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return FileInFolder(dir, fileName.trimmed());
}

TemplateChoice ChooseTemplate(const QString& folder, const QString& fileName, const QString& builtInName)
{
    TemplateChoice choice;
    if (!fileName.trimmed().isEmpty()) {
        const QString path = TemplateFilePath(folder, fileName);
        QFile f(path);
        // An empty path means the name was refused, so there is no system error to report and the
        // name itself becomes the problem.
        if (path.isEmpty()) {
            choice.problem = fileName;
        } else if (!f.open(QIODevice::ReadOnly)) {
            choice.problem = f.errorString();
        } else {
            const QString text = QString::fromUtf8(f.readAll());
            TemplateError err;
            if (auto tpl = ParseTemplate(text, &err)) {
                choice.tpl = std::move(*tpl);
                choice.text = text;
                choice.source = path;
                return choice;
            }
            choice.problem = err.text();
        }
        choice.fellBack = true;
    }
    // Reached with no file named or after a failed one; fellBack and problem tell the two apart.
    choice.source = QStringLiteral(":/templates/%1.tpl").arg(builtInName);
    choice.text = BuiltInTemplateText(builtInName);
    TemplateError err;
    if (auto tpl = ParseTemplate(choice.text, &err))
        choice.tpl = std::move(*tpl);
    return choice;
}

}  // namespace tavlo
