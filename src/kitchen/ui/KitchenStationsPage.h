#pragma once
// The kitchen-station list of the settings page's kitchen tab: the stations with their masked
// passwords, printers and ticket templates; adding, editing, deleting, sorting and reordering them.

#include "kitchen/StationWriter.h"
#include "model/ReferenceData.h"
#include "model/Settings.h"
#include "platform/Prompts.h"
#include "staff/ListOrder.h"

#include <QWidget>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tavlo {

struct KitchenStationsContext {
    ReferenceData* refs = nullptr;  // the station list and the menu whose dishes a deletion frees
    const Settings* settings = nullptr;
    Prompter* prompter = nullptr;
    QString photoFolder;               // where the ticket templates are kept
    bool serverMode = false;
    StationRowWriter* writer = nullptr;  // server mode only
    std::function<void()> changed;       // the settings are to be saved
    std::function<void()> menuChanged;   // dishes lost their station
};

class KitchenStationsPage : public QWidget {
    Q_OBJECT
public:
    explicit KitchenStationsPage(QWidget* parent = nullptr);

    void SetContext(KitchenStationsContext ctx);
    // Refills the list from the station list, keeping the selection by row.
    void Refresh();

    // The kitchen tab's check boxes as they stand on the page (not yet applied): station colours
    // enable the colour button and paint the rows, station passwords enable the password field.
    void SetColoursOn(bool on);
    void SetPasswordsOn(bool on);

    // Button_Kuh_Dobav, Button_Kuh_Korrk, Button_Kuh_Udal (false when a check refused or a write failed).
    bool Add();
    bool Edit();
    bool Delete();
    // A click on a column header: columns 1 to 4 sort, again reverses.
    void SortByColumn(int column);
    // Drag and drop within the list: `to` -1 drops past the last row.
    void MoveRow(int from, int to);
    void SelectRow(int row);
    // Button_Fail_OtK: the chosen file copied into the photo folder; false when cancelled or failed.
    bool ChooseTemplate();

    QTreeWidget* list() const { return list_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* templateEdit() const { return template_; }
    QComboBox* printerPicker() const { return printer_; }
    QPushButton* colourButton() const { return colour_; }
    QPushButton* templateButton() const { return templateButton_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QLabel* statusLabel() const { return status_; }
    void setColour(std::uint32_t bgr);
    std::uint32_t colour() const { return colourValue_; }

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    int currentRow() const;
    void fillFields(int row);
    void clearFields();
    // The station the fields describe (its id and row id left 0).
    AListKuh fromFields() const;
    // The check's message shown with the focus in the name field; false when refused.
    bool checked(const QString& name, std::optional<int> edited);
    bool guarded(const std::function<void()>& write);
    QString templatePath(const AListKuh& s) const;
    void writeOrder();
    std::vector<AListKuh>& stations() { return ctx_.refs->AListKuh; }

    KitchenStationsContext ctx_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QPushButton* colour_ = nullptr;
    QLineEdit* password_ = nullptr;
    QComboBox* printer_ = nullptr;
    QLineEdit* template_ = nullptr;
    QPushButton* templateButton_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* status_ = nullptr;
    std::uint32_t colourValue_ = 0xFFFFFF;
    bool coloursOn_ = false;
    bool passwordsOn_ = false;
    QString lastFolder_;  // where the template dialog was last left
    SortToggle sort_;
};

}  // namespace tavlo
