#pragma once
// The list section of the settings file, one field description per record: the same description
// reads and writes the file (bin visitors) and its JSON form (json visitors), so the two cannot
// drift apart. Each list is stored as its count minus one, then the records.

#include "model/ReferenceData.h"

#include <QString>

namespace tavlo::records {

// Minimal stored size of one record of each list, so that a count can be checked against the
// bytes left before anything is allocated.
constexpr int kTipMin = 4 + 8 + 1 + 2 + 1 + 4;
constexpr int kBlMin = 4 + 8 + 1 + 2 + 2 + 8 + 2 + 8 + 8 + 8 + 1 + 4 + 2 + 1 + 1 + 1 + 1;
constexpr int kEdIzmMin = 4 + 2;
constexpr int kModifMin = 4 + 2;
constexpr int kOBMin = 4 + 2 + 1 + 4 + 2 + 2;
constexpr int kKuhMin = 4 + 2 + 4 + 2 + 2 + 2;
constexpr int kLevelMin = 4 + 8 + 1;
constexpr int kKlSkidMin = 4 + 8 + 8 + 6 * 2 + 1 + 8 + 4 + 8 + 8 + 4;
constexpr int kPrimMin = 4 + 2;
constexpr int kDostMin = 4 + 4 + 2 + 2;
constexpr int kDostKlMin = 4 + 2 + 2 + 2;
constexpr int kBronMin = 4 + 4 + 8 + 1 + 1 + 2;
constexpr int kMYzikMin = 4 + 2 + 2 + 2;
constexpr int kMYBlMin = 4 + 2 + 2;

// Visits a password field only when passwords are wanted.
template <class V>
void Secret(V& v, bool withPasswords, const char* key, QString& value, int limit)
{
    if (withPasswords)
        v.text(key, value, limit);
}

template <class V>
void DishFields(V& v, AListBl& b, bool ownDishNames)
{
    // A record read starts from the cleared dish: fields the file does not keep take its values.
    if constexpr (V::kReading)
        b = ClearDish(false);
    v.i32("ID", b.ID);
    v.f64("DAT_IZM", b.DAT_IZM);
    v.flag("Blud_Isp", b.Blud_Isp);
    // While a receipt language is selected Naim_Bl holds the translation; the file keeps the
    // dish's own name.
    v.text("Naim_Bl", ownDishNames ? b.Naim_nBl : b.Naim_Bl, 149);
    if constexpr (V::kReading)
        b.Naim_nBl = b.Naim_Bl;
    v.text("Strih", b.Strih, 59);
    v.f64("Porciy", b.Porciy);
    v.text("Naim_ED", b.Naim_ED, 29);
    v.f64("Cena", b.Cena);
    v.f64("CenaKalk", b.CenaKalk);
    v.f64("KolSL", b.KolSL);
    v.u8("Otvets", b.Otvets);
    v.i32("OtvKuh", b.OtvKuh);
    v.text("Foto", b.Foto, 299);
    v.flag("NotSkid", b.NotSkid);
    v.u8("PostSkid", b.PostSkid);
    v.flag("ObzModif", b.ObzModif);
    v.flag("Beskon", b.Beskon);
}

template <class V>
void SettingsLists(V& v, ReferenceData& d, bool withPasswords, bool ownDishNames)
{
    v.list("AListTip", d.AListTip, kTipMin, [&](V& v, AListTip& t) {
        v.i32("ID", t.ID);
        v.f64("DAT_IZM", t.DAT_IZM);
        v.flag("Tip_Isp", t.Tip_Isp);
        v.text("Naim_Tip", t.Naim_Tip, 99);
        v.u8("N_Yarl", t.N_Yarl);
        v.list("AListBl", t.Bludi, kBlMin, [&](V& v, AListBl& b) { DishFields(v, b, ownDishNames); }, true);
    }, true);
    v.list("AListEdIzm", d.AListEdIzm, kEdIzmMin, [](V& v, AListEdIzm& e) {
        v.i32("ID_ED", e.ID_ED);
        v.text("Naim_ED", e.Naim_ED, 29);
    }, true);
    v.list("AListModif", d.AListModif, kModifMin, [](V& v, AListModif& m) {
        v.i32("ID", m.ID);
        v.text("Modif", m.Modif, 99);
    }, true);
    v.list("AListOB", d.AListOB, kOBMin, [&](V& v, AListOB& o) {
        v.i32("ID", o.ID);
        v.text("Naim_OB", o.Naim_OB, 149);
        v.u8("Otvets", o.Otvets);
        std::int32_t color = static_cast<std::int32_t>(o.Color);
        v.i32("Color", color);
        o.Color = static_cast<std::uint32_t>(color);
        Secret(v, withPasswords, "Parol", o.Parol, 29);
        v.text("Foto", o.Foto, 299);
    }, true);
    v.list("AListKuh", d.AListKuh, kKuhMin, [&](V& v, AListKuh& k) {
        v.i32("ID", k.ID);
        v.text("Povar", k.Povar, 99);
        std::int32_t color = static_cast<std::int32_t>(k.Color);
        v.i32("Color", color);
        k.Color = static_cast<std::uint32_t>(color);
        Secret(v, withPasswords, "Parol", k.Parol, 29);
        v.text("Printr", k.Printr, 299);
        v.text("FilChk", k.FilChk, 299);
    }, true);
    v.list("DiscountLevels", d.DiscountLevels, kLevelMin, [](V& v, DiscountLevel& l) {
        v.i32("ID", l.ID);
        v.f64("Summa", l.Summa);
        v.u8("Skidka", l.Skidka);
    }, true);
    v.list("AListKlSkid", d.AListKlSkid, kKlSkidMin, [](V& v, AListKlSkid& k) {
        v.i32("ID", k.ID);
        v.f64("DatS", k.DatS);
        v.f64("DAT_IZM", k.DAT_IZM);
        v.text("FIO", k.FIO, 149);
        v.text("Adres", k.Adres, 199);
        v.text("Foto", k.Foto, 299);
        v.text("Tel", k.Tel, 69);
        v.text("Email", k.Email, 99);
        v.text("Kod", k.Kod, 59);
        v.u8("Skidka", k.Skidka);
        v.f64("Avans", k.Avans);
        v.i32("DR", k.DR);
        v.f64("Summa", k.Summa);
        v.f64("UtogSm", k.UtogSm);
        v.i32("DatRas", k.DatRas);
    }, true);
    v.list("AListPrimUdalBl", d.AListPrimUdalBl, kPrimMin, [](V& v, AListPrimUdalBl& p) {
        v.i32("ID", p.ID);
        v.text("Prim", p.Prim, 299);
    }, true);
    v.list("AListDost", d.AListDost, kDostMin, [](V& v, AListDost& x) {
        v.i32("ID", x.ID);
        v.i32("ID_KL", x.ID_KL);
        v.text("SpDost", x.SpDost, 99);
        v.text("Prim", x.Prim, 299);
    }, true);
    v.list("AListDostKl", d.AListDostKl, kDostKlMin, [](V& v, AListDostKl& x) {
        v.i32("ID", x.ID);
        v.text("Tel", x.Tel, 69);
        v.text("FIO", x.FIO, 149);
        v.text("Adr", x.Adr, 199);
    }, true);
    v.list("AListBron", d.AListBron, kBronMin, [](V& v, AListBron& x) {
        v.i32("ID", x.ID);
        v.i32("Stol", x.Stol);
        v.f64("DatVrem", x.DatVrem);
        v.u8("Prodolz", x.Prodolz);
        v.u8("KGost", x.KGost);
        v.text("Prim", x.Prim, 299);
    }, true);
    v.list("AListMYzik", d.AListMYzik, kMYzikMin, [](V& v, AListMYzik& x) {
        v.i32("ID", x.ID);
        v.text("Name", x.Name, 99);
        v.text("Flag", x.Flag, 299);
        v.text("Chek", x.Chek, 299);
    }, true);
    v.list("AListMYBl", d.AListMYBl, kMYBlMin, [](V& v, AListMYBl& x) {
        v.i32("ID", x.ID);
        v.text("Name_Bl", x.Name_Bl, 149);
        v.text("Name_MY", x.Name_MY, 149);
    }, true);
}

}  // namespace tavlo::records
