#pragma once
// The one main window: a page stack with hidden tabs, switched by the mode toolbar. It owns the
// workstation and forwards events to the subsystem code.

#include "app/Startup.h"
#include "app/Workstation.h"

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <memory>

class QAction;
class QLabel;
class QStackedWidget;
class QToolBar;

namespace tavlo {

// Pages of PageControl1.
enum class Page : int {
    Waiter = 0,      // TabSheet_Ad_Of
    Settings = 1,    // TabSheet_Nastr
    CashClose = 2,   // TabSheet_Zakr_Kass
    Welcome = 3,     // TabSheet_Privestv
    Admin = 4,       // TabSheet_Admin
    Kitchen = 5,     // TabSheet_Kuhna
    HallScheme = 6,  // TabSheet_Stoli
};

class MainWindow : public QMainWindow, private WindowHost {
    Q_OBJECT
public:
    // `steps` carries the other subsystems' start-up and shutdown steps.
    MainWindow(std::unique_ptr<Workstation> ws, std::unique_ptr<StartupSteps> steps, QWidget* parent = nullptr);
    ~MainWindow() override;

    Workstation& workstation() { return *ws_; }
    Page currentPage() const;
    const StartPlan& startPlan() const { return plan_; }
    bool terminated() const { return terminated_; }

    // Opens a work mode (toolbar item, start-up choice).
    void OpenMode(WorkModeId mode);
    // The welcome page's click: start work.
    void StartWorkFromWelcome();
    void RefreshTitle();

    QTimer& Timer1() { return timer1_; }
    QTimer& Timer2() { return timer2_; }
    QTimer& Timer3() { return timer3_; }
    QTimer& TimerAnalizDB() { return timerAnalizDB_; }

    QString statusText(int panel) const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // WindowHost
    void PlaceWindowAndPages() override;
    void SizeAlertWindows() override;
    void SetAutoLogoutInterval(int ms) override;
    void EnterFullScreen() override;
    void ApplySettingsToWindow() override;
    void ApplySkinAndLayout() override;

    void buildUi();
    QWidget* buildWelcomePage();
    void setPage(Page p);
    void refreshClock();
    void stopAllTimers();

    std::unique_ptr<Workstation> ws_;
    std::unique_ptr<StartupSteps> steps_;
    StartPlan plan_;
    bool firstShowDone_ = false;
    bool terminated_ = false;
    bool shutdownDone_ = false;

    QStackedWidget* pages_ = nullptr;
    QToolBar* modeBar_ = nullptr;
    std::array<QAction*, 5> modeActions_{};
    std::array<QLabel*, 3> statusPanels_{};
    std::vector<QWidget*> welcomeWidgets_;

    QTimer timer1_, timer2_, timer3_, timerAnalizDB_, timerAutoLogout_, timerBron_, timerFotoLog_, timerStrih_,
        timer6_, timerObnovlen_;
    QSize alertSize_;
};

}  // namespace tavlo
