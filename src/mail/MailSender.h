#pragma once
// Sends one mail over SMTP with TLS (libcurl): SendMail waits for the outcome and is meant for
// worker threads and tests; MailJob runs it on a pool thread and reports on the caller's thread,
// so the user interface never waits on a mail server.

#include "mail/MailMessage.h"

#include <QObject>
#include <QString>

namespace tavlo {

enum class MailTransport {
    ByPort,       // port 465: implicit TLS; any other port: STARTTLS
    ImplicitTls,  // TLS from the first byte (SMTPS)
    StartTls,     // plain greeting, then STARTTLS, which must succeed before anything else is said
};

struct MailServer {
    QString host;
    int port = 465;
    QString user;
    QString password;
    MailTransport transport = MailTransport::ByPort;
    // Certificates are always verified: against this file when given, else the system's store.
    QString caFile;
    int connectTimeoutMs = 15000;
    int totalTimeoutMs = 120000;
};

enum class MailOutcome {
    Sent,
    NotConnected,  // the server could not be reached or did not answer in time
    Refused,       // the server or the certificate check said no, or the message was unfit to send
    Skipped,       // not attempted: the recipient is too short to be an address (establishment mail)
};

struct MailResult {
    MailOutcome outcome = MailOutcome::NotConnected;
    QString reason;         // for logs; never holds the password
    QByteArray messageId;   // of the message as composed, also when it did not go out
    bool connected = false; // the server answered (a refusal after connecting counts)

    bool sent() const { return outcome == MailOutcome::Sent; }
};

// Whether the connection starts with TLS for this server.
bool UsesImplicitTls(const MailServer& server);

// Sends and waits. A message with a line break in a header value, an address that is not an
// address, or a host name that is not one is refused before any connection is made.
MailResult SendMail(const MailServer& server, const MailMessage& message);

// One mail sent on a pool thread. finished is emitted on the thread that called Start; the job
// deletes itself afterwards. Connect to finished with a context object of your own: when that
// object is gone first, nothing is called.
class MailJob final : public QObject {
    Q_OBJECT
public:
    static MailJob* Start(MailServer server, MailMessage message);

signals:
    void finished(const tavlo::MailResult& result);

private:
    MailJob() = default;
};

}  // namespace tavlo
