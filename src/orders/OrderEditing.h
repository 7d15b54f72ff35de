#pragma once
// The waiter's work on the current order slot: dishes added from the menu lists, by quick key, by
// barcode or as a free item; quantities; deleting lines with a reason record; note flags,
// modifiers and the line comment; finding a dish; the stop list. No widgets: the order screen and
// the headless station call these same functions and lend them what only they have through
// OrderEditHost.
//
// Every change stamps the slot (DAT_IZM = SharedNow, ZapBD false) so that the synchronisation
// writes it; the periodic refresh stays stopped while an operation runs and is restarted, after
// the save-if-needed step, on every way out (RefreshPause).

#include "billing/DiscountCommands.h"
#include "model/Catalogue.h"
#include "model/Deletions.h"
#include "model/Hall.h"
#include "model/Settings.h"
#include "model/ReferenceData.h"
#include "platform/Clock.h"
#include "storage/OperationLog.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace tavlo {


inline constexpr int kLogCodeLineDeleted = 38;      // "Удаление блюда"
inline constexpr int kLogCodeQuantityChanged = 39;  // "Коррекция количества"
inline constexpr int kLogCodeOrderOpened = 52;      // first line of a new order
inline constexpr int kLogCodeFreeItem = 55;         // "Добавить отдельно"

// What the "Удаление блюда" dialog gives back.
struct DeletionChoice {
    QString reason;
    bool writtenOff = false;
};

// What the operations need of the screen (or of the station) besides OrderCommandHost.
class OrderEditHost : public OrderCommandHost {
public:
    virtual bool AskYesNo(const QString& text) = 0;
    // The modifier picker; nullopt when closed without a choice.
    virtual std::optional<AListModif> PickModifier() = 0;
    // "Удаление блюда"; nullopt for "Отмена".
    virtual std::optional<DeletionChoice> AskDeletionReason(const std::vector<AListPrimUdalBl>& known) = 0;
    // The dish editor on a new record (a free item); nullopt when cancelled.
    virtual std::optional<AListBl> EditFreeItem(const AListBl& prefill) = 0;
    // A line of text: the search text, a barcode typed by hand. nullopt when cancelled.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt) = 0;
    // A deleted-dish record was appended: the history file is saved (and in server mode the record
    // reaches the database).
    virtual void DeletionRecorded(const AListUdalBl& record) = 0;
    // The menu lists show a changed count or a dish switched off or on.
    virtual void MenuChanged() = 0;
    // The table's button shows its state; an emptied slot loses its tab.
    virtual void PaintTable(int table) = 0;
    // "Модификатор не может быть присвоен …": the settings are saved.
    virtual void SaveSettings() = 0;
    // A kitchen cancellation ticket ("Отказ от блюда") for `quantity` of the line.
    virtual void CancellationTicket(int table, int slot, const AListStolB& line, double quantity) = 0;
};

// The dish counts of the shared database (server mode): two workstations cannot sell the same
// last portion.
class StopListStore {
public:
    virtual ~StopListStore() = default;
    struct Take {
        bool taken = false;  // the count was decremented
        double left = 0;     // the count after the take, or the count there is when refused
    };
    // Decrements the dish's count by `quantity` when at least that much remains, and stamps the
    // change; a database failure throws.
    virtual Take TakeFromStopList(std::int32_t dishId, double quantity) = 0;
    // The dish leaves the menu (VKL null), stamped.
    virtual void SwitchOffDish(std::int32_t dishId) = 0;
};

// Values remembered from the last free item, to prefill the next one.
struct FreeItemMemory {
    double Porciy = 0;
    QString Naim_ED;
    std::int32_t ID_ED = 0;
    std::uint8_t Otvets = 0;
    std::int32_t OtvKuh = 0;
};

// Everything an order operation works on and with.
struct OrderEditContext {
    OrderEditContext(Hall& h, int& t, int& sl, Settings& st, ReferenceData& r, std::vector<AListStolB>& quick,
                     std::vector<AListUdalBl>& del, Clock& c, OperationLogSink& lg, OrderEditHost& hs)
        : hall(h), table(t), slot(sl), settings(st), refs(r), quickDishes(quick), deleted(del), clock(c), log(lg), host(hs)
    {
    }

    Hall& hall;
    int& table;  // the current table (index)
    int& slot;   // the current slot of it
    Settings& settings;
    ReferenceData& refs;
    std::vector<AListStolB>& quickDishes;
    std::vector<AListUdalBl>& deleted;
    Clock& clock;
    OperationLogSink& log;
    OrderEditHost& host;
    bool serverMode = false;
    StopListStore* stopList = nullptr;  // server mode only
    bool* settingsDirty = nullptr;
    bool* hallDirty = nullptr;
    FreeItemMemory* freeItem = nullptr;
    // Order editing locked by the staff log-in (nothing may change).
    bool editingLocked = false;
    // The member logged in at the access button (personal log-in; id 0 and no name: nobody).
    AListOB loggedInStaff;
    // The staff picker's choice (index into refs.AListOB), -1 none.
    int pickedStaff = -1;

    AListStol& order() { return hall[table].PLStol[slot]; }
};

// The protection of a flag with its two passwords when the flag is on, else the order rule.
PasswordGuard GuardOrOrderRule(const Settings& s, SettingId flag, SettingId password1, SettingId password2);

// Nothing may be edited (log-in lock, delivery slot).
bool EditingRefused(OrderEditContext& ctx);

// ---- adding ---------------------------------------------------------------------------------

enum class AddSource : std::uint8_t { Menu, QuickKey, Barcode, Other };

// One dish into the current slot. `merge`: may join an equal line; `quickLine`: the quick key's
// line when called from a key without merging (its modifier is taken). Returns the index of the
// new or changed line; nullopt when nothing was added.
std::optional<int> AddDishToOrder(OrderEditContext& ctx, const AListBl& dish, bool merge, double quantity,
                                  const AListStolB* quickLine = nullptr);

// A dish chosen in the menu list (or the station's "add"): guards, password, the quantity prompt
// when `askQuantity` or CheckBox_DobBlKol (unless `quantity` is given), then AddDishToOrder with
// merging; the refresh restarts.
std::optional<int> ChooseDish(OrderEditContext& ctx, const AListBl& dish, bool askQuantity,
                              std::optional<double> quantity = std::nullopt);

// F1..F12 (key 0..11): the bound dish, quantity 1, merging. Nothing for an unbound key.
std::optional<int> AddQuickKey(OrderEditContext& ctx, int key);
// Binds the quick key to the dish; a key already holding a dish asks first. false when kept.
bool BindQuickKey(OrderEditContext& ctx, int key, const AListBl& dish);

// "Добавить отдельно": a free item from the dish editor. The index of the new line.
std::optional<int> AddFreeItem(OrderEditContext& ctx);

// A dish by id among all dishes (in use or not); null when none.
const AListBl* FindDish(const ReferenceData& refs, std::int32_t id);
AListBl* FindDish(ReferenceData& refs, std::int32_t id);

// ---- barcodes and search --------------------------------------------------------------------

struct BarcodeMatch {
    const AListBl* dish = nullptr;
    double quantity = 1;
};
// A scanned code (digits only): a 13-digit code starting with "2" is a weight code (dish barcode
// from its first SpinEdit_KolCfVK digits, quantity from the rest over 10^SpinEdit_CtepVes);
// otherwise the code equals a dish barcode as a whole. In-use dishes of in-use types, list order.
BarcodeMatch MatchBarcode(const std::vector<AListTip>& types, const QString& digits, const Settings& s);

enum class BarcodeOutcome : std::uint8_t { Added, Ignored, NotFound, Refused, DiscountCard };
// The barcode field's text: digits kept, shorter than 5 ignored, the match added (merging). When
// no dish matches and discount cards are in use, `tryCard` decides whether the code was a card.
BarcodeOutcome ProcessBarcode(OrderEditContext& ctx, const QString& text,
                              const std::function<bool(const QString&)>& tryCard = {});
// The text shown for an unknown code: code + " - " + "Штрих-код неверен".
QString BadBarcodeText(const QString& code);

// Dishes in use of types in use whose upper-cased name, second name or barcode contains the
// cleaned, upper-cased text; sorted by upper-cased name. Empty text: nullopt (nothing to do).
std::optional<std::vector<const AListBl*>> SearchDishes(const std::vector<AListTip>& types, const QString& text);

// ---- changing lines -------------------------------------------------------------------------

// A typed quantity: "+x" adds, "-x" subtracts, anything else is the new value; nullopt when
// unreadable. Never below 0.
std::optional<double> ApplyQuantityInput(double old, const QString& text);

enum class EditOutcome : std::uint8_t { Changed, Unchanged, Refused, Cancelled };

// "Коррекция количества" of display row `row` (0-based). A pseudo-row opens the discount or the
// service-charge entry. `typed`: the text when it is already known (the station); otherwise the
// host is asked.
EditOutcome CorrectQuantity(OrderEditContext& ctx, int row, const std::optional<QString>& typed = std::nullopt);

// "Удалить": the real lines among `rows` (display rows), last to first.
EditOutcome DeleteLines(OrderEditContext& ctx, std::vector<int> rows);

// Records a deleted dish when its role is tracked; false when the reason dialog was cancelled.
bool RecordDeletedDish(OrderEditContext& ctx, const AListStolB& line, double quantity, DateTime when);

enum class NoteAction : std::uint8_t { Later = PrimLater, TakeAway = PrimTakeAway, Served = PrimServed, Clear = 0 };
// "Приготовить попозже", "На вынос", "Подано", "Отмена" on the rows (all lines with `allLines`).
EditOutcome SetNoteFlag(OrderEditContext& ctx, NoteAction action, const std::vector<int>& rows, bool allLines);

// "Добавить модификатор": the picker's choice (or `chosen`) on the selected lines.
EditOutcome AssignModifier(OrderEditContext& ctx, const std::vector<int>& rows,
                           const std::optional<AListModif>& chosen = std::nullopt);

// The line's free-text comment (PrimK).
EditOutcome SetLineComment(OrderEditContext& ctx, int row, const QString& text);

// The guest picker's choice: the order's guest count (1 or more). An order with lines is stamped
// (a service charge per guest changes its amount); an empty slot keeps the count for its order.
EditOutcome SetGuestCount(OrderEditContext& ctx, int guests);

// ---- the slot ---------------------------------------------------------------------------------

// A local change the database and the printed bill have not seen: DAT_IZM, ZapBD false, BPChek
// false, and IzmObsl false for a percentage service charge.
void StampOrderChange(AListStol& slot, const Settings& s, DateTime now, bool clearsBill = true);

// After a slot lost its last line: the table shows its first slot with lines (0 if none), and the
// current slot follows. The caller repaints the table.
void SlotEmptied(OrderEditContext& ctx);

}  // namespace tavlo
