/*
 * Builds a small working cafe in an empty program folder by filling the settings through a
 * Workstation and then playing two days of service through a headless Station. MakeDemoRestaurant
 * runs the steps in a fixed order: settings and photos, the welcome note, then the service, which
 * needs the menu and hall already saved. The work happens in a folder beside the target, whose
 * contents are moved in at the end. Dishes are addressed by their place in the menu table, so the
 * ids given while writing the settings and those computed for the orders follow the same rule.
 * Each step returns false on failure, and the first reason is carried back in one shared error
 * string.
 */
#include "app/Demo.h"

#include "app/Station.h"
#include "app/Workstation.h"
#include "model/Catalogue.h"
#include "receipts/Payment.h"
#include "storage/SafeFile.h"
#include "storage/SettingsFile.h"

#include <QColor>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tavlo {

namespace {

using S = SettingId;

// Ids of the two stations in AListKuh. Each dish's OtvKuh is set to one of them, so the list and
// the dishes must keep using the same constants.
constexpr int kKitchenStation = 1;
constexpr int kBarStation = 2;

struct DemoDish {
    const char* name;
    double portion;
    // Must match a name in the unit list of writeSettings exactly; with another text the dish
    // would keep the ID_ED that ClearDish gave it.
    const char* unit;
    double price;
};

struct DemoType {
    const char* name;
    std::uint32_t color;  // 0xRRGGBB of the photos
    bool bar;             // made at the bar, not in the kitchen
    std::vector<DemoDish> dishes;
};

// The order of types and dishes is part of the data: the service scripts name a dish by its two
// zero-based indices. Inserting or moving a row changes what those scripts order, so add new
// dishes at the end of a type, or update the scripts too. The table is built at the first call and
// then shared by reference.
const std::vector<DemoType>& Menu()
{
    static const std::vector<DemoType> menu = {
        {"Салаты", 0x7CB342, false,
         {{"Цезарь с курицей", 250, "гр", 420}, {"Греческий", 230, "гр", 360}, {"Оливье", 200, "гр", 290},
          {"Винегрет", 200, "гр", 220}, {"Салат из свежих овощей", 220, "гр", 260}, {"Сельдь под шубой", 220, "гр", 310},
          {"Тёплый салат с говядиной", 240, "гр", 490}, {"Капрезе", 200, "гр", 430}}},
        {"Супы", 0xE65100, false,
         {{"Борщ со сметаной", 300, "гр", 320}, {"Солянка мясная", 300, "гр", 380}, {"Куриный с лапшой", 300, "гр", 260},
          {"Грибной крем-суп", 250, "гр", 340}, {"Уха", 300, "гр", 390}, {"Окрошка на квасе", 300, "гр", 290},
          {"Том ям", 300, "гр", 520}}},
        {"Горячее", 0x8D6E63, false,
         {{"Стейк из говядины", 250, "гр", 1290}, {"Котлета по-киевски", 200, "гр", 540}, {"Плов с бараниной", 300, "гр", 480},
          {"Пельмени домашние", 250, "гр", 420}, {"Судак на гриле", 220, "гр", 690}, {"Паста карбонара", 280, "гр", 510},
          {"Бефстроганов с пюре", 320, "гр", 590}, {"Куриные крылья барбекю", 300, "гр", 460}, {"Жаркое в горшочке", 350, "гр", 530},
          {"Вареники с картофелем", 250, "гр", 340}}},
        {"Десерты", 0xAD1457, false,
         {{"Чизкейк", 150, "гр", 350}, {"Медовик", 150, "гр", 310}, {"Тирамису", 150, "гр", 390}, {"Блины со сгущёнкой", 180, "гр", 260},
          {"Мороженое", 3, "шар", 240}, {"Штрудель яблочный", 170, "гр", 330}, {"Сырники со сметаной", 200, "гр", 290}}},
        {"Горячие напитки", 0x6D4C41, true,
         {{"Эспрессо", 40, "мл", 150}, {"Американо", 200, "мл", 180}, {"Капучино", 250, "мл", 220}, {"Латте", 300, "мл", 240},
          {"Чай чёрный", 500, "мл", 190}, {"Чай зелёный", 500, "мл", 190}, {"Облепиховый чай", 400, "мл", 290},
          {"Какао", 250, "мл", 210}}},
        {"Бар", 0x1565C0, true,
         {{"Морс клюквенный", 300, "мл", 170}, {"Лимонад домашний", 400, "мл", 250}, {"Сок апельсиновый", 250, "мл", 230},
          {"Минеральная вода", 500, "мл", 150}, {"Квас", 400, "мл", 160}, {"Пиво светлое", 500, "мл", 320},
          {"Вино красное", 150, "мл", 420}, {"Глинтвейн", 200, "мл", 380}, {"Мохито безалкогольный", 400, "мл", 330},
          {"Молочный коктейль", 300, "мл", 280}}},
    };
    return menu;
}

const char* const kModifiers[] = {"Без лука", "Острее", "Без соли", "С собой", "Без сахара", "Со льдом", "С лимоном",
                                  "Соус отдельно", "Хорошо прожарить", "Подать позже"};

struct DemoStaff {
    const char* name;
    std::uint8_t role;  // 0 kitchen, 1 bartender, 2 waiter, 3 cashier
    const char* password;
    std::uint32_t color;
};

// The row order matters: PlayService answers the close dialog with the name in row 2, the cashier
// (role 3).
const DemoStaff kStaff[] = {
    {"Анна Смирнова", 2, "1101", 0xC8E6C9}, {"Борис Петров", 2, "1102", 0xBBDEFB}, {"Вера Кузнецова", 3, "1201", 0xFFE0B2},
    {"Григорий Орлов", 0, "1301", 0xF8BBD0}, {"Дина Волкова", 1, "1401", 0xD1C4E9},
};

// These three go both into the settings and into the welcome note, so a change here keeps the two
// in step.
constexpr const char* kAdminPassword = "1111";
constexpr const char* kCashClosePassword = "2222";
constexpr const char* kSettingsPassword = "3333";

// 0xRRGGBB to the files' 0x00BBGGRR.
std::uint32_t Bgr(std::uint32_t rgb)
{
    // Swaps the outer bytes and leaves green in place: 0xFFCCBC becomes 0xBCCCFF.
    return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
}

// A plate seen from above in the type's colour, with the dish's name under it.
QImage DrawDishPhoto(const QString& name, QColor color, int seed)
{
    // The picture depends on nothing but the arguments, so the same dish gets the same photo at
    // every run.
    QImage img(400, 300, QImage::Format_RGB32);
    img.fill(color.lighter(170));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Translucent black, drawn before the plate and 6 pixels right of and below it, so that just
    // its edge shows as a shadow.
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawEllipse(QPointF(206, 128), 112, 104);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(200, 122), 110, 102);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QPointF(200, 122), 84, 78);
    // The food: a few blobs whose places follow the dish, so no two photos look the same.
    for (int i = 0; i < 5; ++i) {
        // The five blobs sit 72 degrees apart, turned as a group by the seed, at 22 to 45 pixels
        // from the centre. With seed 3 the first lies at 111 degrees and 22 + 39 % 24 = 37 pixels.
        // Even the largest blob at the farthest distance stays inside the grey inner plate (84 by
        // 78).
        const double a = (seed * 37 + i * 72) * std::numbers::pi / 180.0;
        const double r = 22 + (seed * 13 + i * 7) % 24;
        p.setBrush(i % 2 ? color : color.darker(130 + (seed + i) % 40));
        p.drawEllipse(QPointF(200 + std::cos(a) * r, 122 + std::sin(a) * r * 0.9), 30 - i * 2, 26 - i * 2);
    }
    p.setPen(color.darker(220));
    QFont f = p.font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(10, 236, 380, 56), Qt::AlignCenter | Qt::TextWordWrap, name);
    return img;
}

// Holds what the steps share: the folder being filled, the printer name that goes into the
// settings and the note, and the first error.
struct Builder {
    QString folder;
    QString printer;
    QString error;

    // Returns false so that a step can end with "return fail(...)". A later failure does not
    // replace the first reason.
    bool fail(const QString& what)
    {
        if (error.isEmpty())
            error = what;
        return false;
    }

    // The settings file: the menu, the stations, the staff, the hall and the printers.
    bool writeSettings()
    {
        ScriptedPrompter prompter;
        Clock clock;
        // This workstation serves to fill the settings, lists and hall in memory; nothing of them
        // is kept until SaveSettings at the end. It is gone when the method returns, before the
        // service opens the same folder with its own station.
        Workstation ws(folder, prompter, clock);
        Settings& s = ws.settings;
        s.setText(S::Edit_Name_Firm, QStringLiteral("ООО «Липовый цвет»"));
        s.setText(S::Edit_Name_Zavd, QStringLiteral("Кафе «Липа»"));
        s.setText(S::Edit_Adr_Zavd, QStringLiteral("ул. Садовая, 12"));
        // The same 25 as in the hall loop below; the table numbers in the service scripts must
        // stay within it.
        s.setInteger(S::SpinEdit_KolStolik, 25);
        // Tickets per station, the bill on the guest printer.
        s.setFlag(S::Panel_SpisKuh, true);
        for (S id : {S::CheckBox_CK, S::CheckBox_CB, S::CheckBox_COb})
            s.setFlag(id, true);
        for (S id : {S::Button_PrinterK, S::Button_PrinterB, S::Button_PrinterOb})
            s.setText(id, printer);
        s.setInteger(S::SpinEdit_KolCopChek, 1);
        // The back office behind passwords, as a real cafe keeps it.
        s.setFlag(S::CheckBox_ParolA, true);
        s.setText(S::PasEdit_ParolA, QString::fromLatin1(kAdminPassword));
        s.setFlag(S::CheckBox_ParolZ, true);
        s.setText(S::PasEdit_ParolZ, QString::fromLatin1(kCashClosePassword));
        s.setFlag(S::CheckBox_ParolN, true);
        s.setText(S::PasEdit_ParolN, QString::fromLatin1(kSettingsPassword));
        // The window fills the screen the demo is made on, as a counter's would; made without a
        // screen (the tool), the program's own default stands.
        const QScreen* screen = QGuiApplication::primaryScreen();
        // The offscreen platform reports a screen as well, so a null test alone would store the
        // size of a display nobody sees.
        if (screen && QGuiApplication::platformName() != QLatin1String("offscreen")) {
            // A window manager's title bar comes on top of the height.
            const QRect a = screen->availableGeometry().adjusted(0, 0, 0, -40);
            s.setInteger(S::Value_MainLeft, a.left());
            s.setInteger(S::Value_MainTop, a.top());
            s.setInteger(S::Value_MainWidth, a.width());
            s.setInteger(S::Value_MainHeight, a.height());
        }

        ws.refs.AListKuh = {AListKuh{kKitchenStation, 0, QStringLiteral("Кухня"), Bgr(0xFFCCBC), {}, printer, {}, false},
                            AListKuh{kBarStation, 0, QStringLiteral("Бар"), Bgr(0xB3E5FC), {}, printer, {}, false}};
        for (const char* unit : {"гр", "мл", "шт", "шар"})
            ws.refs.AListEdIzm.push_back(AListEdIzm{0, QString::fromUtf8(unit)});
        // Ids go up in steps of 3, as for dishes and staff: 3, 6, 9 and 12 for the four units.
        for (std::size_t i = 0; i < ws.refs.AListEdIzm.size(); ++i)
            ws.refs.AListEdIzm[i].ID_ED = static_cast<std::int32_t>(3 * (i + 1));
        // The id is taken from the list's size before the push, so the modifiers are numbered from
        // 1 without gaps.
        for (const char* m : kModifiers)
            ws.refs.AListModif.push_back(AListModif{static_cast<std::int32_t>(ws.refs.AListModif.size() + 1), QString::fromUtf8(m)});

        // The folder has to exist before the dish loop, because QImage::save does not create
        // missing folders.
        const QString photos = ws.photoFolder();
        if (!QDir().mkpath(photos))
            return fail(QStringLiteral("cannot make the photo folder %1").arg(photos));
        // Counts on across the types and is not reset for each one: the eight salads take 3 to 24
        // and the first soup 27. Service::DishId relies on this.
        std::int32_t dishId = 0;
        std::int32_t typeId = 0;
        for (const DemoType& t : Menu()) {
            AListTip type;
            type.ID = ++typeId;
            type.Naim_Tip = QString::fromUtf8(t.name);
            type.N_Yarl = static_cast<std::uint8_t>(typeId);
            for (const DemoDish& d : t.dishes) {
                AListBl dish = ClearDish(false);
                dish.ID = dishId += 3;
                dish.Naim_Bl = dish.Naim_nBl = QString::fromUtf8(d.name);
                dish.Porciy = d.portion;
                dish.Naim_ED = QString::fromUtf8(d.unit);
                // The dish stores its unit twice, as text and as id; the id is looked up by the
                // text.
                for (const AListEdIzm& u : ws.refs.AListEdIzm)
                    if (u.Naim_ED == dish.Naim_ED)
                        dish.ID_ED = u.ID_ED;
                dish.Cena = d.price;
                // The cost price is 32% of the menu price, rounded to a whole number: 420 gives
                // 134.4, stored as 134.
                dish.CenaKalk = std::round(d.price * 0.32);
                dish.Otvets = t.bar ? 1 : 0;
                dish.OtvKuh = t.bar ? kBarStation : kKitchenStation;
                dish.Beskon = true;
                // The dish keeps the bare file name, while the image is saved under that name in
                // the photo folder. The id makes the name unique.
                dish.Foto = QStringLiteral("demo_%1.png").arg(dish.ID);
                // The dish id doubles as the seed. The table's colours have no alpha byte, which
                // does no harm as QColor::fromRgb ignores it.
                const QImage photo = DrawDishPhoto(dish.Naim_Bl, QColor::fromRgb(t.color), dish.ID);
                if (!photo.save(QDir(photos).filePath(dish.Foto)))
                    return fail(QStringLiteral("cannot write the photo %1").arg(dish.Foto));
                type.Bludi.push_back(dish);
            }
            // Pushed after its dishes are in, since the list receives a copy.
            ws.refs.AListTip.push_back(type);
        }
        // Has to come after the loop, so that it is computed from the complete menu.
        ws.refs.nextLocalDishId = ws.refs.ComputeNextLocalDishId();

        std::int32_t staffId = 0;
        for (const DemoStaff& m : kStaff) {
            AListOB member;
            member.ID = staffId += 3;
            member.Naim_OB = QString::fromUtf8(m.name);
            member.Otvets = m.role;
            member.Parol = QString::fromLatin1(m.password);
            member.Color = Bgr(m.color);
            ws.refs.AListOB.push_back(member);
        }

        // The hall: a main room of 20 tables in four rows, and a terrace of five along the bottom.
        for (int i = 0; i < 25; ++i) {
            // The column is i % 5 and the row i / 5, with a pitch of 150 by 100: index 7 stands at
            // left 324, top 116. The last row of the main room ends at 386, which leaves 44 pixels
            // before the terrace at 430.
            AListStolK& t = ws.hall[i];
            if (i < 20) {
                t.Left = 24 + (i % 5) * 150;
                t.Top = 16 + (i / 5) * 100;
                t.Width = i % 5 == 4 ? 100 : 90;
                t.Height = 70;
            } else {
                t.Left = 24 + (i - 20) * 150;
                t.Top = 430;
                t.Width = 110;
                t.Height = 60;
                t.Color = Bgr(0xDCEDC8);
            }
        }
        // Comes last, as whatever is set on the workstation after this point would be lost.
        if (!SaveSettings(ws, false))
            return fail(QStringLiteral("cannot write the settings file in %1").arg(folder));
        return true;
    }

    bool writeWelcomeNote()
    {
        QString note = QStringLiteral("Демонстрационное кафе «Липа»: меню, зал и заказы можно менять как угодно.\n"
                                      "Пароли: администратор %1, закрытие кассы %2, настройки %3.\n")
                           .arg(QString::fromLatin1(kAdminPassword), QString::fromLatin1(kCashClosePassword),
                                QString::fromLatin1(kSettingsPassword));
        QStringList staff;
        for (const DemoStaff& m : kStaff)
            staff << QStringLiteral("%1 %2").arg(QString::fromUtf8(m.name), QString::fromLatin1(m.password));
        // The names and passwords come from the same table as the saved staff, so the note cannot
        // drift from the settings.
        note += QStringLiteral("Сотрудники: ") + staff.join(QStringLiteral(", ")) + QLatin1Char('\n');
        if (printer.startsWith(QLatin1Char('/')))
            note += QStringLiteral("Чеки и заказы на кухню печатаются в папку %1\n").arg(QDir::toNativeSeparators(printer));
        else
            note += QStringLiteral("Чеки и заказы на кухню печатаются на принтер %1\n").arg(printer);
        QString e;
        if (!WriteFileSafely(QDir(folder).filePath(QString::fromLatin1(kWelcomeNoteFileName)), note.toUtf8(), {}, &e))
            return fail(QStringLiteral("cannot write the welcome note: %1").arg(e));
        return true;
    }
};

// The day's service, played by a station as a waiter and a cashier would.
class Service {
public:
    // Keeps a reference to the caller's error string, which must outlive this object.
    Service(const QString& folder, QString& error) : station_(folder, 0), error_(error) {}

    bool start()
    {
        // Has to succeed before the first command is run.
        const Station::StartResult r = station_.Start();
        if (r != Station::StartResult::Started) {
            error_ = Station::StartError(r, QString());
            return false;
        }
        return true;
    }

    // One line; false (with the station's reason kept) when it is refused.
    bool run(const QString& line)
    {
        // An answer that is not a JSON object parses to an empty one, has no "ok" and so counts as
        // a refusal.
        const QJsonObject answer = QJsonDocument::fromJson(station_.Execute(line)).object();
        if (answer.value(QStringLiteral("ok")).toBool())
            return true;
        if (error_.isEmpty())
            error_ = QStringLiteral("%1: %2").arg(line, answer.value(QStringLiteral("error")).toString());
        return false;
    }

    // The station's clock at `when` (local time).
    bool at(const QDateTime& when)
    {
        // The offset is measured from the real time at each call and is negative for the past: at
        // 12:00, a `when` of 11:10 gives -3000.
        const qint64 seconds = QDateTime::currentDateTime().secsTo(when);
        return run(QStringLiteral("clock-offset %1").arg(seconds));
    }

    // Takes an order on table T: dishes by their place in the menu (type, dish), with quantities.
    bool order(int table, int slot, const std::vector<std::tuple<int, int, int>>& lines)
    {
        // Opening makes the order current, and the later add, send, print-bill and pay commands
        // carry no table number, so they must follow before another order is opened.
        if (!run(QStringLiteral("open %1 %2").arg(table).arg(slot)))
            return false;
        for (const auto& [type, dish, qty] : lines) {
            if (!run(QStringLiteral("add %1 %2").arg(DishId(type, dish)).arg(qty)))
                return false;
        }
        return true;
    }

    // Pays the current order in cash, the guest handing over the next round hundred (or card).
    bool pay(bool card)
    {
        Workstation& ws = station_.workstation();
        // The amount is asked of the payment rules at the station's own time rather than summed
        // from the menu, so it is the one the till would ask for.
        const double due = StartPayment(ws.currentOrder(), ws.settings, ws.SharedNow()).amountToPay;
        if (card)
            return run(QStringLiteral("pay 0 %1").arg(due, 0, 'f', 2));
        // Rounds up to a full hundred: 790 is paid with 800, while exactly 700 stays 700. For a
        // card the cash part is 0 and the second amount is the exact sum.
        return run(QStringLiteral("pay %1").arg(std::ceil(due / 100.0) * 100.0, 0, 'f', 2));
    }

    Station& station() { return station_; }

    static int DishId(int type, int dish)
    {
        // Counts the dishes of the types before this one and applies the id step of 3 used in
        // writeSettings. Type 4, dish 2 has 8 + 7 + 10 + 7 = 32 dishes before its type, which
        // gives 3 * (32 + 2 + 1) = 105. Both indices must exist in Menu(); they are not checked.
        int index = 0;
        for (int t = 0; t < type; ++t)
            index += static_cast<int>(Menu()[t].dishes.size());
        return 3 * (index + dish + 1);
    }

private:
    Station station_;
    QString& error_;
};

QDateTime At(QDate day, int hour, int minute)
{
    return QDateTime(day, QTime(hour, minute));
}

// Plays the history day, closes it, then plays today. The answers for the close are given before
// the close-day command, because its questions come up while that command runs. The first refused
// command ends the play with the reason in `error`.
bool PlayService(const QString& folder, QString& error)
{
    Service s(folder, error);
    if (!s.start())
        return false;
    // Card payments need the choice of payment method.
    s.station().workstation().settings.setFlag(S::CheckBox_IspSposOpl, true);

    // Taken once, so that the history day and today's orders share one base. The step back of two
    // days at night keeps them apart: at 01:00 today's oldest order, 130 minutes old, falls at
    // 22:50 yesterday, which would be before a close made yesterday at 23:00.
    const QDateTime now = QDateTime::currentDateTime();
    // The day of history: yesterday (before six in the morning, the day before), 11:00 to 22:00,
    // closed at 23:00.
    const QDate historyDay = now.date().addDays(now.time().hour() < 6 ? -2 : -1);
    const struct {
        int hour, minute, table;
        // Each triple is type, dish and quantity, the first two counted from zero: {4, 2, 2} is
        // two cappuccinos.
        std::vector<std::tuple<int, int, int>> lines;
        bool card;
    } paid[] = {
        {11, 10, 3, {{4, 2, 2}, {3, 0, 1}}, false},
        {12, 5, 7, {{0, 0, 1}, {1, 0, 1}, {4, 4, 2}}, true},
        {12, 40, 12, {{1, 1, 2}, {2, 3, 2}, {5, 0, 2}}, false},
        {13, 15, 1, {{0, 2, 1}, {2, 2, 1}, {5, 4, 1}}, true},
        {13, 30, 18, {{2, 0, 2}, {5, 6, 2}, {3, 2, 2}}, true},
        {14, 20, 9, {{1, 2, 1}, {2, 6, 1}, {4, 6, 1}}, false},
        {15, 45, 21, {{3, 1, 2}, {4, 3, 2}}, false},
        {17, 10, 5, {{0, 5, 2}, {2, 4, 2}, {5, 5, 4}}, true},
        {18, 30, 14, {{0, 6, 1}, {1, 4, 1}, {2, 8, 1}, {5, 7, 2}}, true},
        {19, 5, 2, {{2, 1, 3}, {0, 1, 1}, {5, 1, 3}}, false},
        {19, 50, 16, {{2, 5, 2}, {3, 0, 2}, {4, 2, 2}}, true},
        {20, 30, 23, {{5, 7, 4}, {2, 7, 2}}, false},
        {21, 15, 10, {{3, 5, 1}, {4, 7, 2}}, false},
        {22, 0, 6, {{2, 0, 1}, {5, 6, 2}}, true},
    };
    // Each order is finished before the next is opened, so the clock may step back between rows:
    // one paid at 13:30 is followed by one opened at 13:15. The payments themselves still run
    // forward, and the last, at 22:50, comes before the close at 23:00.
    for (const auto& p : paid) {
        if (!s.at(At(historyDay, p.hour, p.minute)) || !s.order(p.table, 1, p.lines) || !s.run(QStringLiteral("send")))
            return false;
        if (!s.at(At(historyDay, p.hour, p.minute).addSecs(50 * 60)) || !s.run(QStringLiteral("print-bill")) || !s.pay(p.card))
            return false;
    }
    // The cashier closes the day: yes to the question, then her name in the close dialog.
    if (!s.at(At(historyDay, 23, 0)) || !s.run(QStringLiteral("answer yes")) ||
        !s.run(QStringLiteral("answer \"%1\"").arg(QString::fromUtf8(kStaff[2].name))) || !s.run(QStringLiteral("close-day")))
        return false;

    // Today: two bills paid an hour or two ago, and the orders still at the tables.
    const struct {
        // A table may hold several orders, told apart by slot: table 13 has one in slot 1 and one
        // in slot 2.
        int minutesAgo, table, slot;
        std::vector<std::tuple<int, int, int>> lines;
        // Each stage builds on the one before, so a paid row is also marked billed and sent.
        bool sent, billed, paid;
        const char* note;  // on the first line
    } today[] = {
        {130, 4, 1, {{4, 2, 2}, {3, 0, 2}}, true, true, true, nullptr},
        {95, 19, 1, {{0, 0, 1}, {2, 5, 1}, {5, 0, 1}}, true, true, true, nullptr},
        {55, 2, 1, {{0, 0, 2}, {1, 0, 2}, {2, 2, 2}, {5, 0, 2}}, true, true, false, nullptr},
        {40, 8, 1, {{2, 0, 1}, {1, 1, 1}, {5, 6, 1}}, true, false, false, "Хорошо прожарить"},
        {30, 13, 1, {{2, 3, 3}, {5, 4, 3}}, true, false, false, nullptr},
        {25, 13, 2, {{4, 2, 1}, {3, 2, 1}}, true, false, false, nullptr},
        {15, 17, 1, {{1, 6, 1}, {0, 1, 1}, {4, 6, 2}}, true, false, false, "Острее"},
        {10, 22, 1, {{5, 8, 2}, {5, 9, 1}, {3, 4, 1}}, true, false, false, nullptr},
        {4, 11, 1, {{0, 3, 2}, {2, 1, 2}}, false, false, false, nullptr},
    };
    for (const auto& o : today) {
        // Set once per order, so all its stages happen at the same moment, unlike the 50 minutes
        // given to the history orders.
        if (!s.at(now.addSecs(-60 * o.minutesAgo)) || !s.order(o.table, o.slot, o.lines))
            return false;
        // Written before the order is sent, so it is already on the line by then. The quotes keep
        // a note of several words together as one argument.
        if (o.note && !s.run(QStringLiteral("note 1 \"%1\"").arg(QString::fromUtf8(o.note))))
            return false;
        if (o.sent && !s.run(QStringLiteral("send")))
            return false;
        if (o.billed && !s.run(QStringLiteral("print-bill")))
            return false;
        if (o.paid && !s.pay(false))
            return false;
    }
    // Returns the station to real time and leaves slot 1 of table 1 as the order opened last.
    if (!s.run(QStringLiteral("clock-offset 0")) || !s.run(QStringLiteral("open 1 1")))
        return false;
    // The station must be finished with its files before the caller moves them.
    s.station().Shutdown();
    return true;
}

}  // namespace

bool FolderIsFresh(const QString& folder)
{
    // Looks for nothing but the settings file, so a folder that does not exist, or holds other
    // files, counts as fresh.
    return !QFileInfo::exists(QDir(folder).filePath(QString::fromLatin1(kSettingsFileName)));
}

DemoResult MakeDemoRestaurant(const QString& folder, const QStringList& printQueues)
{
    DemoResult result;
    if (!FolderIsFresh(folder)) {
        result.error = QStringLiteral("%1 already holds a program folder's settings").arg(folder);
        return result;
    }
    // The cleaned path has no trailing slash, so the suffix below yields a sibling folder and not
    // one inside the target.
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    // Made beside the folder and moved in when whole, the settings file last: a start that is
    // killed half-way leaves the folder fresh, and the next start makes the demo again.
    const QString making = target + QStringLiteral(".making");
    // Clears what an interrupted run may have left.
    QDir(making).removeRecursively();
    if (!QDir().mkpath(target) || !QDir().mkpath(making)) {
        result.error = QStringLiteral("cannot make the folder %1").arg(folder);
        return result;
    }
    Builder b{making, {}, {}};
    // The first queue that matches wins, in any letter case.
    for (const QString& q : printQueues) {
        if (q.contains(QLatin1String("PDF"), Qt::CaseInsensitive)) {
            b.printer = q;
            break;
        }
    }
    // Names the final folder, not the temporary one: the path is stored in the settings and the
    // note, and must still hold after the move.
    if (b.printer.isEmpty())
        b.printer = QDir(target).filePath(QStringLiteral("printed"));
    result.printer = b.printer;
    // On failure the temporary folder stays until the next run clears it, and the target still has
    // no settings file.
    if (!b.writeSettings() || !b.writeWelcomeNote() || !PlayService(b.folder, b.error)) {
        result.error = b.error;
        return result;
    }
    // Hidden entries are listed too, or they would be left behind and deleted with the temporary
    // folder.
    QStringList names = QDir(making).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    names.removeAll(QString::fromLatin1(kSettingsFileName));
    names << QString::fromLatin1(kSettingsFileName);
    for (const QString& name : names) {
        // QFile::rename does not overwrite, so a name already present in the target stops the move
        // with an error.
        if (!QFile::rename(QDir(making).filePath(name), QDir(target).filePath(name))) {
            result.error = QStringLiteral("cannot move %1 into %2 (is it there already?)").arg(name, target);
            return result;
        }
    }
    QDir(making).removeRecursively();
    result.ok = true;
    return result;
}

}  // namespace tavlo
