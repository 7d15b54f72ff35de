/*
 * Turns a MailMessage into the byte string that goes to the server. ComposeMessage writes the
 * headers in order, then either the base64 text alone or a multipart body with one part per
 * attachment. It checks nothing itself, so MailMessageProblem has to come back empty first, as
 * SendMail ensures. Subject and sender name stay plain where they are simple and short, and
 * otherwise pass through EncodeWords, which splits them to fit the line limit. The functions keep
 * no state between calls apart from constant tables and compiled patterns.
 */
#include "mail/MailMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUuid>

namespace tavlo {

namespace {

constexpr int kLineLimit = 76;
// "=?UTF-8?B?" and "?=" around the base64 text of an encoded word.
constexpr int kWordOverhead = 12;
constexpr int kMaxUtf8Char = 4;

// Bytes of UTF-8 text that fit into an encoded word of at most `room` characters.
int WordBudget(int room) { return (room - kWordOverhead) / 4 * 3; }

QByteArray EncodedWord(const QByteArray& utf8) { return "=?UTF-8?B?" + utf8.toBase64() + "?="; }

// Tab, DEL and everything beyond ASCII count as not plain, so a tab that HasControl lets through
// still ends up inside an encoded word.
bool IsPlainHeaderText(const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7E) return false;
    }
    // "=?" would be read as the start of an encoded word.
    return !text.contains(QLatin1String("=?"));
}

// Control characters other than tab have no place in a header value; CR and LF above all.
bool HasControl(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t') || u == 0x7F) return true;
    }
    return false;
}

QByteArray Base64Lines(const QByteArray& bytes) {
    const QByteArray b64 = bytes.toBase64();
    QByteArray out;
    // Room for one CRLF per line: 60 bytes give 80 base64 characters, and 80 + 2 + 2 = 84 is
    // exactly the two lines of 76 and 4 with their ends. Empty input gives no line at all.
    out.reserve(b64.size() + b64.size() / kLineLimit * 2 + 2);
    for (qsizetype i = 0; i < b64.size(); i += kLineLimit) out += b64.mid(i, kLineLimit) + "\r\n";
    return out;
}

// Text with every line break as CRLF (the canonical form of text/plain).
QByteArray CanonicalText(const QString& text) {
    QString t = text;
    // CRLF has to collapse first; otherwise its CR and LF would each become a line break.
    // "a\r\nb\rc" turns into "a\nb\nc" and then "a\r\nb\r\nc".
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return t.toUtf8();
}

// RFC 2231: the file name as percent-encoded UTF-8, in numbered pieces short enough for a line.
QByteArray FileNameParameter(const QString& name) {
    static const QByteArray kAttrChars =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!#$&+-.^_`|~";
    QByteArrayList pieces{QByteArray("UTF-8''")};
    constexpr int kPiece = 60;
    for (char ch : name.toUtf8()) {
        const auto b = static_cast<unsigned char>(ch);
        // The padding keeps two hex digits for small values: a tab becomes %09, not %9. "é" is two
        // bytes and becomes %C3%A9.
        const QByteArray unit = kAttrChars.contains(ch) ? QByteArray(1, ch)
                                                        : "%" + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
        // A unit moves to the next piece whole, so a %XX is never cut in two. The charset prefix
        // counts towards the first piece.
        if (pieces.back().size() + unit.size() > kPiece) pieces.push_back({});
        pieces.back() += unit;
    }
    // A name that fits one piece takes the unnumbered form, such as filename*=UTF-8''%C3%A9.txt.
    if (pieces.size() == 1) return " filename*=" + pieces.front();
    QByteArray out;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += ";\r\n";
        out += " filename*" + QByteArray::number(i) + "*=" + pieces[i];
    }
    return out;
}

QByteArray ContentTypeFor(const QString& fileName) {
    // Only the name decides the type; the attachment's bytes are not looked at.
    const QMimeType t = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const QString name = t.isValid() && !t.isDefault() ? t.name() : QStringLiteral("application/octet-stream");
    // A type name is plain ASCII; anything else falls back rather than reach the header.
    static const QRegularExpression kTypeName(QStringLiteral("^[A-Za-z0-9.+-]+/[A-Za-z0-9.+-]+$"));
    return kTypeName.match(name).hasMatch() ? name.toLatin1() : QByteArray("application/octet-stream");
}

// Encoded words for the whole text, folded.
QByteArray EncodeWords(const QString& text, int firstLineUsed) {
    if (text.isEmpty()) return {};
    QByteArray out;
    // After "Subject: " 67 characters remain, and WordBudget gives 55 / 4 * 3 = 39 bytes, rounded
    // down to whole base64 groups. With fewer than 20 characters left the budget is at most 3
    // bytes, too few for the longest character, so the first word starts on a continuation line.
    int room = kLineLimit - firstLineUsed;
    if (WordBudget(room) < kMaxUtf8Char) {
        out = "\r\n";
        room = kLineLimit - 1;
    }
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty() && !out.endsWith('\n')) out += "\r\n";
        // The space marks the line as a continuation; without it the line would be read as a new
        // header.
        if (out.endsWith('\n')) out += ' ';
        out += EncodedWord(chunk);
        chunk.clear();
        room = kLineLimit - 1;  // a continuation line starts with one space
    };
    // Going by code points keeps a surrogate pair together, so an emoji is never divided between
    // two words.
    for (char32_t cp : text.toUcs4()) {
        const QByteArray ch = QString::fromUcs4(&cp, 1).toUtf8();
        if (chunk.size() + ch.size() > WordBudget(room)) flush();
        chunk += ch;
    }
    flush();
    return out;
}

QByteArray FromHeader(const MailMessage& m) {
    const QByteArray address = "<" + m.senderAddress.toLatin1() + ">";
    if (m.senderName.trimmed().isEmpty()) return "From: " + address;
    static const QRegularExpression kAtomText(QStringLiteral("^[A-Za-z0-9 ]+$"));
    // Anything but letters, digits and spaces goes encoded, ASCII too: a comma or a quote in a
    // display name would start an address list or a quoted string.
    const QByteArray name = kAtomText.match(m.senderName).hasMatch() && 6 + m.senderName.size() <= kLineLimit
                                ? m.senderName.toLatin1()
                                : EncodeWords(m.senderName, 6);
    // Length of the line the address would join: the part after the last fold, or the whole line
    // including "From: ". A 9-letter name gives 15, so with the space an address of 60 characters
    // still fits and one of 61 moves to the next line.
    const qsizetype lastLine = name.contains('\n') ? name.size() - (name.lastIndexOf('\n') + 1) : 6 + name.size();
    return "From: " + name + (lastLine + 1 + address.size() > kLineLimit ? "\r\n " : " ") + address;
}

}  // namespace

std::optional<MailAttachment> MailAttachment::FromFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return MailAttachment{QFileInfo(path).fileName(), f.readAll()};
}

bool LooksLikeMailAddress(const QString& address) {
    static const QRegularExpression kAddress(QStringLiteral(
        "^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*"
        "@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return address.size() <= 254 && kAddress.match(address).hasMatch();
}

// Returns the first problem found. Body and attachment bytes need no check, since they travel as
// base64.
QString MailMessageProblem(const MailMessage& m) {
    if (!LooksLikeMailAddress(m.senderAddress)) return QStringLiteral("the sender address is not a mail address");
    if (!LooksLikeMailAddress(m.recipient)) return QStringLiteral("the recipient is not a mail address");
    if (HasControl(m.senderName)) return QStringLiteral("the sender name holds a line break or a control character");
    if (HasControl(m.subject)) return QStringLiteral("the subject holds a line break or a control character");
    for (const MailAttachment& a : m.attachments) {
        if (a.fileName.isEmpty() || HasControl(a.fileName))
            return QStringLiteral("an attachment has no usable file name");
    }
    return {};
}

QByteArray EncodeHeaderText(const QString& text, int firstLineUsed) {
    // A plain subject may have 67 characters, 76 less the 9 of "Subject: "; a longer one is
    // encoded because only EncodeWords can fold.
    if (IsPlainHeaderText(text) && firstLineUsed + text.size() <= kLineLimit) return text.toLatin1();
    return EncodeWords(text, firstLineUsed);
}

// Needs a valid date, since the day and month numbers, both counted from 1, index the tables
// directly.
QByteArray MailDate(const QDateTime& when) {
    static const char* const kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate d = when.date();
    const QTime t = when.time();
    const int offset = when.offsetFromUtc() / 60;
    // The sign is taken from the total minutes, as the hours alone would lose it: -30 minutes
    // gives -0030, and -210 gives -0330.
    const int absOffset = offset < 0 ? -offset : offset;
    return QByteArray(kDays[d.dayOfWeek() - 1]) + ", " + QByteArray::number(d.day()) + " " + kMonths[d.month() - 1] +
           " " + QByteArray::number(d.year()) + " " + t.toString(QStringLiteral("HH:mm:ss")).toLatin1() + " " +
           (offset < 0 ? "-" : "+") + QByteArray::number(absOffset / 60).rightJustified(2, '0') +
           QByteArray::number(absOffset % 60).rightJustified(2, '0');
}

// Works for an unfit sender address too, because SendMail asks for the id before it checks the
// message.
QByteArray NewMessageId(const QString& senderAddress) {
    const QString domain = LooksLikeMailAddress(senderAddress) ? senderAddress.section(QLatin1Char('@'), 1)
                                                               : QStringLiteral("tavlo.invalid");
    return "<" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@" + domain.toLatin1() + ">";
}

QByteArray ComposeMessage(const MailMessage& m, const QDateTime& date, const QByteArray& messageId) {
    QByteArray out;
    out += "Date: " + MailDate(date) + "\r\n";
    out += FromHeader(m) + "\r\n";
    out += "To: <" + m.recipient.toLatin1() + ">\r\n";
    out += "Subject: " + EncodeHeaderText(m.subject, 9) + "\r\n";
    out += "Message-ID: " + messageId + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n";
    const QByteArray body = Base64Lines(CanonicalText(m.body));
    if (m.attachments.empty()) {
        out += textHeaders + "\r\n" + body;
        return out;
    }
    // "=_" never occurs in base64, so no part can contain the boundary.
    const QByteArray boundary = "=_tavlo_" + QUuid::createUuid().toByteArray(QUuid::Id128);
    // The quotes are required because "=" may not stand in an unquoted parameter value. The empty
    // line ends the message headers.
    out += "Content-Type: multipart/mixed;\r\n boundary=\"" + boundary + "\"\r\n\r\n";
    // The text headers now belong to the first part. Base64Lines ends its last line with CRLF, so
    // the next delimiter starts on a line of its own.
    out += "--" + boundary + "\r\n" + textHeaders + "\r\n" + body;
    for (const MailAttachment& a : m.attachments) {
        out += "--" + boundary + "\r\n";
        out += "Content-Type: " + ContentTypeFor(a.fileName) + "\r\n";
        out += "Content-Transfer-Encoding: base64\r\n";
        out += "Content-Disposition: attachment;\r\n" + FileNameParameter(a.fileName) + "\r\n\r\n";
        out += Base64Lines(a.content);
    }
    // The trailing "--" marks the end of the last part.
    out += "--" + boundary + "--\r\n";
    return out;
}

}  // namespace tavlo
