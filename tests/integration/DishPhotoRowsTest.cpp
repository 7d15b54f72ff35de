// The photo columns as the program reads them from a real server, and the local copy made from
// them.
#include "FirebirdTestDatabase.h"

#include "catalogue/Photos.h"
#include "storage/DishPhotoRows.h"
#include "storage/FirebirdQuery.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// The size is part of a JPEG's header, so pictures of different dimensions have different bytes
// and a mixed-up column is noticed.
QByteArray Jpeg(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::darkRed);
    QByteArray b;
    QBuffer buf(&b);
    // QImage writes only to an open device; the buffer appends straight into b.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPG");
    return b;
}

TEST(DishPhotoRows, ReadsEachSizeAndTheLargePhotoOfEveryTable)
{
    TAVLO_REQUIRE_FIREBIRD();
    TestDatabase db;
    const QByteArray large = Jpeg(300, 200), medium = Jpeg(150, 100), small = Jpeg(60, 40);
    // The pictures and their lengths are stored in separate columns, so the test fills both and
    // later compares both.
    FbQuery ins(db.connection, QStringLiteral("insert into BLUDO (ID, NAZVA, FOTOB, SIZEB, FOTOM, SIZEM, FOTOS, SIZES, RASSH) "
                                              "values (15, :f0, :f1, :f2, :f3, :f4, :f5, :f6, :f7)"));
    ins.bind(0, QStringLiteral("Борщ"));
    ins.bind(1, large);
    ins.bind(2, static_cast<int>(large.size()));
    ins.bind(3, medium);
    ins.bind(4, static_cast<int>(medium.size()));
    ins.bind(5, small);
    ins.bind(6, static_cast<int>(small.size()));
    ins.bind(7, QStringLiteral(".jpg"));
    ins.execute();
    // Dish 16 has no photo columns set. Its row must still be found, with an empty picture and
    // size 0.
    FbQuery bare(db.connection, QStringLiteral("insert into BLUDO (ID, NAZVA) values (16, :f0)"));
    bare.bind(0, QStringLiteral("Чай"));
    bare.execute();
    FbQuery staff(db.connection, QStringLiteral("insert into OB (ID, NAME, FOTOB) values (3, :f0, :f1)"));
    staff.bind(0, QStringLiteral("Анна"));
    // The staff photo is the medium picture, so it cannot be mistaken for the large photo of dish
    // 15.
    staff.bind(1, medium);
    staff.execute();

    struct Case {
        char size;
        QByteArray picture;
    } cases[] = {{'B', large}, {'M', medium}, {'S', small}};
    for (const auto& c : cases) {
        const auto row = ReadDishPhotoRow(db.connection, 15, c.size);
        ASSERT_TRUE(row) << c.size;
        EXPECT_EQ(row->picture, c.picture) << c.size;
        EXPECT_EQ(row->size, c.picture.size()) << c.size;
        EXPECT_EQ(row->extension, QStringLiteral(".jpg"));
    }
    // An unknown size letter and an unknown ID both give no row at all, unlike dish 16 below,
    // which has a row without a picture.
    EXPECT_FALSE(ReadDishPhotoRow(db.connection, 15, 'X'));
    EXPECT_FALSE(ReadDishPhotoRow(db.connection, 99, 'S'));
    const auto none = ReadDishPhotoRow(db.connection, 16, 'S');
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->picture.isEmpty());
    EXPECT_EQ(none->size, 0);

    EXPECT_EQ(ReadLargePhoto(db.connection, PhotoTable::Dish, 15), large);
    EXPECT_EQ(ReadLargePhoto(db.connection, PhotoTable::Staff, 3), medium);
    // Number 3 exists in OB only, so a result here would mean that the wrong table was read.
    EXPECT_TRUE(ReadLargePhoto(db.connection, PhotoTable::CardHolder, 3).isEmpty());

    // The local copy of the small photo, as the menu lists use it.
    QTemporaryDir home;
    // The test does not create this folder, yet the copy must open. The slash at the end is needed
    // because the file name is appended directly.
    const QString folder = home.path() + QStringLiteral("/foto/");
    // The row is fetched through a callback. The file name is made of the ID, the size letter and
    // the stored extension: 15, S and .jpg give foto15_S.jpg.
    const QString path = DishPhotoFile(folder, 15, 'S', [&](std::int32_t id, char size) {
        return ReadDishPhotoRow(db.connection, id, size);
    });
    EXPECT_EQ(path, folder + QStringLiteral("foto15_S.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), small);
    // A row without a picture yields an empty path instead of an empty file's name.
    EXPECT_TRUE(DishPhotoFile(folder, 16, 'S', [&](std::int32_t id, char size) {
                    return ReadDishPhotoRow(db.connection, id, size);
                }).isEmpty());
}

}  // namespace
