#pragma once
// The establishment's own mail (greetings, news, receipts, the test mail, the day-close report):
// its mail settings, its name as the sender, the "do not reply" notice after the body, and one
// warning to the user when the mail does not go out.

#include "mail/MailSender.h"

#include <functional>
#include <optional>

class QObject;

namespace tavlo {

class Prompter;
class Settings;

struct EstablishmentMailRequest {
    QString subject;
    QString body;
    QString recipient;  // trimmed before use
    std::vector<MailAttachment> attachments;
    // The sender name; the establishment's name (Edit_Name_Zavd) when not given.
    std::optional<QString> senderName;
    // The lines saying the mail was made automatically, after the body.
    bool automaticNotice = true;
    // Whether a failure shows the warning; a caller that reports the outcome itself says no.
    bool warnOnFailure = true;
};

// A recipient of this many characters or fewer is no address: such a mail is skipped silently.
inline constexpr int kShortestRecipient = 5;

// The mail account of the settings: Edit_PNHost, SpinEdit_PNPort (465 implicit TLS, any other
// port STARTTLS), Edit_PNLogin, PasswordEdit_PNParol; certificates against the system's store.
MailServer MailServerFromSettings(const Settings& settings);

// The message as the establishment sends it; nullopt when the recipient is too short.
std::optional<MailMessage> EstablishmentMessage(const Settings& settings, const EstablishmentMailRequest& request);

// Sends and waits; for worker threads and tests. The prompter (may be null) gets the warning on
// failure and must belong to the calling thread.
MailResult SendEstablishmentMail(const MailServer& server, const Settings& settings,
                                 const EstablishmentMailRequest& request, Prompter* prompter);

// Sends on a worker thread and returns at once. When the mail is done, on context's thread: the
// warning (on failure, through the prompter), then done. Nothing is called once context is gone.
// A skipped mail reports at once, without a thread.
void SendEstablishmentMailAsync(const MailServer& server, const Settings& settings,
                                const EstablishmentMailRequest& request, Prompter& prompter, QObject* context,
                                std::function<void(const MailResult&)> done);

}  // namespace tavlo
