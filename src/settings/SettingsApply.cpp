#include "settings/SettingsApply.h"

#include "platform/Prompts.h"
#include "i18n/TextIds.h"
#include "staff/Passwords.h"
#include "storage/OperationLog.h"
#include "storage/SqlText.h"

#include <QRegularExpression>
#include <cmath>

namespace tavlo {

namespace {

using S = SettingId;

constexpr double kDefaultStart = 10.0 / 24;
constexpr double kDefaultEnd = 23.0 / 24;

// Shorter texts are not an establishment name or address.
constexpr int kMinNameLength = 4;
constexpr int kMinAddressLength = 10;
// A report recipient this short cannot be a mail address.
constexpr int kMinMailLength = 7;

// Written into the current establishment entry when any of them changes.
constexpr S kEstablishmentFields[] = {
    S::Edit_Name_Firm, S::Edit_Name_Zavd, S::Edit_INN_Zavd, S::Edit_Adr_Zavd,
    S::Edit_Dolz1,     S::Edit_FIO1,      S::Edit_Dolz2,    S::Edit_FIO2,
    S::Edit_Dolz3,     S::Edit_FIO3,
};

constexpr S kConnectionFields[] = {
    S::RadioBox_Seti, S::Edit_IPServer, S::SpinEdit_Portt, S::Edit_FileBD, S::Edit_UserBD, S::Password_ParolBD,
};

// Chosen with buttons on the page although they have no control of their own.
constexpr S kPageButtons[] = {
    S::ButtonShrTipBl,   S::ButtonShrNamBl,   S::ButtonShrZakaz,    S::ButtonShrItogo,
    S::Button_ShrKuh,    S::Button_ShrKuhZ,   S::Button_PrinterK,   S::Button_PrinterB,
    S::Button_PrinterOf, S::Button_PrinterKs, S::Button_PrinterOb,  S::Button_PrinterK2,
    S::Button_PrinterB2, S::Button_PrinterOf2, S::Button_PrinterKs2, S::Button_PrinterOb2,
};

// Choices stored as 1 for the first button and 2 for the other.
constexpr S kOneOrTwo[] = {
    S::RadioBox_PorcOtr, S::RadioBox_KolonPorc, S::RadioBox_StopList, S::RadioBox_RabM, S::RadioBox_PoluSoob,
};

template <std::size_t N>
bool contains(const S (&list)[N], S id)
{
    for (S s : list)
        if (s == id)
            return true;
    return false;
}

template <std::size_t N>
bool anyDiffers(const S (&list)[N], const Settings& a, const Settings& b)
{
    for (S s : list)
        if (a.value(s) != b.value(s))
            return true;
    return false;
}

double workTime(const std::optional<QString>& text, double fromPage, double fallback)
{
    if (text) {
        if (auto t = ParseWorkTime(*text))
            return *t;
        return fallback;
    }
    if (!std::isfinite(fromPage) || fromPage < 0.0 || fromPage > 1.0)
        return fallback;
    return fromPage;
}

// A choice code the group does not have becomes its first button, as the page shows it.
void knownChoice(Settings& s, S id)
{
    const auto& d = Settings::Describe(id);
    if (d.choices.empty())
        return;
    const auto v = s.integer(id);
    for (const auto& c : d.choices)
        if (c.code == v)
            return;
    s.setInteger(id, d.choices.front().code);
}

// Rule 1: the fields that fail with their texts, in page order; empty when the names pass.
std::vector<std::pair<S, int>> checkEstablishment(const Settings& candidate, bool serverMode)
{
    std::vector<std::pair<S, int>> missing;
    if (CleanSqlText(candidate.text(S::Edit_Name_Zavd), serverMode).size() < kMinNameLength)
        missing.emplace_back(S::Edit_Name_Zavd, kTextNoEstablishmentName);
    if (CleanSqlText(candidate.text(S::Edit_Adr_Zavd), serverMode).size() < kMinAddressLength)
        missing.emplace_back(S::Edit_Adr_Zavd, kTextNoEstablishmentAddress);
    return missing;
}

}  // namespace

bool EditedOnSettingsPage(SettingId id)
{
    return Settings::Describe(id).page != SettingsPage::NoControl || contains(kPageButtons, id);
}

void NormalizeProtections(Settings& s)
{
    for (const auto& p : Protections())
        if (!HasPassword(s, p))
            s.setFlag(p.flag, false);
}

std::optional<double> ParseWorkTime(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char(' '), QLatin1Char('0'));
    static const QRegularExpression re(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?$)"));
    const auto m = re.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    const int sec = m.capturedLength(3) ? m.captured(3).toInt() : 0;
    if (h > 23 || min > 59 || sec > 59)
        return std::nullopt;
    return (h * 3600 + min * 60 + sec) / 86400.0;
}

void PrepareForPage(Settings& s, bool serverMode)
{
    if (serverMode)
        return;
    // These need the shared database; in file mode the page shows them as they will work.
    s.setFlag(S::CheckBox_OtmKuh, false);
    s.setFlag(S::CheckBox_ZakrZak, false);
    s.setFlag(S::CheckBox_ZakrZakSoob, false);
    s.setFlag(S::CheckBox_AvtoDobav, true);
}

ApplyResult ApplySettings(Settings& current, const Settings& candidate, const ApplyContext& ctx,
                          Prompter& prompter)
{
    ApplyResult r;

    // Every check and question comes first, so that a refusal or a cancel changes nothing.
    // Every missing field is named at once; the cursor goes to the first.
    if (const auto missing = checkEstablishment(candidate, ctx.serverMode); !missing.empty()) {
        QStringList texts;
        for (const auto& m : missing)
            texts << Tx(m.second);
        prompter.ShowNotice(texts.join(QLatin1Char('\n')), true);
        r.outcome = ApplyOutcome::Refused;
        r.focus = missing.front().first;
        return r;
    }
    const bool tableCountChanged =
        candidate.integer(S::SpinEdit_KolStolik) != current.integer(S::SpinEdit_KolStolik);
    if (tableCountChanged && !ctx.serverMode && !prompter.AskOkCancel(Tx(kTextTableCountChanged))) {
        r.outcome = ApplyOutcome::Cancelled;
        return r;
    }

    Settings next = current;
    for (const auto& d : Settings::Catalogue())
        if (EditedOnSettingsPage(d.id) && d.id != S::KitchenRoles)
            next.setValue(d.id, candidate.value(d.id));  // the four role flags carry KitchenRoles

    // Rule 1: names keep what was typed, without surrounding blanks.
    next.setText(S::Edit_Name_Zavd, next.text(S::Edit_Name_Zavd).trimmed());
    next.setText(S::Edit_Adr_Zavd, next.text(S::Edit_Adr_Zavd).trimmed());

    // Rule 3: work hours; an end of 00:00 means midnight at the end of the day.
    next.setNumber(S::TimeEdit_NachRab,
                   workTime(ctx.startTimeText, candidate.number(S::TimeEdit_NachRab), kDefaultStart));
    double end = workTime(ctx.endTimeText, candidate.number(S::TimeEdit_KonRab), kDefaultEnd);
    next.setNumber(S::TimeEdit_KonRab, end == 0.0 ? 1.0 : end);

    // Rule 4: mail. The account password is kept as typed: blanks may belong to it.
    for (S id : {S::Edit_PNLogin, S::Edit_PNHost, S::Edit_PNEmail})
        next.setText(id, next.text(id).trimmed());
    const QString reportMail = next.text(S::Edit_OtchMail).trimmed();
    if (reportMail.size() < kMinMailLength) {
        next.setText(S::Edit_OtchMail, QString());
        next.setFlag(S::CheckBox_OtprOtchMail, false);
    } else {
        next.setText(S::Edit_OtchMail, reportMail);
    }
    if (next.integer(S::RadioBox_ZK) == 1)  // the layout report has no mail form
        next.setFlag(S::CheckBox_OtprOtchMail, false);

    // Rule 5: operation passwords are digits; a protection without a password is off.
    for (const auto& p : Protections()) {
        next.setText(p.password1, NormalizeDigits(next.text(p.password1)));
        if (p.password2)
            next.setText(*p.password2, NormalizeDigits(next.text(*p.password2)));
    }
    NormalizeProtections(next);

    // Rule 7: kitchen-display roles; no role at all means the kitchen.
    const auto roles = candidate.integer(S::KitchenRoles);
    next.setInteger(S::KitchenRoles, roles <= 0 || roles > 15 ? 1 : roles);

    // Rule 8: "на клиента" needs the number of guests.
    switch (next.integer(S::RadioBox_Nadb)) {
    case 1: break;
    case 2: next.setInteger(S::RadioBox_Nadb, next.flag(S::CheckBox_Klient) ? 2 : 1); break;
    default: next.setInteger(S::RadioBox_Nadb, 0); break;
    }

    // Rule 9: "не закрывать" only while the kitchen may close orders.
    switch (next.integer(S::RadioBox_ZakRZak)) {
    case 1: break;
    case 2: next.setInteger(S::RadioBox_ZakRZak, next.flag(S::CheckBox_ZakrZak) ? 2 : 0); break;
    default: next.setInteger(S::RadioBox_ZakRZak, 0); break;
    }

    // Rule 10, and every other group keeps a code it has.
    for (const auto& d : Settings::Catalogue()) {
        if (d.kind != SettingKind::Choice)
            continue;
        if (contains(kOneOrTwo, d.id))
            next.setInteger(d.id, next.integer(d.id) == 1 ? 1 : 2);
        else
            knownChoice(next, d.id);
    }

    // Rule 13: connection; kitchen marks and the server requirement make no sense without it.
    next.setText(S::Edit_IPServer, next.text(S::Edit_IPServer).trimmed());
    next.setText(S::Edit_FileBD, next.text(S::Edit_FileBD).trimmed());
    if (next.integer(S::RadioBox_Seti) == 0) {
        next.setFlag(S::CheckBox_OtmKuh, false);
        next.setFlag(S::CheckBox_ZaprRabProg, false);
    }

    // Rule 15: -1 is the default report font.
    if (next.integer(S::FontComboBox_ShriftOtch) < -1)
        next.setInteger(S::FontComboBox_ShriftOtch, -1);

    // Rule 16: no camera chosen is an empty name.
    next.setText(S::ComboBox_FotoLogKamera, next.text(S::ComboBox_FotoLogKamera).trimmed());

    // Side effects, worked out against the settings in force before.
    r.establishmentChanged = anyDiffers(kEstablishmentFields, current, next);
    r.languageChanged = next.value(S::OfficeComboBox_lang) != current.value(S::OfficeComboBox_lang)
        || next.value(S::Edit_lang) != current.value(S::Edit_lang);
    r.tableCountChanged = tableCountChanged;
    r.clearOrders = tableCountChanged && !ctx.serverMode;
    r.borderIconChanged = next.flag(S::CheckBox_BorderIcon) != current.flag(S::CheckBox_BorderIcon);
    r.connectionChanged = anyDiffers(kConnectionFields, current, next);
    if (next.flag(S::CheckBox_RabM))
        r.dedicatedMode = static_cast<int>(next.integer(S::RadioBox_RabM));
    if (next.flag(S::CheckBox_VestiLog) != current.flag(S::CheckBox_VestiLog))
        r.logEntries.push_back(next.flag(S::CheckBox_VestiLog) ? kLogCodeLoggingOn : kLogCodeLoggingOff);
    r.logEntries.push_back(kLogCodeSettingsApplied);
    r.refreshIntervalMs =
        static_cast<int>(next.integer(S::SpinEdit_AvtoObovKI) * 1000 + next.integer(S::SpinEdit_KolStolik) * 40);
    r.refreshGaugeMax = static_cast<int>(next.integer(S::SpinEdit_AvtoObovKI));

    current = std::move(next);
    r.outcome = ApplyOutcome::Applied;
    return r;
}

}  // namespace tavlo
