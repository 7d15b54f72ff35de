/*
 * Turns an SQL script into single statements and uses them in two ways: run in order to build a
 * new database, or parsed into a model of table, column and generator names. The same kind of
 * model is read from the system tables of an attached database, and the two are compared by name
 * alone, so column types, keys and indexes play no part. Nothing is kept between calls except
 * compiled patterns and a fixed word list. Creation attaches the caller's connection itself, while
 * reading and comparing need one that is already open.
 */
#include "storage/DatabaseSchema.h"

#include "storage/FirebirdQuery.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace tavlo {

// Gives an empty string when the resource cannot be opened; CreateDatabaseFromScript answers that
// with an FbError before it creates anything.
QString BuiltInSchemaScript()
{
    QFile f(QStringLiteral(":/schema.sql"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// One pass collects text in `current` until the terminator in force turns up. Quoted text and
// comments are recognised before the terminator is looked for, so a semicolon inside either ends
// nothing.
QStringList SplitSqlScript(const QString& script)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // SET TERM is consumed here and not returned, because it is a command of the script tool and
    // not SQL for the server. After "SET TERM ^ ;" the terminator is ^, so the semicolons inside a
    // procedure body stay part of its statement.
    auto flush = [&]() {
        const QString stmt = current.trimmed();
        current.clear();
        if (stmt.isEmpty())
            return;
        const auto m = setTerm.match(stmt);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        out << stmt;
    };
    for (qsizetype i = 0; i < n;) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote stands for one quote inside the text, so 'it''s; ok' is
                    // copied as one piece and its semicolon is not seen as a terminator.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote; for an unclosed one `j` is already `n`, and the
            // minimum keeps it there.
            j = std::min(j + 1, n);
            current += QStringView(script).mid(i, j - i);
            i = j;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            const qsizetype j = script.indexOf(u'\n', i);
            // Stops on the line break, not after it, so the break is copied and still separates
            // the words around the comment.
            i = j < 0 ? n : j;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype j = script.indexOf(QLatin1String("*/"), i + 2);
            i = j < 0 ? n : j + 2;
            current += u' ';
        } else if (QStringView(script).mid(i).startsWith(term)) {
            // "SET TERM ; ^" is itself ended by the old terminator.
            i += term.size();
            // The position has to move before this call, since flush may replace `term` with one
            // of another length.
            flush();
        } else {
            current += c;
            ++i;
        }
    }
    // The last statement may lack a terminator.
    flush();
    return out;
}

// Counts parentheses, so "ID INTEGER, SUMMA NUMERIC(15,2)" gives two parts: the second comma is
// met at depth 1. An empty part between two commas is kept, an empty one at the end is not.
QStringList SplitTopLevelList(const QString& body)
{
    QStringList parts;
    int depth = 0;
    QString cur;
    for (QChar c : body) {
        if (c == u'(')
            ++depth;
        else if (c == u')')
            --depth;
        if (c == u',' && depth == 0) {
            parts << cur.trimmed();
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.trimmed().isEmpty())
        parts << cur.trimmed();
    return parts;
}

// Only whole CREATE TABLE and CREATE SEQUENCE or GENERATOR statements count and others are passed
// over, so a column must stand in its CREATE TABLE to enter the model. Names are upper-cased to
// match the way the server stores unquoted ones.
SchemaModel ParseSchema(const QString& script)
{
    SchemaModel model;
    static const QRegularExpression createTable(QStringLiteral("^CREATE\\s+TABLE\\s+(\\w+)\\s*\\((.*)\\)$"),
                                                QRegularExpression::CaseInsensitiveOption |
                                                    QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression createGen(QStringLiteral("^CREATE\\s+(SEQUENCE|GENERATOR)\\s+(\\w+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> notColumns{QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                          QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"),
                                          QStringLiteral("CHECK")};
    for (const QString& stmt : SplitSqlScript(script)) {
        if (const auto m = createTable.match(stmt); m.hasMatch()) {
            QStringList columns;
            for (const QString& part : SplitTopLevelList(m.captured(2))) {
                // The first word of a part is the column's name, unless it opens a table
                // constraint.
                const QString name = part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).toUpper();
                if (!name.isEmpty() && !notColumns.contains(name))
                    columns << name;
            }
            model.tables.insert(m.captured(1).toUpper(), columns);
        } else if (const auto g = createGen.match(stmt); g.hasMatch()) {
            model.generators << g.captured(2).toUpper();
        }
    }
    return model;
}

void CreateDatabaseFromScript(FbConnection& connection, const FbConnectionParams& params, const QString& script,
                              bool forcedWrites)
{
    // Split before connecting, so an empty script leaves no new file behind.
    const QStringList statements = SplitSqlScript(script);
    if (statements.isEmpty())
        throw FbError(QStringLiteral("create database: the schema script is empty"));
    connection.create(params, forcedWrites);
    try {
        // One transaction for the whole script: far fewer forced writes than a commit per
        // statement, and a failed script leaves no half-made schema behind.
        FbTransaction tx(connection, FbTransactionOptions::OrderSave(0));
        for (const QString& stmt : statements)
            connection.executeImmediate(stmt);
        tx.commit();
    } catch (...) {
        // The transaction object is already destroyed here and has rolled back. If the drop fails
        // too, the connection is at least closed, and the caller still gets the script's error,
        // not the drop's.
        try {
            connection.dropDatabase();
        } catch (const FbError&) {
            connection.close();
        }
        throw;
    }
}

SchemaModel ReadDatabaseSchema(FbConnection& connection)
{
    SchemaModel present;
    // The system tables pad names with blanks, hence the trim. The left join keeps a relation
    // without fields, which arrives as one row with a null FNAME.
    FbQuery q(connection, QStringLiteral("select trim(r.RDB$RELATION_NAME) as TNAME, trim(f.RDB$FIELD_NAME) as FNAME "
                                         "from RDB$RELATIONS r left join RDB$RELATION_FIELDS f "
                                         "on f.RDB$RELATION_NAME = r.RDB$RELATION_NAME "
                                         "where coalesce(r.RDB$SYSTEM_FLAG, 0) = 0 "
                                         "order by r.RDB$RELATION_NAME, f.RDB$FIELD_POSITION"));
    for (q.open(); !q.eof(); q.next()) {
        // Indexing creates the entry on a table's first row, even when no column follows.
        QStringList& cols = present.tables[q.asString(QStringLiteral("TNAME"))];
        if (!q.isNull(QStringLiteral("FNAME")))
            cols << q.asString(QStringLiteral("FNAME"));
    }
    FbQuery g(connection, QStringLiteral("select trim(RDB$GENERATOR_NAME) as GNAME from RDB$GENERATORS "
                                         "where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    for (g.open(); !g.eof(); g.next())
        present.generators << g.asString(QStringLiteral("GNAME"));
    return present;
}

// The check runs one way: whatever the database has beyond `expected` is not reported. If T should
// have A and B but has only A, the result is "column T.B".
QStringList MissingSchemaItems(FbConnection& connection, const SchemaModel& expected)
{
    const SchemaModel db = ReadDatabaseSchema(connection);
    QMap<QString, QSet<QString>> present;
    for (auto it = db.tables.cbegin(); it != db.tables.cend(); ++it)
        present.insert(it.key(), QSet<QString>(it.value().cbegin(), it.value().cend()));
    const QSet<QString> generators(db.generators.cbegin(), db.generators.cend());

    QStringList missing;
    for (auto it = expected.tables.cbegin(); it != expected.tables.cend(); ++it) {
        const auto table = present.constFind(it.key());
        if (table == present.cend()) {
            missing << QStringLiteral("table %1").arg(it.key());
            // A missing table is reported once, without listing its columns as well.
            continue;
        }
        for (const QString& col : it.value()) {
            if (!table->contains(col))
                missing << QStringLiteral("column %1.%2").arg(it.key(), col);
        }
    }
    for (const QString& gen : expected.generators) {
        if (!generators.contains(gen))
            missing << QStringLiteral("generator %1").arg(gen);
    }
    return missing;
}

}  // namespace tavlo
