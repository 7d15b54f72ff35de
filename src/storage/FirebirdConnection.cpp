/*
 * Wraps the client library's attachment and transaction interfaces in owning objects and turns
 * failed calls into FbError. A connection holds at most one explicit transaction, which registers
 * itself in `active_`; statements run inside it while it is set and otherwise get a transaction of
 * their own. Ownership follows one pattern: when the library ends an attachment or transaction
 * successfully it also gives up the reference, so the smart pointer must let go of it without
 * releasing it again. After a failed call the reference is still ours to release.
 */
#include "storage/FirebirdConnection.h"

#include "storage/FirebirdApi.h"

#include <QByteArray>

namespace tavlo {

using namespace fbapi;
using Firebird::IAttachment;
using Firebird::ITransaction;
using Firebird::IXpbBuilder;

// With host "srv", port 3051 and path "/data/a.fdb" this gives "srv/3051:/data/a.fdb"; with port
// 3050, or 0, it gives "srv:/data/a.fdb". The address ::1 becomes [::1]. An empty host leaves the
// bare path, and the port is then ignored.
QString FbConnectionParams::attachString() const
{
    if (host.isEmpty())
        return path;
    // An IPv6 address is written in brackets, or its colons would be read as the path's.
    const QString server = host.contains(u':') && !host.startsWith(u'[') ? u'[' + host + u']' : host;
    if (port > 0 && port != 3050)
        return QStringLiteral("%1/%2:%3").arg(server).arg(port).arg(path);
    return QStringLiteral("%1:%2").arg(server, path);
}

FbTransactionOptions FbTransactionOptions::Reads()
{
    FbTransactionOptions o;
    o.isolation = Isolation::ReadCommitted;
    o.readOnly = true;
    return o;
}

// A timeout of 0 makes startTransaction ask for no waiting, so a locked row fails the statement at
// once.
FbTransactionOptions FbTransactionOptions::OrderSave(int lockTimeoutSeconds)
{
    FbTransactionOptions o;
    o.isolation = Isolation::Snapshot;
    o.readOnly = false;
    o.lockTimeoutSeconds = lockTimeoutSeconds;
    return o;
}

struct FbConnection::Impl {
    Ref<IAttachment> attachment;
};

namespace {

// Builds the parameter block for both attaching and creating. The connection character set must
// stay UTF8, because statement text is sent as UTF-8 bytes.
XpbRef MakeDpb(Status& st, const FbConnectionParams& p, bool forCreate, bool forcedWrites = true)
{
    XpbRef dpb(Util()->getXpbBuilder(st.get(), IXpbBuilder::DPB, nullptr, 0));
    st.check("connection parameters");
    const QByteArray user = p.user.toUtf8();
    const QByteArray password = p.password.toUtf8();
    dpb->insertString(st.get(), isc_dpb_user_name, user.constData());
    dpb->insertString(st.get(), isc_dpb_password, password.constData());
    dpb->insertString(st.get(), isc_dpb_lc_ctype, "UTF8");
    // With zero or less the entry is left out and the client library's own timeout applies.
    if (p.connectTimeoutSeconds > 0)
        dpb->insertInt(st.get(), isc_dpb_connect_timeout, p.connectTimeoutSeconds);
    // These describe the new file, so they are sent only when a database is created.
    if (forCreate) {
        dpb->insertString(st.get(), isc_dpb_set_db_charset, "UTF8");
        dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
        dpb->insertInt(st.get(), isc_dpb_page_size, 8192);
        dpb->insertInt(st.get(), isc_dpb_force_write, forcedWrites ? 1 : 0);
    }
    st.check("connection parameters");
    return dpb;
}

}  // namespace

FbConnection::FbConnection() : d(std::make_unique<Impl>()) {}

FbConnection::~FbConnection()
{
    try {
        close();
    } catch (...) {
        // Detaching at destruction cannot report anything; the server drops the attachment.
    }
}

// The old connection is closed even if the new one then fails. `params_` changes only on success,
// so after a failure it still holds the parameters of the last successful open or create.
void FbConnection::open(const FbConnectionParams& params)
{
    close();
    Status st;
    XpbRef dpb = MakeDpb(st, params, false);
    const QByteArray where = params.attachString().toUtf8();
    Ref<Firebird::IProvider> provider(Master()->getDispatcher());
    IAttachment* a = provider->attachDatabase(st.get(), where.constData(), dpb->getBufferLength(st.get()),
                                              dpb->getBuffer(st.get()));
    st.check("connect");
    d->attachment.reset(a);
    params_ = params;
}

void FbConnection::create(const FbConnectionParams& params, bool forcedWrites)
{
    close();
    Status st;
    XpbRef dpb = MakeDpb(st, params, true, forcedWrites);
    const QByteArray where = params.attachString().toUtf8();
    Ref<Firebird::IProvider> provider(Master()->getDispatcher());
    IAttachment* a = provider->createDatabase(st.get(), where.constData(), dpb->getBufferLength(st.get()),
                                              dpb->getBuffer(st.get()));
    st.check("create database");
    d->attachment.reset(a);
    params_ = params;
}

void FbConnection::close()
{
    // The transaction has to end before the detach. Its FbTransaction object may live on, but it
    // is inactive: a later commit throws and its destructor does nothing.
    if (active_)
        active_->rollback();
    if (!d->attachment)
        return;
    Status st;
    d->attachment->detach(st.get());
    if (!st.failed())
        d->attachment.release();  // detach released it
    else
        d->attachment.reset();
}

// If the server refuses the drop, this throws with the attachment still held, so the caller can
// still close the connection.
void FbConnection::dropDatabase()
{
    if (!d->attachment)
        throw FbError(QStringLiteral("drop database: not connected"));
    if (active_)
        active_->rollback();
    Status st;
    d->attachment->dropDatabase(st.get());
    st.check("drop database");
    d->attachment.release();  // dropDatabase released it
}

bool FbConnection::isOpen() const
{
    return static_cast<bool>(d->attachment);
}

// Throws when nothing is attached, so callers need no null check of their own.
IAttachment* FbConnection::attachment() const
{
    if (!d->attachment)
        throw FbError(QStringLiteral("database not connected"));
    return d->attachment.get();
}

// Null means that no explicit transaction runs and the statement must bring its own.
ITransaction* FbConnection::activeTransaction() const
{
    return active_ ? active_->handle() : nullptr;
}

// The lock timeout comes from the parameters of the current connection, 5 seconds unless they say
// otherwise.
FbTransactionOptions FbConnection::autoCommitOptions() const
{
    FbTransactionOptions o;
    o.isolation = FbTransactionOptions::Isolation::ReadCommitted;
    o.readOnly = false;
    o.lockTimeoutSeconds = params_.lockTimeoutSeconds;
    return o;
}

// Returns a bare pointer that the caller must take into a Ref at once.
ITransaction* FbConnection::startTransaction(const FbTransactionOptions& options)
{
    Status st;
    XpbRef tpb(Util()->getXpbBuilder(st.get(), IXpbBuilder::TPB, nullptr, 0));
    st.check("transaction parameters");
    if (options.isolation == FbTransactionOptions::Isolation::Snapshot) {
        tpb->insertTag(st.get(), isc_tpb_concurrency);
    } else {
        tpb->insertTag(st.get(), isc_tpb_read_committed);
        // Reads the last committed version of a row that another transaction is changing, and does
        // not stop at the uncommitted one.
        tpb->insertTag(st.get(), isc_tpb_rec_version);
    }
    tpb->insertTag(st.get(), options.readOnly ? isc_tpb_read : isc_tpb_write);
    // The timeout is only valid together with the wait tag; without one the transaction does not
    // wait at all.
    if (options.lockTimeoutSeconds > 0) {
        tpb->insertTag(st.get(), isc_tpb_wait);
        tpb->insertInt(st.get(), isc_tpb_lock_timeout, options.lockTimeoutSeconds);
    } else {
        tpb->insertTag(st.get(), isc_tpb_nowait);
    }
    st.check("transaction parameters");
    ITransaction* t = attachment()->startTransaction(st.get(), tpb->getBufferLength(st.get()), tpb->getBuffer(st.get()));
    st.check("start transaction");
    return t;
}

void FbConnection::executeImmediate(const QString& sql)
{
    const QByteArray text = sql.toUtf8();
    Status st;
    // A failure here leaves the explicit transaction open; its owner decides whether to roll back.
    if (ITransaction* tra = activeTransaction()) {
        attachment()->execute(st.get(), tra, static_cast<unsigned>(text.size()), text.constData(), SQL_DIALECT_V6,
                              nullptr, nullptr, nullptr, nullptr);
        st.check("execute");
        return;
    }
    Ref<ITransaction> tra(startTransaction(autoCommitOptions()));
    attachment()->execute(st.get(), tra.get(), static_cast<unsigned>(text.size()), text.constData(), SQL_DIALECT_V6,
                          nullptr, nullptr, nullptr, nullptr);
    if (st.failed()) {
        // The error is taken first, and the rollback gets its own status, so the caller sees why
        // the statement failed and not how the rollback went.
        FbError e = st.error("execute");
        Status rb;
        tra->rollback(rb.get());
        if (!rb.failed())
            tra.release();
        throw e;
    }
    tra->commit(st.get());
    // If the commit fails, this throws while `tra` still owns the transaction, which is then
    // released on the way out.
    st.check("commit");
    tra.release();  // commit released it
}

struct FbTransaction::Impl {
    Ref<ITransaction> tra;
};

// Registers only after the start has succeeded, so a failed start leaves the connection free for
// another transaction.
FbTransaction::FbTransaction(FbConnection& connection, const FbTransactionOptions& options)
    : connection_(connection), d(std::make_unique<Impl>())
{
    if (connection_.active_)
        throw FbError(QStringLiteral("start transaction: another transaction is in progress"));
    d->tra.reset(connection_.startTransaction(options));
    connection_.active_ = this;
}

FbTransaction::~FbTransaction()
{
    if (isActive())
        rollback();
}

bool FbTransaction::isActive() const
{
    return static_cast<bool>(d->tra);
}

ITransaction* FbTransaction::handle() const
{
    return d->tra.get();
}

// Frees the connection's slot; without it no further FbTransaction could start and statements
// would still look to this one.
void FbTransaction::finish()
{
    if (connection_.active_ == this)
        connection_.active_ = nullptr;
}

void FbTransaction::commit()
{
    if (!d->tra)
        throw FbError(QStringLiteral("commit: no transaction in progress"));
    Status st;
    d->tra->commit(st.get());
    if (st.failed()) {
        // The transaction stays open on failure; undo it so nothing is left half-done.
        FbError e = st.error("commit");
        rollback();
        throw e;
    }
    d->tra.release();  // commit released it
    finish();
}

// Does nothing once the transaction has ended, so calling it after a commit is harmless. A server
// failure is not thrown, which lets the destructor and a failed commit rely on it.
void FbTransaction::rollback()
{
    if (!d->tra)
        return;
    Status st;
    d->tra->rollback(st.get());
    if (!st.failed())
        d->tra.release();  // rollback released it
    else
        d->tra.reset();  // the server drops it with the attachment
    finish();
}

}  // namespace tavlo
