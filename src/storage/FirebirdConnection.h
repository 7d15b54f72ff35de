#pragma once
// One connection to a Firebird database over TCP, with the UTF-8 connection character set.
// Statements outside an explicit transaction commit by themselves; an FbTransaction makes all
// statements of the connection run inside it until it is committed or rolled back.

#include "storage/FirebirdError.h"

#include <QString>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
}  // namespace Firebird

namespace tavlo {

// What a connection needs; ConnectDatabase fills it from the workstation's settings. The
// password is held only in memory and never written into a message.
struct FbConnectionParams {
    QString host;        // empty: the local server through the client library's default route
    int port = 3050;
    QString path;        // database file as the server sees it
    QString user;
    QString password;
    // How long a statement waits for a row another workstation holds before it fails, so the
    // user interface never waits forever.
    int lockTimeoutSeconds = 5;
    // How long opening waits for a server that does not answer at all (a refused connection fails
    // at once), so a pass that reconnects never freezes the screen for minutes.
    int connectTimeoutSeconds = 10;

    // "host/port:path" (the port only when it is not the default).
    QString attachString() const;
};

struct FbTransactionOptions {
    enum class Isolation { ReadCommitted, Snapshot };
    Isolation isolation = Isolation::ReadCommitted;
    bool readOnly = false;
    // Seconds to wait for a locked row; 0 fails at once.
    int lockTimeoutSeconds = 5;

    // Reads: see every committed change, never block writers.
    static FbTransactionOptions Reads();
    // Saving an order with its lines: one consistent view, a bounded wait for rows another
    // workstation is writing.
    static FbTransactionOptions OrderSave(int lockTimeoutSeconds = 5);
};

class FbTransaction;

class FbConnection {
public:
    FbConnection();
    ~FbConnection();
    FbConnection(const FbConnection&) = delete;
    FbConnection& operator=(const FbConnection&) = delete;

    // Closes an open connection first. Throws FbError with the server's message.
    void open(const FbConnectionParams& params);
    // Creates a new, empty database (UTF-8 default character set, dialect 3) and stays attached.
    // Without forced writes the server leaves flushing to the system: only for scratch databases
    // (tests, benchmarks), never for one that keeps takings.
    void create(const FbConnectionParams& params, bool forcedWrites = true);
    // Rolls back an explicit transaction still running, then detaches.
    void close();
    // Deletes the attached database file on the server and closes the connection.
    void dropDatabase();
    bool isOpen() const;
    const FbConnectionParams& params() const { return params_; }

    // Runs one statement without parameters and without result (DDL of schema scripts), inside
    // the explicit transaction if one is running, else committed on its own.
    void executeImmediate(const QString& sql);

    // For the query and transaction classes.
    Firebird::IAttachment* attachment() const;
    Firebird::ITransaction* activeTransaction() const;
    // Starts a transaction owned by the caller (release it after commit or rollback).
    Firebird::ITransaction* startTransaction(const FbTransactionOptions& options);
    // The options of statements that commit by themselves.
    FbTransactionOptions autoCommitOptions() const;

private:
    friend class FbTransaction;
    struct Impl;
    std::unique_ptr<Impl> d;
    FbConnectionParams params_;
    FbTransaction* active_ = nullptr;  // not owned: the explicit transaction in progress
};

// Explicit transaction, RAII: rolled back unless committed. Only one at a time per connection.
class FbTransaction {
public:
    FbTransaction(FbConnection& connection, const FbTransactionOptions& options);
    ~FbTransaction();
    FbTransaction(const FbTransaction&) = delete;
    FbTransaction& operator=(const FbTransaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const;
    Firebird::ITransaction* handle() const;

private:
    void finish();
    FbConnection& connection_;
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace tavlo
