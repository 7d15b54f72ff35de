#pragma once
// The menu's edits written to the shared database (server mode): TIP, BLUDO, EDIZM and MODIFT.
// Each call is one transaction that ends with the change stamp the other workstations' reload
// reads: DATTU for types and dishes (the menu reload), DAT for units and modifiers (they come
// with the full reference load). Lists every establishment shares (modifiers, units, and the menu
// while CheckBox_IspEdinMenu is on) are announced to every establishment.

#include "catalogue/CatalogueWriter.h"
#include "platform/Clock.h"
#include "storage/Database.h"
#include "storage/FirebirdConnection.h"

namespace tavlo {

class Settings;

class DatabaseCatalogueWriter final : public CatalogueWriter {
public:
    DatabaseCatalogueWriter(FbConnection& connection, const Settings& settings, const Clock& clock);

    void saveType(AListTip& type, int position) override;
    void deleteType(const AListTip& type) override;
    void saveTypeOrder(const std::vector<AListTip>& types) override;
    void saveDish(AListBl& dish, std::int32_t typeId, int position) override;
    void deleteDish(const AListBl& dish) override;
    void saveDishOrder(const AListTip& type) override;
    void saveDishPhoto(std::int32_t dishId, const QByteArray& large, const QByteArray& medium, const QByteArray& small,
                       const QString& extension) override;
    void deleteDishPhotos(std::int32_t dishId) override;
    std::int32_t unitId(const QString& name) override;
    void saveModifiers(std::vector<AListModif>& modifiers) override;

private:
    bool sharedMenu() const;
    // The unit's id inside the running transaction; `inserted` tells whether a row was added.
    std::int32_t unitIdIn(const QString& name, bool& inserted);
    void stamp(ChangeStamp column, bool everyEstablishment);

    FbConnection& db_;
    const Settings& settings_;
    const Clock& clock_;
};

}  // namespace tavlo
