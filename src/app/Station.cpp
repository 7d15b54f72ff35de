/*
 * Runs the workstation without a window: Start brings it up, Execute takes one command line and
 * gives back one compact JSON object, and Shutdown closes it down. A line is split into words and
 * matched to a command in run, which calls the same desk functions and order rules that ask their
 * questions through a prompter. Those questions are answered from a queue, so an `answer` line has
 * to come before the command that will ask. A refusal is thrown from wherever it is found and
 * becomes an answer with "ok" false. The prompter is shared by the workstation, the order host and
 * run; it carries the queued answers, the collected notices and the flags that explain why a
 * command was declined.
 */
#include "app/Station.h"

#include "app/BillDesk.h"
#include "app/CashDesk.h"
#include "app/DayCloseDesk.h"
#include "app/KitchenDesk.h"
#include "app/OrderDesk.h"
#include "app/PayDesk.h"
#include "app/StaffDesk.h"
#include "app/SyncDesk.h"
#include "app/TypedNumber.h"
#include "app/WorkstationSteps.h"
#include "cash/DayCloseReport.h"
#include "i18n/LanguageIndex.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Guarded.h"
#include "staff/Passwords.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <cmath>
#include <deque>
#include <exception>
#include <set>

namespace tavlo {

using S = SettingId;

namespace {

// Answers of `answer` that are buttons; anything else is a typed text.
enum class Queued { Yes, No, Ok, Cancel, Text };

// The text is read only when the kind is Text. The `answer` command fills it for the button kinds
// too, where it has no effect.
struct QueuedAnswer {
    Queued kind = Queued::Ok;
    QString text;
};

// Quantities and amounts larger than this are typing errors, not orders.
constexpr double kLargestNumber = 1e6;
// The clock moves by at most ten years either way.
constexpr double kLargestOffsetSeconds = 10.0 * 366 * 86400;
// 600000 ms is ten minutes.
constexpr int kLargestHoldMs = 600000;

}  // namespace

// Prompts that never wait: a queued answer or the default one; every text shown is kept for the
// next answer's "notices".
class StationPrompter final : public Prompter {
public:
    void ShowNotice(const QString& text, bool) override { notices_ << text; }
    // With an empty queue both questions are confirmed, so a command whose question should be
    // declined needs "no" or "cancel" queued beforehand.
    bool AskOkCancel(const QString& text) override { return button(text, true); }
    bool AskYesNo(const QString& text) override { return button(text, true); }
    Answer AskYesNoCancel(const QString& text) override
    {
        // Only a queued "cancel" marks the command as cancelled. "No" is an ordinary answer here,
        // while "ok", "yes" and a typed text all count as Yes, as an empty queue does.
        notices_ << text;
        const auto a = take();
        if (!a)
            return Answer::Yes;
        switch (a->kind) {
        case Queued::No:
            return Answer::No;
        case Queued::Cancel:
            cancelled_ = true;
            return Answer::Cancel;
        default:
            return Answer::Yes;
        }
    }
    // Cancelled unless a text was queued: nobody at the station types a password by itself.
    std::optional<QString> AskPassword(const QString& caption) override
    {
        notices_ << caption;
        const auto a = take();
        // The queued answer is used up even when it is a button. A "yes" waiting in the queue
        // therefore cancels the password prompt, and the next prompt gets the answer after it.
        if (!a || a->kind != Queued::Text) {
            cancelled_ = true;
            return std::nullopt;
        }
        return a->text;
    }
    QString AskOpenFile(const QString& caption, const QString&, const QString&) override
    {
        notices_ << caption;
        // The prompt uses up one queued answer although the result is an empty name in any case.
        // Without this, the following prompt would receive the answer queued for this one.
        take();
        return {};
    }

    // A text prompt: the queued text, the default for "ok"/"yes", nothing for "cancel"/"no".
    std::optional<QString> text(const QString& shown, const QString& initial)
    {
        // A caller with nothing to show passes an empty text, as the day-close dialog does, and no
        // blank notice is added.
        if (!shown.isEmpty())
            notices_ << shown;
        const auto a = take();
        if (!a)
            return initial;
        switch (a->kind) {
        case Queued::Text:
            return a->text;
        case Queued::No:
        case Queued::Cancel:
            cancelled_ = true;
            return std::nullopt;
        default:
            return initial;
        }
    }
    // Answers leave the queue in the order they were queued, one for each call. An empty result
    // means that nothing was queued, and the caller then falls back to its own default; it is not
    // the same as a queued "cancel".
    std::optional<QueuedAnswer> take()
    {
        if (queue_.empty())
            return std::nullopt;
        QueuedAnswer a = queue_.front();
        queue_.pop_front();
        return a;
    }

    void queue(QueuedAnswer a) { queue_.push_back(std::move(a)); }
    // The list is emptied as it is handed over, so a notice is reported in one answer and not
    // repeated in the next.
    QStringList takeNotices() { return std::exchange(notices_, {}); }
    void note(const QString& text) { notices_ << text; }

    // What made the last command end without a change.
    bool cancelled_ = false;
    // Set by the order host when a guard refuses, cleared by run before each command. It takes
    // precedence over cancelled_ when the reason of a refusal is chosen.
    bool passwordRefused_ = false;

private:
    // "No" and "cancel" both return false, but only "cancel" sets cancelled_, so after a "no" the
    // command reports its own reason. A queued text is no button: it is used up and the default
    // applies.
    bool button(const QString& text, bool byDefault)
    {
        notices_ << text;
        const auto a = take();
        if (!a)
            return byDefault;
        switch (a->kind) {
        case Queued::No:
            return false;
        case Queued::Cancel:
            cancelled_ = true;
            return false;
        case Queued::Text:
            return byDefault;
        default:
            return true;
        }
    }

    // Not cleared between commands. An answer that no prompt took stays at the front and goes to
    // the first prompt of a later command.
    std::deque<QueuedAnswer> queue_;
    QStringList notices_;
};

// The station's half of the order host: the prompts, answered from the queue.
class StationOrderHost final : public WorkstationOrderHost {
public:
    // The host keeps a reference to the prompter, so the prompter has to outlive it. The station
    // owns both and releases the host first, in Shutdown.
    StationOrderHost(Workstation& ws, StartupSteps& steps, StationPrompter& prompter)
        : WorkstationOrderHost(ws, steps), prompter_(prompter)
    {
    }

    bool CheckPassword(const PasswordGuard& guard) override
    {
        if (ws_.CheckGuard(guard))
            return true;
        // The order screen ends a refused operation without a word; the answer's error says it.
        prompter_.passwordRefused_ = true;
        return false;
    }
    std::optional<QString> AskValue(const ValueRequest& request) override
    {
        // An empty caption is left out together with its blank, so the notice does not begin with
        // a space. The request's initial value is what an empty queue, "ok" or "yes" returns.
        return prompter_.text(request.caption.isEmpty() ? request.prompt : request.caption + QLatin1Char(' ') + request.prompt,
                              request.initial);
    }
    void ShowNotice(const QString& text, bool warning) override { prompter_.ShowNotice(text, warning); }
    void RefreshOrderList() override {}
    void Beep() override {}
    bool AskYesNo(const QString& text) override { return prompter_.AskYesNo(text); }
    std::optional<AListModif> PickModifier() override
    {
        // This prompt needs a typed text: an empty queue or a button answer cancels it. It adds no
        // notice, so the answer does not show that a modifier was asked for.
        const auto a = prompter_.take();
        if (!a || a->kind != Queued::Text) {
            prompter_.cancelled_ = true;
            return std::nullopt;
        }
        bool isId = false;
        // A text that reads as a whole number is compared with the IDs only, other texts with the
        // names only, ignoring case. "12" finds the modifier with ID 12 but not one named "12".
        // The first match is taken.
        const int id = a->text.toInt(&isId);
        for (const AListModif& m : ws_.refs.AListModif)
            if ((isId && m.ID == id) || (!isId && m.Modif.compare(a->text, Qt::CaseInsensitive) == 0))
                return m;
        // An unknown modifier ends like a cancelled prompt, so the command can report "cancelled"
        // instead of going on without the modifier.
        prompter_.cancelled_ = true;
        return std::nullopt;
    }
    // The reason of `del POS REASON`, else a queued text; with neither the dialog is confirmed
    // with an empty reason ("Ввести" is its default button).
    std::optional<DeletionChoice> AskDeletionReason(const std::vector<AListPrimUdalBl>&) override
    {
        // A reason given on the command line leaves the queue untouched; queued answers remain for
        // the prompts that follow.
        if (reason_)
            return DeletionChoice{*reason_, false};
        const auto a = prompter_.take();
        if (a && (a->kind == Queued::Cancel || a->kind == Queued::No)) {
            prompter_.cancelled_ = true;
            return std::nullopt;
        }
        return DeletionChoice{a && a->kind == Queued::Text ? a->text : QString(), false};
    }
    // The station has no dish editor: a free item is never added from it.
    std::optional<AListBl> EditFreeItem(const AListBl&) override
    {
        prompter_.cancelled_ = true;
        return std::nullopt;
    }
    std::optional<QString> AskText(const QString& caption, const QString& prompt) override
    {
        return prompter_.text(caption.isEmpty() ? prompt : caption + QLatin1Char(' ') + prompt, QString());
    }
    void MenuChanged() override {}
    void PaintTable(int) override {}

    // Lives for one command: run clears it before dispatching, and `del` sets it before the
    // deletion rules ask. A reason left over would be given to the next deletion without asking.
    std::optional<QString> reason_;

private:
    StationPrompter& prompter_;
};

namespace {

// A refusal: nothing changed.
struct Refusal {
    QString error;
};

// Being [[noreturn]], it lets the switch cases below end without a break and lets functions call
// it where a value would otherwise be needed. Refusal is not derived from std::exception, so it
// needs its own catch in Execute.
[[noreturn]] void Refuse(const QString& error) { throw Refusal{error}; }

// Words separated by blanks; a word in double quotes may hold blanks ("" is an empty word).
QStringList SplitWords(const QString& line)
{
    // For example, `note 1 "no salt"` gives the three words note, 1 and no salt. A line of blanks
    // gives an empty list, which run refuses.
    QStringList words;
    int i = 0;
    const int n = static_cast<int>(line.size());
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line[i] == QLatin1Char('"')) {
            // The word runs to the next double quote. There is no escape sign, so a word cannot
            // contain a double quote itself.
            const auto end = line.indexOf(QLatin1Char('"'), i + 1);
            if (end < 0)
                Refuse(QStringLiteral("unterminated quote"));
            word = line.mid(i + 1, end - i - 1);
            i = static_cast<int>(end) + 1;
            // A blank or the end of the line has to follow the closing quote: `"ab"c` is refused
            // and not split into two words.
            if (i < n && !line[i].isSpace())
                Refuse(QStringLiteral("text after a closing quote"));
        } else {
            while (i < n && !line[i].isSpace()) {
                if (line[i] == QLatin1Char('"'))
                    Refuse(QStringLiteral("quote inside a word"));
                word += line[i++];
            }
        }
        words << word;
    }
    return words;
}

// A whole number written in decimal digits (an optional sign).
int WholeNumber(const QString& word, const char* what)
{
    bool ok = false;
    const int v = word.toInt(&ok, 10);
    // toInt alone would accept "+5", and blanks around the digits, which a quoted word can
    // contain. Both are refused here. "-5" passes, so callers check the range themselves.
    if (!ok || word.contains(QLatin1Char('+')) || word != word.trimmed())
        Refuse(QStringLiteral("%1 is not a whole number").arg(QLatin1String(what)));
    return v;
}

// A number with a decimal point or comma; never NaN or infinite.
double DecimalNumber(QString word, const char* what)
{
    // The comma is a decimal sign, never a thousands separator: "1,5" is 1.5 and "1,000" is 1.
    word.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = word.toDouble(&ok);
    if (!ok || !std::isfinite(v) || word.contains(QLatin1Char('e'), Qt::CaseInsensitive) ||
        word.contains(QLatin1Char('+')) || word != word.trimmed())
        Refuse(QStringLiteral("%1 is not a number").arg(QLatin1String(what)));
    return v;
}

// Both round halves away from zero, money to two decimals and quantities to three: 2.346 becomes
// 2.35 as money and stays 2.346 as a quantity. Money is applied to values put into an answer, not
// to the amounts that are booked.
double Money(double v) { return std::round(v * 100.0) / 100.0; }
double Quantity(double v) { return std::round(v * 1000.0) / 1000.0; }

// These names are looked up after the built commands and answered with "not available" instead of
// "unknown command". A command that gets its own branch in run no longer reaches this list.
const std::set<QString>& NotBuiltCommands()
{
    static const std::set<QString> names{
        QStringLiteral("move"),
    };
    return names;
}

}  // namespace

// Steps handed in replace the workstation's real ones; a null pointer selects WorkstationSteps.
// The clock offset is set here, before Start passes the clock to the workstation and start-up
// computes the working day.
Station::Station(QString home, double clockOffsetSeconds, std::unique_ptr<StartupSteps> steps)
    : home_(std::move(home))
    , prompter_(std::make_unique<StationPrompter>())
    , steps_(steps ? std::move(steps) : std::make_unique<WorkstationSteps>())
{
    clock_.setOffset(clockOffsetSeconds * kSecond);
}

Station::~Station()
{
    // Closes a station that was started and not yet ended by `quit`. After `quit` or a failed
    // start the call does nothing.
    Shutdown();
}

QString Station::StartError(StartResult r, const QString& home)
{
    switch (r) {
    // A successful start has no error text. The other results each give one, and the two that
    // concern the folder's use or access name the folder.
    case StartResult::Started:
        return {};
    case StartResult::FolderBusy:
        return QStringLiteral("the program folder %1 is in use by another station or by the program").arg(home);
    case StartResult::FolderUnusable:
        return QStringLiteral("the program folder %1 cannot be created or written").arg(home);
    case StartResult::NetworkFolder:
        return QStringLiteral("the program folder %1 is on a network share").arg(home);
    case StartResult::Ended:
        return QStringLiteral("the start-up ended (the database server is required and did not answer)");
    }
    return {};
}

Station::StartResult Station::Start()
{
    // Each early return below leaves finished_ true and started_ false. A failed start therefore
    // never reaches the shutdown sequence, which would save settings and hall state that may not
    // have been loaded.
    finished_ = true;  // until the start succeeds
    if (!QDir().mkpath(home_))
        return StartResult::FolderUnusable;
    // One station or program per folder, as the program itself takes it.
    guard_ = std::make_unique<SingleInstanceGuard>(home_);
    // The folder has to exist before the guard can be taken in it. When the guard fails and nobody
    // else holds it, the folder itself is reported as unusable instead of busy.
    if (!guard_->acquire())
        return guard_->heldByAnother() ? StartResult::FolderBusy : StartResult::FolderUnusable;
    if (!IsFolderWritable(home_))
        return StartResult::FolderUnusable;
    if (IsOnNetworkFileSystem(home_)) {
        prompter_->ShowNotice(Tx(kTextNetworkStartForbidden), true);
        return StartResult::NetworkFolder;
    }
    // The workstation is given the station's own prompter, so questions asked during start-up are
    // answered from the same queue and their texts are kept for a later answer.
    ws_ = std::make_unique<Workstation>(home_, *prompter_, clock_);
    // The methods of WindowHost do nothing by default, so the creation sequence runs in its full
    // order with the window's steps empty.
    WindowHost noWindow;
    const StartPlan plan = RunWindowCreation(*ws_, noWindow, *steps_);
    // This has to come before the plan is used: when the start-up ends early, RunWindowCreation
    // returns a default plan with showWelcome set, which would look like an ordinary first screen.
    if (ws_->db.endProgram)
        return StartResult::Ended;
    // The language index file, as the program reads it after its window exists.
    if (auto idx = ReadLanguageIndexFile(QDir(home_).filePath(QStringLiteral("yazik.txt")))) {
        // The file has the last word. If it holds index 2 and loading the settings changed the
        // language to 1, the station ends up with 2, and the interface texts are applied once more
        // to match.
        ws_->languageIndex = *idx;
        Guarded("ApplyInterfaceLanguage", [&] { steps_->ApplyInterfaceLanguage(*ws_); });
    }
    // The welcome page's click: the station works as a waiter's screen.
    if (plan.showWelcome)
        ws_->WorkMode = WorkModeId::Waiter;
    RunFirstShowing(*ws_, *steps_);
    // The front office is entered only in waiter mode. When the settings start the station in
    // another mode, this step is skipped and the order commands answer "not in waiter mode".
    if (ws_->WorkMode == WorkModeId::Waiter)
        EnterFrontOffice(*ws_, *steps_);
    // The host is created once the start can no longer fail, and started_ is set after it. run
    // relies on this: it checks started_ and then uses ws_ and host_ without further checks.
    host_ = std::make_unique<StationOrderHost>(*ws_, *steps_, *prompter_);
    started_ = true;
    finished_ = false;
    return StartResult::Started;
}

void Station::Shutdown()
{
    if (!started_)
        return;
    // Cleared before the work begins, so a second call, such as the destructor's after `quit`,
    // returns at once and the shutdown sequence runs a single time.
    started_ = false;
    finished_ = true;
    // The host refers to the workstation and the steps, so it goes before they are shut down. The
    // workstation object itself is kept, and only its shutdown sequence runs.
    host_.reset();
    RunShutdown(*ws_, *steps_);
}

QByteArray Station::Refused(const QString& error)
{
    QJsonObject answer{{QStringLiteral("ok"), false}, {QStringLiteral("error"), error}};
    // What the prompts showed before the refusal belongs to this answer. Taking the notices here
    // also keeps them out of the next command's answer.
    answer[QStringLiteral("notices")] = QJsonArray::fromStringList(prompter_->takeNotices());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// Turns whatever run throws into an answer, so one failing command does not end the station. A
// Refusal carries its own wording; other exceptions are reported with "failed". The notices are
// taken on these paths as well.
QByteArray Station::Execute(const QString& line)
{
    QJsonObject answer;
    try {
        return run(line);
    } catch (const Refusal& r) {
        return Refused(r.error);
    } catch (const std::exception& e) {
        answer[QStringLiteral("ok")] = false;
        answer[QStringLiteral("error")] = QStringLiteral("failed: ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        answer[QStringLiteral("ok")] = false;
        answer[QStringLiteral("error")] = QStringLiteral("failed");
    }
    answer[QStringLiteral("notices")] = QJsonArray::fromStringList(prompter_->takeNotices());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray Station::run(const QString& rawLine)
{
    QString line = rawLine;
    while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    // Checked before the line is parsed: after `quit`, even a malformed or empty line is answered
    // with "the station is not running".
    if (!started_)
        Refuse(QStringLiteral("the station is not running"));
    const QStringList words = SplitWords(line);
    if (words.isEmpty())
        Refuse(QStringLiteral("empty line"));
    // Command names are matched exactly, with case: "Open" is an unknown command.
    const QString& cmd = words.first();
    const QStringList args = words.mid(1);
    auto need = [&](qsizetype least, qsizetype most) {
        if (args.size() < least)
            Refuse(QStringLiteral("missing argument"));
        if (args.size() > most)
            Refuse(QStringLiteral("too many arguments"));
    };

    // These three describe a single command and would otherwise give a later refusal the wrong
    // reason. The answer queue is deliberately absent here, since it is filled by earlier
    // commands.
    prompter_->cancelled_ = false;
    prompter_->passwordRefused_ = false;
    host_->reason_.reset();

    QJsonObject answer{{QStringLiteral("ok"), true}};
    Workstation& ws = *ws_;
    // A setting outside the range is cut to it: -3 gives 0 tables, and a value above kTableCount
    // gives kTableCount.
    const int tableCount = std::clamp(static_cast<int>(ws.settings.integer(S::SpinEdit_KolStolik)), 0, kTableCount);

    // The line at a position of the current order (from 1), as shown.
    auto position = [&](const QString& word) {
        const int pos = WholeNumber(word, "position");
        // Positions count from 1 and rows from 0. With three lines, "3" gives row 2, while "0" and
        // "4" are refused; an empty order refuses every position.
        const int lines = static_cast<int>(ws.currentOrder().PLStol.size());
        if (pos < 1 || pos > lines)
            Refuse(QStringLiteral("position %1 out of range (the order has %2 lines)").arg(pos).arg(lines));
        return pos - 1;
    };
    auto orderCommand = [&] {
        if (ws.WorkMode != WorkModeId::Waiter)
            Refuse(QStringLiteral("not in waiter mode"));
    };
    // Which order is current after a command that can change it, numbered as on the screen.
    auto current = [&] {
        // Read from the workstation when called, so a command calls it after its change and not
        // before.
        answer[QStringLiteral("table")] = ws.CurrentTable + 1;
        answer[QStringLiteral("slot")] = ws.CurrentSlot + 1;
    };
    // Why the rule declined, from what its prompts saw.
    auto declined = [&](const QString& otherwise) {
        // Never returns, as each path throws. A refused password is named before a cancelled
        // prompt, and the caller's own text is used when neither happened.
        if (prompter_->passwordRefused_)
            Refuse(QStringLiteral("password refused"));
        if (prompter_->cancelled_)
            Refuse(QStringLiteral("cancelled"));
        Refuse(otherwise);
    };
    // Changed and Unchanged both leave "ok" true and differ only in "changed". Refused and
    // Cancelled end the command through declined, so a refused password is named there too.
    auto outcome = [&](EditOutcome o) {
        switch (o) {
        case EditOutcome::Changed:
            answer[QStringLiteral("changed")] = true;
            break;
        case EditOutcome::Unchanged:
            answer[QStringLiteral("changed")] = false;
            break;
        case EditOutcome::Refused:
            declined(QStringLiteral("refused"));
            break;
        case EditOutcome::Cancelled:
            prompter_->cancelled_ = true;
            declined(QStringLiteral("cancelled"));
            break;
        }
    };

    if (cmd == QLatin1String("open")) {
        need(2, 2);
        orderCommand();
        const int number = WholeNumber(args[0], "table");
        const int slot = WholeNumber(args[1], "slot");
        // Numbered as on the screen.
        const int table = TableIndexOfNumber(number, tableCount);
        if (table < 0)
            Refuse(QStringLiteral("table %1 out of range (1 to %2)").arg(number).arg(tableCount));
        if (slot < 1 || slot > kSlotCount)
            Refuse(QStringLiteral("slot %1 out of range (1 to %2)").arg(slot).arg(kSlotCount));
        // Under personal log-in only the tables the screen would open for the member logged in.
        if (FrontOfficeNeedsLogIn(ws.settings, ws.refs.AListOB)) {
            // A table number within range is not enough under personal log-in: somebody has to be
            // logged in, and the table has to be enabled for that member. A table beyond the end
            // of the enabled list counts as closed.
            if (!ws.staffSession.loggedIn())
                Refuse(QStringLiteral("log in first"));
            const auto& open = ws.frontOffice.tableEnabled;
            if (static_cast<std::size_t>(table) >= open.size() || !open[static_cast<std::size_t>(table)])
                Refuse(QStringLiteral("table %1 is not open for the staff member logged in").arg(number));
        }
        // Choosing another table writes what is due first, as the screen does.
        if (table != ws.CurrentTable)
            Guarded("SaveOrdersIfNeeded", [&] { steps_->SaveOrdersIfNeeded(ws); });
        // Nothing is assigned until all checks have passed, so a refused `open` leaves the current
        // order as it was. The assignment also follows the save, which thus still runs with the
        // previous table current.
        ws.CurrentTable = table;
        ws.CurrentSlot = slot - 1;
        // The table keeps its shown slot itself, counted from 0: `open 5 2` stores 1 here and in
        // CurrentSlot.
        ws.hall[static_cast<std::size_t>(table)].PozZak = static_cast<std::uint8_t>(slot - 1);
        current();
    } else if (cmd == QLatin1String("add")) {
        need(1, 2);
        orderCommand();
        const int id = WholeNumber(args[0], "dish");
        // Without a quantity the dish is added as a click adds it (with the quantity prompt when
        // the settings ask for one).
        std::optional<double> qty;
        if (args.size() > 1) {
            // Rounding comes before the range check: 0.0006 becomes 0.001 and is accepted, while
            // 0.0004 becomes 0 and is refused.
            qty = Quantity(DecimalNumber(args[1], "quantity"));
            if (*qty < 0.001 || *qty > kLargestNumber)
                Refuse(QStringLiteral("quantity out of range"));
        }
        const AListBl* dish = FindDish(ws.refs, id);
        if (!dish)
            Refuse(QStringLiteral("unknown dish %1").arg(id));
        // The menu list shows dishes in use of types in use only.
        bool shown = false;
        // The dish is recognised by its address, not its ID. FindDish therefore has to return a
        // pointer into these very lists; a copy would be refused as not in the menu.
        for (const AListTip& type : ws.refs.AListTip)
            for (const AListBl& d : type.Bludi)
                shown = shown || (&d == dish && type.Tip_Isp && d.Blud_Isp);
        if (!shown)
            Refuse(QStringLiteral("dish %1 is not in the menu").arg(id));
        OrderEditContext ctx = host_->context();
        const auto added = ChooseDish(ctx, *dish, false, qty);
        if (!added)
            declined(QStringLiteral("not added"));
        // Counted from 1, so the number can be used directly as the position in `qty`, `del` and
        // `note`.
        answer[QStringLiteral("line")] = *added + 1;
    } else if (cmd == QLatin1String("qty")) {
        need(2, 2);
        orderCommand();
        const int row = position(args[0]);
        // "+x" and "-x" change the quantity as the keypad does; the number itself must be readable.
        QString typed = args[1].trimmed();
        typed.replace(QLatin1Char(','), QLatin1Char('.'));
        const bool relative = typed.startsWith(QLatin1Char('+')) || typed.startsWith(QLatin1Char('-'));
        // The sign is cut off for the check because DecimalNumber refuses a plus. "+0,5" is
        // checked as 0.5, while "--2" leaves -2 and is refused as out of range. The limit applies
        // to the typed number, not to the resulting quantity.
        const double value = DecimalNumber(relative ? typed.mid(1) : typed, "quantity");
        if (value < 0 || value > kLargestNumber)
            Refuse(QStringLiteral("quantity out of range"));
        const double old = ws.currentOrder().PLStol[static_cast<std::size_t>(row)].Kol;
        // A trial run whose result is not used: it separates an unreadable input from a refusal by
        // the rules. CorrectQuantity then gets the typed text itself, sign included, and works out
        // the new quantity.
        if (!ApplyQuantityInput(old, typed))
            Refuse(QStringLiteral("quantity is not a number"));
        OrderEditContext ctx = host_->context();
        outcome(CorrectQuantity(ctx, row, typed));
        current();
    } else if (cmd == QLatin1String("del")) {
        need(1, 100000);
        orderCommand();
        const int row = position(args[0]);
        // `del 2 too cold` deletes row 1 with the reason "too cold". Without further words reason_
        // stays empty and the queue is asked instead.
        if (args.size() > 1)
            host_->reason_ = args.mid(1).join(QLatin1Char(' '));
        OrderEditContext ctx = host_->context();
        const EditOutcome o = DeleteLines(ctx, {row});
        // "No" to "Вы хотите удалить из заказа …?" keeps the line: the deletion did not happen.
        if (o == EditOutcome::Unchanged)
            declined(QStringLiteral("the line was kept"));
        outcome(o);
        // The order's last line gone, the table's next order (or its first slot) is current.
        current();
    } else if (cmd == QLatin1String("note")) {
        need(2, 100000);
        orderCommand();
        const int row = position(args[0]);
        OrderEditContext ctx = host_->context();
        // The remaining words are joined with single blanks, so wider spacing survives only inside
        // quotes. `note 1 ""` counts as two arguments and passes an empty comment.
        outcome(SetLineComment(ctx, row, args.mid(1).join(QLatin1Char(' '))));
    } else if (cmd == QLatin1String("answer")) {
        need(1, 100000);
        const QString a = args.join(QLatin1Char(' '));
        const QString key = a.toLower();
        // Starts as a text and becomes a button only when the whole answer is one of the four
        // words, in any case. "yes please" stays a text, and a text keeps its own capitals because
        // key is only a copy. SplitWords drops the quotes, so a quoted "yes" is still the button.
        QueuedAnswer q{Queued::Text, a};
        if (args.size() == 1 && key == QLatin1String("yes"))
            q.kind = Queued::Yes;
        else if (args.size() == 1 && key == QLatin1String("no"))
            q.kind = Queued::No;
        else if (args.size() == 1 && key == QLatin1String("ok"))
            q.kind = Queued::Ok;
        else if (args.size() == 1 && key == QLatin1String("cancel"))
            q.kind = Queued::Cancel;
        prompter_->queue(q);
    } else if (cmd == QLatin1String("notices")) {
        // The work is done at the end of run, where each successful answer takes the collected
        // notices. This command fetches those left since the last answer, for instance from the
        // start-up.
        need(0, 0);
    } else if (cmd == QLatin1String("clock-offset")) {
        need(1, 1);
        const double seconds = DecimalNumber(args[0], "seconds");
        if (std::abs(seconds) > kLargestOffsetSeconds)
            Refuse(QStringLiteral("offset out of range"));
        // The given seconds replace the offset and are not added to an earlier one; 0 returns to
        // no offset.
        clock_.setOffset(seconds * kSecond);
    } else if (cmd == QLatin1String("login")) {
        need(1, 1);
        orderCommand();
        const StaffLogInOutcome r = StaffLogIn(ws, *steps_, args[0]);
        if (r != StaffLogInOutcome::LoggedIn)
            Refuse(QString::fromLatin1(LogInError(r)));
        answer[QStringLiteral("staff")] = ws.staffSession.member().ID;
        current();
    } else if (cmd == QLatin1String("logout")) {
        need(0, 0);
        orderCommand();
        if (!StaffLogOut(ws, *steps_, false))
            Refuse(QStringLiteral("not logged in"));
    } else if (cmd == QLatin1String("pass")) {
        need(0, 0);
        // Guarded contains the errors of the pass, so failure does not show as an exception here.
        // The offline state is what tells it afterwards.
        Guarded("SynchronisationPass", [&] { steps_->SynchronisationPass(ws); });
        if (ws.offline())
            Refuse(QStringLiteral("the database server did not answer"));
    } else if (cmd == QLatin1String("send")) {
        need(0, 0);
        // "Печать Заказа" where the screen shows it: the kitchen tickets due of the current order.
        int printed = 0;
        // When the button is hidden or the order is empty, the answer has no "tickets" or "failed"
        // field, and the command goes on to the saving step.
        if (KitchenButtonVisible(ws.settings) && !ws.currentOrder().empty()) {
            const DispatchResult r =
                DispatchSlot(ws, ws.CurrentTable, ws.CurrentSlot, PickersOfSlot(ws, ws.CurrentTable, ws.CurrentSlot));
            // This refusal comes before the saving step, so the forced pass below does not run for
            // an order that lacks a staff member or guest count.
            if (r.refused)
                Refuse(QStringLiteral("the order has no staff member or guest count"));
            printed = r.printed;
            answer[QStringLiteral("tickets")] = r.printed;
            answer[QStringLiteral("failed")] = r.failed;
        }
        // "Отправить Заказ": the unsaved orders are saved whatever the settings leave to the timer.
        if (ws.serverMode()) {
            RunSyncPass(ws, true);
            // Printed tickets stand: the order is saved when the server answers again.
            if (ws.offline() && printed == 0)
                Refuse(QStringLiteral("the database server did not answer"));
        }
    } else if (cmd == QLatin1String("print-bill")) {
        need(0, 0);
        if (ws.currentOrder().empty())
            Refuse(QStringLiteral("the order has no lines"));
        const BillPrintResult r = PrintBill(ws, ws.CurrentTable, ws.CurrentSlot, PickersOfSlot(ws, ws.CurrentTable, ws.CurrentSlot));
        // Refuse does not return, so the refusing cases need no break and cannot fall into the
        // next one.
        switch (r.outcome) {
        case BillPrintOutcome::Printed:
            answer[QStringLiteral("due")] = Money(r.toPay);
            break;
        case BillPrintOutcome::Nothing:
            Refuse(QStringLiteral("no guest receipt printer is in use"));
        case BillPrintOutcome::Refused:
            Refuse(QStringLiteral("refused"));
        case BillPrintOutcome::NotPrinted:
            Refuse(QStringLiteral("no printer took the bill"));
        }
    } else if (cmd == QLatin1String("cash-in") || cmd == QLatin1String("cash-out")) {
        need(1, 1);
        const bool deposit = cmd == QLatin1String("cash-in");
        // The amount as typed into the amount prompt; the till's own rules judge it.
        CashHost host{*steps_, [&](bool, const QString& title, const QString& prompt, const QString&) {
                          // The prompt's text still becomes a notice, but the reply is the
                          // command's argument and not a queued answer. It is passed unparsed, so
                          // an unreadable amount is judged by the till's rules.
                          prompter_->note(title + QLatin1Char(' ') + prompt);
                          return std::optional<QString>(args[0]);
                      }, {}, {}};
        const CashMoveResult r = deposit ? Deposit(ws, host) : Withdraw(ws, host);
        switch (r.outcome) {
        case CashMoveOutcome::Recorded:
            break;
        case CashMoveOutcome::Cancelled:
            declined(QStringLiteral("cancelled"));
        case CashMoveOutcome::Refused:
            Refuse(QStringLiteral("password refused"));
        case CashMoveOutcome::NotAllowed:
            Refuse(QStringLiteral("deposits and withdrawals are not allowed (CheckBox_RazrIzyt_Deneg)"));
        case CashMoveOutcome::BadAmount:
            Refuse(deposit ? QStringLiteral("the amount must be above 0")
                           : QStringLiteral("the amount must be above 0 and not above the cash in the till"));
        case CashMoveOutcome::NotStored:
            Refuse(QStringLiteral("the database server did not answer"));
        }
        answer[QStringLiteral("amount")] = Money(r.amount);
        // A failed device does not undo the movement: the answer stays "ok" and carries the
        // failure in a field of its own.
        if (r.deviceFailed)
            answer[QStringLiteral("registrar")] = QStringLiteral("failed");
        if (const std::optional<CashSums> till = TillTotals(ws))
            answer[QStringLiteral("cash")] = Money(till->cash);
    } else if (cmd == QLatin1String("close-day")) {
        need(0, 0);
        DayCloseHooks hooks;
        // The station's spreadsheets stay inside its folder.
        hooks.sheetPlace = {QDir(home_).filePath(QStringLiteral("Documents")), QDir(home_).filePath(QStringLiteral("Desktop"))};
        // The dialog: the name is the next queued text (else who is logged in, else the current
        // staff member), the cash day today's, the shift the first one still free.
        hooks.dialog = [&](std::int32_t cashDay, const DayCloseCheck& check) -> std::optional<DayCloseChoice> {
            // The text prompt gets this name as its default: an empty queue, "ok" or "yes" uses
            // it, a queued text replaces it, and "no" or "cancel" ends the dialog.
            QString fallback = ws.staffSession.member().Naim_OB;
            if (fallback.isEmpty())
                fallback = ws.currentStaff.Naim_OB;
            const std::optional<QString> name = prompter_->text(QString(), fallback);
            if (!name)
                return std::nullopt;
            // An empty message accepts the shift. If 1 and 2 are rejected and 3 is not, the day is
            // closed as shift 3. A missing name would fail for each shift alike, so that message
            // ends the search at once.
            for (int shift = 1; shift <= 4; ++shift) {
                const DayCloseChoice c{*name, cashDay, shift};
                const QString message = check(c);
                if (message.isEmpty())
                    return c;
                if (message == Tx(kTextNoCloserName)) {
                    prompter_->note(message);
                    return std::nullopt;
                }
            }
            prompter_->note(Tx(kTextDayAlreadyClosed));
            return std::nullopt;
        };
        // No screen: the template report is only printed, on the report printer when one is set.
        TemplateReportRenderer renderer(ws.programFolder(), ws.settings.text(SettingId::EditF_ZK), {});
        // The hooks hold a pointer only, so the renderer has to live until CloseDay returns; it is
        // declared in the same block for that.
        hooks.renderer = &renderer;
        const DayCloseResult r = CloseDay(ws, *steps_, hooks);
        switch (r.outcome) {
        case DayCloseOutcome::Closed:
            break;
        case DayCloseOutcome::PasswordRefused:
            Refuse(QStringLiteral("refused"));
        case DayCloseOutcome::OpenOrders:
            Refuse(QStringLiteral("there are open orders"));
        case DayCloseOutcome::EmptyTill:
            Refuse(QStringLiteral("the till is empty"));
        // These three share one answer, and the notices show which question or message ended the
        // close.
        case DayCloseOutcome::NotConfirmed:
        case DayCloseOutcome::DialogCancelled:
        case DayCloseOutcome::NoName:
            Refuse(QStringLiteral("cancelled"));
        case DayCloseOutcome::NotStored:
            Refuse(QStringLiteral("the database server did not answer"));
        }
        answer[QStringLiteral("file")] = r.sheetPath;
        answer[QStringLiteral("cash_day")] = CashDayText(r.close.KasDen);
        answer[QStringLiteral("shift")] = r.close.Smena;
        answer[QStringLiteral("bills")] = r.close.Chekov;
        answer[QStringLiteral("total")] = Money(r.close.Summa);
        answer[QStringLiteral("till")] = Money(r.close.SummaZkr);
        answer[QStringLiteral("history_saved")] = r.historySaved;
        answer[QStringLiteral("z_report_failed")] = r.zReportFailed;
        answer[QStringLiteral("cash")] = Money(r.close.Nalich);
        // The card part is not stored separately here but taken as the difference: a till of 150
        // with 100 in cash gives 50. It is rounded as prices are before it is put into the answer.
        answer[QStringLiteral("card")] = Money(RoundMoney(r.close.SummaZkr - r.close.Nalich, PriceRounding(ws.settings)));
        answer[QStringLiteral("waiting")] = static_cast<int>(r.waiting.size());
        if (!r.waiting.empty())
            prompter_->note(Tx(kTextCloseTookWaiting).arg(WaitingRecordsText(r.waiting, ws.settings)));
        answer[QStringLiteral("z_report")] = QString::fromLatin1(ZReportResultName(r.zReport));
        answer[QStringLiteral("report_printed")] = r.reportPrinted;
        // The field is present only when the close has a mail result; its absence is not the same
        // as false.
        if (r.mail)
            answer[QStringLiteral("mail_sent")] = r.mail->sent();
    } else if (cmd == QLatin1String("repeat-z")) {
        need(0, 0);
        // "Повторить Z-отчёт": the day-close password from the queue, then its question.
        switch (RepeatZReport(ws)) {
        case RepeatZOutcome::Done:
            break;
        case RepeatZOutcome::NotNeeded:
            Refuse(QStringLiteral("no Z report is due: the last day close printed its Z report"));
        case RepeatZOutcome::Refused:
            Refuse(QStringLiteral("refused"));
        case RepeatZOutcome::Cancelled:
            declined(QStringLiteral("cancelled"));
            break;
        case RepeatZOutcome::Failed:
            Refuse(QStringLiteral("the registrar did not print the Z report"));
        }
    } else if (cmd == QLatin1String("pay")) {
        need(1, 2);
        const double cash = DecimalNumber(args[0], "CASH");
        const double card = args.size() > 1 ? DecimalNumber(args[1], "CARD") : 0;
        // Checked before either amount is used. A zero is allowed for both, so an order can be
        // paid by card alone with CASH given as 0.
        if (cash < 0 || card < 0 || cash > kMaxAmount || card > kMaxAmount)
            Refuse(QStringLiteral("amount out of range"));
        if (ws.currentOrder().empty())
            Refuse(QStringLiteral("the order has no lines"));
        const int rounding = PriceRounding(ws.settings);
        // Amounts below 0.01 count as no card payment, here and in the dialog below.
        if (card >= 0.01 && !ws.settings.flag(SettingId::CheckBox_IspSposOpl))
            Refuse(QStringLiteral("card payments need the choice of payment method (CheckBox_IspSposOpl)"));
        // Without the dialog the program takes the whole amount in cash: CASH must cover it.
        const double toPay = StartPayment(ws.currentOrder(), ws.settings, ws.SharedNow()).amountToPay;
        // Half a hundredth is allowed for floating-point error: with 10.00 to pay, 10.00 is enough
        // and 9.99 is refused. CARD is not counted, because at this point it is below 0.01.
        if (!ws.settings.flag(SettingId::CheckBox_IspSposOpl) && RoundMoney(cash, rounding) + 0.005 < toPay)
            Refuse(QStringLiteral("CASH and CARD do not cover the amount to pay (%1)").arg(MoneyText(toPay, rounding)));
        // Written by the dialog hook and read after PayOrder returns. The hook can only cancel, so
        // this text is what turns a plain "cancelled" into the actual reason.
        QString tenderError;
        PayHooks hooks;
        // The payment dialog, filled with the given amounts: the cash field, then the card field.
        hooks.choose = [&](const PaymentDraft& d, const std::optional<PaymentChoice>& previous) -> std::optional<PaymentChoice> {
            if (previous)
                return std::nullopt;  // the card was refused: the dialog is cancelled
            if (card > d.amountToPay + 0.005) {
                tenderError = QStringLiteral("CARD is more than the amount to pay (%1)").arg(MoneyText(d.amountToPay, rounding));
                return std::nullopt;
            }
            // The card pays what the cash leaves, never more: only cash gives change.
            const double rest = std::max(0.0, RoundMoney(d.amountToPay - cash, rounding));
            // With 100 to pay and CASH 30, the rest is 70: CARD 80 passes the check above but is
            // refused here, and CARD 70 is accepted. With CASH 120 the rest is 0, so no card
            // amount is taken.
            if (card >= 0.01 && card > rest + 0.005) {
                tenderError = QStringLiteral("CARD is more than what CASH leaves to pay (%1)").arg(MoneyText(rest, rounding));
                return std::nullopt;
            }
            // The remaining case is too little money: CASH 30 and CARD 60 make 90 against 100 and
            // are refused. Cash above the amount passes, and SettleTender receives both amounts.
            if (RoundMoney(cash + card, rounding) + 0.005 < d.amountToPay) {
                tenderError = QStringLiteral("CASH and CARD do not cover the amount to pay (%1)").arg(MoneyText(d.amountToPay, rounding));
                return std::nullopt;
            }
            const std::optional<Tender> t = SettleTender(d.amountToPay, cash, card >= 0.01 ? std::optional(card) : std::nullopt, rounding);
            return PaymentChoice{*t, true, QString()};
        };
        const PayResult r = PayOrder(ws, ws.CurrentTable, ws.CurrentSlot, PickersOfSlot(ws, ws.CurrentTable, ws.CurrentSlot), *steps_, hooks);
        switch (r.outcome) {
        case PayOutcome::Paid:
            answer[QStringLiteral("bill")] = r.bill;
            answer[QStringLiteral("paid")] = Money(r.due);
            answer[QStringLiteral("cash")] = Money(r.cash);
            answer[QStringLiteral("card")] = Money(r.card);
            answer[QStringLiteral("change")] = Money(r.change);
            // Without the payment dialog the program takes the amount to pay in cash: say that
            // the amount given was not what was taken.
            if (!ws.settings.flag(SettingId::CheckBox_IspSposOpl) && std::abs(RoundMoney(cash, rounding) - r.cash) >= 0.005) {
                // For example, with 80 to pay and CASH 100, 80 is recorded as taken. The answer
                // then shows 100 as "tendered" and "tender_taken" false, so the caller does not
                // expect 20 in change.
                answer[QStringLiteral("tendered")] = Money(cash);
                answer[QStringLiteral("tender_taken")] = false;
                prompter_->note(QStringLiteral("the payment dialog is off (CheckBox_IspSposOpl): the amount to pay was "
                                               "taken in cash, %1 given was not counted and no change was reckoned")
                                    .arg(MoneyText(cash, rounding)));
            }
            current();
            break;
        case PayOutcome::Refused:
            Refuse(QStringLiteral("refused"));
        case PayOutcome::Empty:
            Refuse(QStringLiteral("the order has no lines"));
        case PayOutcome::Cancelled:
            Refuse(tenderError.isEmpty() ? QStringLiteral("cancelled") : tenderError);
        case PayOutcome::PaidElsewhere:
            Refuse(QStringLiteral("the order was paid or deleted on another workstation"));
        case PayOutcome::NotClosed:
            Refuse(QStringLiteral("the database did not take the payment"));
        }
    } else if (cmd == QLatin1String("hold-commit")) {
        need(1, 1);
        const int ms = WholeNumber(args[0], "milliseconds");
        if (ms < 0 || ms > kLargestHoldMs)
            Refuse(QStringLiteral("milliseconds out of range (0 to %1)").arg(kLargestHoldMs));
        ws.sync.holdCommitMs = ms;
    } else if (cmd == QLatin1String("dump")) {
        need(0, 0);
        QJsonArray orders;
        // Goes through all tables of the hall, not only the number set in the settings, so orders
        // on tables beyond that number are listed too. Empty slots are left out.
        for (int t = 0; t < kTableCount; ++t) {
            for (int s = 0; s < kSlotCount; ++s) {
                const AListStol& slot = ws.hall[static_cast<std::size_t>(t)].PLStol[static_cast<std::size_t>(s)];
                if (slot.PLStol.empty())
                    continue;
                const OrderListView view = BuildOrderList(ws.hall, t, s, ws.settings);
                QJsonArray lines;
                for (const AListStolB& l : slot.PLStol)
                    lines.append(QJsonObject{
                        {QStringLiteral("dish"), l.ID},
                        {QStringLiteral("name"), l.Naim},
                        {QStringLiteral("qty"), Quantity(l.Kol)},
                        {QStringLiteral("price"), Money(l.Cena)},
                        {QStringLiteral("sent"), Quantity(l.BilPet)},
                        {QStringLiteral("ready"), Quantity(l.GotBl)},
                        {QStringLiteral("modifier"), l.IDModif},
                        {QStringLiteral("note"), l.PrimK},
                    });
                // Table and slot are numbered as `open` takes them. "dirty" is the opposite of
                // ZapBD, and the total comes from the order list view instead of being summed from
                // the lines here.
                orders.append(QJsonObject{
                    {QStringLiteral("table"), t + 1},
                    {QStringLiteral("slot"), s + 1},
                    {QStringLiteral("id"), slot.IDZAK},
                    {QStringLiteral("dirty"), !slot.ZapBD},
                    {QStringLiteral("printed"), slot.BPChek},
                    {QStringLiteral("staff"), slot.ID_OB},
                    {QStringLiteral("total"), Money(view.total)},
                    {QStringLiteral("lines"), lines},
                });
            }
        }
        answer[QStringLiteral("orders")] = orders;
        answer[QStringLiteral("offline")] = ws.offline();
    } else if (cmd == QLatin1String("quit")) {
        need(0, 0);
        // The answer is still built after the shutdown, so notices raised while closing are part
        // of it. Later lines are refused because the station is no longer started.
        Shutdown();
    } else if (NotBuiltCommands().count(cmd)) {
        Refuse(QStringLiteral("not available"));
    } else {
        Refuse(QStringLiteral("unknown command"));
    }
    // Reached by the commands that were not refused; the notices are taken last so that they
    // include what the command itself caused.
    answer[QStringLiteral("notices")] = QJsonArray::fromStringList(prompter_->takeNotices());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

}  // namespace tavlo
