#pragma once
// The printer choice of the settings page: a list of the print queues with an empty first entry
// (no printer). A stored name that is not a queue now stays listed and chosen, so that a printer
// switched off for the day is not lost by opening the page.

#include <QString>

class QComboBox;
class QWidget;

namespace tavlo {

QComboBox* NewPrinterPicker(QWidget* parent);
// Chooses `name`, adding it when the picker does not list it.
void PickPrinter(QComboBox* picker, const QString& name);

}  // namespace tavlo
