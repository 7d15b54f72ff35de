#pragma once
// Field order of the records kept in the hall-state and history files, and the decoded content
// of both files. The same descriptions drive the binary codec, the in-memory text cut and the
// JSON form.

#include "model/Cash.h"
#include "model/Deletions.h"
#include "model/Hall.h"
#include "model/Staff.h"

#include <vector>

namespace tavlo::records {

// Smallest stored size of each record (all texts empty, lists empty): bounds the counts read.
inline constexpr int kHallLineBytes = 60;
inline constexpr int kSlotBytes = 53;
inline constexpr int kTableBytes = 6;
inline constexpr int kCashLineBytes = 49;
inline constexpr int kCashRecordBytes = 99;
inline constexpr int kDeletedBytes = 35;
inline constexpr int kDayCloseBytes = 151;
inline constexpr int kTimeSheetBytes = 38;
inline constexpr int kReturnBytes = 34;

// Order line in the hall file. The name stored is the line's own name.
template <class V>
void HallLine(V& v, AListStolB& l)
{
    v.i32("ID", l.ID);
    v.text("Naim_nBl", l.Naim_nBl, 149);
    v.f64("Kol", l.Kol);
    v.f64("Porc", l.Porc);
    v.text("EdIzm", l.EdIzm, 29);
    v.f64("Cena", l.Cena);
    v.u8("Otvets", l.Otvets);
    v.i32("OtvKuh", l.OtvKuh);
    v.u8("Prim", l.Prim);
    v.text("Modif", l.Modif, 149);
    v.text("PrimK", l.PrimK, 299);
    v.flag("NotSkid", l.NotSkid);
    v.u8("PostSkid", l.PostSkid);
    v.f64("BilPet", l.BilPet);
    v.f64("CenaKalk", l.CenaKalk);
}

template <class V>
void Slot(V& v, AListStol& s)
{
    v.text("Naim_OB", s.Naim_OB, 149);
    v.u8("Otvets", s.Otvets);
    v.flag("BPChek", s.BPChek);
    // A slot without lines has no bill.
    std::int32_t nchek = s.PLStol.empty() && !V::kReading ? 0 : s.NChek;
    v.i32("NChek", nchek);
    if constexpr (V::kReading)
        s.NChek = nchek;
    v.u8("Skidka", s.Skidka);
    v.u8("Klient", s.Klient);
    v.text("Kod", s.Kod, 29);
    v.f64("Obsluz", s.Obsluz);
    v.f64("Avans", s.Avans);
    v.f64("Nalich", s.Nalich);
    v.f64("Sdacha", s.Sdacha);
    v.flag("IzmObsl", s.IzmObsl);
    v.i32("ID_Dost", s.ID_Dost);
    v.list("PLStol", s.PLStol, kHallLineBytes, [](V& v, AListStolB& l) { HallLine(v, l); });
}

// Line of a journal record; the history file also keeps the comment.
template <class V>
void CashLine(V& v, AListStolB& l, bool withPrimK)
{
    v.i32("ID", l.ID);
    v.text("Naim_nBl", l.Naim_nBl, 149);
    v.f64("Kol", l.Kol);
    v.f64("Porc", l.Porc);
    v.text("EdIzm", l.EdIzm, 29);
    v.f64("Cena", l.Cena);
    v.u8("Otvets", l.Otvets);
    v.i32("OtvKuh", l.OtvKuh);
    v.text("Modif", l.Modif, 149);
    if (withPrimK)
        v.text("PrimK", l.PrimK, 299);
    v.flag("NotSkid", l.NotSkid);
    v.u8("PostSkid", l.PostSkid);
    v.f64("CenaKalk", l.CenaKalk);
}

template <class V>
void CashRecord(V& v, AListKas& k, bool withPrimK)
{
    v.i32("ID_OB", k.ID_OB);
    v.text("Naim_OB", k.Naim_OB, 149);
    v.u8("Otvets", k.Otvets);
    v.f64("Dat", k.Dat);
    v.i32("NStol", k.NStol);
    v.i32("NChek", k.NChek);
    v.u8("Klient", k.Klient);
    v.u8("Skidka", k.Skidka);
    v.text("Kod", k.Kod, 29);
    v.f64("Obsluz", k.Obsluz);
    v.f64("Avans", k.Avans);
    v.f64("Nalich", k.Nalich);
    v.f64("Sdacha", k.Sdacha);
    v.f64("Summa", k.Summa);
    v.f64("SumSkid", k.SumSkid);
    v.f64("Sum_Itg", k.Sum_Itg);
    v.f64("KolBl", k.KolBl);
    v.i32("ID_Dost", k.ID_Dost);
    // The paid lines are shared between copies of the record: work on a list of our own and put
    // it back only when something changed (a text cut, or the lines just read).
    std::vector<AListStolB> lines = k.PLStol.get();
    const int lineBytes = kCashLineBytes + (withPrimK ? 2 : 0);
    v.list("PLStol", lines, lineBytes, [withPrimK](V& v, AListStolB& l) { CashLine(v, l, withPrimK); });
    if (V::kReading || lines != k.PLStol.get())
        k.PLStol = std::move(lines);
}

template <class V>
void Deleted(V& v, AListUdalBl& d)
{
    v.i32("ID", d.ID);
    v.f64("DatUdl", d.DatUdl);
    v.i32("Stol", d.Stol);
    v.i32("NChet", d.NChet);
    v.text("NaimBl", d.NaimBl, 149);
    v.f64("Kol", d.Kol);
    v.text("Kto", d.Kto, 149);
    v.text("Prim", d.Prim, 299);
    v.u8("Spis", d.Spis);
}

template <class V>
void DayClose(V& v, AListZDen& z)
{
    v.i32("KasDen", z.KasDen);
    v.u8("Smena", z.Smena);
    v.f64("VremNach", z.VremNach);
    v.f64("VremZkr", z.VremZkr);
    v.i32("Chekov", z.Chekov);
    v.i32("Gostey", z.Gostey);
    v.i32("ChekSkid", z.ChekSkid);
    v.i32("GostSkid", z.GostSkid);
    v.f64("SummSkid", z.SummSkid);
    v.i32("ChekObsl", z.ChekObsl);
    v.i32("GostObsl", z.GostObsl);
    v.f64("SummObsl", z.SummObsl);
    v.f64("Summa", z.Summa);
    v.f64("Nalich", z.Nalich);
    v.f64("Avans", z.Avans);
    v.f64("CeniK", z.CeniK);
    v.f64("CeniB", z.CeniB);
    v.f64("CeniO", z.CeniO);
    v.f64("CeniKs", z.CeniKs);
    v.f64("SummaZkr", z.SummaZkr);
    v.i32("ChekVnes", z.ChekVnes);
    v.f64("VnesenDn", z.VnesenDn);
    v.i32("ChekIzyt", z.ChekIzyt);
    v.f64("IzyatDn", z.IzyatDn);
    v.text("Zakril", z.Zakril, 149);
}

template <class V>
void TimeSheet(V& v, AListTabelVrem& t)
{
    v.i32("ID_OB", t.ID_OB);
    v.text("Naim_OB", t.Naim_OB, 149);
    v.f64("DatRegP", t.DatRegP);
    v.f64("DatPrih", t.DatPrih);
    v.f64("DatRegU", t.DatRegU);
    v.f64("DatUhod", t.DatUhod);
}

template <class V>
void Return(V& v, AListVozvBl& r)
{
    v.text("NDOC", r.NDOC, 49);
    v.f64("DAT", r.DAT);
    v.i32("IDBL", r.IDBL);
    v.f64("KOL", r.KOL);
    v.f64("CENA", r.CENA);
    v.i32("KASS", r.KASS);
}

// ---- decoded files ------------------------------------------------------------------------------

struct HallStateTable {
    QString Prim;
    std::vector<AListStol> PLStol;
    bool operator==(const HallStateTable&) const = default;
};

// Content of the hall-state file. tables.size() - 1 is the stored highest table number.
struct HallStateContent {
    std::int32_t SpinEdit_NomCheta = 0;
    std::vector<HallStateTable> tables;
    std::int32_t reserved = 0;
    std::vector<AListKas> journal;
    bool operator==(const HallStateContent&) const = default;
};

template <class V>
void HallStateBody(V& v, HallStateContent& c)
{
    v.i32("SpinEdit_NomCheta", c.SpinEdit_NomCheta);
    v.list(
        "tables", c.tables, kTableBytes,
        [](V& v, HallStateTable& t) {
            v.text("Prim", t.Prim, 299);
            v.list("PLStol", t.PLStol, kSlotBytes, [](V& v, AListStol& s) { Slot(v, s); });
        },
        /*minusOne=*/true);
    v.i32("reserved", c.reserved);
    v.list("AListKas", c.journal, kCashRecordBytes, [](V& v, AListKas& k) { CashRecord(v, k, false); });
}

// Content of the history file.
struct HistoryContent {
    std::vector<AListKas> history;
    std::int32_t reserved = 0;
    std::vector<AListUdalBl> deleted;
    std::vector<AListZDen> dayCloses;
    std::vector<AListTabelVrem> timeSheet;
    std::vector<AListVozvBl> returns;
    bool operator==(const HistoryContent&) const = default;
};

template <class V>
void HistoryBody(V& v, HistoryContent& c)
{
    v.list("history", c.history, kCashRecordBytes, [](V& v, AListKas& k) { CashRecord(v, k, true); });
    v.i32("reserved", c.reserved);
    v.list("AListUdalBl", c.deleted, kDeletedBytes, [](V& v, AListUdalBl& d) { Deleted(v, d); });
    v.list("AListZDen", c.dayCloses, kDayCloseBytes, [](V& v, AListZDen& z) { DayClose(v, z); });
    v.list("AListTabelVrem", c.timeSheet, kTimeSheetBytes,
           [](V& v, AListTabelVrem& t) { TimeSheet(v, t); });
    v.list("AListVozvBl", c.returns, kReturnBytes, [](V& v, AListVozvBl& r) { Return(v, r); });
}

}  // namespace tavlo::records
