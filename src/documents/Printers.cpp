#include "documents/Printers.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>

namespace tavlo {
namespace {

// The print system's own commands, in the C locale so that their answers can be read; a print
// server named by CUPS_SERVER in the environment is used as they use it.
struct CommandRun {
    bool ran = false;  // started and ended by itself in time
    int exitCode = -1;
    QString out;
    QString err;
};

constexpr int kCommandMs = 30000;

CommandRun RunCommand(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C");
    env.insert("LANG", "C");
    p.setProcessEnvironment(env);
    p.start(program, args);
    CommandRun r;
    if (!p.waitForStarted(kCommandMs)) return r;
    p.closeWriteChannel();
    if (!p.waitForFinished(kCommandMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.ran = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return r;
}

// A name the print system can hold as a queue, and that no command can take for an option.
bool PlausibleQueueName(const QString& name) {
    if (name.isEmpty() || name.size() > 127 || name.startsWith('-')) return false;
    for (QChar c : name) {
        if (c.unicode() <= 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\?'\"#").contains(c))
            return false;
    }
    return true;
}

std::optional<QStringList> ListQueues() {
    CommandRun r = RunCommand("lpstat", {"-e"});
    if (!r.ran) return std::nullopt;
    // With no queue at all lpstat says so on stderr and fails; that is an empty list.
    if (r.exitCode != 0 && !r.err.contains("No destinations", Qt::CaseInsensitive)) return std::nullopt;
    QStringList names;
    for (const QString& line : r.out.split('\n', Qt::SkipEmptyParts)) {
        QString n = line.trimmed();
        if (!n.isEmpty()) names << n;
    }
    return names;
}

enum class QueueState { Ready, Unknown, Stopped, Rejecting, NoAnswer };

struct QueueCheck {
    QueueState state = QueueState::NoAnswer;
    QString detail;  // what the print system said when it did not answer properly
};

QueueCheck CheckQueue(const QString& queue) {
    std::optional<QStringList> names = ListQueues();
    if (!names) return {QueueState::NoAnswer, {}};
    if (!names->contains(queue, Qt::CaseInsensitive)) return {QueueState::Unknown, {}};
    CommandRun r = RunCommand("lpstat", {"-p", queue, "-a", queue});
    if (!r.ran || r.exitCode != 0) return {QueueState::NoAnswer, r.err};
    // "printer Q is idle.  enabled since ..." / "printer Q disabled since ..."
    // "Q accepting requests since ..." / "Q not accepting requests since ..."
    const QString q = QRegularExpression::escape(queue);
    const auto opts = QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption;
    QRegularExpression enabled("^printer " + q + "\\s.*\\benabled since", opts);
    QRegularExpression disabled("^printer " + q + "\\s.*\\bdisabled since", opts);
    QRegularExpression accepting("^" + q + " accepting requests", opts);
    QRegularExpression rejecting("^" + q + " not accepting requests", opts);
    if (disabled.match(r.out).hasMatch()) return {QueueState::Stopped, {}};
    if (rejecting.match(r.out).hasMatch()) return {QueueState::Rejecting, {}};
    if (enabled.match(r.out).hasMatch() && accepting.match(r.out).hasMatch()) return {QueueState::Ready, {}};
    return {QueueState::NoAnswer, r.out.trimmed()};
}

QString ReasonFor(const QueueCheck& c, const QString& queue) {
    switch (c.state) {
    case QueueState::Ready: return {};
    case QueueState::Unknown: return Tx(kTextPrinterNotFound).arg(queue);
    case QueueState::Stopped: return Tx(kTextPrinterStopped).arg(queue);
    case QueueState::Rejecting: return Tx(kTextPrinterRejects).arg(queue);
    case QueueState::NoAnswer: return Tx(kTextPrintSystemSilent).arg(c.detail);
    }
    return {};
}

PrintOutcome Failed(const QString& queue, const QString& reason) { return {false, queue, reason}; }

}  // namespace

QStringList PrinterQueues() { return ListQueues().value_or(QStringList{}); }

QString DefaultPrinterQueue() {
    CommandRun r = RunCommand("lpstat", {"-d"});
    if (!r.ran || r.exitCode != 0) return {};
    // "system default destination: Q" or "no system default destination"
    QRegularExpression re("^system default destination: (\\S+)", QRegularExpression::MultilineOption);
    QRegularExpressionMatch m = re.match(r.out);
    return m.hasMatch() ? m.captured(1) : QString();
}

namespace {

// A printer named by an absolute folder path rather than a queue (print queue names hold no "/").
bool IsFolderPrinter(const QString& name) { return name.startsWith('/'); }

// A folder printer keeps each job as a PDF file of its own, named after the moment it was printed.
PrintOutcome PrintIntoFolder(const QString& folder, int copies, const QPageLayout& layout,
                             const std::function<void(QPagedPaintDevice&)>& paint) {
    if (!QDir().mkpath(folder)) return Failed(folder, Tx(kTextPrinterNotFound).arg(folder));
    const QString stamp = QDateTime::currentDateTime().toString("yyyyMMdd-HHmmss-zzz");
    QString name;
    for (int n = 1; name.isEmpty() || QFileInfo::exists(name); ++n)
        name = QDir(folder).filePath(QStringLiteral("%1-%2%3.pdf").arg(stamp).arg(n).arg(copies > 1 ? QStringLiteral("-x%1").arg(copies) : QString()));
    QSaveFile out(name);
    if (!out.open(QIODevice::WriteOnly)) return Failed(folder, Tx(kTextPrinterNotFound).arg(folder));
    {
        QPdfWriter writer(&out);
        writer.setCreator("Tavlo");
        writer.setTitle("Tavlo");
        if (!writer.setPageLayout(layout)) return Failed(folder, Tx(kTextPrintPagesFailed));
        paint(writer);
    }
    if (!out.commit()) return Failed(folder, Tx(kTextPrintPagesFailed));
    return {true, folder, {}};
}

}  // namespace

PrintOutcome PrintOnQueue(const QString& queue, int copies, const QPageLayout& layout,
                          const std::function<void(QPagedPaintDevice&)>& paint) {
    if (queue.isEmpty()) return Failed(queue, Tx(kTextPrinterNotSet));
    const bool folder = IsFolderPrinter(queue);
    if (!folder && !PlausibleQueueName(queue)) return Failed(queue, Tx(kTextPrinterNotFound).arg(queue));
    // Text needs the font database, which only a GUI application has.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return Failed(queue, Tx(kTextPrintNeedsGui));
    if (!layout.isValid()) return Failed(queue, Tx(kTextPrintPagesFailed));
    if (folder) return PrintIntoFolder(queue, std::max(1, copies), layout, paint);

    // Checked before drawing: nothing is sent to a queue that would hold it.
    QueueCheck before = CheckQueue(queue);
    if (before.state != QueueState::Ready) return Failed(queue, ReasonFor(before, queue));

    QTemporaryFile pdf(QDir(QDir::tempPath()).filePath("tavlo-print-XXXXXX.pdf"));
    if (!pdf.open()) return Failed(queue, Tx(kTextPrintPagesFailed));
    {
        QPdfWriter writer(&pdf);
        writer.setCreator("Tavlo");
        writer.setTitle("Tavlo");
        if (!writer.setPageLayout(layout)) return Failed(queue, Tx(kTextPrintPagesFailed));
        paint(writer);
    }  // the writer finishes the file when it goes
    pdf.flush();
    if (pdf.size() == 0) return Failed(queue, Tx(kTextPrintPagesFailed));

    QStringList args = {"-d", queue, "-n", QString::number(std::max(1, copies)), "-t", "Tavlo"};
    // Without a paper named, the print system fits the pages to the printer's default paper.
    if (layout.pageSize().id() != QPageSize::Custom) args << "-o" << "media=" + layout.pageSize().key();
    CommandRun lp = RunCommand("lp", args << pdf.fileName());
    if (!lp.ran) return Failed(queue, Tx(kTextPrintSystemSilent).arg(QString()));
    // "request id is Q-12 (1 file(s))"
    QRegularExpressionMatch id = QRegularExpression("request id is (\\S+)").match(lp.out);
    if (lp.exitCode != 0 || !id.hasMatch()) {
        QueueCheck now = CheckQueue(queue);
        QString reason = now.state != QueueState::Ready ? ReasonFor(now, queue)
                                                        : Tx(kTextPrintSystemSilent).arg(lp.err);
        return Failed(queue, reason);
    }
    // A queue stopped meanwhile holds the job; it would come out whenever someone starts the
    // queue again, after the caller has already taken it for failed and sent it elsewhere.
    QueueCheck after = CheckQueue(queue);
    if (after.state != QueueState::Ready) {
        RunCommand("cancel", {id.captured(1)});
        return Failed(queue, ReasonFor(after, queue));
    }
    return {true, queue, {}};
}

}  // namespace tavlo
