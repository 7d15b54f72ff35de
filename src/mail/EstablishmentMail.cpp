/*
 * Builds a mail from the establishment's settings and a request, then sends it either in the
 * calling thread or through a MailJob. Both ways use EstablishmentMessage, so a recipient that is
 * too short ends as Skipped before any sending starts. Both also pass the result through Warn,
 * which decides whether the user sees a notice.
 */
#include "mail/EstablishmentMail.h"

#include "i18n/TextIds.h"
#include "model/Settings.h"
#include "platform/Prompts.h"

#include <QObject>
#include <QTimer>

namespace tavlo {

namespace {

MailResult SkippedResult() {
    MailResult r;
    r.outcome = MailOutcome::Skipped;
    r.reason = QStringLiteral("the recipient is too short to be an address");
    return r;
}

void Warn(const MailResult& result, bool warnOnFailure, Prompter* prompter) {
    // Sent and Skipped stay silent; any other outcome shows the same general notice, and the
    // details remain in the result for the caller.
    if (prompter && warnOnFailure && result.outcome != MailOutcome::Sent &&
        result.outcome != MailOutcome::Skipped)
        prompter->ShowNotice(Tx(kTextMailFailed), true);
}

}  // namespace

MailServer MailServerFromSettings(const Settings& settings) {
    MailServer server;
    server.host = settings.text(SettingId::Edit_PNHost).trimmed();
    server.port = static_cast<int>(settings.integer(SettingId::SpinEdit_PNPort));
    server.user = settings.text(SettingId::Edit_PNLogin);
    server.password = settings.text(SettingId::PasswordEdit_PNParol);
    server.transport = MailTransport::ByPort;
    return server;
}

std::optional<MailMessage> EstablishmentMessage(const Settings& settings, const EstablishmentMailRequest& request) {
    const QString recipient = request.recipient.trimmed();
    if (recipient.size() <= kShortestRecipient) return std::nullopt;
    MailMessage m;
    m.senderAddress = settings.text(SettingId::Edit_PNEmail).trimmed();
    // Only a missing name falls back to the establishment's; a name given as an empty string is
    // used as it is.
    m.senderName = request.senderName.value_or(settings.text(SettingId::Edit_Name_Zavd));
    m.recipient = recipient;
    m.subject = request.subject;
    m.body = request.body;
    if (request.automaticNotice)
        m.body += QStringLiteral("\n \n \n") + Tx(kTextMailAutomatic) + QStringLiteral("\n ");
    m.attachments = request.attachments;
    return m;
}

MailResult SendEstablishmentMail(const MailServer& server, const Settings& settings,
                                 const EstablishmentMailRequest& request, Prompter* prompter) {
    const std::optional<MailMessage> message = EstablishmentMessage(settings, request);
    if (!message) return SkippedResult();
    const MailResult result = SendMail(server, *message);
    Warn(result, request.warnOnFailure, prompter);
    return result;
}

void SendEstablishmentMailAsync(const MailServer& server, const Settings& settings,
                                const EstablishmentMailRequest& request, Prompter& prompter, QObject* context,
                                std::function<void(const MailResult&)> done) {
    std::optional<MailMessage> message = EstablishmentMessage(settings, request);
    if (!message) {
        // Reported from the event loop all the same, so callers see one order of events.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            // The callback is optional, and calling an empty std::function would throw.
            if (done) done(SkippedResult());
        });
        return;
    }
    MailJob* job = MailJob::Start(server, std::move(*message));
    // With context as the receiver, the handler runs on its thread and is dropped once it is
    // destroyed. The prompter is captured by address, so it must live until then or until the job
    // finishes; the settings are read only before this function returns.
    QObject::connect(job, &MailJob::finished, context,
                     [warn = request.warnOnFailure, prompter = &prompter,
                      done = std::move(done)](const MailResult& result) {
                         Warn(result, warn, prompter);
                         if (done) done(result);
                     });
}

}  // namespace tavlo
