/*
 * Runs SQL with named parameters and keeps the whole result in memory. setSql() translates the
 * names, the bind calls collect values by name, and open() or execute() goes through run(), which
 * prepares the statement if needed, builds the input message, executes it and decodes the rows.
 * Without an explicit transaction run() starts one and commits it before returning, so rows and
 * BLOB contents are read completely inside it. Afterwards the accessors work on the stored rows
 * alone, at the row current points to. The prepared statement is kept for the next run of the same
 * text.
 */
#include "storage/FirebirdQuery.h"

#include "storage/FirebirdApi.h"
#include "storage/FirebirdError.h"

#include <QHash>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace tavlo {

using namespace fbapi;
using Firebird::IMessageMetadata;
using Firebird::IMetadataBuilder;
using Firebird::IStatement;
using Firebird::ITransaction;

namespace {

constexpr unsigned kCharsetOctets = 1;
constexpr unsigned kCharsetUtf8 = 4;
constexpr unsigned kBlobText = 1;

// Reads a whole BLOB into memory.
QByteArray ReadBlob(Firebird::IAttachment* att, ITransaction* tra, ISC_QUAD id)
{
    Status st;
    Ref<Firebird::IBlob> blob(att->openBlob(st.get(), tra, &id, 0, nullptr));
    st.check("open blob");
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int rc = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
        // RESULT_SEGMENT means the segment was longer than the buffer; its rest comes with the
        // next call, so both results just append what arrived.
        if (rc == Firebird::IStatus::RESULT_OK || rc == Firebird::IStatus::RESULT_SEGMENT) {
            data.append(chunk, static_cast<qsizetype>(got));
            continue;
        }
        if (rc == Firebird::IStatus::RESULT_NO_DATA)
            break;
        st.check("read blob");
        break;
    }
    blob->close(st.get());
    if (!st.failed())
        blob.release();  // close released it
    return data;
}

// Stores data as a new BLOB in tra and gives back its id, which the input message then carries in
// place of the content. Empty data makes an empty BLOB, not NULL.
ISC_QUAD WriteBlob(Firebird::IAttachment* att, ITransaction* tra, const QByteArray& data)
{
    Status st;
    ISC_QUAD id{};
    Ref<Firebird::IBlob> blob(att->createBlob(st.get(), tra, &id, 0, nullptr));
    st.check("create blob");
    constexpr qsizetype kSegment = 32768;
    // A segment's length is limited to 16 bits, so 70000 bytes go out as 32768, 32768 and 4464.
    for (qsizetype at = 0; at < data.size(); at += kSegment) {
        const qsizetype len = std::min(kSegment, data.size() - at);
        blob->putSegment(st.get(), static_cast<unsigned>(len), data.constData() + at);
        st.check("write blob");
    }
    blob->close(st.get());
    st.check("close blob");
    blob.release();  // close released it
    return id;
}

// NULL gives an empty string. Seventeen significant digits let a double be read back exactly, at
// the price of 0.1 appearing as 0.10000000000000001.
QString Describe(const SqlValue& v)
{
    if (std::holds_alternative<qint64>(v))
        return QString::number(std::get<qint64>(v));
    if (std::holds_alternative<double>(v))
        return QString::number(std::get<double>(v), 'g', 17);
    if (std::holds_alternative<QString>(v))
        return std::get<QString>(v);
    if (std::holds_alternative<QByteArray>(v))
        return QString::fromUtf8(std::get<QByteArray>(v));
    return QString();
}

}  // namespace

struct FbQuery::Impl {
    explicit Impl(FbConnection& c) : connection(c) {}

    FbConnection& connection;
    QString sql;
    TranslatedSql translated;
    QHash<QString, SqlValue> bindings;

    Ref<IStatement> statement;
    Firebird::IAttachment* preparedOn = nullptr;  // not owned: the attachment the statement belongs to
    Ref<IMessageMetadata> inMeta;
    Ref<IMessageMetadata> outMeta;
    bool hasCursor = false;

    QStringList columnNames;  // upper-case aliases
    std::vector<std::vector<SqlValue>> rows;
    int current = 0;

    void prepare(ITransaction* tra);
    // Builds the input message from the bindings; blobs are written in tra.
    Ref<IMessageMetadata> buildInput(ITransaction* tra, std::vector<unsigned char>& buffer);
    std::vector<SqlValue> decodeRow(ITransaction* tra, const unsigned char* buffer);
    qint64 run(bool wantRows);
    const SqlValue& cell(const QString& column) const;
};

// Returns at once if the statement was prepared on the current attachment; a statement belongs to
// the attachment that made it and cannot run on another.
void FbQuery::Impl::prepare(ITransaction* tra)
{
    Firebird::IAttachment* att = connection.attachment();
    if (statement && preparedOn == att)
        return;
    statement.reset();
    inMeta.reset();
    outMeta.reset();
    Status st;
    const QByteArray text = translated.sql.toUtf8();
    IStatement* s = att->prepare(st.get(), tra, static_cast<unsigned>(text.size()), text.constData(), SQL_DIALECT_V6,
                                 IStatement::PREPARE_PREFETCH_METADATA);
    st.check("prepare");
    statement.reset(s);
    preparedOn = att;
    inMeta.reset(statement->getInputMetadata(st.get()));
    st.check("prepare");
    outMeta.reset(statement->getOutputMetadata(st.get()));
    st.check("prepare");
    hasCursor = (statement->getFlags(st.get()) & IStatement::FLAG_HAS_CURSOR) != 0;
    st.check("prepare");
    const unsigned inCount = inMeta->getCount(st.get());
    if (inCount != static_cast<unsigned>(translated.names.size())) {
        // Without this reset the next run would find a prepared statement and skip the count
        // check.
        statement.reset();
        throw FbError(QStringLiteral("prepare: statement has %1 parameters, text names %2")
                          .arg(inCount)
                          .arg(translated.names.size()));
    }
    columnNames.clear();
    const unsigned outCount = outMeta->getCount(st.get());
    // Upper case here and in cell() makes column lookup ignore case.
    for (unsigned i = 0; i < outCount; ++i)
        columnNames << QString::fromUtf8(outMeta->getAlias(st.get(), i)).toUpper();
    st.check("prepare");
}

// Works in two passes: the first settles the type and length of the parameters, the second writes
// the values. Offsets are known only after getMetadata() has laid out the message from all the
// lengths. Returns null with an empty buffer when the statement takes no parameters.
Ref<IMessageMetadata> FbQuery::Impl::buildInput(ITransaction* tra, std::vector<unsigned char>& buffer)
{
    Status st;
    const unsigned count = inMeta->getCount(st.get());
    if (count == 0) {
        buffer.clear();
        return nullptr;
    }
    Ref<IMetadataBuilder> builder(inMeta->getBuilder(st.get()));
    st.check("bind");
    std::vector<const SqlValue*> values(count);
    std::vector<unsigned> described(count);
    std::vector<QByteArray> texts(count);
    // Static, because values keeps a pointer to it until the second pass.
    static const SqlValue kNull;
    for (unsigned i = 0; i < count; ++i) {
        // A name that was never bound goes in as NULL without an error. A name used at several
        // places takes the same binding at each.
        auto it = bindings.constFind(translated.names[static_cast<qsizetype>(i)]);
        const SqlValue& v = it == bindings.constEnd() ? kNull : *it;
        values[i] = &v;
        // The lowest bit of a type code only says that NULL is allowed; it is cleared so that the
        // type can be compared.
        const unsigned type = inMeta->getType(st.get(), i) & ~1u;
        described[i] = type;
        if (std::holds_alternative<std::monostate>(v))
            continue;  // typed NULL: keep what the server described
        if (type == SQL_BLOB) {
            // Text and bytes go into a BLOB of the column's kind; numbers as their text.
            texts[i] = std::holds_alternative<QByteArray>(v) ? std::get<QByteArray>(v) : Describe(v).toUtf8();
            continue;
        }
        if (std::holds_alternative<qint64>(v)) {
            const qint64 x = std::get<qint64>(v);
            // The number goes in with the width it needs and the server converts it to the
            // column's type: 5 is sent in 4 bytes, 3000000000 in 8.
            const bool small = x >= std::numeric_limits<qint32>::min() && x <= std::numeric_limits<qint32>::max();
            builder->setType(st.get(), i, small ? SQL_LONG : SQL_INT64);
            builder->setLength(st.get(), i, small ? 4 : 8);
            builder->setScale(st.get(), i, 0);
            builder->setSubType(st.get(), i, 0);
        } else if (std::holds_alternative<double>(v)) {
            if (type == SQL_TIMESTAMP) {
                // Day count -> server timestamp, converted here so no epoch or zone gets in.
                builder->setLength(st.get(), i, sizeof(ISC_TIMESTAMP));
            } else {
                builder->setType(st.get(), i, SQL_DOUBLE);
                builder->setLength(st.get(), i, sizeof(double));
                builder->setScale(st.get(), i, 0);
                builder->setSubType(st.get(), i, 0);
            }
        } else {
            const bool bytes = std::holds_alternative<QByteArray>(v);
            texts[i] = bytes ? std::get<QByteArray>(v) : std::get<QString>(v).toUtf8();
            // The limit counts UTF-8 bytes, not characters: 16383 Cyrillic letters take 32766
            // bytes and are refused.
            if (texts[i].size() > 32765)
                throw FbError(QStringLiteral("bind: text of %1 bytes is too long for a text parameter").arg(texts[i].size()));
            builder->setType(st.get(), i, SQL_VARYING);
            builder->setSubType(st.get(), i, 0);
            builder->setScale(st.get(), i, 0);
            builder->setCharSet(st.get(), i, bytes ? kCharsetOctets : kCharsetUtf8);
            // An empty text is declared one byte long, while its stored length below stays 0, so
            // it arrives as an empty string.
            builder->setLength(st.get(), i, static_cast<unsigned>(std::max<qsizetype>(1, texts[i].size())));
        }
        st.check("bind");
    }
    Ref<IMessageMetadata> meta(builder->getMetadata(st.get()));
    st.check("bind");
    buffer.assign(meta->getMessageLength(st.get()), 0);
    for (unsigned i = 0; i < count; ++i) {
        unsigned char* field = buffer.data() + meta->getOffset(st.get(), i);
        short* nullFlag = reinterpret_cast<short*>(buffer.data() + meta->getNullOffset(st.get(), i));
        const SqlValue& v = *values[i];
        if (std::holds_alternative<std::monostate>(v)) {
            *nullFlag = -1;
            continue;
        }
        *nullFlag = 0;
        if (described[i] == SQL_BLOB) {
            // The BLOB is written in the transaction that will run the statement, because the id
            // of a new BLOB is valid only there until a row stores it.
            const ISC_QUAD id = WriteBlob(connection.attachment(), tra, texts[i]);
            std::memcpy(field, &id, sizeof id);
        } else if (std::holds_alternative<qint64>(v)) {
            const qint64 x = std::get<qint64>(v);
            if (meta->getType(st.get(), i) == SQL_LONG) {
                const qint32 y = static_cast<qint32>(x);
                std::memcpy(field, &y, sizeof y);
            } else {
                std::memcpy(field, &x, sizeof x);
            }
        } else if (std::holds_alternative<double>(v)) {
            const double x = std::get<double>(v);
            if (!std::isfinite(x))
                throw FbError(QStringLiteral("bind: a number that is not finite"));
            if (described[i] == SQL_TIMESTAMP) {
                const FbTimestamp t = FbFromDayCount(x);
                ISC_TIMESTAMP ts{t.date, t.time};
                std::memcpy(field, &ts, sizeof ts);
            } else {
                std::memcpy(field, &x, sizeof x);
            }
        } else {
            // A varying field is a 16-bit byte count followed by the bytes; the 32765 limit in the
            // first pass keeps the count from overflowing.
            const ISC_USHORT len = static_cast<ISC_USHORT>(texts[i].size());
            std::memcpy(field, &len, sizeof len);
            std::memcpy(field + sizeof len, texts[i].constData(), len);
        }
    }
    st.check("bind");
    return meta;
}

// Turns one output message into values. Cells that are NULL are skipped and keep the default empty
// alternative. BLOB columns are followed to their content, so tra must still be open.
std::vector<SqlValue> FbQuery::Impl::decodeRow(ITransaction* tra, const unsigned char* buffer)
{
    Status st;
    const unsigned count = outMeta->getCount(st.get());
    std::vector<SqlValue> row(count);
    for (unsigned i = 0; i < count; ++i) {
        const short nullFlag = *reinterpret_cast<const short*>(buffer + outMeta->getNullOffset(st.get(), i));
        if (nullFlag)
            continue;
        const unsigned char* p = buffer + outMeta->getOffset(st.get(), i);
        const unsigned type = outMeta->getType(st.get(), i) & ~1u;
        const int scale = outMeta->getScale(st.get(), i);
        const unsigned charset = outMeta->getCharSet(st.get(), i);
        auto scaled = [&](qint64 x) -> SqlValue {
            // A negative scale counts decimal places: 12345 with scale -2 becomes 123.45 as a
            // double, while scale 0 keeps the exact integer.
            if (scale >= 0)
                return x;
            return static_cast<double>(x) / std::pow(10.0, -scale);
        };
        switch (type) {
        case SQL_VARYING:
        case SQL_TEXT: {
            QByteArray bytes;
            if (type == SQL_VARYING) {
                ISC_USHORT len;
                std::memcpy(&len, p, sizeof len);
                bytes = QByteArray(reinterpret_cast<const char*>(p + sizeof len), len);
            } else {
                bytes = QByteArray(reinterpret_cast<const char*>(p), outMeta->getLength(st.get(), i));
            }
            // Columns in the octets character set are raw bytes: they are neither decoded as UTF-8
            // nor trimmed.
            if (charset == kCharsetOctets) {
                row[i] = bytes;
            } else {
                QString s = QString::fromUtf8(bytes);
                if (type == SQL_TEXT) {
                    // CHAR columns come padded with blanks.
                    qsizetype end = s.size();
                    while (end > 0 && s[end - 1] == u' ')
                        --end;
                    s.truncate(end);
                }
                row[i] = s;
            }
            break;
        }
        case SQL_SHORT: {
            qint16 x;
            std::memcpy(&x, p, sizeof x);
            row[i] = scaled(x);
            break;
        }
        case SQL_LONG: {
            qint32 x;
            std::memcpy(&x, p, sizeof x);
            row[i] = scaled(x);
            break;
        }
        case SQL_INT64: {
            qint64 x;
            std::memcpy(&x, p, sizeof x);
            row[i] = scaled(x);
            break;
        }
        case SQL_FLOAT: {
            float x;
            std::memcpy(&x, p, sizeof x);
            row[i] = static_cast<double>(x);
            break;
        }
        case SQL_DOUBLE:
        case SQL_D_FLOAT: {
            double x;
            std::memcpy(&x, p, sizeof x);
            row[i] = x;
            break;
        }
        case SQL_TIMESTAMP: {
            ISC_TIMESTAMP ts;
            std::memcpy(&ts, p, sizeof ts);
            row[i] = DayCountFromFb(FbTimestamp{ts.timestamp_date, ts.timestamp_time});
            break;
        }
        case SQL_TYPE_DATE: {
            ISC_DATE dt;
            std::memcpy(&dt, p, sizeof dt);
            row[i] = DayCountFromFb(FbTimestamp{dt, 0});
            break;
        }
        case SQL_TYPE_TIME: {
            ISC_TIME tm;
            std::memcpy(&tm, p, sizeof tm);
            // ISC_TIME counts ten-thousandths of a second, 864000000 to a day, so 12:00 is
            // 432000000 and becomes 0.5.
            row[i] = tm / 864000000.0;
            break;
        }
        case SQL_BOOLEAN:
            row[i] = static_cast<qint64>(*p ? 1 : 0);
            break;
        case SQL_BLOB: {
            ISC_QUAD id;
            std::memcpy(&id, p, sizeof id);
            QByteArray data = ReadBlob(connection.attachment(), tra, id);
            if (outMeta->getSubType(st.get(), i) == kBlobText && charset != kCharsetOctets)
                row[i] = QString::fromUtf8(data);
            else
                row[i] = std::move(data);
            break;
        }
        case SQL_NULL:
            break;
        default:
            throw FbError(QStringLiteral("read: column %1 has a type this program does not read (%2)")
                              .arg(columnNames.value(static_cast<qsizetype>(i)))
                              .arg(type));
        }
    }
    return row;
}

// Carries out both open() and execute(). The old result is dropped first, so after a failure rows
// is empty as well. Returns the affected record count, which stays 0 for a statement with a
// cursor.
qint64 FbQuery::Impl::run(bool wantRows)
{
    rows.clear();
    current = 0;
    ITransaction* explicitTra = connection.activeTransaction();
    Ref<ITransaction> own;
    if (!explicitTra) {
        // A statement already known to be a plain select reads in a read-only transaction, which
        // the server commits without writing anything.
        FbTransactionOptions options = connection.autoCommitOptions();
        // hasCursor is known only after a first prepare, so the first run of a select uses a
        // read-write transaction and later runs a read-only one.
        if (statement && preparedOn == connection.attachment() && hasCursor)
            options.readOnly = true;
        own.reset(connection.startTransaction(options));
    }
    ITransaction* tra = explicitTra ? explicitTra : own.get();
    qint64 affected = 0;
    try {
        prepare(tra);
        // Thrown before anything is executed, so opening an insert by mistake changes nothing.
        if (wantRows && !hasCursor)
            throw FbError(QStringLiteral("open: the statement returns no rows; execute it instead"));
        std::vector<unsigned char> in;
        Ref<IMessageMetadata> inMsg = buildInput(tra, in);
        Status st;
        const unsigned outLength = outMeta->getMessageLength(st.get());
        std::vector<unsigned char> out(outLength);
        if (hasCursor) {
            Ref<Firebird::IResultSet> rs(statement->openCursor(st.get(), tra, inMsg.get(), in.empty() ? nullptr : in.data(),
                                                               outMeta.get(), 0));
            st.check("open");
            // Each row is decoded before the next fetch overwrites out. The loop ends both after
            // the last row and on an error; the check after it tells them apart.
            while (rs->fetchNext(st.get(), out.data()) == Firebird::IStatus::RESULT_OK)
                rows.push_back(decodeRow(tra, out.data()));
            st.check("fetch");
            rs->close(st.get());
            st.check("close");
            rs.release();  // close released it
        } else {
            const unsigned outCount = outMeta->getCount(st.get());
            statement->execute(st.get(), tra, inMsg.get(), in.empty() ? nullptr : in.data(),
                               outCount ? outMeta.get() : nullptr, outCount ? out.data() : nullptr);
            st.check("execute");
            affected = static_cast<qint64>(statement->getAffectedRecords(st.get()));
            // A failure to read the count is dropped: the statement itself has succeeded by now.
            st.clear();
            // A statement such as an insert with a returning clause has output columns but no
            // cursor; its single row becomes rows[0].
            if (outCount)
                rows.push_back(decodeRow(tra, out.data()));
        }
        // The commit comes after all rows and BLOBs are read. An explicit transaction is left
        // alone here and in the catch block; its owner ends it.
        if (own) {
            own->commit(st.get());
            st.check("commit");
            own.release();  // commit released it
        }
    } catch (...) {
        rows.clear();
        if (own) {
            Status rb;
            own->rollback(rb.get());
            if (!rb.failed())
                own.release();
        }
        throw;
    }
    return affected;
}

// Looks in the current row only. Of columns with the same name the first one counts. The reference
// points into rows and lasts until the next run, close() or setSql().
const SqlValue& FbQuery::Impl::cell(const QString& column) const
{
    const qsizetype col = columnNames.indexOf(column.toUpper());
    if (col < 0)
        throw FbError(QStringLiteral("read: no column %1 in the result").arg(column));
    if (current < 0 || current >= static_cast<int>(rows.size()))
        throw FbError(QStringLiteral("read: no current row"));
    return rows[static_cast<size_t>(current)][static_cast<size_t>(col)];
}

FbQuery::FbQuery(FbConnection& connection) : d(std::make_unique<Impl>(connection)) {}

FbQuery::FbQuery(FbConnection& connection, const QString& sql) : FbQuery(connection)
{
    setSql(sql);
}

FbQuery::~FbQuery() = default;

void FbQuery::setSql(const QString& sql)
{
    // A repeated text drops the bindings and rows but keeps the statement, so a query in a loop is
    // prepared once; every value must be bound again, or it goes in as NULL.
    if (sql == d->sql && d->statement) {
        clearBindings();
        d->rows.clear();
        return;  // same text: keep the prepared statement
    }
    d->sql = sql;
    d->translated = TranslateNamedParameters(sql);
    d->statement.reset();
    d->inMeta.reset();
    d->outMeta.reset();
    d->columnNames.clear();
    d->rows.clear();
    d->current = 0;
    d->bindings.clear();
}

const QString& FbQuery::sql() const
{
    return d->sql;
}

void FbQuery::bind(int index, int value)
{
    // The number becomes a name: bind(3, x) sets parameter f3, the same one as bindValue() with F3
    // or f3.
    bindValue(QStringLiteral("f%1").arg(index), static_cast<qint64>(value));
}

void FbQuery::bind(int index, qint64 value)
{
    bindValue(QStringLiteral("f%1").arg(index), value);
}

void FbQuery::bind(int index, double value)
{
    bindValue(QStringLiteral("f%1").arg(index), value);
}

void FbQuery::bind(int index, const QString& value)
{
    bindValue(QStringLiteral("f%1").arg(index), value);
}

void FbQuery::bind(int index, const QByteArray& bytes)
{
    bindValue(QStringLiteral("f%1").arg(index), bytes);
}

void FbQuery::bindValue(const QString& name, const SqlValue& value)
{
    d->bindings.insert(name.toLower(), value);
}

void FbQuery::clearBindings()
{
    d->bindings.clear();
}

void FbQuery::open()
{
    d->run(true);
}

bool FbQuery::eof() const
{
    return d->current >= static_cast<int>(d->rows.size());
}

void FbQuery::next()
{
    if (!eof())
        ++d->current;
}

// Frees the rows but keeps the statement and the bindings, so open() can run the same query again.
void FbQuery::close()
{
    d->rows.clear();
    d->current = 0;
}

int FbQuery::rowCount() const
{
    return static_cast<int>(d->rows.size());
}

qint64 FbQuery::execute()
{
    // A select is allowed here too: its rows are stored as with open() and the count returned is
    // 0.
    return d->run(false);
}

bool FbQuery::isNull(const QString& column) const
{
    return std::holds_alternative<std::monostate>(d->cell(column));
}

qint64 FbQuery::asInt64(const QString& column) const
{
    const SqlValue& v = d->cell(column);
    if (const auto* i = std::get_if<qint64>(&v))
        return *i;
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3; NULL, bytes and values that are not
    // finite give 0.
    if (const auto* x = std::get_if<double>(&v))
        return std::isfinite(*x) ? static_cast<qint64>(std::llround(*x)) : 0;
    // Text must be a whole number once trimmed: 12 with blanks around it gives 12, but 12.5 gives
    // 0.
    if (const auto* s = std::get_if<QString>(&v))
        return s->trimmed().toLongLong();
    return 0;
}

int FbQuery::asInt(const QString& column) const
{
    return static_cast<int>(asInt64(column));
}

double FbQuery::asDouble(const QString& column) const
{
    const SqlValue& v = d->cell(column);
    if (const auto* x = std::get_if<double>(&v))
        return *x;
    if (const auto* i = std::get_if<qint64>(&v))
        return static_cast<double>(*i);
    if (const auto* s = std::get_if<QString>(&v))
        return s->trimmed().toDouble();
    return 0.0;
}

QString FbQuery::asString(const QString& column) const
{
    return Describe(d->cell(column));
}

QByteArray FbQuery::asBytes(const QString& column) const
{
    const SqlValue& v = d->cell(column);
    if (const auto* b = std::get_if<QByteArray>(&v))
        return *b;
    return Describe(v).toUtf8();
}

SqlValue FbQuery::value(const QString& column) const
{
    return d->cell(column);
}

QStringList FbQuery::columns() const
{
    return d->columnNames;
}

// Runs the insert in a transaction of its own, up to five times, and throws the error of the fifth
// attempt. Each attempt starts a new snapshot, so it sees rows that others committed since the
// last one. bind is called again each time and must be repeatable. The caller must not have a
// transaction open, since FbTransaction refuses a second one.
void InsertWithNextId(FbConnection& db, const QString& sql, const std::function<void(FbQuery&)>& bind)
{
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            FbTransaction tx(db, FbTransactionOptions::OrderSave());
            FbQuery q(db, sql);
            bind(q);
            q.execute();
            tx.commit();
            return;
        } catch (const FbError&) {
            // Any FbError is retried, not just a lock conflict or a duplicate key; other
            // exceptions leave at once.
            if (attempt >= kAttempts)
                throw;
        }
    }
}

}  // namespace tavlo
