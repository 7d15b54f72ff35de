/*
 * Records calls made through the catalogue's writer interface and builds small menus in memory, so
 * menu commands can be tested without a database. FailingWriter notes a call as one line of text,
 * then either throws the way the database does or hands out an id to a row that has none. Dish and
 * Type fill a record from a few values, and SmallMenu combines them into the catalogue the tests
 * start from. Names and TypeNames reduce lists to their names so that order can be compared in one
 * expectation.
 */
#pragma once
// Shared pieces of the menu tests: a small catalogue, and a database writer that fails on demand
// (the database writer itself is built elsewhere; this stands in for its failures only).

#include "catalogue/CatalogueWriter.h"
#include "catalogue/MenuRules.h"
#include "storage/FirebirdError.h"

#include <QStringList>

namespace tavlo::test {

// Keeps the calls it got and, when `fail` is set, throws as a database error does.
class FailingWriter final : public CatalogueWriter {
public:
    bool fail = false;
    QStringList calls;
    // Starts far above the ids in SmallMenu, whose highest is 22, so an id given here can't be
    // mistaken for one already there.
    std::int32_t nextId = 500;

    void saveType(AListTip& type, int position) override
    {
        // Recording comes before the id is given: when hit throws, type.ID keeps its old value and
        // no number is used up.
        hit(QStringLiteral("saveType %1 %2").arg(type.Naim_Tip).arg(position));
        if (type.ID < 1)
            type.ID = nextId++;
    }
    void deleteType(const AListTip& type) override { hit(QStringLiteral("deleteType ") + type.Naim_Tip); }
    void saveTypeOrder(const std::vector<AListTip>&) override { hit(QStringLiteral("saveTypeOrder")); }
    void saveDish(AListBl& dish, std::int32_t typeId, int position) override
    {
        hit(QStringLiteral("saveDish %1 %2 %3").arg(dish.Naim_Bl).arg(typeId).arg(position));
        if (dish.ID < 1)
            dish.ID = nextId++;
    }
    void deleteDish(const AListBl& dish) override { hit(QStringLiteral("deleteDish ") + dish.Naim_Bl); }
    void saveDishOrder(const AListTip& type) override { hit(QStringLiteral("saveDishOrder ") + type.Naim_Tip); }
    void saveDishPhoto(std::int32_t id, const QByteArray& l, const QByteArray& m, const QByteArray& s,
                       const QString& ext) override
    {
        // Whether a size holds data is recorded as 1 or 0, so the expected text doesn't depend on
        // the byte count.
        hit(QStringLiteral("saveDishPhoto %1 %2 %3 %4 %5").arg(id).arg(l.size() > 0).arg(m.size() > 0).arg(s.size() > 0).arg(ext));
    }
    void deleteDishPhotos(std::int32_t id) override { hit(QStringLiteral("deleteDishPhotos %1").arg(id)); }
    std::int32_t unitId(const QString& name) override
    {
        hit(QStringLiteral("unitId ") + name);
        return nextId++;
    }
    void saveModifiers(std::vector<AListModif>& list) override
    {
        hit(QStringLiteral("saveModifiers %1").arg(list.size()));
        for (auto& m : list)
            if (m.ID < 1)
                m.ID = nextId++;
    }

private:
    void hit(const QString& call)
    {
        // Noted before the throw, so a test can prove that a command reached the writer even
        // though the write failed.
        calls << call;
        if (fail)
            throw FbError(QStringLiteral("lock conflict on no wait transaction"));
    }
};

inline AListBl Dish(std::int32_t id, const QString& name, double price = 10, double portion = 100)
{
    AListBl d;
    d.ID = id;
    // Both names start out equal; a test that needs them to differ changes one afterwards.
    d.Naim_Bl = d.Naim_nBl = name;
    d.Cena = price;
    d.Porciy = portion;
    d.Naim_ED = QStringLiteral("г");
    return d;
}

inline AListTip Type(std::int32_t id, const QString& name, std::vector<AListBl> dishes = {})
{
    AListTip t;
    t.ID = id;
    t.Naim_Tip = name;
    t.Bludi = std::move(dishes);
    return t;
}

// Three types: soups (2 dishes), salads (2 dishes), drinks (1 dish).
inline std::vector<AListTip> SmallMenu()
{
    return {Type(1, QStringLiteral("Супы"), {Dish(10, QStringLiteral("Борщ"), 250), Dish(13, QStringLiteral("Солянка"), 300)}),
            Type(2, QStringLiteral("Салаты"), {Dish(16, QStringLiteral("Оливье"), 200), Dish(19, QStringLiteral("Цезарь"), 350)}),
            Type(3, QStringLiteral("Напитки"), {Dish(22, QStringLiteral("Чай"), 50)})};
}

inline QStringList Names(const std::vector<AListBl>& dishes)
{
    QStringList n;
    for (const auto& d : dishes)
        n << d.Naim_Bl;
    return n;
}

inline QStringList TypeNames(const std::vector<AListTip>& types)
{
    QStringList n;
    for (const auto& t : types)
        n << t.Naim_Tip;
    return n;
}

}  // namespace tavlo::test
