// The kitchen-station list on the settings page's kitchen tab, and where its edits go in server mode.
#include "app/ui/MainWindow.h"
#include "app/ui/SettingsPage.h"
#include "catalogue/ui/MenuPanel.h"
#include "kitchen/ui/KitchenStationsPage.h"

#include <QCheckBox>

namespace tavlo {

void MainWindow::buildKitchenStations()
{
    kitchenPage_ = new KitchenStationsPage(this);
    settings_->AddToPage(SettingsPage::Kitchen, kitchenPage_);
    // The page follows the kitchen tab's check boxes before they are applied.
    auto box = [this](SettingId id) { return qobject_cast<QCheckBox*>(settings_->control(id)); };
    if (QCheckBox* colours = box(SettingId::CheckBox_IspCvKuh))
        connect(colours, &QCheckBox::toggled, kitchenPage_, &KitchenStationsPage::SetColoursOn);
    if (QCheckBox* passwords = box(SettingId::CheckBox_IspCvKuhPar))
        connect(passwords, &QCheckBox::toggled, kitchenPage_, &KitchenStationsPage::SetPasswordsOn);
    if (QCheckBox* inUse = box(SettingId::Panel_SpisKuh))
        connect(inUse, &QCheckBox::toggled, kitchenPage_, &QWidget::setEnabled);
}

void MainWindow::showKitchenStations()
{
    KitchenStationsContext ctx;
    ctx.refs = &ws_->refs;
    ctx.settings = &ws_->settings;
    ctx.prompter = &ws_->prompter();
    ctx.photoFolder = ws_->photoFolder();
    ctx.serverMode = ws_->serverMode();
    if (ctx.serverMode) {
        kitchenWriter_ = std::make_unique<DatabaseStationWriter>(ws_->db.connection, ws_->clock(), [this] {
            return static_cast<int>(ws_->settings.integer(SettingId::Value_IDZav));
        });
        ctx.writer = kitchenWriter_.get();
    }
    ctx.changed = [this] { ws_->SettingsDirty = true; };
    ctx.menuChanged = [this] {
        ws_->SettingsDirty = true;
        if (menuPanel_)
            menuPanel_->Refresh();
    };
    kitchenPage_->SetContext(std::move(ctx));
    // As the page shows them (the settings page is filled first).
    auto on = [this](SettingId id) {
        const auto* box = qobject_cast<QCheckBox*>(settings_->control(id));
        return box ? box->isChecked() : ws_->settings.flag(id);
    };
    kitchenPage_->SetColoursOn(on(SettingId::CheckBox_IspCvKuh));
    kitchenPage_->SetPasswordsOn(on(SettingId::CheckBox_IspCvKuhPar));
    kitchenPage_->setEnabled(on(SettingId::Panel_SpisKuh));
}

}  // namespace tavlo
