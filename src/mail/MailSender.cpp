#include "mail/MailSender.h"

#include <QMetaObject>
#include <QRegularExpression>
#include <QThreadPool>

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>

namespace tavlo {

namespace {

struct Upload {
    QByteArray data;
    qsizetype pos = 0;
};

size_t ReadPayload(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    const qsizetype left = up->data.size() - up->pos;
    const qsizetype n = std::min<qsizetype>(left, static_cast<qsizetype>(size * count));
    if (n > 0) std::memcpy(buffer, up->data.constData() + up->pos, static_cast<size_t>(n));
    up->pos += n;
    return static_cast<size_t>(n);
}

// A host name, an IPv4 address or a bare IPv6 address: nothing that could change the URL built
// from it (no "/", "@", "?" or spaces).
bool LooksLikeHost(const QString& host) {
    static const QRegularExpression kName(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    static const QRegularExpression kIpv6(QStringLiteral("^[0-9A-Fa-f:.]*:[0-9A-Fa-f:.]*$"));
    return host.size() <= 253 && (kName.match(host).hasMatch() || kIpv6.match(host).hasMatch());
}

// The password never reaches a log, whatever a library or a server echoes back.
QString Scrub(QString text, const QString& password) {
    if (!password.isEmpty()) {
        text.replace(password, QStringLiteral("***"));
        text.replace(QString::fromLatin1(password.toUtf8().toBase64()), QStringLiteral("***"));
    }
    return text;
}

void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

MailOutcome Classify(CURLcode code, long serverReply) {
    switch (code) {
    case CURLE_OK:
        return MailOutcome::Sent;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        return MailOutcome::NotConnected;
    case CURLE_GOT_NOTHING:
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
        // The line dropped; when the server had said no before that, it is a refusal.
        return serverReply >= 400 ? MailOutcome::Refused : MailOutcome::NotConnected;
    default:
        // Login, certificate, TLS, recipient or sender turned down.
        return MailOutcome::Refused;
    }
}

QThreadPool& MailPool() {
    // The TLS library is set up first, so that the pool is torn down (its threads joined, their
    // thread-local TLS state freed) before the TLS library's own clean-up at exit.
    InitCurlOnce();
    // Its own pool: a slow mail server must not hold up the threads the rest of the program shares.
    // Idle threads end at once rather than linger with TLS state until exit.
    static QThreadPool pool;
    static std::once_flag once;
    std::call_once(once, [] {
        pool.setMaxThreadCount(4);
        pool.setExpiryTimeout(0);
    });
    return pool;
}

}  // namespace

bool UsesImplicitTls(const MailServer& server) {
    switch (server.transport) {
    case MailTransport::ImplicitTls: return true;
    case MailTransport::StartTls: return false;
    case MailTransport::ByPort: break;
    }
    // 465 is the port of SMTP over TLS; every other port (587, 25, ...) greets in plain text and
    // must agree to STARTTLS before the login.
    return server.port == 465;
}

MailResult SendMail(const MailServer& server, const MailMessage& message) {
    MailResult result;
    result.messageId = NewMessageId(message.senderAddress);
    if (const QString problem = MailMessageProblem(message); !problem.isEmpty()) {
        result.outcome = MailOutcome::Refused;
        result.reason = problem;
        return result;
    }
    if (!LooksLikeHost(server.host) || server.port < 1 || server.port > 65535) {
        result.outcome = MailOutcome::Refused;
        result.reason = QStringLiteral("the mail server is not a host name and port");
        return result;
    }

    InitCurlOnce();
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        result.outcome = MailOutcome::NotConnected;
        result.reason = QStringLiteral("the mail library could not start");
        return result;
    }
    CURL* c = curl.get();
    const bool implicitTls = UsesImplicitTls(server);
    const QString host = server.host.contains(QLatin1Char(':')) ? "[" + server.host + "]" : server.host;
    const QByteArray url = (implicitTls ? "smtps://" : "smtp://") + host.toLatin1() + ":" + QByteArray::number(server.port);
    const QByteArray user = server.user.toUtf8();
    const QByteArray password = server.password.toUtf8();
    const QByteArray caFile = server.caFile.toLocal8Bit();
    const QByteArray from = "<" + message.senderAddress.toLatin1() + ">";
    const QByteArray to = "<" + message.recipient.toLatin1() + ">";
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> recipients(curl_slist_append(nullptr, to.constData()),
                                                                            &curl_slist_free_all);
    Upload upload{ComposeMessage(message, QDateTime::currentDateTime(), result.messageId)};
    char error[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // TLS for the whole dialogue: STARTTLS must succeed, or nothing (least of all the password)
    // is sent in the clear.
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.constData());
    if (!user.isEmpty()) {
        curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &ReadPayload);
    curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.data.size()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(server.connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(server.totalTimeoutMs));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for timeouts
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    const CURLcode code = curl_easy_perform(c);
    long reply = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &reply);
    result.connected = reply > 0;
    result.outcome = Classify(code, reply);
    if (code != CURLE_OK) {
        QString reason = QString::fromUtf8(curl_easy_strerror(code));
        if (error[0] != '\0') reason += QStringLiteral(": ") + QString::fromUtf8(error);
        if (reply > 0) reason += QStringLiteral(" (server reply %1)").arg(reply);
        result.reason = Scrub(reason, server.password);
    }
    return result;
}

MailJob* MailJob::Start(MailServer server, MailMessage message) {
    auto* job = new MailJob;
    MailPool().start([job, server = std::move(server), message = std::move(message)] {
        const MailResult result = SendMail(server, message);
        QMetaObject::invokeMethod(
            job,
            [job, result] {
                emit job->finished(result);
                job->deleteLater();
            },
            Qt::QueuedConnection);
    });
    return job;
}

}  // namespace tavlo
