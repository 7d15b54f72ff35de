/*
 * Reads photo columns by row id, either one size of a dish picture with its length and extension,
 * or the large photo from one of three tables.
 */
#include "storage/DishPhotoRows.h"

#include "storage/FirebirdQuery.h"

namespace tavlo {

std::optional<DishPhotoRow> ReadDishPhotoRow(FbConnection& db, std::int32_t dishId, char size)
{
    // The letter becomes part of the column names, which cannot be bound, so it is checked before
    // the SQL is built. 'M' selects FOTOM and SIZEM.
    if (size != 'B' && size != 'M' && size != 'S')
        return std::nullopt;
    const QString letter = QString(QChar::fromLatin1(size));
    FbQuery q(db, QStringLiteral("select FOTO%1 as PIC, SIZE%1 as LEN, RASSH from BLUDO where ID=:f0").arg(letter));
    q.bind(0, static_cast<int>(dishId));
    q.open();
    if (q.eof())
        return std::nullopt;
    DishPhotoRow row;
    // NULL columns become empty values, so a dish without a picture still returns a row, unlike an
    // unknown dish.
    row.picture = q.isNull(QStringLiteral("PIC")) ? QByteArray() : q.asBytes(QStringLiteral("PIC"));
    row.size = q.isNull(QStringLiteral("LEN")) ? 0 : q.asInt64(QStringLiteral("LEN"));
    row.extension = q.isNull(QStringLiteral("RASSH")) ? QString() : q.asString(QStringLiteral("RASSH")).trimmed();
    return row;
}

QByteArray ReadLargePhoto(FbConnection& db, PhotoTable table, std::int32_t id)
{
    const char* name = table == PhotoTable::Dish ? "BLUDO" : table == PhotoTable::CardHolder ? "KLSKID" : "OB";
    FbQuery q(db, QStringLiteral("select ID, FOTOB from %1 where ID=:f0").arg(QLatin1String(name)));
    q.bind(0, static_cast<int>(id));
    q.open();
    if (q.eof() || q.isNull(QStringLiteral("FOTOB")))
        return {};
    return q.asBytes(QStringLiteral("FOTOB"));
}

}  // namespace tavlo
