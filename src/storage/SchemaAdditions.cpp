/*
 * Brings a connected database up to the entries of kSchemaAdditions, taking every definition from
 * the built-in schema script. The database's tables, columns and generators are read into sets,
 * the entries are checked against them, and each one lacking is paired with its statements.
 * AddMissingSchemaAdditions runs those statements in one transaction. After a database error it
 * compares again with a fresh reading, and the error goes on to the caller only if something is
 * still lacking.
 */
#include "storage/SchemaAdditions.h"

#include "storage/DatabaseSchema.h"

#include <QRegularExpression>
#include <QSet>

namespace tavlo {

namespace {

// The dot has to match line breaks too, because a CREATE TABLE statement usually spans several
// lines.
QRegularExpression Pattern(const QString& text)
{
    return QRegularExpression(text, QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
}

// The column's definition in the table's CREATE TABLE, e.g. "COMP_OPL INTEGER".
QString ColumnDefinition(const QString& table, const QString& column, const QStringList& statements)
{
    // The greedy group runs to the last closing parenthesis, so a type such as NUMERIC(15,2)
    // inside the list does not end it early.
    const QRegularExpression create = Pattern(QStringLiteral("^CREATE\\s+TABLE\\s+%1\\s*\\((.*)\\)$").arg(table));
    for (const QString& stmt : statements) {
        const auto m = create.match(stmt);
        if (!m.hasMatch())
            continue;
        for (const QString& part : SplitTopLevelList(m.captured(1))) {
            // The whole first word is compared, so a column whose name merely begins with the
            // wanted one is not taken for it.
            if (part.section(QRegularExpression(QStringLiteral("\\s+")), 0, 0).compare(column, Qt::CaseInsensitive) == 0)
                return part.simplified();
        }
    }
    return {};
}

// Lookups in these sets are exact, which is why table and column names in kSchemaAdditions must
// match the database's own spelling.
struct PresentSchema {
    QSet<QString> tables;
    QSet<QString> columns;  // "TABLE.COLUMN"
    QSet<QString> generators;
};

PresentSchema ReadPresent(FbConnection& db)
{
    PresentSchema p;
    const SchemaModel present = ReadDatabaseSchema(db);
    for (auto it = present.tables.cbegin(); it != present.tables.cend(); ++it) {
        p.tables.insert(it.key());
        for (const QString& c : it.value())
            p.columns.insert(it.key() + u'.' + c);
    }
    for (const QString& g : present.generators)
        p.generators.insert(g);
    return p;
}

// What of the additions `present` lacks, with the statements that add it.
QList<std::pair<QString, QStringList>> Missing(const PresentSchema& present, const QStringList& schema)
{
    QList<std::pair<QString, QStringList>> out;
    for (const SchemaAddition& a : kSchemaAdditions) {
        const QString table = QString::fromLatin1(a.table);
        if (!a.column) {
            // Only the table's existence counts here; its indexes and triggers are not compared.
            if (present.tables.contains(table))
                continue;
            QStringList statements;
            for (const QString& s : AdditionStatements(a, schema)) {
                // A generator that survived its table is used again, not made twice.
                static const QRegularExpression gen = Pattern(QStringLiteral("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)$"));
                const auto m = gen.match(s);
                if (!m.hasMatch() || !present.generators.contains(m.captured(1).toUpper()))
                    statements << s;
            }
            out.append({QStringLiteral("table %1").arg(table), statements});
        } else {
            const QString column = QString::fromLatin1(a.column);
            // `present` is not updated during the loop. A table created by an earlier entry needs
            // no column entry, since its CREATE TABLE comes from the same schema.
            if (!present.tables.contains(table) || present.columns.contains(table + u'.' + column))
                continue;
            out.append({QStringLiteral("column %1.%2").arg(table, column), AdditionStatements(a, schema)});
        }
    }
    return out;
}

}  // namespace

QStringList AdditionStatements(const SchemaAddition& addition, const QStringList& schemaStatements)
{
    const QString table = QString::fromLatin1(addition.table);
    if (addition.column) {
        const QString definition = ColumnDefinition(table, QString::fromLatin1(addition.column), schemaStatements);
        static const QRegularExpression notNull = Pattern(QStringLiteral("\\bNOT\\s+NULL\\b"));
        if (definition.isEmpty() || notNull.match(definition).hasMatch())
            return {};
        // For STOL and COMP_OPL, a definition "COMP_OPL INTEGER" gives "ALTER TABLE STOL ADD
        // COMP_OPL INTEGER".
        return {QStringLiteral("ALTER TABLE %1 ADD %2").arg(table, definition)};
    }
    // The closing \b keeps a longer table name that starts with this one from matching.
    const QRegularExpression own[] = {
        Pattern(QStringLiteral("^CREATE\\s+TABLE\\s+%1\\s*\\(").arg(table)),
        Pattern(QStringLiteral("^CREATE\\s+(?:UNIQUE\\s+)?(?:ASC\\w*\\s+|DESC\\w*\\s+)?INDEX\\s+\\w+\\s+ON\\s+%1\\b").arg(table)),
        Pattern(QStringLiteral("^CREATE\\s+TRIGGER\\s+\\w+\\s+FOR\\s+%1\\b").arg(table)),
    };
    static const QRegularExpression usesGenerator =
        Pattern(QStringLiteral("(?:NEXT\\s+VALUE\\s+FOR\\s+|GEN_ID\\s*\\(\\s*)(\\w+)"));
    QStringList tableStatements;
    QSet<QString> generators;
    for (const QString& stmt : schemaStatements) {
        for (const QRegularExpression& re : own) {
            if (!re.match(stmt).hasMatch())
                continue;
            tableStatements << stmt;
            // Names are put in upper case on both sides, so a trigger and its CREATE SEQUENCE may
            // differ in case.
            for (auto it = usesGenerator.globalMatch(stmt); it.hasNext();)
                generators.insert(it.next().captured(1).toUpper());
            break;
        }
    }
    if (tableStatements.isEmpty())
        return {};
    // The generators first, in the schema's order: the triggers need them.
    static const QRegularExpression createGen = Pattern(QStringLiteral("^CREATE\\s+(?:SEQUENCE|GENERATOR)\\s+(\\w+)$"));
    QStringList out;
    for (const QString& stmt : schemaStatements) {
        const auto m = createGen.match(stmt);
        if (m.hasMatch() && generators.contains(m.captured(1).toUpper()))
            out << stmt;
    }
    // The table before its indexes and triggers.
    return out + tableStatements;
}

QStringList AddMissingSchemaAdditions(FbConnection& db)
{
    // The script is split once per process and reused by later calls.
    static const QStringList schema = SplitSqlScript(BuiltInSchemaScript());
    const auto missing = Missing(ReadPresent(db), schema);
    if (missing.isEmpty())
        return {};
    QStringList added;
    try {
        FbTransaction tx(db, FbTransactionOptions::OrderSave(0));
        for (const auto& [what, statements] : missing) {
            for (const QString& sql : statements)
                db.executeImmediate(sql);
            added << what;
        }
        tx.commit();
    } catch (const FbError&) {
        // Another workstation may have added the same a moment ago: then nothing is missing now.
        if (!Missing(ReadPresent(db), schema).isEmpty())
            throw;
        // Empty because this call added nothing itself.
        return {};
    }
    return added;
}

}  // namespace tavlo
