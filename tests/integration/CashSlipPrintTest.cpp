// The slip of a cash deposit on the test print server (scripts/printer-up): read back from the PDF
// the queue wrote, it names the establishment, the movement and its amount. Skipped without the
// print server.

#include "app/CashDesk.h"
#include "app/WorkstationSteps.h"
#include "i18n/Texts.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

QString PdfText(const QString& file)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), file,
                                          QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(CashSlipPrint, DepositSlipReadsBack)
{
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    const QString out = qEnvironmentVariable("TAVLO_TEST_PRINTER_OUT");
    if (queue.isEmpty() || out.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    SetActiveTexts(TextTable::Russian());
    // Every run prints its own establishment name, so its slip is told apart from other tests' pages.
    const QString tag = QStringLiteral("Касса") + QUuid::createUuid().toString(QUuid::Id128).left(6);

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    WorkstationSteps steps;
    Workstation ws(home.path() + QLatin1Char('/'), prompter, clock);
    ws.settings.setFlag(S::Pok_Predupr, false);
    ws.settings.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
    ws.settings.setFlag(S::CheckBox_COb, true);
    ws.settings.setFlag(S::CheckBox_COb2, false);
    ws.settings.setText(S::Button_PrinterOb, queue);
    ws.settings.setInteger(S::SpinEdit_KolCopChek, 1);
    ws.settings.setText(S::Edit_Name_Zavd, tag);
    CashHost host{steps, [](bool, const QString&, const QString&, const QString&) { return std::optional<QString>(QStringLiteral("512")); },
                  {}, {}};
    ASSERT_EQ(Deposit(ws, host).outcome, CashMoveOutcome::Recorded);
    EXPECT_TRUE(prompter.asked().empty()) << prompter.texts().join(QLatin1Char('|')).toStdString();

    QString slip;
    (void)QTest::qWaitFor(
        [&] {
            for (const QString& name : QDir(out).entryList({QStringLiteral("*.pdf")}, QDir::Files)) {
                const QString text = PdfText(QDir(out).filePath(name));
                if (text.contains(tag))
                    slip = text;
            }
            return !slip.isEmpty();
        },
        120000);
    ASSERT_FALSE(slip.isEmpty()) << "no slip came out of " << queue.toStdString();
    // The caption wraps in its column on the 80 mm roll.
    EXPECT_TRUE(slip.contains(QStringLiteral("Внесение денег в"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("512"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Администратор"))) << slip.toStdString();
}

}  // namespace
