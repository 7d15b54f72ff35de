// The headless station in-process: a scripted order, the refusals, and random input.
#include "app/Station.h"
#include "app/BillDesk.h"
#include "app/Workstation.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "model/Catalogue.h"
#include "platform/Prompts.h"
#include "storage/OperationLog.h"
#include "billing/Money.h"
#include "devices/DeviceSimulators.h"
#include <QScopeGuard>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/LogCodes.h"
#include <random>

using namespace tavlo;
using S = SettingId;

namespace {

// Starts from ClearDish so that every field not named here has its default, and sets both names to
// the same text. Such a dish is on the menu: 101 and 102 can be ordered without touching Blud_Isp.
AListBl Dish(std::int32_t id, const QString& name, double price)
{
    AListBl d = ClearDish(false);
    d.ID = id;
    d.Naim_Bl = d.Naim_nBl = name;
    d.Cena = price;
    return d;
}

// A program folder as a previous run of the program left it: twelve tables, a two-dish menu and
// one dish taken off the menu.
class StationFolder {
public:
    // Prepares the folder with a real Workstation and SaveSettings, so the station under test
    // loads files in the program's own format. That workstation is gone when the constructor ends,
    // before any Station opens the folder.
    explicit StationFolder(const std::function<void(Settings&)>& tweak = {}, std::vector<AListOB> staff = {})
    {
        // The prompter and the clock are declared before the workstation that uses them, so they
        // are destroyed after it.
        ScriptedPrompter prompter;
        Clock clock;
        Workstation ws(home_.path(), prompter, clock);
        ws.settings.setInteger(S::SpinEdit_KolStolik, 12);
        AListBl off = Dish(103, QStringLiteral("Окрошка"), 90);
        // The dish stays in the menu data but is switched off. This lets the tests tell "not in
        // the menu" for 103 from "unknown dish" for 999.
        off.Blud_Isp = false;
        AListTip soups;
        soups.ID = 1;
        soups.Naim_Tip = QStringLiteral("Супы");
        soups.Bludi = {Dish(101, QStringLiteral("Борщ"), 100), Dish(102, QStringLiteral("Солянка"), 150.5), off};
        ws.refs.AListTip = {soups};
        ws.refs.AListOB = std::move(staff);
        // Runs after the defaults, so a test can override them. The check is needed because
        // calling an empty std::function throws.
        if (tweak)
            tweak(ws.settings);
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(SaveSettings(ws, false));
    }
    QString path() const { return home_.path(); }

private:
    // Deletes the directory when it is destroyed, so a StationFolder has to outlive each Station
    // that works in it. The tests declare it first for that reason.
    QTemporaryDir home_;
};

// Checks the form of an answer: one line, valid JSON, an object at the top. A failure is recorded
// but the function goes on and returns an empty object. Tests that expect a refusal therefore read
// "ok" with a default of true: a missing key then counts as a failure and not as a refusal.
QJsonObject Json(const QByteArray& answer)
{
    EXPECT_FALSE(answer.contains('\n')) << answer.constData();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << answer.constData();
    EXPECT_TRUE(doc.isObject()) << answer.constData();
    return doc.object();
}

// Runs a line that must succeed; the answer.
QJsonObject Ok(Station& st, const QString& line)
{
    // The line and the whole answer go into the failure message, because one test sends many
    // commands through here.
    const QJsonObject a = Json(st.Execute(line));
    EXPECT_TRUE(a.value(QStringLiteral("ok")).toBool()) << qPrintable(line) << " -> "
                                                         << QJsonDocument(a).toJson(QJsonDocument::Compact).constData();
    return a;
}

// Takes the orders from the "dump" answer, so each call is also a check that "dump" succeeds. A
// missing "orders" key would look like an empty list.
QJsonArray Orders(Station& st) { return Ok(st, QStringLiteral("dump")).value(QStringLiteral("orders")).toArray(); }

}  // namespace

// Follows one order through adding, changing and deleting lines, then quits and starts a second
// station on the same folder to see what was saved.
TEST(Station, ScriptedOrderEndsInTheDumpAndSurvivesARestart)
{
    StationFolder folder;
    {
        // The inner block ends the first station before the second opens the same files. An offset
        // of 0 leaves the clock as it is.
        Station st(folder.path(), 0);
        ASSERT_EQ(st.Start(), Station::StartResult::Started);
        EXPECT_TRUE(Orders(st).isEmpty());
        Ok(st, QStringLiteral("open 3 2"));
        Ok(st, QStringLiteral("add 101"));
        const QJsonObject merged = Ok(st, QStringLiteral("add 101"));
        EXPECT_EQ(merged.value(QStringLiteral("line")).toInt(), 1) << "the same dish joins its line";
        // A quantity may have a decimal comma; here it is also quoted, and the quotes are not part
        // of the value.
        Ok(st, QStringLiteral("add 102 \"0,5\""));
        // The cast also checks that the station has put a recording display in place of a real
        // one. The result is asserted because it is dereferenced next.
        const auto* display = dynamic_cast<RecordingCustomerDisplay*>(st.workstation().customerDisplay.get());
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->last().first.contains(QStringLiteral("Солянка"))) << "the guest sees the dish added";
        // Asks for a new dump at each call, so the value is the one a client would see and not a
        // copy from before the command.
        auto qtyOfLine1 = [&st] {
            return Orders(st)[0].toObject().value(QStringLiteral("lines")).toArray()[0].toObject().value(QStringLiteral("qty")).toDouble();
        };
        // A sign makes the quantity a change and not a new value: 2 + 1 gives 3, and the "-2"
        // below brings it to 1.
        Ok(st, QStringLiteral("qty 1 +1"));
        EXPECT_DOUBLE_EQ(qtyOfLine1(), 3);
        Ok(st, QStringLiteral("qty 1 -2"));
        EXPECT_DOUBLE_EQ(qtyOfLine1(), 1);
        Ok(st, QStringLiteral("qty 2 1.5"));
        Ok(st, QStringLiteral("add 101 2"));  // joins line 1 too: 1 + 2
        const QJsonObject deleted = Ok(st, QStringLiteral("del 2"));
        EXPECT_TRUE(deleted.value(QStringLiteral("notices")).toArray().first().toString().contains(QStringLiteral("Солянка")))
            << "the question asked before a deletion, answered with its default";
        Ok(st, QStringLiteral("note 1 \"без лука\""));

        const QJsonArray orders = Orders(st);
        ASSERT_EQ(orders.size(), 1);
        const QJsonObject o = orders[0].toObject();
        EXPECT_EQ(o.value(QStringLiteral("table")).toInt(), 3);
        EXPECT_EQ(o.value(QStringLiteral("slot")).toInt(), 2);
        EXPECT_EQ(o.value(QStringLiteral("id")).toInt(), 0) << "local-file mode";
        EXPECT_TRUE(o.value(QStringLiteral("dirty")).toBool());
        EXPECT_FALSE(o.value(QStringLiteral("printed")).toBool());
        EXPECT_EQ(o.value(QStringLiteral("staff")).toInt(), 0);
        const QJsonArray lines = o.value(QStringLiteral("lines")).toArray();
        ASSERT_EQ(lines.size(), 1);
        const QJsonObject l = lines[0].toObject();
        EXPECT_EQ(l.value(QStringLiteral("dish")).toInt(), 101);
        EXPECT_EQ(l.value(QStringLiteral("name")).toString(), QStringLiteral("Борщ"));
        EXPECT_DOUBLE_EQ(l.value(QStringLiteral("qty")).toDouble(), 3);
        EXPECT_DOUBLE_EQ(l.value(QStringLiteral("price")).toDouble(), 100);
        EXPECT_EQ(l.value(QStringLiteral("note")).toString(), QStringLiteral("без лука"));
        EXPECT_DOUBLE_EQ(o.value(QStringLiteral("total")).toDouble(), 300);
        EXPECT_FALSE(Ok(st, QStringLiteral("dump")).value(QStringLiteral("offline")).toBool());

        const QJsonObject quit = Ok(st, QStringLiteral("quit"));
        EXPECT_TRUE(quit.value(QStringLiteral("notices")).isArray());
        EXPECT_TRUE(st.finished());
        // A finished station still answers with one JSON object, only with "ok" false, so a client
        // that sends a line too late gets a reply.
        EXPECT_FALSE(Json(st.Execute(QStringLiteral("dump"))).value(QStringLiteral("ok")).toBool()) << "after quit";
    }
    // The shutdown saved the hall as the program does: the next start finds the order.
    Station again(folder.path(), 0);
    ASSERT_EQ(again.Start(), Station::StartResult::Started);
    const QJsonArray orders = Orders(again);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("table")).toInt(), 3);
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("lines")).toArray().size(), 1);
}

// Uses the highest table and the highest slot the folder allows, 12 and 10, and opens them before
// table 2, so the order of the dump cannot simply be the order of opening.
TEST(Station, OrderWithSeveralDishesTotalsTheirAmounts)
{
    StationFolder folder;
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Ok(st, QStringLiteral("open 12 10"));
    Ok(st, QStringLiteral("add 102 2"));
    Ok(st, QStringLiteral("add 101"));
    Ok(st, QStringLiteral("open 2 1"));
    Ok(st, QStringLiteral("add 101 3"));
    const QJsonArray orders = Orders(st);
    ASSERT_EQ(orders.size(), 2);
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("table")).toInt(), 2) << "ordered by table";
    const QJsonObject last = orders[1].toObject();
    EXPECT_EQ(last.value(QStringLiteral("table")).toInt(), 12);
    EXPECT_EQ(last.value(QStringLiteral("slot")).toInt(), 10);
    // 2 × 150.5 + 100 = 401.
    EXPECT_DOUBLE_EQ(last.value(QStringLiteral("total")).toDouble(), 401);
    const QJsonArray lines = last.value(QStringLiteral("lines")).toArray();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toObject().value(QStringLiteral("dish")).toInt(), 102) << "lines in the order added";
}

// One order with one line is set up first, so that a refused command would have something to
// damage. It also fixes the limits: with one line, "qty 2 1" is out of range, and with 100 to pay,
// "pay 50" is too little.
TEST(Station, RefusalsChangeNothing)
{
    StationFolder folder;
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Ok(st, QStringLiteral("open 1 1"));
    Ok(st, QStringLiteral("add 101"));
    // The expected text is only a part of the error. Some pairs are close: in "qty 1 --1" the
    // first minus makes it a change and the rest is read as -1, so it is a range error. The long
    // number 99999999999 is "not a whole number" as a table but "out of range" as a clock offset,
    // so the kind of argument decides which refusal comes.
    const struct {
        const char* line;
        const char* error;  // a part of the error text
    } cases[] = {
        {"frobnicate", "unknown command"},
        {"OPEN 1 1", "unknown command"},
        {"send now", "too many arguments"},
        {"pay 50", "do not cover"},
        {"pay 100 5", "card payments need"},
        {"pay -1", "out of range"},
        {"pay 1,5,0", "not a number"},
        {"pay 1 2 3", "too many arguments"},
        {"move 1 2", "not available"},
        {"hold-commit", "missing argument"},
        {"hold-commit -5", "out of range"},
        {"hold-commit 5x", "not a whole number"},
        {"", "empty line"},
        {"   ", "empty line"},
        {"open", "missing argument"},
        {"open 1", "missing argument"},
        {"open 1 1 1", "too many arguments"},
        {"open x 1", "not a whole number"},
        {"open 1.5 1", "not a whole number"},
        {"open 0 1", "out of range"},
        {"open 13 1", "out of range"},
        {"open -1 1", "out of range"},
        {"open 1 0", "out of range"},
        {"open 1 11", "out of range"},
        {"open 99999999999 1", "not a whole number"},
        {"open \"1 1", "unterminated quote"},
        {"add", "missing argument"},
        {"add 999", "unknown dish"},
        {"add 103", "not in the menu"},
        {"add 101 abc", "not a number"},
        {"add 101 1e3", "not a number"},
        {"add 101 nan", "not a number"},
        {"add 101 inf", "not a number"},
        {"add 101 -1", "out of range"},
        {"add 101 0", "out of range"},
        {"add 101 1,2,3", "not a number"},
        {"qty 2 1", "out of range"},
        {"qty 0 1", "out of range"},
        {"qty 1", "missing argument"},
        {"qty 1 x", "not a number"},
        {"qty 1 +", "not a number"},
        {"qty 1 --1", "out of range"},
        {"del 2", "out of range"},
        {"del", "missing argument"},
        {"note 2 x", "out of range"},
        {"note 1", "missing argument"},
        {"dump now", "too many arguments"},
        {"clock-offset", "missing argument"},
        {"clock-offset soon", "not a number"},
        {"clock-offset 99999999999", "out of range"},
    };
    // The whole array is kept and compared after each refusal, so a change to any field of the
    // order is noticed, whichever command caused it.
    const QJsonArray before = Orders(st);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QJsonObject a = Json(st.Execute(QString::fromUtf8(c.line)));
        // The default true makes a missing "ok" fail here.
        EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
        EXPECT_TRUE(a.value(QStringLiteral("error")).toString().contains(QLatin1String(c.error)))
            << qPrintable(a.value(QStringLiteral("error")).toString());
        EXPECT_TRUE(a.value(QStringLiteral("notices")).isArray());
        EXPECT_EQ(Orders(st), before);
    }
    // Compared as a complete object: besides the three keys a refusal has nothing else, and with
    // no prompt shown the notices are an empty array, not a missing one.
    EXPECT_EQ(Json(st.Execute(QStringLiteral("move 2 1"))),
              (QJsonObject{{QStringLiteral("ok"), false},
                           {QStringLiteral("error"), QStringLiteral("not available")},
                           {QStringLiteral("notices"), QJsonArray()}}));
}

// Sends 3000 generated lines, from empty ones to valid commands, to one station that keeps its
// state. The results are not predicted; each line only has to give one well-formed answer and
// leave the station running.
TEST(Station, RandomLinesAlwaysGetOneJsonAnswer)
{
    StationFolder folder;
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    // A constant seed makes the run repeatable, so a failing line comes up again with the same
    // standard library.
    std::mt19937 rng(20261215);
    const QStringList words{
        QStringLiteral("open"), QStringLiteral("add"), QStringLiteral("qty"), QStringLiteral("del"),
        QStringLiteral("note"), QStringLiteral("answer"), QStringLiteral("notices"), QStringLiteral("dump"),
        QStringLiteral("clock-offset"), QStringLiteral("send"), QStringLiteral("pay"), QStringLiteral("yes"),
        QStringLiteral("no"), QStringLiteral("cancel"), QStringLiteral("101"), QStringLiteral("102"),
        QStringLiteral("\""), QStringLiteral("\"a b\""), QStringLiteral("+1"), QStringLiteral("-2"),
        QStringLiteral("0,5"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("")};
    // Gives 0 to n - 1 with equal chance; n has to be at least 1.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    int accepted = 0;
    for (int i = 0; i < 3000; ++i) {
        QString line;
        // One line in ten is empty, one is long, one is random bytes, one is a number and two are
        // loose words. The remaining four in ten go to the default branch, which builds real
        // commands.
        switch (pick(10)) {
        case 0:
            break;  // empty
        case 1:
            // Between 1 and 5000 characters with no space, so it is read as a single very long
            // word.
            line = QString(pick(5000) + 1, QChar(u'x'));
            break;
        case 2: {
            QByteArray bytes;
            // The loop includes zero, so pick(40) gives 1 to 40 bytes. fromUtf8() puts replacement
            // characters in place of invalid sequences, but control characters and line breaks
            // remain in the text.
            for (int b = pick(40); b >= 0; --b)
                bytes.append(static_cast<char>(pick(256)));
            line = QString::fromUtf8(bytes);
            break;
        }
        case 3:
            // The precision runs from 1 to 17 digits, so large values often come in exponent form,
            // such as 4e+11.
            line = QString::number(std::uniform_real_distribution<double>(-1e12, 1e12)(rng), 'g', pick(17) + 1);
            break;
        case 4:
        case 5:
            // One to five words. In one case out of six the space after a word is left out, which
            // joins it to the next one, such as "open3".
            for (int w = pick(5); w >= 0; --w)
                line += words[pick(static_cast<int>(words.size()))] + (pick(6) ? QStringLiteral(" ") : QString());
            // One line in four gets a number from -5 to 24 at its end.
            if (pick(4) == 0)
                line += QString::number(pick(30) - 5);
            break;
        default: {
            // Well-formed commands with numbers near and beyond their ranges.
            const QString n1 = QString::number(pick(15) - 1), n2 = QString::number(pick(13) - 1);
            // n1 runs from -1 to 13 around the twelve tables, and n2 from -1 to 11 around the ten
            // slots, so both ends are crossed. "add 10" with 0 to 4 gives dishes 100 to 104, of
            // which only 101 and 102 can be ordered. All eight texts are built each time and one
            // is used.
            const QString forms[] = {
                QStringLiteral("open ") + n1 + QLatin1Char(' ') + n2,
                QStringLiteral("add 10") + QString::number(pick(5)) + (pick(2) ? QStringLiteral(" ") + n2 + QStringLiteral(",5") : QString()),
                QStringLiteral("qty ") + n2 + (pick(2) ? QStringLiteral(" +") : QStringLiteral(" -")) + n1,
                QStringLiteral("qty ") + n2 + QLatin1Char(' ') + n1,
                QStringLiteral("del ") + n2,
                QStringLiteral("note ") + n2 + QStringLiteral(" \"a note\""),
                QStringLiteral("answer ") + words[pick(static_cast<int>(words.size()))],
                QStringLiteral("dump"),
            };
            line = forms[pick(static_cast<int>(std::size(forms)))];
            break;
        }
        }
        const QByteArray answer = st.Execute(line);
        // Shortened, because a line can have 5000 characters.
        SCOPED_TRACE(line.left(200).toStdString());
        const QJsonObject a = Json(answer);
        // Tests the type and not the value: toBool() and toArray() would give a default for a
        // missing key and hide it.
        ASSERT_TRUE(a.value(QStringLiteral("ok")).isBool());
        ASSERT_TRUE(a.value(QStringLiteral("notices")).isArray());
        accepted += a.value(QStringLiteral("ok")).toBool() ? 1 : 0;
    }
    // Without this the test would also pass if the generator made nothing but refused lines.
    EXPECT_GT(accepted, 100) << "the generated lines reach the commands";
    // "quit" is in neither the word list nor the command forms, so nothing generated here is meant
    // to end the station.
    EXPECT_FALSE(st.finished());
    Ok(st, QStringLiteral("dump"));
}

// The folder asks for a password when dishes are added or deleted, while "open" goes through
// without one. Answers are given in advance with "answer", since a command runs to its end without
// waiting for input.
TEST(Station, QueuedAnswersReachThePromptsAndRefusalsSayWhy)
{
    StationFolder folder([](Settings& s) {
        s.setFlag(S::CheckBox_ParolZakaz, true);
        s.setText(S::Password_ParolZakaz, QStringLiteral("123"));
    });
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Ok(st, QStringLiteral("open 1 1"));

    // Nobody types the password: the prompt is cancelled and the rule declines.
    QJsonObject a = Json(st.Execute(QStringLiteral("add 101")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    EXPECT_EQ(a.value(QStringLiteral("error")).toString(), QStringLiteral("password refused"));
    EXPECT_FALSE(a.value(QStringLiteral("notices")).toArray().isEmpty()) << "the password prompt was shown";
    EXPECT_TRUE(Orders(st).isEmpty());

    // Waits in a queue for the next prompt, so it is used by the "add" below. 999 differs from the
    // password 123, which gives the same error as a cancelled prompt.
    Ok(st, QStringLiteral("answer 999"));
    a = Json(st.Execute(QStringLiteral("add 101")));
    EXPECT_EQ(a.value(QStringLiteral("error")).toString(), QStringLiteral("password refused"));
    EXPECT_EQ(a.value(QStringLiteral("notices")).toArray().size(), 1) << "the prompt; a refusal is silent on the screen";

    Ok(st, QStringLiteral("answer 123"));
    Ok(st, QStringLiteral("add 101"));
    ASSERT_EQ(Orders(st).size(), 1);

    // "No" to the deletion question keeps the line.
    Ok(st, QStringLiteral("answer 123"));
    // Answers are used in the order they were queued. The deletion asks for the password first and
    // puts its question second, so "no" has to come after "123".
    Ok(st, QStringLiteral("answer no"));
    a = Json(st.Execute(QStringLiteral("del 1")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    // The right password alone was not enough to delete: the line is still there after the "no".
    EXPECT_EQ(Orders(st).first().toObject().value(QStringLiteral("lines")).toArray().size(), 1);
    // The notices went with their answer; "notices" alone has nothing new.
    EXPECT_TRUE(Ok(st, QStringLiteral("notices")).value(QStringLiteral("notices")).toArray().isEmpty());
}

// Times are counted in days, so offsets in seconds are multiplied by kSecond before they are
// compared.
TEST(Station, ClockOffsetMovesTheTimesTheRulesStamp)
{
    StationFolder folder;
    // The second argument is the offset at the start, here 90 s ahead.
    Station st(folder.path(), 90);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    const DateTime base = ToDayCount(QDate(2026, 3, 1), QTime(12, 0));
    // Setting the clock does not remove the offset: the next line still finds 90 s on top of this
    // time.
    st.clock().setFixed(base);
    EXPECT_DOUBLE_EQ(st.workstation().SharedNow(), base + 90 * kSecond) << "--clock-offset";
    // Replaces the offset and does not add to it: the result is base - 3600 s, not base - 3510 s.
    Ok(st, QStringLiteral("clock-offset -3600"));
    EXPECT_DOUBLE_EQ(st.workstation().clock().LocalNow(), base - 3600 * kSecond);
    Ok(st, QStringLiteral("open 1 1"));
    Ok(st, QStringLiteral("add 101"));
    // The change time of the order comes from the same shifted clock, which is what makes the
    // offset useful for testing rules that depend on time.
    EXPECT_DOUBLE_EQ(st.workstation().hall[0].PLStol[0].DAT_IZM, base - 3600 * kSecond);
}

// Deletes two lines, once with the reason in the command and once with it queued. The cancelled
// try before them has to leave both the order and the deletion history as they were.
TEST(Station, DeletionReasonComesFromTheCommandOrTheQueue)
{
    StationFolder folder([](Settings& s) {
        s.setFlag(S::CheckBox_VUchetUdal, true);
        s.setFlag(S::CheckBox_VUchetUdalPS, true);
        s.setFlag(S::Pok_Predupr, false);
    });
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Ok(st, QStringLiteral("open 4 1"));
    Ok(st, QStringLiteral("add 101 2"));
    Ok(st, QStringLiteral("add 102"));

    // "Отмена" in the reason dialog keeps the line.
    Ok(st, QStringLiteral("answer cancel"));
    const QJsonObject a = Json(st.Execute(QStringLiteral("del 1")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    EXPECT_EQ(a.value(QStringLiteral("error")).toString(), QStringLiteral("cancelled"));
    EXPECT_EQ(Orders(st)[0].toObject().value(QStringLiteral("lines")).toArray().size(), 2);
    EXPECT_TRUE(st.workstation().history.deleted.empty());

    // With the reason given as an argument no answer is queued. The history entry keeps the dish,
    // its quantity of 2 and the reason.
    Ok(st, QStringLiteral("del 1 \"упал на пол\""));
    ASSERT_EQ(st.workstation().history.deleted.size(), 1u);
    EXPECT_EQ(st.workstation().history.deleted[0].Prim, QStringLiteral("упал на пол"));
    EXPECT_DOUBLE_EQ(st.workstation().history.deleted[0].Kol, 2);
    EXPECT_EQ(st.workstation().history.deleted[0].ID, 101);

    // The quotes keep the reason together as one argument, spaces included.
    Ok(st, QStringLiteral("answer \"не тот заказ\""));
    Ok(st, QStringLiteral("del 1"));
    ASSERT_EQ(st.workstation().history.deleted.size(), 2u);
    EXPECT_EQ(st.workstation().history.deleted[1].Prim, QStringLiteral("не тот заказ"));
    EXPECT_TRUE(Orders(st).isEmpty()) << "the emptied slot is no order";
}

// Runs the log-in rules without a screen: what is refused while nobody is logged in, what Анна may
// do, and what Борис may not do at her table. The order of the steps matters, because her open
// order is what closes the table to him.
TEST(Station, StaffLogInAndLogOut)
{
    auto member = [](std::int32_t id, const char* name, std::uint8_t role, const char* password) {
        AListOB m;
        m.ID = id;
        m.Naim_OB = QString::fromUtf8(name);
        m.Otvets = role;
        m.Parol = QString::fromLatin1(password);
        return m;
    };
    StationFolder folder(
        [](Settings& s) {
            s.setFlag(S::Panel_IspDanBO, true);
            s.setFlag(S::CheckBox_IspCvOfPar, true);
            s.setFlag(S::CheckBox_VestiLog, true);
        },
        {member(7, "Анна", 2, "2468"), member(8, "Борис", 1, "1357")});
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);

    // Expects a refusal whose error contains the given text. Both arguments are read as Latin-1,
    // so they have to stay plain ASCII.
    auto refused = [&](const char* line, const char* error) {
        const QJsonObject a = Json(st.Execute(QString::fromLatin1(line)));
        EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true)) << line;
        EXPECT_TRUE(a.value(QStringLiteral("error")).toString().contains(QLatin1String(error)))
            << line << ": " << qPrintable(a.value(QStringLiteral("error")).toString());
        EXPECT_TRUE(a.value(QStringLiteral("notices")).isArray());
    };
    // Logged out: the front office takes no orders.
    refused("add 101", "not added");
    refused("logout", "not logged in");
    refused("login", "missing argument");
    refused("login 9999", "no staff member");
    EXPECT_TRUE(Orders(st).isEmpty());

    // The dashes are ignored, and the answer gives the id 7, not the place in the list.
    const QJsonObject in = Ok(st, QStringLiteral("login 2-4-6-8"));
    EXPECT_EQ(in.value(QStringLiteral("staff")).toInt(), 7);
    EXPECT_TRUE(st.workstation().staffSession.loggedIn());
    refused("login 1357", "already logged in");
    // No "open" is needed before this: the log-in has already chosen a table for her, and the dump
    // below tells which one.
    Ok(st, QStringLiteral("add 101"));
    const QJsonArray orders = Orders(st);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("staff")).toInt(), 7) << "the order is hers";
    Ok(st, QStringLiteral("logout"));
    EXPECT_FALSE(st.workstation().staffSession.loggedIn());
    refused("add 101", "not added");
    refused("open 2 1", "log in first");

    // Борис may use only the tables the screen opens for him: not Анна's.
    const int hers = orders[0].toObject().value(QStringLiteral("table")).toInt();
    // Her table number is read from the dump and not written into the test, since the log-in chose
    // it. Борис has to be given a different one.
    const QJsonObject boris = Ok(st, QStringLiteral("login 1357"));
    EXPECT_NE(boris.value(QStringLiteral("table")).toInt(), hers) << "the log-in says where he starts";
    // qPrintable() points into a temporary that lives to the end of this statement, which is long
    // enough because the lambda finishes with it before returning.
    refused(qPrintable(QStringLiteral("open %1 1").arg(hers)), "not open for the staff member");
    EXPECT_EQ(Orders(st).size(), 1);
    // A table with no order of another member is open to him, so the refusal above was about
    // Анна's table and not about "open" as such.
    Ok(st, QStringLiteral("open 9 1"));
    Ok(st, QStringLiteral("logout"));

    // The log has the log-in, the log-out and the refused attempt, never the digits.
    QFile log(QDir(folder.path()).filePath(QString::fromLatin1(kOperationLogFileName)));
    // The station is still running here, so the records have to be in the file without waiting for
    // a shutdown.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const std::vector<LogRecord> records = DecodeLog(log.readAll());
    std::vector<int> codes;
    for (const LogRecord& r : records) {
        codes.push_back(r.code);
        EXPECT_FALSE(r.text.contains("9999")) << r.text.constData();
        EXPECT_FALSE(r.text.contains("2468")) << r.text.constData();
    }
    // Only the presence of each code is required; other records and their order are left open.
    for (int code : {106, 93, 94})
        EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
}

// Every command that can change the current order says which one is current: deleting an order's
// last line shows the table's other order, and the next "add" goes where the answer said.
TEST(Station, AnswersNameTheCurrentOrderAfterEveryChangeOfIt)
{
    StationFolder folder;
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    // Both numbers count from one, so an answer that lacks them gives (0, 0) and cannot match any
    // real place.
    auto place = [](const QJsonObject& a) {
        return std::pair{a.value(QStringLiteral("table")).toInt(), a.value(QStringLiteral("slot")).toInt()};
    };
    EXPECT_EQ(place(Ok(st, QStringLiteral("open 3 1"))), std::pair(3, 1));
    Ok(st, QStringLiteral("add 101"));
    EXPECT_EQ(place(Ok(st, QStringLiteral("open 3 2"))), std::pair(3, 2));
    Ok(st, QStringLiteral("add 102"));
    EXPECT_EQ(place(Ok(st, QStringLiteral("qty 1 3"))), std::pair(3, 2));
    // Slot 2 has lost its only line and is no longer an order, so the table's remaining order in
    // slot 1 becomes current.
    EXPECT_EQ(place(Ok(st, QStringLiteral("del 1"))), std::pair(3, 1));
    // Sent without an "open", so it lands in slot 1, which then has two lines.
    Ok(st, QStringLiteral("add 102"));
    const QJsonArray orders = Orders(st);
    ASSERT_EQ(orders.size(), 1);
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("slot")).toInt(), 1);
    EXPECT_EQ(orders[0].toObject().value(QStringLiteral("lines")).toArray().size(), 2);
    // A quantity of 0 takes the second dish out of the bill: 250.5 falls to 100, which is why
    // paying 100 is enough below.
    EXPECT_EQ(place(Ok(st, QStringLiteral("qty 2 0"))), std::pair(3, 1));
    // The payment closes the order, but its place stays current: the answer names table 3 and slot
    // 1 although the dump is empty afterwards.
    EXPECT_EQ(place(Ok(st, QStringLiteral("pay 100"))), std::pair(3, 1));
    EXPECT_TRUE(Orders(st).isEmpty());
}

// "send" prints the kitchen tickets due on the print server and the dump shows what was sent; a
// lowered quantity prints its refusal; a printer that does not exist leaves the lines unsent and
// the notice names it. Skipped without the test print server (scripts/printer-up).
TEST(Station, SendPrintsTheTicketsDueAndTheDumpShowsWhatWasSent)
{
    // The test needs a real print queue and takes its name from the environment. It is skipped
    // before any folder or station is made.
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    if (queue.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    // The kitchen gets the working queue and the bar a name that no printer has, so both outcomes
    // can be seen in one order. The lambda runs inside the constructor, so capturing by reference
    // is enough.
    StationFolder folder([&](Settings& s) {
        s.setFlag(S::CheckBox_CK, true);
        s.setText(S::Button_PrinterK, queue);
        s.setFlag(S::CheckBox_CB, true);
        s.setText(S::Button_PrinterB, QStringLiteral("TavloNoSuchQueue"));
        s.setInteger(S::SpinEdit_KolCopChek, 1);
        s.setFlag(S::CheckBox_ChekUdlBl, true);
        s.setFlag(S::Panel_IspDanBO, false);
        s.setFlag(S::CheckBox_Klient, false);
    });
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    // Gives the sent quantity of each line of the first order. Comparing whole vectors also checks
    // the number of lines. It needs an open order, because it takes element 0.
    auto sent = [&] {
        std::vector<double> out;
        for (const QJsonValue& l : Orders(st)[0].toObject().value(QStringLiteral("lines")).toArray())
            out.push_back(l.toObject().value(QStringLiteral("sent")).toDouble());
        return out;
    };
    Ok(st, QStringLiteral("open 4 1"));
    Ok(st, QStringLiteral("add 101 2"));
    Ok(st, QStringLiteral("add 102"));
    EXPECT_EQ(sent(), (std::vector<double>{0, 0}));

    QJsonObject a = Ok(st, QStringLiteral("send"));
    // Both dishes go to the same printer, so two lines make one ticket.
    EXPECT_EQ(a.value(QStringLiteral("tickets")).toInt(), 1);
    EXPECT_EQ(a.value(QStringLiteral("failed")).toInt(), 0);
    EXPECT_EQ(sent(), (std::vector<double>{2, 1}));
    // Nothing has changed since the last "send", so nothing is due and no ticket is printed twice.
    EXPECT_EQ(Ok(st, QStringLiteral("send")).value(QStringLiteral("tickets")).toInt(), 0);

    // Raised: only the difference is due.
    Ok(st, QStringLiteral("qty 1 +1"));
    // The line has 3 and 2 of them were sent, so 1 is due; the sent quantity then reaches 3.
    EXPECT_EQ(Ok(st, QStringLiteral("send")).value(QStringLiteral("tickets")).toInt(), 1);
    EXPECT_EQ(sent(), (std::vector<double>{3, 1}));
    // Lowered below what was sent: the refusal prints and the sent quantity follows.
    a = Ok(st, QStringLiteral("qty 1 1"));
    // The refusal is printed by "qty" itself, with no "send" in between. No notice means the
    // printer took it, and only then does the sent quantity go from 3 down to 1.
    EXPECT_TRUE(a.value(QStringLiteral("notices")).toArray().isEmpty())
        << QJsonDocument(a).toJson(QJsonDocument::Compact).constData();
    EXPECT_EQ(sent(), (std::vector<double>{1, 1}));

    // A bar dish whose printer does not exist: not sent, and the waiter is told which printer.
    AListBl beer = ClearDish(false);
    beer.ID = 201;
    beer.Naim_Bl = beer.Naim_nBl = QStringLiteral("Пиво");
    beer.Cena = 200;
    // This value sends the dish to the bar's printer. The soups keep the default from ClearDish
    // and go to the kitchen's.
    beer.Otvets = 1;
    // Put into the menu of the running station, where "add" looks dishes up, so no restart is
    // needed.
    st.workstation().refs.AListTip[0].Bludi.push_back(beer);
    Ok(st, QStringLiteral("add 201"));
    a = Ok(st, QStringLiteral("send"));
    // The command as a whole still succeeds; a printer that fails is reported through this count
    // and the notices, not through "ok".
    EXPECT_EQ(a.value(QStringLiteral("failed")).toInt(), 1);
    // The beer stays at 0, so it remains due for a later "send", and the two soups are not
    // affected by the failure.
    EXPECT_EQ(sent(), (std::vector<double>{1, 1, 0}));
    const QString told = a.value(QStringLiteral("notices")).toVariant().toStringList().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("TavloNoSuchQueue"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Пиво"))) << told.toStdString();

    // A refusal the kitchen's printer does not take is not passed over in silence either.
    st.workstation().settings.setText(S::Button_PrinterK, QStringLiteral("TavloNoSuchQueue"));
    a = Ok(st, QStringLiteral("del 2"));
    const QString refused = a.value(QStringLiteral("notices")).toVariant().toStringList().join(QLatin1Char('\n'));
    // The empty argument leaves only the constant words of the message. They are found in the
    // notice as long as the placeholder stands at an end of the text.
    EXPECT_TRUE(refused.contains(Tx(kTextRefusalNotPrinted).arg(QString()))) << refused.toStdString();
}

// "print-bill": a bill a check refuses takes no further bill number and is not printed, a printed
// one keeps the order's number for reprints, and a bill no printer took is not shown as printed. Skipped without the test
// print server (scripts/printer-up).
TEST(Station, PrintBillKeepsTheNumberAndIsPrintedOnlyPastTheChecks)
{
    const QString queue = qEnvironmentVariable("TAVLO_TEST_PRINTER");
    if (queue.isEmpty())
        GTEST_SKIP() << "no test print queue (scripts/printer-up)";
    StationFolder folder([&](Settings& s) {
        s.setFlag(S::CheckBox_COb, true);
        s.setText(S::Button_PrinterOb, queue);
        s.setInteger(S::SpinEdit_KolCopChek, 1);
        s.setFlag(S::Panel_IspDanBO, true);  // a staff member is required, and the order has none
        s.setFlag(S::CheckBox_Klient, false);
        s.setFlag(S::CheckBox_ParolPetChek, false);
        // The counter holds the last number used, so the order opened below takes 42 and the
        // counter moves to 42 with it.
        s.setInteger(S::SpinEdit_NomCheta, 41);
        s.setFlag(S::CheckBox_VestiLog, true);
    });
    // Log kind 34 says a bill was printed: only what a printer took.
    auto billsLogged = [&] {
        // Reads the log file again at each call, so the count includes what the latest command
        // wrote.
        const std::vector<int> codes = test::LoggedCodes(folder.path());
        return std::count(codes.begin(), codes.end(), kLogCodeBillPrinted);
    };
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Workstation& ws = st.workstation();
    Ok(st, QStringLiteral("open 4 1"));
    Ok(st, QStringLiteral("add 101 2"));
    // Takes the mark from the dump of the first order, so it needs an order with at least one
    // line.
    auto printed = [&] { return Orders(st)[0].toObject().value(QStringLiteral("printed")).toBool(); };
    // The new order took the counter's next number.
    EXPECT_EQ(ws.currentOrder().NChek, 42);

    QJsonObject a = Json(st.Execute(QStringLiteral("print-bill")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    // Looks for the whole notice in the list, not for a part of it.
    EXPECT_TRUE(a.value(QStringLiteral("notices")).toVariant().toStringList().contains(Tx(kTextNameStaff)));
    // The number belongs to the order since it was opened. The refused try changes neither it nor
    // the counter, so the bills keep a row without gaps.
    EXPECT_EQ(ws.currentOrder().NChek, 42);
    EXPECT_EQ(ws.settings.integer(S::SpinEdit_NomCheta), 42);
    EXPECT_FALSE(printed());

    // Only this requirement is lifted and nothing in the order changes, so the refusal above was
    // caused by the missing staff member alone.
    ws.settings.setFlag(S::Panel_IspDanBO, false);
    a = Ok(st, QStringLiteral("print-bill"));
    // Two portions at 100.
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("due")).toDouble(), 200);
    EXPECT_EQ(ws.currentOrder().NChek, 42);
    EXPECT_TRUE(printed());
    // A reprint keeps the number; a change clears the printed mark.
    Ok(st, QStringLiteral("print-bill"));
    EXPECT_EQ(ws.currentOrder().NChek, 42);
    EXPECT_EQ(ws.settings.integer(S::SpinEdit_NomCheta), 42);
    Ok(st, QStringLiteral("add 102"));
    EXPECT_FALSE(printed());

    // Every check passes now, but the printer does not exist. The bill has to stay unprinted in
    // the dump and the notice has to name the printer.
    ws.settings.setText(S::Button_PrinterOb, QStringLiteral("TavloNoSuchQueue"));
    a = Json(st.Execute(QStringLiteral("print-bill")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    EXPECT_FALSE(printed());
    const QString told = a.value(QStringLiteral("notices")).toVariant().toStringList().join(QLatin1Char('\n'));
    EXPECT_TRUE(told.contains(QStringLiteral("TavloNoSuchQueue"))) << told.toStdString();
    // The first print and the reprint. Neither the bill stopped by the check nor the one no
    // printer took has left a record.
    EXPECT_EQ(billsLogged(), 2);
    // Copies 0 switch bills off.
    ws.settings.setText(S::Button_PrinterOb, queue);
    // The working printer was set again just above, so the number of copies is the only reason
    // left for the refusal. The error is worded as if no printer were in use.
    ws.settings.setInteger(S::SpinEdit_KolCopChek, 0);
    a = Json(st.Execute(QStringLiteral("print-bill")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    EXPECT_EQ(a.value(QStringLiteral("error")).toString(), QStringLiteral("no guest receipt printer is in use"));
    EXPECT_EQ(billsLogged(), 2);
}

namespace {

// Deposits and withdrawals: only where the settings allow them (as the cash page's buttons); the
// answer carries the till's cash after it; a withdrawal of exactly that cash is taken, one unit
// more is refused with nothing recorded.
TEST(Station, CashInAndOutKeepTheTillsCash)
{
    StationFolder folder([](Settings& s) {
        s.setFlag(S::CheckBox_COb, false);
        s.setFlag(S::CheckBox_COb2, false);
        s.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
    });
    {
        Station st(folder.path(), 0);
        ASSERT_EQ(st.Start(), Station::StartResult::Started);
        // The folder was saved with the permission on, and it is switched off in the running
        // station. Both commands follow at once, so they read the setting at each call and not
        // only at the start.
        st.workstation().settings.setFlag(S::CheckBox_RazrIzyt_Deneg, false);
        for (const char* line : {"cash-in 500", "cash-out 1"}) {
            const QJsonObject a = Json(st.Execute(QString::fromLatin1(line)));
            EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true)) << line;
            EXPECT_TRUE(a.value(QStringLiteral("error")).toString().contains(QStringLiteral("not allowed"))) << line;
        }
        EXPECT_TRUE(st.workstation().cashJournal.empty());
        st.workstation().settings.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
        EXPECT_EQ(Ok(st, QStringLiteral("cash-in 500")).value(QStringLiteral("cash")).toDouble(), 500);
        // 500 + 250.5. These amounts are exact in binary, so comparing with EXPECT_EQ is reliable
        // here.
        EXPECT_EQ(Ok(st, QStringLiteral("cash-in 250,5")).value(QStringLiteral("cash")).toDouble(), 750.5);
        // The first row is 0.01 more than the till holds. Zero, a negative amount and a text that
        // is no number all get the same answer, that the amount has to be above 0.
        const struct {
            const char* line;
            const char* error;
        } refused[] = {
            {"cash-out 750.51", "not above the cash in the till"},
            {"cash-in 0", "above 0"},
            {"cash-in -5", "above 0"},
            {"cash-in abc", "above 0"},
            {"cash-out 0", "above 0"},
            {"cash-in", "missing argument"},
            {"cash-out 1 2", "too many arguments"},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.line);
            const QJsonObject a = Json(st.Execute(QString::fromUtf8(c.line)));
            EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
            EXPECT_TRUE(a.value(QStringLiteral("error")).toString().contains(QLatin1String(c.error)))
                << qPrintable(a.value(QStringLiteral("error")).toString());
        }
        EXPECT_EQ(st.workstation().cashJournal.size(), 2u) << "a refused amount records nothing";
        // The limit itself is allowed: taking all 750.5 leaves 0.
        const QJsonObject out = Ok(st, QStringLiteral("cash-out 750.5"));
        EXPECT_EQ(out.value(QStringLiteral("cash")).toDouble(), 0);
        EXPECT_EQ(out.value(QStringLiteral("amount")).toDouble(), 750.5);
        ASSERT_EQ(st.workstation().cashJournal.size(), 3u);
        // A withdrawal is recorded with a minus sign, so the till's cash is the sum of the
        // journal: 500 + 250.5 - 750.5 = 0.
        EXPECT_EQ(st.workstation().cashJournal.back().Sum_Itg, -750.5);
        // With an empty till even the smallest amount is above the cash and is refused.
        EXPECT_FALSE(Json(st.Execute(QStringLiteral("cash-out 0.01"))).value(QStringLiteral("ok")).toBool(true));
    }
    // The journal is in the hall file: the next run counts the same till.
    Station again(folder.path(), 0);
    ASSERT_EQ(again.Start(), Station::StartResult::Started);
    // All three movements were read back. They add up to 0, so the deposit of 1 below has to
    // report exactly 1.
    EXPECT_EQ(again.workstation().cashJournal.size(), 3u);
    EXPECT_EQ(Ok(again, QStringLiteral("cash-in 1")).value(QStringLiteral("cash")).toDouble(), 1);
}

// "pay CASH CARD" takes what the payment dialog would: the card pays what the cash leaves, never
// more; the change stays in sight. Without the dialog the amount to pay is taken in cash, and
// the answer says the amount given was not counted.
TEST(Station, PayTakesWhatTheDialogWould)
{
    // The receipt switches are off, so the payments here depend only on the amounts and on whether
    // the payment dialog is in use.
    StationFolder folder([](Settings& s) {
        s.setFlag(S::CheckBox_IspSposOpl, true);
        s.setFlag(S::CheckBox_COb, false);
        s.setFlag(S::CheckBox_COb2, false);
    });
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    Ok(st, QStringLiteral("open 1 1"));
    Ok(st, QStringLiteral("add 102 2"));  // 301
    // The bill is 301 and 200 in cash leaves 101, so a card amount of 150 is too much. Change is
    // given from cash only, so the payment is refused and nothing is recorded.
    QJsonObject a = Json(st.Execute(QStringLiteral("pay 200 150")));
    EXPECT_FALSE(a.value(QStringLiteral("ok")).toBool(true));
    EXPECT_EQ(a.value(QStringLiteral("error")).toString(), QStringLiteral("CARD is more than what CASH leaves to pay (101.00)"));
    EXPECT_TRUE(st.workstation().cashJournal.empty());
    // The refused payment left the order open, so it can be paid now. The card covers exactly the
    // missing 101 and there is no change.
    a = Ok(st, QStringLiteral("pay 200 101"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("cash")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("card")).toDouble(), 101);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("change")).toDouble(), 0);

    Ok(st, QStringLiteral("open 2 1"));
    Ok(st, QStringLiteral("add 102 2"));
    // Cash alone may be more than the bill: 400 - 301 = 99 is the change.
    a = Ok(st, QStringLiteral("pay 400"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("change")).toDouble(), 99);
    const Settings& s = st.workstation().settings;
    // The expected notice is built with the station's own settings and formatting functions, so it
    // does not depend on the currency or the number format.
    EXPECT_TRUE(a.value(QStringLiteral("notices")).toVariant().toStringList().contains(
        Tx(kTextChangeToGive).arg(MoneyText(99, s) + CurrencySuffix(s))));

    // Switched off in the running station. The 5000 given below is then only repeated in the
    // answer: 301 is taken, there is no change, and "tender_taken" is false.
    st.workstation().settings.setFlag(S::CheckBox_IspSposOpl, false);
    Ok(st, QStringLiteral("open 3 1"));
    Ok(st, QStringLiteral("add 102 2"));
    a = Ok(st, QStringLiteral("pay 5000"));
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("cash")).toDouble(), 301);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("change")).toDouble(), 0);
    EXPECT_DOUBLE_EQ(a.value(QStringLiteral("tendered")).toDouble(), 5000);
    // The default true makes a missing key fail, so the answer has to state it.
    EXPECT_FALSE(a.value(QStringLiteral("tender_taken")).toBool(true));
    EXPECT_TRUE(a.value(QStringLiteral("notices")).toVariant().toStringList().join('\n').contains(QStringLiteral("not counted")));
    // The journal has to show the 301 actually taken, not the 5000 offered; otherwise the till's
    // cash would be wrong.
    EXPECT_DOUBLE_EQ(st.workstation().cashJournal.back().Nalich, 301);
}

// A backend library standing for a real driver whose registrar does not open: the cashier is
// told once, at the start, and the till works without it: deposits, payments and the close,
// with no fiscal step tried and nothing said again.
TEST(Station, ARegistrarThatDoesNotOpenIsOffForTheRun)
{
    // The environment belongs to the whole process, so the old value is kept for the tests that
    // run later.
    const QByteArray before = qgetenv("TAVLO_DEVICE_BACKEND");
    qputenv("TAVLO_DEVICE_BACKEND", TAVLO_FAKE_DEVICES);
    // The same spelling has two uses: without quotes in the line above it is a value supplied by
    // the build, and here it is the name of an environment variable.
    qunsetenv("TAVLO_FAKE_DEVICES");
    // Set up before the first assertion, because a failed ASSERT leaves the function early. As it
    // is also declared before the folder and the station, it runs after both are destroyed.
    const auto restore = qScopeGuard([&] {
        // qgetenv() returns an empty value for a variable that is not set, so an empty one is
        // removed and not written back.
        if (before.isEmpty())
            qunsetenv("TAVLO_DEVICE_BACKEND");
        else
            qputenv("TAVLO_DEVICE_BACKEND", before);
    });
    StationFolder folder([](Settings& s) {
        s.setFlag(S::Check_IspFisReg, true);
        s.setFlag(S::CheckBox_COb, false);
        s.setFlag(S::CheckBox_COb2, false);
        s.setFlag(S::CheckBox_RazrIzyt_Deneg, true);
        s.setFlag(S::Pok_Predupr, false);
    });
    Station st(folder.path(), 0);
    ASSERT_EQ(st.Start(), Station::StartResult::Started);
    // The first "notices" command delivers what was shown during the start, before any other
    // command could carry it away. The count has to be exactly one.
    QStringList told = Ok(st, QStringLiteral("notices")).value(QStringLiteral("notices")).toVariant().toStringList();
    EXPECT_EQ(told.count(Tx(kTextRegistrarNotOpened)), 1) << told.join('|').toStdString();
    EXPECT_FALSE(st.workstation().devices.registrar);

    told.clear();
    // Runs a command that must succeed and collects its notices. The list was emptied just before,
    // so the message from the start is not in it and any repetition found later is new.
    auto run = [&](const QString& line) {
        const QJsonObject a = Ok(st, line);
        told << a.value(QStringLiteral("notices")).toVariant().toStringList();
        return a;
    };
    EXPECT_DOUBLE_EQ(run(QStringLiteral("cash-in 100")).value(QStringLiteral("cash")).toDouble(), 100);
    // The second deposit brings the till to 200. The answer does not even have a "registrar" key,
    // since no fiscal step was tried.
    EXPECT_FALSE(run(QStringLiteral("cash-in 100")).contains(QStringLiteral("registrar")));
    run(QStringLiteral("open 1 1"));
    run(QStringLiteral("add 101"));
    EXPECT_DOUBLE_EQ(run(QStringLiteral("pay 100")).value(QStringLiteral("paid")).toDouble(), 100);
    // Three answers are queued for the "close-day" below, which runs through all its prompts
    // without stopping. They are used in this order, so a prompt added or removed there shifts the
    // rest.
    run(QStringLiteral("answer yes"));
    run(QStringLiteral("answer no"));  // the deposit reminder: keep the 200 in the till
    run(QStringLiteral("answer Анна"));
    // The close has to succeed without the registrar, and the answer says "not connected", which
    // is different from a report that was tried and failed.
    const QJsonObject closed = run(QStringLiteral("close-day"));
    EXPECT_EQ(closed.value(QStringLiteral("z_report")).toString(), QStringLiteral("not connected"));
    EXPECT_FALSE(closed.value(QStringLiteral("z_report_failed")).toBool(true));
    // Two deposits of 100 and a payment of 100. The "no" to the reminder kept the money in the
    // till.
    EXPECT_DOUBLE_EQ(closed.value(QStringLiteral("cash")).toDouble(), 300);
    // Goes through the notices of every command since the start. Only the beginning is compared,
    // so a message with details added at its end is caught too.
    for (const int text : {kTextRegistrarNotOpened, kTextDriverMissing, kTextRegistrarError})
        for (const QString& n : told)
            EXPECT_FALSE(n.startsWith(Tx(text))) << n.toStdString();
    // No registrar journal was created in the program folder, so none of the commands got as far
    // as a simulated registrar either.
    EXPECT_FALSE(QFile::exists(DeviceJournalPath(st.workstation().programFolder(), kRegistrarJournal)));
}

}  // namespace

