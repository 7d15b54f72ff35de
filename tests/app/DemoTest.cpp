// The demo cafe: made once into a fresh folder, opened by the program as a newcomer would (the
// welcome page with the passwords, a tap, the hall with the evening's orders), and started again
// on the same folder without being made twice.
#include "app/Demo.h"
#include "app/WorkstationSteps.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "model/Catalogue.h"
#include "platform/Prompts.h"
#include "support/Screenshots.h"
#include "support/ToolRun.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

QByteArray FileHash(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// The open orders of the hall: table index, slot index.
std::vector<std::pair<int, int>> OpenOrders(const Workstation& ws)
{
    std::vector<std::pair<int, int>> open;
    for (int t = 0; t < kTableCount; ++t)
        for (int s = 0; s < kSlotCount; ++s)
            if (!ws.hall[t].PLStol[s].PLStol.empty())
                open.emplace_back(t, s);
    return open;
}

TEST(Demo, ANewcomerSeesAWorkingCafe)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("cafe"));
    const DemoResult made = MakeDemoRestaurant(home, {});
    ASSERT_TRUE(made.ok) << made.error.toStdString();
    // No print queue with PDF in its name: the tickets and bills are files in the folder.
    EXPECT_EQ(made.printer, QDir(home).filePath(QStringLiteral("printed")));
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral(".making")));
    // A folder with its files is never made again.
    const QByteArray settingsBefore = FileHash(QDir(home).filePath(QStringLiteral("Posl.tv9")));
    EXPECT_FALSE(MakeDemoRestaurant(home, {}).ok);
    EXPECT_EQ(FileHash(QDir(home).filePath(QStringLiteral("Posl.tv9"))), settingsBefore);

    ScriptedPrompter prompter;
    Clock clock;
    MainWindow w(std::make_unique<Workstation>(home + QLatin1Char('/'), prompter, clock), std::make_unique<WorkstationSteps>());
    Workstation& ws = w.workstation();
    w.resize(1024, 768);
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(prompter.texts().isEmpty()) << prompter.texts().join(u'\n').toStdString();

    // The menu: six types, fifty dishes with prices, portions and a photo each; two stations.
    ASSERT_EQ(ws.refs.AListTip.size(), 6u);
    int dishes = 0;
    for (const AListTip& t : ws.refs.AListTip) {
        for (const AListBl& d : t.Bludi) {
            ++dishes;
            EXPECT_GT(d.Cena, 0) << d.Naim_Bl.toStdString();
            EXPECT_GT(d.Porciy, 0) << d.Naim_Bl.toStdString();
            EXPECT_FALSE(QImage(QDir(ws.photoFolder()).filePath(d.Foto)).isNull()) << d.Foto.toStdString();
            EXPECT_TRUE(d.OtvKuh == 1 || d.OtvKuh == 2) << d.Naim_Bl.toStdString();
        }
    }
    EXPECT_EQ(dishes, 50);
    EXPECT_GE(ws.refs.AListModif.size(), 6u);
    ASSERT_EQ(ws.refs.AListKuh.size(), 2u);
    for (const AListKuh& k : ws.refs.AListKuh)
        EXPECT_EQ(k.Printr, made.printer);
    ASSERT_EQ(ws.refs.AListOB.size(), 5u);

    // The welcome page says the passwords the newcomer needs.
    auto* note = w.findChild<QLabel*>(QStringLiteral("WelcomeNote"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    for (const char* needed : {"администратор 1111", "закрытие кассы 2222", "настройки 3333"})
        EXPECT_TRUE(note->text().contains(QString::fromUtf8(needed))) << needed;
    for (const AListOB& m : ws.refs.AListOB)
        EXPECT_TRUE(note->text().contains(m.Naim_OB + QLatin1Char(' ') + m.Parol)) << m.Naim_OB.toStdString();
    SaveScreenshot(&w, QStringLiteral("demo-welcome-1024x768"));
    w.resize(1920, 1080);
    QApplication::processEvents();
    SaveScreenshot(&w, QStringLiteral("demo-welcome-1920x1080"));
    w.resize(1024, 768);
    QApplication::processEvents();

    // The back office is behind passwords, so the tap asks for one: without it the page stays;
    // a waiter's own opens the hall with the orders taken this evening.
    QTest::mouseClick(note, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(w.currentPage(), Page::Welcome);
    prompter.queuePassword(QStringLiteral("1101"));
    QTest::mouseClick(note, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(w.currentPage(), Page::Waiter);
    ASSERT_EQ(ws.WorkMode, WorkModeId::Waiter);
    const auto open = OpenOrders(ws);
    EXPECT_EQ(open, (std::vector<std::pair<int, int>>{{1, 0}, {7, 0}, {10, 0}, {12, 0}, {12, 1}, {16, 0}, {21, 0}}));
    // Table 2's bill is printed; table 11's order has not gone to the kitchen; the rest have.
    EXPECT_TRUE(ws.hall[1].PLStol[0].BPChek);
    for (const auto& [t, s] : open) {
        for (const AListStolB& line : ws.hall[t].PLStol[s].PLStol)
            EXPECT_EQ(line.BilPet, t == 10 ? 0 : line.Kol) << "table " << t + 1 << " " << line.Naim.toStdString();
    }
    EXPECT_EQ(ws.hall[7].PLStol[0].PLStol[0].PrimK, QStringLiteral("Хорошо прожарить"));

    // A day of history closed by the cashier, and today's two paid bills still in the till.
    ASSERT_EQ(ws.history.dayCloses.size(), 1u);
    const AListZDen& close = ws.history.dayCloses[0];
    EXPECT_EQ(close.Chekov, 14);
    EXPECT_EQ(close.Zakril, QStringLiteral("Вера Кузнецова"));
    double closedSum = 0;
    int billsBeforeClose = 0;
    for (const auto& bill : ws.history.history) {
        if (bill.Dat < close.VremZkr) {
            closedSum += bill.Sum_Itg;
            ++billsBeforeClose;
        }
    }
    EXPECT_EQ(billsBeforeClose, 14);
    EXPECT_NEAR(closedSum, close.Summa, 0.005);
    EXPECT_EQ(ws.cashJournal.size(), 2u);
    // What was printed is in the folder, one PDF a job: every bill and the tickets of each send.
    const QStringList printed = QDir(made.printer).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    EXPECT_GE(printed.size(), 14 + 3 + 14 + 7);
    for (const QString& f : printed) {
        QFile pdf(QDir(made.printer).filePath(f));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << f.toStdString();
    }

    // The waiter taps table 8: its order is on the screen.
    TableButton* table8 = w.waiterPage()->tableGrid()->button(7);
    ASSERT_NE(table8, nullptr);
    QTest::mouseClick(table8, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(ws.CurrentTable, 7);
    QStringList shown;
    for (int i = 0; i < w.waiterPage()->orderList()->topLevelItemCount(); ++i)
        shown << w.waiterPage()->orderList()->topLevelItem(i)->text(0) + u'|' + w.waiterPage()->orderList()->topLevelItem(i)->text(1);
    for (const AListStolB& line : ws.hall[7].PLStol[0].PLStol)
        EXPECT_TRUE(shown.join(u'\n').contains(line.Naim)) << shown.join(u'\n').toStdString();
    SaveScreenshot(&w, QStringLiteral("demo-hall-1024x768"));
    w.resize(1920, 1080);
    QApplication::processEvents();
    SaveScreenshot(&w, QStringLiteral("demo-hall-1920x1080"));
}

// "tavlo --demo": made on the first start, the same folder taken as it is on the next, a real
// program folder never overwritten.
TEST(Demo, TheProgramMakesItOnceAndStartsOnItAgain)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(QStringLiteral("demo"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QStringList args{QStringLiteral("--demo"), QStringLiteral("--home"), home, QStringLiteral("--no-dialogs"),
                           QStringLiteral("--quit-after"), QStringLiteral("200")};
    // A start killed while it made the demo left its half-made copy beside the folder.
    ASSERT_TRUE(QDir().mkpath(home + QStringLiteral(".making/foto")));
    const ToolRun first = RunProgram(args, {}, env);
    ASSERT_TRUE(first.finished && first.normalExit) << first.err.constData();
    ASSERT_EQ(first.exitCode, 0) << first.err.constData();
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral(".making")));
    const QString hall = QDir(home).filePath(QStringLiteral("Stol.tv9"));
    const QByteArray photos = FileHash(QDir(home).filePath(QStringLiteral("foto/demo_3.png")));
    ASSERT_FALSE(photos.isEmpty());
    const qsizetype printedAfterFirst = QDir(QDir(home).filePath(QStringLiteral("printed"))).entryList(QDir::Files).size();

    const ToolRun second = RunProgram(args, {}, env);
    ASSERT_TRUE(second.finished && second.normalExit) << second.err.constData();
    EXPECT_EQ(second.exitCode, 0) << second.err.constData();
    // Nothing was played again: no new tickets, the same photos, the orders still there.
    EXPECT_EQ(QDir(QDir(home).filePath(QStringLiteral("printed"))).entryList(QDir::Files).size(), printedAfterFirst);
    EXPECT_EQ(FileHash(QDir(home).filePath(QStringLiteral("foto/demo_3.png"))), photos);
    const ToolRun dump = RunTool({QStringLiteral("dump"), QStringLiteral("hall"), hall});
    EXPECT_EQ(dump.exitCode, 0);
    EXPECT_TRUE(dump.out.contains("Хорошо прожарить")) << "the open orders survived the restart";

    // A folder of a real restaurant (its own settings file) is opened as it is, never replaced.
    const QString real = dir.filePath(QStringLiteral("real"));
    ASSERT_TRUE(QDir().mkpath(real));
    const ToolRun plain = RunProgram({QStringLiteral("--home"), real, QStringLiteral("--no-dialogs"), QStringLiteral("--quit-after"),
                                      QStringLiteral("100")},
                                     {}, env);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.constData();
    const QByteArray realSettings = FileHash(QDir(real).filePath(QStringLiteral("Posl.tv9")));
    ASSERT_FALSE(realSettings.isEmpty());
    QStringList onReal = args;
    onReal[2] = real;
    const ToolRun demoOnReal = RunProgram(onReal, {}, env);
    EXPECT_EQ(demoOnReal.exitCode, 0) << demoOnReal.err.constData();
    EXPECT_FALSE(QFileInfo::exists(QDir(real).filePath(QStringLiteral("welcome.txt"))));
    EXPECT_FALSE(QFileInfo::exists(QDir(real).filePath(QStringLiteral("printed"))));
}

}  // namespace
