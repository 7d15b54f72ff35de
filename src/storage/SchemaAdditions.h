#pragma once
// What this system adds to a shared database made before it needed it: one entry a table or a
// column, added at connection and by "tavlo-tool db upgrade". The definition of each comes from
// the built-in db/schema.sql, so adding one is: write it into the schema, then one line below.

#include "storage/FirebirdConnection.h"

#include <QStringList>

namespace tavlo {

struct SchemaAddition {
    const char* table;            // upper case, as db/schema.sql names it
    const char* column = nullptr; // a nullable column of an existing table; null: the whole table
                                  // with its indexes, triggers and the generators they use
};

inline constexpr SchemaAddition kSchemaAdditions[] = {
    {"KASDV"},              // cash deposits and withdrawals, shared by the workstations of a till
    {"STOL", "COMP_OPL"},  // the workstation that took an order's payment: its till counts it
    {"STOL", "PRIMSTOL"},  // the table's note (an allergy) shared with the table's orders
};

// The statements that make `addition` as `schemaStatements` (SplitSqlScript of the schema) have
// it; the generators are those its triggers use. Empty when the schema does not have it, or a
// column is declared NOT NULL (existing rows could not hold it).
QStringList AdditionStatements(const SchemaAddition& addition, const QStringList& schemaStatements);

// Adds to the attached database what it lacks of kSchemaAdditions, in one transaction, and says
// what was added ("table KASDV", "column STOL.X"). A column of a table the database lacks is left
// to the schema check to report. Another workstation adding the same at the same moment is no
// failure. Throws FbError.
QStringList AddMissingSchemaAdditions(FbConnection& db);

}  // namespace tavlo
