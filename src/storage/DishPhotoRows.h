#pragma once
// Photo columns of the shared database: a dish's picture of one size (BLUDO.FOTOB/FOTOM/FOTOS with
// SIZEB/SIZEM/SIZES and RASSH), and the large photo of a dish, card holder or staff member.

#include "storage/FirebirdConnection.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace tavlo {

struct DishPhotoRow {
    QByteArray picture;
    qint64 size = 0;    // the length the database says the picture has
    QString extension;  // RASSH, e.g. ".jpg"
};

// Size letter 'B', 'M' or 'S'; nullopt when the dish is not found or the letter is another one.
std::optional<DishPhotoRow> ReadDishPhotoRow(FbConnection& db, std::int32_t dishId, char size);

enum class PhotoTable { Dish, CardHolder, Staff };  // BLUDO, KLSKID, OB
// FOTOB of the row; empty when missing.
QByteArray ReadLargePhoto(FbConnection& db, PhotoTable table, std::int32_t id);

}  // namespace tavlo
