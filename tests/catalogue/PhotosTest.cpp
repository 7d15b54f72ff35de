/*
 * Runs photo scaling, import, fetching and deletion against a real temporary folder, then checks
 * the viewer's size arithmetic without any files. The fixture supplies generated pictures and a
 * sorted listing of the root, and tests compare listings from before and after a call to catch
 * stray or lost files. Database rows come from lambdas and a scripted writer, so no database is
 * needed. The fixture does not create the photo folder: import and fetch have to make it
 * themselves, while the deletion tests create it before saving pictures there.
 */
#include "CatalogueFixtures.h"

#include "catalogue/Photos.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;

namespace {

// GoogleTest builds a new fixture object for each test and QTemporaryDir removes its tree on
// destruction, so no file passes from one test to the next.
struct PhotosTest : ::testing::Test {
    QTemporaryDir root;
    QString folder() const { return root.path() + QStringLiteral("/foto/"); }
    // This is also where ../x.jpg leads from the photo folder, so one file serves as the target of
    // both a relative and an absolute name.
    QString outside() const { return root.path() + QStringLiteral("/x.jpg"); }

    // QImage::save takes the format from the extension and creates no folders, so a name below
    // foto/ needs that folder to exist already. A failed save marks the test as failed but the
    // path is still returned.
    QString picture(const QString& name, int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::darkGreen);
        const QString path = root.path() + u'/' + name;
        EXPECT_TRUE(img.save(path));
        return path;
    }
    QByteArray jpeg(int w, int h)
    {
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::red);
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG");
        return b;
    }
    // Every file under the temporary root, relative to it.
    QStringList files() const
    {
        QStringList all;
        QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(root.path()).relativeFilePath(it.next());
        // QDirIterator promises no order; without the sort two equal listings could compare as
        // different.
        all.sort();
        return all;
    }
};

TEST_F(PhotosTest, ScaleKeepsTheHeightOrTheLongerSideWithinTheLimit)
{
    // For big.jpg the height drops from 3000 to 2000, so the width is 4000 * 2000 / 3000 = 2666.7,
    // rounded to 2667. For flag.png the width drops from 100 to 24 and 48 * 24 / 100 = 11.52
    // rounds to 12. A picture already within the limit is not enlarged.
    struct Case {
        const char* source;
        int w, h;
        const char* target;
        int limit;
        QSize result;
    } cases[] = {
        {"big.jpg", 4000, 3000, "t1.jpg", 2000, {2667, 2000}},
        {"wide.jpg", 5000, 1000, "t2.jpg", 2000, {5000, 1000}},  // JPEG: only the height counts
        {"small.jpg", 640, 480, "t3.jpg", 2000, {640, 480}},
        {"flag.png", 100, 48, "t4.png", 24, {24, 12}},          // PNG: the longer side
        {"tall.png", 30, 61, "t5.png", 24, {12, 24}},
    };
    for (const auto& c : cases) {
        const QString src = picture(QString::fromUtf8(c.source), c.w, c.h);
        const QString dst = root.path() + u'/' + QString::fromUtf8(c.target);
        ASSERT_TRUE(ScalePhoto(src, dst, c.limit)) << c.source;
        EXPECT_EQ(QImage(dst).size(), c.result) << c.source;
    }
}

TEST_F(PhotosTest, AFailedScaleOrImportLeavesNoFile)
{
    QFile bad(root.path() + QStringLiteral("/bad.jpg"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The name looks like a picture, so only reading the content can reveal that it is none.
    bad.write("not a picture at all");
    bad.close();
    // Taken after bad.jpg is written: the source has to survive the failed calls as well.
    const QStringList before = files();
    EXPECT_FALSE(ScalePhoto(bad.fileName(), root.path() + QStringLiteral("/out.jpg"), 2000));
    EXPECT_TRUE(ImportPhoto(folder(), bad.fileName(), 2000, 46000.5).isEmpty());
    EXPECT_TRUE(ImportPhoto(folder(), root.path() + QStringLiteral("/missing.jpg"), 2000, 46000.5).isEmpty());
    const QString text = root.path() + QStringLiteral("/notes.txt");
    QFile::copy(bad.fileName(), text);
    EXPECT_TRUE(ImportPhoto(folder(), text, 2000, 46000.5).isEmpty());  // not a picture extension
    QFile::remove(text);
    EXPECT_EQ(files(), before);
}

TEST_F(PhotosTest, ImportNamesTheFileAfterTheSharedClock)
{
    // The name is the clock value without its decimal point, then _B and the extension in lower
    // case, so 46000.5 gives 460005. Nothing of the source's own name or folder is kept.
    EXPECT_EQ(ImportedPhotoName(46000.5, QStringLiteral("/home/a/Борщ.JPG")), QStringLiteral("460005_B.jpg"));
    EXPECT_EQ(ImportedPhotoName(46000.123456789, QStringLiteral("c.png")), QStringLiteral("46000123456789_B.png"));
    const QString src = picture(QStringLiteral("dish.jpg"), 3000, 2500);
    const QString path = ImportPhoto(folder(), src, kDishPhotoLimit, 46000.25);
    EXPECT_EQ(path, folder() + QStringLiteral("4600025_B.jpg"));
    // The limit acts on the height: 2500 becomes 2000, and 3000 * 2000 / 2500 = 2400.
    EXPECT_EQ(QImage(path).size(), QSize(2400, 2000));
    const auto copies = DatabasePhotoCopies(path);
    ASSERT_TRUE(copies);
    EXPECT_EQ(copies->extension, QStringLiteral(".jpg"));
    // Bytes that cannot be decoded give a null image of height 0, so this also proves that the
    // copy is a readable picture.
    EXPECT_EQ(QImage::fromData(copies->medium).height(), kMediumPhotoHeight);
    EXPECT_EQ(QImage::fromData(copies->small).height(), kSmallPhotoHeight);
}

TEST_F(PhotosTest, DishPhotoFileFetchesTheDatabaseCopyWhenMissingOrOfAnotherLength)
{
    const QByteArray pic = jpeg(64, 64);
    // The sample has to be longer than the 100 bytes up to which a row counts as having no photo.
    ASSERT_GT(pic.size(), 100);
    int reads = 0;
    DishPhotoRow row{pic, pic.size(), QStringLiteral(".jpg")};
    auto source = [&](std::int32_t id, char size) -> std::optional<DishPhotoRow> {
        ++reads;
        EXPECT_EQ(id, 15);
        EXPECT_EQ(size, 'S');
        return row;
    };
    const QString expected = folder() + QStringLiteral("foto15_S.jpg");
    EXPECT_EQ(DishPhotoFile(folder(), 15, 'S', source), expected);
    QFile f(expected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pic);
    f.close();
    // Same length: kept as it is (a marker of that length shows it was not rewritten).
    QByteArray marker(pic.size(), 'm');
    // WriteOnly truncates, so the file holds the marker alone and its length equals that of the
    // row.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(marker);
    f.close();
    EXPECT_EQ(DishPhotoFile(folder(), 15, 'S', source), expected);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), marker);
    f.close();
    // Another length: fetched again.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("short");
    f.close();
    EXPECT_EQ(DishPhotoFile(folder(), 15, 'S', source), expected);
    EXPECT_EQ(QFileInfo(expected).size(), pic.size());
    // The call that kept the file read the row too, because the length to compare with comes from
    // there.
    EXPECT_EQ(reads, 3);
}

TEST_F(PhotosTest, DishPhotoFileRefusesShortPicturesAndForeignExtensions)
{
    const QByteArray pic = jpeg(64, 64);
    // Each row carries the same valid JPEG and only the declared size and the extension vary. The
    // size field therefore decides between 100 and 101, not the real number of bytes.
    struct Case {
        const char* extension;
        qint64 size;
        bool found;
    } cases[] = {
        {".jpg", 100, false},  // 100 bytes or less: no photo
        {".jpg", 101, true},
        {"/../../x", 5000, false},
        {"/../x.jpg", 5000, false},
        {"\\..\\x.jpg", 5000, false},
        {".exe", 5000, false},
        {"", 5000, false},
    };
    for (const auto& c : cases) {
        // Removes the photo written by the accepted case, so that a later case cannot find it on
        // disk.
        QDir(folder()).removeRecursively();
        const QStringList before = files();
        auto source = [&](std::int32_t, char) {
            return std::optional<DishPhotoRow>(DishPhotoRow{pic, c.size, QString::fromUtf8(c.extension)});
        };
        const QString path = DishPhotoFile(folder(), 15, 'M', source);
        EXPECT_EQ(!path.isEmpty(), c.found) << c.extension;
        if (!c.found) {
            EXPECT_EQ(files(), before) << c.extension;  // nothing written anywhere
        }
    }
    // The row is acceptable here, so the empty result comes from the size letter X.
    EXPECT_TRUE(DishPhotoFile(folder(), 15, 'X', [&](std::int32_t, char) {
                    return std::optional<DishPhotoRow>(DishPhotoRow{pic, pic.size(), QStringLiteral(".jpg")});
                }).isEmpty());
}

TEST_F(PhotosTest, DeletingADishPhotoNeverReachesOutsideThePhotoFolder)
{
    ScriptedPrompter prompter;
    QDir().mkpath(folder());
    const QString outsidePath = outside();
    picture(QStringLiteral("x.jpg"), 10, 10);
    picture(QStringLiteral("foto/a\\b.jpg"), 10, 10);  // a name with a backslash is still no path
    const QStringList escaping = {QStringLiteral("../x.jpg"), outsidePath, QStringLiteral("a\\b.jpg"),
                                  QStringLiteral("/../../x"), QStringLiteral("..")};
    for (const QString& name : escaping) {
        AListBl d = Dish(15, QStringLiteral("Борщ"));
        d.Foto = name;
        const QStringList before = files();
        // With a null writer only files are involved. A name that cannot be used is no error: the
        // call succeeds, clears the name and touches no file, not even a\b.jpg, which does lie in
        // the folder.
        EXPECT_TRUE(DeleteDishPhotos(folder(), d, nullptr, prompter)) << name.toStdString();
        EXPECT_TRUE(d.Foto.isEmpty());
        EXPECT_EQ(files(), before) << name.toStdString();
    }
}

TEST_F(PhotosTest, DeletingADishPhotoRemovesItsFilesAndInServerModeTheDatabaseCopies)
{
    ScriptedPrompter prompter;
    QDir().mkpath(folder());
    for (const char* n : {"foto/460005_B.jpg", "foto/foto15_B.jpg", "foto/foto15_M.jpg", "foto/foto15_S.jpg",
                          "foto/foto16_S.jpg"})
        picture(QString::fromUtf8(n), 10, 10);
    FailingWriter writer;
    writer.fail = true;
    AListBl d = Dish(15, QStringLiteral("Борщ"));
    d.Foto = QStringLiteral("460005_B.jpg");
    const QStringList all = files();
    // The database copies go first. In the opposite order a refusal would come when the files were
    // already gone, and the dish would still name one of them.
    EXPECT_FALSE(DeleteDishPhotos(folder(), d, &writer, prompter));
    EXPECT_EQ(files(), all);  // the database refused: the files stay
    EXPECT_EQ(d.Foto, QStringLiteral("460005_B.jpg"));
    EXPECT_EQ(prompter.asked().back().kind, QStringLiteral("warning"));

    writer.fail = false;
    EXPECT_TRUE(DeleteDishPhotos(folder(), d, &writer, prompter));
    // The imported file and the three sizes of dish 15 are gone, while the photo of dish 16 shows
    // that the deletion is bound to the id.
    EXPECT_EQ(files(), (QStringList{QStringLiteral("foto/foto16_S.jpg")}));
    EXPECT_EQ(writer.calls.last(), QStringLiteral("deleteDishPhotos 15"));
    EXPECT_TRUE(d.Foto.isEmpty());
}

}  // namespace

namespace {

// The height is limited first, then the width. For 2000x1500 the height becomes 668 and the width
// 2000 * 668 / 1500 = 890.7, so 891. For 4000x1000 a height of 668 would give a width of 2672,
// over the 974 allowed, so the width becomes 974 and the height 243.5, rounded to 244.
TEST(PhotoViewer, PictureSizeFollowsTheMainWindow)
{
    struct Case {
        QSize picture, window;
        std::optional<QSize> shown;
    } cases[] = {
        {{400, 300}, {1024, 768}, QSize(400, 300)},     // fits: as it is
        {{2000, 1500}, {1024, 768}, QSize(891, 668)},    // height 768-100, width in proportion
        {{4000, 1000}, {1024, 768}, QSize(974, 244)},    // too wide after that: width 1024-50
        {{1000, 4000}, {1920, 1080}, QSize(245, 980)},
        {{9, 500}, {1024, 768}, std::nullopt},           // 9 pixels or less: nothing to show
        {{500, 9}, {1024, 768}, std::nullopt},
        {{10, 10}, {1024, 768}, QSize(10, 10)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ViewerPictureSize(c.picture, c.window), c.shown) << c.picture.width() << "x" << c.picture.height();
}

}  // namespace
