#pragma once
// The database page's establishment list ("Список заведений") with its edits and buttons, and
// the connection check and database-file buttons. The actions themselves are the area's rules;
// this panel only wires them to widgets.

#include "establishments/Establishments.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class QLineEdit;
class QProgressDialog;
class QPushButton;
class QTreeWidget;

namespace tavlo {

class EstablishmentPanel : public QWidget {
    Q_OBJECT
public:
    explicit EstablishmentPanel(ServerContext ctx, QWidget* parent = nullptr);
    ~EstablishmentPanel() override;

    // The settings page's current (not yet applied) values, for the connection check, and the
    // way to put a chosen file into Edit_FileBD. Without them the workstation's settings are used.
    void setPageAccess(std::function<Settings()> pageSettings, std::function<void(const QString&)> setFileText);

    // Refills ListView_BD from the workstation's list.
    void refresh();
    // Everything here only makes sense with the shared database ("серверную" checked).
    void setServerMode(bool on);

    QTreeWidget* list() const { return list_; }
    // 0 Edit_PREDPR, 1 Edit_ZAVED, 2 Edit_INN, 3 Edit_ADR.
    QLineEdit* edit(int i) const { return edits_[static_cast<std::size_t>(i)]; }
    QPushButton* button(const QString& objectName) const;
    QTimer& deletionTimer() { return deletionTimer_; }
    QProgressDialog* progressDialog() const { return progress_; }

    void addClicked();
    void editClicked();
    void changeClicked();
    void deleteClicked();
    void checkConnectionClicked();
    void chooseFileClicked();
    // One deletionTimer_ tick: the next batch of the running deletion.
    void deletionTick();

signals:
    // The current establishment or its names changed: the main settings page shows them again.
    void currentEstablishmentChanged();

private:
    EstablishmentNames typedNames() const;
    std::optional<std::size_t> selectedIndex() const;
    void showSelected();
    void endDeletion(bool completed);
    Settings pageSettings() const;
    // Database errors end the action with a notice instead of reaching the event loop.
    template <typename F>
    void guarded(F&& f);

    ServerContext ctx_;
    QTreeWidget* list_ = nullptr;
    std::array<QLineEdit*, 4> edits_{};
    QTimer deletionTimer_;  // Timer6: step-wise deletion of an establishment's orders
    QProgressDialog* progress_ = nullptr;
    std::optional<EstablishmentDeletion> deletion_;
    std::function<Settings()> pageSettings_;
    std::function<void(const QString&)> setFileText_;
};

}  // namespace tavlo
