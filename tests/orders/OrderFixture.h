/*
 * Lets tests drive the order operations with scripted answers in place of windows and a person. A
 * test queues answers in the host, takes a context from OrderWorld::ctx() and hands it to an
 * operation; what the operation asked, showed or changed is then read back from the host, the log
 * and the world's own members. Those members outlive each context, so state carries over from one
 * operation to the next within one OrderWorld, and a test that needs a fresh start builds a new
 * one.
 */
#pragma once
// A small hall with a menu, a host that answers from queues and keeps what it was asked, and the
// context the order operations run in.

#include "orders/OrderEditing.h"
#include "orders/OrderList.h"

#include <QStringList>
#include <deque>

namespace tavlo::test {

// Answers are taken from the front of each queue, so they must be queued in the order the
// operation asks for them. A queue that has run out acts as a cancel, except in AskYesNo, which
// then agrees.
class QueueHost final : public OrderEditHost {
public:
    bool passwordAllowed = true;
    // AskValue and AskText both draw from this queue, so a test that meets both must mix their
    // answers in call order.
    std::deque<std::optional<QString>> values;   // typed values; nullopt = cancel
    std::deque<bool> yesNo;                       // empty: Yes
    std::deque<std::optional<AListModif>> modifiers;
    std::deque<std::optional<DeletionChoice>> reasons;
    std::deque<std::optional<AListBl>> freeItems;

    std::vector<PasswordGuard> guards;
    std::vector<ValueRequest> requests;
    // One ShowOnCustomerDisplay call adds two entries to display. List refreshes, beeps, editor
    // openings and settings saves share events, which therefore keeps their order relative to each
    // other.
    QStringList questions, notices, display, events;
    std::vector<AListUdalBl> recorded;
    int menuChanges = 0;
    int saves = 0;       // RestartRefresh with the save-if-needed step
    int pauses = 0;      // StopRefresh
    int restarts = 0;    // RestartRefresh
    std::vector<std::pair<double, QString>> tickets;

    bool CheckPassword(const PasswordGuard& g) override
    {
        guards.push_back(g);
        // A guard that is off passes even when passwordAllowed is false. It is recorded either
        // way, so a test can check that it was consulted.
        return passwordAllowed || !g.on;
    }
    std::optional<QString> AskValue(const ValueRequest& r) override
    {
        requests.push_back(r);
        return pop(values);
    }
    void ShowOnCustomerDisplay(const QString& a, const QString& b) override { display << a << b; }
    void ShowNotice(const QString& text, bool) override { notices << text; }
    void StopRefresh() override { ++pauses; }
    void RestartRefresh(bool sync) override
    {
        ++restarts;
        if (sync)
            ++saves;
    }
    void RefreshOrderList() override { events << QStringLiteral("list"); }
    void Beep() override { events << QStringLiteral("beep"); }
    bool AskYesNo(const QString& text) override
    {
        questions << text;
        if (yesNo.empty())
            return true;
        const bool a = yesNo.front();
        yesNo.pop_front();
        return a;
    }
    std::optional<AListModif> PickModifier() override { return pop(modifiers); }
    std::optional<DeletionChoice> AskDeletionReason(const std::vector<AListPrimUdalBl>&) override { return pop(reasons); }
    std::optional<AListBl> EditFreeItem(const AListBl& prefill) override
    {
        events << QStringLiteral("editor:") + prefill.Naim_Bl;
        return pop(freeItems);
    }
    std::optional<QString> AskText(const QString&, const QString&) override { return pop(values); }
    void DeletionRecorded(const AListUdalBl& r) override { recorded.push_back(r); }
    void MenuChanged() override { ++menuChanges; }
    void PaintTable(int) override {}
    void SaveSettings() override { events << QStringLiteral("save-settings"); }
    void CancellationTicket(int, int, const AListStolB& line, double q) override { tickets.emplace_back(q, line.Naim); }

private:
    // The caller cannot tell an empty queue from a queued nullopt: both read as a cancel. It
    // accepts only queues of optionals, which is why AskYesNo takes from its plain bool queue
    // itself.
    template <class T>
    static std::optional<T> pop(std::deque<std::optional<T>>& q)
    {
        if (q.empty())
            return std::nullopt;
        std::optional<T> v = q.front();
        q.pop_front();
        return v;
    }
};

// Despite the name, entries are kept, in call order; only the flag and the number given to Write
// are dropped.
class NullLog final : public OperationLogSink {
public:
    struct Entry {
        int code;
        QString text;
        QString extra;
    };
    std::vector<Entry> entries;
    void Write(int code, bool, double, const QString& text, const QString& extra) override
    {
        entries.push_back({code, text, extra});
    }
};

// Both name fields get the same text. The name is read as UTF-8 because the menu is Cyrillic.
inline AListBl Dish(std::int32_t id, const char* name, double price, const char* barcode = "")
{
    AListBl d;
    d.ID = id;
    d.Naim_Bl = d.Naim_nBl = QString::fromUtf8(name);
    d.Cena = price;
    d.Strih = QString::fromLatin1(barcode);
    d.Porciy = 100;
    return d;
}

constexpr DateTime kFixtureNow = 46000.5;

struct OrderWorld {
    OrderWorld()
    {
        // With the clock fixed, the time read from it is kFixtureNow on every run, as long as no
        // offset is set.
        clock.setFixed(kFixtureNow);
        ResetHall(hall);
        AListTip soups;
        soups.ID = 1;
        soups.Naim_Tip = QStringLiteral("Супы");
        soups.Bludi = {Dish(101, "Борщ", 250, "4601234"), Dish(102, "Солянка", 300), Dish(103, "Уха AAAB", 320)};
        AListTip drinks;
        drinks.ID = 2;
        drinks.Naim_Tip = QStringLiteral("Напитки");
        drinks.Bludi = {Dish(201, "Морс", 90, "2123456"), Dish(202, "Чай", 60, "46000001")};
        refs.AListTip = {soups, drinks};
        refs.AListModif = {{7, QStringLiteral("без лука")}};
        TopUpQuickDishes(quick);
    }

    // The dirty flags and the free item are passed as pointers into this object, so the context
    // must not outlive it.
    OrderEditContext ctx()
    {
        OrderEditContext c(hall, table, slot, settings, refs, quick, deleted, clock, log, host);
        c.settingsDirty = &settingsDirty;
        c.hallDirty = &hallDirty;
        c.freeItem = &freeItem;
        return c;
    }
    AListStol& order() { return hall[table].PLStol[slot]; }
    // The id must be on the menu built above (101 to 103, 201 or 202), because the search result
    // is dereferenced without a check.
    const AListBl& dish(std::int32_t id) { return *FindDish(refs, id); }

    Settings settings;
    ReferenceData refs;
    Hall hall;
    int table = 4;
    int slot = 0;
    std::vector<AListStolB> quick;
    std::vector<AListUdalBl> deleted;
    Clock clock;
    NullLog log;
    QueueHost host;
    bool settingsDirty = false;
    bool hallDirty = false;
    FreeItemMemory freeItem;
};

}  // namespace tavlo::test
