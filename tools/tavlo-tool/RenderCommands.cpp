// render: fills a template with data from a JSON file and writes it as PDF, XLSX, CSV, HTML or
// text, so support staff can try a template without the program.
#include "ExitCodes.h"
#include "ToolCommand.h"

#include "documents/DocumentData.h"
#include "documents/DocumentPrint.h"
#include "documents/Export.h"
#include "documents/Layout.h"
#include "documents/TemplateStore.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

using namespace tavlo;
using namespace tavlo::tool;

void Err(const QString& text)
{
    std::fprintf(stderr, "tavlo-tool render: %s\n", text.toLocal8Bit().constData());
}

// Arguments are recognised by position: template, data, output option, target. They are all
// checked before a file is opened, so a usage error has no side effects.
int Render(const QStringList& args)
{
    const bool toPrinter = args.size() >= 3 && args[2] == QLatin1String("--printer");
    int copies = 1;
    // Six arguments are accepted only in the form TEMPLATE DATA --printer NAME --copies N. Every
    // other call must have exactly four, so --copies without a number, or after --pdf OUT, ends in
    // the usage message.
    if (toPrinter && args.size() == 6 && args[4] == QLatin1String("--copies")) {
        bool ok = false;
        copies = args[5].toInt(&ok);
        if (!ok || copies < 1 || copies > 99) {
            Err(QStringLiteral("--copies takes 1 to 99"));
            return kExitUsage;
        }
    } else if (args.size() != 4) {
        Err(QStringLiteral("usage: render TEMPLATE DATA.json --pdf OUT | --printer NAME [--copies N] | --xlsx OUT | "
                           "--csv OUT | --html OUT | --text OUT"));
        return kExitUsage;
    }
    const QString option = args[2];
    // A file path for the export options, but the printer's name for --printer.
    const QString out = args[3];
    struct Output {
        const char* option;
        ExportFormat format;
    };
    static const Output kOutputs[] = {{"--pdf", ExportFormat::Pdf},   {"--xlsx", ExportFormat::Xlsx},
                                      {"--csv", ExportFormat::Csv},   {"--html", ExportFormat::Html},
                                      {"--text", ExportFormat::Text}};
    // Stays empty for --printer, which is not in the table. Past the next check, an empty format
    // therefore means that the document goes to a printer.
    std::optional<ExportFormat> format;
    for (const Output& o : kOutputs)
        if (option == QLatin1String(o.option))
            format = o.format;
    if (!format && !toPrinter) {
        Err(QStringLiteral("unknown output option %1").arg(option));
        return kExitUsage;
    }

    // A template file, or the name of a built-in template ("receipt", "kitchen", ...).
    QString text;
    QFile tplFile(args[0]);
    // A file is tried first, so a file called "receipt" in the current folder takes precedence
    // over the built-in template of that name.
    if (tplFile.open(QIODevice::ReadOnly)) {
        text = QString::fromUtf8(tplFile.readAll());
    } else {
        text = BuiltInTemplateText(args[0]);
        // Neither a file nor a built-in name: the message gives the reason the file did not open
        // and lists the names that would have worked.
        if (text.isEmpty()) {
            Err(QStringLiteral("%1: %2 (built-in templates: %3)")
                    .arg(args[0], tplFile.errorString(), BuiltInTemplateNames().join(QStringLiteral(", "))));
            return kExitBadInput;
        }
    }
    TemplateError error;
    const auto tpl = ParseTemplate(text, &error);
    if (!tpl) {
        Err(QStringLiteral("%1: %2").arg(args[0], error.text()));
        return kExitBadInput;
    }

    QFile dataFile(args[1]);
    if (!dataFile.open(QIODevice::ReadOnly)) {
        Err(QStringLiteral("%1: %2").arg(args[1], dataFile.errorString()));
        return kExitBadInput;
    }
    DocumentData data;
    QString problem;
    // The data file's folder is passed along because the bytes alone do not tell where they came
    // from.
    if (!DocumentDataFromJson(dataFile.readAll(), QFileInfo(args[1]).absolutePath(), &data, &problem)) {
        Err(QStringLiteral("%1: %2").arg(args[1], problem));
        return kExitBadInput;
    }

    // Printing and every export format start from this one layout, so a change in LayOut affects
    // them all.
    const LaidOutDocument doc = LayOut(*tpl, data);
    if (toPrinter) {
        const PrintOutcome outcome = PrintDocument(doc, out, copies);
        if (!outcome.ok) {
            // The printer name comes from the outcome, not from the command line, and the wording
            // from the program's own text table.
            Err(Tx(kTextPrintFailed).arg(outcome.printer, outcome.reason));
            return kExitPrintFailed;
        }
        return kExitOk;
    }
    // The format has a value here, because the printer case has returned and an unknown option was
    // refused earlier.
    if (!ExportDocument(doc, *format, out, &problem)) {
        Err(QStringLiteral("%1: %2").arg(out, problem));
        return kExitWriteFailed;
    }
    return kExitOk;
}

ToolCommand render("render",
                   "render TEMPLATE DATA.json --pdf|--xlsx|--csv|--html|--text OUT | --printer NAME [--copies N]\n"
                   "                               fill a template file (or a built-in one by name) with the data",
                   Render, true);

}  // namespace
