/*
 * Turns a chosen picture into the stored sizes and moves dish photos between the photo folder and
 * the database. An import decodes the source, scales and encodes it in memory, and only then
 * writes the target, so a failure on the way leaves the target as it was. The imported file then
 * serves as the source of the three database copies. In the other direction a database row becomes
 * a local file, which is reused while its length matches.
 */
#include "catalogue/Photos.h"

#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "storage/FirebirdError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>
#include <cmath>

namespace tavlo {

namespace {

// Keeps the dot and lowers the case: "Cake.JPG" gives ".jpg", a name without a suffix gives an
// empty string.
QString ExtensionOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : u'.' + suffix.toLower();
}

bool IsPng(const QString& path) { return ExtensionOf(path) == QLatin1String(".png"); }

// Only ever shrinks. With a limit of 2000 on the height, 4000x3000 gives f = 2/3 and 2667x2000;
// with 24 on the longer side, 300x200 becomes 24x16.
QImage Scaled(const QImage& image, int limit, bool longerSide)
{
    const int side = longerSide ? std::max(image.width(), image.height()) : image.height();
    if (side <= limit || side <= 0)
        return image;
    const double f = static_cast<double>(limit) / side;
    // A very narrow picture could round to 0 pixels, for which Qt returns a null image, so both
    // sides stay at least 1.
    const int w = std::max(1, static_cast<int>(std::lround(image.width() * f)));
    const int h = std::max(1, static_cast<int>(std::lround(image.height() * f)));
    return image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// An empty array means the encoding failed; callers test for it before they use the bytes.
QByteArray Encode(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        return {};
    return bytes;
}

// Written whole or not at all.
bool WriteWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        // Without a commit QSaveFile drops its temporary file, and a file already at the path
        // stays whole.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

const char* FormatOf(const QString& path)
{
    const QString ext = ExtensionOf(path);
    if (ext == QLatin1String(".png"))
        return "PNG";
    if (ext == QLatin1String(".bmp"))
        return "BMP";
    return "JPG";
}

}  // namespace

bool ScalePhoto(const QString& source, const QString& target, int limit)
{
    QImageReader reader(source);
    // Applies the picture's orientation tag before the size is measured, so a portrait photo is
    // limited by its upright height.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() || target.isEmpty() || limit < 1)
        return false;
    const QByteArray bytes = Encode(Scaled(image, limit, IsPng(target)), FormatOf(target));
    return !bytes.isEmpty() && WriteWhole(target, bytes);
}

QString ImportedPhotoName(DateTime now, const QString& source)
{
    // 45000.25 becomes "4500025", and with the source "Cake.JPG" the name is "4500025_B.jpg".
    QString stamp = QString::number(now, 'g', 15);
    stamp.remove(u'.');
    return stamp + QStringLiteral("_B") + ExtensionOf(source);
}

QString ImportPhoto(const QString& photoFolder, const QString& source, int limit, DateTime now)
{
    if (!IsPictureExtension(ExtensionOf(source)))
        return {};
    const QString target = FileInFolder(photoFolder, ImportedPhotoName(now, source));
    if (target.isEmpty() || !QDir().mkpath(photoFolder))
        return {};
    return ScalePhoto(source, target, limit) ? target : QString();
}

std::optional<PhotoCopies> DatabasePhotoCopies(const QString& largeFile)
{
    QFile file(largeFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    PhotoCopies copies;
    // The large copy is the file's own bytes, not encoded again. The other two use the same
    // format, since one extension serves all three: a 3000x2000 photo gives 900x600 and 225x150.
    copies.large = file.readAll();
    const QImage image = QImage::fromData(copies.large);
    if (image.isNull())
        return std::nullopt;
    copies.extension = ExtensionOf(largeFile);
    const char* format = FormatOf(largeFile);
    copies.medium = Encode(Scaled(image, kMediumPhotoHeight, false), format);
    copies.small = Encode(Scaled(image, kSmallPhotoHeight, false), format);
    if (copies.medium.isEmpty() || copies.small.isEmpty())
        return std::nullopt;
    return copies;
}

QString DishPhotoFile(const QString& photoFolder, std::int32_t dishId, char size, const DishPhotoSource& read)
{
    if ((size != 'B' && size != 'M' && size != 'S') || dishId < 1 || !read)
        return {};
    const std::optional<DishPhotoRow> row = read(dishId, size);
    if (!row || row->size <= kNoPhotoBytes || !IsPictureExtension(row->extension))
        return {};
    // Dish 12, size 'B' and ".jpg" give "foto12_B.jpg". DeleteDishPhotos builds the same names, so
    // the two must change together.
    const QString path = FileInFolder(photoFolder, QStringLiteral("foto%1_%2%3")
                                                       .arg(dishId)
                                                       .arg(QChar::fromLatin1(size))
                                                       .arg(row->extension));
    if (path.isEmpty())
        return {};
    const QFileInfo local(path);
    if (local.exists() && local.size() == row->size)
        return path;
    // The bytes are kept as stored, so the length check finds the copy current next time.
    if (QImage::fromData(row->picture).isNull() || !QDir().mkpath(photoFolder) || !WriteWhole(path, row->picture))
        return {};
    return path;
}

bool DeleteDishPhotos(const QString& photoFolder, AListBl& dish, CatalogueWriter* writer, Prompter& prompter)
{
    // Comes before the files: after a database error the local files and Foto are still in place,
    // and the user can try again.
    if (writer && dish.ID > 0) {
        try {
            writer->deleteDishPhotos(dish.ID);
        } catch (const FbError& e) {
            prompter.ShowNotice(Tx(kTextMenuNotWritten).arg(e.message()), true);
            return false;
        }
    }
    if (!dish.Foto.isEmpty()) {
        const QString ext = ExtensionOf(dish.Foto);
        if (writer && dish.ID > 0 && IsPictureExtension(ext))
            for (const char* s : {"_M", "_S", "_B"}) {
                const QString local = FileInFolder(photoFolder, QStringLiteral("foto%1%2%3").arg(dish.ID).arg(QLatin1String(s), ext));
                if (!local.isEmpty())
                    QFile::remove(local);
            }
        const QString own = FileInFolder(photoFolder, dish.Foto);
        if (!own.isEmpty())
            QFile::remove(own);
    }
    dish.Foto.clear();
    return true;
}

std::optional<QSize> ViewerPictureSize(QSize picture, QSize window)
{
    if (picture.width() <= 9 || picture.height() <= 9)
        return std::nullopt;
    // Never above the picture's own height, so a small picture is not enlarged. 4000x3000 in a
    // 1000x800 window gives h = 700 and w = 933.
    double h = std::min<double>(picture.height(), window.height() - 100);
    double w = picture.width() * h / picture.height();
    const double maxW = window.width() - 50;
    // 4000x3000 in an 800x700 window first comes to 800x600; the widest allowed is 750, so h
    // becomes 562.5 and rounds to 563.
    if (w > maxW) {
        w = maxW;
        h = picture.height() * w / picture.width();
    }
    return QSize(std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h))));
}

}  // namespace tavlo
