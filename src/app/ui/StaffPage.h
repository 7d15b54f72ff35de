#pragma once
// The staff list of the settings page: the members with their roles, masked passwords, colours
// and photos; adding, editing, deleting, sorting and reordering them.

#include "model/Hall.h"
#include "model/Settings.h"
#include "model/Staff.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "staff/ListOrder.h"

#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavlo {

// Where the page's edits go in server-database mode (table OB); the calls throw on a database
// failure, and the page then tells the user and keeps its list as it was.
class StaffRowWriter {
public:
    virtual ~StaffRowWriter() = default;
    virtual std::int32_t Insert(const AListOB& member, int position, const QString& photoFile) = 0;
    virtual void Update(const AListOB& member, const std::optional<QString>& photoFile) = 0;
    virtual void Delete(std::int32_t id) = 0;
    virtual void Reorder(const std::vector<std::int32_t>& ids) = 0;
};

struct StaffPageContext {
    std::vector<AListOB>* staff = nullptr;
    const Hall* hall = nullptr;
    const Settings* settings = nullptr;
    Prompter* prompter = nullptr;
    const Clock* clock = nullptr;
    QString photoFolder;
    bool serverMode = false;
    StaffRowWriter* writer = nullptr;  // server mode only
    std::function<std::int32_t()> localId;  // local-file mode: the id a new member takes
    std::function<void()> changed;     // the settings are to be saved
};

class StaffPage : public QWidget {
    Q_OBJECT
public:
    explicit StaffPage(QWidget* parent = nullptr);

    void SetContext(StaffPageContext ctx);
    // Refills the list from the staff list, keeping the selection by row.
    void Refresh();

    // Button_OB_Dobav, Button_OB_Korrk, Button_OB_Udal (false when a check refused).
    bool Add();
    bool Edit();
    bool Delete();
    // A click on a column header: name and role sort, again reverses.
    void SortByColumn(int column);
    // Drag and drop within the list: `to` -1 drops past the last row.
    void MoveRow(int from, int to);
    // The double-click message.
    void ShowOccupancy(int row);
    void SelectRow(int row);

    QTreeWidget* list() const { return list_; }
    QLineEdit* nameEdit() const { return name_; }
    QComboBox* rolePicker() const { return role_; }
    QLineEdit* passwordEdit() const { return password_; }
    QLineEdit* photoEdit() const { return photo_; }
    QPushButton* colourButton() const { return colour_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QLabel* statusLabel() const { return status_; }
    QLabel* photoView() const { return photoView_; }
    void setColour(std::uint32_t bgr);

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    int currentRow() const;
    void fillFields(int row);
    void clearFields();
    // The photo file into the photo folder (scaled): the stored name, or nullopt when cancelled.
    std::optional<QString> takePhoto(const QString& path);
    bool guarded(const std::function<void()>& write);
    std::vector<AListOB>& staff() { return *ctx_.staff; }

    StaffPageContext ctx_;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* role_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* photo_ = nullptr;
    QPushButton* photoButton_ = nullptr;
    QPushButton* colour_ = nullptr;
    QPushButton* add_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QLabel* status_ = nullptr;
    QLabel* photoView_ = nullptr;
    std::uint32_t colourValue_ = 0xFFFFFF;
    SortToggle sort_;
};

}  // namespace tavlo
