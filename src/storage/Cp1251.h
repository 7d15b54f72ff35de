#pragma once
// The 8-bit code page of the program's older texts (log file, 8-bit strings): Windows-1251.
// Own table, so it works without ICU.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tavlo {

QString FromCp1251(QByteArrayView bytes);
// Characters the code page lacks become '?'.
QByteArray ToCp1251(QStringView text);

}  // namespace tavlo
