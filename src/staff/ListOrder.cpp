/*
 * Builds the status line text from a word, a position and a count, separated by spaces.
 */
#include "staff/ListOrder.h"

#include "i18n/TextIds.h"

namespace tavlo {

QString ListStatusText(const QString& word, int position, int count)
{
    return word + QLatin1Char(' ') + QString::number(position) + QLatin1Char(' ') + Tx(kTextOutOf) + QLatin1Char(' ') +
           QString::number(count);
}

}  // namespace tavlo
