#pragma once
// The order rules' host on the screen: passwords, the keypad or an input box, the modifier
// picker, the deletion-reason dialog, the free-item editor, and the window's redraws.

#include "app/OrderDesk.h"

#include <QString>
#include <functional>

class QWidget;

namespace tavlo {

struct MenuServices;

class ScreenOrderHost final : public WorkstationOrderHost {
public:
    struct Screen {
        QWidget* parent = nullptr;
        MenuServices* menu = nullptr;                // the dish editor and the modifier picker
        std::function<void()> refreshOrderList;
        std::function<void(int table)> paintTable;
        std::function<void()> menuChanged;
    };
    ScreenOrderHost(Workstation& ws, StartupSteps& steps, Screen screen);

    bool CheckPassword(const PasswordGuard& guard) override;
    std::optional<QString> AskValue(const ValueRequest& request) override;
    void ShowNotice(const QString& text, bool warning) override;
    void RefreshOrderList() override;
    void Beep() override;
    bool AskYesNo(const QString& text) override;
    std::optional<AListModif> PickModifier() override;
    std::optional<DeletionChoice> AskDeletionReason(const std::vector<AListPrimUdalBl>& known) override;
    std::optional<AListBl> EditFreeItem(const AListBl& prefill) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt) override;
    void MenuChanged() override;
    void PaintTable(int table) override;

private:
    Screen screen_;
    int modifierPosition_ = 0;
};

}  // namespace tavlo
