/*
 * Checks that the settings file Posl.tv9 comes back from disk as it was saved, that load corrects
 * or rejects bad content, and that a failed save leaves the data marked as unsaved. A test builds
 * a Station, sets values in its Workstation, calls save() and then loads, either in the same
 * Station or in a second one that received a copy of the file. Damaged or foreign files are made
 * by editing the bytes from content() and putting them back through writeContent(), which packs
 * them, or writeRaw(), which does not. Outcomes are read from the load result, the memory, the
 * prompter's texts, the recorded hook calls and the names of files set aside.
 */
#include "storage/SettingsFile.h"

#include "app/Workstation.h"
#include "storage/BinaryIO.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <limits>

using namespace tavlo;

namespace {

// The fraction .5 is half a day, hence noon. The name expected for a damaged file set aside is
// built from this moment, so changing it breaks that check too.
constexpr DateTime kNow = 45422.5;  // 10 May 2024, 12:00

// A workstation in a temporary program folder.
struct Station {
    // Members are built in the order of declaration, and ws takes the folder, the prompter and the
    // clock, so these three must stay above it. On destruction ws goes first and the folder is
    // removed after it.
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    Clock clock;
    Workstation ws{dir.path(), prompter, clock};
    SettingsFileHooks hooks;
    // Log entries in the order they were written: the code and its details.
    std::vector<std::pair<int, QStringList>> log;
    // Stays at -1 until the hook is called, so a test can tell that load handed over an interval.
    int syncInterval = -1;

    Station()
    {
        clock.setFixed(kNow);
        hooks.screenSize = QSize(1920, 1080);
        // This hook and the next capture this, so a Station must stay where it was built; copying
        // or moving it would leave them pointing at the old object.
        hooks.writeLog = [this](int code, const QStringList& d) { log.emplace_back(code, d); };
        hooks.setSyncInterval = [this](int s) { syncInterval = s; };
        // photo() opens files inside this folder, and QFile does not create missing folders.
        QDir(dir.path()).mkdir(QStringLiteral("foto"));
    }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Posl.tv9")); }
    bool save(bool logEntry = false) { return SaveSettings(ws, logEntry, hooks); }
    SettingsLoadResult load() { return LoadSettings(ws, hooks); }
    // One byte is enough, as the tests rely on the file being there and not on its being a
    // picture. A failed assertion leaves this method but not the test that called it.
    void photo(const QString& name)
    {
        QFile f(QDir(dir.path()).filePath(QStringLiteral("foto/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Gives bare names without the folder, so a test that wants to open one must join it with
    // dir.path() again.
    QStringList asideFiles() const
    {
        return QDir(dir.path()).entryList({QStringLiteral("Posl.tv9.bad-*")}, QDir::Files);
    }
    // Gives the unpacked bytes, in which the tests look up fixed offsets. A file that does not
    // unpack gives an empty array instead of an error, so a caller sees the failure in its own
    // comparisons. EXPECT is used because ASSERT cannot stand in a method that returns a value.
    QByteArray content() const
    {
        QFile f(path());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return bin::Unpack(f.readAll()).value_or(QByteArray());
    }
    // Puts the bytes on disk without packing, for files that are meant to be undecodable or that
    // bring their own encoding.
    void writeRaw(const QByteArray& bytes) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Packs first, so the damage a test makes lies in the content and not in the compressed stream
    // around it.
    void writeContent(const QByteArray& content) const
    {
        const auto packed = bin::Pack(content);
        ASSERT_TRUE(packed.has_value());
        writeRaw(*packed);
    }
};

// A value other than the default, within the setting's range, that no load correction changes.
SettingValue OtherValue(const SettingDescriptor& d, int limit)
{
    // The round trip test compares what b loaded with what a holds. A setting left at its default
    // would pass there even if it were missing from the file, hence a different value for each
    // kind.
    switch (d.kind) {
    case SettingKind::Flag:
        return std::int64_t(d.defNum != 0 ? 0 : 1);
    // Takes the first listed code that differs from the default. Without such a code it steps by
    // one, down if a step up would pass the maximum: default 5 with maximum 5 gives 4.
    case SettingKind::Choice:
        for (const auto& c : d.choices)
            if (c.code != static_cast<int>(d.defNum))
                return std::int64_t(c.code);
        return std::int64_t(d.defNum + 1 <= d.max ? d.defNum + 1 : d.defNum - 1);
    case SettingKind::Integer:
        // A maximum of 0 counts as no upper limit here. With maximum 10 a default of 10 gives 9,
        // while with maximum 0 it gives 11.
        if (d.max != 0 && d.defNum + 1 > d.max)
            return std::int64_t(d.defNum - 1);
        return std::int64_t(d.defNum + 1);
    case SettingKind::Colour:
        return std::int64_t(0x00ABCDEF);
    case SettingKind::Number:
    case SettingKind::Time:
        // 0.375 is 3/8, which binary floating point holds exactly, so the sum is not blurred by
        // the step itself. In a range ending at 1.0 a default of 1.0 gives 0.625 and a default of
        // 0.5 gives 0.875.
        if (Settings::HasRange(d) && d.defNum + 0.375 > d.max)
            return d.defNum - 0.375;
        return d.defNum + 0.375;
    case SettingKind::Password:  // passwords are digits
        // The id is part of the number, so two passwords swapped in the file show up as a
        // difference as long as the limit leaves the digits that differ.
        return bin::CutText(QString::number(1000 + static_cast<int>(d.id)), limit);
    case SettingKind::Text:
        // The leading Cyrillic letter lies outside Latin-1, so a text stored with one byte per
        // character would not come back. The setting's name tells neighbouring texts apart.
        return bin::CutText(QStringLiteral("Ж1") + QString::fromLatin1(d.name), limit);
    // Each field gets its own value, so mixed up fields are noticed. Size 14 is above the sizes 8
    // and 10 to which load raises small fonts in the corrections test.
    case SettingKind::Font: {
        TFon f;
        f.Ch = 204;
        f.Co = 0x123456;
        f.He = -16;
        f.Na = QStringLiteral("Шрифт");
        f.Pi = 2;
        f.Si = 14;
        f.St = 5;
        return f;
    }
    }
    // Reached when the kind matches none of the cases above; it gives the function a value on that
    // path.
    return std::int64_t{0};
}

// Starts from a cleared dish and fills in fields of different types, so that a field skipped or
// read at the wrong offset changes the comparison. The caller chooses the id; 0 or -1 stands for a
// dish that has none yet.
AListBl Dish(std::int32_t id, const QString& name)
{
    AListBl b = ClearDish(false);
    b.ID = id;
    b.DAT_IZM = kNow;
    b.Naim_Bl = b.Naim_nBl = name;
    b.Strih = QStringLiteral("4600001");
    b.Porciy = 250;
    b.Naim_ED = QStringLiteral("г");
    b.Cena = 120.5;
    b.CenaKalk = 40.25;
    // Must not be 0 here: with the stop list in use, load switches off a dish whose quantity is
    // used up, and the lists would no longer compare equal.
    b.KolSL = 7;
    b.Otvets = 1;
    b.OtvKuh = 2;
    b.NotSkid = true;
    b.PostSkid = 15;
    b.ObzModif = true;
    return b;
}

// Every list with records, Cyrillic texts included; the photo files they name exist.
void FillLists(Station& st)
{
    auto& r = st.ws.refs;
    // The files come first because load clears the photo name of a dish whose file is missing and
    // drops a language whose flag picture is missing.
    st.photo(QStringLiteral("борщ.jpg"));
    st.photo(QStringLiteral("чек.frx"));
    st.photo(QStringLiteral("флаг.png"));
    st.photo(QStringLiteral("кухня.frx"));
    AListTip soups;
    soups.ID = 1;
    soups.DAT_IZM = kNow;
    soups.Naim_Tip = QStringLiteral("Супы");
    soups.N_Yarl = 3;
    // The highest id, 10, stands before the lower 4, so code that looked at the last dish instead
    // of the highest id would be caught when the next local id is worked out.
    soups.Bludi = {Dish(10, QStringLiteral("Борщ")), Dish(4, QStringLiteral("Щи"))};
    soups.Bludi[0].Foto = QStringLiteral("борщ.jpg");
    // A type without dishes stores an empty nested list, a case of its own in the file. The
    // cleared Tip_Isp checks that a flag that is off is kept as well.
    AListTip empty;
    empty.ID = 2;
    empty.Naim_Tip = QStringLiteral("Пустой тип");
    empty.Tip_Isp = false;
    r.AListTip = {soups, empty};
    r.AListEdIzm = {{1, QStringLiteral("г")}, {2, QStringLiteral("мл")}};
    r.AListModif = {{5, QStringLiteral("без лука")}};
    r.AListOB = {{7, QStringLiteral("Анна Петрова"), 2, 0x00FF00, QStringLiteral("1234"), QString(), false}};
    AListKuh kuh;
    kuh.ID = 2;
    kuh.Povar = QStringLiteral("Горячий цех");
    kuh.Color = 0x0000FF;
    kuh.Parol = QStringLiteral("55");
    kuh.Printr = QStringLiteral("Кухня-1");
    kuh.FilChk = QStringLiteral("кухня.frx");
    r.AListKuh = {kuh};
    r.DiscountLevels = {{1, 1000, 5, false}, {2, 5000, 10, false}};
    AListKlSkid k;
    k.ID = 8;
    k.DatS = kNow - 30;
    k.DAT_IZM = kNow;
    k.FIO = QStringLiteral("Иванов Иван");
    k.Adres = QStringLiteral("ул. Ленина, 1");
    k.Tel = QStringLiteral("+7 900 000-00-00");
    k.Email = QStringLiteral("ivan@example.org");
    k.Kod = QStringLiteral("777");
    k.Skidka = 7;
    k.Avans = 150.5;
    k.DR = 33000;
    k.Summa = 1200;
    k.UtogSm = 9000;
    k.DatRas = 45000;
    r.AListKlSkid = {k};
    r.AListPrimUdalBl = {{1, QStringLiteral("Гость передумал")}};
    r.AListDost = {{3, 4, QStringLiteral("Курьер"), QStringLiteral("Позвонить заранее")}};
    r.AListDostKl = {{4, QStringLiteral("+7 911"), QStringLiteral("Сидоров"), QStringLiteral("пр. Мира, 5")}};
    r.AListBron = {{6, 12, kNow + 1, 2, 4, QStringLiteral("Юбилей")}};
    r.AListMYzik = {{1, 0, QStringLiteral("English"), QStringLiteral("флаг.png"), QStringLiteral("чек.frx"), false}};
    r.AListMYBl = {{1, QStringLiteral("Борщ"), QStringLiteral("Borscht")}};
}

// Reads four bytes at a position that need not be aligned and gives the same number on a
// big-endian machine. There is no bounds check, so pos + 4 must not pass the end of b.
std::int32_t I32At(const QByteArray& b, qsizetype pos)
{
    return qFromLittleEndian<qint32>(b.constData() + pos);
}

// Content of a file with every list empty: the list section is 13 counts of -1.
constexpr qsizetype kEmptyListsSize = 13 * 4;

}  // namespace

// Two stations are used so that what b holds after the load can only have come from the file, not
// from memory left over from the save.
TEST(SettingsFile, EverySettingSurvivesSaveAndLoadAtAnotherValue)
{
    Station a;
    Settings& s = a.ws.settings;
    for (SettingId id : StoredSettings())
        s.setValue(id, OtherValue(Settings::Describe(id), StoredTextLimit(id)));
    // Values the load corrections would change are put where the corrections leave them.
    s.setFlag(SettingId::CheckBox_IspSensor, true);
    // The corrections test shows the other side: there this flag is off, and a rolled tool bar
    // value of 1 comes back as 0.
    s.setFlag(SettingId::CheckBox_PanelUprvl, true);
    s.setFlag(SettingId::CheckBox_IspDK, true);
    // With this flag on, load works out SpinEdit_NomCheta from SpinEdit_NNomCheta and overwrites
    // the stored number, so the comparison below would fail.
    s.setFlag(SettingId::Check_NNomChetaB, false);
    s.setInteger(SettingId::RadioBox_Seti, 0);  // file mode reads the lists back
    s.setFlag(SettingId::CheckBox_FotoBD, false);
    // Height 400 and width 800 are kept by load, whereas the corrections test sees 2000 replaced
    // by 350 and 699 by 700.
    s.setInteger(SettingId::Value_KlavHeight, 400);
    s.setInteger(SettingId::Value_KlavWidth, 800);
    s.setInteger(SettingId::KitchenRoles, 6);
    FillLists(a);
    // Index 3 and not 0, so that a record written or read at a wrong place in the hall does not
    // pass by luck.
    a.ws.hall[3].NameStol = QStringLiteral("Веранда");
    a.ws.hall[3].Left = 120;
    a.ws.hall[3].Color = 0x00C0FFEE;
    a.ws.hall[3].Naim_OB = QStringLiteral("Анна");
    a.ws.hall[3].Skidka = 5;
    // Set by hand so that the check after the save proves that save clears it.
    a.ws.SettingsDirty = true;
    ASSERT_TRUE(a.save());
    EXPECT_FALSE(a.ws.SettingsDirty);

    Station b;
    // QFile::copy refuses to overwrite, so a file already in b's folder has to go first.
    QFile::remove(b.path());
    ASSERT_TRUE(QFile::copy(a.path(), b.path()));
    // The names in the lists refer to files in the station's own folder. Without these copies load
    // would clear some of them and the comparison of refs would fail.
    for (const char* f : {"борщ.jpg", "чек.frx", "флаг.png", "кухня.frx"})
        b.photo(QString::fromUtf8(f));
    ASSERT_EQ(b.load(), SettingsLoadResult::Loaded);
    for (SettingId id : StoredSettings())
        EXPECT_EQ(b.ws.settings.value(id), a.ws.settings.value(id)) << Settings::Describe(id).name;
    EXPECT_TRUE(b.ws.settings.flag(SettingId::CheckBox_Barmen));
    EXPECT_FALSE(b.ws.settings.flag(SettingId::CheckBox_Kuhn));
    EXPECT_EQ(b.ws.refs, a.ws.refs);
    EXPECT_EQ(b.ws.hall[3].NameStol, QStringLiteral("Веранда"));
    EXPECT_EQ(b.ws.hall[3].Left, 120);
    EXPECT_EQ(b.ws.hall[3].Color, 0x00C0FFEEu);
    EXPECT_EQ(b.ws.hall[3].Naim_OB, QStringLiteral("Анна"));
    EXPECT_EQ(b.ws.hall[3].Skidka, 5);
    // A load without trouble shows no message to the user.
    EXPECT_TRUE(b.prompter.texts().isEmpty());
}

TEST(SettingsFile, FileIsOwnerOnlyAndLayoutIsExact)
{
    Station a;
    a.ws.settings.setText(SettingId::Edit_IPServer, QStringLiteral("Я"));
    ASSERT_TRUE(a.save(true));
    // The owner's read and write bits are masked out; whatever is left, such as a group, other or
    // execute bit, fails the check. Qt has separate flags for owner and user, so both are removed.
    EXPECT_EQ(QFile::permissions(a.path()) & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
              QFileDevice::Permissions());
    // Offsets used below: the header fills bytes 0 to 7, the storage mode byte 8, and the server
    // text bytes 9 to 14, being a two-byte length and four bytes for its one character. The port
    // takes 15 to 18, so the next text starts at 19. A setting added or moved before these shifts
    // the numbers.
    const QByteArray c = a.content();
    // Header: length + 1, then the version text as a length-prefixed string.
    EXPECT_EQ(c.left(8), QByteArray("\x07\x06" "2.09zs", 8));
    // Storage mode, then the one-character server text: W = 4, the character, a zero character.
    EXPECT_EQ(c.mid(8, 7), QByteArray("\x00\x04\x00\x2F\x04\x00\x00", 7));
    // An empty text is the word 0 alone (Edit_FileBD after the port).
    EXPECT_EQ(c.mid(19, 2), QByteArray("\x00\x00", 2));
    // Empty lists are -1 each, then the trailer.
    EXPECT_EQ(c.right(1), QByteArray("\x07"));
    // The trailer is the last byte, so the 13 counts of four bytes start at size - 53. The last
    // one, i = 12, starts at size - 5 and ends right before the trailer.
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(I32At(c, c.size() - 1 - kEmptyListsSize + 4 * i), -1);
    // Entry 19 comes from passing true to save(); the stop list test calls save() without it and
    // gets no such entry.
    ASSERT_EQ(a.log.size(), 1u);
    EXPECT_EQ(a.log[0].first, 19);
}

TEST(SettingsFile, TypeWithoutDishesStoresNestedMinusOne)
{
    Station a;
    AListTip t;
    t.ID = 9;
    t.Naim_Tip = QStringLiteral("Напитки");
    a.ws.refs.AListTip = {t};
    ASSERT_TRUE(a.save());
    // The lists are the last thing before the trailer, so positions are counted back from the end
    // and do not depend on the size of the settings block.
    const QByteArray c = a.content();
    // ... count 0 (one type), ID, DAT_IZM, Tip_Isp, name, N_Yarl, nested -1, then 12 empty lists.
    const qsizetype nested = c.size() - 1 - 12 * 4 - 4;
    EXPECT_EQ(I32At(c, nested), -1);
    EXPECT_EQ(static_cast<std::uint8_t>(c[nested - 1]), 0);  // N_Yarl
    // Steps back over the type record: 1 byte for N_Yarl, 2 + 28 for the length word and the 7
    // characters at four bytes each, 1 for Tip_Isp, 8 for DAT_IZM and 4 for ID. That is 44 bytes
    // before the nested count.
    const qsizetype typeStart = nested - 1 - (2 + 7 * 4) - 1 - 8 - 4;
    // A count is stored as the highest index, not the number of records: one type gives 0, and an
    // empty list gives -1.
    EXPECT_EQ(I32At(c, typeStart - 4), 0);
    EXPECT_EQ(I32At(c, typeStart), 9);
}

// Checks both sides of the limit. With a limit of 29, texts of 29 and 30 characters must both end
// up as 29, and the letter is Cyrillic so that a limit counted in bytes would show.
TEST(SettingsFile, TextsAtTheirLimitStayWholeLongerOnesAreCutInFileAndMemory)
{
    struct Case {
        SettingId id;
        int limit;
    };
    const Case cases[] = {{SettingId::Edit_IPServer, 29}, {SettingId::Edit_KodVal, 3},
                          {SettingId::Edit_PoslNadp, 99}, {SettingId::Edit_Name_Zavd, 149},
                          {SettingId::EditF_VozvraTov, 299}};
    for (const auto& c : cases) {
        for (int extra : {0, 1}) {
            Station a;
            const QString full(c.limit + extra, QChar(u'Щ'));
            a.ws.settings.setText(c.id, full);
            ASSERT_TRUE(a.save());
            const QString kept = full.left(c.limit);
            // Save shortens the value in memory as well, so the program goes on with the same text
            // that the next load will give.
            EXPECT_EQ(a.ws.settings.text(c.id), kept) << Settings::Describe(c.id).name << " +" << extra;
            Station b;
            QFile::remove(b.path());
            ASSERT_TRUE(QFile::copy(a.path(), b.path()));
            ASSERT_EQ(b.load(), SettingsLoadResult::Loaded);
            EXPECT_EQ(b.ws.settings.text(c.id), kept) << Settings::Describe(c.id).name << " +" << extra;
        }
    }
}

// The highest id among 10, 0, 4 and -1 is 10, so in file mode the two new dishes take 13 and 16 in
// list order and 19 is left for the next one. In server mode save leaves the ids alone.
TEST(SettingsFile, NewDishesTakeLocalIdsThreeApartInFileModeOnly)
{
    for (bool server : {false, true}) {
        Station a;
        a.ws.settings.setInteger(SettingId::RadioBox_Seti, server ? 2 : 0);
        AListTip t;
        t.Bludi = {Dish(10, QStringLiteral("Чай")), Dish(0, QStringLiteral("Новое 1")), Dish(4, QStringLiteral("Кофе")),
                   Dish(-1, QStringLiteral("Новое 2"))};
        // Marks the dish as changed. Saving in file mode clears the mark; in server mode it must
        // survive the save.
        t.Bludi[0].Blud_Izm = true;
        a.ws.refs.AListTip = {t};
        ASSERT_TRUE(a.save());
        const auto& d = a.ws.refs.AListTip[0].Bludi;
        if (server) {
            EXPECT_EQ(d[1].ID, 0);
            EXPECT_EQ(d[3].ID, -1);
            EXPECT_TRUE(d[0].Blud_Izm);
        } else {
            EXPECT_EQ(d[1].ID, 13);
            EXPECT_EQ(d[3].ID, 16);
            EXPECT_FALSE(d[0].Blud_Izm);
            EXPECT_EQ(a.ws.refs.nextLocalDishId, 19);
        }
    }
}

// A file from before records had ids at creation: several members, dishes, types and modifiers
// with id 0 (or one id twice). Each takes an id of its own at load, so a lookup by id finds it.
TEST(SettingsFile, RecordsWithoutIdsTakeIdsAtLoad)
{
    Station a;
    AListTip soups;
    soups.Naim_Tip = QStringLiteral("Супы");
    // Id 0 stands twice within this type, and 7 is repeated in the next one, so ids have to be
    // unique across types and not just inside one.
    soups.Bludi = {Dish(0, QStringLiteral("Борщ")), Dish(7, QStringLiteral("Щи")), Dish(0, QStringLiteral("Уха"))};
    AListTip salads;
    salads.ID = 4;
    salads.Naim_Tip = QStringLiteral("Салаты");
    salads.Bludi = {Dish(7, QStringLiteral("Оливье"))};  // the same id as Щи
    a.ws.refs.AListTip = {soups, salads};
    for (const char* name : {"Анна", "Борис", "Вера"}) {
        AListOB m;
        m.Naim_OB = QString::fromUtf8(name);
        m.Otvets = 2;
        a.ws.refs.AListOB.push_back(m);
    }
    a.ws.refs.AListModif = {{0, QStringLiteral("без лука")}, {0, QStringLiteral("острый")}};
    // Written as such a file is, without the save's own id step.
    std::vector<StoredTable> tables(kTableCount);
    Station b;
    // SaveSettings would give the dishes ids before writing in file mode, so the content is built
    // directly and the zeros and the repeated 7 reach the file.
    b.writeContent(BuildSettingsContent(a.ws.settings, tables, a.ws.refs, SettingsFileReserved::ForSave(a.ws.settings)));
    ASSERT_EQ(b.load(), SettingsLoadResult::Loaded);

    const ReferenceData& r = b.ws.refs;
    // Ids below 1 fail at once. The list is taken by value and sorted because adjacent_find
    // compares neighbours: 7, 1, 7 is caught only once it has become 1, 7, 7.
    auto unique = [](std::vector<std::int32_t> ids) {
        for (std::int32_t id : ids)
            if (id < 1)
                return false;
        std::sort(ids.begin(), ids.end());
        return std::adjacent_find(ids.begin(), ids.end()) == ids.end();
    };
    std::vector<std::int32_t> dishes;
    for (const auto& t : r.AListTip)
        for (const auto& d : t.Bludi)
            dishes.push_back(d.ID);
    EXPECT_TRUE(unique(dishes));
    EXPECT_EQ(r.AListTip[0].Bludi[1].ID, 7);  // the first record with an id keeps it
    EXPECT_EQ(r.FindDish(7)->Naim_Bl, QStringLiteral("Щи"));
    EXPECT_TRUE(unique({r.AListTip[0].ID, r.AListTip[1].ID}));
    // The type that came with an id keeps it, although the type before it in the list had to be
    // given one.
    EXPECT_EQ(r.AListTip[1].ID, 4);
    EXPECT_TRUE(unique({r.AListOB[0].ID, r.AListOB[1].ID, r.AListOB[2].ID}));
    EXPECT_TRUE(unique({r.AListModif[0].ID, r.AListModif[1].ID}));
    // The next new member takes an id none of them holds, also after the highest left the list.
    ReferenceData refs = r;
    const std::int32_t highest = std::max({refs.AListOB[0].ID, refs.AListOB[1].ID, refs.AListOB[2].ID});
    // Taking the highest id left in the list plus one would fail here: with ids 1, 2 and 3,
    // removing 3 would lead to 3 being handed out again.
    std::erase_if(refs.AListOB, [&](const AListOB& m) { return m.ID == highest; });
    EXPECT_GT(refs.TakeLocalStaffId(), highest);
}

// Code 14 is expected for a new dish and 15 for a changed one, with id, name and quantity as
// details. The new dish appears with id 0.
TEST(SettingsFile, StopListDishesAreLoggedOnSave)
{
    Station a;
    a.ws.settings.setFlag(SettingId::CheckBox_VestiLog, true);
    a.ws.settings.setFlag(SettingId::CheckBox_IspStopList, true);
    a.ws.settings.setInteger(SettingId::RadioBox_StopList, 1);
    AListTip t;
    t.Bludi = {Dish(0, QStringLiteral("Новое")), Dish(5, QStringLiteral("Щи")), Dish(6, QStringLiteral("Чай"))};
    // The fraction is cut off and not rounded: 3.9 is logged as 3.
    t.Bludi[0].KolSL = 3.9;
    t.Bludi[1].Blud_Izm = true;
    t.Bludi[1].KolSL = 2;
    t.Bludi[2].Blud_Izm = true;
    t.Bludi[2].Beskon = true;  // unlimited dishes are not counted
    a.ws.refs.AListTip = {t};
    ASSERT_TRUE(a.save());
    ASSERT_EQ(a.log.size(), 2u);
    EXPECT_EQ(a.log[0].first, 14);
    EXPECT_EQ(a.log[0].second, (QStringList{QStringLiteral("0"), QStringLiteral("Новое"), QStringLiteral("3")}));
    EXPECT_EQ(a.log[1].first, 15);
    EXPECT_EQ(a.log[1].second, (QStringList{QStringLiteral("5"), QStringLiteral("Щи"), QStringLiteral("2")}));
}

// Puts records that break one rule each beside good ones from FillLists, so the checks show both
// what load changes and what it leaves alone.
TEST(SettingsFile, LoadRulesOfTheLists)
{
    Station a;
    // The stop list has to be in use for the dish with quantity 0 to be switched off by the load
    // below.
    a.ws.settings.setFlag(SettingId::CheckBox_IspStopList, true);
    a.ws.settings.setInteger(SettingId::RadioBox_StopList, 1);
    FillLists(a);
    auto& dishes = a.ws.refs.AListTip[0].Bludi;
    // Load brings the percentage down to 100.
    dishes[0].PostSkid = 150;
    dishes[1].KolSL = 0;                       // used up: switched off on load
    dishes[1].Foto = QStringLiteral("нет.jpg");  // missing photo: cleared
    // A reason without text is dropped on load, which leaves the one from FillLists.
    a.ws.refs.AListPrimUdalBl.push_back({2, QString()});
    // This language is dropped because its flag picture does not exist, and the next one because
    // it has no name although its picture does. English is the one that stays.
    a.ws.refs.AListMYzik.push_back({2, 0, QStringLiteral("Deutsch"), QStringLiteral("нет.png"), QString(), false});
    a.ws.refs.AListMYzik.push_back({3, 0, QString(), QStringLiteral("флаг.png"), QString(), false});
    a.ws.quickDishes[0].ID = 10;
    a.ws.quickDishes[1].ID = 99;  // no such dish
    // The quick keys are set here as well as in quickDishes, with the same two ids: 10 exists and
    // gets its name filled in, 99 does not and is expected back as 0.
    a.ws.settings.setInteger(SettingId::Value_QuickKey1, 10);
    a.ws.settings.setInteger(SettingId::Value_QuickKey2, 99);
    ASSERT_TRUE(a.save());

    ASSERT_EQ(a.load(), SettingsLoadResult::Loaded);
    // Taken anew, since load may have replaced the vectors and the reference dishes from above
    // must not be used after it.
    const auto& d = a.ws.refs.AListTip[0].Bludi;
    EXPECT_EQ(d[0].PostSkid, 100);
    EXPECT_EQ(d[0].Foto, QStringLiteral("борщ.jpg"));
    EXPECT_FALSE(d[1].Blud_Isp);
    EXPECT_TRUE(d[1].Foto.isEmpty());
    EXPECT_EQ(a.ws.refs.AListPrimUdalBl.size(), 1u);
    ASSERT_EQ(a.ws.refs.AListMYzik.size(), 1u);
    EXPECT_EQ(a.ws.refs.AListMYzik[0].Name, QStringLiteral("English"));
    // Worked out from the loaded dishes: the highest id is 10, plus 3.
    EXPECT_EQ(a.ws.refs.nextLocalDishId, 13);
    EXPECT_EQ(a.ws.quickDishes[0].Naim, QStringLiteral("Борщ"));
    EXPECT_EQ(a.ws.quickDishes[1].ID, 0);
}

TEST(SettingsFile, LoadCorrectionsOfTheSettingsBlock)
{
    Station a;
    // The reference names the station's own settings object, so s shows the corrected values after
    // the load as well.
    Settings& s = a.ws.settings;
    s.setNumber(SettingId::TimeEdit_KonRab, 0);
    // The same size 6 is raised to different minimums: 10 for ButtonShrTipBl and 8 for the other
    // two. ButtonShrItogo gets 7 further down and ends at 8, the size of ButtonShrZakaz after its
    // own correction.
    TFon small = s.font(SettingId::ButtonShrTipBl);
    small.Si = 6;
    for (SettingId f : {SettingId::Button_ShrKuh, SettingId::ButtonShrTipBl, SettingId::ButtonShrZakaz})
        s.setFont(f, small);
    small.Si = 7;
    s.setFont(SettingId::ButtonShrItogo, small);
    s.setFlag(SettingId::CheckBox_PanelUprvl, false);
    s.setInteger(SettingId::Value_ToolBarRolled, 1);
    s.setFlag(SettingId::CheckBox_IspSensor, false);
    s.setFlag(SettingId::CheckBox_Kursor, false);
    // No password is set in this test, so the protection cannot stay on and load switches it off.
    s.setFlag(SettingId::CheckBox_ParolPetChek, true);
    // 1201 and 801 both lie within the 1920 by 1080 screen given to the hooks and still come back
    // as 0, so the rule is stricter than being on the screen.
    s.setInteger(SettingId::Value_MainLeft, 1201);
    s.setInteger(SettingId::Value_MainTop, 801);
    s.setInteger(SettingId::ColorButton_IPrimPodano, 0);
    // A position out of bounds goes back to 0 whether it is too large or negative, while the
    // height and width get sizes that can be used, 350 and 700.
    s.setInteger(SettingId::Value_KlavTop, 1000);
    s.setInteger(SettingId::Value_KlavLeft, -5);
    s.setInteger(SettingId::Value_KlavHeight, 2000);
    s.setInteger(SettingId::Value_KlavWidth, 699);
    s.setFlag(SettingId::Check_NNomChetaB, true);
    // The number loaded into SpinEdit_NomCheta is one less than this, so 0 gives -1, which is
    // below the smallest permitted value.
    s.setInteger(SettingId::SpinEdit_NNomCheta, 0);
    s.setInteger(SettingId::RadioBox_SkidDK, 1);  // no levels
    s.setFlag(SettingId::CheckBox_FotoBD, true);
    // With this flag off, the dependent CheckBox_PetDanDK set next is switched off by load.
    s.setFlag(SettingId::CheckBox_IspDK, false);
    s.setFlag(SettingId::CheckBox_PetDanDK, true);
    ASSERT_TRUE(a.save());
    ASSERT_EQ(a.load(), SettingsLoadResult::Loaded);
    EXPECT_EQ(s.number(SettingId::TimeEdit_KonRab), 1.0);
    EXPECT_EQ(s.font(SettingId::Button_ShrKuh).Si, 8);
    EXPECT_EQ(s.font(SettingId::ButtonShrTipBl).Si, 10);
    EXPECT_EQ(s.font(SettingId::ButtonShrZakaz).Si, 8);
    EXPECT_EQ(s.font(SettingId::ButtonShrItogo).Si, 8);
    EXPECT_EQ(s.integer(SettingId::Value_ToolBarRolled), 0);
    EXPECT_TRUE(s.flag(SettingId::CheckBox_Kursor));
    EXPECT_FALSE(s.flag(SettingId::CheckBox_ParolPetChek));
    EXPECT_EQ(s.integer(SettingId::Value_MainLeft), 0);
    EXPECT_EQ(s.integer(SettingId::Value_MainTop), 0);
    EXPECT_EQ(s.integer(SettingId::ColorButton_IPrimPodano), 16776960);
    EXPECT_EQ(s.integer(SettingId::Value_KlavTop), 0);
    EXPECT_EQ(s.integer(SettingId::Value_KlavLeft), 0);
    EXPECT_EQ(s.integer(SettingId::Value_KlavHeight), 350);
    EXPECT_EQ(s.integer(SettingId::Value_KlavWidth), 700);
    EXPECT_EQ(s.integer(SettingId::SpinEdit_NomCheta), 1);  // -1 is raised to 1
    EXPECT_EQ(s.integer(SettingId::RadioBox_SkidDK), 0);
    EXPECT_FALSE(s.flag(SettingId::CheckBox_FotoBD));
    EXPECT_FALSE(s.flag(SettingId::CheckBox_PetDanDK));
    // The hook must receive the value in force after the corrections. The initial -1 shows that it
    // was called.
    EXPECT_EQ(a.syncInterval, s.integer(SettingId::SpinEdit_AvtoObovKI));
}

TEST(SettingsFile, ServerModeTakesTheListsFromTheDatabaseWhenTheEstablishmentIsFound)
{
    for (bool found : {true, false}) {
        Station a;
        a.ws.settings.setInteger(SettingId::RadioBox_Seti, 2);
        a.ws.settings.setInteger(SettingId::Value_IDZav, 42);
        FillLists(a);
        ASSERT_TRUE(a.save());
        // Memory is wiped before the load. The reset also takes away the server mode and the id
        // 42, so both have to come from the file.
        a.ws.refs = ReferenceData{};
        a.ws.settings.ResetToDefaults();
        int asked = 0;
        a.hooks.connectAndFindEstablishment = [&] {
            ++asked;
            // The whole settings block is in place before the connection is opened.
            EXPECT_EQ(a.ws.settings.integer(SettingId::Value_IDZav), 42);
            return found;
        };
        ASSERT_EQ(a.load(), SettingsLoadResult::Loaded);
        EXPECT_EQ(asked, 1);
        // With the establishment found, the lists of the file are not used, and as the hook fills
        // in nothing they stay empty. When it is not found, the lists of the file serve instead.
        EXPECT_EQ(a.ws.refs.AListKlSkid.empty(), found);
    }
}

TEST(SettingsFile, MissingOrEmptyFileGivesDefaultsAndANewFile)
{
    {
        Station a;  // missing: notice 68, then a new file from the defaults
        // A value other than the default, to prove that a missing file resets the settings and
        // does not leave the old ones in memory.
        a.ws.settings.setInteger(SettingId::Value_IDZav, 5);
        EXPECT_EQ(a.load(), SettingsLoadResult::CreatedDefaults);
        EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Не могу открыть файл данных.")});
        EXPECT_EQ(a.ws.settings.integer(SettingId::Value_IDZav), 1);
        EXPECT_EQ(a.ws.settings.integer(SettingId::Value_Skin), 28);
        EXPECT_TRUE(QFile::exists(a.path()));
        EXPECT_TRUE(a.asideFiles().isEmpty());
    }
    {
        Station a;  // freshly installed program: no notice
        // One day before the fixed clock, so the program counts as new and a missing data file is
        // expected.
        a.hooks.programFileTime = kNow - 1;
        EXPECT_EQ(a.load(), SettingsLoadResult::CreatedDefaults);
        EXPECT_TRUE(a.prompter.texts().isEmpty());
    }
    {
        Station a;  // empty: as missing, nothing to keep aside
        a.writeRaw(QByteArray());
        EXPECT_EQ(a.load(), SettingsLoadResult::CreatedDefaults);
        EXPECT_TRUE(a.asideFiles().isEmpty());
        EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Не могу открыть файл данных.")});
        // The empty file has been replaced by one written from the defaults.
        EXPECT_GT(QFileInfo(a.path()).size(), 0);
    }
    {
        Station a;  // short but not empty: damaged, since it does not decode; kept aside
        a.writeRaw(QByteArray(99, 'x'));
        EXPECT_EQ(a.load(), SettingsLoadResult::Rejected);
        // An assertion and not an expectation, because the name at index 0 is read right after it.
        ASSERT_EQ(a.asideFiles().size(), 1);
        QFile aside(QDir(a.dir.path()).filePath(a.asideFiles()[0]));
        EXPECT_EQ(aside.size(), 99);
        // The suffix is the date and time of the fixed clock, 45422.5.
        EXPECT_EQ(a.asideFiles()[0], QStringLiteral("Posl.tv9.bad-20240510-120000"));
        // Just the beginning is compared, since more text may follow. value(0) gives an empty
        // string when there was no message, where an index would run past the end.
        EXPECT_TRUE(a.prompter.texts().value(0).startsWith(QStringLiteral("Не могу открыть файл данных.")));
    }
}

// Whether a file is damaged is decided by decoding it: a stream of literals only (what the codec
// cannot shrink is stored that way) is as good as a compressed one, whatever its size.
TEST(SettingsFile, LiteralStreamLoadsLikeACompressedOne)
{
    Station a;
    a.ws.settings.setInteger(SettingId::Value_IDZav, 7);
    ASSERT_TRUE(a.save());
    const QByteArray content = a.content();
    a.writeRaw(lzss::StoreLiterals(content).value());
    // Memory is changed after the file was written, so the 7 expected below can only come from the
    // literal stream.
    a.ws.settings.setInteger(SettingId::Value_IDZav, 1);
    EXPECT_EQ(a.load(), SettingsLoadResult::Loaded);
    EXPECT_EQ(a.ws.settings.integer(SettingId::Value_IDZav), 7);
    EXPECT_TRUE(a.asideFiles().isEmpty());
}

TEST(SettingsFile, OtherVersionKeepsDefaultsRunsClosingStepsAndIsSetAside)
{
    Station a;
    a.ws.settings.setInteger(SettingId::Value_IDZav, 9);
    ASSERT_TRUE(a.save());
    QByteArray c = a.content();
    // The version text fills bytes 2 to 7 of the content, so this changes its last character and
    // leaves the lengths before it valid.
    c[7] = '8';  // "2.09z8"
    a.writeContent(c);
    a.ws.settings.setInteger(SettingId::SpinEdit_NomCheta, 5000000);  // as a stale value in memory
    EXPECT_EQ(a.load(), SettingsLoadResult::OtherVersion);
    // The 9 is both in the file and in memory; the default 1 shows that neither was kept.
    EXPECT_EQ(a.ws.settings.integer(SettingId::Value_IDZav), 1);
    // The closing steps run for a rejected version too and pass on the interval, here 15.
    EXPECT_EQ(a.syncInterval, 15);
    EXPECT_EQ(a.asideFiles().size(), 1);
    // The file has been moved away and no new one takes its place, unlike after a missing or empty
    // file.
    EXPECT_FALSE(QFile::exists(a.path()));
    EXPECT_EQ(a.prompter.texts().size(), 1);
}

TEST(SettingsFile, BrokenFilesAreRejectedWholeAndSetAside)
{
    Station good;
    ASSERT_TRUE(good.save());
    const QByteArray c = good.content();
    // Position of the first list count: the trailer and the 13 empty counts are taken off the end.
    const qsizetype lists = c.size() - 1 - kEmptyListsSize;

    // Works on a copy of the good content and overwrites four bytes at pos, so the cases do not
    // affect each other and the total size stays the same.
    auto withCount = [&](qsizetype pos, std::int32_t v) {
        QByteArray b = c;
        qToLittleEndian<qint32>(v, b.data() + pos);
        return b;
    };
    // The last list (translations) gets one record whose text runs past the end.
    QByteArray longText = c.left(c.size() - 5);
    // The five bytes cut off were the last count and the trailer. In their place come count 0,
    // meaning one record, id 1, and a text length of 0xFFF0, or 65520, with no text behind it. The
    // size 10 must be given, because the literal contains zero bytes.
    longText += QByteArray("\x00\x00\x00\x00" "\x01\x00\x00\x00" "\xF0\xFF", 10);
    longText += '\x07';

    // One case per check in the reader: sizes, counts, text lengths and the end of the content. A
    // count of -1 is valid and means empty, so the negative case uses -5.
    const struct {
        const char* name;
        QByteArray content;
    } cases[] = {
        {"truncated", c.left(c.size() / 2)},
        {"huge list count", withCount(lists, 0x7FFFFFF0)},
        {"huge table count", withCount(c.indexOf(QByteArray("\x2C\x01\x00\x00" "\x00\x00" "\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x32\x00\x00\x00", 18)), 0x7FFFFFF0)},
        {"negative list count", withCount(lists + 8, -5)},
        {"text length past the end", longText},
        {"bad trailer", c.left(c.size() - 1) + '\x08'},
        {"bytes after the trailer", c + '\x07'},
    };
    for (const auto& tc : cases) {
        Station a;
        a.writeContent(tc.content);
        // Damage may come after settings that were already read. Finding the default 1 afterwards,
        // and not 77, shows that nothing is left half loaded.
        a.ws.settings.setInteger(SettingId::Value_IDZav, 77);
        EXPECT_EQ(a.load(), SettingsLoadResult::Rejected) << tc.name;
        EXPECT_EQ(a.ws.settings.integer(SettingId::Value_IDZav), 1) << tc.name;
        EXPECT_EQ(a.asideFiles().size(), 1) << tc.name;
        EXPECT_FALSE(QFile::exists(a.path())) << tc.name;
        EXPECT_EQ(a.prompter.texts().size(), 1) << tc.name;
    }
    {
        Station a;  // not a compressed stream at all
        a.writeRaw(QByteArray(200, 'z'));
        EXPECT_EQ(a.load(), SettingsLoadResult::Rejected);
        EXPECT_EQ(a.asideFiles().size(), 1);
    }
}

TEST(SettingsFile, FailedWriteShowsText66KeepsDirtyAndIsRetried)
{
    Station a;
    ASSERT_TRUE(QDir(a.dir.path()).mkdir(QStringLiteral("Posl.tv9")));  // cannot be replaced
    a.ws.SettingsDirty = true;
    EXPECT_FALSE(a.save(true));
    EXPECT_TRUE(a.ws.SettingsDirty);
    // The log entry was asked for with save(true), yet none may appear, as nothing was saved.
    EXPECT_TRUE(a.log.empty());
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Ошибка сохранения данных. Данные не сохранены.")});
    // Removing the folder clears the obstacle, so the same station can save again with the data it
    // kept.
    ASSERT_TRUE(QDir(a.dir.path()).rmdir(QStringLiteral("Posl.tv9")));
    EXPECT_TRUE(a.save());
    EXPECT_FALSE(a.ws.SettingsDirty);
}

TEST(SettingsFile, FailedWriteInAReadOnlyFolderLeavesTheFileUntouched)
{
    Station a;
    ASSERT_TRUE(a.save());
    QFile f(a.path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    // Closed here so that the same QFile can be opened again for the comparison at the end.
    f.close();
    const auto folderPerms = QFile::permissions(a.dir.path());
    // Without write permission on the folder no file can be created or replaced in it, although
    // Posl.tv9 itself keeps its own permissions.
    ASSERT_TRUE(QFile::setPermissions(a.dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(QDir(a.dir.path()).filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) {  // the superuser writes anyway
        probe.close();
        probe.remove();
        // The permissions go back before the skip, which leaves the test at once; otherwise the
        // temporary folder could not be emptied and removed.
        QFile::setPermissions(a.dir.path(), folderPerms);
        GTEST_SKIP() << "folder permissions do not apply to this user";
    }
    a.ws.settings.setInteger(SettingId::Value_IDZav, 3);
    a.ws.SettingsDirty = true;
    EXPECT_FALSE(a.save());
    // Restored before the checks below, since a failed assertion would leave the test with the
    // folder still closed to writing.
    QFile::setPermissions(a.dir.path(), folderPerms);
    EXPECT_TRUE(a.ws.SettingsDirty);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Ошибка сохранения данных. Данные не сохранены.")});
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

// The same failure for any user: a folder in the file's place cannot be replaced.
TEST(SettingsFile, FailedWriteKeepsDirtyTellsTheUserAndIsRetried)
{
    Station a;
    ASSERT_TRUE(QDir(a.dir.path()).mkdir(QStringLiteral("Posl.tv9")));
    a.ws.SettingsDirty = true;
    EXPECT_FALSE(a.save());
    EXPECT_TRUE(a.ws.SettingsDirty);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Ошибка сохранения данных. Данные не сохранены.")});
    // The failed save has not removed or renamed what stood in the file's place.
    EXPECT_TRUE(QFileInfo(a.path()).isDir());

    ASSERT_TRUE(QDir(a.dir.path()).rmdir(QStringLiteral("Posl.tv9")));
    EXPECT_TRUE(a.save());
    EXPECT_FALSE(a.ws.SettingsDirty);
    EXPECT_TRUE(QFileInfo(a.path()).isFile());
}

TEST(SettingsFile, ValuesOutsideTheirRangeAreBroughtIntoItOnLoad)
{
    struct Case {
        SettingId id;
        // Both columns are double so that one table can serve whole and fractional settings; the
        // whole numbers used here are held exactly.
        double stored;
        double loaded;
    };
    const Case cases[] = {
        {SettingId::SpinEdit_KolStolik, 50000, 300},  // a table button each would follow
        {SettingId::SpinEdit_KolStolik, -7, 1},
        {SettingId::SpinEdit_KolStolik, 300, 300},
        {SettingId::SpinEdit_MVremZaderzh, 32767, 60},
        {SettingId::SpinEdit_AvtoObovKI, 0, 10},
        {SettingId::SpinEdit_Klient, 255, 99},
        {SettingId::OfficeComboBox_lang, 200, 15},
        {SettingId::GroupBox_Okrug, 0, 1},
        {SettingId::CheckBox_IspDK, 7, 1},
        {SettingId::SpinEdit_NadbObsluz, -1e300, 0},
        {SettingId::SpinEdit_NadbObsluz, std::numeric_limits<double>::infinity(), 0},
        {SettingId::SpinEdit_NadbObsluz, std::numeric_limits<double>::quiet_NaN(), 0},
        {SettingId::TimeEdit_NachRab, 3.5, 1.0},
        {SettingId::Value_CardResetDate, std::numeric_limits<double>::quiet_NaN(), 0},  // no range: finite
    };
    // Finite values outside the range go to the nearer end, such as 50000 to 300 and -7 to 1.
    // Infinity is not treated as merely large: it gives 0 and not the upper end, the same as NaN.
    for (const auto& c : cases) {
        const auto& d = Settings::Describe(c.id);
        SCOPED_TRACE(std::string(d.name) + " = " + std::to_string(c.stored));
        Station a;
        // Number and Time go through setNumber. The others are converted to an integer first,
        // which is undefined for infinity and NaN, so such cases may only be listed for those two
        // kinds.
        const bool whole = d.kind != SettingKind::Number && d.kind != SettingKind::Time;
        if (whole)
            a.ws.settings.setInteger(c.id, static_cast<std::int64_t>(c.stored));
        else
            a.ws.settings.setNumber(c.id, c.stored);
        ASSERT_TRUE(a.save());
        ASSERT_EQ(a.load(), SettingsLoadResult::Loaded);
        // NaN is not equal even to itself, so a NaN that slipped through would fail here.
        EXPECT_EQ(a.ws.settings.number(c.id), c.loaded);
    }
}

// Order matters in load: the order font is raised first and the total line then looks at the
// result. For order 6 and total 5 the order becomes 8, and the total, being below 8, takes that 8.
TEST(SettingsFile, TotalLineFontTakesTheOrderSizeOnlyWhenBelowEight)
{
    struct Case {
        std::int32_t order, total, loaded;
    };
    const Case cases[] = {
        {12, 7, 12},  // unreadable: the order table's size
        {12, 0, 12},
        {12, 8, 8},   // smaller than the order table, but chosen
        {12, 10, 10},
        {9, 14, 14},
        {6, 5, 8},    // the order table itself is raised to 8 first
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << c.order << ", total " << c.total);
        Station a;
        Settings& s = a.ws.settings;
        TFon f = s.font(SettingId::ButtonShrZakaz);
        f.Si = c.order;
        s.setFont(SettingId::ButtonShrZakaz, f);
        f.Si = c.total;
        s.setFont(SettingId::ButtonShrItogo, f);
        ASSERT_TRUE(a.save());
        ASSERT_EQ(a.load(), SettingsLoadResult::Loaded);
        EXPECT_EQ(s.font(SettingId::ButtonShrItogo).Si, c.loaded);
        // Loading alone changes nothing on disk.
        const auto onDisk = ReadSettingsFile(a.path());
        ASSERT_TRUE(onDisk.has_value());
        // The file still holds the size that was saved, so the correction lives in memory until
        // the next save.
        EXPECT_EQ(onDisk->settings.font(SettingId::ButtonShrItogo).Si, c.total);
    }
}

// Runs the same cases for two protections that have a pair of passwords each. One password of the
// pair is enough to keep the flag on, whichever of the two it is, and they need not match.
TEST(SettingsFile, ProtectionsStayOnAfterLoadWhileOnePasswordIsSet)
{
    struct Protection {
        SettingId flag, first, second;
    };
    const Protection protections[] = {
        {SettingId::CheckBox_ParolPetChek, SettingId::Password_ParolPetChek, SettingId::Password_ParolPetChek2},
        {SettingId::CheckBox_ParolA, SettingId::PasEdit_ParolA, SettingId::PasEdit_ParolA2},
    };
    struct Case {
        const char* first;
        const char* second;
        bool on;
    };
    const Case cases[] = {{"", "123", true}, {"123", "", true}, {"1", "2", true}, {"", "", false}};
    for (const auto& p : protections)
        for (const auto& c : cases) {
            // Names the flag and both passwords in a failure message, since all the combinations
            // pass through the same checks below.
            SCOPED_TRACE(testing::Message() << Settings::Describe(p.flag).name << " '" << c.first << "' '"
                                            << c.second << "'");
            Station a;
            Settings& s = a.ws.settings;
            s.setFlag(p.flag, true);
            s.setText(p.first, QString::fromLatin1(c.first));
            s.setText(p.second, QString::fromLatin1(c.second));
            ASSERT_TRUE(a.save());
            ASSERT_EQ(a.load(), SettingsLoadResult::Loaded);
            EXPECT_EQ(s.flag(p.flag), c.on);
        }
}
