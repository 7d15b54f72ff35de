#pragma once
// Internal to the Firebird wrapper: the client library's master interface, a status object that
// turns failures into FbError, and ownership of the library's reference-counted interfaces.

#include "storage/FirebirdError.h"

#include <firebird/Interface.h>
#include <memory>

namespace tavlo::fbapi {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &wrapper_; }
    bool failed() const { return (wrapper_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    // Throws FbError carrying the server's message when the last call failed.
    void check(const char* context);
    FbError error(const char* context) const;
    void clear() { wrapper_.init(); }

private:
    Firebird::IStatus* raw_;
    Firebird::CheckStatusWrapper wrapper_;
};

template <class T>
struct Releaser {
    void operator()(T* p) const
    {
        if (p)
            p->release();
    }
};
template <class T>
using Ref = std::unique_ptr<T, Releaser<T>>;

// Parameter-block builders are disposed, not reference-counted.
struct XpbDisposer {
    void operator()(Firebird::IXpbBuilder* p) const
    {
        if (p)
            p->dispose();
    }
};
using XpbRef = std::unique_ptr<Firebird::IXpbBuilder, XpbDisposer>;

}  // namespace tavlo::fbapi
