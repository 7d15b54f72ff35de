#include "devices/CardPayment.h"

#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "platform/Prompts.h"

namespace tavlo {

namespace {

// Preparation answers in this range stop the authorisation, except the one that only says the
// terminal had to be woken up.
bool PreparationRefused(int r) { return r >= -9999 && r <= -1 && r != -5; }
// Authorisation answers in this range are the terminal's notices, not a refusal.
bool AuthorisationRefused(int r) { return r < 0 && !(r >= -10999 && r <= -10000); }

}  // namespace

DeviceOutcome AuthorizeCard(CardTerminal& t, double amount, CardOperation op, const QString& currency,
                            DeviceContext& ctx)
{
    try {
        t.setOperationType(op == CardOperation::Sale ? 0 : 1);
        int r = t.PrepareOnLineAuthorization();
        QString description = t.ResultDescription();
        ctx.log(kLogCardEvent, description);
        if (PreparationRefused(r)) {
            const QString text = Tx(kTextPaymentSystemEvent) + QStringLiteral(": ") + description;
            ctx.prompter.ShowNotice(text, true);
            return {DeviceOutcome::Kind::Refused, r, text};
        }
        t.setCurrency(currency);
        t.setSum(amount);
        r = t.OnLineAuthorization();
        if (AuthorisationRefused(r)) {
            description = t.ResultDescription();
            ctx.log(kLogCardEvent, QStringLiteral("(%1) %2").arg(r).arg(description));
            ctx.prompter.ShowNotice(Tx(kTextPaymentFailed), true);
            return {DeviceOutcome::Kind::Refused, r, Tx(kTextPaymentFailed)};
        }
        return {};
    } catch (const DriverUnreachable&) {
        ctx.prompter.ShowNotice(Tx(kTextDriverMissing), true);
        ctx.log(kLogCardEvent, Tx(kTextDriverMissing));
        return {DeviceOutcome::Kind::Unreachable, 0, Tx(kTextDriverMissing)};
    }
}

}  // namespace tavlo
