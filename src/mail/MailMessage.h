#pragma once
// One outgoing mail and its text as it goes over the wire: UTF-8 throughout, header values as
// RFC 2047 encoded words folded to 76 columns, the body in base64, attachments as MIME parts
// whose file names are encoded too (RFC 2231).

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tavlo {

struct MailAttachment {
    QString fileName;    // the name the recipient sees (no folder)
    QByteArray content;  // the bytes as they are

    // The file's bytes under its own name; nullopt when it cannot be read.
    static std::optional<MailAttachment> FromFile(const QString& path);
};

struct MailMessage {
    QString senderAddress;
    QString senderName;
    QString recipient;
    QString subject;
    QString body;
    std::vector<MailAttachment> attachments;
};

// local@domain.tld in plain ASCII, nothing else: no display name, no spaces, no line breaks.
bool LooksLikeMailAddress(const QString& address);

// Why the message cannot go out as it stands; empty when it can. Checked before any connection:
// a line break in a header value would let the text start headers of its own, and a malformed
// address would be pasted into the SMTP dialogue.
QString MailMessageProblem(const MailMessage& m);

// A header value as encoded words when it is not plain short ASCII, folded so that no line is
// longer than 76 characters; firstLineUsed is what stands before the value on the first line
// ("Subject: " is 9). Each word holds whole characters, so each decodes on its own.
QByteArray EncodeHeaderText(const QString& text, int firstLineUsed);

// "Wed, 16 Dec 2026 00:16:31 +0000": English names whatever the locale.
QByteArray MailDate(const QDateTime& when);

// "<random@domain of the sender>"
QByteArray NewMessageId(const QString& senderAddress);

// The whole message with CRLF line ends, ready for the DATA command.
QByteArray ComposeMessage(const MailMessage& m, const QDateTime& date, const QByteArray& messageId);

}  // namespace tavlo
