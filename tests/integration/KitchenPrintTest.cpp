// Kitchen tickets on the test print server (scripts/printer-up): the ticket read back from the PDF
// the queue wrote names the station, the dishes, quantities, modifiers and notes; a stopped printer
// leaves the lines unsent, names the printer to the waiter, and the next dispatch prints them.
// Skipped without the print server.

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "kitchen/KitchenDispatch.h"
#include "support/PrintedPapers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTest>
#include <QUuid>
#include <gtest/gtest.h>
#include <optional>

namespace tavlo {
namespace {

using S = SettingId;

// Returns standard output followed by standard error, so a caller expecting an empty answer also
// notices a tool that complained. LC_ALL=C keeps the messages in one language whatever the
// machine's locale. The exit code is not looked at, and the wait ends after 60 seconds.
QString RunTool(const QString& program, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// Keeps the code and text of each entry in the order written, so a test can check the last one;
// the other arguments are dropped.
class RecordingLog final : public OperationLogSink {
public:
    void Write(int code, bool, double, const QString& text, const QString&) override { entries.push_back({code, text}); }
    std::vector<std::pair<int, QString>> entries;
};

// The hall, settings and log live in the fixture, not in the dispatch, so a second Dispatch() in
// one test sees what the first marked as sent.
class KitchenPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip returns from here before papers_ and hall_ are made. TearDown still runs then,
        // and does nothing because ownQueue_ is empty.
        queue_ = qEnvironmentVariable("TAVLO_TEST_PRINTER");
        out_ = qEnvironmentVariable("TAVLO_TEST_PRINTER_OUT");
        if (queue_.isEmpty() || out_.isEmpty())
            GTEST_SKIP() << "no test print queue (scripts/printer-up)";
        // Every run prints its own dish names, so its tickets are told apart from other tests'.
        tag_ = QUuid::createUuid().toString(QUuid::Id128).left(6);
        papers_.emplace(out_);
        // Everything optional starts switched off, so each test gets only the tickets whose flags
        // it turns on itself.
        for (S f : {S::CheckBox_CK, S::CheckBox_CB, S::CheckBox_CO, S::CheckBox_CKs, S::CheckBox_CK2, S::CheckBox_CB2,
                    S::CheckBox_CO2, S::CheckBox_CKs2, S::CheckBox_PecPSZ, S::Panel_IspDanBO, S::CheckBox_Klient,
                    S::IspolZvuk})
            settings_.setFlag(f, false);
        settings_.setInteger(S::SpinEdit_KolCopChek, 1);
        settings_.setInteger(S::SpinEdit_PausMChek, 0);
        settings_.setText(S::Edit_Name_Zavd, QStringLiteral("Кафе"));
        hall_ = std::make_unique<Hall>();
        ResetHall(*hall_);
    }

    // A queue of its own that this test stops: the shared queues stay as other tests need them.
    QString OwnStoppedQueue()
    {
        const QString name = QStringLiteral("TavloKitchen") + tag_;
        // The PPD is expected beside the output folder, not in it: for /x/out it is
        // /x/tavlo-pdf.ppd.
        const QString ppd = QFileInfo(out_).absolutePath() + QStringLiteral("/tavlo-pdf.ppd");
        // The new queue writes into the same folder as the shared one, so papers_ finds its
        // tickets too. -E after -p enables the queue and lets it accept jobs.
        RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                                        QStringLiteral("tavlo-pdf:") + out_, QStringLiteral("-P"), ppd});
        // A disabled queue prints nothing but still accepts jobs, so a job sent to it would be
        // held, not refused.
        RunTool(QStringLiteral("cupsdisable"), {name});
        // Remembered so that TearDown removes the queue even when an assertion ends the test
        // early.
        ownQueue_ = name;
        return name;
    }

    void TearDown() override
    {
        if (!ownQueue_.isEmpty())
            RunTool(QStringLiteral("lpadmin"), {QStringLiteral("-x"), ownQueue_});
    }

    // The station is matched with AListKuh::ID, and 0 means no station; role 1 is what the bar
    // test uses. The run's tag is added to the name, which is how Tickets() finds the papers.
    AListStolB Dish(const QString& name, double kol, int role = 0, int station = 0)
    {
        AListStolB l;
        l.Naim = l.Naim_nBl = name + tag_;
        l.Kol = kol;
        l.Otvets = static_cast<std::uint8_t>(role);
        l.OtvKuh = station;
        l.Cena = 100;
        l.Porc = 250;
        l.EdIzm = QStringLiteral("г");
        return l;
    }

    // The same table and slot, 4 and 0, that Dispatch() sends; change both together.
    AListStol& Slot() { return (*hall_)[4].PLStol[0]; }

    DispatchResult Dispatch()
    {
        KitchenContext ctx(*hall_, settings_, stations_, clock_, log_, prompter_);
        ctx.programFolder = QDir::tempPath() + QLatin1Char('/');
        ctx.photoFolder = QDir::tempPath() + QLatin1Char('/');
        return SendOrderToKitchen(ctx, 4, 0);
    }

    // The text of every ticket of this run the queue has written, waiting for the server.
    QStringList Tickets(int expected) { return papers_->waitFor(tag_, expected); }

    QString queue_, out_, tag_, ownQueue_;
    // Optional because the output folder is known only in SetUp.
    std::optional<test::PrintedPapers> papers_;
    Settings settings_;
    std::unique_ptr<Hall> hall_;
    std::vector<AListKuh> stations_;
    Clock clock_;
    RecordingLog log_;
    ScriptedPrompter prompter_;
};

TEST_F(KitchenPrint, StationAndKitchenTicketsReadBackAndLinesCountAsSent)
{
    settings_.setFlag(S::Panel_SpisKuh, true);
    settings_.setFlag(S::CheckBox_CK, true);
    settings_.setText(S::Button_PrinterK, queue_);
    AListKuh hot;
    hot.ID = 5;
    hot.Povar = QStringLiteral("Горячий цех");
    hot.Printr = queue_;
    stations_ = {hot};
    AListStol& o = Slot();
    o.DAT_SOZD = clock_.LocalNow();
    o.NChek = 41;
    // The soup carries station 5, the ID of the station above, and the bread has none, so two
    // separate tickets are expected.
    o.PLStol = {Dish(QStringLiteral("Борщ"), 2, 0, 5), Dish(QStringLiteral("Хлеб"), 3)};
    o.PLStol[0].Modif = QStringLiteral("без сметаны");
    o.PLStol[0].Prim = PrimTakeAway;

    const DispatchResult r = Dispatch();
    EXPECT_EQ(r.printed, 2);
    EXPECT_EQ(r.failed, 0);
    EXPECT_TRUE(prompter_.asked().empty()) << prompter_.texts().join(QLatin1Char('|')).toStdString();
    // BilPet holds the quantity already sent: after printing it equals Kol, which leaves nothing
    // for the second dispatch below.
    EXPECT_DOUBLE_EQ(o.PLStol[0].BilPet, 2);
    EXPECT_DOUBLE_EQ(o.PLStol[1].BilPet, 3);
    // A database pass sets ZapBD once an order is stored; false here means the new sent quantities
    // still have to be saved.
    EXPECT_FALSE(o.ZapBD);
    ASSERT_FALSE(log_.entries.empty());
    EXPECT_EQ(log_.entries.back(), std::make_pair(kLogCodeKitchenTicket, QStringLiteral("№41")));

    const QStringList tickets = Tickets(2);
    ASSERT_EQ(tickets.size(), 2);
    // value(0) gives an empty string when no ticket matches, so the assertions below report it
    // instead of an index out of range.
    const QString station = tickets.filter(QStringLiteral("Горячий цех")).value(0);
    const QString kitchen = tickets.filter(QStringLiteral("Хлеб") + tag_).value(0);
    ASSERT_FALSE(station.isEmpty());
    ASSERT_FALSE(kitchen.isEmpty());
    EXPECT_TRUE(station.contains(QStringLiteral("Борщ") + tag_)) << station.toStdString();
    EXPECT_TRUE(station.contains(QStringLiteral("без сметаны"))) << station.toStdString();
    EXPECT_TRUE(station.contains(Tx(kTextTakeAway))) << station.toStdString();
    EXPECT_TRUE(station.contains(QStringLiteral("Счёт № 41"))) << station.toStdString();
    EXPECT_FALSE(station.contains(QStringLiteral("Хлеб") + tag_));
    // No staff data: no staff line.
    EXPECT_FALSE(kitchen.contains(QRegularExpression(QStringLiteral("^\\s*:\\s*$"), QRegularExpression::MultilineOption)));
    EXPECT_TRUE(kitchen.contains(Tx(kTextTicketKitchen))) << kitchen.toStdString();
    // The plus belongs to the space before it: one or more spaces, then the quantity 3. The word
    // boundary keeps 30 from matching.
    EXPECT_TRUE(kitchen.contains(QRegularExpression(QStringLiteral("Хлеб") + tag_ + QStringLiteral(", 250 г +3\\b"))))
        << kitchen.toStdString();

    // Nothing new: a second dispatch prints nothing.
    EXPECT_EQ(Dispatch().printed, 0);
}

TEST_F(KitchenPrint, AStoppedPrinterLeavesTheLinesUnsentAndTheWaiterTold)
{
    const QString stopped = OwnStoppedQueue();
    settings_.setFlag(S::CheckBox_CB, true);
    settings_.setText(S::Button_PrinterB, stopped);
    AListStol& o = Slot();
    o.DAT_SOZD = clock_.LocalNow();
    o.PLStol = {Dish(QStringLiteral("Мохито"), 2, 1)};

    DispatchResult r = Dispatch();
    EXPECT_EQ(r.printed, 0);
    EXPECT_EQ(r.failed, 1);
    // Still 0, so the whole quantity of 2 remains due and the next dispatch sends it.
    EXPECT_DOUBLE_EQ(o.PLStol[0].BilPet, 0);
    const QString told = prompter_.texts().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(stopped)) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Мохито") + tag_)) << told.toStdString();
    // No job may be left held in the queue, or enabling it would print that job as well as the one
    // from the second dispatch.
    EXPECT_TRUE(RunTool(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("not-completed"), QStringLiteral("-o"), stopped})
                    .trimmed()
                    .isEmpty());

    // The printer works again: the same lines are printed once and count as sent.
    RunTool(QStringLiteral("cupsenable"), {stopped});
    // Drops the messages about the failure, so the check after the second dispatch sees only new
    // ones.
    prompter_.clear();
    r = Dispatch();
    EXPECT_EQ(r.printed, 1);
    EXPECT_DOUBLE_EQ(o.PLStol[0].BilPet, 2);
    EXPECT_TRUE(prompter_.asked().empty());
    const QStringList tickets = Tickets(1);
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_TRUE(tickets[0].contains(Tx(kTextTicketBar)));
}

}  // namespace
}  // namespace tavlo
