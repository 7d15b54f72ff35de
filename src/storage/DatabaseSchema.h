#pragma once
// The schema supplied with the system (db/schema.sql, built in as a resource): creating a
// database from it and checking that a database has every table, column and generator it names.

#include "storage/FirebirdConnection.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace tavlo {

// The built-in db/schema.sql.
QString BuiltInSchemaScript();

// Statements of an isql-style script: comments dropped, "SET TERM" honoured, terminators removed.
QStringList SplitSqlScript(const QString& script);

struct SchemaModel {
    QMap<QString, QStringList> tables;  // upper-case table -> its columns in order
    QStringList generators;             // upper-case
};
// Reads the tables, columns and generators the script creates.
SchemaModel ParseSchema(const QString& script);

// Splits "a, b(1,2), c" (a CREATE TABLE body) at the commas outside parentheses.
QStringList SplitTopLevelList(const QString& body);

// The tables (with their columns in order) and generators of the attached database. Throws FbError.
SchemaModel ReadDatabaseSchema(FbConnection& connection);

// Creates the database at params.path and runs the whole script in it in one transaction; on
// failure the new file is dropped again. The connection stays attached to the new database.
void CreateDatabaseFromScript(FbConnection& connection, const FbConnectionParams& params, const QString& script,
                              bool forcedWrites = true);

// What the attached database lacks: "table X", "column X.Y", "generator G", tables in name order, then generators.
QStringList MissingSchemaItems(FbConnection& connection, const SchemaModel& expected);

}  // namespace tavlo
