#include "storage/Establishments.h"

#include "app/Workstation.h"
#include "i18n/Texts.h"
#include "staff/Passwords.h"
#include "storage/Database.h"
#include "storage/FirebirdQuery.h"
#include "storage/OperationLog.h"
#include "storage/SqlText.h"
#include "storage/Workstations.h"

#include <QStringList>
#include <algorithm>

namespace tavlo {

using S = SettingId;

namespace {

constexpr std::array<S, 3> kDolz{S::Edit_Dolz1, S::Edit_Dolz2, S::Edit_Dolz3};
constexpr std::array<S, 3> kFio{S::Edit_FIO1, S::Edit_FIO2, S::Edit_FIO3};

// Unset parameters stay NULL: an empty text is stored as NULL, not as an empty string.
void BindText(FbQuery& q, int index, const QString& text)
{
    if (!text.isEmpty())
        q.bind(index, text);
}

QString IdList(const std::vector<int>& ids)
{
    QStringList parts;
    for (int id : ids)
        parts << SqlNumber(id);
    return parts.join(QLatin1Char(','));
}

void ReportRefusal(Prompter& p, NameCheck check)
{
    switch (check) {
    case NameCheck::NoCompany:
        p.ShowNotice(Tx(351), true);
        break;
    case NameCheck::NoEstablishment:
        p.ShowNotice(Tx(352), true);
        break;
    case NameCheck::Duplicate:
        p.ShowNotice(Tx(148) + QLatin1Char(' ') + Tx(115), true);
        break;
    case NameCheck::Ok:
        break;
    }
}

// The administrator's protection: asked only when it is on and a password is set.
bool AdministratorAllows(Workstation& ws)
{
    const Protection* p = FindProtection(S::CheckBox_ParolA);
    Protection admin = p ? *p : Protection{S::CheckBox_ParolA, S::PasEdit_ParolA, S::PasEdit_ParolA2};
    if (!ws.settings.flag(admin.flag) || !HasPassword(ws.settings, admin))
        return true;
    const auto entry = ws.prompter().AskPassword(QStringLiteral("Введите пароль"));
    if (!entry)
        return false;
    const QString second = admin.password2 ? ws.settings.text(*admin.password2) : QString();
    if (PasswordMatches(*entry, ws.settings.text(admin.password1), second))
        return true;
    ws.prompter().ShowNotice(QStringLiteral("Неверный пароль."), true);
    return false;
}

void LogAction(Workstation& ws, int code, int id, const QString& name)
{
    OperationLogOptions o;
    o.serverMode = ws.serverMode();
    o.enabled = ws.settings.flag(S::CheckBox_VestiLog);
    o.keepDays = static_cast<int>(ws.settings.integer(S::SpinEdit_VestiLogD));
    o.photoLog = ws.settings.flag(S::CheckBox_VestiFotoLog);
    WriteOperationLog(ws.programFolder(), o, ws.clock(), code, false, id, name);
    if (ws.serverMode())
        WriteServerLog(ws, code, kLogKindEstablishment, id, name);
}

void ReloadReferenceData(Workstation& ws)
{
    if (ws.db.loadReferenceData)
        ws.db.loadReferenceData(ws);
}

}  // namespace

EstablishmentDetails DetailsFromSettings(const Settings& s)
{
    EstablishmentDetails d;
    d.PREDPR = s.text(S::Edit_Name_Firm);
    d.ZAVED = s.text(S::Edit_Name_Zavd);
    d.INN = s.text(S::Edit_INN_Zavd);
    d.ADR = s.text(S::Edit_Adr_Zavd);
    for (std::size_t i = 0; i < 3; ++i) {
        d.DOLZ[i] = s.text(kDolz[i]);
        d.FIO[i] = s.text(kFio[i]);
    }
    return d;
}

void PutDetails(Settings& s, const EstablishmentDetails& d)
{
    s.setText(S::Edit_Name_Firm, d.PREDPR);
    s.setText(S::Edit_Name_Zavd, d.ZAVED);
    s.setText(S::Edit_INN_Zavd, d.INN);
    s.setText(S::Edit_Adr_Zavd, d.ADR);
    for (std::size_t i = 0; i < 3; ++i) {
        s.setText(kDolz[i], d.DOLZ[i]);
        s.setText(kFio[i], d.FIO[i]);
    }
}

std::vector<AListZav> LoadEstablishments(FbConnection& db)
{
    std::vector<AListZav> out;
    FbQuery q(db, QStringLiteral("select ID, ZAVED, PREDPR, INN, ADR from ZAVED order by ID"));
    for (q.open(); !q.eof(); q.next()) {
        out.push_back(AListZav{q.asInt(QStringLiteral("ID")), q.asString(QStringLiteral("PREDPR")),
                               q.asString(QStringLiteral("ZAVED")), q.asString(QStringLiteral("INN")),
                               q.asString(QStringLiteral("ADR"))});
    }
    return out;
}

bool EstablishmentExists(FbConnection& db, int id)
{
    FbQuery q(db, QStringLiteral("select ID from ZAVED where ID=") + SqlNumber(id));
    q.open();
    return !q.eof();
}

std::optional<EstablishmentDetails> ReadEstablishmentDetails(FbConnection& db, int id)
{
    FbQuery q(db, QStringLiteral("select * from ZAVED where ID=") + SqlNumber(id));
    q.open();
    if (q.eof())
        return std::nullopt;
    EstablishmentDetails d;
    d.PREDPR = q.asString(QStringLiteral("PREDPR"));
    d.ZAVED = q.asString(QStringLiteral("ZAVED"));
    d.INN = q.asString(QStringLiteral("INN"));
    d.ADR = q.asString(QStringLiteral("ADR"));
    for (int i = 0; i < 3; ++i) {
        d.DOLZ[i] = q.asString(QStringLiteral("DOLZ%1").arg(i + 1));
        d.FIO[i] = q.asString(QStringLiteral("FIO%1").arg(i + 1));
    }
    return d;
}

void WriteEstablishmentDetails(FbConnection& db, int id, const EstablishmentDetails& d)
{
    FbQuery q(db, QStringLiteral("update ZAVED set PREDPR=:f0, ZAVED=:f1, INN=:f2, ADR=:f3, DOLZ1=:f4, FIO1=:f5, "
                                 "DOLZ2=:f6, FIO2=:f7, DOLZ3=:f8, FIO3=:f9 where ID=") +
                      SqlNumber(id));
    BindText(q, 0, d.PREDPR);
    BindText(q, 1, d.ZAVED);
    BindText(q, 2, d.INN);
    BindText(q, 3, d.ADR);
    for (int i = 0; i < 3; ++i) {
        BindText(q, 4 + 2 * i, d.DOLZ[i]);
        BindText(q, 5 + 2 * i, d.FIO[i]);
    }
    q.execute();
}

EstablishmentNames CleanNames(const EstablishmentNames& typed, bool serverMode)
{
    return {CleanSqlText(typed.PREDPR, serverMode), CleanSqlText(typed.ZAVED, serverMode),
            CleanSqlText(typed.INN, serverMode), CleanSqlText(typed.ADR, serverMode)};
}

NameCheck CheckNames(const std::vector<AListZav>& list, const EstablishmentNames& cleaned,
                     std::optional<std::size_t> self)
{
    if (cleaned.PREDPR.isEmpty())
        return NameCheck::NoCompany;
    if (cleaned.ZAVED.isEmpty())
        return NameCheck::NoEstablishment;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // An entry being edited is not its own duplicate: its company name alone may change.
        if (self && *self == i)
            continue;
        const AListZav& z = list[i];
        if (z.ZAVED == cleaned.ZAVED && z.INN == cleaned.INN && z.ADR == cleaned.ADR)
            return NameCheck::Duplicate;
    }
    return NameCheck::Ok;
}

bool LoadEstablishmentData(Workstation& ws)
{
    FbConnection& db = ws.db.connection;
    const int id = static_cast<int>(ws.settings.integer(S::Value_IDZav));
    ws.db.establishments = LoadEstablishments(db);
    const auto details = ReadEstablishmentDetails(db, id);
    if (!details)
        return false;
    PutDetails(ws.settings, *details);
    ws.db.storedDetails = DetailsFromSettings(ws.settings);  // as the settings' text limits left them
    ReloadReferenceData(ws);
    return true;
}

std::optional<std::size_t> AddEstablishment(Workstation& ws, const EstablishmentNames& typed)
{
    const EstablishmentNames n = CleanNames(typed, ws.serverMode());
    if (const NameCheck c = CheckNames(ws.db.establishments, n); c != NameCheck::Ok) {
        ReportRefusal(ws.prompter(), c);
        return std::nullopt;
    }
    const EstablishmentDetails officials = DetailsFromSettings(ws.settings);
    FbQuery q(ws.db.connection,
              QStringLiteral("insert into ZAVED (PREDPR, ZAVED, INN, ADR, DOLZ1, FIO1, DOLZ2, FIO2, DOLZ3, FIO3) "
                             "values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7, :f8, :f9) returning ID"));
    BindText(q, 0, n.PREDPR);
    BindText(q, 1, n.ZAVED);
    BindText(q, 2, n.INN);
    BindText(q, 3, n.ADR);
    for (int i = 0; i < 3; ++i) {
        BindText(q, 4 + 2 * i, officials.DOLZ[i]);
        BindText(q, 5 + 2 * i, officials.FIO[i]);
    }
    const int id = ExecuteReturningId(q);

    ws.db.establishments.push_back(AListZav{id, n.PREDPR, n.ZAVED, n.INN, n.ADR});
    const std::size_t index = ws.db.establishments.size() - 1;
    ws.settings.setInteger(S::Value_IDZav, id);
    ws.BuildEstablishmentFilter();
    ws.SettingsDirty = true;
    StampChange(ws.db.connection, ws.clock(), id, ChangeStamp::Dat);
    if (const auto d = ReadEstablishmentDetails(ws.db.connection, id)) {
        PutDetails(ws.settings, *d);
        ws.db.storedDetails = DetailsFromSettings(ws.settings);
    }
    ReloadReferenceData(ws);
    return index;
}

bool EditEstablishment(Workstation& ws, std::size_t index, const EstablishmentNames& typed)
{
    if (index >= ws.db.establishments.size())
        return false;
    const EstablishmentNames n = CleanNames(typed, ws.serverMode());
    if (const NameCheck c = CheckNames(ws.db.establishments, n, index); c != NameCheck::Ok) {
        ReportRefusal(ws.prompter(), c);
        return false;
    }
    AListZav& z = ws.db.establishments[index];
    FbQuery q(ws.db.connection,
              QStringLiteral("update ZAVED set PREDPR=:f0, ZAVED=:f1, INN=:f2, ADR=:f3 where ID=") + SqlNumber(z.ID));
    BindText(q, 0, n.PREDPR);
    BindText(q, 1, n.ZAVED);
    BindText(q, 2, n.INN);
    BindText(q, 3, n.ADR);
    q.execute();
    z.PREDPR = n.PREDPR;
    z.ZAVED = n.ZAVED;
    z.INN = n.INN;
    z.ADR = n.ADR;
    StampChange(ws.db.connection, ws.clock(), static_cast<int>(ws.settings.integer(S::Value_IDZav)),
                ChangeStamp::Dat);
    if (z.ID == ws.settings.integer(S::Value_IDZav)) {
        EstablishmentDetails d = DetailsFromSettings(ws.settings);
        d.PREDPR = n.PREDPR;
        d.ZAVED = n.ZAVED;
        d.INN = n.INN;
        d.ADR = n.ADR;
        PutDetails(ws.settings, d);
        if (ws.db.storedDetails) {
            ws.db.storedDetails->PREDPR = ws.settings.text(S::Edit_Name_Firm);
            ws.db.storedDetails->ZAVED = ws.settings.text(S::Edit_Name_Zavd);
            ws.db.storedDetails->INN = ws.settings.text(S::Edit_INN_Zavd);
            ws.db.storedDetails->ADR = ws.settings.text(S::Edit_Adr_Zavd);
        }
        ws.SettingsDirty = true;
    }
    return true;
}

bool ChangeEstablishment(Workstation& ws, std::size_t index)
{
    if (index >= ws.db.establishments.size())
        return false;
    const AListZav z = ws.db.establishments[index];
    ws.settings.setInteger(S::Value_IDZav, z.ID);
    ws.BuildEstablishmentFilter();
    ws.SettingsDirty = true;
    LogAction(ws, kLogCodeEstablishmentChanged, z.ID, z.ZAVED);
    LoadEstablishmentData(ws);
    ws.prompter().ShowNotice(Tx(533) + QStringLiteral(": ") + z.ZAVED, false);
    return true;
}

std::optional<EstablishmentDeletion> EstablishmentDeletion::Begin(Workstation& ws, std::size_t index)
{
    if (index >= ws.db.establishments.size())
        return std::nullopt;
    const AListZav& z = ws.db.establishments[index];
    // The workstation would go on writing orders for a row that no longer exists.
    if (z.ID == ws.settings.integer(S::Value_IDZav)) {
        ws.prompter().ShowNotice(
            QStringLiteral("Текущее заведение удалить нельзя. Сначала смените заведение."), true);
        return std::nullopt;
    }
    if (!ws.prompter().AskYesNo(Tx(353)))
        return std::nullopt;
    if (!AdministratorAllows(ws))
        return std::nullopt;
    FbQuery q(ws.db.connection, QStringLiteral("select count(ID) as CID from STOL where (ID_DOLZN is null) and ID_ZAV=") +
                                    SqlNumber(z.ID));
    q.open();
    return EstablishmentDeletion(z.ID, q.eof() ? 0 : q.asInt(QStringLiteral("CID")));
}

bool EstablishmentDeletion::step(FbConnection& db)
{
    if (done_)
        return false;
    FbTransaction tx(db, FbTransactionOptions::OrderSave());
    std::vector<int> ids;
    {
        FbQuery q(db, QStringLiteral("select ID from STOL where (ID_DOLZN is null) and ID_ZAV=") + SqlNumber(id_) +
                          QStringLiteral(" order by ID rows 1 to ") + SqlNumber(kBatchSize));
        for (q.open(); !q.eof(); q.next())
            ids.push_back(q.asInt(QStringLiteral("ID")));
    }
    if (ids.empty()) {
        tx.rollback();
        done_ = true;
        progress_ = 100;
        return false;
    }
    const QString list = IdList(ids);
    for (const char* table : {"STOLBARH", "STOLB"}) {
        FbQuery lines(db, QStringLiteral("delete from %1 where ID_STOL in (").arg(QLatin1String(table)) + list +
                              QLatin1Char(')'));
        lines.execute();
    }
    FbQuery orders(db, QStringLiteral("delete from STOL where ID in (") + list + QLatin1Char(')'));
    orders.execute();
    tx.commit();
    if (total_ > 0)
        progress_ = std::min(100.0, progress_ + 100.0 * static_cast<double>(ids.size()) / total_);
    return true;
}

bool EstablishmentDeletion::finish(Workstation& ws)
{
    if (!done_)
        return false;
    FbConnection& db = ws.db.connection;
    const QString idText = SqlNumber(id_);
    {
        FbTransaction tx(db, FbTransactionOptions::OrderSave());
        // Lines of debtors' orders stay with their orders.
        FbQuery lines(db, QStringLiteral("delete from STOLB where ID_STOL in (select ID from STOL where "
                                         "(ID_DOLZN is null) and ID_ZAV=") +
                              idText + QLatin1Char(')'));
        lines.execute();
        FbQuery types(db, QStringLiteral("update TIP set UDAL_DT=:f0 where ID_ZAV=") + idText);
        types.bind(0, ws.SharedNow());
        types.execute();
        FbQuery row(db, QStringLiteral("delete from ZAVED where ID=") + idText);
        row.execute();
        tx.commit();
    }
    QString name;
    auto& list = ws.db.establishments;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->ID == id_) {
            name = it->ZAVED;
            list.erase(it);
            break;
        }
    }
    StampChange(db, ws.clock(), static_cast<int>(ws.settings.integer(S::Value_IDZav)), ChangeStamp::Dat);
    LogAction(ws, kLogCodeEstablishmentDeleted, id_, name);
    return true;
}

void WriteServerLog(Workstation& ws, int code, int kind, int objectId, const QString& text)
{
    if (!ws.settings.flag(S::CheckBox_VestiLog) || !ws.db.connection.isOpen())
        return;
    FbQuery q(ws.db.connection, QStringLiteral("insert into LOG (VREM, ID_ZAV, COMP, VERS, DEYSTV, NTAB, IDIZM, PRIM) "
                                               "values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7)"));
    q.bind(0, ws.SharedNow());
    q.bind(1, static_cast<int>(ws.settings.integer(S::Value_IDZav)));
    q.bind(2, ws.db.COMP);
    q.bind(3, kWorkstationVersion);
    q.bind(4, code);
    q.bind(5, kind);
    q.bind(6, objectId);
    BindText(q, 7, text.left(1000));
    q.execute();
}

}  // namespace tavlo
