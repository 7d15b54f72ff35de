#pragma once
// A statement on a connection: text with ":f0", ":f1" ... parameters, bound by position (index n
// is ":fn") or by name. Unbound parameters stay NULL, with the type the server expects.
// A select is opened, read row by row by column name, and closed; other statements are executed.
// Outside an explicit FbTransaction each run commits by itself; rows are read completely before
// that commit, so no transaction stays open between calls. A select run again outside a
// transaction reads in a read-only one; a select that must write or lock ("with lock", a writing
// procedure) belongs in an explicit FbTransaction.

#include "storage/FirebirdConnection.h"
#include "storage/FirebirdValue.h"

#include <QString>
#include <functional>
#include <memory>

namespace tavlo {

class FbQuery {
public:
    explicit FbQuery(FbConnection& connection);
    FbQuery(FbConnection& connection, const QString& sql);
    ~FbQuery();
    FbQuery(const FbQuery&) = delete;
    FbQuery& operator=(const FbQuery&) = delete;

    // A new text forgets the bindings and the rows of the previous one.
    void setSql(const QString& sql);
    const QString& sql() const;

    // Integers, numbers (money, quantities, day counts), text, bytes. Index n binds ":fn".
    void bind(int index, int value);
    void bind(int index, qint64 value);
    void bind(int index, double value);
    void bind(int index, const QString& value);
    void bind(int index, const char* utf8) { bind(index, QString::fromUtf8(utf8)); }
    void bind(int index, const QByteArray& bytes);
    void bindValue(const QString& name, const SqlValue& value);
    void clearBindings();

    // Runs a statement that returns rows and stands on the first one.
    void open();
    bool eof() const;
    void next();
    void close();
    int rowCount() const;

    // Runs any other statement; returns the number of rows it changed. The row of
    // "... returning" is readable afterwards as the current row.
    qint64 execute();

    // Current row, by column name (case-insensitive). NULL reads as 0 or as empty text.
    bool isNull(const QString& column) const;
    int asInt(const QString& column) const;
    qint64 asInt64(const QString& column) const;
    double asDouble(const QString& column) const;
    QString asString(const QString& column) const;
    QByteArray asBytes(const QString& column) const;
    SqlValue value(const QString& column) const;
    QStringList columns() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// An insert into a table without a generator, whose statement takes "coalesce(max(ID), 0) + 1" as
// its id: each try runs in its own transaction, and one that meets a concurrent insert of the same
// id tries again, up to five times. `bind` binds the statement's parameters. Throws FbError.
void InsertWithNextId(FbConnection& db, const QString& sql, const std::function<void(FbQuery&)>& bind);

}  // namespace tavlo
