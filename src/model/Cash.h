#pragma once
// The cash journal (one record per paid bill or cash movement), day-close summaries and returns.

#include "platform/Clock.h"
#include "model/Hall.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace tavlo {

// The paid lines of a journal record. Copies of a record share one line list (the lines never
// change once paid); equality compares the lines, not the sharing.
class SharedLines {
public:
    SharedLines() = default;
    SharedLines(std::vector<AListStolB> lines)  // NOLINT: implicit on purpose, a list becomes shared
        : lines_(std::make_shared<const std::vector<AListStolB>>(std::move(lines))) {}

    const std::vector<AListStolB>& get() const;
    std::size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    auto begin() const { return get().begin(); }
    auto end() const { return get().end(); }
    const AListStolB& operator[](std::size_t i) const { return get()[i]; }

    bool sharesWith(const SharedLines& o) const { return lines_ && lines_ == o.lines_; }
    bool operator==(const SharedLines& o) const { return get() == o.get(); }

private:
    std::shared_ptr<const std::vector<AListStolB>> lines_;
};

struct AListKas {
    std::int32_t ID = 0;          // server: STOL row id of a payment, KASDV row id of a movement
    QString IDpr;
    std::int32_t ID_OB = 0;
    QString Naim_OB;
    std::uint8_t Otvets = 0;
    DateTime Dat = 0;
    std::int32_t NStol = 0;       // table position, 0-based; -1 a cash movement
    std::int32_t NChek = 0;
    std::uint8_t Klient = 0;
    std::uint8_t Skidka = 0;
    double Obsluz = 0;
    double Avans = 0;
    double Nalich = 0;
    double Sdacha = 0;
    double Summa = 0;
    double SumSkid = 0;
    double Sum_Itg = 0;
    double KolBl = 0;
    QString Kod;
    std::int32_t ID_Dost = 0;
    SharedLines PLStol;
    std::uint8_t Udal = 0;

    bool operator==(const AListKas&) const = default;
};

// Copies every field; the line list is shared, not copied.
void CopyCashRecord(AListKas& target, const AListKas& source);

struct AListZDen {
    std::int32_t ID = 0;
    std::int32_t KasDen = 0;      // cash day, a day number
    std::uint8_t Smena = 1;       // shift 1..4
    DateTime VremNach = 0;
    DateTime VremZkr = 0;         // closing time
    std::int32_t Chekov = 0;
    std::int32_t Gostey = 0;
    std::int32_t ChekSkid = 0;
    std::int32_t GostSkid = 0;
    double SummSkid = 0;
    std::int32_t ChekObsl = 0;
    std::int32_t GostObsl = 0;
    double SummObsl = 0;
    double Summa = 0;
    double Nalich = 0;
    double Avans = 0;
    double CeniK = 0, CeniB = 0, CeniO = 0, CeniKs = 0;
    double SummaZkr = 0;
    std::int32_t ChekVnes = 0;
    double VnesenDn = 0;
    std::int32_t ChekIzyt = 0;
    double IzyatDn = 0;
    QString Zakril;

    bool operator==(const AListZDen&) const = default;
};

// One returned line of a paid bill.
struct AListVozvBl {
    QString NDOC;          // bill number as text
    DateTime DAT = 0;
    std::int32_t IDBL = 0; // dish id
    double KOL = 0;
    double CENA = 0;       // amount returned
    std::int32_t KASS = 0; // table number

    bool operator==(const AListVozvBl&) const = default;
};

}  // namespace tavlo
