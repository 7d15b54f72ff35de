#pragma once
// The administrator's menu panel: the type check list with its up and down buttons, the dish list
// with its columns, and the menu commands. Every change goes through the menu rules; the panel
// only redraws from the lists afterwards.

#include "catalogue/ui/MenuServices.h"

#include <QWidget>
#include <array>

class QListWidget;
class QPushButton;
class QTreeWidget;

namespace tavlo {

class MenuPanel : public QWidget {
    Q_OBJECT
public:
    enum Command { AddTypeCmd, ChangeTypeCmd, DeleteTypeCmd, DiscountCmd, AddDishCmd, ChangeDishCmd, DeleteDishCmd, kCommandCount };

    explicit MenuPanel(MenuServices& services, QWidget* parent = nullptr);

    QListWidget* typeList() const { return types_; }
    QTreeWidget* dishList() const { return dishes_; }
    QPushButton* button(Command c) const { return buttons_[c]; }
    QPushButton* upButton() const { return up_; }
    QPushButton* downButton() const { return down_; }
    int currentType() const;
    int currentDish() const;

    // Redraws both lists from the catalogue, keeping the selection where possible.
    void Refresh(int selectType = -1, int selectDish = -1);
    void selectType(int index);

    // The commands (the buttons call these).
    void addType();
    void changeType();
    void deleteType();
    void permanentDiscount();
    void addDish();
    void changeDish();
    void deleteDish();

    // Drops, as the lists hand them over.
    void dishDroppedOnType(int dishIndex, int toType, bool copy);
    void dishDroppedInList(int from, int to);
    void typeDropped(int from, int to);
    void sortByColumn(int column);

signals:
    // The catalogue changed: the order-taking lists are to be refilled.
    void menuChanged();
    // "Тип n из m" for the status bar.
    void positionText(const QString& text);

private:
    void fillDishes(int select);
    void changed(int selectType, int selectDish);

    MenuServices& services_;
    QListWidget* types_ = nullptr;
    QTreeWidget* dishes_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    std::array<QPushButton*, kCommandCount> buttons_{};
    SortState sort_;
    int sortedType_ = -1;
    bool filling_ = false;
};

}  // namespace tavlo
