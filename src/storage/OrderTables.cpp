/*
 * Turns order rows and their lines into structures and back, one SQL statement or a short series
 * at a time. Reads come in two steps: the heads give ids and stamps, then the full rows and lines
 * of chosen ids are fetched in batches. A save puts the STOL row first, by insert or by an update
 * conditional on the stamp, and replaces the STOLB lines after it; closing stamps the row and then
 * moves its lines to STOLBARH. The functions start and commit no transaction themselves, so the
 * caller's transaction must hold the steps of one save together.
 */
#include "storage/OrderTables.h"

#include "storage/FirebirdQuery.h"

#include <QStringList>
#include <algorithm>
#include <firebird/Interface.h>
#include <map>

namespace tavlo {

namespace {

// Anything smaller counts as zero when stored: a portion of 0.0004 or a discount of 0.005 leaves
// its column NULL. Negative values fall under these limits too.
constexpr double kQuantityThreshold = 0.001;
constexpr double kMoneyThreshold = 0.01;
// A day count must be greater than this to be taken as a real date; 9999 itself still counts as
// "no date".
constexpr DateTime kDateThreshold = 9999;
// Ids per "in (...)" list: far below the server's limit, few enough statements per pass.
constexpr std::size_t kBatch = 200;

// An empty span gives an empty string, and "in ()" is not valid SQL, so the batch loops never call
// this for an empty part.
QString IdList(std::span<const int> ids)
{
    QStringList parts;
    parts.reserve(static_cast<qsizetype>(ids.size()));
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(u',');
}

// Keeps NULL apart from a stored 0: with a fallback of -1, an order without a table number is not
// mistaken for one at table 0.
int IntOr(const FbQuery& q, const QString& column, int fallback)
{
    return q.isNull(column) ? fallback : q.asInt(column);
}

// Binds only values past the column's threshold: the others stay NULL.
void BindInt(FbQuery& q, int index, int v)
{
    if (v != 0)
        q.bind(index, v);
}
void BindQuantity(FbQuery& q, int index, double v)
{
    if (v >= kQuantityThreshold)
        q.bind(index, v);
}
void BindMoney(FbQuery& q, int index, double v)
{
    if (v >= kMoneyThreshold)
        q.bind(index, v);
}
void BindDate(FbQuery& q, int index, DateTime v)
{
    if (v > kDateThreshold)
        q.bind(index, v);
}

// The order here is a contract: ReplaceOrderLines binds :f0 to :f16 by position in this list, and
// CloseOrderRow copies exactly these columns into the archive. A column added here needs a
// placeholder and a bind there, and must exist in both STOLB and STOLBARH.
const QString kLineColumns = QStringLiteral(
    "ID_STOL, POZ, ID_BL, DAT_IZM, DAT_OTM, KOLR, PORC, CENA, PRIM, OTV, OTVKUH, NOTSKID, POSTSKID, IDMOD, "
    "CENAZAKUP, KOLBR, GOTBL");

// Expects a row of the ReadLines query, since it reads the joined aliases BL_PORC, ED_NAME and
// MODIF as well as the line's own columns.
AListStolB LineFromRow(const FbQuery& q)
{
    AListStolB line;
    ClearOrderLine(line);
    line.DAT_IZM = q.asDouble(QStringLiteral("DAT_IZM"));
    line.DAT_OTM = q.asDouble(QStringLiteral("DAT_OTM"));
    line.ID = q.asInt(QStringLiteral("ID_BL"));
    line.Naim = line.Naim_nBl = q.asString(QStringLiteral("NAZVA"));
    // A NULL portion falls back to the dish's own one. BindQuantity leaves portions under 0.001
    // NULL, so a line saved with portion 0 comes back with the menu's portion.
    line.Porc = q.isNull(QStringLiteral("PORC")) ? q.asDouble(QStringLiteral("BL_PORC")) : q.asDouble(QStringLiteral("PORC"));
    line.EdIzm = q.asString(QStringLiteral("ED_NAME"));
    line.Kol = q.asDouble(QStringLiteral("KOLR"));
    line.Cena = q.asDouble(QStringLiteral("CENA"));
    line.CenaKalk = q.asDouble(QStringLiteral("CENAZAKUP"));
    line.Otvets = static_cast<std::uint8_t>(q.asInt(QStringLiteral("OTV")));
    line.OtvKuh = q.asInt(QStringLiteral("OTVKUH"));
    line.Prim = static_cast<std::uint8_t>(q.asInt(QStringLiteral("PRIM")));
    line.Modif = q.asString(QStringLiteral("MODIF"));
    line.IDModif = q.asInt(QStringLiteral("IDMOD"));
    line.BilPet = q.asDouble(QStringLiteral("KOLBR"));
    line.GotBl = q.asDouble(QStringLiteral("GOTBL"));
    line.NotSkid = q.asInt(QStringLiteral("NOTSKID")) != 0;
    line.PostSkid = static_cast<std::uint8_t>(q.asInt(QStringLiteral("POSTSKID")));
    // The DAT_OTM mark holds only while GotBl covers the whole quantity. With Kol 3 and GotBl 2
    // the difference is 1, so the mark is dropped; with both at 3 it stays. The threshold absorbs
    // rounding in the fractions.
    if (line.Kol - line.GotBl >= kQuantityThreshold)
        line.DAT_OTM = 0;
    return line;
}

// Lines of the orders `ids` from `table`, grouped by order, each in position order.
std::map<int, std::vector<AListStolB>> ReadLines(FbConnection& db, const QString& table, std::span<const int> ids)
{
    // Orders without lines get no entry at all, which is how ReadStoredOrders tells that it must
    // look in the archive. Ids should be distinct: one repeated in two batches would have its
    // lines appended twice.
    std::map<int, std::vector<AListStolB>> result;
    for (std::size_t at = 0; at < ids.size(); at += kBatch) {
        // The last batch is shortened to what is left: 450 ids are read as 200, 200 and 50.
        const auto part = ids.subspan(at, std::min(kBatch, ids.size() - at));
        // The left joins keep a line whose dish, unit or modifier row is gone. The dish's portion
        // needs the alias BL_PORC because L.* already brings a PORC column.
        FbQuery q(db, QStringLiteral("select L.*, B.NAZVA, B.PORC as BL_PORC, E.NAME as ED_NAME, M.MODIF from %1 L "
                                     "left join BLUDO B on L.ID_BL = B.ID left join EDIZM E on B.EDIZM = E.IDED "
                                     "left join MODIFT M on L.IDMOD = M.ID where L.ID_STOL in (%2) "
                                     "order by L.ID_STOL, L.POZ")
                          .arg(table, IdList(part)));
        for (q.open(); !q.eof(); q.next())
            result[q.asInt(QStringLiteral("ID_STOL"))].push_back(LineFromRow(q));
    }
    return result;
}

// Fills ten consecutive parameters starting at `first`, so both callers must list these columns in
// the same order: the insert passes 7 (:f7 to :f16), the update 2 (:f2 to :f11). In an update, a
// skipped value clears what the column held before.
void BindRowValues(FbQuery& q, int first, const OrderRowValues& v)
{
    // guests, staff, gross, card holder, discount %, discount, service, total, advance, delivery
    if (v.guests > 0)
        q.bind(first + 0, v.guests);
    if (v.staffId > 0)
        q.bind(first + 1, v.staffId);
    if (v.gross > 0)
        q.bind(first + 2, v.gross);
    BindInt(q, first + 3, v.cardHolder);
    BindInt(q, first + 4, v.discountPercent);
    BindMoney(q, first + 5, v.discount);
    BindMoney(q, first + 6, v.service);
    // The total is bound even when it is 0, unlike the amounts around it, so a saved row has a
    // number here and not NULL.
    q.bind(first + 7, v.total);
    BindMoney(q, first + 8, v.advance);
    BindInt(q, first + 9, v.delivery);
}

}  // namespace

// An order is open while both its payment and deletion dates are NULL, the same condition the
// conditional updates below test again at write time.
std::vector<OrderHead> ReadOpenOrderHeads(FbConnection& db, int establishment)
{
    FbQuery q(db, QStringLiteral("select ID, NOM, ZAK, DAT_IZM from STOL where ID_ZAV = :f0 "
                                 "and DAT_OPL is null and UDAL_DT is null"));
    q.bind(0, establishment);
    std::vector<OrderHead> heads;
    for (q.open(); !q.eof(); q.next()) {
        heads.push_back({q.asInt(QStringLiteral("ID")), IntOr(q, QStringLiteral("NOM"), -1),
                         IntOr(q, QStringLiteral("ZAK"), -1), q.asDouble(QStringLiteral("DAT_IZM"))});
    }
    return heads;
}

// Works in three passes: the rows, their STOLB lines, then STOLBARH for the orders that had none.
// The result follows the order of the batches, but inside a batch the server chooses, so match
// orders by id and not by position in `ids`.
std::vector<StoredOrder> ReadStoredOrders(FbConnection& db, std::span<const int> ids)
{
    std::vector<StoredOrder> orders;
    if (ids.empty())
        return orders;
    for (std::size_t at = 0; at < ids.size(); at += kBatch) {
        const auto part = ids.subspan(at, std::min(kBatch, ids.size() - at));
        // Left joins again, so an order without a staff member or card holder is still returned.
        FbQuery q(db, QStringLiteral("select S.*, OB.NAME as OB_NAME, OB.OTV as OB_OTV, K.KOD as KL_KOD from STOL S "
                                     "left join OB on S.ID_OB = OB.ID left join KLSKID K on S.IDKL = K.ID "
                                     "where S.ID in (%1)")
                          .arg(IdList(part)));
        for (q.open(); !q.eof(); q.next()) {
            StoredOrder o;
            o.id = q.asInt(QStringLiteral("ID"));
            o.table = IntOr(q, QStringLiteral("NOM"), -1);
            o.slot = IntOr(q, QStringLiteral("ZAK"), -1);
            o.comp = q.asInt(QStringLiteral("COMP"));
            o.created = q.asDouble(QStringLiteral("DAT_SOZD"));
            o.stamp = q.asDouble(QStringLiteral("DAT_IZM"));
            o.billNumber = q.asInt(QStringLiteral("NCHET"));
            o.guests = q.asInt(QStringLiteral("KLIENT"));
            o.staffId = q.asInt(QStringLiteral("ID_OB"));
            o.staffName = q.asString(QStringLiteral("OB_NAME"));
            o.staffRole = q.asInt(QStringLiteral("OB_OTV"));
            o.cardHolder = q.asInt(QStringLiteral("IDKL"));
            o.cardCode = q.asString(QStringLiteral("KL_KOD"));
            o.discountPercent = q.asInt(QStringLiteral("SKIDKA"));
            o.service = q.asDouble(QStringLiteral("OBSLUZ"));
            o.advance = q.asDouble(QStringLiteral("AVANS"));
            o.delivery = q.asInt(QStringLiteral("ID_DOST"));
            o.billPrinted = q.asDouble(QStringLiteral("DAT_CHEK"));
            o.paid = q.asDouble(QStringLiteral("DAT_OPL"));
            o.deleted = q.asDouble(QStringLiteral("UDAL_DT"));
            if (!q.isNull(QStringLiteral("PRIMSTOL")))
                o.tableNote = q.asString(QStringLiteral("PRIMSTOL"));
            orders.push_back(std::move(o));
        }
    }
    // Lines are asked for only for the rows that were really found, not for every requested id.
    std::vector<int> found;
    for (const auto& o : orders)
        found.push_back(o.id);
    auto lines = ReadLines(db, QStringLiteral("STOLB"), found);
    std::vector<int> archived;
    for (auto& o : orders) {
        // The lines are moved out of the map, so each entry can be used once. An order with
        // nothing in STOLB may be closed or simply empty; both go to the archive lookup, and an
        // empty one ends with no lines.
        if (auto it = lines.find(o.id); it != lines.end())
            o.lines = std::move(it->second);
        else
            archived.push_back(o.id);
    }
    if (!archived.empty()) {
        auto old = ReadLines(db, QStringLiteral("STOLBARH"), archived);
        for (auto& o : orders) {
            if (auto it = old.find(o.id); it != old.end())
                o.lines = std::move(it->second);
        }
    }
    return orders;
}

std::vector<AListStolB> LoadOrderLines(FbConnection& db, const QString& lineTable, int id)
{
    // The table name goes into the SQL text, where it cannot be a bound parameter, so just these
    // two names are accepted. Any other name gives an empty list without a query.
    if (lineTable != QLatin1String("STOLB") && lineTable != QLatin1String("STOLBARH"))
        return {};
    const int ids[] = {id};
    auto lines = ReadLines(db, lineTable, ids);
    return lines.empty() ? std::vector<AListStolB>{} : std::move(lines.begin()->second);
}

// The note is cut to 300 characters. This statement neither tests nor changes DAT_IZM, and the
// insert and update of the row do not write the note, so a save that changes it needs this call as
// well.
void WriteOrderTableNote(FbConnection& db, int id, const QString& note)
{
    FbQuery q(db, QStringLiteral("update STOL set PRIMSTOL = :f0 where ID = :f1"));
    q.bind(0, note.left(300));
    q.bind(1, id);
    q.execute();
}

int FindOrderRow(FbConnection& db, int establishment, int table, int slot)
{
    FbQuery q(db, QStringLiteral("select ID from STOL where ID_ZAV = :f0 and NOM = :f1 and ZAK = :f2 "
                                 "and DAT_OPL is null and UDAL_DT is null"));
    q.bind(0, establishment);
    q.bind(1, table);
    q.bind(2, slot);
    q.open();
    return q.eof() ? 0 : q.asInt(QStringLiteral("ID"));
}

// Returns closed rows too, so the caller can tell a row that is gone (nullopt) from one that was
// closed meanwhile (`open` false).
std::optional<RowState> ReadRowState(FbConnection& db, int id)
{
    FbQuery q(db, QStringLiteral("select DAT_IZM, DAT_OPL, UDAL_DT, NOM, ZAK from STOL where ID = :f0"));
    q.bind(0, id);
    q.open();
    if (q.eof())
        return std::nullopt;
    RowState s;
    s.stamp = q.asDouble(QStringLiteral("DAT_IZM"));
    s.open = q.isNull(QStringLiteral("DAT_OPL")) && q.isNull(QStringLiteral("UDAL_DT"));
    s.table = IntOr(q, QStringLiteral("NOM"), -1);
    s.slot = IntOr(q, QStringLiteral("ZAK"), -1);
    return s;
}

// The id comes from the generator inside the statement and is read back through "returning", so no
// separate query is needed to learn it.
int InsertOrderRow(FbConnection& db, const OrderRowValues& v, DateTime stamp)
{
    FbQuery q(db, QStringLiteral(
                      "insert into STOL (ID, ID_ZAV, COMP, NOM, ZAK, NCHET, DAT_SOZD, DAT_IZM, KLIENT, ID_OB, SUMMA, "
                      "IDKL, SKIDKA, SUM_SKID, OBSLUZ, SUM_ITOGO, AVANS, ID_DOST) values (next value for GEN_STOL_ID, "
                      ":f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7, :f8, :f9, :f10, :f11, :f12, :f13, :f14, :f15, :f16) "
                      "returning ID"));
    q.bind(0, v.establishment);
    BindInt(q, 1, v.comp);
    q.bind(2, v.table);
    q.bind(3, v.slot);
    BindInt(q, 4, v.billNumber);
    // An order without a usable creation date is taken as created at the moment of this save.
    q.bind(5, v.created > kDateThreshold ? v.created : stamp);
    q.bind(6, stamp);
    BindRowValues(q, 7, v);
    q.execute();
    return q.asInt(QStringLiteral("ID"));
}

// If two workstations read the same stamp and the first saves, the row gets a new stamp; the
// second one's condition then matches no row, nothing is written and it gets false. DAT_IZM is
// compared for equality, so `expected` must be the value read from the row, not one computed
// again.
bool UpdateOrderRowIf(FbConnection& db, int id, DateTime expected, const OrderRowValues& v, DateTime stamp)
{
    FbQuery q(db, QStringLiteral("update STOL set DAT_IZM = :f0, NCHET = :f1, KLIENT = :f2, ID_OB = :f3, SUMMA = :f4, "
                                 "IDKL = :f5, SKIDKA = :f6, SUM_SKID = :f7, OBSLUZ = :f8, SUM_ITOGO = :f9, "
                                 "AVANS = :f10, ID_DOST = :f11%1 where ID = :f12 and DAT_IZM = :f13 "
                                 "and DAT_OPL is null and UDAL_DT is null")
                      .arg(v.billCounts ? QString() : QStringLiteral(", DAT_CHEK = null")));
    // With `billCounts` set, DAT_CHEK is left out of the statement and keeps its value.
    q.bind(0, stamp);
    BindInt(q, 1, v.billNumber);
    BindRowValues(q, 2, v);
    q.bind(12, id);
    q.bind(13, expected);
    return q.execute() == 1;
}

// Fills just these five fields and returns DAT_OTM as stored, without the quantity check of
// LineFromRow. The results are for comparing with lines in memory and must not be passed to
// ReplaceOrderLines, which would write the unfilled fields as well.
std::vector<AListStolB> ReadLineMarks(FbConnection& db, int id)
{
    FbQuery q(db, QStringLiteral("select ID_BL, IDMOD, PRIM, POZ, DAT_OTM, GOTBL from STOLB where ID_STOL = :f0 "
                                 "order by POZ"));
    q.bind(0, id);
    std::vector<AListStolB> marks;
    for (q.open(); !q.eof(); q.next()) {
        AListStolB m;
        m.ID = q.asInt(QStringLiteral("ID_BL"));
        m.IDModif = q.asInt(QStringLiteral("IDMOD"));
        m.Prim = static_cast<std::uint8_t>(q.asInt(QStringLiteral("PRIM")));
        m.DAT_OTM = q.asDouble(QStringLiteral("DAT_OTM"));
        m.GotBl = q.asDouble(QStringLiteral("GOTBL"));
        marks.push_back(m);
    }
    return marks;
}

// Checks no stamp itself, so the caller must first have won the row, for example through
// UpdateOrderRowIf, in the same transaction. Otherwise it could wipe another workstation's lines,
// and a failure midway would leave the order with part of its lines. An empty `lines` just
// deletes.
void ReplaceOrderLines(FbConnection& db, int id, std::span<const AListStolB> lines)
{
    FbQuery del(db, QStringLiteral("delete from STOLB where ID_STOL = :f0"));
    del.bind(0, id);
    del.execute();
    FbQuery ins(db, QStringLiteral("insert into STOLB (%1) values (:f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7, :f8, :f9, "
                                   ":f10, :f11, :f12, :f13, :f14, :f15, :f16)")
                        .arg(kLineColumns));
    int pos = 0;
    for (const AListStolB& l : lines) {
        // The statement is reused for every line and the Bind helpers skip small values, so
        // without this a line with no modifier would inherit the modifier of the line before it.
        ins.clearBindings();
        ins.bind(0, id);
        // Positions come from the order of the span, and reading back sorts by them.
        ins.bind(1, pos++);
        ins.bind(2, static_cast<int>(l.ID));
        ins.bind(3, l.DAT_IZM);
        BindDate(ins, 4, l.DAT_OTM);
        ins.bind(5, l.Kol);
        BindQuantity(ins, 6, l.Porc);
        ins.bind(7, l.Cena);
        BindInt(ins, 8, l.Prim);
        BindInt(ins, 9, l.Otvets);
        BindInt(ins, 10, l.OtvKuh);
        BindInt(ins, 11, l.NotSkid ? 1 : 0);
        BindInt(ins, 12, l.PostSkid);
        BindInt(ins, 13, l.IDModif);
        BindMoney(ins, 14, l.CenaKalk);
        BindQuantity(ins, 15, l.BilPet);
        BindQuantity(ins, 16, l.GotBl);
        ins.execute();
    }
}

// The amounts are written only for a payment; `paid` is ignored when the order is being deleted.
bool CloseOrderRow(FbConnection& db, int id, std::optional<DateTime> expected, CloseKind kind, DateTime when,
                   DateTime stamp, const PaidAmounts* paid)
{
    const QString column = kind == CloseKind::Paid ? QStringLiteral("DAT_OPL") : QStringLiteral("UDAL_DT");
    const bool withAmounts = kind == CloseKind::Paid && paid;
    constexpr int kAmountColumns = 9;
    // Parameters 0 to 2 are fixed and the optional ones are numbered after them. With `expected`
    // and amounts, the stamp is :f3 and the amounts :f4 to :f12; without `expected`, the amounts
    // take :f3 to :f11. An index of -1 is never bound, because the binds test the same conditions.
    int next = 3;
    const int expectedAt = expected ? next++ : -1;
    const int amountsAt = withAmounts ? next : -1;
    QString amounts;
    if (withAmounts) {
        // The order must match the binds below, which address each amount by its offset from
        // `amountsAt`.
        const char* columns[kAmountColumns] = {"NAL", "SDACHA", "COMP_OPL", "SUMMA", "SKIDKA",
                                               "SUM_SKID", "OBSLUZ", "SUM_ITOGO", "AVANS"};
        for (int i = 0; i < kAmountColumns; ++i)
            amounts += QStringLiteral(", %1 = :f%2").arg(QLatin1String(columns[i])).arg(amountsAt + i);
    }
    FbQuery close(db, QStringLiteral("update STOL set %1 = :f0, DAT_IZM = :f1%3 where ID = :f2%2 "
                                     "and DAT_OPL is null and UDAL_DT is null")
                          .arg(column, expected ? QStringLiteral(" and DAT_IZM = :f%1").arg(expectedAt) : QString(),
                               amounts));
    close.bind(0, when);
    close.bind(1, stamp);
    close.bind(2, id);
    if (expected)
        close.bind(expectedAt, *expected);
    if (withAmounts) {
        // The null rules of the order save: amounts below a kopeck and a zero percent stay NULL.
        BindMoney(close, amountsAt, paid->cash);
        BindMoney(close, amountsAt + 1, paid->change);
        // The payer and the total are bound even when 0, while the other amounts follow the NULL
        // rules.
        close.bind(amountsAt + 2, paid->payer);
        if (paid->gross > 0)
            close.bind(amountsAt + 3, paid->gross);
        BindInt(close, amountsAt + 4, paid->discountPercent);
        BindMoney(close, amountsAt + 5, paid->discount);
        BindMoney(close, amountsAt + 6, paid->service);
        close.bind(amountsAt + 7, paid->total);
        BindMoney(close, amountsAt + 8, paid->advance);
    }
    // The row is closed before its lines are touched: when the condition matches no row, the lines
    // stay in STOLB and a second close cannot archive them again.
    if (close.execute() != 1)
        return false;
    // The copy must come before the delete, and both belong to the transaction that closed the
    // row; otherwise a failure between them could leave lines in both tables or a closed order
    // with its lines still in STOLB.
    FbQuery move(db, QStringLiteral("insert into STOLBARH (%1) select %1 from STOLB where ID_STOL = :f0").arg(kLineColumns));
    move.bind(0, id);
    move.execute();
    FbQuery del(db, QStringLiteral("delete from STOLB where ID_STOL = :f0"));
    del.bind(0, id);
    del.execute();
    return true;
}

// Printing gives the row a new stamp as well, so after true the caller must use `stamp` as the
// expected version of its next save. A later UpdateOrderRowIf with `billCounts` false clears the
// print time again.
bool SetBillPrintTime(FbConnection& db, int id, DateTime expected, DateTime when, DateTime stamp)
{
    FbQuery q(db, QStringLiteral("update STOL set DAT_CHEK = :f0, DAT_IZM = :f1 where ID = :f2 and DAT_IZM = :f3 "
                                 "and DAT_OPL is null and UDAL_DT is null"));
    q.bind(0, when);
    q.bind(1, stamp);
    q.bind(2, id);
    q.bind(3, expected);
    return q.execute() == 1;
}

// Besides network failures, a database shutdown and an unusable connection handle count as lost.
// Any other error, such as a unique violation from InsertOrderRow, gives false.
bool IsConnectionLost(const FbError& e)
{
    for (long code : {isc_network_error, isc_net_read_err, isc_net_write_err, isc_net_connect_err,
                      isc_net_connect_listen_err, isc_lost_db_connection, isc_conn_lost, isc_att_shutdown,
                      isc_shutdown, isc_bad_db_handle}) {
        if (e.has(code))
            return true;
    }
    return false;
}

}  // namespace tavlo
