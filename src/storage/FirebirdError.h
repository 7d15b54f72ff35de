#pragma once
// A failed database call: the server's own message, plus its error codes so callers can tell a
// lock conflict or a duplicate key from other failures.

#include <QString>
#include <stdexcept>
#include <vector>

namespace tavlo {

class FbError : public std::runtime_error {
public:
    explicit FbError(const QString& message, std::vector<long> codes = {});

    const QString& message() const { return message_; }
    // Firebird status codes (isc_*), outermost first.
    const std::vector<long>& codes() const { return codes_; }
    bool has(long code) const;

    // Another transaction holds the row (deadlock, update conflict, lock timeout).
    bool isLockConflict() const;
    // A unique or primary key refused the row.
    bool isUniqueViolation() const;

private:
    QString message_;
    std::vector<long> codes_;
};

}  // namespace tavlo
