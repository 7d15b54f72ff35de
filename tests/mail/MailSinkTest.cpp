// Mail against the test mail server of scripts/mail-sink-up (TAVLO_MAIL_*): what arrives is read
// back from the stored file with Python's email package, an independent reader. Skipped without
// the server. The tests that need no server (nothing listening, a silent listener) always run.
#include "i18n/TextIds.h"
#include "mail/EstablishmentMail.h"
#include "mail/MailSender.h"
#include "model/Settings.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavlo {
namespace {

// Prints the message of the file argv[1] as JSON, as a mail program would show it.
const char* const kDecoder = R"PY(
import base64, email, email.policy, email.utils, json, sys
raw = open(sys.argv[1], "rb").read()
m = email.message_from_bytes(raw, policy=email.policy.default)
name, addr = email.utils.parseaddr(str(m["From"]))
body = m.get_body(("plain",))
text = body.get_content() if body is not None else ""
head = raw.split(b"\r\n\r\n", 1)[0]
print(json.dumps({
    "from_name": name, "from_addr": addr, "to": email.utils.parseaddr(str(m["To"]))[1],
    "subject": str(m["Subject"]), "message_id": str(m["Message-ID"]),
    "date_ok": email.utils.parsedate_to_datetime(str(m["Date"])) is not None,
    "body": text.replace("\r\n", "\n"),
    "body_lines_crlf": text.count("\n") == text.count("\r\n"),
    "body_charset": body.get_content_charset() if body is not None else None,
    "widest_header_line": max(len(l) for l in head.split(b"\r\n")),
    "defects": len(m.defects) + sum(len(p.defects) for p in m.walk()),
    "attachments": [{"name": p.get_filename(),
                     "data": base64.b64encode(p.get_payload(decode=True)).decode()}
                    for p in m.iter_attachments()],
}))
)PY";

QByteArray AllBytes() {
    QByteArray b;
    for (int round = 0; round < 3; ++round)
        for (int i = 0; i < 256; ++i) b += static_cast<char>((i * 7 + round) & 0xFF);
    // Three rounds of 256 bytes, 768 in all. Since 7 is odd, i * 7 taken modulo 256 hits each byte
    // value once per round, so NUL, CR, LF and bytes above 0x7F all occur. The round number shifts
    // the sequence: round 0 starts 0, 7, 14 and round 1 starts 1, 8, 15, so the rounds are not
    // copies of each other.
    return b;
}

// Fixture for the tests that talk to the test server. Server builds an account from the
// environment; after a SendMail call, Stored finds the arrived file by Message-ID and Decode turns
// it into JSON to compare with what was sent.
class MailSink : public ::testing::Test {
protected:
    void SetUp() override {
        host_ = qEnvironmentVariable("TAVLO_MAIL_HOST");
        if (host_.isEmpty()) GTEST_SKIP() << "TAVLO_MAIL_HOST is not set (scripts/mail-sink-up)";
        out_ = qEnvironmentVariable("TAVLO_MAIL_OUT");
        ca_ = qEnvironmentVariable("TAVLO_MAIL_CA");
    }

    MailServer Server(MailTransport transport) const {
        MailServer s;
        s.host = host_;
        // Port and transport are chosen together here. A test that changes the transport of the
        // returned server has to change the port too, or it speaks STARTTLS to the implicit TLS
        // port. An unset variable gives port 0.
        s.port = qEnvironmentVariableIntValue(transport == MailTransport::ImplicitTls ? "TAVLO_MAIL_PORT_TLS"
                                                                                      : "TAVLO_MAIL_PORT_STARTTLS");
        s.transport = transport;
        s.user = qEnvironmentVariable("TAVLO_MAIL_USER");
        s.password = qEnvironmentVariable("TAVLO_MAIL_PASSWORD");
        s.caFile = ca_;
        s.connectTimeoutMs = 10000;
        s.totalTimeoutMs = 60000;
        return s;
    }

    // The stored file of the message with this Message-ID; empty when none arrived. The server
    // stores a message before it answers the end of DATA, so there is nothing to wait for.
    QString Stored(const QByteArray& messageId) const {
        const QDir dir(out_);
        for (const QString& name : dir.entryList({QStringLiteral("*.eml")}, QDir::Files)) {
            QFile f(dir.filePath(name));
            // The CRLF in the search text ends the header line, so an id that is only the
            // beginning of a longer one does not match. The header name is matched with exactly
            // this capitalisation.
            if (f.open(QIODevice::ReadOnly) && f.readAll().contains("Message-ID: " + messageId + "\r\n"))
                return dir.filePath(name);
        }
        return {};
    }

    static QJsonObject Decode(const QString& file) {
        QProcess p;
        // With -c the script comes as an argument and the file becomes sys.argv[1]. An empty path,
        // which Stored returns when nothing arrived, makes open fail in the script, so it ends in
        // the failure branch below instead of passing as an empty message.
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kDecoder), file});
        // waitForFinished is also false when python3 cannot be started or runs over 60 seconds.
        // The failure is recorded without ending the test; the caller goes on with an empty
        // object.
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            ADD_FAILURE() << "decoder: " << p.readAllStandardError().toStdString();
            return {};
        }
        // json.dumps escapes non-ASCII characters by default, so the Cyrillic text survives
        // whatever encoding Python picks for its output.
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

    QString host_, out_, ca_;
};

TEST_F(MailSink, CyrillicMailWithAttachmentArrivesIntactOverBothTransports) {
    const QString subject = QStringLiteral("Закрытие кассового дня 16.12.2026 - 2, ресторан «Берёзовая роща» ") +
                            QStringLiteral("на Садовой улице, с отчётом во вложении");
    // A line that starts with a dot would end the message early were it not escaped.
    const QString body = QStringLiteral("Здравствуйте!\n.\n.Точка в начале строки\nЁлка, ёж, «кавычки» — тире\n") +
                         QString(300, QChar(0x0416));
    const QByteArray bytes = AllBytes();
    for (MailTransport t : {MailTransport::ImplicitTls, MailTransport::StartTls}) {
        SCOPED_TRACE(t == MailTransport::ImplicitTls ? "implicit TLS" : "STARTTLS");
        MailMessage m;
        m.senderAddress = QStringLiteral("cafe@example.com");
        m.senderName = QStringLiteral("Кафе «Берёзка», зал №2");
        m.recipient = QStringLiteral("holder@example.org");
        m.subject = subject;
        m.body = body;
        m.attachments.push_back({QStringLiteral("Отчёт о закрытии кассового дня за 16 декабря 2026 года.xlsx"), bytes});
        const MailResult r = SendMail(Server(t), m);
        ASSERT_EQ(r.outcome, MailOutcome::Sent) << r.reason.toStdString();
        EXPECT_TRUE(r.connected);
        const QString file = Stored(r.messageId);
        ASSERT_FALSE(file.isEmpty()) << "no stored message with " << r.messageId.toStdString();
        const QJsonObject got = Decode(file);
        EXPECT_EQ(got["subject"].toString(), subject);
        EXPECT_EQ(got["from_name"].toString(), m.senderName);
        EXPECT_EQ(got["from_addr"].toString(), m.senderAddress);
        EXPECT_EQ(got["to"].toString(), m.recipient);
        EXPECT_EQ(got["message_id"].toString(), QString::fromLatin1(r.messageId));
        // parsedate_to_datetime raises on a date it cannot parse, so a bad Date header shows up as
        // a failed decoder run.
        EXPECT_TRUE(got["date_ok"].toBool());
        EXPECT_EQ(got["body_charset"].toString(), QStringLiteral("utf-8"));
        // Both sides are trimmed, so line ends added after the body do not matter. The script has
        // already turned CRLF into LF here; the next check uses the line ends it counted before
        // that.
        EXPECT_EQ(got["body"].toString().trimmed(), body.trimmed());
        EXPECT_TRUE(got["body_lines_crlf"].toBool());
        // Measured on the raw top-level headers without their CRLF; 78 is the recommended maximum
        // of the Internet message format. The attachment's own headers lie beyond the first blank
        // line and are not measured.
        EXPECT_LE(got["widest_header_line"].toInt(), 78);
        // walk() visits the message itself as well as its parts, so a defect of the message counts
        // twice. Only zero is a meaningful value here.
        EXPECT_EQ(got["defects"].toInt(), 0);
        const QJsonArray attachments = got["attachments"].toArray();
        ASSERT_EQ(attachments.size(), 1);
        EXPECT_EQ(attachments[0]["name"].toString(), m.attachments[0].fileName);
        EXPECT_EQ(QByteArray::fromBase64(attachments[0]["data"].toString().toLatin1()), bytes);
    }
}

MailMessage Simple(const QString& subject) {
    MailMessage m;
    m.senderAddress = QStringLiteral("cafe@example.com");
    m.recipient = QStringLiteral("holder@example.org");
    m.subject = subject;
    m.body = QStringLiteral("Тело письма");
    return m;
}

// Each refusal is a refusal, not "no internet", and none lets the message through; the reason
// never shows the password.
TEST_F(MailSink, RefusalsAreRefusedAndNothingIsStored) {
    struct Case {
        const char* what;
        // Receives a correct implicit TLS account and breaks it in one respect. Cases for STARTTLS
        // also move the transport and the port, since the account starts with the implicit TLS
        // port.
        std::function<void(MailServer&)> spoil;
    } cases[] = {
        {"wrong password, implicit TLS",
         [](MailServer& s) { s.password = QStringLiteral("wrong-password-1"); }},
        {"wrong password, STARTTLS",
         [](MailServer& s) {
             s.password = QStringLiteral("wrong-password-2");
             s.transport = MailTransport::StartTls;
             s.port = qEnvironmentVariableIntValue("TAVLO_MAIL_PORT_STARTTLS");
         }},
        {"untrusted certificate, implicit TLS", [](MailServer& s) { s.caFile.clear(); }},
        {"untrusted certificate, STARTTLS",
         [](MailServer& s) {
             s.caFile.clear();
             s.transport = MailTransport::StartTls;
             s.port = qEnvironmentVariableIntValue("TAVLO_MAIL_PORT_STARTTLS");
         }},
        // The server offers a login without TLS: the password must not go out in the clear.
        {"server without TLS",
         [](MailServer& s) {
             s.transport = MailTransport::StartTls;
             s.port = qEnvironmentVariableIntValue("TAVLO_MAIL_PORT_PLAIN");
         }},
    };
    // Placed before the loop: without the plain port all five cases are skipped, not only the last
    // one. The integer value is 0 for an unset variable as well as for text that is no number.
    if (qEnvironmentVariableIntValue("TAVLO_MAIL_PORT_PLAIN") == 0) GTEST_SKIP() << "TAVLO_MAIL_PORT_PLAIN is not set";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailServer server = Server(MailTransport::ImplicitTls);
        c.spoil(server);
        const MailResult r = SendMail(server, Simple(QString::fromUtf8(c.what)));
        EXPECT_EQ(r.outcome, MailOutcome::Refused) << r.reason.toStdString();
        EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_FALSE(r.reason.contains(server.password)) << r.reason.toStdString();
        EXPECT_TRUE(Stored(r.messageId).isEmpty());
    }
}

// Without a server (nothing listening; a listener that never answers) the mail is "not
// connected", and the timeout ends the wait.
TEST(MailUnreachable, NoServerMeansNotConnected) {
    QTcpServer silent;
    // The system completes TCP connections to a listening socket by itself, and nothing here
    // accepts or answers them. A client therefore connects and then waits for a TLS reply or an
    // SMTP greeting that does not come.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Listening and closing again yields a port number that was free a moment ago. It has to be
    // read before close(), since serverPort() is 0 once the server no longer listens.
    const quint16 closedPort = closed.serverPort();
    closed.close();
    struct Case {
        const char* what;
        quint16 port;
        MailTransport transport;
    } cases[] = {
        {"nothing listening", closedPort, MailTransport::ImplicitTls},
        {"silent listener, implicit TLS", silent.serverPort(), MailTransport::ImplicitTls},
        {"silent listener, STARTTLS", silent.serverPort(), MailTransport::StartTls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailServer s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = c.port;
        s.transport = c.transport;
        s.user = QStringLiteral("user");
        s.password = QStringLiteral("secret-password");
        s.connectTimeoutMs = 1000;
        s.totalTimeoutMs = 1500;
        const MailResult r = SendMail(s, Simple(QStringLiteral("Тест E-mail")));
        EXPECT_EQ(r.outcome, MailOutcome::NotConnected) << r.reason.toStdString();
        EXPECT_FALSE(r.reason.isEmpty());
        EXPECT_FALSE(r.reason.contains(s.password));
    }
}

// --- The establishment's routine ---

Settings MailSettings(const MailServer& server) {
    // Only host, port, user and password are carried over. The transport, the CA file and the
    // timeouts are not written here, so an account that goes through MailSettings and
    // MailServerFromSettings loses them; the port then decides the transport.
    Settings s;
    s.setText(SettingId::Edit_PNHost, server.host);
    s.setInteger(SettingId::SpinEdit_PNPort, server.port);
    s.setText(SettingId::Edit_PNLogin, server.user);
    s.setText(SettingId::PasswordEdit_PNParol, server.password);
    s.setText(SettingId::Edit_PNEmail, QStringLiteral("cafe@example.com"));
    s.setText(SettingId::Edit_Name_Zavd, QStringLiteral("Кафе «Берёзка»"));
    return s;
}

// Sends the account through the settings and back. Of the four ports only 465 means implicit TLS.
// The CA file comes back empty.
TEST(EstablishmentMail, AccountComesFromTheSettingsAndThePortChoosesTheTransport) {
    struct Case {
        int port;
        bool implicit;
    } cases[] = {{465, true}, {587, false}, {25, false}, {2525, false}};
    for (const auto& [port, implicit] : cases) {
        MailServer wanted;
        wanted.host = QStringLiteral("smtp.example.com");
        wanted.port = port;
        wanted.user = QStringLiteral("login");
        wanted.password = QStringLiteral("password");
        const MailServer got = MailServerFromSettings(MailSettings(wanted));
        EXPECT_EQ(got.host, wanted.host);
        EXPECT_EQ(got.port, port);
        EXPECT_EQ(got.user, wanted.user);
        EXPECT_EQ(got.password, wanted.password);
        EXPECT_TRUE(got.caFile.isEmpty());
        EXPECT_EQ(UsesImplicitTls(got), implicit) << port;
    }
}

// A recipient of five characters or fewer (after trimming) is no address: not sent, no warning,
// no connection.
TEST(EstablishmentMail, ShortRecipientIsSkippedSilently) {
    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost));
    MailServer server;
    server.host = QStringLiteral("127.0.0.1");
    server.port = listener.serverPort();
    const Settings settings = MailSettings(server);
    for (const char* recipient : {"", "     ", "a@b.c", "  a@b.c  "}) {
        ScriptedPrompter prompter;
        EstablishmentMailRequest request;
        request.subject = QStringLiteral("Новости");
        request.body = QStringLiteral("Текст");
        request.recipient = QString::fromLatin1(recipient);
        const MailResult r = SendEstablishmentMail(server, settings, request, &prompter);
        EXPECT_EQ(r.outcome, MailOutcome::Skipped) << recipient;
        EXPECT_FALSE(r.sent());
        EXPECT_TRUE(prompter.asked().empty()) << recipient;
        bool timedOut = false;
        // A wait of 0 ms only asks whether a client is already pending. The listener is open
        // during this loop, so an attempted connection would be seen.
        EXPECT_FALSE(listener.waitForNewConnection(0, &timedOut)) << recipient;
    }
    // Six characters are tried (and warned about here: nobody answers on a closed port).
    listener.close();
    ScriptedPrompter prompter;
    EstablishmentMailRequest request;
    // One character over the limit. Subject and body are left empty, and the attempt is still
    // expected. The server still has the closed listener's port.
    request.recipient = QStringLiteral("a@b.cc");
    const MailResult r = SendEstablishmentMail(server, settings, request, &prompter);
    EXPECT_EQ(r.outcome, MailOutcome::NotConnected) << r.reason.toStdString();
    ASSERT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(prompter.asked()[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(prompter.asked()[0].text, Tx(kTextMailFailed));
}

TEST_F(MailSink, EstablishmentMailCarriesItsNameAndTheNoticeAfterTheBody) {
    // The settings give a port other than 465: STARTTLS, as the settings rule says.
    MailServer server = MailServerFromSettings(MailSettings(Server(MailTransport::StartTls)));
    // MailServerFromSettings leaves caFile empty, and without the test CA the server's certificate
    // would be refused.
    server.caFile = ca_;
    const Settings settings = MailSettings(server);
    ScriptedPrompter prompter;
    EstablishmentMailRequest request;
    request.subject = QStringLiteral("Поздравляем с Днём Рождения");
    request.body = QStringLiteral("Дорогой гость!\nЖдём вас.");
    request.recipient = QStringLiteral("  holder@example.org ");
    const MailResult r = SendEstablishmentMail(server, settings, request, &prompter);
    ASSERT_EQ(r.outcome, MailOutcome::Sent) << r.reason.toStdString();
    EXPECT_TRUE(prompter.asked().empty());
    const QJsonObject got = Decode(Stored(r.messageId));
    EXPECT_EQ(got["from_name"].toString(), QStringLiteral("Кафе «Берёзка»"));
    EXPECT_EQ(got["from_addr"].toString(), QStringLiteral("cafe@example.com"));
    EXPECT_EQ(got["to"].toString(), QStringLiteral("holder@example.org"));
    EXPECT_EQ(got["subject"].toString(), request.subject);
    // Compared without trimming: the body is followed by three line breaks with single spaces
    // between them, the automatic notice, and a last line holding one space.
    EXPECT_EQ(got["body"].toString(), request.body + QStringLiteral("\n \n \n") + Tx(kTextMailAutomatic) +
                                          QStringLiteral("\n "));
}

TEST_F(MailSink, EstablishmentMailFailureWarnsAndSaysNotSent) {
    MailServer server = Server(MailTransport::StartTls);
    server.password = QStringLiteral("not-the-password");
    const Settings settings = MailSettings(server);
    struct Case {
        bool warn;
        size_t notices;
    } cases[] = {{true, 1}, {false, 0}};
    for (const Case& c : cases) {
        ScriptedPrompter prompter;
        EstablishmentMailRequest request;
        request.subject = QStringLiteral("Тест E-mail");
        request.body = QStringLiteral("Тест E-mail");
        request.recipient = QStringLiteral("holder@example.org");
        request.warnOnFailure = c.warn;
        const MailResult r = SendEstablishmentMail(server, settings, request, &prompter);
        EXPECT_FALSE(r.sent());
        EXPECT_EQ(r.outcome, MailOutcome::Refused);
        ASSERT_EQ(prompter.asked().size(), c.notices);
        if (c.notices > 0) {
            EXPECT_EQ(prompter.asked()[0].kind, QStringLiteral("warning"));
            EXPECT_EQ(prompter.asked()[0].text, Tx(kTextMailFailed));
        }
    }
}

// The caller's thread does not wait: the call returns before the mail is out, and the outcome
// (with the warning, when it failed) arrives on the caller's thread through its event loop.
TEST_F(MailSink, AsynchronousMailReportsOnTheCallersThread) {
    struct Case {
        const char* what;
        bool goodPassword;
        MailOutcome outcome;
        size_t notices;
    } cases[] = {
        {"sent", true, MailOutcome::Sent, 0},
        {"refused", false, MailOutcome::Refused, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MailServer server = Server(MailTransport::ImplicitTls);
        if (!c.goodPassword) server.password = QStringLiteral("not-the-password");
        const Settings settings = MailSettings(server);
        ScriptedPrompter prompter;
        QObject context;
        QEventLoop loop;
        std::optional<MailResult> got;
        QThread* doneOn = nullptr;
        EstablishmentMailRequest request;
        request.subject = QStringLiteral("Новости: Кафе");
        request.body = QStringLiteral("Новость");
        request.recipient = QStringLiteral("holder@example.org");
        // loop, got and doneOn are locals that the callback uses by reference; waiting in
        // loop.exec() keeps them alive until it has run.
        SendEstablishmentMailAsync(server, settings, request, prompter, &context, [&](const MailResult& r) {
            got = r;
            doneOn = QThread::currentThread();
            loop.quit();
        });
        // Must stand before loop.exec(): no events have been processed since the call, so a value
        // here would mean that the callback ran directly inside the call.
        EXPECT_FALSE(got.has_value());
        // A guard against a hang, not a measurement.
        QTimer::singleShot(120000, &loop, &QEventLoop::quit);
        loop.exec();
        // exec() ends either through the callback or through the 120 second timer, which is longer
        // than the account's 60 second total limit. Only the callback fills got, so this tells the
        // two apart.
        ASSERT_TRUE(got.has_value());
        // The application object's thread stands for the caller's thread, so the tests have to run
        // on the thread that created it.
        EXPECT_EQ(doneOn, QCoreApplication::instance()->thread());
        EXPECT_EQ(got->outcome, c.outcome) << got->reason.toStdString();
        EXPECT_EQ(prompter.asked().size(), c.notices);
        EXPECT_EQ(Stored(got->messageId).isEmpty(), !c.goodPassword);
    }
}

}  // namespace
}  // namespace tavlo
