/*
 * Answers the order rules' questions with dialogs over the window and passes their redraw requests
 * to the callbacks in Screen. Values come from the touch keypad or from an input box, depending on
 * a setting, and reach the caller as text either way. A cancelled dialog gives nullopt, which is
 * distinct from an empty answer. Notices, beeps and yes/no questions go through the workstation's
 * prompter, while the modifier picker and the dish editor need the menu services and give nullopt
 * without them.
 */
#include "app/ui/ScreenOrderHost.h"

#include "billing/Money.h"
#include "catalogue/ui/DishEditorDialog.h"
#include "catalogue/ui/MenuServices.h"
#include "catalogue/ui/ModifiersDialog.h"
#include "orders/ui/DeletionReasonDialog.h"
#include "staff/Passwords.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QApplication>
#include <QInputDialog>

namespace tavlo {

namespace {

// The quantity case leaves the switch and shares the last return, so a mode outside the
// enumeration is treated as a quantity too.
KeypadEntry EntryOf(KeypadMode m)
{
    switch (m) {
    case KeypadMode::Discount:
        return KeypadEntry::Discount;
    case KeypadMode::ServiceCharge:
        return KeypadEntry::ServiceCharge;
    case KeypadMode::Quantity:
        break;
    }
    return KeypadEntry::Quantity;
}

}  // namespace

ScreenOrderHost::ScreenOrderHost(Workstation& ws, StartupSteps& steps, Screen screen)
    : WorkstationOrderHost(ws, steps), screen_(std::move(screen))
{
}

bool ScreenOrderHost::CheckPassword(const PasswordGuard& guard)
{
    // A refusal ends the operation without a word: the waiter sees that nothing happened.
    return ws_.CheckGuard(guard);
}

std::optional<QString> ScreenOrderHost::AskValue(const ValueRequest& r)
{
    if (ws_.settings.flag(SettingId::CheckBox_IspSensor)) {
        // A starting text that is no number opens the keypad at 0.
        const double start = ParseNumber(r.initial).value_or(0);
        const std::optional<double> v =
            AskKeypadNumber(screen_.parent, EntryOf(r.mode), start, static_cast<int>(ws_.settings.integer(SettingId::SpinEdit_ProzKl)),
                            [this] { ws_.prompter().Beep(); });
        if (!v)
            return std::nullopt;
        // Quantities keep three decimals and the other modes two: 1.5 becomes "1.500" as a
        // quantity and "1.50" as a discount. The decimal sign is a point whatever the locale.
        return QString::number(*v, 'f', r.mode == KeypadMode::Quantity ? 3 : 2);
    }
    bool ok = false;
    const QString v = QInputDialog::getText(screen_.parent, r.caption, r.prompt, QLineEdit::Normal, r.initial, &ok);
    return ok ? std::optional<QString>(v) : std::nullopt;
}

void ScreenOrderHost::ShowNotice(const QString& text, bool warning) { ws_.prompter().ShowNotice(text, warning); }

void ScreenOrderHost::RefreshOrderList()
{
    // A callback left unset is skipped, so a host can be made without a window to redraw;
    // MenuChanged and PaintTable do the same.
    if (screen_.refreshOrderList)
        screen_.refreshOrderList();
}

void ScreenOrderHost::Beep()
{
    ws_.prompter().Beep();
}

bool ScreenOrderHost::AskYesNo(const QString& text) { return ws_.prompter().AskYesNo(text); }

std::optional<AListModif> ScreenOrderHost::PickModifier()
{
    if (!screen_.menu)
        return std::nullopt;
    ModifierContext ctx{ws_.refs.AListModif, ws_.prompter(), screen_.menu->dbWriter(), screen_.menu->isServer(),
                        &ws_.SettingsDirty, [this] { return ws_.refs.TakeLocalModifierId(); }};
    // The namespace is spelled out because this method's own name hides the free function.
    const std::optional<PickedModifier> m = tavlo::PickModifier(screen_.parent, ctx, modifierPosition_);
    if (!m)
        return std::nullopt;
    return AListModif{m->ID, m->text};
}

std::optional<DeletionChoice> ScreenOrderHost::AskDeletionReason(const std::vector<AListPrimUdalBl>& known)
{
    return DeletionReasonDialog::Ask(known, screen_.parent);
}

std::optional<AListBl> ScreenOrderHost::EditFreeItem(const AListBl& prefill)
{
    if (!screen_.menu)
        return std::nullopt;
    DishEditorDialog editor(prefill, nullptr, *screen_.menu, screen_.parent);
    // The edited dish is returned only when the dialog is accepted; the prefill itself is const
    // and stays as it was.
    if (editor.exec() != QDialog::Accepted)
        return std::nullopt;
    return editor.dish();
}

std::optional<QString> ScreenOrderHost::AskText(const QString& caption, const QString& prompt)
{
    bool ok = false;
    const QString v = QInputDialog::getText(screen_.parent, caption, prompt, QLineEdit::Normal, QString(), &ok);
    return ok ? std::optional<QString>(v) : std::nullopt;
}

void ScreenOrderHost::MenuChanged()
{
    if (screen_.menuChanged)
        screen_.menuChanged();
}

void ScreenOrderHost::PaintTable(int table)
{
    if (screen_.paintTable)
        screen_.paintTable(table);
}

}  // namespace tavlo
