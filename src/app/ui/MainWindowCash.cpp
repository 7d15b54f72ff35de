// The cash page: the training mark, the report links, the till's commands (deposit, withdrawal,
// cash count, the day close and the Z report again), an earlier close shown again, and, set
// apart at the bottom, emptying the journal and the order history.

#include "app/ui/MainWindow.h"

#include "app/DayCloseDesk.h"
#include "app/DeviceDesk.h"
#include "billing/Money.h"
#include "cash/DayCloseReport.h"
#include "cash/ui/DayCloseDialog.h"
#include "cash/ui/DayCloseSummaryDialog.h"
#include "documents/ui/PreviewPane.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Guarded.h"
#include "reports/ui/ReportLinksView.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavlo {

namespace {

// Tall enough to hit with a finger.
constexpr int kTillButtonHeight = 56;

}  // namespace

// Stacks the page from top to bottom: training mark, report links, the till's grid, the row for an
// earlier close, then the two clearing buttons. It fills the member pointers that
// applyTillButtons() and ShowEarlierDayClose() use later, so it must have run before either of
// them. The training mark starts hidden, and applyTillButtons() decides whether it shows.
QWidget* MainWindow::buildCashPage()
{
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    trainingMark_ = new QLabel(page);
    trainingMark_->setObjectName(QStringLiteral("TrainingMark"));
    trainingMark_->setWordWrap(true);
    trainingMark_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; font-size: 14pt; }"));
    trainingMark_->hide();
    lay->addWidget(trainingMark_);
    reportLinks_ = new ReportLinksView(page);
    lay->addWidget(reportLinks_);
    // Left alignment keeps the grid at its own width; without it the expanding buttons would
    // stretch across the whole page.
    lay->addWidget(buildTillButtons(page), 0, Qt::AlignLeft);
    lay->addWidget(buildDayCloseRow(page));
    // The stretch takes up the spare height, which pushes the rule and the two clearing buttons to
    // the bottom edge.
    lay->addStretch(1);
    // Emptying the journal or the history cannot be undone: away from the till's everyday buttons,
    // behind a rule, at the far corner.
    auto* rule = new QFrame(page);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    lay->addWidget(rule);
    auto* danger = new QHBoxLayout;
    danger->addStretch(1);
    ochistKass_ = new QPushButton(Tx(kTextClearCash), page);
    ochistKass_->setObjectName(QStringLiteral("Ochist_Kass"));
    ochistIstor_ = new QPushButton(Tx(kTextClearHistory), page);
    ochistIstor_->setObjectName(QStringLiteral("Ochist_Istor"));
    for (QPushButton* b : {ochistKass_, ochistIstor_}) {
        b->setMinimumHeight(kTillButtonHeight - 12);
        danger->addWidget(b);
    }
    lay->addLayout(danger);
    connect(ochistKass_, &QPushButton::clicked, this, [this] { clearCash(); });
    connect(ochistIstor_, &QPushButton::clicked, this, [this] { clearHistory(); });
    return page;
}

// Builds the two-column grid and leaves the deposit, withdrawal and Z report buttons in their
// default state. The settings and the pending report are applied by applyTillButtons(), which has
// to run again whenever one of them changes.
QWidget* MainWindow::buildTillButtons(QWidget* page)
{
    tillButtons_ = new QWidget(page);
    tillButtons_->setObjectName(QStringLiteral("TillButtons"));
    auto* grid = new QGridLayout(tillButtons_);
    grid->setContentsMargins(0, 0, 0, 0);
    // Makes one button of the grid and returns it, so that the caller can keep it in a member. The
    // object name is the plain Latin-1 text passed in, independent of the translated caption.
    auto add = [&](int caption, int hint, const char* name, int row, int column) {
        auto* b = new QPushButton(Tx(caption), tillButtons_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(Tx(hint));
        b->setMinimumHeight(kTillButtonHeight);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(b, row, column);
        return b;
    };
    vnesenDeneg_ = add(kTextDepositButton, kTextDepositCaption, "Vnesen_DenegSredstv", 0, 0);
    izyatDeneg_ = add(kTextWithdrawalButton, kTextKeypadWithdrawal, "Izyat_DenegSredstv", 0, 1);
    podscKass_ = add(kTextCashCountButton, kTextCashTitle, "Podsc_Kass", 1, 0);
    // The close beside the cash count; the Z report again below them, only while it is due.
    zakritKassa_ = add(kTextDayClose, kTextDayClose, "Zakrit_Kassa", 1, 1);
    // Replaces the tooltip that add() has just set, so it has to come after that call.
    zakritKassa_->setToolTip(QLatin1Char(' ') + Tx(kTextDayClose) + QLatin1Char(' '));
    // Made without add(), since it spans both columns, carries no tooltip and starts hidden.
    repeatZ_ = new QPushButton(Tx(kTextRepeatZReport), tillButtons_);
    repeatZ_->setObjectName(QStringLiteral("Button_RepeatZ"));
    repeatZ_->setMinimumHeight(kTillButtonHeight);
    repeatZ_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    repeatZ_->hide();
    grid->addWidget(repeatZ_, 2, 0, 1, 2);
    // Both columns as wide as the widest caption.
    int widest = 0;
    for (QPushButton* b : {vnesenDeneg_, izyatDeneg_, podscKass_, zakritKassa_})
        widest = std::max(widest, b->sizeHint().width());
    // With a widest caption of 180 pixels both columns get a minimum of 204. The equal stretch
    // factors below share any extra width evenly between the two.
    grid->setColumnMinimumWidth(0, widest + 24);
    grid->setColumnMinimumWidth(1, widest + 24);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    connect(vnesenDeneg_, &QPushButton::clicked, this, [this] { depositCash(); });
    connect(izyatDeneg_, &QPushButton::clicked, this, [this] { withdrawCash(); });
    connect(podscKass_, &QPushButton::clicked, this, [this] { countCash(); });
    connect(zakritKassa_, &QPushButton::clicked, this, &MainWindow::CloseCashDay);
    connect(repeatZ_, &QPushButton::clicked, this, [this] {
        Guarded("RepeatZReport", [this] { RepeatZReport(*ws_); });
        // Reads the pending flag again after the attempt, so the button goes away once no Z report
        // is due and stays while one still is.
        applyTillButtons();
    });
    return tillButtons_;
}

QWidget* MainWindow::buildDayCloseRow(QWidget* page)
{
    auto* box = new QWidget(page);
    auto* show = new QHBoxLayout(box);
    show->setContentsMargins(0, 0, 0, 0);
    show->addWidget(new QLabel(Tx(kTextShowCloseFrom), box));
    dateEditPokZD_ = new QDateEdit(QDate::currentDate(), box);
    dateEditPokZD_->setObjectName(QStringLiteral("DateEdit_PokZD"));
    dateEditPokZD_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    dateEditPokZD_->setCalendarPopup(true);
    comboSmena_ = new QComboBox(box);
    comboSmena_->setObjectName(QStringLiteral("Combo_Smena"));
    // The shifts 1 to 4 are added in order, so row 0 is shift 1. ShowEarlierDayClose() relies on
    // this and passes the row plus one; a change to the list must keep the two in step.
    for (int i = 1; i <= 4; ++i)
        comboSmena_->addItem(QString::number(i));
    auto* pok = new QPushButton(Tx(kTextCloseShow), box);
    pok->setObjectName(QStringLiteral("Button_PokZD"));
    for (QWidget* w : std::initializer_list<QWidget*>{dateEditPokZD_, comboSmena_, pok})
        w->setMinimumHeight(kTillButtonHeight - 12);
    show->addWidget(dateEditPokZD_);
    show->addWidget(comboSmena_);
    show->addWidget(pok);
    show->addStretch(1);
    connect(pok, &QPushButton::clicked, this, &MainWindow::ShowEarlierDayClose);
    return box;
}

// Brings the page in line with the settings and the workstation's state. It runs after a close and
// after a repeated Z report, as both can change what is due. The cash count and the day close are
// not restricted here; only deposit and withdrawal depend on the setting.
void MainWindow::applyTillButtons()
{
    const bool allowed = ws_->settings.flag(SettingId::CheckBox_RazrIzyt_Deneg);
    vnesenDeneg_->setEnabled(allowed);
    izyatDeneg_->setEnabled(allowed);
    // Both conditions are needed: a pending report alone does not show the button when no
    // registrar is in use.
    repeatZ_->setVisible(ws_->zReportPending && RegistrarInUse(*ws_));
    // One text serves both the cash page and the status bar, and an empty one hides both labels.
    const QString mark = TrainingMark(*ws_);
    trainingMark_->setText(mark);
    trainingMark_->setVisible(!mark.isEmpty());
    // One line per device, never cut: the other panels give way.
    trainingStatus_->setText(mark);
    // The size hint follows the text, so the width can only be taken after setText().
    trainingStatus_->setMinimumWidth(trainingStatus_->sizeHint().width());
    trainingStatus_->setVisible(!mark.isEmpty());
}

// Gives the cash commands their link to the window: how to ask for an amount, beep and show a
// message. The callbacks capture the window, so a host must not outlive it; each command below
// builds its own and drops it on return.
CashHost MainWindow::cashHost()
{
    CashHost host{*steps_, {}, {}, {}};
    host.askAmount = [this](bool deposit, const QString& title, const QString& prompt,
                            const QString& initial) -> std::optional<QString> {
        const Settings& s = ws_->settings;
        // The touch setting chooses between the on-screen keypad and a plain text prompt. Both
        // return nullopt on cancel, which differs from an accepted but empty text.
        if (s.flag(SettingId::CheckBox_IspSensor)) {
            // The keypad works on numbers while the host passes text, so the initial value is
            // parsed first, and one that does not parse starts the keypad at 0.
            const std::optional<double> v = AskKeypadNumber(this, deposit ? KeypadEntry::Deposit : KeypadEntry::Withdrawal,
                                                            ParseNumber(initial).value_or(0),
                                                            static_cast<int>(s.integer(SettingId::SpinEdit_ProzKl)),
                                                            [this] { ws_->prompter().Beep(); });
            if (!v)
                return std::nullopt;
            // Always two decimals with a point, whatever the system locale: 150.5 becomes
            // "150.50". The text prompt below returns what was typed unchanged, so the receiver of
            // the amount has to parse it.
            return QString::number(*v, 'f', 2);
        }
        bool ok = false;
        const QString v = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(v) : std::nullopt;
    };
    host.beep = [] { QApplication::beep(); };
    host.showMessage = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        box.exec();
    };
    return host;
}

void MainWindow::depositCash()
{
    CashHost host = cashHost();
    Deposit(*ws_, host);
}

void MainWindow::withdrawCash()
{
    CashHost host = cashHost();
    Withdraw(*ws_, host);
}

void MainWindow::countCash()
{
    CashHost host = cashHost();
    CashCount(*ws_, host);
}

void MainWindow::clearCash()
{
    CashHost host = cashHost();
    ClearCash(*ws_, host);
}

void MainWindow::clearHistory()
{
    CashHost host = cashHost();
    ClearHistory(*ws_, host);
}

namespace {
// The window's side of a close: the dialog, the preview, the file shown.
DayCloseHooks WindowDayCloseHooks(MainWindow* window, Workstation& ws, std::function<bool(const QUrl&)> openUrl,
                                  std::unique_ptr<TemplateReportRenderer>& renderer)
{
    DayCloseHooks hooks;
    // The dialog gets the close's own check wrapped in its own choice type, so a choice can be
    // tested while the dialog is still open. The check is captured by reference and may be used
    // only during the Ask() call.
    hooks.dialog = [window, &ws](std::int32_t day, const DayCloseCheck& check) -> std::optional<DayCloseChoice> {
        // The one logged in closes the day unless the cashier types another name.
        QString closer = ws.staffSession.member().Naim_OB.trimmed();
        // A name made only of spaces counts as empty after trimming, and the current staff entry
        // is used instead.
        if (closer.isEmpty())
            closer = ws.currentStaff.Naim_OB.trimmed();
        const auto c = DayCloseDialog::Ask(
            day, [&check](const DayCloseDialog::Choice& x) { return check(DayCloseChoice{x.name, x.cashDay, x.shift}); },
            ws.prompter(), window, closer);
        if (!c)
            return std::nullopt;
        return DayCloseChoice{c->name, c->cashDay, c->shift};
    };
    // The caller owns the renderer and the hooks hold only a raw pointer to it. Both callers
    // declare the renderer before the hooks, so it is destroyed after them; keep that order.
    renderer = std::make_unique<TemplateReportRenderer>(ws.programFolder(), ws.settings.text(SettingId::EditF_ZK),
                                                        [window](const LaidOutDocument& doc) {
                                                            // Shown without blocking, so the close goes on while
                                                            // the preview is open. Nobody keeps the pointer: the
                                                            // window deletes itself on closing, or goes with its
                                                            // parent.
                                                            auto* preview = new PreviewWindow(doc, window);
                                                            preview->setAttribute(Qt::WA_DeleteOnClose);
                                                            preview->setWindowFlag(Qt::Window);
                                                            preview->show();
                                                        });
    hooks.renderer = renderer.get();
    hooks.showSheet = [openUrl](const QString& path) { openUrl(QUrl::fromLocalFile(path)); };
    hooks.mailContext = window;
    return hooks;
}
}  // namespace

// Runs the whole close in one call and follows it through the hooks. Afterwards the progress
// window is removed, the till's buttons are refreshed whatever the outcome, and the summary opens
// only for a day that was really closed.
void MainWindow::CloseCashDay()
{
    std::unique_ptr<TemplateReportRenderer> renderer;
    DayCloseHooks hooks = WindowDayCloseHooks(this, *ws_, openUrl_, renderer);
    // The progress window comes only once the questions are answered and the close runs by itself;
    // it names the step under way.
    std::unique_ptr<QProgressDialog> progress;
    // Called at the start of a step. The first call creates the window and fixes its range, so a
    // different total in a later call would have no effect.
    hooks.progress = [this, &progress](int step, int total, const QString& name) {
        if (!progress) {
            progress = std::make_unique<QProgressDialog>(this);
            progress->setObjectName(QStringLiteral("DayCloseProgress"));
            progress->setWindowTitle(Tx(kTextDayClose));
            // No cancel button, since the close offers no way to stop halfway. Automatic closing
            // and resetting are off too, so the window stays until progress.reset() removes it.
            progress->setCancelButton(nullptr);
            progress->setAutoClose(false);
            progress->setAutoReset(false);
            progress->setMinimumDuration(0);
            progress->setMinimumWidth(480);
            progress->setWindowModality(Qt::WindowModal);
            progress->setRange(0, total);
        }
        progress->setLabelText(Tx(kTextCloseProgress) + QLatin1Char('\n') + name);
        // Counts finished steps: step 1 of 5 shows 0, step 5 of 5 shows 4.
        progress->setValue(step - 1);
        progress->show();
        // The close occupies the GUI thread, so the window would not repaint without this. Clicks
        // and keys are held back in this call, while timers and other events still run.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    hooks.status = [this](const QString& text) {
        if (statusPanels_[2])
            statusPanels_[2]->setText(text);
    };
    // The mail answers later; the summary's line follows it while the summary is open, and an
    // answer after it closed finds it gone.
    auto summary = std::make_shared<QPointer<DayCloseSummaryDialog>>();
    // The hook shares ownership of the pointer, so it can still be called after this function has
    // returned. The QPointer is null before the dialog exists and becomes null again when the
    // dialog is deleted.
    hooks.mailDone = [summary](const MailResult& r) {
        if (*summary)
            (*summary)->setMailLine(DayCloseMailLine(r, true));
    };
    DayCloseResult result;
    Guarded("CloseDay", [&] { result = CloseDay(*ws_, *steps_, hooks); });
    // Removed before the summary opens, so that the modal progress window does not stay in front
    // of it.
    progress.reset();
    applyTillButtons();
    if (result.outcome != DayCloseOutcome::Closed)
        return;
    // DayCloseSummaryLines() receives the address of this index, and the dialog takes it to know
    // which line the mail's answer replaces. It starts at -1, which is no valid line.
    int mailLine = -1;
    const QStringList lines = DayCloseSummaryLines(result, ws_->settings, &mailLine);
    auto* dialog = new DayCloseSummaryDialog(lines, mailLine, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    *summary = dialog;
    // exec() runs its own event loop, which lets the mail's answer arrive while the summary is
    // open. The dialog deletes itself on closing, so it must not be used after this call.
    dialog->exec();
}

// Shares the renderer and the window hooks with a real close, but adds no progress, status or mail
// callbacks. The day is passed as a day count and the shift as a number from 1.
void MainWindow::ShowEarlierDayClose()
{
    std::unique_ptr<TemplateReportRenderer> renderer;
    DayCloseHooks hooks = WindowDayCloseHooks(this, *ws_, openUrl_, renderer);
    const auto day = static_cast<std::int32_t>(ToDayCount(dateEditPokZD_->date()));
    Guarded("ShowEarlierClose", [&] { ShowEarlierClose(*ws_, day, comboSmena_->currentIndex() + 1, hooks); });
}

}  // namespace tavlo
