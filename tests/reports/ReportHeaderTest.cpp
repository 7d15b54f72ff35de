// The common report variables and the report catalogue's texts.
#include "reports/ReportCatalogue.h"
#include "reports/ReportHeader.h"

#include "i18n/Texts.h"

#include <QSet>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Takes seconds too, because the printed period shows them.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return ToDayCount(QDate(y, mo, d), QTime(h, mi, s)); }

// A complete set of inputs with different texts in each field, so a value that lands in the wrong
// variable is noticed. Tests change single fields of the returned copy.
ReportHeaderInputs Inputs() {
    ReportHeaderInputs in;
    in.establishment.PREDPR = "ООО Вкусно";
    in.establishment.ZAVED = "Кафе на Невском";
    in.establishment.INN = "7801234567";
    in.establishment.ADR = "Невский пр., 1";
    in.establishment.DOLZ = {"Директор", "Бухгалтер", "Администратор"};
    in.establishment.FIO = {"Иванов И.И.", "Петрова П.П.", "Сидоров С.С."};
    // The single-digit day shows the padding to "05", and December shows that BudGod is the year
    // plus one, 2027, while TekGod stays 2026.
    in.now = At(2026, 12, 5, 9, 7);
    in.reportName = "Все заказы";
    // The end differs from the start in both date and time, and the 5 and 9 of the start show that
    // minutes and seconds are padded as well.
    in.period = {At(2026, 3, 1, 8, 5, 9), At(2026, 3, 2, 23, 59, 59), Grouping::None, false};
    in.currencyOn = true;
    in.currencyUnit = "руб.";
    in.reportFont = "DejaVu Sans";
    return in;
}

TEST(CommonReportHeader, FillsEveryVariable) {
    const ReportVariables v = CommonReportHeader(Inputs());
    // The first part depends on the inputs; the entries from Nk_kl on are fixed column titles that
    // Inputs() does not supply. A variable added to the header needs an entry here too, or the
    // size check fails.
    const std::pair<const char*, const char*> expected[] = {
        {"Name_Firm", "ООО Вкусно"}, {"Name_Zavd", "Кафе на Невском"}, {"INN_Zavd", "7801234567"},
        {"Adr_Zavd", "Невский пр., 1"}, {"DOLZN1", "Директор"}, {"FIO_DOLZN1", "Иванов И.И."},
        {"DOLZN2", "Бухгалтер"}, {"FIO_DOLZN2", "Петрова П.П."}, {"DOLZN3", "Администратор"},
        {"FIO_DOLZN3", "Сидоров С.С."}, {"TekGod", "2026"}, {"BudGod", "2027"}, {"TekDen", "05"},
        {"TekMes", "Декабрь"}, {"Zakr", "Все заказы"}, {"DatZ", "01.03.2026  08:05:09 - 02.03.2026  23:59:59"},
        {"den_ed", "руб."}, {"srrrr", "DejaVu Sans"},
        {"Nk_kl", "Количество"}, {"Nk_np", "№ п/п"}, {"Nk_nm", "Наименование"}, {"Nk_klm", "Кол."},
        {"Nk_cena", "Цена"}, {"sumdn", "Сумма"}, {"Nk_Stol", "Столик №"}, {"Nk_Skidka", "Скидка"},
        {"Nk_rabotn", "Работник"}, {"Nk_dt", "Дата"}, {"Nk_klbl", "Кол. блюд"}, {"diagram", "Диаграммы"},
        {"Nk_FIO", "ФИО"}, {"Nk_chek", "Чек"}, {"Nk_DR", "День Рождение"}, {"Nk_Prim", "Примечание"},
        {"Nk_Pribl", "Прибыль"}, {"Nk_KolZak", "Кол. Заказов"}, {"Nk_Obsl", "Обслуживание"},
        {"Nk_Adres", "Адрес"}, {"Nk_Tel", "Телефон"}, {"Nk_Kod", "Код Карты"}, {"Nk_UtSum", "Итоговая сумма"},
        {"soskidk", "со скидкой"}, {"Nk_Spisan", "Списано"}, {"Nk_kasden", "Кассовый день"},
        {"Nk_cenabl", "Цена блюда"}, {"Nk_vrdt", "Дата и время"}, {"nals", "Наличные"},
        {"beznals", "Безналичные"}, {"Nk_Vrem", "Время"}, {"Nk_Avans", "Аванс / Бонус"},
        {"Nk_cenaRas", "Цена расчётная"}, {"Nk_NachRab", "Начало работы"}, {"Nk_KonRab", "Конец работы"},
    };
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name);
        EXPECT_EQ(VariableValue(v, name).toStdString(), value);
    }
    // Equal sizes rule out a variable that the table does not list.
    EXPECT_EQ(v.size(), std::size(expected));
    // A lookup by name would not reveal a name that occurs twice, so the distinct names are
    // counted: a duplicate makes the set smaller than the list.
    QSet<QString> names;
    for (const ReportVariable& var : v) names.insert(var.name);
    EXPECT_EQ(names.size(), static_cast<qsizetype>(v.size()));
}

TEST(CommonReportHeader, CurrencyAndFontFallBack) {
    ReportHeaderInputs in = Inputs();
    // The unit text is still filled in, so an empty den_ed shows that the switch decides and not
    // the text.
    in.currencyOn = false;
    // An empty font name is replaced by a fixed one and is not passed on to the report.
    in.reportFont.clear();
    // The first month checks the other end of the month names, and a two-digit day gets no extra
    // zero.
    in.now = At(2026, 1, 31);
    const ReportVariables v = CommonReportHeader(in);
    EXPECT_EQ(VariableValue(v, "den_ed"), "");
    EXPECT_EQ(VariableValue(v, "srrrr"), "MS Sans Serif");
    EXPECT_EQ(VariableValue(v, "TekMes").toStdString(), "Январь");
    EXPECT_EQ(VariableValue(v, "TekDen"), "31");
}

TEST(ReportFontFromIndex, TakesTheTrimmedNameOfAnIndexInRange) {
    const QStringList families = {" DejaVu Sans ", "Liberation Serif"};
    // With two families the valid indexes are 0 and 1. Those just outside, −1 and 2, give an empty
    // name, which CommonReportHeader then replaces with its fallback font; index 0 also loses its
    // outer spaces.
    const std::pair<long long, const char*> cases[] = {{-1, ""}, {0, "DejaVu Sans"}, {1, "Liberation Serif"}, {2, ""}};
    for (const auto& [index, name] : cases) {
        SCOPED_TRACE(index);
        EXPECT_EQ(ReportFontFromIndex(index, families).toStdString(), name);
    }
}

TEST(ReportCatalogue, BarsHoldTheirLinksInOrderUnderTheirTexts) {
    // The order of the texts is part of the check, since each is compared with the link at the
    // same position.
    const std::pair<ReportLinkBar, std::vector<const char*>> bars[] = {
        {ReportLinkBar::OrderHistory,
         {"Все заказы", "Заказы по", "Часовые заказы за последние полтора суток", "Заказы по работникам",
          "По Дисконтным Картам", "Доставка", "Табель", "Журнал событий"}},
        {ReportLinkBar::Dishes,
         {"Заказы по блюдам", "Заказы по ответственным за блюда", "Список удалённых блюд", "Отчёт по Стоп-Листу",
          "Возврат"}},
        {ReportLinkBar::CashClose, {"Краткое", "Среднее", "Полное (вывод чеков)", "Простое меню"}},
    };
    // Runs parallel to bars, so both lists must keep the same order. The counter moves on in the
    // title check, after the trace has used the current title.
    const char* titles[] = {"История заказов", "Блюда", "Закрытие Кассы"};
    int b = 0;
    for (const auto& [bar, texts] : bars) {
        SCOPED_TRACE(titles[b]);
        EXPECT_EQ(Tx(ReportBarTitle(bar)).toStdString(), titles[b++]);
        std::vector<ReportLink> links = ReportLinksOf(bar);
        // Has to stop the test on a mismatch, because the loop below indexes the links by the
        // number of expected texts.
        ASSERT_EQ(links.size(), texts.size());
        for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(Tx(links[i].text).toStdString(), texts[i]);
    }
    // The last link of this bar, the simple menu, also carries a group heading of its own.
    EXPECT_EQ(Tx(ReportLinksOf(ReportLinkBar::CashClose).back().group).toStdString(), "Меню");
}

}  // namespace
}  // namespace tavlo
