#pragma once
// What the menu's screens need of the workstation, lent by the main window: the lists, the
// settings, the prompts, the database writer (null in local-file mode), the photo folder and clock,
// the RFID reader and the host of the permanent-discount input.

#include "catalogue/MenuRules.h"
#include "catalogue/Photos.h"
#include "devices/RfidReader.h"

#include <functional>
#include <memory>

namespace tavlo {

class OrderCommandHost;

struct MenuServices {
    ReferenceData* refs = nullptr;
    Settings* settings = nullptr;
    Prompter* prompter = nullptr;
    bool* settingsDirty = nullptr;
    std::function<CatalogueWriter*()> writer;          // null or returning null: local-file mode
    std::function<bool()> serverMode;
    std::function<void()> saveSettings;
    QString photoFolder;                               // with a trailing separator
    std::function<DateTime()> now;                     // SharedNow
    // Opens the reader when the dish editor opens (RFID in use); null gives the library reader.
    std::function<std::unique_ptr<RfidReader>()> openReader;
    DishPhotoSource databasePhoto;                     // server mode: a dish's database photo
    OrderCommandHost* discountHost = nullptr;          // "Постоянная скидка" input
    int receiptLanguageId = 0;                         // selected receipt language, 0 none

    bool isServer() const { return serverMode && serverMode(); }
    CatalogueWriter* dbWriter() const { return writer ? writer() : nullptr; }
    MenuContext context() const
    {
        return MenuContext{*refs, *settings, *prompter, dbWriter(), isServer(), settingsDirty, saveSettings};
    }
};

}  // namespace tavlo
