// The station's close-day: the dialog answered from the queue, the first free shift, the file named.
#include "app/Station.h"
#include "app/Workstation.h"
#include "cash/CashJournal.h"
#include "cash/DayClose.h"
#include "i18n/TextIds.h"
#include "platform/Prompts.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Sends one command line to the station and parses its reply. A reply that is no JSON object
// becomes an empty object, so a lookup then gives the caller's default value.
QJsonObject Say(Station& st, const QString& line)
{
    return QJsonDocument::fromJson(st.Execute(line)).object();
}

// Builds a bill whose one line costs the whole amount, so the line price, Nalich and Sum_Itg
// agree: 250 gives 250 in all three.
AListKas PaidBill(DateTime when, double amount)
{
    AListKas r;
    r.Dat = when;
    r.NChek = 7;
    r.NStol = 1;
    r.Klient = 1;
    r.Nalich = amount;
    AListStolB l;
    l.Naim = QStringLiteral("Борщ");
    l.Cena = amount;
    r.PLStol = SharedLines(std::vector<AListStolB>{l});
    r.Sum_Itg = amount;
    return r;
}

TEST(StationCloseDay, DialogFromTheQueueFirstFreeShiftAndTheFile)
{
    // Declared before the station so that it is destroyed after it; the folder is deleted with
    // this object.
    QTemporaryDir home;
    Station st(home.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Workstation& ws = st.workstation();
    // A blank staff record stands for nobody logged in, which the first close below depends on.
    ws.currentStaff = AListOB{};
    // Times are counted in days, so the bill's now - 0.01 lies 14 minutes 24 seconds back.
    const DateTime now = ws.SharedNow();
    ws.cashJournal = {PaidBill(now - 0.01, 250)};

    // Nobody named and nobody logged in: the dialog says so and nothing is closed.
    QJsonObject a = Say(st, QStringLiteral("close-day"));
    // The default is true on purpose: a reply without "ok" then fails this check instead of
    // passing as a refusal.
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    EXPECT_TRUE(a.value(QStringLiteral("notices")).toArray().contains(Tx(kTextNoCloserName)))
        << QJsonDocument(a).toJson().constData();
    EXPECT_TRUE(ws.history.dayCloses.empty());
    EXPECT_EQ(ws.cashJournal.size(), 1u);

    // Answers are taken in the order they were queued, so the confirmation comes before the
    // closer's name. Both must be waiting before the command runs.
    Say(st, QStringLiteral("answer yes"));
    Say(st, QStringLiteral("answer Анна Смирнова"));
    a = Say(st, QStringLiteral("close-day"));
    ASSERT_TRUE(a.value(QStringLiteral("ok")).toBool()) << QJsonDocument(a).toJson().constData();
    const QString file = a.value(QStringLiteral("file")).toString();
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    const std::int32_t today = static_cast<std::int32_t>(WholeDay(ws.SharedNow()));
    EXPECT_EQ(QFileInfo(file).fileName(), Tx(kTextDayClose) + QLatin1Char(' ') + CashDayText(today) + QStringLiteral(".xlsx"));
    EXPECT_EQ(a.value(QStringLiteral("shift")).toInt(), 1);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("total")).toDouble(), 250);
    ASSERT_EQ(ws.history.dayCloses.size(), 1u);
    EXPECT_EQ(ws.history.dayCloses[0].Zakril, QStringLiteral("Анна Смирнова"));
    EXPECT_TRUE(ws.cashJournal.empty());

    // The same day again takes the next shift.
    ws.cashJournal = {PaidBill(ws.history.dayCloses[0].VremZkr + kSecond, 40)};
    // The new bill is dated one second after the first close, so the station's clock is moved on
    // to keep that bill from lying ahead of the second close.
    Say(st, QStringLiteral("clock-offset 60"));
    Say(st, QStringLiteral("answer yes"));
    Say(st, QStringLiteral("answer Пётр"));
    a = Say(st, QStringLiteral("close-day"));
    ASSERT_TRUE(a.value(QStringLiteral("ok")).toBool()) << QJsonDocument(a).toJson().constData();
    EXPECT_EQ(a.value(QStringLiteral("shift")).toInt(), 2);
    // The total is 40 and not 290, because the first close emptied the journal of its 250.
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("total")).toDouble(), 40);
}

}  // namespace

// The cash page carries the close and the "Показать" row; the button runs the close.
#include "WindowFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>

namespace {

// The buttons are found and clicked without opening the cash page or showing the window; click()
// needs an enabled button, not a visible one.
TEST(CashPageDayClose, ButtonsRunTheCloseAndShowAnEarlierOne)
{
    tavlo::test::Window f;
    auto* close = f.w->findChild<QPushButton*>(QStringLiteral("Zakrit_Kassa"));
    auto* show = f.w->findChild<QPushButton*>(QStringLiteral("Button_PokZD"));
    ASSERT_NE(close, nullptr);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(close->text(), Tx(kTextDayClose));
    ASSERT_NE(f.w->findChild<QDateEdit*>(QStringLiteral("DateEdit_PokZD")), nullptr);
    // An empty till with the default "Запретить закрывать пустую кассу".
    f.prompter.clear();
    close->click();
    EXPECT_TRUE(f.prompter.texts().contains(Tx(kTextCloseCashEmpty))) << f.prompter.texts().join(u'|').toStdString();
    f.prompter.clear();
    show->click();
    // The whole list is compared, so one message and no other may appear. That is why the prompter
    // is cleared just before the click.
    EXPECT_EQ(f.prompter.texts(), QStringList{Tx(kTextNoSuchClosedDay)});
}

}  // namespace
