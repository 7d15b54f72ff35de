#pragma once
// Card authorisation on the payment terminal. A refused card gives a Refused outcome, so that the
// payment goes back to its dialog and records nothing; every answer of the terminal is logged
// (kind 86).

#include "devices/FiscalRegistrar.h"

namespace tavlo {

enum class CardOperation { Sale, Refund };

DeviceOutcome AuthorizeCard(CardTerminal& terminal, double amount, CardOperation op, const QString& currency,
                            DeviceContext& ctx);

}  // namespace tavlo
