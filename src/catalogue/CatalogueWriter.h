#pragma once
// How the menu edits of this workstation reach the shared database. In local-file mode there is
// no writer (the edits reach Posl.tv9 with the next settings save); in server mode every edit is
// written at once and announced with a change stamp, so the other workstations reload it.
// Each call is one transaction; a database failure throws FbError and changes nothing.

#include "model/Catalogue.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace tavlo {

class CatalogueWriter {
public:
    virtual ~CatalogueWriter() = default;

    // Inserts a type whose ID is below 1 (the new id is stored into `type`) or updates it;
    // `position` is its index in the type list (stored as POZ = position + 1).
    virtual void saveType(AListTip& type, int position) = 0;
    // Marks the type and its dishes deleted.
    virtual void deleteType(const AListTip& type) = 0;
    // Stores the list order of every type.
    virtual void saveTypeOrder(const std::vector<AListTip>& types) = 0;

    // Inserts a dish whose ID is below 1 (the new id is stored into `dish`) or updates it, as a
    // dish of the type `typeId` at index `position` of that type's list.
    virtual void saveDish(AListBl& dish, std::int32_t typeId, int position) = 0;
    virtual void deleteDish(const AListBl& dish) = 0;
    // Stores type and list order of every dish of `type` (after a sort, a drag or a move).
    virtual void saveDishOrder(const AListTip& type) = 0;
    // Stores the photo files' bytes as they are, with their extension (".jpg").
    virtual void saveDishPhoto(std::int32_t dishId, const QByteArray& large, const QByteArray& medium,
                               const QByteArray& small, const QString& extension) = 0;
    virtual void deleteDishPhotos(std::int32_t dishId) = 0;

    // The id of the unit with this name, inserting the unit when the database has none.
    virtual std::int32_t unitId(const QString& name) = 0;

    // Stores the modifier list as it stands: new entries (ID below 1) are inserted and get their
    // ids, every entry its list order, and rows no longer in the list are marked deleted.
    virtual void saveModifiers(std::vector<AListModif>& modifiers) = 0;
};

}  // namespace tavlo
