#pragma once
// One field description per record (a function template taking a visitor) serves every use of
// the record: reading and writing the binary files, cutting texts to their limits in memory, and
// the JSON form of tavlo-tool. A visitor offers u8, flag, i32, f64, text and list.

#include "storage/BinaryIO.h"

#include <vector>

namespace tavlo::bin {

// Writes the fields; texts are cut to their limits (the value in memory too).
class WriteVisitor {
public:
    static constexpr bool kReading = false;
    explicit WriteVisitor(Writer& w) : w_(w) {}

    void u8(const char*, std::uint8_t& v) { w_.byte(v); }
    void flag(const char*, bool& v) { w_.flag(v); }
    void i32(const char*, std::int32_t& v) { w_.i32(v); }
    void f64(const char*, double& v) { w_.f64(v); }
    void text(const char*, QString& v, int limit) { w_.textInPlace(v, limit); }
    // minusOne: the count is stored as the number of records minus one.
    template <class T, class F>
    void list(const char*, std::vector<T>& items, int /*minRecordBytes*/, F&& each, bool minusOne = false)
    {
        w_.i32(static_cast<std::int32_t>(items.size()) - (minusOne ? 1 : 0));
        for (auto& item : items)
            each(*this, item);
    }

private:
    Writer& w_;
};

// Reads the fields; every violation throws FileFormatError.
class ReadVisitor {
public:
    static constexpr bool kReading = true;
    explicit ReadVisitor(Reader& r) : r_(r) {}

    void u8(const char*, std::uint8_t& v) { v = r_.byte(); }
    void flag(const char*, bool& v) { v = r_.byte() != 0; }
    void i32(const char*, std::int32_t& v) { v = r_.i32(); }
    void f64(const char*, double& v) { v = r_.f64(); }
    void text(const char*, QString& v, int) { v = r_.text(); }
    // Each record starts from its default value; the count is bounded by the bytes left.
    template <class T, class F>
    void list(const char*, std::vector<T>& items, int minRecordBytes, F&& each, bool minusOne = false)
    {
        const std::int32_t n = r_.count(minRecordBytes, minusOne);
        items.clear();
        items.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            items.emplace_back();
            each(*this, items.back());
        }
    }

private:
    Reader& r_;
};

// Cuts every text of a record in memory to its limit, as a save does.
class CutVisitor {
public:
    static constexpr bool kReading = false;
    void u8(const char*, std::uint8_t&) {}
    void flag(const char*, bool&) {}
    void i32(const char*, std::int32_t&) {}
    void f64(const char*, double&) {}
    void text(const char*, QString& v, int limit) { v = CutText(v, limit); }
    template <class T, class F>
    void list(const char*, std::vector<T>& items, int, F&& each, bool = false)
    {
        for (auto& item : items)
            each(*this, item);
    }
};

}  // namespace tavlo::bin
