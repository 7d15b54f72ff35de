/*
 * Walks the settings catalogue descriptor by descriptor, checking ids, pages, kinds, limits and
 * defaults, and compares chosen entries with literal values. A Settings object is then used to
 * show that untouched settings answer with those defaults, and that the kitchen role mask and its
 * checkboxes are two views of one state. The last test crosses the catalogue with the protection
 * list, whose flags and passwords must be settings of the right kind.
 */
#include "staff/Passwords.h"
#include "model/Settings.h"

#include <gtest/gtest.h>

#include <QSet>
#include <cmath>

using namespace tavlo;

namespace {

// Gives the descriptor's name in the form that the set and the lookup below work with.
QString name(const SettingDescriptor& d) { return QString::fromLatin1(d.name); }

}  // namespace

TEST(SettingsCatalogue, EveryNameIsUniqueAndFindable)
{
    QSet<QString> names;
    std::size_t index = 0;
    for (const auto& d : Settings::Catalogue()) {
        // The id doubles as the position: the first descriptor must have id 0, the next 1 and so
        // on, so an entry placed out of order fails here.
        EXPECT_EQ(static_cast<std::size_t>(d.id), index++) << d.name;
        EXPECT_FALSE(names.contains(name(d))) << d.name;
        names.insert(name(d));
        auto found = Settings::Find(name(d));
        ASSERT_TRUE(found.has_value()) << d.name;
        EXPECT_EQ(*found, d.id) << d.name;
    }
    // After the loop the index is the number of descriptors. This catches entries missing at the
    // end, which the position check cannot see.
    EXPECT_EQ(index, kSettingCount);
    EXPECT_FALSE(Settings::Find(u"CheckBox_NoSuchThing").has_value());
}

TEST(SettingsCatalogue, PagesFollowThePageOrder)
{
    SettingsPage page = SettingsPage::Main;
    for (const auto& d : Settings::Catalogue()) {
        // The page may stay or rise but never fall: pages 0, 0, 1 pass, while 0, 1, 0 fail at the
        // third entry. Remembering just the last page therefore proves that each page is one
        // unbroken block.
        EXPECT_GE(static_cast<int>(d.page), static_cast<int>(page)) << d.name << " is out of its page";
        page = d.page;
    }
    EXPECT_EQ(Settings::Catalogue().front().id, SettingId::OfficeComboBox_lang);
}

TEST(SettingsCatalogue, DefaultsLieWithinTheirLimits)
{
    // Lives outside the loop because control names must be unique across all groups, while codes
    // need to be unique only within their own group.
    QSet<QString> controls;
    for (const auto& d : Settings::Catalogue()) {
        SCOPED_TRACE(d.name);
        switch (d.kind) {
        case SettingKind::Flag:
            EXPECT_TRUE(d.defNum == 0 || d.defNum == 1);
            EXPECT_TRUE(d.choices.empty());
            break;
        case SettingKind::Choice: {
            ASSERT_GE(d.choices.size(), 2u);
            bool found = false;
            QSet<int> codes;
            for (const auto& c : d.choices) {
                // The default is matched against the codes, not used as an index into the choices.
                found = found || c.code == d.defNum;
                EXPECT_FALSE(codes.contains(c.code));
                codes.insert(c.code);
                EXPECT_GE(c.code, d.min);
                EXPECT_LE(c.code, d.max);
                EXPECT_FALSE(controls.contains(QString::fromLatin1(c.control))) << c.control;
                controls.insert(QString::fromLatin1(c.control));
                EXPECT_STRNE(c.caption, "");
            }
            EXPECT_TRUE(found) << "default " << d.defNum << " is not a code of the group";
            break;
        }
        case SettingKind::Integer:
            // Defaults are stored as floating point, so a whole-number setting must prove it is
            // whole: 2.5 would floor to 2 and fail.
            EXPECT_EQ(d.defNum, std::floor(d.defNum));
            EXPECT_LT(d.min, d.max);
            EXPECT_GE(d.defNum, d.min);
            EXPECT_LE(d.defNum, d.max);
            break;
        case SettingKind::Number:
        case SettingKind::Time:
            // The range is tested only when min is below max; with equal limits any default
            // passes.
            if (d.min < d.max) {
                EXPECT_GE(d.defNum, d.min);
                EXPECT_LE(d.defNum, d.max);
            }
            break;
        case SettingKind::Colour:
            EXPECT_GE(d.defNum, 0);
            EXPECT_LE(d.defNum, 0xFFFFFF);
            break;
        case SettingKind::Text:
        case SettingKind::Password:
            // A maxLength of 0 skips the check. The length is taken after decoding from UTF-8, so
            // a Cyrillic letter counts as one, not as its two bytes.
            if (d.maxLength > 0) {
                EXPECT_LE(QString::fromUtf8(d.defText).size(), d.maxLength);
            }
            break;
        case SettingKind::Font:
            break;
        }
        if (d.kind != SettingKind::Choice) {
            EXPECT_TRUE(d.choices.empty());
        }
    }
}

TEST(SettingsCatalogue, SpotChecks)
{
    // No case fills both number and text: the one that does not apply stays 0 or empty and is
    // still compared with the descriptor.
    struct Case {
        SettingId id;
        double number;
        const char* text;
        int maxLength;
        const char* caption;
    };
    // Times are fractions of a day, so 10.0 / 24 is 10:00 and 23.0 / 24 is 23:00.
    const Case cases[] = {
        {SettingId::SpinEdit_PNPort, 465, "", 0, "Почтовые настройки"},
        {SettingId::TimeEdit_NachRab, 10.0 / 24, "", 0, "Время работы заведения"},
        {SettingId::TimeEdit_KonRab, 23.0 / 24, "", 0, "Время работы заведения"},
        {SettingId::ColorButton_IzmenK, 0xF0CAA6, "", 0, "Добавлено / Уменьшено"},
        {SettingId::ColorButton_O2, 0x148154, "", 0, "Официант"},
        {SettingId::Pok_Predupr, 1, "", 0, "Показывать предуприждения"},
        {SettingId::Edit_NadZ, 0, "Заказ столика №", 29, "В программе надпись над заказам"},
        {SettingId::Edit_KodVal, 0, "643", 3, "Код валюты"},
        {SettingId::Edit_IPServer, 0, "127.0.0.1", 29, "IP/имя сервера"},
        {SettingId::Edit_FileBD, 0, "", 299, "Фаил"},
        {SettingId::Edit_PoslNadp, 0, "Приятного аппетита", 99, ""},
        {SettingId::Edit_Dolz3, 0, "Бухгалтер", 149, "Должность"},
        {SettingId::Edit_FZvukKuh4, 0, "sound4.wav", 299, "Добавление заказа"},
        {SettingId::Password_ParolZakDen2, 0, "", 29, ""},
        {SettingId::RadioBox_PoluSoob, 2, "", 0, ""},
        {SettingId::RadioBox_StolHV, 1, "", 0, ""},
        {SettingId::FontComboBox_ShriftOtch, -1, "", 0, "Шрифт для печати отчётов"},
        {SettingId::SpinEdit_KolStolik, 25, "", 0, "Количество столиков в заведении"},
        {SettingId::Value_ShirKolK2, 150, "", 0, ""},
        {SettingId::Value_KlavWidth, 600, "", 0, ""},
        {SettingId::Value_Skin, 49, "", 0, ""},
        {SettingId::Value_KolStolMax, 300, "", 0, ""},
        {SettingId::Edit_UserBD, 0, "sysdba", 63, ""},
        // The account's default password is a setting default; the stored login replaces it.
        {SettingId::Password_ParolBD, 0, "plumtonic", 63, ""},
    };
    for (const auto& c : cases) {
        const auto& d = Settings::Describe(c.id);
        SCOPED_TRACE(d.name);
        EXPECT_DOUBLE_EQ(d.defNum, c.number);
        EXPECT_EQ(QString::fromUtf8(d.defText), QString::fromUtf8(c.text));
        EXPECT_EQ(d.maxLength, c.maxLength);
        EXPECT_EQ(QString::fromUtf8(d.caption), QString::fromUtf8(c.caption));
    }
    const auto& stop = Settings::Describe(SettingId::RadioBox_StopList);
    ASSERT_EQ(stop.choices.size(), 2u);
    // The second choice has code 2 at index 1, so code and position must not be mixed up.
    EXPECT_EQ(stop.choices[1].code, 2);
    EXPECT_STREQ(stop.choices[1].control, "RadioBox_StopListProd");
    EXPECT_EQ(QString::fromUtf8(stop.choices[1].caption),
              QStringLiteral("по количеству продуктов (вести расход продуктов согласно калькуляции)"));

    Settings s;
    EXPECT_EQ(s.integer(SettingId::ColorButton_IPrimPodano), 0xFFFF00);
    EXPECT_EQ(s.text(SettingId::Edit_Dob_DE), QStringLiteral("руб."));
    EXPECT_DOUBLE_EQ(s.number(SettingId::TimeEdit_KonRab), 23.0 / 24);
    EXPECT_EQ(s.font(SettingId::Button_ShrKuhZ), TFon{});
}

// Each checkbox stands for one bit of the mask: Kuhn 1, Barmen 2, Oficent 4, Kas 8. A write to
// either side must show on the other.
TEST(SettingsCatalogue, KitchenRolesAndTheirFlagsStayInStep)
{
    Settings s;
    EXPECT_EQ(s.integer(SettingId::KitchenRoles), 1);
    EXPECT_TRUE(s.flag(SettingId::CheckBox_Kuhn));
    EXPECT_FALSE(s.flag(SettingId::CheckBox_Barmen));

    s.setInteger(SettingId::KitchenRoles, 2 | 8);
    EXPECT_FALSE(s.flag(SettingId::CheckBox_Kuhn));
    EXPECT_TRUE(s.flag(SettingId::CheckBox_Barmen));
    EXPECT_FALSE(s.flag(SettingId::CheckBox_Oficent));
    EXPECT_TRUE(s.flag(SettingId::CheckBox_Kas));

    s.setFlag(SettingId::CheckBox_Oficent, true);
    s.setFlag(SettingId::CheckBox_Kas, false);
    // The mask was 10; setting bit 4 gives 14 and clearing bit 8 leaves 6.
    EXPECT_EQ(s.integer(SettingId::KitchenRoles), 2 | 4);

    // Reaches the same 6 through checkboxes alone, from the default 1, so the way there must leave
    // no trace in the comparison.
    Settings t;
    t.setFlag(SettingId::CheckBox_Barmen, true);
    t.setFlag(SettingId::CheckBox_Oficent, true);
    t.setFlag(SettingId::CheckBox_Kuhn, false);
    EXPECT_EQ(t, s);
}

TEST(SettingsCatalogue, EveryProtectionIsAFlagWithDigitPasswords)
{
    QSet<int> seen;
    for (const auto& p : Protections()) {
        SCOPED_TRACE(Settings::Describe(p.flag).name);
        EXPECT_EQ(Settings::Describe(p.flag).kind, SettingKind::Flag);
        EXPECT_EQ(Settings::Describe(p.flag).defNum, 0);
        // The first password is mandatory and is wrapped so that both fit one loop; the second may
        // be absent and is then skipped.
        for (auto pw : {std::optional(p.password1), p.password2}) {
            if (!pw)
                continue;
            EXPECT_EQ(Settings::Describe(*pw).kind, SettingKind::Password);
            EXPECT_EQ(Settings::Describe(*pw).maxLength, 29);
            EXPECT_FALSE(seen.contains(int(*pw)));
            seen.insert(int(*pw));
        }
        // Compares addresses: the lookup must return the entry of the list itself, not a copy.
        EXPECT_EQ(FindProtection(p.flag), &p);
    }
    EXPECT_EQ(Protections().size(), 15u);
    // Fifteen protections could have 30 passwords; 29 distinct ones mean that exactly one
    // protection has no second password.
    EXPECT_EQ(seen.size(), 29);
    EXPECT_EQ(FindProtection(SettingId::CheckBox_IspDK), nullptr);
}
