/*
 * Reads the reference lists of the shared database into the program's own records, one query per
 * list. The functions follow one pattern: build the statement, walk the rows and copy the columns
 * by name, so a column renamed in the SQL must be renamed in the read as well. They write nothing
 * and keep no state between calls. Where a list belongs to an establishment, the condition is
 * added as text, and small numbers are clamped to a byte on the way in.
 */
#include "storage/ReferenceTables.h"

#include "platform/ProgramFolder.h"
#include "storage/FirebirdQuery.h"
#include "storage/SqlText.h"

#include <algorithm>

namespace tavlo {

namespace {

// Clamps where a bare cast would wrap: 300 becomes 255 and not 44, and -1 becomes 0 and not 255.
std::uint8_t ByteOf(int v)
{
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

}  // namespace

// `menuFilter` is put between "where" and the last condition as it is, so it has to bring its own
// spaces and a closing "and", as in " POZ>0 and ". An empty filter leaves "where(UDAL_DT is
// null)", which is still valid SQL.
std::vector<KitchenRow> ReadKitchenStations(FbConnection& db, const QString& menuFilter)
{
    std::vector<KitchenRow> out;
    FbQuery q(db, QStringLiteral("select ID, NAME, COL, PASW, PRINTER, NCHEK, DCHEK from KUH where") + menuFilter +
                      QStringLiteral("(UDAL_DT is null) order by POZ, ID"));
    for (q.open(); !q.eof(); q.next()) {
        KitchenRow r;
        r.station.ID = r.station.IDbd = q.asInt(QStringLiteral("ID"));
        r.station.Povar = q.asString(QStringLiteral("NAME"));
        // Read as 64 bits because an unsigned colour can exceed the signed 32-bit range. The cast
        // keeps the low 32 bits, so a colour stored as -1 becomes 4294967295.
        r.station.Color = static_cast<std::uint32_t>(q.asInt64(QStringLiteral("COL")));
        r.station.Parol = q.asString(QStringLiteral("PASW"));
        r.station.Printr = q.asString(QStringLiteral("PRINTER"));
        // Only a bare name can be a file of the photo folder; any other name would make the
        // station print with a file from elsewhere, so the station keeps the built-in template.
        r.station.FilChk = q.asString(QStringLiteral("NCHEK"));
        // The folder "/" only serves to test the name; no file is looked for there, and the result
        // is used just to see whether the name was accepted.
        if (FileInFolder(QStringLiteral("/"), r.station.FilChk).isEmpty())
            r.station.FilChk.clear();
        r.station.Izm = false;
        // Kept beside the station and not in it, since the station record has no such field.
        r.DCHEK = q.asDouble(QStringLiteral("DCHEK"));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<AListOB> ReadStaff(FbConnection& db, int establishmentId)
{
    std::vector<AListOB> out;
    // In SQL a comparison with NULL is not true, so "OTV<4" alone would drop staff whose OTV is
    // NULL; the second condition keeps them. POZ only sets the order of the list and is not
    // copied.
    FbQuery q(db, QStringLiteral("select ID, NAME, OTV, COL, PASW, FOTO, POZ from OB where ") +
                      EstablishmentFilter(establishmentId) +
                      QStringLiteral(" and (UDAL_DT is null) and ((OTV<4) or (OTV is null)) order by POZ, ID"));
    for (q.open(); !q.eof(); q.next()) {
        AListOB r;
        r.ID = q.asInt(QStringLiteral("ID"));
        r.Naim_OB = q.asString(QStringLiteral("NAME"));
        r.Otvets = ByteOf(q.asInt(QStringLiteral("OTV")));
        r.Color = static_cast<std::uint32_t>(q.asInt64(QStringLiteral("COL")));
        r.Parol = q.asString(QStringLiteral("PASW"));
        r.Foto = q.asString(QStringLiteral("FOTO"));
        r.Izm = false;
        out.push_back(std::move(r));
    }
    return out;
}

// Grouping gives each reason text once, with its lowest ID: the same text stored under 7 and 3
// comes back once, as 3. The query has no establishment condition, so the reasons are shared by
// all of them.
std::vector<AListPrimUdalBl> ReadDeletionReasons(FbConnection& db)
{
    std::vector<AListPrimUdalBl> out;
    FbQuery q(db, QStringLiteral("select PRIM, min(ID) as MID FROM UDALBL where (PRIM is not null) group by PRIM "
                                 "order by PRIM"));
    for (q.open(); !q.eof(); q.next())
        out.push_back(AListPrimUdalBl{q.asInt(QStringLiteral("MID")), q.asString(QStringLiteral("PRIM"))});
    return out;
}

// The levels come in no fixed order, so a caller that looks for the highest sum reached must
// compare all of them or sort first.
std::vector<DiscountLevel> ReadDiscountLevels(FbConnection& db, int establishmentId)
{
    std::vector<DiscountLevel> out;
    FbQuery q(db, QStringLiteral("select ID, SUMMA, SKIDKA from NARSKID where ID_ZAVED=") + SqlNumber(establishmentId) +
                      QStringLiteral(" and (UDAL_DT is null)"));
    for (q.open(); !q.eof(); q.next()) {
        DiscountLevel l;
        l.ID = q.asInt(QStringLiteral("ID"));
        l.Summa = q.asDouble(QStringLiteral("SUMMA"));
        l.Skidka = ByteOf(q.asInt(QStringLiteral("SKIDKA")));
        out.push_back(l);
    }
    return out;
}

// The query itself sets no date limit and no order, so picking the current reservations out of the
// list is left to the caller.
std::vector<AListBron> ReadReservations(FbConnection& db, int establishmentId)
{
    std::vector<AListBron> out;
    FbQuery q(db, QStringLiteral("select ID, STOL, DAT, PRODLZ, KGOST, PRIM from BRON where ") +
                      EstablishmentFilter(establishmentId));
    for (q.open(); !q.eof(); q.next()) {
        AListBron b;
        b.ID = q.asInt(QStringLiteral("ID"));
        b.Stol = q.asInt(QStringLiteral("STOL"));
        b.DatVrem = q.asDouble(QStringLiteral("DAT"));
        // Durations and guest counts above 255 are stored as 255, the most the record's byte can
        // hold.
        b.Prodolz = ByteOf(q.asInt(QStringLiteral("PRODLZ")));
        b.KGost = ByteOf(q.asInt(QStringLiteral("KGOST")));
        b.Prim = q.asString(QStringLiteral("PRIM"));
        out.push_back(std::move(b));
    }
    return out;
}

// The rows follow the open orders and not the deliveries: a delivery that two open orders refer to
// appears twice, and one whose order is paid or deleted does not appear. Orders of all
// establishments are included.
std::vector<AListDost> ReadOpenDeliveries(FbConnection& db)
{
    std::vector<AListDost> out;
    // Only orders that have a delivery: the others would give empty rows of the join.
    FbQuery q(db, QStringLiteral("select DOST.ID, DOST.ID_KL, DOST.SPDOST, DOST.PRIM from STOL join DOST on "
                                 "STOL.ID_DOST=DOST.ID where (STOL.DAT_OPL is null) and (STOL.UDAL_DT is null)"));
    for (q.open(); !q.eof(); q.next()) {
        AListDost d;
        d.ID = q.asInt(QStringLiteral("ID"));
        d.ID_KL = q.asInt(QStringLiteral("ID_KL"));
        d.SpDost = q.asString(QStringLiteral("SPDOST"));
        d.Prim = q.asString(QStringLiteral("PRIM"));
        out.push_back(std::move(d));
    }
    return out;
}

std::vector<AListKlSkid> ReadCardHolders(FbConnection& db, std::optional<int> establishmentId)
{
    std::vector<AListKlSkid> out;
    QString sql = QStringLiteral("select ID, DATS, DAT_IZM, FIO, ADRES, EMAIL, TEL, KOD, FOTO, SKIDKA, DR, AVANS, SUMMA, "
                                 "UTOGSM, RAS from KLSKID where (UDAL_DT is null)");
    // Without an establishment the condition is left out and the card holders of all
    // establishments are returned. The base text already ends in a "where" condition, so this one
    // can be joined with "and".
    if (establishmentId)
        sql += QStringLiteral(" and ID_ZAVED=") + SqlNumber(*establishmentId);
    FbQuery q(db, sql + QStringLiteral(" order by ID"));
    for (q.open(); !q.eof(); q.next()) {
        AListKlSkid k;
        k.ID = q.asInt(QStringLiteral("ID"));
        k.DatS = q.asDouble(QStringLiteral("DATS"));
        k.DAT_IZM = q.asDouble(QStringLiteral("DAT_IZM"));
        k.FIO = q.asString(QStringLiteral("FIO"));
        k.Adres = q.asString(QStringLiteral("ADRES"));
        k.Email = q.asString(QStringLiteral("EMAIL"));
        k.Tel = q.asString(QStringLiteral("TEL"));
        k.Kod = q.asString(QStringLiteral("KOD"));
        k.Foto = q.asString(QStringLiteral("FOTO"));
        k.Skidka = ByteOf(q.asInt(QStringLiteral("SKIDKA")));
        k.DR = q.asInt(QStringLiteral("DR"));
        k.Avans = q.asDouble(QStringLiteral("AVANS"));
        k.Summa = q.asDouble(QStringLiteral("SUMMA"));
        k.UtogSm = q.asDouble(QStringLiteral("UTOGSM"));
        k.DatRas = q.asInt(QStringLiteral("RAS"));
        k.Izm = false;
        out.push_back(std::move(k));
    }
    return out;
}

// Both ID and IDbd receive the database id, as for the kitchen stations, so a freshly read
// language is linked to its row from the start.
std::vector<LanguageRow> ReadReceiptLanguages(FbConnection& db, int establishmentId)
{
    std::vector<LanguageRow> out;
    FbQuery q(db, QStringLiteral("select ID, NAME, NFLAG, NCHEK, DCHEK from MYZIK where ") +
                      EstablishmentFilter(establishmentId) + QStringLiteral(" and (UDAL_DT is null) order by ID"));
    for (q.open(); !q.eof(); q.next()) {
        LanguageRow r;
        r.language.ID = r.language.IDbd = q.asInt(QStringLiteral("ID"));
        r.language.Name = q.asString(QStringLiteral("NAME"));
        r.language.Flag = q.asString(QStringLiteral("NFLAG"));
        r.language.Chek = q.asString(QStringLiteral("NCHEK"));
        r.language.Izm = false;
        r.DCHEK = q.asDouble(QStringLiteral("DCHEK"));
        out.push_back(std::move(r));
    }
    return out;
}

std::vector<AListMYBl> ReadDishTranslations(FbConnection& db, int establishmentId)
{
    std::vector<AListMYBl> out;
    // Inner joins: a language without translations gives no empty entry.
    FbQuery q(db, QStringLiteral("select MYBLUDO.ID_MY, MYBLUDO.NAZVA as MYBL, BLUDO.NAZVA as BL from MYZIK "
                                 "join MYBLUDO on MYZIK.ID=MYBLUDO.ID_MY join BLUDO on MYBLUDO.ID_BL=BLUDO.ID where MYZIK.") +
                      EstablishmentFilter(establishmentId) + QStringLiteral(" and (MYZIK.UDAL_DT is null)"));
    // The record takes the menu name before the translation, the reverse of their order in the
    // select. Both are strings, so the compiler would not notice a swap.
    for (q.open(); !q.eof(); q.next())
        out.push_back(AListMYBl{q.asInt(QStringLiteral("ID_MY")), q.asString(QStringLiteral("BL")),
                                q.asString(QStringLiteral("MYBL"))});
    return out;
}

// The left join keeps a dish that has no unit. nullopt means there is no dish with this id. The
// codes and flags stay plain integers here, neither clamped nor turned into bool, so the caller
// has to convert them.
std::optional<QuickDishRow> ReadQuickDish(FbConnection& db, int dishId)
{
    FbQuery q(db, QStringLiteral("select BLUDO.ID, BLUDO.NAZVA, BLUDO.PORC, EDIZM.NAME, BLUDO.CENA, BLUDO.CENAZAKUP, "
                                 "BLUDO.OTV, BLUDO.OTVKUH, BLUDO.NOTSKID, BLUDO.POSTSKID from BLUDO left join EDIZM on "
                                 "BLUDO.EDIZM=EDIZM.IDED where BLUDO.ID=") +
                      SqlNumber(dishId));
    q.open();
    if (q.eof())
        return std::nullopt;
    QuickDishRow r;
    r.NAZVA = q.asString(QStringLiteral("NAZVA"));
    r.PORC = q.asDouble(QStringLiteral("PORC"));
    r.unitName = q.asString(QStringLiteral("NAME"));
    r.CENA = q.asDouble(QStringLiteral("CENA"));
    r.CENAZAKUP = q.asDouble(QStringLiteral("CENAZAKUP"));
    r.OTV = q.asInt(QStringLiteral("OTV"));
    r.OTVKUH = q.asInt(QStringLiteral("OTVKUH"));
    r.NOTSKID = q.asInt(QStringLiteral("NOTSKID"));
    r.POSTSKID = q.asInt(QStringLiteral("POSTSKID"));
    return r;
}

// Table and column names cannot be bound as parameters and become part of the statement, so pass
// only names fixed in the program. A missing row gives an empty array, just as an empty blob does,
// so the result alone does not tell the two apart.
QByteArray ReadBlob(FbConnection& db, const char* table, const char* column, int id)
{
    const QString c = QString::fromLatin1(column);
    FbQuery q(db, QStringLiteral("select %1 from %2 where ID=").arg(c, QString::fromLatin1(table)) + SqlNumber(id));
    q.open();
    return q.eof() ? QByteArray() : q.asBytes(c);
}

}  // namespace tavlo
