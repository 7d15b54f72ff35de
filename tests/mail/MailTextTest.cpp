// The wire text of a mail: header values as encoded words that fold to 76 columns and decode back
// to the same text, the date in English whatever the locale, and the checks that keep a line break
// in a header value (or a malformed address) from ever reaching a server.
#include "mail/MailMessage.h"
#include "mail/MailSender.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTcpServer>
#include <gtest/gtest.h>

#include <functional>

namespace tavlo {
namespace {

struct DecodedHeader {
    QString text;
    QStringList problems;
};

// Reads a folded header value the way a strict reader would: every line at most 76 characters
// (the first one counted with its "Name: "), every encoded word at most 75 characters and valid
// UTF-8 on its own.
DecodedHeader DecodeFolded(const QByteArray& value, int firstLineUsed) {
    DecodedHeader d;
    // Accepts only UTF-8 words in base64 form and is case-sensitive, so plain text, the Q form or
    // another charset ends up as a problem.
    static const QRegularExpression kWord(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/]*={0,2})\\?=$"));
    const QList<QByteArray> lines = value.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray line = lines[i];
        // Each line but the last was cut at an LF, so it must still end in the CR of its CRLF,
        // which chop removes before measuring.
        if (i + 1 < lines.size()) {
            if (!line.endsWith('\r')) d.problems << QStringLiteral("bare LF");
            line.chop(1);
        }
        // The header name takes up room on the first line: 9 characters for "Subject: ", 6 for
        // "From: ".
        const int width = static_cast<int>(line.size()) + (i == 0 ? firstLineUsed : 0);
        if (width > 76) d.problems << QStringLiteral("line %1 is %2 wide").arg(i).arg(width);
        if (i > 0 && !line.startsWith(' ')) d.problems << QStringLiteral("continuation without a space");
        const QByteArray word = line.trimmed();
        if (word.isEmpty()) continue;
        if (word.size() > 75) d.problems << QStringLiteral("word of %1 characters").arg(word.size());
        const auto m = kWord.match(QString::fromLatin1(word));
        if (!m.hasMatch()) {
            d.problems << QStringLiteral("not an encoded word: ") + QString::fromLatin1(word);
            continue;
        }
        const QByteArray bytes = QByteArray::fromBase64(m.captured(1).toLatin1());
        // A new decoder for each word carries no bytes over. If a letter were cut between two
        // words, its second byte would open the next word on its own and count as an error.
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString part = utf8(bytes);
        if (utf8.hasError()) d.problems << QStringLiteral("word %1 splits a character").arg(i);
        // Joined with nothing between: a reader drops the white space between neighbouring encoded
        // words, so spaces of the text must be inside the words.
        d.text += part;
    }
    return d;
}

TEST(MailText, LongHeaderTextFoldsIntoWordsThatDecodeBack) {
    const QString cyrillic = QStringLiteral("Поздравляем с Днём Рождения! Ресторан «Уют» дарит вам скидку ") +
                             QStringLiteral("на всё меню до конца недели, приходите с друзьями и близкими");
    struct Case {
        const char* what;
        QString text;
        // Columns already taken by the header name. =?UTF-8?B? and ?= cost 12 characters, so a
        // word of 75 has room for 60 of base64, which is 45 bytes or 22 Cyrillic letters. With 66
        // columns used only 10 remain, fewer than the 16 of the shortest word, so no word fits on
        // the first line.
        int firstLineUsed;
    } cases[] = {
        {"long Cyrillic subject", cyrillic, 9},
        {"three times as long", cyrillic + cyrillic + cyrillic, 9},
        {"Cyrillic display name after From", QStringLiteral("Кафе «Берёзка», зал №2"), 6},
        {"short Cyrillic", QStringLiteral("Тест E-mail"), 9},
        {"four-byte characters", QString::fromUtf8("Новости 🎂🎉 ") + cyrillic, 9},
        {"day close", QStringLiteral("Закрытие кассового дня 16.12.2026 - 2"), 9},
        {"ASCII that looks like an encoded word", QStringLiteral("=?koi8-r?B?8NLJ18XU?="), 9},
        {"long ASCII", QString(120, QLatin1Char('x')), 9},
        {"little room left on the first line", cyrillic, 66},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray value = EncodeHeaderText(c.text, c.firstLineUsed);
        const DecodedHeader d = DecodeFolded(value, c.firstLineUsed);
        EXPECT_TRUE(d.problems.isEmpty()) << d.problems.join(QStringLiteral("; ")).toStdString() << "\n"
                                          << value.toStdString();
        EXPECT_EQ(d.text, c.text);
        // The one case whose own text names koi8 is exempt; elsewhere the name in the value would
        // point to another charset.
        EXPECT_FALSE(value.toLower().contains("koi8") && !c.text.contains(QStringLiteral("koi8")));
    }
}

// Plain ASCII that fits, here 9 + 11 = 20 columns, is left unencoded, and an empty text gives an
// empty value and not an empty encoded word.
TEST(MailText, ShortPlainTextStaysAsItIs) {
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Test E-mail"), 9), QByteArray("Test E-mail"));
    EXPECT_EQ(EncodeHeaderText(QString(), 9), QByteArray());
}

TEST(MailText, DateIsInEnglishWithTheZoneOffsetWhateverTheLocale) {
    // A default-constructed QLocale is the current default. It is put back at the end; the checks
    // between are EXPECT, which do not leave the function, so the Russian locale does not leak
    // into later tests.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    struct Case {
        // Covers a zone of zero, a single-digit day without padding, and a negative half-hour
        // zone: 9 * 3600 + 30 * 60 = 34200 seconds west, printed as -0930.
        QDateTime when;
        const char* expected;
    } cases[] = {
        {QDateTime(QDate(2026, 12, 16), QTime(0, 16, 31), Qt::OffsetFromUTC, 0),
         "Wed, 16 Dec 2026 00:16:31 +0000"},
        {QDateTime(QDate(2026, 3, 1), QTime(23, 5, 9), Qt::OffsetFromUTC, 3 * 3600),
         "Sun, 1 Mar 2026 23:05:09 +0300"},
        {QDateTime(QDate(2025, 7, 6), QTime(7, 0, 0), Qt::OffsetFromUTC, -(9 * 3600 + 30 * 60)),
         "Sun, 6 Jul 2025 07:00:00 -0930"},
    };
    for (const Case& c : cases) EXPECT_EQ(MailDate(c.when), QByteArray(c.expected));
    QLocale::setDefault(before);
}

// Besides one @ with text on both sides, a dot in the domain is required, and spaces, angle
// brackets and line breaks are ruled out. With a line break the rest of the string could reach the
// server as an SMTP command of its own. Cyrillic addresses are refused as well.
TEST(MailText, AddressesMustLookLikeAddresses) {
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {
        {"holder@example.com", true},
        {"first.last+tag@mail.example.ru", true},
        {"holder", false},
        {"holder@localhost", false},
        {"@example.com", false},
        {"holder@", false},
        {"two@at@example.com", false},
        {"holder@example.com\r\nRCPT TO:<other@example.com>", false},
        {"holder@example.com>", false},
        {"Holder <holder@example.com>", false},
        {"hol der@example.com", false},
        {".holder@example.com", false},
        {"holder@-example.com", false},
    };
    for (const Case& c : cases) EXPECT_EQ(LooksLikeMailAddress(QString::fromUtf8(c.address)), c.ok) << c.address;
    EXPECT_FALSE(LooksLikeMailAddress(QStringLiteral("гость@пример.рф")));
}

MailMessage GoodMessage() {
    MailMessage m;
    m.senderAddress = QStringLiteral("cafe@example.com");
    m.senderName = QStringLiteral("Кафе");
    m.recipient = QStringLiteral("holder@example.com");
    m.subject = QStringLiteral("Новости");
    m.body = QStringLiteral("Строка 1\r\nСтрока 2\n");
    return m;
}

// Each fault is refused before a connection is made: the listener never sees a client.
TEST(MailText, HeaderInjectionIsRefusedWithoutConnecting) {
    struct Case {
        const char* what;
        std::function<void(MailMessage&)> spoil;
    } cases[] = {
        {"CR LF in the subject", [](MailMessage& m) { m.subject += QStringLiteral("\r\nBcc: other@example.com"); }},
        {"LF alone in the subject", [](MailMessage& m) { m.subject += QStringLiteral("\nBcc: other@example.com"); }},
        {"CR alone in the subject", [](MailMessage& m) { m.subject += QStringLiteral("\rX: y"); }},
        {"CR LF in the recipient",
         [](MailMessage& m) { m.recipient += QStringLiteral("\r\nRCPT TO:<other@example.com>"); }},
        {"LF in the sender name", [](MailMessage& m) { m.senderName += QStringLiteral("\nBcc: other@example.com"); }},
        {"CR LF in the sender address", [](MailMessage& m) { m.senderAddress += QStringLiteral("\r\nX: y"); }},
        {"recipient not an address", [](MailMessage& m) { m.recipient = QStringLiteral("holder"); }},
        {"sender not an address", [](MailMessage& m) { m.senderAddress = QStringLiteral("cafe"); }},
        {"CR LF in an attachment name",
         [](MailMessage& m) { m.attachments.push_back({QStringLiteral("a.txt\r\nX: y"), "x"}); }},
    };
    // A live listener on the very port given to SendMail: an attempt to connect would leave a
    // pending client, which the zero-length wait below finds.
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    MailServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = listener.serverPort();
    server.transport = MailTransport::StartTls;
    server.user = QStringLiteral("user");
    server.password = QStringLiteral("secret");
    server.connectTimeoutMs = 2000;
    server.totalTimeoutMs = 3000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh valid message with one spoiled part; the last line of the test confirms that the
        // unspoiled one has no problem.
        MailMessage m = GoodMessage();
        c.spoil(m);
        EXPECT_FALSE(MailMessageProblem(m).isEmpty());
        const MailResult r = SendMail(server, m);
        EXPECT_EQ(r.outcome, MailOutcome::Refused);
        EXPECT_FALSE(r.connected);
        EXPECT_FALSE(r.reason.isEmpty());
        bool timedOut = false;
        EXPECT_FALSE(listener.waitForNewConnection(0, &timedOut));
    }
    EXPECT_TRUE(MailMessageProblem(GoodMessage()).isEmpty());
}

// A host name is pasted into the URL; one that could redirect the connection is refused first.
TEST(MailText, MailServerThatIsNoHostNameIsRefusedWithoutConnecting) {
    for (const char* host : {"evil.example.com/x", "user@127.0.0.1", "127.0.0.1 ", "", "a?b"}) {
        MailServer server;
        server.host = QString::fromLatin1(host);
        server.port = 587;
        const MailResult r = SendMail(server, GoodMessage());
        EXPECT_EQ(r.outcome, MailOutcome::Refused) << host;
        EXPECT_FALSE(r.connected) << host;
    }
}

TEST(MailText, ComposedMessageIsUtf8WithDateAndMessageId) {
    MailMessage m = GoodMessage();
    m.attachments.push_back({QStringLiteral("Отчёт за день.xlsx"), QByteArray("PK\x03\x04", 4)});
    const QByteArray id = NewMessageId(m.senderAddress);
    EXPECT_TRUE(id.startsWith('<') && id.endsWith("@example.com>")) << id.toStdString();
    EXPECT_NE(NewMessageId(m.senderAddress), id);
    const QByteArray text = ComposeMessage(m, QDateTime::currentDateTime(), id);
    const qsizetype headerEnd = text.indexOf("\r\n\r\n");
    ASSERT_GT(headerEnd, 0);
    // Stops before the last header's CRLF. The next check wants a CRLF on both sides, so
    // Message-ID can be neither the first nor the last header.
    const QByteArray headers = text.left(headerEnd);
    EXPECT_TRUE(headers.contains("\r\nMessage-ID: " + id + "\r\n"));
    EXPECT_TRUE(headers.startsWith("Date: "));
    EXPECT_TRUE(text.contains("charset=UTF-8"));
    EXPECT_FALSE(text.toLower().contains("koi8"));
    // Nothing but ASCII on the wire, and no bare LF.
    for (char ch : text) EXPECT_LT(static_cast<unsigned char>(ch), 0x80);
    // Equal counts mean that each LF has its CR, though GoodMessage's body contains a lone LF.
    EXPECT_EQ(text.count('\n'), text.count("\r\n"));
}

}  // namespace
}  // namespace tavlo
