// Papers on the test print server (scripts/printer-up), read back from the PDFs the queue wrote:
// the slip of a cash deposit names the establishment, the movement and its amount; while the
// simulators stand in for the registrar and the card terminal, the receipt, the slip and the day
// close's report say so, so that nobody takes them for fiscal papers. Skipped without the print
// server.

#include "app/CashDesk.h"
#include "app/DayCloseDesk.h"
#include "app/DeviceDesk.h"
#include "app/PayDesk.h"
#include "cash/DayCloseReport.h"
#include "i18n/TextIds.h"
#include "app/WorkstationSteps.h"
#include "i18n/Texts.h"
#include "support/PrintedPapers.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

using S = SettingId;

TEST(CashSlipPrint, DepositSlipReadsBack)
{
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    const QString out = qEnvironmentVariable("TAVLO_TEST_PRINTER_OUT");
    if (queue.isEmpty() || out.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    SetActiveTexts(TextTable::Russian());
    // Every run prints its own establishment name, so its slip is told apart from other tests' pages.
    const QString tag = QStringLiteral("Касса") + QUuid::createUuid().toString(QUuid::Id128).left(6);
    test::PrintedPapers printed(out);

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

    const QStringList papers = printed.waitFor(tag, 1);
    ASSERT_FALSE(papers.isEmpty()) << "no slip came out of " << queue.toStdString();
    const QString slip = papers.back();
    // The caption wraps in its column on the 80 mm roll.
    EXPECT_TRUE(slip.contains(QStringLiteral("Внесение денег в"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("512"))) << slip.toStdString();
    EXPECT_TRUE(slip.contains(QStringLiteral("Администратор"))) << slip.toStdString();
}

// The words of a text, whatever the lines it was broken into.
QString Words(const QString& text) { return text.simplified(); }

TEST(CashSlipPrint, TrainingPapersSayNothingFiscalHappened)
{
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    const QString out = qEnvironmentVariable("TAVLO_TEST_PRINTER_OUT");
    if (queue.isEmpty() || out.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    SetActiveTexts(TextTable::Russian());
    const QString tag = QStringLiteral("Учёба") + QUuid::createUuid().toString(QUuid::Id128).left(6);
    test::PrintedPapers printed(out);

    QTemporaryDir home;
    ScriptedPrompter prompter;
    Clock clock;
    WorkstationSteps steps;
    Workstation ws(home.path() + QLatin1Char('/'), prompter, clock);
    Settings& s = ws.settings;
    s.setFlag(S::Pok_Predupr, false);
    s.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
    s.setFlag(S::CheckBox_COb, true);
    s.setFlag(S::CheckBox_COb2, false);
    s.setText(S::Button_PrinterOb, queue);
    s.setInteger(S::SpinEdit_KolCopChek, 1);
    s.setFlag(S::CheckBox_ChekOplatZal, true);
    s.setText(S::Edit_Name_Zavd, tag);
    // The card terminal only: the deposit has no registrar to go to and prints its slip.
    s.setFlag(S::CheckBox_IspSposOpl, true);
    s.setFlag(S::Check_IspPayCARD, true);
    OpenWorkstationDevices(ws);
    ASSERT_TRUE(ws.devices.terminal && ws.devices.training);
    CashHost host{steps, [](bool, const QString&, const QString&, const QString&) { return std::optional<QString>(QStringLiteral("300")); },
                  {}, {}};
    ASSERT_EQ(Deposit(ws, host).outcome, CashMoveOutcome::Recorded);

    // Now the registrar too: the payment's receipt carries both marks.
    s.setFlag(S::Check_IspFisReg, true);
    ReopenWorkstationDevicesIfChanged(ws);
    ASSERT_TRUE(ws.devices.registrar);
    AListStol& order = ws.hall[4].PLStol[0];
    AListStolB line;
    line.Naim = line.Naim_nBl = QStringLiteral("Борщ");
    line.Kol = 2;
    line.Cena = 150;
    order.PLStol = {line};
    order.NChek = 7;
    PayHooks pay;
    pay.choose = [](const PaymentDraft& d, const std::optional<PaymentChoice>&) -> std::optional<PaymentChoice> {
        return PaymentChoice{*SettleTender(d.amountToPay, d.amountToPay, std::nullopt, 1), true, QString()};
    };
    ASSERT_EQ(PayOrder(ws, 4, 0, {}, steps, pay).outcome, PayOutcome::Paid) << prompter.texts().join('|').toStdString();

    // The day close's report on the report printer.
    s.setText(S::Value_OtchPrinter, queue);
    s.setFlag(S::Check_NapomPerdZD, false);
    DayCloseHooks close;
    QTemporaryDir docs;
    close.sheetPlace = {docs.filePath(QStringLiteral("Documents")), docs.filePath(QStringLiteral("Desktop"))};
    close.dialog = [](std::int32_t day, const DayCloseCheck&) { return std::optional<DayCloseChoice>({QStringLiteral("Анна"), day, 1}); };
    TemplateReportRenderer renderer(ws.programFolder(), QString(), {});
    close.renderer = &renderer;
    prompter.queueAnswer(Answer::Yes);
    const DayCloseResult closed = CloseDay(ws, steps, close);
    ASSERT_EQ(closed.outcome, DayCloseOutcome::Closed);
    EXPECT_TRUE(closed.reportPrinted);

    const QStringList papers = printed.waitFor(tag, 3);
    ASSERT_EQ(papers.size(), 3) << papers.join(QStringLiteral("\n----\n")).toStdString();
    const QString registrarMark = Tx(kTextTrainingRegistrar);
    const QString terminalMark = Tx(kTextTrainingTerminal);
    for (const QString& paper : papers) {
        const QString words = Words(paper);
        EXPECT_TRUE(words.contains(terminalMark)) << paper.toStdString();
        if (words.contains(QStringLiteral("Внесение денег")))
            EXPECT_FALSE(words.contains(registrarMark)) << "no registrar then: " << paper.toStdString();
        else
            EXPECT_TRUE(words.contains(registrarMark)) << paper.toStdString();
    }
    EXPECT_TRUE(Words(papers.join(' ')).contains(QStringLiteral("Системный балансовый отчёт")));
    EXPECT_TRUE(Words(papers.join(' ')).contains(Tx(kTextBillNumber)));
}

}  // namespace

