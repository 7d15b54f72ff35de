// The kitchen-station page on real widgets: the checks of Add and Edit with their messages, the
// ids of new stations, deleting with its question and the freed dishes, sorting by the headers,
// moving by a drop, the template file, and the server path through table KUH on a real server.

#include "integration/FirebirdTestDatabase.h"

#include "i18n/TextIds.h"
#include "kitchen/StationWriter.h"
#include "kitchen/ui/KitchenStationsPage.h"
#include "storage/CatalogueTables.h"
#include "storage/FirebirdQuery.h"
#include "storage/ReferenceTables.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;

namespace {

// Builds a station as if loaded from the database, with ID and IDbd equal. One added on the page
// without a server has IDbd 0 instead. The texts are UTF-8 because the names are Cyrillic.
AListKuh Station(std::int32_t id, const char* name, const char* printer = "")
{
    AListKuh s;
    s.ID = s.IDbd = id;
    s.Povar = QString::fromUtf8(name);
    s.Printr = QString::fromUtf8(printer);
    return s;
}

// A page over its own lists, photo folder and scripted prompts.
struct PageFixture {
    // The page is given pointers to the lists, the settings and the prompter, so these are
    // declared before it and are destroyed after it.
    QTemporaryDir home;
    ReferenceData refs;
    Settings settings;
    ScriptedPrompter prompter;
    KitchenStationsPage page;
    int changed = 0;
    int menuChanged = 0;

    // A writer switches the page to server mode; without one it works on the lists alone. The two
    // callbacks count notifications, and since they capture `this`, a fixture must not be moved or
    // copied.
    explicit PageFixture(std::vector<AListKuh> stations = {}, StationRowWriter* writer = nullptr)
    {
        refs.AListKuh = std::move(stations);
        KitchenStationsContext ctx;
        ctx.refs = &refs;
        ctx.settings = &settings;
        ctx.prompter = &prompter;
        // The folder is only named here, not created, so a test that needs a file in it beforehand
        // has to make the folder itself.
        ctx.photoFolder = home.path() + QStringLiteral("/foto/");
        ctx.serverMode = writer != nullptr;
        ctx.writer = writer;
        ctx.changed = [this] { ++changed; };
        ctx.menuChanged = [this] { ++menuChanged; };
        page.SetContext(std::move(ctx));
    }
    QString lastMessage() const { return prompter.asked().empty() ? QString() : prompter.asked().back().text; }
    // Names in the order of the data. shownNames() reads the same from column 1 of the widget, and
    // comparing the two reveals a list that was changed but not redrawn.
    std::vector<QString> names() const
    {
        std::vector<QString> out;
        for (const AListKuh& s : refs.AListKuh)
            out.push_back(s.Povar);
        return out;
    }
    std::vector<QString> shownNames() const
    {
        std::vector<QString> out;
        for (int i = 0; i < page.list()->topLevelItemCount(); ++i)
            out.push_back(page.list()->topLevelItem(i)->text(1));
        return out;
    }
    // Omitted arguments clear their fields, so nothing typed for an earlier station is left over.
    // The printer and the colour are not touched.
    void fill(const QString& name, const QString& password = {}, const QString& tpl = {})
    {
        page.nameEdit()->setText(name);
        page.passwordEdit()->setText(password);
        page.templateEdit()->setText(tpl);
    }
};

}  // namespace

TEST(KitchenStationsPage, AddAndEditRefuseWithTheirMessages)
{
    PageFixture f({Station(5, "Горячий цех")});
    f.page.show();
    // A widget reports focus only in the active window, so without this the focus checks below
    // could not succeed.
    QApplication::setActiveWindow(&f.page);
    // Apostrophes and outer spaces are removed before the checks: the first name becomes empty,
    // and the third turns into "Горячий цех", which is also how the message shows it. The second
    // differs from the existing name only in case and is still a duplicate.
    const struct {
        const char* typed;
        const char* message;
    } refused[] = {
        {"  ''  ", "Не указан ответственный"},
        {"горячий ЦЕХ", "Ответственный горячий ЦЕХ уже присутствует в списке."},
        {" Горячий' цех ", "Ответственный Горячий цех уже присутствует в списке."},
    };
    for (QPushButton* button : {f.page.addButton(), f.page.editButton()}) {  // Edit without a row acts as Add
        for (const auto& c : refused) {
            SCOPED_TRACE(c.typed);
            f.page.list()->clearSelection();
            f.fill(QString::fromUtf8(c.typed));
            // Moves the focus away from the name first; otherwise the check that it returns there
            // would hold without the page doing anything.
            f.page.templateEdit()->setFocus();
            button->click();
            EXPECT_EQ(f.lastMessage(), QString::fromUtf8(c.message));
            EXPECT_EQ(f.refs.AListKuh.size(), 1u);
            EXPECT_TRUE(f.page.nameEdit()->hasFocus()) << "the cursor goes back to the name";
        }
    }
    EXPECT_EQ(f.changed, 0);

    // Editing: the station's own name does not count against it, another's does.
    f.page.addButton()->setFocus();
    f.fill(QStringLiteral("Бар"));
    f.page.addButton()->click();
    ASSERT_EQ(f.refs.AListKuh.size(), 2u);
    // Rows count from 0 here and from 1 in the status text, so row 1 is shown as "2 из 2".
    f.page.SelectRow(1);
    EXPECT_EQ(f.page.nameEdit()->text(), QStringLiteral("Бар"));
    EXPECT_EQ(f.page.statusLabel()->text(), QStringLiteral("Ответственный 2 из 2"));
    // Differs from the station's present name only in case, so a duplicate check that included the
    // edited row itself would refuse it.
    f.page.nameEdit()->setText(QStringLiteral("БАР"));
    f.page.editButton()->click();
    EXPECT_EQ(f.refs.AListKuh[1].Povar, QStringLiteral("БАР"));
    EXPECT_EQ(f.refs.AListKuh[1].ID, 10) << "an edit keeps the id the dishes refer to";
    f.page.nameEdit()->setText(QStringLiteral("горячий цех"));
    f.page.editButton()->click();
    EXPECT_EQ(f.lastMessage(), QStringLiteral("Ответственный горячий цех уже присутствует в списке."));
    EXPECT_EQ(f.refs.AListKuh[1].Povar, QStringLiteral("БАР"));
}

// Stations are added one after another from the same fields, which shows both how the entries are
// cleaned and which fields survive an addition. The second half changes an id and switches the
// colours to test the rules apart from the plain sequence.
TEST(KitchenStationsPage, AddedStationsTakeIdsInStepsOfFiveAndTheFieldsAsShown)
{
    PageFixture f;
    f.page.SetPasswordsOn(true);
    f.page.printerPicker()->addItem(QStringLiteral("Kitchen-1"));
    f.page.printerPicker()->setCurrentText(QStringLiteral("Kitchen-1"));
    f.page.setColour(0x00FF00);
    for (const char* name : {"Горячий", "Холодный", "Бар"}) {
        // The inputs need cleaning: only the digits of "12a34" are kept, giving "1234", and the
        // template loses its folder and its apostrophe, giving "hot.tpl".
        f.fill(QString::fromUtf8(name), QStringLiteral("12a34"), QStringLiteral("C:\\tickets\\hot'.tpl"));
        f.page.addButton()->click();
    }
    ASSERT_EQ(f.refs.AListKuh.size(), 3u);
    EXPECT_EQ(f.changed, 3);
    for (int i = 0; i < 3; ++i) {
        const AListKuh& s = f.refs.AListKuh[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.ID, 5 * (i + 1));
        EXPECT_EQ(s.IDbd, 0) << "created here";
        EXPECT_TRUE(s.Izm);
        EXPECT_EQ(s.Printr, QStringLiteral("Kitchen-1")) << "the printer chosen stays for the next station";
        // Green was chosen above, but with colours off the station is stored as white.
        EXPECT_EQ(s.Color, 0xFFFFFFu) << "white while station colours are off";
        EXPECT_EQ(s.FilChk, QStringLiteral("hot.tpl"));
    }
    EXPECT_TRUE(f.page.nameEdit()->text().isEmpty()) << "the fields are cleared for the next";
    EXPECT_TRUE(f.page.templateEdit()->text().isEmpty());
    EXPECT_EQ(f.page.list()->topLevelItem(2)->text(0), QStringLiteral("3"));
    // Six dots for a password of four digits, so the list does not give away its length either.
    EXPECT_EQ(f.page.list()->topLevelItem(2)->text(2), QStringLiteral("••••••")) << "never the digits";
    EXPECT_EQ(f.page.list()->topLevelItem(2)->text(4), QStringLiteral("hot.tpl"));

    // After a gap the largest id counts; colours on: the chosen colour, and the rows show it.
    f.refs.AListKuh[1].ID = 40;
    f.page.SetColoursOn(true);
    EXPECT_TRUE(f.page.colourButton()->isEnabled());
    f.page.setColour(0x0000FF);
    f.fill(QStringLiteral("Гриль"));
    f.page.addButton()->click();
    ASSERT_EQ(f.refs.AListKuh.size(), 4u);
    // The largest id is now 40, so the next is 45. Going by the last row (15) or by the number of
    // stations would give 20.
    EXPECT_EQ(f.refs.AListKuh[3].ID, 45);
    EXPECT_EQ(f.refs.AListKuh[3].Color, 0x0000FFu);
    EXPECT_EQ(f.page.list()->topLevelItem(3)->background(1).color(), QColor(Qt::red)) << "BGR 0x0000FF is red";
    EXPECT_EQ(f.refs.AListKuh[0].Parol, QStringLiteral("1234"));
    f.page.SetColoursOn(false);
    EXPECT_FALSE(f.page.colourButton()->isEnabled());
    EXPECT_EQ(f.page.list()->topLevelItem(3)->background(1).style(), Qt::NoBrush) << "repainted without colours";
}

TEST(KitchenStationsPage, DeleteAsksThenFreesTheDishesOfTheStation)
{
    PageFixture f({Station(5, "Горячий"), Station(10, "Бар")});
    AListTip soups;
    // Two dishes for station 5 with one for station 10 between them, so the test sees that both of
    // the first are freed and the other is left alone.
    for (int station : {5, 10, 5}) {
        AListBl d;
        d.OtvKuh = station;
        soups.Bludi.push_back(d);
    }
    f.refs.AListTip = {soups};

    f.page.deleteButton()->click();
    EXPECT_TRUE(f.prompter.asked().empty()) << "no row selected: nothing to ask";
    f.page.SelectRow(0);
    // The answer has to be queued before the click, because the question is asked while the click
    // is being handled.
    f.prompter.queueAnswer(Answer::No);
    f.page.deleteButton()->click();
    EXPECT_EQ(f.lastMessage(), QStringLiteral("Удалить ответственного Горячий из списка?"));
    EXPECT_EQ(f.refs.AListKuh.size(), 2u);
    EXPECT_EQ(f.refs.AListTip[0].Bludi[0].OtvKuh, 5);

    f.prompter.queueAnswer(Answer::Yes);
    f.page.deleteButton()->click();
    EXPECT_EQ(f.names(), std::vector<QString>{QStringLiteral("Бар")});
    EXPECT_EQ(f.shownNames(), f.names());
    EXPECT_EQ(f.refs.AListTip[0].Bludi[0].OtvKuh, 0);
    EXPECT_EQ(f.refs.AListTip[0].Bludi[1].OtvKuh, 10);
    EXPECT_EQ(f.refs.AListTip[0].Bludi[2].OtvKuh, 0);
    // Once for the whole deletion, although two dishes were freed.
    EXPECT_EQ(f.menuChanged, 1);
    EXPECT_EQ(f.changed, 1);
    EXPECT_EQ(f.page.statusLabel()->text(), QStringLiteral("Ответственный 1 из 1")) << "the next row is selected";

    // Removes the only dish of the remaining station, so the next deletion frees none and must not
    // report a change of the menu. No row is selected by hand for it: the selection left by the
    // previous deletion is used.
    f.refs.AListTip[0].Bludi.erase(f.refs.AListTip[0].Bludi.begin() + 1);
    f.prompter.queueAnswer(Answer::Yes);
    f.page.deleteButton()->click();
    EXPECT_TRUE(f.refs.AListKuh.empty());
    EXPECT_EQ(f.menuChanged, 1) << "no dish was at that station";
    EXPECT_EQ(f.changed, 2);
}

TEST(KitchenStationsPage, HeadersSortAndDropsMove)
{
    // Case is mixed on purpose. By character codes "бар" would come after "Гриль" and "p1" after
    // "P3", so the orders expected below hold only when the sort ignores case.
    PageFixture f({Station(5, "бар", "P2"), Station(10, "Гриль", "p1"), Station(15, "Азия", "P3")});
    f.page.resize(900, 500);
    f.page.show();
    QHeaderView* header = f.page.list()->header();
    struct Step {
        int column;
        std::vector<QString> order;
    };
    const Step steps[] = {
        {1, {"Азия", "бар", "Гриль"}},
        {1, {"Гриль", "бар", "Азия"}},  // the same column again reverses
        {3, {"Гриль", "бар", "Азия"}},  // another column starts ascending: p1, P2, P3
        {3, {"Азия", "бар", "Гриль"}},
        {0, {"Азия", "бар", "Гриль"}},  // the number column does not sort
    };
    for (const Step& s : steps) {
        // Emitting the header's signal stands in for a mouse click on that column.
        emit header->sectionClicked(s.column);
        EXPECT_EQ(f.names(), s.order) << s.column;
        EXPECT_EQ(f.shownNames(), s.order);
    }
    // Four of the five clicks count. The third leaves the rows in the order they already had and
    // is still reported, while the number column reports nothing.
    EXPECT_EQ(f.changed, 4);

    // A row dropped on another row takes its place; dropped below the rows (-1), it goes to the end.
    // (A drop reaches the page only from a drag the list itself started, so the test moves through
    // the page's own handler of the drop.)
    f.page.MoveRow(0, 2);
    // The target index counts after the row has been taken out: from "Азия, бар, Гриль", moving
    // row 0 to 2 puts "Азия" last.
    EXPECT_EQ(f.names(), (std::vector<QString>{"бар", "Гриль", "Азия"}));
    f.page.MoveRow(0, -1);
    EXPECT_EQ(f.names(), (std::vector<QString>{"Гриль", "Азия", "бар"}));
    EXPECT_EQ(f.shownNames(), f.names());
    EXPECT_EQ(f.page.statusLabel()->text(), QStringLiteral("Ответственный 3 из 3")) << "the moved row stays selected";
    EXPECT_EQ(f.changed, 6);
}

// The folder starts out missing, then already holds a file of the same name, and finally the
// source does not exist. The return value tells whether a template was chosen, not whether a file
// was copied.
TEST(KitchenStationsPage, TemplateFileIsCopiedIntoThePhotoFolderUnderItsName)
{
    PageFixture f;
    QTemporaryDir elsewhere;
    const QString source = elsewhere.path() + QStringLiteral("/Hot'Line.tpl");
    {
        // The inner block closes the file, so its content is on disk before the page copies it.
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("new layout");
    }
    // Cancelled: nothing changes.
    f.prompter.queueFile(QString());
    // An empty path from the file dialog means it was cancelled, and the page must then report
    // that nothing was chosen.
    EXPECT_FALSE(f.page.ChooseTemplate());
    EXPECT_EQ(f.prompter.asked().back().text, QStringLiteral("Открыть файл чека"));

    f.prompter.queueFile(source);
    f.page.templateButton()->click();
    EXPECT_EQ(f.page.templateEdit()->text(), QStringLiteral("HotLine.tpl"));
    QFile copied(f.home.path() + QStringLiteral("/foto/HotLine.tpl"));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << "the photo folder is made when missing";
    EXPECT_EQ(copied.readAll(), QByteArray("new layout"));
    // Closed because the same object opens the file again below to read its content afresh.
    copied.close();

    // A file of that name already there is kept.
    {
        QFile out(source);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write("other layout");
    }
    f.prompter.queueFile(source);
    // Succeeds although nothing is copied: the template already in the folder is used, and the new
    // text in the source does not replace it.
    EXPECT_TRUE(f.page.ChooseTemplate());
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), QByteArray("new layout"));

    f.prompter.queueFile(elsewhere.path() + QStringLiteral("/missing.tpl"));
    EXPECT_FALSE(f.page.ChooseTemplate());
    EXPECT_EQ(f.lastMessage(), Tx(kTextCopyFailed).arg(elsewhere.path() + QStringLiteral("/missing.tpl")));
    // After a failed copy the field keeps the template chosen before.
    EXPECT_EQ(f.page.templateEdit()->text(), QStringLiteral("HotLine.tpl"));
}

// In server mode every edit reaches KUH with the establishment's stamp; a station takes the row's id
// (the id every workstation loads), and a failed write leaves the list as it was.
TEST(KitchenStationsPage, ServerModeWritesThroughTableKUH)
{
    TAVLO_REQUIRE_FIREBIRD();
    test::TestDatabase db;
    FbConnection& c = db.connection;
    // A row of another program under an id of its own, where the generator starts.
    FbQuery(c, QStringLiteral("insert into KUH (ID, ID_ZAV, NAME, POZ) values (1, 1, 'Старый', 1)")).execute();
    Clock clock;
    clock.setFixed(46000.5);
    // The callback's 1 matches the ID_ZAV of the row inserted above and the filter used for
    // reading back, so the page's rows and that row are read together.
    DatabaseStationWriter writer(c, clock, [] { return 1; });
    PageFixture f({Station(1, "Старый")}, &writer);
    // Reads the table anew on each call and gives "name#id" in the order the reader returns, so
    // one comparison covers names, ids and order.
    auto rows = [&] {
        std::vector<QString> out;
        for (const KitchenRow& r : ReadKitchenStations(c, MenuFilter(1, false)))
            out.push_back(r.station.Povar + QLatin1Char('#') + QString::number(r.station.ID));
        return out;
    };

    QDir().mkpath(f.home.path() + QStringLiteral("/foto"));
    {
        QFile t(f.home.path() + QStringLiteral("/foto/grill.tpl"));
        ASSERT_TRUE(t.open(QIODevice::WriteOnly));
        t.write("grill layout");
    }
    f.fill(QStringLiteral("Гриль!"), QString(), QStringLiteral("grill.tpl"));
    f.page.addButton()->click();
    ASSERT_EQ(f.refs.AListKuh.size(), 2u);
    // A copy and not a reference, because the list is sorted and shortened later while the id is
    // still needed.
    const AListKuh grill = f.refs.AListKuh[1];
    EXPECT_EQ(grill.Povar, QStringLiteral("Гриль")) << "no exclamation marks in server mode";
    EXPECT_GT(grill.ID, 1) << "the row's id, past the row already there";
    EXPECT_EQ(grill.IDbd, grill.ID);
    EXPECT_EQ(rows(), (std::vector<QString>{"Старый#1", QStringLiteral("Гриль#%1").arg(grill.ID)}));
    {
        FbQuery q(c, QStringLiteral("select FCHEK from KUH where ID = :f0"));
        q.bind(0, static_cast<int>(grill.ID));
        q.open();
        // In server mode the content of the template file is stored in the row itself, and not
        // only its name.
        EXPECT_EQ(q.asBytes(QStringLiteral("FCHEK")), QByteArray("grill layout"));
    }

    f.page.SelectRow(1);
    f.page.nameEdit()->setText(QStringLiteral("Гриль-бар"));
    f.page.editButton()->click();
    // The sort also has to reach the table, since rows() reads the new order from there. It puts
    // "Старый" into row 1, the row deleted below.
    emit f.page.list()->header()->sectionClicked(1);  // by name: Гриль-бар, Старый
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Гриль-бар#%1").arg(grill.ID), "Старый#1"}));
    // A dish that exists only in the database, assigned to station 1. Deleting that station has to
    // set its OTVKUH to 0 on the server, not just in the lists in memory.
    FbQuery(c, QStringLiteral("insert into BLUDO (ID, NAZVA, OTVKUH) values (100, 'Борщ', 1)")).execute();
    f.page.SelectRow(1);
    f.prompter.queueAnswer(Answer::Yes);
    f.page.deleteButton()->click();
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Гриль-бар#%1").arg(grill.ID)}));
    {
        FbQuery q(c, QStringLiteral("select OTVKUH from BLUDO where ID = 100"));
        q.open();
        EXPECT_EQ(q.asInt(QStringLiteral("OTVKUH")), 0);
    }

    // The server goes away: the user is told, and neither list nor database changes.
    const auto before = f.refs.AListKuh;
    c.close();
    // Forgets the earlier question, so the counts below start from zero.
    f.prompter.clear();
    f.fill(QStringLiteral("Кондитерская"));
    f.page.addButton()->click();
    EXPECT_EQ(f.prompter.asked().size(), 1u);
    f.page.SelectRow(0);
    f.page.nameEdit()->setText(QStringLiteral("Другое имя"));
    f.page.editButton()->click();
    f.prompter.queueAnswer(Answer::Yes);
    f.page.deleteButton()->click();
    // One message for the failed addition, one for the failed edit, then the question before
    // deleting and the message that the deletion failed.
    EXPECT_EQ(f.prompter.asked().size(), 4u) << "two failures told, one question, one failure told";
    EXPECT_EQ(f.refs.AListKuh, before);
    // Opened again only so that the table can be read, to show that none of the three attempts
    // reached it.
    c.open(db.params);
    EXPECT_EQ(rows(), (std::vector<QString>{QStringLiteral("Гриль-бар#%1").arg(grill.ID)}));
}
