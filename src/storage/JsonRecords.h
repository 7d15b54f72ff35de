#pragma once
// JSON form of the records (tavlo-tool dump/write): visitors for the field descriptions of
// StateRecords.h and the settings lists. Keys are the field names; lists are arrays; a missing
// key keeps the field's default.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <vector>

namespace tavlo::json {

class WriteVisitor {
public:
    static constexpr bool kReading = false;
    explicit WriteVisitor(QJsonObject& o) : o_(o) {}

    void u8(const char* k, std::uint8_t& v) { o_.insert(QLatin1String(k), int(v)); }
    void flag(const char* k, bool& v) { o_.insert(QLatin1String(k), v); }
    void i32(const char* k, std::int32_t& v) { o_.insert(QLatin1String(k), v); }
    void f64(const char* k, double& v) { o_.insert(QLatin1String(k), v); }
    void text(const char* k, QString& v, int) { o_.insert(QLatin1String(k), v); }
    template <class T, class F>
    void list(const char* k, std::vector<T>& items, int, F&& each, bool = false)
    {
        QJsonArray a;
        for (auto& item : items) {
            QJsonObject sub;
            WriteVisitor v(sub);
            each(v, item);
            a.append(sub);
        }
        o_.insert(QLatin1String(k), a);
    }

private:
    QJsonObject& o_;
};

class ReadVisitor {
public:
    static constexpr bool kReading = true;
    // Holds its own (implicitly shared) copy: callers pass temporaries such as e.toObject().
    explicit ReadVisitor(QJsonObject o) : o_(std::move(o)) {}

    void u8(const char* k, std::uint8_t& v) { if (has(k)) v = static_cast<std::uint8_t>(get(k).toInt()); }
    void flag(const char* k, bool& v)
    {
        if (has(k))
            v = get(k).isBool() ? get(k).toBool() : get(k).toInt() != 0;
    }
    void i32(const char* k, std::int32_t& v) { if (has(k)) v = get(k).toInt(); }
    void f64(const char* k, double& v) { if (has(k)) v = get(k).toDouble(); }
    void text(const char* k, QString& v, int) { if (has(k)) v = get(k).toString(); }
    template <class T, class F>
    void list(const char* k, std::vector<T>& items, int, F&& each, bool = false)
    {
        if (!has(k))
            return;
        items.clear();
        for (const auto& e : get(k).toArray()) {
            items.emplace_back();
            ReadVisitor v(e.toObject());
            each(v, items.back());
        }
    }

private:
    bool has(const char* k) const { return o_.contains(QLatin1String(k)); }
    QJsonValue get(const char* k) const { return o_.value(QLatin1String(k)); }
    QJsonObject o_;
};

}  // namespace tavlo::json
