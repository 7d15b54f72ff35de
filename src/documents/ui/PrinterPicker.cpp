/*
 * Builds a combo box of print queues and selects a stored name in it.
 */
#include "documents/ui/PrinterPicker.h"

#include "documents/Printers.h"

#include <QComboBox>

namespace tavlo {

QComboBox* NewPrinterPicker(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->addItem(QString());
    c->addItems(PrinterQueues());
    c->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return c;
}

void PickPrinter(QComboBox* picker, const QString& name)
{
    int i = picker->findText(name);
    // An empty name matches the blank first entry; an unlisted one is appended, so its index is
    // count - 1.
    if (i < 0) {
        picker->addItem(name);
        i = picker->count() - 1;
    }
    picker->setCurrentIndex(i);
}

}  // namespace tavlo
