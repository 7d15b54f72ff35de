/*
 * Turns toolbar clicks, table taps, timer ticks and window events into calls on the Workstation
 * and the StartupSteps it owns, then puts the resulting state back on the pages, toolbars and
 * status bar. The constructor builds the widgets, hands the steps a WindowLink and runs the
 * creation plan; the first showEvent finishes the start, and closeEvent runs the shutdown once.
 * OpenMode carries a mode switch: password, saving under the old mode, the new WorkMode, the
 * page's content, then the timers. ws_->WorkMode, CurrentTable and CurrentSlot are the state the
 * pages share. syncTimer_ is stopped around work on orders and restarted only where SyncAllowed
 * agrees, so code that stops it must also decide about the restart.
 */
#include "app/ui/MainWindow.h"

#include "app/Demo.h"
#include "app/StaffDesk.h"
#include "app/DayCloseDesk.h"
#include "cash/DayCloseReport.h"
#include "cash/ui/DayCloseDialog.h"
#include "documents/ui/PreviewPane.h"
#include "app/ui/ScreenOrderHost.h"

#include "platform/Version.h"
#include "platform/Guarded.h"
#include "establishments/ui/EstablishmentPanel.h"
#include "catalogue/ui/MenuPanel.h"
#include "catalogue/ui/WaiterMenuLists.h"
#include "reports/ui/ReportLinksView.h"
#include "documents/ui/TemplateEditor.h"

#include "app/SettingsPageApply.h"
#include "app/WindowRules.h"
#include "app/ui/AlertWindow.h"
#include "app/ui/SettingsPage.h"
#include "app/ui/StaffPage.h"
#include "kitchen/ui/KitchenStationsPage.h"
#include "app/ui/WaiterPage.h"
#include "hall/HallRules.h"
#include "hall/ui/HallScheme.h"
#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "storage/FirebirdError.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QProgressDialog>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

using S = SettingId;

namespace {
// Indexed by the numeric value of Page, as the loop in buildUi does. The order must follow that
// enum, otherwise pages get each other's object names.
const char* const kPageNames[] = {"TabSheet_Ad_Of", "TabSheet_Nastr", "TabSheet_Zakr_Kass", "TabSheet_Privestv",
                                  "TabSheet_Admin", "TabSheet_Kuhna",  "TabSheet_Stoli"};

// Indexed by WorkModeId: entry 2 is the kitchen's text because Kitchen is 2. The toolbar uses the
// same numbers for its items.
const int kModeHints[] = {kTextModeAdmin, kTextModeWaiter, kTextModeKitchen, kTextModeCashClose, kTextModeSettings};

// The waiter page is also the fallback for a value outside the enum, so the result is a real page
// whatever number was cast to WorkModeId.
Page PageOfMode(WorkModeId m)
{
    switch (m) {
    case WorkModeId::Admin:
        return Page::Admin;
    case WorkModeId::Kitchen:
        return Page::Kitchen;
    case WorkModeId::CashClose:
        return Page::CashClose;
    case WorkModeId::SettingsMode:
        return Page::Settings;
    default:
        return Page::Waiter;
    }
}

// Report links of the cash-close page and the setting that enables each.
QFont FontOf(const TFon& f, int minSize)
{
    // The style is a bit set: 1 bold, 2 italic, 4 underline, 8 strike-out, so St = 5 gives bold
    // and underlined. Sizes below minSize are raised to it, which also covers zero and negative
    // sizes that QFont does not accept: Si = 6 with minSize = 8 becomes 8.
    QFont font(f.Na);
    font.setPointSize(std::max(f.Si, minSize));
    font.setBold(f.St & 1);
    font.setItalic(f.St & 2);
    font.setUnderline(f.St & 4);
    font.setStrikeOut(f.St & 8);
    return font;
}
}  // namespace

// Takes ownership of the workstation and the steps; widgets, timers and callbacks made here keep
// pointing into both. The order of the body is fixed: widgets first, then the link for the steps,
// then RunWindowCreation, which works on this window and expects its pages to exist.
MainWindow::MainWindow(std::unique_ptr<Workstation> ws, std::unique_ptr<StartupSteps> steps, QWidget* parent)
    : QMainWindow(parent)
    , ws_(std::move(ws))
    , steps_(std::move(steps))
    , openUrl_([](const QUrl& u) { return QDesktopServices::openUrl(u); })
{
    setObjectName(QStringLiteral("TAForm1"));
    clockTimer_.setInterval(1000);
    typedNumberTimer_.setInterval(1500);
    // Single shot, so finishTypedEntry runs once for each start of the timer instead of every 1.5
    // seconds.
    typedNumberTimer_.setSingleShot(true);
    hallSaveTimer_.setInterval(30000);
    reservationTimer_.setInterval(59000);
    photoLogTimer_.setInterval(5000);
    barcodeTimer_.setInterval(500);
    connect(&clockTimer_, &QTimer::timeout, this, &MainWindow::ClockTick);
    connect(&typedNumberTimer_, &QTimer::timeout, this, &MainWindow::finishTypedEntry);
    connect(&hallSaveTimer_, &QTimer::timeout, this, &MainWindow::HallSaveTick);
    connect(&syncTimer_, &QTimer::timeout, this, &MainWindow::SyncTick);
    connect(&barcodeTimer_, &QTimer::timeout, this, &MainWindow::BarcodeTick);

    // The click sound of keys and buttons is the system's beep (unless the caller has its own).
    if (!ws_->prompter().hasBeeper())
        ws_->prompter().setBeeper([] { QApplication::beep(); });
    buildUi();
    // Must come before RunWindowCreation: the settings file hooks are copied from this link when
    // the settings are loaded, and an unattached link would leave the pause, interval and layout
    // hooks empty.
    steps_->AttachWindow(windowLink());
    qApp->installEventFilter(this);

    // 1. never run from a network share: the files of every workstation would mix.
    if (IsOnNetworkFileSystem(ws_->programFolder())) {
        ws_->prompter().ShowNotice(Tx(kTextNetworkStartForbidden), true);
        // closeEvent skips RunShutdown when this is set. The return comes before
        // RunWindowCreation, so there is no loaded state that a shutdown could write.
        terminated_ = true;
        return;
    }
    plan_ = RunWindowCreation(*ws_, *this, *steps_);
    // A first start has no stored layout to load: the defaults of the settings apply all the same.
    applyLayout(ws_->settings);
    // The five toolbar items stand in WorkModeId order, and the plan's toolbarEnabled is read with
    // the same index.
    for (int i = 0; i < 5; ++i)
        modeActions_[i]->setEnabled(plan_.toolbarEnabled[i]);
    if (!plan_.showWelcome)
        OpenMode(plan_.mode);
    RefreshTitle();
}

MainWindow::~MainWindow()
{
    // Taken off before the members go: child widgets still receive events while the window is torn
    // down, and the application-wide filter would then run on a half-destroyed window.
    qApp->removeEventFilter(this);
    stopAllTimers();
}

// The page loop comes first because the connections below it use waiter_, settings_ and menuPanel_
// directly. The status labels, the gauge and the alert follow, so a callback from a page that
// fires during the build must cope with their absence.
void MainWindow::buildUi()
{
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    // Pages are added in the order of the Page enum, so the stack index equals the enum value.
    // currentPage and setPage cast between the two without a table; a page added out of order
    // would make them show the wrong one.
    for (int i = 0; i < 7; ++i) {
        QWidget* page = nullptr;
        switch (static_cast<Page>(i)) {
        case Page::Welcome:
            page = buildWelcomePage();
            break;
        case Page::Waiter:
            page = waiter_ = new WaiterPage;
            break;
        case Page::Settings:
            page = settings_ = new SettingsPageView;
            break;
        case Page::CashClose:
            page = buildCashPage();
            break;
        case Page::Admin: {
            menuServices_ = std::make_unique<MenuServices>();
            // writer and serverMode are functions rather than values because their answers change
            // while the program runs: a run that falls back to the files leaves server mode, and
            // the writer goes with it. The pointers set beside them refer into ws_ and are valid
            // as long as it lives.
            menuServices_->writer = [this] { return ws_->catalogueWriter(); };
            menuServices_->refs = &ws_->refs;
            menuServices_->settings = &ws_->settings;
            menuServices_->prompter = &ws_->prompter();
            menuServices_->settingsDirty = &ws_->SettingsDirty;
            menuServices_->serverMode = [this] { return ws_->serverMode(); };
            menuServices_->saveSettings = [this] { Guarded("SaveSettings", [this] { steps_->SaveSettings(*ws_); }); };
            menuServices_->photoFolder = ws_->photoFolder();
            menuServices_->now = [this] { return ws_->SharedNow(); };
            // A photo that cannot be read is shown as no photo.
            menuServices_->databasePhoto = [this](std::int32_t id, char size) -> std::optional<DishPhotoRow> {
                // A closed connection gives the same answer as a failed read, so the panel sees
                // just "no photo" in both cases.
                if (!ws_->db.connection.isOpen())
                    return std::nullopt;
                try {
                    return ReadDishPhotoRow(ws_->db.connection, id, size);
                } catch (const FbError&) {
                    return std::nullopt;
                }
            };
            page = menuPanel_ = new MenuPanel(*menuServices_);
            adminTypeList_ = menuPanel_->typeList();
            connect(menuPanel_, &MenuPanel::menuChanged, this, &MainWindow::refreshWaiterMenu);
            connect(menuPanel_, &MenuPanel::positionText, this, [this](const QString& t) {
                // The panel is created before the status labels, hence the null check. The mode
                // check keeps a late position text from replacing what the label shows in another
                // mode.
                if (statusPanels_[2] && ws_->WorkMode == WorkModeId::Admin)
                    statusPanels_[2]->setText(t);
            });
            break;
        }
        case Page::HallScheme:
            page = scheme_ = new HallSchemeView;
            break;
        default:
            page = new QWidget;
            break;
        }
        page->setObjectName(QString::fromLatin1(kPageNames[i]));
        pages_->addWidget(page);
    }
    setCentralWidget(pages_);
    connect(settings_, &SettingsPageView::applyRequested, this, [this] { ApplySettingsPage(); });
    connect(settings_, &SettingsPageView::templateDesignerRequested, this, &MainWindow::OpenTemplateDesigner);
    // The establishment list and the connection buttons sit on the database sub-page.
    establishments_ = new EstablishmentPanel(ws_->serverContext(), settings_);
    establishments_->setObjectName(QStringLiteral("ExPanel_BD"));
    // The panel reads the settings as they stand on the page, with entries not applied yet, and
    // puts a chosen file back into the page's field rather than into ws_->settings.
    establishments_->setPageAccess([this] { return settings_->Take(ws_->settings); },
                                   [this](const QString& file) { settings_->SetText(S::Edit_FileBD, file); });
    settings_->AddToPage(SettingsPage::Database, establishments_);
    establishments_->setServerMode(ws_->serverMode());
    connect(settings_, &SettingsPageView::serverModeChanged, establishments_, &EstablishmentPanel::setServerMode);
    // Copies the new establishment's name, details and signatories to the page's fields. Without
    // this the page would still hold the previous ones, and the next Take would carry them into
    // the settings.
    connect(establishments_, &EstablishmentPanel::currentEstablishmentChanged, this, [this] {
        for (S id : {S::Edit_Name_Firm, S::Edit_Name_Zavd, S::Edit_INN_Zavd, S::Edit_Adr_Zavd, S::Edit_Dolz1,
                     S::Edit_FIO1, S::Edit_Dolz2, S::Edit_FIO2, S::Edit_Dolz3, S::Edit_FIO3})
            settings_->SetText(id, ws_->settings.text(id));
    });
    // The buttons carry the numbers people see.
    connect(waiter_, &WaiterPage::tableClicked, this, [this](int number) {
        // A negative index means that the number belongs to no table for the configured table
        // count; the click is then dropped.
        const int index = TableIndexOfNumber(number, static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)));
        if (index >= 0)
            ChooseTable(index);
    });
    // The row is -1 when the list has no current item, for instance while it is being cleared, so
    // FillWaiterDishList receives that value too.
    connect(waiter_->typeList(), &QListWidget::currentRowChanged, this, [this](int row) {
        FillWaiterDishList(waiter_->dishList(), ws_->refs.AListTip, row, ws_->settings);
    });
    connect(waiter_, &WaiterPage::rememberTotalHeight, this,
            [this](int h) { ws_->settings.setInteger(S::Value_VisItogo, h); });

    modeBar_ = addToolBar(QStringLiteral("ToolBarEx1"));
    modeBar_->setObjectName(QStringLiteral("ToolBarEx1"));
    modeBar_->setMovable(false);
    // The index serves as WorkModeId, as position in kModeHints and as number in the object name:
    // item 3 shows the cash-close text and opens CashClose. The true asks for the mode's password,
    // since anybody at the screen can press these items.
    for (int i = 0; i < 5; ++i) {
        auto* a = modeBar_->addAction(Tx(kModeHints[i]).trimmed());
        a->setToolTip(Tx(kModeHints[i]));
        a->setObjectName(QStringLiteral("ModeItem%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { OpenMode(static_cast<WorkModeId>(i), true); });
        modeActions_[i] = a;
    }
    // The mode items keep a row of their own, so a small screen never hides one behind the
    // overflow arrow.
    addToolBarBreak();
    auto* saveBar = addToolBar(QStringLiteral("ToolBarEx2"));
    saveBar->setObjectName(QStringLiteral("ToolBarEx2"));
    saveBar->setMovable(false);
    auto* save = saveBar->addAction(Tx(kTextSaveSettingsAndData).trimmed(), this, &MainWindow::SaveSettingsAndData);
    save->setToolTip(Tx(kTextSaveSettingsAndData));
    save->setObjectName(QStringLiteral("SaveAll"));

    helpBar_ = addToolBar(QStringLiteral("ToolBarEx3"));
    helpBar_->setObjectName(QStringLiteral("ToolBarEx3"));
    helpBar_->setMovable(false);
    const int helpItems[] = {kTextOpenManual, kTextMailDevelopers, kTextDevelopersSite};
    for (int i = 0; i < 3; ++i) {
        auto* a = helpBar_->addAction(Tx(helpItems[i]).trimmed(), this, [this, i] { OpenHelpItem(i); });
        a->setToolTip(Tx(helpItems[i]));
        a->setObjectName(QStringLiteral("HelpItem%1").arg(i));
    }

    // Label 0 shows the mode text and label 1 the clock; label 2 has stretch 1 and takes the width
    // the others leave.
    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
    offlineLabel_ = new QLabel(this);
    offlineLabel_->setObjectName(QStringLiteral("OfflineState"));
    offlineLabel_->setStyleSheet(QStringLiteral("QLabel { background: #c62828; color: white; font-weight: bold; "
                                                "padding: 2px 8px; }"));
    offlineLabel_->hide();
    // A permanent widget sits at the right end and is not covered by temporary status messages, so
    // the offline state stays in view.
    statusBar()->addPermanentWidget(offlineLabel_);
    // On every page, the order screen's payment included: the devices only pretend.
    trainingStatus_ = new QLabel(this);
    trainingStatus_->setObjectName(QStringLiteral("TrainingStatus"));
    trainingStatus_->setStyleSheet(QStringLiteral("QLabel { background: #b00000; color: white; font-weight: bold; "
                                                  "padding: 2px 8px; }"));
    trainingStatus_->hide();
    statusBar()->addPermanentWidget(trainingStatus_);
    // The hooks look up alert_ when they are called, not now, so they may be attached before it is
    // created. No synchronisation pass may run until the build is finished.
    attachSyncHooks();
    kitchenGauge_ = new QProgressBar(this);
    kitchenGauge_->setObjectName(QStringLiteral("KitchenGauge"));
    kitchenGauge_->hide();
    statusBar()->addPermanentWidget(kitchenGauge_);

    alert_ = new AlertWindow(this);
    buildActions();
    buildHall();
    buildOrderScreen();
    buildStaffAccess();
    buildKitchenStations();
}

// Each label placed here gets this window as event filter and joins welcomeWidgets_, as does the
// page itself. A widget added later needs both to be treated like the rest.
QWidget* MainWindow::buildWelcomePage()
{
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->addStretch(1);
    welcomePicture_ = new QLabel(page);
    welcomePicture_->setObjectName(QStringLiteral("Image_Privestv"));
    welcomePicture_->setAlignment(Qt::AlignCenter);
    welcomePicture_->installEventFilter(this);
    welcomePicture_->hide();
    lay->addWidget(welcomePicture_);
    welcomeWidgets_.push_back(welcomePicture_);
    // An empty greeting is replaced by the default text; a set one is cut to 50 characters, so one
    // of 60 loses its last 10. The default is not cut.
    const struct {
        QString text;
        int points;
    } lines[] = {{QString::fromLatin1(kProgramTitle), 22},
                 {Tx(kTextWelcome).isEmpty() ? Tx(kTextWelcomeDefault) : Tx(kTextWelcome).left(50), 12},
                 {Tx(kTextClickToStart), 12}};
    for (const auto& l : lines) {
        auto* label = new QLabel(l.text, page);
        QFont f = label->font();
        f.setPointSize(l.points);
        label->setFont(f);
        label->setAlignment(Qt::AlignCenter);
        label->installEventFilter(this);
        lay->addWidget(label);
        welcomeWidgets_.push_back(label);
    }
    // The folder's own note under the greeting (the demo's passwords, a house message).
    QFile noteFile(ws_->filePath(QString::fromLatin1(kWelcomeNoteFileName)));
    // Without a readable file the page simply has no note. At most 4096 bytes are read, so a large
    // file cannot flood the page, and the plain text format shows any tags in it as typed.
    if (noteFile.open(QIODevice::ReadOnly)) {
        auto* note = new QLabel(QString::fromUtf8(noteFile.read(4096)).trimmed(), page);
        note->setObjectName(QStringLiteral("WelcomeNote"));
        note->setTextFormat(Qt::PlainText);
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setContentsMargins(24, 12, 24, 0);
        QFont f = note->font();
        f.setPointSize(11);
        note->setFont(f);
        note->installEventFilter(this);
        lay->addWidget(note);
        welcomeWidgets_.push_back(note);
    }
    lay->addStretch(1);
    page->installEventFilter(this);
    welcomeWidgets_.push_back(page);
    return page;
}

Page MainWindow::currentPage() const
{
    return static_cast<Page>(pages_->currentIndex());
}

void MainWindow::setPage(Page p)
{
    // The till's buttons follow the devices, which the first showing and "Применить" open.
    if (p == Page::CashClose)
        applyTillButtons();
    pages_->setCurrentIndex(static_cast<int>(p));
}

void MainWindow::StartWorkFromWelcome()
{
    // Stays nullopt when no password is asked. WelcomeModeFor gets the settings as well, so it can
    // tell that case from a cancelled prompt.
    std::optional<QString> entry;
    if (WelcomeAsksPassword(ws_->settings))
        entry = ws_->prompter().AskPassword(Tx(kTextEnterPassword));
    // No mode means that the welcome page stays, and the next start asks again from the beginning.
    if (const auto mode = WelcomeModeFor(ws_->settings, entry))
        OpenMode(*mode);
}

// Types come first because the dishes depend on the current type row. The dish list is filled
// explicitly: currentRowChanged stays silent when the row number is unchanged, although the dishes
// behind that row may have been edited.
void MainWindow::refreshWaiterMenu()
{
    FillWaiterTypeList(waiter_->typeList(), ws_->refs.AListTip);
    FillWaiterDishList(waiter_->dishList(), ws_->refs.AListTip, waiter_->typeList()->currentRow(), ws_->settings);
}

// Waiter and kitchen mode have no password of their own and pass at once. The other three build
// their check through GuardOf, which adds the session and the service code.
bool MainWindow::askModePassword(WorkModeId mode)
{
    switch (mode) {
    case WorkModeId::Admin:
        return ws_->CheckOperationPassword(ws_->GuardOf(GuardedOperation::EnterAdmin));
    case WorkModeId::CashClose:
        return ws_->CheckOperationPassword(ws_->GuardOf(GuardedOperation::EnterCash));
    case WorkModeId::SettingsMode:
        return ws_->CheckOperationPassword(ws_->GuardOf(GuardedOperation::EnterSettings));
    default:
        return true;
    }
}

// Returns false only for a refused password, and then nothing has been touched: mode, page and
// timers stay as they were. Opening the mode already in force is allowed and goes through the
// whole sequence again, which refreshes its page.
bool MainWindow::OpenMode(WorkModeId mode, bool askPassword)
{
    if (askPassword && !askModePassword(mode))
        return false;
    // Off for the whole switch, so that no pass meets a half-switched window. The end of the
    // method starts it again if the new mode allows it; the administrator, cash and settings modes
    // leave it stopped.
    syncTimer_.stop();
    auto& s = ws_->settings;
    const WorkModeId from = ws_->WorkMode;
    // Orders are written while the waiter's mode is still in force: the save step looks at it.
    const bool saveFirst = mode != WorkModeId::Admin
        && (mode != WorkModeId::CashClose || from == WorkModeId::Waiter || from == WorkModeId::Kitchen);
    // Waiter to CashClose saves, SettingsMode to CashClose does not, and a switch to Waiter,
    // Kitchen or SettingsMode saves from wherever it starts. Admin skips this save and gets a full
    // synchronisation pass instead.
    if (saveFirst)
        Guarded("SaveOrdersIfNeeded", [this] { steps_->SaveOrdersIfNeeded(*ws_); });
    if (mode == WorkModeId::Admin)
        Guarded("SynchronisationPass", [this] { steps_->SynchronisationPass(*ws_); });

    // From here on the new mode is in force; RefreshTitle, the sync hooks and later timer restarts
    // read it from the workstation. Moving this above the save would make the save step judge by
    // the wrong mode.
    ws_->WorkMode = mode;
    // Zero means that the mode sets no time of its own, and the alert keeps the one of the mode
    // before.
    if (const int ms = AlertDisplayMs(mode, s))
        alert_->setDisplayTime(ms);
    if (mode == WorkModeId::Admin)
        menuPanel_->Refresh();
    if (mode == WorkModeId::SettingsMode) {
        ws_->ForceFileModeOptions();
        // A copy, because PrepareForPage adjusts values for display and these must not reach the
        // live settings. ForceFileModeOptions above does change the live ones.
        Settings shown = s;
        PrepareForPage(shown, ws_->serverMode());
        settings_->Show(shown);
        showTableProperties();
        showStaffPage();
        showKitchenStations();
    }
    if (mode == WorkModeId::Waiter) {
        refreshWaiterMenu();
        waiter_->orderList()->setEnabled(true);
        waiter_->staffPicker()->setEnabled(true);
        autoLogoutTimer_.stop();
        // CurrentTable survives a stay in other modes, so the waiter returns to the table left
        // before. SelectTable reads its slot and lines afresh, as a pass may have replaced the
        // order meanwhile.
        SelectTable(ws_->CurrentTable);
        EnterFrontOffice(*ws_, *steps_);
        applyFrontOffice();
    }
    const bool gauge = mode == WorkModeId::Kitchen && s.flag(S::CheckBox_PokPolosuK);
    kitchenGauge_->setVisible(gauge);
    // Counter and bar are reset together; otherwise the bar would start where the previous stay in
    // the kitchen mode stopped.
    if (gauge) {
        gaugeCounter_ = 0;
        kitchenGauge_->setRange(0, static_cast<int>(s.integer(S::SpinEdit_AvtoObovKI)));
        kitchenGauge_->setValue(0);
    }
    syncTimer_.setInterval(SyncIntervalMs(mode, s));
    // The periodic hall save runs in waiter mode alone. In the other modes the hall is written by
    // the save command and at exit.
    if (mode == WorkModeId::Waiter)
        hallSaveTimer_.start();
    else
        hallSaveTimer_.stop();
    statusPanels_[0]->setText(ModeStatusText(mode));
    // The page comes before the widths and the title: the administrator's first label copies the
    // width of a list on that page, and RefreshTitle chooses the kitchen title only when mode and
    // page both say kitchen.
    setPage(PageOfMode(mode));
    setStatusWidths(mode);
    RefreshTitle();
    if (mode == WorkModeId::Waiter) {
        // QStackedWidget sizes just its current page, so the width that the buttons share is known
        // only after setPage.
        waiter_->LayoutButtonRow();
        returnFocus();
    }
    // Only the shared database has anything to analyse, and only where the settings let the timer run.
    if (SyncAllowed(ws_->serverMode(), mode, s))
        syncTimer_.start();
    return true;
}

// Administrator mode lines the first label up with the type list and gives the clock half of the
// rest: a window of 800 with a list of 200 gives 200 and 300. Kitchen, cash and settings use
// thirds, 266 each at that width. Waiter mode keeps the widths it finds, apart from the clock's
// minimum.
void MainWindow::setStatusWidths(WorkModeId mode)
{
    if (mode == WorkModeId::Admin) {
        const int first = adminTypeList_->width();
        statusPanels_[0]->setFixedWidth(first);
        // A type list wider than the window would make the difference negative, which is no valid
        // width.
        statusPanels_[1]->setFixedWidth(std::max(0, (width() - first) / 2));
    } else if (mode != WorkModeId::Waiter) {
        statusPanels_[0]->setFixedWidth(width() / 3);
        statusPanels_[1]->setFixedWidth(width() / 3);
    }
    fitClock();
}

void MainWindow::fitClock()
{
    // A third of a small window is less than the date and time need; the clock is never cut.
    QLabel* clock = statusPanels_[1];
    const int needed = clock->sizeHint().width();
    // A maximum of QWIDGETSIZE_MAX means that no width was fixed and the label can grow by itself.
    // Otherwise the width is only ever raised: fixed at 266 with 300 needed gives 300, while 320
    // stays.
    if (clock->maximumWidth() != QWIDGETSIZE_MAX && clock->maximumWidth() < needed)
        clock->setFixedWidth(needed);
}

int MainWindow::statusPanelWidth(int panel) const
{
    // A panel with a fixed width reports that limit; one without a limit has QWIDGETSIZE_MAX as
    // its maximum, which is no real width, so its present width is returned.
    return statusPanels_.at(panel)->maximumWidth() == QWIDGETSIZE_MAX ? statusPanels_.at(panel)->width()
                                                                      : statusPanels_.at(panel)->maximumWidth();
}

void MainWindow::RefreshTitle()
{
    // Both conditions are needed because WorkMode changes earlier than the page during a switch.
    const QString title = (ws_->WorkMode == WorkModeId::Kitchen && currentPage() == Page::Kitchen)
        ? KitchenTitle()
        : ApplicationTitle(ws_->settings, ws_->serverMode());
    // On some platforms Qt appends the application's display name to window titles; an empty name
    // leaves the title as composed here.
    QGuiApplication::setApplicationDisplayName(QString());
    setWindowTitle(QLatin1Char(' ') + title);
}

QString MainWindow::statusText(int panel) const
{
    return statusPanels_.at(panel)->text();
}

// The way in for a tap on a table. Unlike SelectTable it may ask for a log-in and saves the table
// being left. After the log-in request it returns without choosing the table, so the tap has to be
// repeated.
void MainWindow::ChooseTable(int table)
{
    if (table < 0 || table >= static_cast<int>(ws_->hall.size()))
        return;
    if (!tableOpen(table)) {
        // Logged out: the tap asks who is there instead of doing nothing.
        if (FrontOfficeNeedsLogIn(ws_->settings, ws_->refs.AListOB) && !ws_->staffSession.loggedIn())
            AccessButton();
        return;
    }
    // The table being left reaches the database first, where the settings save automatically.
    if (table != ws_->CurrentTable) {
        // CurrentTable still names the old table here, and the timer is off so that no pass starts
        // during the save. A tap on the table already shown skips the save and just redraws it.
        syncTimer_.stop();
        Guarded("SaveOrdersIfNeeded", [this] { steps_->SaveOrdersIfNeeded(*ws_); });
        if (!shutdownDone_ && SyncAllowed(ws_->serverMode(), ws_->WorkMode, ws_->settings))
            syncTimer_.start();
    }
    SelectTable(table);
}

// Shows a table without saving or asking. Callers pass CurrentTable as it stands, for instance
// after a settings change, so the range and access checks are repeated; a refused table leaves
// table, slot and list unchanged.
void MainWindow::SelectTable(int table)
{
    if (table < 0 || table >= static_cast<int>(ws_->hall.size()) || !tableOpen(table))
        return;
    ws_->CurrentTable = table;
    const int slot = ws_->hall[table].PozZak;
    // CurrentSlot indexes the table's orders in currentOrder(), so a stored position above 9 must
    // not get through: 12 opens slot 0, 9 stays 9.
    ws_->CurrentSlot = slot > 9 ? 0 : slot;
    showTableSlots();
    fillOrderList();
}

void MainWindow::PlaceWindowAndPages()
{
    // A starting size only; applyLayout replaces it with the geometry from the settings later in
    // the constructor.
    setGeometry(50, 50, 800, 670);
    setPage(Page::Welcome);
    settings_->tabs()->setCurrentIndex(0);
}

void MainWindow::SizeAlertWindows()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize sz = screen ? screen->size() : QSize(1024, 768);
    // A third of the screen's width and a fifth of its height, but at least 500 by 150: 1920 x
    // 1080 gives 640 x 216, and 1024 x 768 gives 500 x 153. Without a screen the latter size is
    // used.
    alertSize_ = QSize(std::max(500, sz.width() / 3), std::max(150, sz.height() / 5));
    alert_->resize(alertSize_);
}

void MainWindow::BuildTableControls()
{
    // The grid is built from the table count alone, so PaintTables has to follow to show the state
    // of the orders on it.
    waiter_->BuildTableGrid(static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)));
    PaintTables();
}

void MainWindow::SetAutoLogoutInterval(int ms)
{
    autoLogoutTimer_.setInterval(ms);
}

void MainWindow::EnterFullScreen()
{
    SetFullScreen(true);
}

void MainWindow::refillStaffPicker()
{
    auto* c = waiter_->staffPicker();
    // clear and addItem move the combo box's current item, and the resulting signals would look
    // like a choice made by the user.
    const QSignalBlocker quiet(c);
    c->clear();
    const auto& staff = ws_->refs.AListOB;
    for (int i = 0; i < static_cast<int>(staff.size()); ++i)
        if (staff[static_cast<std::size_t>(i)].Otvets != 0) {  // kitchen staff take no orders
            // An item carries the member's ID as its data and the position in AListOB under
            // kStaffIndexRole. The two lists differ once kitchen staff are skipped: for waiter,
            // cook, waiter the picker has rows 0 and 1 with staff positions 0 and 2. Never use a
            // row as an index into the staff list.
            c->addItem(QStringLiteral("  ") + staff[static_cast<std::size_t>(i)].Naim_OB, staff[static_cast<std::size_t>(i)].ID);
            c->setItemData(c->count() - 1, i, kStaffIndexRole);
        }
    // A changed list may have moved or dropped the member an order shows.
    pickerChoice_ = {};
    showPickers();
}

// Runs again after each successful settings apply, so a step has to work in both directions: show
// and hide, start and stop. A step that only switches something on would leave it on after the
// option is cleared.
void MainWindow::ApplySettingsToWindow()
{
    const Settings& s = ws_->settings;
    ws_->prompter().setSoundEnabled(s.flag(S::IspolZvuk));
    ws_->prompter().setTouchInput(s.flag(S::CheckBox_IspSensor));
    // 1. receipt languages.
    waiter_->languagePicker()->setVisible(s.flag(S::Panel_IspMultiYzik) && !ws_->refs.AListMYzik.empty());
    // 2. table grid: shown unless the scheme alone is chosen, so both off still shows the tables.
    waiter_->tableGridPanel()->setVisible(!s.flag(S::Check_PokStoli) || s.flag(S::Check_PokStoliBO));
    // The grid is rebuilt before its height is set, because the least height depends on the number
    // of tables (TableGridMinHeight).
    BuildTableControls();
    waiter_->SetTableGridHeight(static_cast<int>(s.integer(S::Value_HeightPanel_StolBO)));
    // 3. order list context menu.
    const bool server = ws_->serverMode();
    const std::pair<const char*, bool> menu[] = {
        {"ObsluzhM", s.flag(S::CheckBox_NadbObsluz) && s.flag(S::CheckBox_IzmNadbObsluz)},
        // Messages and reservations have no work behind them yet: their items stay hidden.
        {"OtprSoobKyh", false},
        {"OtprSoobBuhg", false},
        {"VvodStrihRuch", s.flag(S::CheckBox_IspStrih)},
        {"Dobav_Otdel", !s.flag(S::CheckBox_ZaprDobOtdel)},
        {"Bron_Stol", false},
    };
    // A name that has no action is passed over, so this table may list items the window has not
    // created.
    for (const auto& [name, on] : menu)
        if (QAction* a = action(QString::fromLatin1(name)))
            a->setVisible(on);
    // With NoContextMenu Qt passes the request on to the parent widget, so the type list opens no
    // menu of its own.
    waiter_->typeList()->setContextMenuPolicy(s.flag(S::CheckBox_IspEdinMenu) ? Qt::NoContextMenu
                                                                                   : Qt::DefaultContextMenu);
    // 4. guest picker: "  1" .. "  n".
    auto* guests = waiter_->guestPicker();
    guests->setVisible(s.flag(S::CheckBox_Klient));
    guests->clear();
    const int n = static_cast<int>(s.integer(S::SpinEdit_Klient));
    for (int i = 1; i <= n; ++i)
        guests->addItem(QStringLiteral("  ") + QString::number(i));
    // 5. report links.
    reportLinks_->setAllowed(ReportId::DeletedDishes, s.flag(S::CheckBox_VUchetUdal));
    reportLinks_->setAllowed(ReportId::StopList,
                             s.flag(S::CheckBox_IspStopList) && s.integer(S::RadioBox_StopList) == 1);
    reportLinks_->setAllowed(ReportId::OrdersByCard, s.flag(S::CheckBox_IspDK));
    reportLinks_->setAllowed(ReportId::Deliveries, s.flag(S::CheckBox_IspDostavka));
    reportLinks_->setAllowed(ReportId::TimeSheet, s.flag(S::Check_TabelVrem));
    reportLinks_->setAllowed(ReportId::OperationLog, s.flag(S::CheckBox_VestiLog));
    // 6. clearing the till and the history only exists for local files.
    ochistKass_->setVisible(!server);
    ochistIstor_->setVisible(!server);
    applyTillButtons();
    // Rows tall enough to hit with a finger, with or without grid lines; an item rule of a style
    // sheet drops the style's selection colours, so the selected row names them itself.
    const QString selected = QStringLiteral(
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
    // A finger needs taller rows than a mouse.
    const QString padding = s.flag(S::CheckBox_IspSensor) ? QStringLiteral("padding: 12px 2px;") : QStringLiteral("padding: 6px 2px;");
    // In touch mode with grid lines the first rule reads "QTreeView::item { border: 1px solid
    // #c0c0c0; padding: 12px 2px; }". The rule for the selected row is appended in both variants.
    waiter_->orderList()->setStyleSheet(
        (s.flag(S::CheckBox_IspGridLine) ? QStringLiteral("QTreeView::item { border: 1px solid #c0c0c0; %1 }").arg(padding)
                                         : QStringLiteral("QTreeView::item { %1 }").arg(padding))
        + selected);
    for (QWidget* list : {static_cast<QWidget*>(waiter_->typeList()), static_cast<QWidget*>(waiter_->dishList())})
        list->setStyleSheet(QStringLiteral("QListView::item { padding: 8px 4px; }"));
    // 7. timers.
    auto run = [](QTimer& t, bool on) {
        // A running timer is left alone: start() would begin its interval anew, and repeated
        // applying could postpone the tick again and again.
        if (on && !t.isActive())
            t.start();
        else if (!on)
            t.stop();
    };
    run(reservationTimer_, s.flag(S::CheckBox_IspBronStol));
    // The setting is in seconds: 5 becomes 5000 ms. The interval is set before run(), so a timer
    // started there uses the new length.
    photoLogTimer_.setInterval(static_cast<int>(s.integer(S::SpinEdit_FotoLogTimer) * 1000));
    run(photoLogTimer_, s.flag(S::CheckBox_VestiLog) && s.flag(S::CheckBox_VestiFotoLog) && s.integer(S::RadioBox_FotoLog) == 1);
    run(barcodeTimer_, s.flag(S::CheckBox_IspStrih));
    // 8. touch mode.
    waiter_->setProperty("touch", s.flag(S::CheckBox_IspSensor));
    RowContext ctx;
    ctx.staffExist = !ws_->refs.AListOB.empty();
    waiter_->SetRowButtons(RowButtonsVisible(s, ctx));
    waiter_->barcodeEdit()->setVisible(s.flag(S::CheckBox_IspStrih));
    waiter_->SetTotalLabel(s.flag(S::CheckBox_PokOtdeItogo), static_cast<int>(s.integer(S::Value_VisItogo)));
    // 9. staff picker, hints, list fonts, title.
    waiter_->staffPicker()->setVisible(s.flag(S::Panel_IspDanBO));
    refillStaffPicker();
    const bool hints = s.flag(S::PokazHint);
    // The position in the bar is taken as the index into kModeHints. That holds while modeBar_
    // contains only the five mode items in their order; another action in this bar would shift the
    // texts or read past the table.
    for (QAction* a : modeBar_->actions())
        a->setToolTip(hints ? Tx(kModeHints[modeBar_->actions().indexOf(a)]) : QString());
    QFont staffFont = waiter_->staffPicker()->font();
    staffFont.setPointSize(12);
    waiter_->staffPicker()->setFont(staffFont);
    QFont guestFont = guests->font();
    guestFont.setPointSize(14);
    guests->setFont(guestFont);
    const QFont typeFont = FontOf(s.font(S::ButtonShrTipBl), 8);
    const QFont dishFont = FontOf(s.font(S::ButtonShrNamBl), 8);
    const QFont orderFont = FontOf(s.font(S::ButtonShrZakaz), 8);
    // Twice the larger of the two list fonts: 8 and 12 points give buttons 24 high. FontOf has
    // raised both sizes to at least 8, so the height is never below 16. It follows the stored
    // fonts even when the default fonts are shown.
    const int scrollHeight = 2 * std::max(typeFont.pointSize(), dishFont.pointSize());
    for (QPushButton* b : waiter_->scrollButtons())
        b->setFixedHeight(scrollHeight);
    if (s.flag(S::Check_IspFontUmolt)) {
        // An empty QFont drops the widget's own font and lets it inherit again. The stored fonts
        // remain in the settings for when the option is cleared.
        for (QWidget* w : std::initializer_list<QWidget*>{waiter_->typeList(), waiter_->dishList(), waiter_->orderList()})
            w->setFont(QFont());
    } else {
        waiter_->typeList()->setFont(typeFont);
        waiter_->dishList()->setFont(dishFont);
        waiter_->orderList()->setFont(orderFont);
    }
    RefreshTitle();
    // Comes last because the visible buttons share the row's width, and the steps above decide
    // which of them are visible.
    waiter_->LayoutButtonRow();
}

void MainWindow::ApplySkinAndLayout()
{
    ClockTick();
    layoutWindow();
}

bool MainWindow::ApplySettingsPage()
{
    ApplyContext ctx;
    ctx.serverMode = ws_->serverMode();
    // Take returns a separate set of settings with the page's entries. The live settings are
    // changed by tavlo::ApplySettingsPage and not by reading the page, so a refused entry stays on
    // the page to be corrected.
    const Settings candidate = settings_->Take(ws_->settings);
    const ApplyResult r = tavlo::ApplySettingsPage(*ws_, candidate, ctx, *steps_);
    if (r.outcome != ApplyOutcome::Applied) {
        // The offending field gets the focus when the result names one. The false also stops
        // SaveSettingsAndData, which would otherwise write the settings without these entries.
        if (r.focus)
            settings_->FocusSetting(*r.focus);
        return false;
    }
    // For a dedicated workstation only one of items 0 to 3 stays enabled: the kitchen for value 2,
    // the waiter for any other value. Item 4, the settings, is left out of both loops on purpose
    // of access: disabling it here would close the way back to this page.
    if (r.dedicatedMode) {
        for (int i = 0; i < 4; ++i)
            modeActions_[i]->setEnabled(false);
        modeActions_[*r.dedicatedMode == 2 ? 2 : 1]->setEnabled(true);
    } else {
        for (int i = 0; i < 4; ++i)
            modeActions_[i]->setEnabled(true);
    }
    if (r.borderIconChanged)
        SetFullScreen(ws_->settings.flag(S::CheckBox_BorderIcon));
    // Sets the length only; a stopped QTimer does not start from this. OpenMode starts it when the
    // next mode allows synchronisation.
    syncTimer_.setInterval(r.refreshIntervalMs);
    kitchenGauge_->setMaximum(r.refreshGaugeMax);
    ApplySettingsToWindow();
    // The table grid was rebuilt just before, so the current table is selected again to bring its
    // slots and order list in line with the new settings.
    SelectTable(ws_->CurrentTable);
    // Filled again from the live settings, so the page shows what is in force now rather than what
    // was typed.
    settings_->Show(ws_->settings);
    showTableProperties();
    return true;
}

void MainWindow::SaveSettingsAndData()
{
    // On the settings page the entries are applied first, and a refusal ends the whole command:
    // orders and hall are not written either. In the other modes the page is not read.
    if (ws_->WorkMode == WorkModeId::SettingsMode && currentPage() == Page::Settings && !ApplySettingsPage())
        return;
    Guarded("SaveOrdersIfNeeded", [this] { steps_->SaveOrdersIfNeeded(*ws_); });
    Guarded("SaveHallState", [this] { steps_->SaveHallState(*ws_); });
    Guarded("SaveSettingsByCommand", [this] { steps_->SaveSettingsByCommand(*ws_); });
}

void MainWindow::HallSaveTick()
{
    Guarded("SaveHallState", [this] { steps_->SaveHallState(*ws_); });
}

void MainWindow::SyncTick()
{
    // The timer is off while its pass runs, so a slow server never stacks passes up.
    syncTimer_.stop();
    Guarded("SynchronisationPass", [this] { steps_->SynchronisationPass(*ws_); });
    // Refreshed after each pass, not just when the link changes, because the list of unsaved
    // orders can change while the server stays away.
    showSyncState();
    // Asked afresh, since the pass may have changed the mode of operation or the shutdown may have
    // begun. The interval counts from the end of a pass: with 10 seconds set and a pass of 3,
    // passes start 13 seconds apart.
    if (!shutdownDone_ && SyncAllowed(ws_->serverMode(), ws_->WorkMode, ws_->settings))
        syncTimer_.start();
}

void MainWindow::attachSyncHooks()
{
    // The hooks live in the workstation, which this window owns, so the captured window is there
    // for as long as they are called in normal running.
    SyncHooks& h = ws_->syncHooks;
    h.paintTable = [this](int table) { PaintTable(table); };
    h.orderReplaced = [this](int table, int) {
        // Only the table on the waiter's screen needs redrawing. SelectTable reads its slot and
        // lines again, so the list does not go on showing the order that was replaced; other
        // tables are read when they are chosen.
        if (table == ws_->CurrentTable && ws_->WorkMode == WorkModeId::Waiter)
            SelectTable(table);
    };
    // Said in the alert window: a pass must never stop the waiter with a modal box.
    h.tell = [this](const QString& text) { alert_->AddMessage(text); };
    h.kitchenReady = [this](int table, const AListStolB& line, double quantity, DateTime at) {
        // Three lines: the ready text with the time, the table, then the dish and its quantity.
        // The 'g' format drops needless zeros, so 2.0 reads "Soup = 2" and 1.5 reads "Soup = 1.5".
        alert_->AddMessage(Tx(kTextReadyInKitchen) + QStringLiteral("  ") +
                           FromDayCount(at).toString(QStringLiteral("HH:mm")) + u'\n' +
                           TableLabel(ws_->hall[static_cast<std::size_t>(table)], table, ws_->settings) + u'\n' +
                           line.Naim + QStringLiteral(" = ") + QString::number(quantity, 'g', 6));
    };
    h.offlineChanged = [this](bool) { showSyncState(); };
    h.referenceReloaded = [this] { menuPanel_->Refresh(); };
}

void MainWindow::showSyncState()
{
    if (!offlineLabel_)
        return;
    // offline() covers a failed last call as well as a closed connection and is false in file
    // mode, so the label disappears as soon as neither applies.
    if (!ws_->offline()) {
        offlineLabel_->hide();
        return;
    }
    QString text = Tx(kTextOfflineStatus);
    // The places are named only when there are any; then they follow the offline text after a full
    // stop, separated by commas.
    const QStringList unsaved = UnsavedOrderPlaces(*ws_);
    if (!unsaved.isEmpty())
        text += QStringLiteral(". ") + Tx(kTextUnsavedOrders).arg(unsaved.join(QStringLiteral(", ")));
    offlineLabel_->setText(text);
    offlineLabel_->setToolTip(Tx(kTextServerOffline));
    offlineLabel_->show();
}

namespace {
// Entry c holds the setting for the width of column c. takeLayout and applyLayout both walk this
// table, so a changed order would give stored widths to the wrong columns.
constexpr S kOrderListColumns[] = {S::Value_ListView3Col0, S::Value_ListView3Col1, S::Value_ListView3Col2,
                                   S::Value_ListView3Col3, S::Value_ListView3Col4, S::Value_ListView3Col5,
                                   S::Value_ListView3Col6, S::Value_ListView3Col7};
}  // namespace

// What the steps may do to the window, as a set of functions, so that they need not know the
// class. The lambdas capture this window and must not be called after it is gone.
WindowLink MainWindow::windowLink()
{
    WindowLink link;
    link.pauseSync = [this] { syncTimer_.stop(); };
    link.resumeSync = [this] {
        // Shutdown stops every timer for good.
        if (!shutdownDone_ && SyncAllowed(ws_->serverMode(), ws_->WorkMode, ws_->settings))
            syncTimer_.start();
    };
    link.setSyncInterval = [this](int seconds) {
        // Each configured table adds 40 ms to the interval, which spaces passes out in a large
        // hall: 10 seconds with 20 tables gives 10800 ms. The gauge counts plain seconds and keeps
        // 10 as its maximum.
        syncTimer_.setInterval(seconds * 1000 + static_cast<int>(ws_->settings.integer(S::SpinEdit_KolStolik)) * 40);
        kitchenGauge_->setMaximum(seconds);
    };
    // The periodic hall save asks this in server mode, where it depends on the synchronisation
    // being active at that moment.
    link.syncRunning = [this] { return syncTimer_.isActive(); };
    link.takeLayout = [this](Settings& s) { takeLayout(s); };
    link.applyLayout = [this](const Settings& s) { applyLayout(s); };
    return link;
}

void MainWindow::takeLayout(Settings& s) const
{
    // A window not on screen has no layout of its own: what is stored stays.
    if (!isVisible())
        return;
    // In full screen the bounds from before are stored, otherwise the next start would open a
    // normal window as large as the screen. Without valid earlier bounds the present geometry has
    // to do.
    const QRect g = fullScreen_ && normalBounds_.isValid() ? normalBounds_ : geometry();
    s.setInteger(S::Value_MainLeft, g.x());
    s.setInteger(S::Value_MainTop, g.y());
    s.setInteger(S::Value_MainWidth, g.width());
    s.setInteger(S::Value_MainHeight, g.height());
    // The panels of the waiter page only have real sizes while it is shown.
    if (!waiter_->isVisible())
        return;
    // value() yields 0 for a pane the splitter does not have, where an index would read past the
    // end.
    const auto sizes = waiter_->listsSplitter()->sizes();
    s.setInteger(S::Value_WidthCheckListBox1, sizes.value(0));
    s.setInteger(S::Value_WidthListBox2, sizes.value(1));
    s.setInteger(S::Value_HeightPanel_StolBO, waiter_->tableGridHeight());
    for (int c = 0; c < static_cast<int>(std::size(kOrderListColumns)); ++c)
        s.setInteger(kOrderListColumns[c], waiter_->orderList()->columnWidth(c));
}

// The counterpart of takeLayout: a size stored there needs its line here, or it is saved and never
// used. It runs as a hook of the settings file and once more from the constructor.
void MainWindow::applyLayout(const Settings& s)
{
    setGeometry(static_cast<int>(s.integer(S::Value_MainLeft)), static_cast<int>(s.integer(S::Value_MainTop)),
                static_cast<int>(s.integer(S::Value_MainWidth)), static_cast<int>(s.integer(S::Value_MainHeight)));
    waiter_->SetTypeListWidth(static_cast<int>(s.integer(S::Value_WidthCheckListBox1)));
    waiter_->SetDishPanelWidth(static_cast<int>(s.integer(S::Value_WidthListBox2)));
    waiter_->SetTableGridHeight(static_cast<int>(s.integer(S::Value_HeightPanel_StolBO)));
    for (int c = 0; c < static_cast<int>(std::size(kOrderListColumns)); ++c)
        waiter_->orderList()->setColumnWidth(c, static_cast<int>(s.integer(kOrderListColumns[c])));
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (firstShowDone_)
        return;
    // Set before the work below, because showEvent comes each time the window is shown, and a
    // second showing during RunFirstShowing must not start it again.
    firstShowDone_ = true;
    clockTimer_.start();
    RunFirstShowing(*ws_, *steps_);
    applyTillButtons();  // the devices are open now
}

void MainWindow::stopAllTimers()
{
    // A new timer of this window belongs in this list; one left out would go on ticking during and
    // after the shutdown.
    for (QTimer* t : {&clockTimer_, &typedNumberTimer_, &hallSaveTimer_, &syncTimer_, &autoLogoutTimer_, &photoLogTimer_,
                      &reservationTimer_, &barcodeTimer_})
        t->stop();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!shutdownDone_ && !terminated_) {
        // Set before RunShutdown: saving the settings pauses and resumes the synchronisation, and
        // resumeSync checks this flag to leave the timer off. It also makes a second close event
        // pass straight through.
        shutdownDone_ = true;
        stopAllTimers();
        RunShutdown(*ws_, *steps_);
        // Full screen ends after RunShutdown, so fullScreen_ is still set if the layout is stored
        // there and takeLayout picks the normal bounds.
        if (fullScreen_)
            SetFullScreen(false);
    }
    e->accept();
}

void MainWindow::OpenTemplateDesigner(SettingId id, const QString& fileName, const QString& builtIn)
{
    // A window of its own, so the settings page stays usable beside it; a saved template is
    // named in the setting at once (it takes effect with the next settings apply).
    auto* editor = new TemplateEditor(ws_->programFolder(), fileName, builtIn, this);
    // With a parent but without this flag the editor would be drawn inside the main window. The
    // parent still deletes it if the main window goes first; otherwise it deletes itself on
    // closing.
    editor->setWindowFlag(Qt::Window);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setObjectName(QStringLiteral("TemplateDesigner"));
    editor->setWindowTitle(QString::fromUtf8(Settings::Describe(id).caption));
    // settings_ is the context object, so the connection ends with the page. The name goes into
    // the page's field, not into the live settings.
    connect(editor, &TemplateEditor::saved, settings_, [this, id](const QString& name) { settings_->SetText(id, name); });
    editor->resize(size());
    editor->show();
}

}  // namespace tavlo
