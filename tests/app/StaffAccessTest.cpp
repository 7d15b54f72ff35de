// The access button, the guarded operations and the staff page on real widgets.
#include "WindowFixture.h"
#include "support/Screenshots.h"

#include "app/ui/AlertWindow.h"
#include "app/ui/WaiterPage.h"
#include "hall/ui/TableButtons.h"
#include "app/ui/StaffPage.h"
#include "storage/OperationLog.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// Builds one staff record. The name is decoded as UTF-8 because the callers pass Cyrillic
// literals, while the password is plain digits and Latin-1 is enough. The role is the number the
// staff page's role picker uses as its index: 2 is listed there as "Официант".
AListOB Member(std::int32_t id, const char* name, std::uint8_t role, const char* password)
{
    AListOB m;
    m.ID = id;
    m.Naim_OB = QString::fromUtf8(name);
    m.Otvets = role;
    m.Parol = QString::fromLatin1(password);
    return m;
}

// Personal log-in with two members on ten tables.
struct StaffWindow : Window {
    // The first lambda writes settings, the second fills the staff list. The ids 7 and 8 differ
    // from the list positions 0 and 1 on purpose of the checks: a test that reads back 7 has seen
    // the id and not an index.
    StaffWindow()
        : Window(
              [](Settings& s) {
                  s.setFlag(S::Panel_IspDanBO, true);
                  s.setFlag(S::CheckBox_IspCvOfPar, true);
                  s.setFlag(S::CheckBox_VestiLog, true);
                  s.setInteger(S::SpinEdit_KolStolik, 10);
                  // Given in seconds: the automatic log-out test expects a timer interval of 30000
                  // ms from this 30.
                  s.setInteger(S::SpinEdit_AutVihStolsI, 30);
              },
              [](Workstation& ws) {
                  // The order matters to the staff page tests, which expect Анна in row 0 and
                  // Борис in row 1 until they sort the list themselves.
                  ws.refs.AListOB = {Member(7, "Анна Смирнова", 2, "2468"), Member(8, "Борис Кузнецов", 1, "1357")};
              })
    {
    }
    QPushButton* access() { return w->waiterPage()->button(RowButton::Dostup); }
    // The index counts from zero, so tableEnabled(0) asks about what the comments and messages
    // call table 1.
    bool tableEnabled(int t) { return w->waiterPage()->tableGrid()->button(t)->isEnabled(); }
    std::vector<LogRecord> log()
    {
        // Opened again at each call, so the result holds what has been written up to now. A log
        // that cannot be opened gives an empty list, and the comparison in the test then fails
        // with readable values.
        QFile f(QDir(home.path()).filePath(QString::fromLatin1(kOperationLogFileName)));
        return f.open(QIODevice::ReadOnly) ? DecodeLog(f.readAll()) : std::vector<LogRecord>{};
    }
};

}  // namespace

// One button does both jobs, so the test presses it three times: with an unknown password, with
// Анна's, and once more to leave. After each press it compares the caption, the session, the
// tables and the timer, which have to change together.
TEST(StaffAccess, AccessButtonLogsInAndOut)
{
    StaffWindow f;
    f.w->OpenMode(WorkModeId::Waiter);
    // Борис has an open order at table 1 (a slot without lines would lose its member at log-out).
    AListStolB soup;
    soup.Naim = QStringLiteral("Борщ");
    soup.Kol = 1;
    // Written straight into the hall, with no screen action. Index 0 is table 1, and any of its
    // slots is enough to reserve the table: slot index 2 is used here, and the table is still
    // closed to Анна below.
    f.ws().hall[0].PLStol[2].Naim_OB = QStringLiteral("Борис Кузнецов");
    f.ws().hall[0].PLStol[2].PLStol = {soup};
    EXPECT_EQ(f.access()->text(), QStringLiteral("Войти"));
    EXPECT_FALSE(f.tableEnabled(1)) << "logged out: no table";
    EXPECT_FALSE(f.w->waiterPage()->orderList()->isEnabled());

    // The answer has to be queued before the click, because the click runs the whole log-in,
    // prompt included, before it returns.
    f.prompter.queuePassword(QStringLiteral("1111"));
    f.access()->click();
    EXPECT_EQ(f.access()->text(), QStringLiteral("Войти")) << "an unknown password stays logged out";
    EXPECT_FALSE(f.ws().staffSession.loggedIn());

    // The space is dropped before the comparison: "24 68" matches the stored "2468".
    f.prompter.queuePassword(QStringLiteral("24 68"));
    f.access()->click();
    EXPECT_EQ(f.access()->text(), QStringLiteral("Выйти"));
    ASSERT_TRUE(f.ws().staffSession.loggedIn());
    EXPECT_EQ(f.ws().staffSession.member().ID, 7);
    EXPECT_FALSE(f.tableEnabled(0)) << "Борис serves there";
    EXPECT_TRUE(f.tableEnabled(1));
    // Index 0 belongs to Борис, so the log-in moves on to the first table open to her, index 1.
    EXPECT_EQ(f.ws().CurrentTable, 1);
    EXPECT_TRUE(f.w->waiterPage()->orderList()->isEnabled());
    // While somebody is logged in, the picker shows that member and is locked, so an order cannot
    // be put under another name.
    EXPECT_FALSE(f.w->waiterPage()->staffPicker()->isEnabled());
    EXPECT_EQ(f.w->waiterPage()->staffPicker()->currentData().toInt(), 7);
    // The timer runs only during a session: it is active here and stopped again after the log-out
    // below.
    EXPECT_TRUE(f.w->autoLogoutTimer().isActive());

    f.access()->click();
    EXPECT_EQ(f.access()->text(), QStringLiteral("Войти"));
    EXPECT_FALSE(f.ws().staffSession.loggedIn());
    EXPECT_FALSE(f.tableEnabled(1));
    EXPECT_FALSE(f.w->autoLogoutTimer().isActive());

    // The log: the refusal (without the digits), the log-in and the log-out.
    std::vector<int> codes;
    for (const LogRecord& r : f.log()) {
        codes.push_back(r.code);
        EXPECT_FALSE(r.text.contains("1111"));
        EXPECT_FALSE(r.text.contains("2468"));
    }
    // The whole vector is compared, so a missing record, an extra one or a different order fails
    // the test.
    EXPECT_EQ(codes, (std::vector<int>{kLogCodePasswordRefused, kLogCodeStaffLogIn, kLogCodeStaffLogOut}));
}

// Logged out, the order's heading says what to do, and a tap on a table or a dish asks for the
// password instead of doing nothing.
TEST(StaffAccess, LoggedOutATapOnATableOrADishAsksWhoIsThere)
{
    StaffWindow f;
    AListTip soups;
    soups.ID = 1;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.Bludi = {MenuDish(101, "Борщ", 250)};
    f.ws().refs.AListTip = {soups};
    // With 1 here, a single mouse click on a dish is enough to bring up the prompt checked below.
    f.ws().settings.setInteger(S::RadioBox_KolKlik, 1);
    // The window needs a size and has to be shown, otherwise the item rectangles used for the dish
    // click have no real geometry.
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::Waiter);
    EXPECT_EQ(f.w->waiterPage()->tableCaption()->text(), QStringLiteral("Нажмите «Войти» и введите свой пароль"));

    // The table button is disabled, and a disabled Qt button emits no clicked signal. The prompt
    // expected below therefore has to come from another path than the button's own click.
    ASSERT_FALSE(f.tableEnabled(3));
    f.prompter.clear();
    f.prompter.queuePassword(QStringLiteral("2468"));
    QTest::mouseClick(f.w->waiterPage()->tableGrid()->button(3), Qt::LeftButton);
    // Lets anything the tap has posted to the event loop run before the prompts are counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_EQ(f.prompter.asked()[0].kind, QStringLiteral("password"));
    EXPECT_TRUE(f.ws().staffSession.loggedIn());

    f.access()->click();
    ASSERT_FALSE(f.ws().staffSession.loggedIn());
    f.prompter.clear();
    // Row 0 is "Супы". Choosing it fills the dish list, and item(0) below relies on that.
    f.w->waiterPage()->typeList()->setCurrentRow(0);
    QListWidget* dishes = f.w->waiterPage()->dishList();
    // Item views receive the mouse on their viewport, and visualItemRect() answers in viewport
    // coordinates, so the click is sent there and not to the list itself.
    QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dishes->visualItemRect(dishes->item(0)).center());
    // No password was queued for this tap, so the prompt appears and comes back cancelled. The
    // size is asserted because the next line indexes the list.
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_EQ(f.prompter.asked()[0].kind, QStringLiteral("password"));
    EXPECT_FALSE(f.ws().staffSession.loggedIn()) << "the prompt was cancelled";
    for (const AListStolK& t : f.ws().hall)
        for (const AListStol& o : t.PLStol)
            EXPECT_TRUE(o.PLStol.empty()) << "nothing is ordered by nobody";
}

// The tick is called by hand and the clock is moved by hand, so no real time passes. Counted from
// the log-in, the tap is at 10 s, the first tick at 30 s, and the last two ticks at 45 s.
TEST(StaffAccess, AutomaticLogOutWaitsForAnOpenDialog)
{
    StaffWindow f;
    f.w->OpenMode(WorkModeId::Waiter);
    f.prompter.queuePassword(QStringLiteral("2468"));
    f.access()->click();
    ASSERT_TRUE(f.ws().staffSession.loggedIn());
    EXPECT_EQ(f.w->autoLogoutTimer().interval(), 30000);

    // A tap 10 s after the log-in: the first look at 30 s finds 20 s of quiet and looks again
    // when the 30 s are over, not a whole interval later.
    f.clock.advance(10 * kSecond);
    // A tap on the table that is already current changes no order, but it counts as activity and
    // restarts the quiet time.
    QTest::mouseClick(f.w->waiterPage()->tableGrid()->button(f.ws().CurrentTable), Qt::LeftButton);
    f.clock.advance(20 * kSecond);
    f.w->AutoLogOutTick();
    EXPECT_TRUE(f.ws().staffSession.loggedIn()) << "20 s of quiet";
    // 30 s allowed less 20 s of quiet leaves 10 s, so the timer is set to 10000 ms and not to the
    // full interval.
    EXPECT_EQ(f.w->autoLogoutTimer().interval(), 10000);
    // Now 45 s after the log-in and 35 s after the tap: the limit of 30 s has passed, and only the
    // open dialog can hold the log-out back.
    f.clock.advance(15 * kSecond);
    {
        QDialog prompt(f.w.get());
        prompt.setModal(true);
        // show() returns at once, where exec() would block the test. The modal flag is set before
        // it so that Qt registers the dialog as the active modal widget, which the next line
        // confirms.
        prompt.show();
        ASSERT_NE(QApplication::activeModalWidget(), nullptr);
        f.w->AutoLogOutTick();
        EXPECT_TRUE(f.ws().staffSession.loggedIn()) << "never under an open dialog";
    }
    // The dialog was destroyed at the end of the block and the clock has not moved since, so its
    // absence is the only difference from the tick before.
    f.w->AutoLogOutTick();
    EXPECT_FALSE(f.ws().staffSession.loggedIn());
    EXPECT_EQ(f.access()->text(), QStringLiteral("Войти"));
    // The next waiter reads why and what to do, without a box to close.
    EXPECT_TRUE(f.w->alertWindow()->shownText().contains(QStringLiteral("Выполнен автоматический выход: Анна Смирнова")))
        << f.w->alertWindow()->shownText().toStdString();
    EXPECT_EQ(f.w->waiterPage()->tableCaption()->text(), QStringLiteral("Нажмите «Войти» и введите свой пароль"));
}

// The administrator's mode has the password 55 and the settings have 66. Each guarded call passes
// true and has one queued password, so every result can be traced to a single entry.
TEST(StaffAccess, GuardedOperationsAskOnceAndRefuseSilently)
{
    Window f([](Settings& s) {
        s.setFlag(S::CheckBox_ParolA, true);
        s.setText(S::PasEdit_ParolA, QStringLiteral("55"));
        s.setFlag(S::CheckBox_ParolN, true);
        s.setText(S::PasEdit_ParolN, QStringLiteral("66"));
        s.setFlag(S::CheckBox_VestiLog, true);
    });
    f.w->OpenMode(WorkModeId::Waiter);
    // Forgets the prompts shown so far; the count of one below then belongs to the refused attempt
    // alone.
    f.prompter.clear();

    f.prompter.queuePassword(QStringLiteral("11"));
    EXPECT_FALSE(f.w->OpenMode(WorkModeId::Admin, true));
    EXPECT_EQ(f.ws().WorkMode, WorkModeId::Waiter);
    ASSERT_EQ(f.prompter.asked().size(), 1u);
    EXPECT_EQ(f.prompter.asked()[0].kind, QStringLiteral("password")) << "a refusal shows no message";

    // As at the log-in, characters other than digits are ignored: "5-5" counts as 55.
    f.prompter.queuePassword(QStringLiteral("5-5"));
    EXPECT_TRUE(f.w->OpenMode(WorkModeId::Admin, true));
    EXPECT_EQ(f.ws().WorkMode, WorkModeId::Admin);

    // The settings password typed a moment ago does not open the administrator's mode again.
    f.prompter.queuePassword(QStringLiteral("66"));
    // Accepted for the settings. The same 66 is refused for the administrator's mode right after,
    // so the two passwords are checked separately and passing one guard does not open the other.
    EXPECT_TRUE(f.w->OpenMode(WorkModeId::SettingsMode, true));
    f.prompter.queuePassword(QStringLiteral("66"));
    EXPECT_FALSE(f.w->OpenMode(WorkModeId::Admin, true));
    // The service code opens the settings whatever their passwords.
    f.prompter.queuePassword(QStringLiteral("2791804153729"));
    EXPECT_TRUE(f.w->OpenMode(WorkModeId::SettingsMode, true));
}

// Three wrong order passwords at the dish list: during the wait a tap asks nothing and says how
// long is left, so it cannot lengthen the wait; after it the right password adds the dish. The
// log-in prompt shares the wait.
TEST(StaffAccess, WrongPasswordsThenTheRightOneAfterTheWait)
{
    Window f(
        [](Settings& s) {
            s.setFlag(S::CheckBox_ParolZakaz, true);
            s.setText(S::Password_ParolZakaz, QStringLiteral("1111"));
            s.setInteger(S::RadioBox_KolKlik, 1);
        },
        [](Workstation& ws) {
            AListTip soups;
            soups.ID = 1;
            soups.Naim_Tip = QStringLiteral("Супы");
            soups.Bludi = {MenuDish(101, "Борщ", 250)};
            ws.refs.AListTip = {soups};
        });
    f.w->resize(1024, 768);
    f.w->show();
    f.w->OpenMode(WorkModeId::Waiter);
    f.w->waiterPage()->typeList()->setCurrentRow(0);
    QTest::mouseClick(f.w->waiterPage()->tableGrid()->button(0), Qt::LeftButton);
    QListWidget* dishes = f.w->waiterPage()->dishList();
    // A reference into the hall, so each later check reads the slot as it is after the latest tap.
    const AListStol& order = f.ws().hall[0].PLStol[0];
    // Clears the record first, so asked() holds the prompts of this tap only. With nullopt nothing
    // is queued, and a password prompt, if one came, would be cancelled.
    auto tap = [&](std::optional<QString> typed) {
        f.prompter.clear();
        if (typed)
            f.prompter.queuePassword(*typed);
        QTest::mouseClick(dishes->viewport(), Qt::LeftButton, {}, dishes->visualItemRect(dishes->item(0)).center());
    };
    // Moves the clock on from its present time, so the steps add up: 1.0, then 0.6, then 0.5 makes
    // 2.1 s after the third wrong entry.
    auto later = [&](double seconds) { f.clock.setFixed(f.clock.LocalNow() + seconds * kSecond); };
    // Three beginnings of the right password 1111. None may pass, so the comparison has to be with
    // the whole entry.
    for (const char* wrong : {"1", "12", "111"})
        tap(QString::fromLatin1(wrong));
    EXPECT_TRUE(order.PLStol.empty());

    // The taps come 1.0 s and 1.6 s after the last wrong entry. The password is accepted again at
    // 2.1 s, so at the second tap at most 0.5 s is left; the message still says 1 s, which means
    // the rest is rounded up and never shown as 0.
    for (const double at : {1.0, 0.6}) {
        later(at);
        tap(std::nullopt);
        ASSERT_EQ(f.prompter.asked().size(), 1u);
        EXPECT_EQ(f.prompter.asked()[0].kind, QStringLiteral("warning")) << "no password is asked";
        EXPECT_EQ(f.prompter.asked()[0].text, QStringLiteral("Повторите через 1 с"));
    }
    // The log-in prompt of another operation waits just the same.
    f.prompter.clear();
    // An empty answer is how the caller learns that nobody was identified. The warning is the only
    // prompt recorded, so the password was not asked at all.
    EXPECT_TRUE(f.ws().AskIdentification().isEmpty());
    EXPECT_EQ(f.prompter.texts(), QStringList{QStringLiteral("Повторите через 1 с")});

    later(0.5);  // 2.1 s after the third wrong one
    tap(QStringLiteral("1111"));
    ASSERT_EQ(order.PLStol.size(), 1u);
    EXPECT_EQ(f.ws().passwordThrottle.refusals(), 0);
    // The count started again: one wrong entry costs nothing.
    tap(QStringLiteral("2"));
    // Typed with no time passing after the wrong "2": had the earlier refusals still counted, this
    // entry would meet the wait.
    tap(QStringLiteral("1111"));
    // One portion from the first accepted tap and one from this tap, joined on the same line.
    EXPECT_DOUBLE_EQ(order.PLStol[0].Kol, 2);
}

// Works on one list from start to end, so each part depends on the one before: refused additions,
// an addition, edits, sorting, moving, occupancy and deletion. A step put in between changes the
// rows that later checks expect.
TEST(StaffPageTest, AddEditDeleteWithTheirChecks)
{
    StaffWindow f;
    f.w->OpenMode(WorkModeId::SettingsMode);
    StaffPage& p = *f.w->staffPage();
    ASSERT_EQ(p.list()->topLevelItemCount(), 2);
    // Six bullets for a password of four digits, so the length is not given away either.
    EXPECT_EQ(p.list()->topLevelItem(0)->text(3), QStringLiteral("••••••")) << "never the digits";
    EXPECT_EQ(p.list()->topLevelItem(0)->text(2), QStringLiteral("Официант"));
    f.prompter.clear();

    // Returns the text of the latest prompt of any kind, including questions, or an empty string
    // when there was none.
    auto warning = [&] {
        const auto& asked = f.prompter.asked();
        return asked.empty() ? QString() : asked.back().text;
    };
    // The first name is only blanks and an apostrophe, so nothing is left of it after cleaning.
    // Role -1 is an empty choice in the combo box. "анна смирнова" shows that case is ignored, and
    // "1-3-5-7" equals the stored 1357; both messages name the member already in the list.
    const struct {
        const char* name;
        int role;
        const char* password;
        const char* message;
    } refused[] = {
        {"  ' ", 2, "", "Отсутствует ФИО работника."},
        {"Вера", -1, "", "Не указана должность работника."},
        {"анна смирнова", 2, "", "Работник или пароль - Анна Смирнова - уже присутствует в списке."},
        {"Вера", 2, "1-3-5-7", "Работник или пароль - Борис Кузнецов - уже присутствует в списке."},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        p.list()->clearSelection();
        p.nameEdit()->setText(QString::fromUtf8(c.name));
        p.rolePicker()->setCurrentIndex(c.role);
        p.passwordEdit()->setText(QString::fromLatin1(c.password));
        p.addButton()->click();
        EXPECT_EQ(warning(), QString::fromUtf8(c.message));
        EXPECT_EQ(f.ws().refs.AListOB.size(), 2u);
    }

    // The outer blanks and the apostrophe are removed before storing, so " Вера'Ивановна " becomes
    // "ВераИвановна" with no space in the middle.
    p.nameEdit()->setText(QStringLiteral(" Вера'Ивановна "));
    p.rolePicker()->setCurrentIndex(3);
    p.passwordEdit()->setText(QStringLiteral("9090"));
    p.addButton()->click();
    ASSERT_EQ(f.ws().refs.AListOB.size(), 3u);
    // Refers to an element of the list, so it is used only until the list is next sorted, moved or
    // shortened.
    const AListOB& vera = f.ws().refs.AListOB.back();
    EXPECT_EQ(vera.Naim_OB, QStringLiteral("ВераИвановна"));
    EXPECT_EQ(vera.Otvets, 3);
    EXPECT_EQ(vera.Parol, QStringLiteral("9090"));
    EXPECT_TRUE(vera.Izm);
    EXPECT_TRUE(f.ws().SettingsDirty);
    EXPECT_TRUE(p.nameEdit()->text().isEmpty()) << "the fields are cleared for the next";

    // Edit: the member's own name and password do not count against him.
    p.SelectRow(1);
    // Rows are selected from zero, but the label counts from one: row 1 is member 2 of 3.
    EXPECT_EQ(p.statusLabel()->text(), QStringLiteral("Работник 2 из 3"));
    EXPECT_EQ(p.nameEdit()->text(), QStringLiteral("Борис Кузнецов"));
    p.rolePicker()->setCurrentIndex(2);
    p.editButton()->click();
    EXPECT_EQ(f.ws().refs.AListOB[1].Otvets, 2);
    // Анна's password typed for Борис. The edit is refused as a whole, and his stored 1357 stays.
    p.passwordEdit()->setText(QStringLiteral("2468"));
    p.editButton()->click();
    EXPECT_EQ(warning(), QStringLiteral("Работник или пароль Анна Смирнова уже присутствует в списке."));
    EXPECT_EQ(f.ws().refs.AListOB[1].Parol, QStringLiteral("1357"));

    // Sorting by name, then reversed.
    p.SortByColumn(1);
    EXPECT_EQ(f.ws().refs.AListOB.front().Naim_OB, QStringLiteral("Анна Смирнова"));
    // A second call for the same column turns the order round: Анна, Борис, Вера becomes Вера,
    // Борис, Анна.
    p.SortByColumn(1);
    EXPECT_EQ(f.ws().refs.AListOB.front().Naim_OB, QStringLiteral("ВераИвановна"));
    p.SortByColumn(3);  // the password column does not sort
    EXPECT_EQ(f.ws().refs.AListOB.front().Naim_OB, QStringLiteral("ВераИвановна"));
    // Drag and drop: the first member past the last row.
    p.MoveRow(0, -1);
    // A target of -1 means behind the last row, so Вера, Борис, Анна becomes Борис, Анна, Вера.
    EXPECT_EQ(f.ws().refs.AListOB.back().Naim_OB, QStringLiteral("ВераИвановна"));

    // Where a member works.
    f.ws().hall[2].PLStol[0].Naim_OB = QStringLiteral("Анна Смирнова");
    // Indexes become numbers counted from one: hall[2] slot 0 is reported as plain 3, while slots
    // 1 and 3 of hall[4] are reported as 5.2 and 5.4.
    f.ws().hall[4].PLStol[1].Naim_OB = QStringLiteral("Анна Смирнова");
    f.ws().hall[4].PLStol[3].Naim_OB = QStringLiteral("Анна Смирнова");
    // Sorting and moving have changed Анна's row, so it is looked up. Two candidates are enough,
    // because Вера was just confirmed to be last.
    const int anna = f.ws().refs.AListOB[0].Naim_OB == QStringLiteral("Анна Смирнова") ? 0 : 1;
    p.ShowOccupancy(anna);
    EXPECT_EQ(warning(), QStringLiteral("Анна Смирнова занимает столики: 3  5.2  5.4"));

    // Delete: No keeps him, Yes removes him and the selection stays at the row.
    p.SelectRow(0);
    // A copy, because the deletion below removes the element the name comes from.
    const QString first = f.ws().refs.AListOB[0].Naim_OB;
    f.prompter.queueAnswer(Answer::No);
    p.deleteButton()->click();
    EXPECT_EQ(f.ws().refs.AListOB.size(), 3u);
    EXPECT_EQ(warning(), QStringLiteral("Удалить работника ") + first + QStringLiteral(" из списка?"));
    f.prompter.queueAnswer(Answer::Yes);
    p.deleteButton()->click();
    ASSERT_EQ(f.ws().refs.AListOB.size(), 2u);
    EXPECT_NE(f.ws().refs.AListOB[0].Naim_OB, first);
    EXPECT_EQ(p.statusLabel()->text(), QStringLiteral("Работник 1 из 2"));
}

TEST(StaffPageTest, PhotoIsCopiedIntoThePhotoFolderScaled)
{
    StaffWindow f;
    QImage big(1600, 1200, QImage::Format_RGB32);
    big.fill(Qt::darkCyan);
    const QString source = QDir(f.home.path()).filePath(QStringLiteral("portrait.jpg"));
    ASSERT_TRUE(big.save(source));
    f.w->OpenMode(WorkModeId::SettingsMode);
    StaffPage& p = *f.w->staffPage();
    p.nameEdit()->setText(QStringLiteral("Вера"));
    p.rolePicker()->setCurrentIndex(2);
    p.photoEdit()->setText(source);
    p.addButton()->click();
    ASSERT_EQ(f.ws().refs.AListOB.size(), 3u);
    // Only the file name is stored; the folder is added when the picture is read, as the next line
    // does.
    EXPECT_EQ(f.ws().refs.AListOB.back().Foto, QStringLiteral("portrait.jpg"));
    const QImage copied(f.ws().photoFolder() + QStringLiteral("portrait.jpg"));
    // The source is 1200 pixels high, so the stored copy has half its height.
    EXPECT_EQ(copied.height(), 600);

    // The same name again: No cancels the addition.
    p.nameEdit()->setText(QStringLiteral("Галина"));
    p.rolePicker()->setCurrentIndex(2);
    p.photoEdit()->setText(source);
    f.prompter.queueAnswer(Answer::No);
    p.addButton()->click();
    EXPECT_EQ(f.ws().refs.AListOB.size(), 3u);
    EXPECT_EQ(f.prompter.asked().back().text,
              QStringLiteral("Файл с таким именем уже существует. Заменить и ввести данные?"));
}

// Builds a new window for each size, so the second round starts logged out again and with its own
// folder.
TEST(StaffScreens, StaffPageAndFrontOfficeAtBothSizes)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        StaffWindow f;
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        f.w->resize(size);
        f.w->show();
        f.w->OpenMode(WorkModeId::Waiter);
        // Layout and painting are done in the event loop; without this the picture could show an
        // unfinished window.
        QApplication::processEvents();
        SaveScreenshot(f.w.get(), QStringLiteral("front-office-logged-out-") + tag);
        f.prompter.queuePassword(QStringLiteral("2468"));
        f.access()->click();
        QApplication::processEvents();
        EXPECT_GE(f.access()->height(), 40) << "finger-sized";
        EXPECT_GE(f.access()->width(), f.access()->sizeHint().width()) << "the caption fits";
        SaveScreenshot(f.w.get(), QStringLiteral("front-office-logged-in-") + tag);

        f.w->OpenMode(WorkModeId::SettingsMode);
        QTabWidget* tabs = f.w->settingsPage()->tabs();
        // The tab is found by what it contains, so neither its title nor its position matters. It
        // stays -1 if no tab holds the staff page, and the assertion then stops before the index
        // is used.
        int tab = -1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->widget(i)->isAncestorOf(f.w->staffPage()))
                tab = i;
        ASSERT_GE(tab, 0);
        tabs->setCurrentIndex(tab);
        f.w->staffPage()->SelectRow(0);
        QApplication::processEvents();
        // isVisible() is true only when all parents are visible too, so this proves that the right
        // tab is in front.
        ASSERT_TRUE(f.w->staffPage()->isVisible());
        StaffPage& p = *f.w->staffPage();
        // The casts give the braced list one element type, which the range-for needs to deduce it.
        for (QWidget* b : {static_cast<QWidget*>(p.addButton()), static_cast<QWidget*>(p.editButton()),
                           static_cast<QWidget*>(p.deleteButton())}) {
            EXPECT_GE(b->height(), 40) << tag.toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << tag.toStdString();
        }
        EXPECT_GE(p.list()->visualItemRect(p.list()->topLevelItem(0)).height(), 30) << tag.toStdString();
        // The staff list is at the end of its sub-page: brought into view for the picture.
        f.w->settingsPage()->scrollArea(tab)->ensureWidgetVisible(f.w->staffPage());
        QApplication::processEvents();
        SaveScreenshot(f.w.get(), QStringLiteral("staff-page-") + tag);
        f.w->hide();
    }
}
