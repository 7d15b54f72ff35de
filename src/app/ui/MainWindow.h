#pragma once
// The one main window: a page stack with hidden tabs, switched by the mode toolbar. It owns the
// workstation and forwards events to the subsystem code.

#include "app/CashDesk.h"
#include "app/KitchenDesk.h"
#include "app/Startup.h"
#include "app/TypedNumber.h"
#include "app/Workstation.h"
#include "orders/OrderEditing.h"
#include "orders/OrderList.h"

#include <QMainWindow>
#include <QTimer>
#include <QUrl>
#include <array>
#include <functional>
#include <memory>

class QAction;
class QListWidgetItem;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolBar;

class QComboBox;
class QDateEdit;

namespace tavlo {

enum class PaymentMethod : std::uint8_t;
class AlertWindow;
class HelpWindow;
class HallSchemeView;
class TablePropertiesPanel;
class SettingsPageView;
class EstablishmentPanel;
class ReportLinksView;
class WaiterPage;
class MenuPanel;
struct MenuServices;
class ScreenOrderHost;
class StaffPage;
class StaffRowWriter;
class KitchenStationsPage;
class StationRowWriter;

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

    // Opens a work mode. From the toolbar the mode's password is asked; start-up and the welcome
    // page decide without it. False when the password was refused.
    bool OpenMode(WorkModeId mode, bool askPassword = false);
    // The welcome page's click: start work.
    void StartWorkFromWelcome();
    void RefreshTitle();
    // Applies the settings page: false when a check refused it or the table question was cancelled.
    bool ApplySettingsPage();
    // "Сохранить настройки и данные".
    void SaveSettingsAndData();
    // ToolBarEx3. 0: the help window; 1: mail to support; 2: the support site (both only with real
    // addresses in tavlo.ini [support] email and site).
    void OpenHelpItem(int item);
    HelpWindow* helpWindow() const { return help_; }
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { openUrl_ = std::move(opener); }
    // Borderless window over the whole screen; off restores the remembered bounds.
    void SetFullScreen(bool on);
    bool fullScreenOn() const { return fullScreen_; }
    // Table of the hall becomes the current order.
    void SelectTable(int table) override;
    // A tap on a table (grid, scheme or typed number): the table left is saved first where the
    // settings save automatically; while logged out the tap opens the log-in.
    void ChooseTable(int table);
    // Hall map (MainWindowHall.cpp): repaint every used table, or one, from the hall.
    void PaintTables();
    void PaintTable(int table);
    // The slot tab chosen: the slot becomes the current order.
    void ChooseSlot(int slot);
    // "Добавить чек" and "Примечание для столика".
    void AddBillSlot();
    void EditTableNote();
    void RefreshTableHints();
    // TabSheet_Stoli from the "Столики" button (editing off) or the settings page (editing on).
    void OpenHallScheme(bool editing);
    HallSchemeView* hallScheme() const { return scheme_; }
    TablePropertiesPanel* tableProperties() const { return tableProps_; }

    // The order screen (MainWindowOrders.cpp): what a tap on a dish, a row or the barcode field does.
    std::optional<int> ChooseDishItem(QListWidgetItem* item, bool askQuantity);
    EditOutcome CorrectQuantityOfRow(int row);
    BarcodeOutcome ProcessBarcodeField();
    void SearchMenu();
    OrderEditContext orderContext();
    ScreenOrderHost* orderHost() const { return orders_.get(); }
    const OrderListView& orderView() const { return orderView_; }

    // The access button (MainWindowStaff.cpp): log-in with a password prompt, or log-out.
    void AccessButton();
    // Timer_AutVihStolsI: logs out after the set inactivity, never under an open dialog.
    void AutoLogOutTick();
    QTimer& autoLogoutTimer() { return autoLogoutTimer_; }
    StaffPage* staffPage() const { return staffPage_; }
    // The kitchen-station list of the settings page (MainWindowKitchen.cpp).
    KitchenStationsPage* kitchenStationsPage() const { return kitchenPage_; }

    // The timers tests drive or inspect.
    QTimer& clockTimer() { return clockTimer_; }
    QTimer& typedNumberTimer() { return typedNumberTimer_; }
    QTimer& hallSaveTimer() { return hallSaveTimer_; }
    QTimer& syncTimer() { return syncTimer_; }

    QString statusText(int panel) const;
    int statusPanelWidth(int panel) const;
    WaiterPage* waiterPage() const { return waiter_; }
    MenuPanel* menuPanel() const { return menuPanel_; }
    SettingsPageView* settingsPage() const { return settings_; }
    // The till's buttons of the cash page (a QGridLayout).
    QWidget* tillButtons() const { return tillButtons_; }
    EstablishmentPanel* establishmentPanel() const { return establishments_; }
    AlertWindow* alertWindow() const { return alert_; }
    const TypedNumberEntry& typedEntry() const { return typed_; }
    QAction* action(const QString& name) const;

    // Clock tick of clockTimer_ (also called by tests).
    void ClockTick();
    // hallSaveTimer_: the periodic hall-state save of waiter mode (also called by tests).
    void HallSaveTick();
    // syncTimer_ (TimerAnalizDB): one pass with the database (also called by tests).
    void SyncTick();
    // barcodeTimer_ (Timer_Strih): a code a scanner typed without Enter is processed once the
    // field has not changed for a tick (also called by tests).
    void BarcodeTick();
    // The status bar's warning while the server does not answer, with the orders not saved yet.
    QLabel* offlineLabel() const { return offlineLabel_; }

signals:
    void quickKeyPressed(int key);  // F1..F12

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    // WindowHost
    void PlaceWindowAndPages() override;
    void SizeAlertWindows() override;
    void BuildTableControls() override;
    void SetAutoLogoutInterval(int ms) override;
    void EnterFullScreen() override;
    void ApplySettingsToWindow() override;
    void ApplySkinAndLayout() override;

    void buildUi();
    QWidget* buildWelcomePage();
    QWidget* buildCashPage();
    // The till's buttons of the cash page (object name "TillButtons", a two-column grid: deposit and
    // withdrawal, cash count and day close, the Z report again below) and their commands
    // (MainWindowCash.cpp).
    QWidget* buildTillButtons(QWidget* page);
    void applyTillButtons();
    CashHost cashHost();
    void depositCash();
    void withdrawCash();
    void countCash();
    void clearCash();
    void clearHistory();
    void buildActions();
    void setPage(Page p);
    void stopAllTimers();
    bool askModePassword(WorkModeId mode);
    void setStatusWidths(WorkModeId mode);
    void fitClock();
    void layoutWindow();
    void returnFocus();
    bool handleWaiterKey(QKeyEvent* e);
    void finishTypedEntry();
    void assignModifier(int m);
    void refillStaffPicker();
    // The order header's pickers (MainWindowStaff.cpp): what they show for the current order, the
    // waiter's choices, and what its dispatch, bill and payment take.
    void showPickers();
    OrderPickers currentPickers() const;
    void staffPicked(int row);
    void guestsPicked(int row);
    void buildStaffAccess();
    void showStaffPage();
    void buildKitchenStations();
    void showKitchenStations();
    // The front office as the staff session leaves it: access button, tables, pickers, lists.
    void applyFrontOffice();
    bool tableOpen(int table) const;
    void buildHall();
    void fillOrderList();
    void buildOrderScreen();
    bool waiterScreenActive() const;
    std::vector<int> selectedOrderRows() const;
    // "Печать Заказа".
    void sendOrderToKitchen();
    // "Печать Чека".
    void printBill();
    // "Оплачено" (and Ctrl+Shift+O): the payment of the current order.
    void payOrder();
    // The kitchen tickets or the bill of the current order, with the header's pickers and the
    // refresh stopped meanwhile.
    void printOrderPaper(const char* name, const std::function<void(OrderPickers, std::function<void()>)>& work);
    void markQuickKeys();
    void showTableSlots();
    void placeScheme();
    void showTableProperties();
    void onSchemeDrag(int table, const QRect& geometry);
    // What the settings file and the hall state need of the window (WindowLink).
    WindowLink windowLink();
    void takeLayout(Settings& s) const;
    void applyLayout(const Settings& s);

    std::unique_ptr<Workstation> ws_;
    std::unique_ptr<StartupSteps> steps_;
    StartPlan plan_;
    bool firstShowDone_ = false;
    bool terminated_ = false;
    bool shutdownDone_ = false;
    bool fullScreen_ = false;
    QRect normalBounds_;
    int ticks_ = 0;
    int gaugeCounter_ = 0;

    QStackedWidget* pages_ = nullptr;
    QToolBar* modeBar_ = nullptr;
    QToolBar* helpBar_ = nullptr;
    std::array<QAction*, 5> modeActions_{};
    std::array<QLabel*, 3> statusPanels_{};
    QLabel* offlineLabel_ = nullptr;
    void showSyncState();
    void attachSyncHooks();
    QProgressBar* kitchenGauge_ = nullptr;
    std::vector<QWidget*> welcomeWidgets_;
    QLabel* welcomePicture_ = nullptr;
    WaiterPage* waiter_ = nullptr;
    SettingsPageView* settings_ = nullptr;
    EstablishmentPanel* establishments_ = nullptr;
    AlertWindow* alert_ = nullptr;
    HallSchemeView* scheme_ = nullptr;
    TablePropertiesPanel* tableProps_ = nullptr;
    QWidget* adminTypeList_ = nullptr;
    std::unique_ptr<MenuServices> menuServices_;
    std::unique_ptr<ScreenOrderHost> orders_;
    OrderListView orderView_;  // what the menu panel and dialogs use of the workstation
    MenuPanel* menuPanel_ = nullptr;
    void refreshWaiterMenu();
    bool waiterMenuRefreshDue_ = false;  // a refresh of the waiter's menu lists waits for the event loop
    // "Дизайнер …" beside a template setting: the template editor on that file.
    void OpenTemplateDesigner(SettingId id, const QString& fileName, const QString& builtIn);
    ReportLinksView* reportLinks_ = nullptr;
    QPushButton* ochistKass_ = nullptr;
    QPushButton* ochistIstor_ = nullptr;
    QWidget* tillButtons_ = nullptr;
    QPushButton* vnesenDeneg_ = nullptr;  // Vnesen_DenegSredstv
    QPushButton* izyatDeneg_ = nullptr;   // Izyat_DenegSredstv
    QPushButton* podscKass_ = nullptr;    // Podsc_Kass
    // The day close: "Закрытие кассового дня", "Показать" of an earlier close, the Z report again.
    QPushButton* zakritKassa_ = nullptr;
    QDateEdit* dateEditPokZD_ = nullptr;
    QComboBox* comboSmena_ = nullptr;
    QPushButton* repeatZ_ = nullptr;
    QLabel* trainingMark_ = nullptr;    // the simulators stand in for the registrar or the terminal
    QLabel* trainingStatus_ = nullptr;  // the same, in the status bar of every page
    QWidget* buildDayCloseRow(QWidget* page);
    void CloseCashDay();
    void ShowEarlierDayClose();
    std::function<bool(const QUrl&)> openUrl_;
    HelpWindow* help_ = nullptr;
    struct SupportAddresses {
        QString mail, site;
    };
    SupportAddresses supportAddresses() const;
    TypedNumberEntry typed_;
    PaymentMethod lastPaymentMethod_{};  // the payment dialog starts on it: cash until card is chosen
    PickerChoice pickerChoice_;  // the staff picker's choice for one order under personal log-in

    QTimer clockTimer_;         // Timer1: status-bar clock and polling, every second
    QTimer typedNumberTimer_;   // Timer2: ends a typed table or modifier number
    QTimer hallSaveTimer_;      // Timer3: hall-state save in waiter mode
    QTimer syncTimer_;          // TimerAnalizDB: synchronisation with the database
    QTimer autoLogoutTimer_;    // Timer_AutVihStolsI: automatic log-out
    QTimer reservationTimer_;   // Timer_Bron: reservation marks
    QTimer photoLogTimer_;      // Timer_FotoLog: camera motion check
    QTimer barcodeTimer_;       // Timer_Strih: barcode input
    QString barcodeSeen_;       // the field's text at the last tick
    QSize alertSize_;
    DateTime lastActivity_ = 0;
    StaffPage* staffPage_ = nullptr;
    KitchenStationsPage* kitchenPage_ = nullptr;
    std::unique_ptr<StationRowWriter> kitchenWriter_;
    std::unique_ptr<StaffRowWriter> staffWriter_;  // the order list's last rebuild: the automatic log-out measures from it
};

}  // namespace tavlo
