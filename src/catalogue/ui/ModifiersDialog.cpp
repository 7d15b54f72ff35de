/*
 * Shows the modifiers for picking, adding, deleting, sorting and dragging, and gives the picked
 * one back to the caller. The modifier functions work on ctx_.list, and the row they return goes
 * to refill(), which rebuilds the tree and selects it. A tree row is the index into ctx_.list, so
 * the tree must be refilled after a change. PickModifier runs the dialog and returns a value only
 * if applySelected() has accepted it.
 */
#include "catalogue/ui/ModifiersDialog.h"

#include "catalogue/ui/DragRows.h"
#include "i18n/TextIds.h"

#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// Rows are dragged inside the list; the drop is handed to the dialog, which applies the list rule
// and refills, so the view never reorders on its own.
class ModifierTree final : public QTreeWidget {
public:
    explicit ModifierTree(ModifiersDialog* owner) : owner_(owner)
    {
        LetRowsBeDragged(this);
    }

protected:
    // Entering and moving are accepted without a test; the source is checked at the drop.
    void dragEnterEvent(QDragEnterEvent* e) override { e->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent* e) override { e->acceptProposedAction(); }
    void dropEvent(QDropEvent* e) override
    {
        // Only rows of this list are dragged here.
        if (e->source() && e->source() != this) {
            e->ignore();
            return;
        }
        // The dragged row comes from the selection, which the press that began the drag has set,
        // so the mime data is not read.
        const int from = owner_->selectedRow();
        const QModelIndex at = indexAt(e->position().toPoint());
        // Keeps the view from removing the dragged row when the drag ends; refill() has already
        // rebuilt the rows.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        // A drop below the last row passes -1 as the target to MoveModifier. Without a selected
        // row there is nothing to move.
        if (from >= 0)
            owner_->dropRow(from, at.isValid() ? at.row() : -1);
    }

private:
    ModifiersDialog* owner_;
};

}  // namespace

ModifiersDialog::ModifiersDialog(ModifierContext ctx, int& lastPosition, QWidget* parent)
    : QDialog(parent), ctx_(ctx), lastPosition_(lastPosition)
{
    setObjectName(QStringLiteral("TAForm11"));
    setWindowTitle(Tx(kTextModifiers));
    list_ = new ModifierTree(this);
    list_->setObjectName(QStringLiteral("ListViewM"));
    list_->setColumnCount(2);
    list_->setHeaderLabels({Tx(kTextNumberColumn), Tx(kTextModifiers)});
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->header()->setSectionsClickable(true);
    list_->header()->setStretchLastSection(true);
    list_->header()->setMinimumHeight(34);  // the headers sort: they are touched too
    list_->setColumnWidth(0, 60);
    list_->setMinimumSize(360, 300);
    // Rows tall enough for a finger.
    list_->setStyleSheet(QStringLiteral("QTreeWidget::item { min-height: 34px; }"));
    edit_ = new QLineEdit;
    edit_->setObjectName(QStringLiteral("Edit_Modif"));
    edit_->setMinimumHeight(36);
    add_ = new QPushButton(Tx(kTextAdd));
    add_->setObjectName(QStringLiteral("ButtonAdd"));
    delete_ = new QPushButton(Tx(kTextDelete));
    delete_->setObjectName(QStringLiteral("ButtonDelete"));
    apply_ = new QPushButton(Tx(kTextApply));
    apply_->setObjectName(QStringLiteral("ButtonApply"));
    for (QPushButton* b : {add_, delete_, apply_}) {
        b->setMinimumSize(120, 44);
        // Buttons in a dialog are auto-default, so Enter in the edit field would press one of them
        // as well. Here Enter is only to add the text.
        b->setAutoDefault(false);
    }
    auto* editRow = new QHBoxLayout;
    auto* label = new QLabel(Tx(kTextModifier));
    editRow->addWidget(label);
    editRow->addWidget(edit_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(delete_);
    buttons->addStretch(1);
    buttons->addWidget(apply_);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(list_, 1);
    lay->addLayout(editRow);
    lay->addLayout(buttons);

    connect(add_, &QPushButton::clicked, this, &ModifiersDialog::addFromEdit);
    connect(edit_, &QLineEdit::returnPressed, this, &ModifiersDialog::addFromEdit);
    connect(delete_, &QPushButton::clicked, this, &ModifiersDialog::deleteSelected);
    connect(apply_, &QPushButton::clicked, this, &ModifiersDialog::applySelected);
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { rowClicked(list_->indexOfTopLevelItem(item)); });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The clicked row is recorded first, since applySelected() closes the dialog.
        rowClicked(list_->indexOfTopLevelItem(item));
        applySelected();
    });
    connect(list_->header(), &QHeaderView::sectionClicked, this, &ModifiersDialog::sortByColumn);
    // Opens on the remembered row; if the list no longer reaches that far, nothing is selected.
    refill(lastPosition_);
}

// Goes by the selection, not by the current item, so a row that merely has the focus does not
// count. Gives -1 when nothing is selected.
int ModifiersDialog::selectedRow() const
{
    const QList<QTreeWidgetItem*> sel = list_->selectedItems();
    return sel.isEmpty() ? -1 : list_->indexOfTopLevelItem(sel.first());
}

void ModifiersDialog::refill(int select)
{
    list_->clear();
    for (int i = 0; i < static_cast<int>(ctx_.list.size()); ++i)
        list_->addTopLevelItem(new QTreeWidgetItem({QString::number(i + 1), ctx_.list[i].Modif}));
    // With 3 rows, a select of 3 or -1 selects nothing. Selecting from code raises no itemClicked,
    // so the edit field and lastPosition_ keep their values.
    if (select >= 0 && select < list_->topLevelItemCount()) {
        list_->setCurrentItem(list_->topLevelItem(select));
        list_->scrollToItem(list_->topLevelItem(select));
    }
}

void ModifiersDialog::rowClicked(int row)
{
    if (row < 0 || row >= static_cast<int>(ctx_.list.size()))
        return;
    edit_->setText(ctx_.list[row].Modif);
    lastPosition_ = row;
}

void ModifiersDialog::addFromEdit()
{
    // Without a result the tree is left alone. The text stays in the field in either case.
    if (const auto at = AddModifier(ctx_, edit_->text()))
        refill(*at);
}

void ModifiersDialog::deleteSelected()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    if (const auto next = DeleteModifier(ctx_, row))
        refill(*next);
}

// Does nothing without a valid row, so the dialog stays open. The text and ID are copied into
// picked_ before accept(), because PickModifier reads them once exec() returns.
void ModifiersDialog::applySelected()
{
    const int row = selectedRow();
    if (row < 0 || row >= static_cast<int>(ctx_.list.size()))
        return;
    picked_ = PickedModifier{ctx_.list[row].Modif, ctx_.list[row].ID};
    accept();
}

void ModifiersDialog::dropRow(int from, int to)
{
    if (const auto at = MoveModifier(ctx_, from, to))
        refill(*at);
}

void ModifiersDialog::sortByColumn(int column)
{
    // Unlike the other calls, sorting always yields a row to pass on, and refill() copes with -1.
    // sort_ lives as long as the dialog, so each opening starts afresh.
    refill(SortModifiers(ctx_, column, sort_, selectedRow()));
}

std::optional<PickedModifier> PickModifier(QWidget* parent, ModifierContext ctx, int& lastPosition)
{
    ModifiersDialog dialog(ctx, lastPosition, parent);
    // Closing the dialog in any way but applySelected() gives nullopt, though additions, deletions
    // and moves made meanwhile are not undone here.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.picked();
}

}  // namespace tavlo
