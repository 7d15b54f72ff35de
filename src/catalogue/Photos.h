#pragma once
// Dish photos: importing a picture into the photo folder at a limited size, the smaller copies the
// database keeps, the local copy of a database photo, and deleting a dish's photos. Every name that
// comes from a file or the database goes through FileInFolder: nothing is ever written or deleted
// outside the photo folder.

#include "catalogue/CatalogueWriter.h"
#include "model/Catalogue.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "storage/DishPhotoRows.h"

#include <QByteArray>
#include <QSize>
#include <QString>
#include <functional>
#include <optional>

namespace tavlo {

inline constexpr int kDishPhotoLimit = 2000;   // height of a dish photo
inline constexpr int kPersonPhotoLimit = 600;  // staff and card holders
inline constexpr int kFlagLimit = 24;          // longer side of a language flag (PNG)
// The database's smaller copies of a dish photo: the editor's picture and the thumbnails.
inline constexpr int kMediumPhotoHeight = 600;
inline constexpr int kSmallPhotoHeight = 150;
// A stored picture this short is no picture.
inline constexpr qint64 kNoPhotoBytes = 100;

// Scales the picture at `source` into `target`: a PNG target keeps its longer side within `limit`,
// any other picture its height (the width follows, rounded). A smaller picture keeps its size.
// False, and no file at `target`, when the picture cannot be read or written.
bool ScalePhoto(const QString& source, const QString& target, int limit);

// The name an imported picture gets: SharedNow written as a number without its decimal separator,
// "_B" and the source's extension.
QString ImportedPhotoName(DateTime now, const QString& source);
// Imports `source` into the photo folder (created when missing): the new file's path, empty when
// the picture could not be imported.
QString ImportPhoto(const QString& photoFolder, const QString& source, int limit, DateTime now);

// The three sizes of an imported photo as the database keeps them.
struct PhotoCopies {
    QByteArray large, medium, small;
    QString extension;
};
std::optional<PhotoCopies> DatabasePhotoCopies(const QString& largeFile);

// Reads one size of a dish's database photo (ReadDishPhotoRow in the program).
using DishPhotoSource = std::function<std::optional<DishPhotoRow>(std::int32_t dishId, char size)>;
// The local copy of a dish's database photo: "foto" + id + "_" + size + RASSH in the photo folder,
// fetched when missing or of another length. Empty when the dish has no such photo.
QString DishPhotoFile(const QString& photoFolder, std::int32_t dishId, char size, const DishPhotoSource& read);

// "Удалить изображение": in server mode the database photos first (a failure is told and changes
// nothing), then the local files; `Foto` is cleared.
bool DeleteDishPhotos(const QString& photoFolder, AListBl& dish, CatalogueWriter* writer, Prompter& prompter);

// The photo viewer's picture size inside a main window of `window`: the height at most the
// window's less 100, the width in proportion, and at most the window's width less 50 (the height
// follows). nullopt for a picture of 9 pixels or less either way: the viewer closes at once.
std::optional<QSize> ViewerPictureSize(QSize picture, QSize window);
// The viewer's frame below the picture.
inline constexpr int kViewerFrame = 50;

}  // namespace tavlo
