#include "app/ui/MainWindow.h"

#include "i18n/Texts.h"
#include "platform/ProgramFolder.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace tavlo {

namespace {
const char* const kPageNames[] = {"TabSheet_Ad_Of", "TabSheet_Nastr", "TabSheet_Zakr_Kass", "TabSheet_Privestv",
                                  "TabSheet_Admin", "TabSheet_Kuhna",  "TabSheet_Stoli"};

const char* const kModeHints[] = {" Режим Администратора ", " Режим Бармена / Официанта ", " Режим Кухня ",
                                  " Закрытие кассы и Отчёты ", " Настройки "};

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
}  // namespace

MainWindow::MainWindow(std::unique_ptr<Workstation> ws, std::unique_ptr<StartupSteps> steps, QWidget* parent)
    : QMainWindow(parent)
    , ws_(std::move(ws))
    , steps_(std::move(steps))
{
    setObjectName(QStringLiteral("TAForm1"));
    timer1_.setInterval(1000);
    timer2_.setInterval(1500);
    timer2_.setSingleShot(true);
    timer3_.setInterval(30000);
    timerBron_.setInterval(59000);
    timerFotoLog_.setInterval(5000);
    timerStrih_.setInterval(500);
    timer6_.setInterval(500);
    timerObnovlen_.setInterval(10000);
    connect(&timer1_, &QTimer::timeout, this, &MainWindow::refreshClock);
    connect(&timer3_, &QTimer::timeout, this, [this] {
        try {
            steps_->SaveHallState(*ws_);
        } catch (...) {
        }
    });

    buildUi();

    // 1. never run from a network share: the files of every workstation would mix.
    if (IsOnNetworkFileSystem(ws_->programFolder())) {
        ws_->prompter().ShowNotice(QStringLiteral("Запрещено запускать программу с сетевого ресурса."), true);
        terminated_ = true;
        return;
    }
    plan_ = RunWindowCreation(*ws_, *this, *steps_);
    for (int i = 0; i < 5; ++i)
        modeActions_[i]->setEnabled(plan_.toolbarEnabled[i]);
    if (!plan_.showWelcome)
        OpenMode(plan_.mode);
    RefreshTitle();
}

MainWindow::~MainWindow()
{
    stopAllTimers();
}

void MainWindow::buildUi()
{
    pages_ = new QStackedWidget(this);
    pages_->setObjectName(QStringLiteral("PageControl1"));
    for (int i = 0; i < 7; ++i) {
        QWidget* page = (i == static_cast<int>(Page::Welcome)) ? buildWelcomePage() : new QWidget;
        page->setObjectName(QString::fromLatin1(kPageNames[i]));
        pages_->addWidget(page);
    }
    setCentralWidget(pages_);

    modeBar_ = addToolBar(QStringLiteral("ToolBarEx1"));
    modeBar_->setObjectName(QStringLiteral("ToolBarEx1"));
    modeBar_->setMovable(false);
    for (int i = 0; i < 5; ++i) {
        auto* a = modeBar_->addAction(QString::fromUtf8(kModeHints[i]).trimmed());
        a->setToolTip(QString::fromUtf8(kModeHints[i]));
        a->setObjectName(QStringLiteral("ModeItem%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i] { OpenMode(static_cast<WorkModeId>(i)); });
        modeActions_[i] = a;
    }
    auto* saveBar = addToolBar(QStringLiteral("ToolBarEx2"));
    saveBar->setObjectName(QStringLiteral("ToolBarEx2"));
    saveBar->setMovable(false);
    saveBar->addAction(QStringLiteral("Сохранить настройки и данные"), this, [this] {
        try {
            steps_->SaveHallState(*ws_);
            steps_->SaveSettings(*ws_);
        } catch (...) {
        }
    })->setToolTip(QStringLiteral(" Сохранить настройки и данные "));

    for (int i = 0; i < 3; ++i) {
        statusPanels_[i] = new QLabel(this);
        statusPanels_[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(statusPanels_[i], i == 2 ? 1 : 0);
    }
}

QWidget* MainWindow::buildWelcomePage()
{
    auto* page = new QWidget;
    auto* lay = new QVBoxLayout(page);
    lay->addStretch(1);
    const struct {
        QString text;
        int points;
    } lines[] = {{QStringLiteral("Tavlo 2.09"), 22},
                 {Tx(10).isEmpty() ? QStringLiteral("Добро пожаловать") : Tx(10).left(50), 12},
                 {QStringLiteral("Нажмите, чтобы начать работу"), 12}};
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
    lay->addStretch(1);
    page->installEventFilter(this);
    welcomeWidgets_.push_back(page);
    return page;
}

bool MainWindow::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        for (QWidget* w : welcomeWidgets_) {
            if (obj == w) {
                StartWorkFromWelcome();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(obj, e);
}

Page MainWindow::currentPage() const
{
    return static_cast<Page>(pages_->currentIndex());
}

void MainWindow::setPage(Page p)
{
    pages_->setCurrentIndex(static_cast<int>(p));
}

void MainWindow::StartWorkFromWelcome()
{
    OpenMode(WorkModeId::Waiter);
}

void MainWindow::OpenMode(WorkModeId mode)
{
    const bool wasSyncing = timerAnalizDB_.isActive();
    timerAnalizDB_.stop();
    ws_->WorkMode = mode;
    const auto& s = ws_->settings;
    const auto tables = s.integer(SettingId::SpinEdit_KolStolik);
    const auto delay = s.integer(SettingId::SpinEdit_MVremZaderzh);
    switch (mode) {
    case WorkModeId::Waiter:
        timerAnalizDB_.setInterval(static_cast<int>(delay * 1000 + tables * 40));
        break;
    case WorkModeId::Kitchen:
        timerAnalizDB_.setInterval(static_cast<int>(s.integer(SettingId::SpinEdit_AvtoObovKI) * 1000 + tables * 50));
        break;
    default:
        timerAnalizDB_.setInterval(static_cast<int>(delay * 5000));
        break;
    }
    if (mode == WorkModeId::Waiter)
        timer3_.start();
    else
        timer3_.stop();
    statusPanels_[0]->setText(mode == WorkModeId::Kitchen       ? QStringLiteral("Режим Кухня")
                              : mode == WorkModeId::CashClose   ? QStringLiteral("Закрытие кассы и Отчёты")
                              : mode == WorkModeId::SettingsMode ? QStringLiteral("Настройки")
                                                                 : QString());
    setPage(PageOfMode(mode));
    RefreshTitle();
    if (wasSyncing)
        timerAnalizDB_.start();
}

void MainWindow::RefreshTitle()
{
    QString title = QStringLiteral("Tavlo 2.09");
    if (ws_->WorkMode == WorkModeId::Kitchen && currentPage() == Page::Kitchen) {
        title += QStringLiteral(" - ") + QStringLiteral("Кухня") + QStringLiteral("  ");
    } else {
        const QString name = ws_->settings.text(SettingId::Edit_Name_Zavd);
        if (ws_->serverMode() && !name.isEmpty())
            title += QStringLiteral(" - ") + name;
    }
    QGuiApplication::setApplicationDisplayName(QString());
    setWindowTitle(QLatin1Char(' ') + title);
}

QString MainWindow::statusText(int panel) const
{
    return statusPanels_.at(panel)->text();
}

void MainWindow::refreshClock()
{
    const QDateTime now = FromDayCount(ws_->clock().LocalNow());
    QLocale ru(QLocale::Russian, QLocale::Russia);
    statusPanels_[1]->setText(QStringLiteral(" Сегодня  ") + ru.toString(now, QStringLiteral("dddd  d MMMM yyyy  HH:mm:ss")));
}

void MainWindow::PlaceWindowAndPages()
{
    setGeometry(50, 50, 800, 670);
    setPage(Page::Welcome);
}

void MainWindow::SizeAlertWindows()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize sz = screen ? screen->size() : QSize(1024, 768);
    alertSize_ = QSize(std::max(500, sz.width() / 3), std::max(150, sz.height() / 5));
}

void MainWindow::SetAutoLogoutInterval(int ms)
{
    timerAutoLogout_.setInterval(ms);
}

void MainWindow::EnterFullScreen()
{
    setWindowFlag(Qt::FramelessWindowHint, true);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
}

void MainWindow::ApplySettingsToWindow()
{
    ws_->prompter().setSoundEnabled(ws_->settings.flag(SettingId::IspolZvuk));
}

void MainWindow::ApplySkinAndLayout()
{
    refreshClock();
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (firstShowDone_)
        return;
    firstShowDone_ = true;
    timer1_.start();
    RunFirstShowing(*ws_, *steps_);
}

void MainWindow::stopAllTimers()
{
    for (QTimer* t : {&timer1_, &timer2_, &timer3_, &timerAnalizDB_, &timerAutoLogout_, &timerFotoLog_,
                      &timerObnovlen_, &timerBron_, &timerStrih_, &timer6_})
        t->stop();
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (!shutdownDone_ && !terminated_) {
        shutdownDone_ = true;
        stopAllTimers();
        RunShutdown(*ws_, *steps_);
        if (isFullScreen() || windowFlags().testFlag(Qt::FramelessWindowHint))
            setWindowFlag(Qt::FramelessWindowHint, false);
    }
    e->accept();
}

}  // namespace tavlo
