/*
 * Reaches the Firebird client library through one shared master interface and turns a failed
 * status into an FbError with its message and codes.
 */
#include "storage/FirebirdApi.h"

#include <QString>
#include <vector>

namespace tavlo::fbapi {

Firebird::IMaster* Master()
{
    static Firebird::IMaster* master = Firebird::fb_get_master_interface();
    return master;
}

Firebird::IUtil* Util()
{
    return Master()->getUtilInterface();
}

// raw_ is declared before wrapper_, so it is already set when the wrapper takes it.
Status::Status() : raw_(Master()->getStatus()), wrapper_(raw_) {}

Status::~Status()
{
    raw_->dispose();
}

void Status::check(const char* context)
{
    if (failed())
        throw error(context);
}

FbError Status::error(const char* context) const
{
    char text[2048] = {};
    Util()->formatStatus(text, sizeof text - 1, const_cast<Firebird::CheckStatusWrapper*>(&wrapper_));
    std::vector<long> codes;
    // The status vector is a list of (argument kind, value...) items ending in isc_arg_end.
    const intptr_t* v = wrapper_.getErrors();
    // A string argument holds a length and a pointer, so it skips two values, other kinds one:
    // gds, code, string, pointer, end yields one code.
    while (v && *v != isc_arg_end) {
        const intptr_t kind = *v++;
        if (kind == isc_arg_gds) {
            codes.push_back(static_cast<long>(*v++));
        } else if (kind == isc_arg_cstring) {
            v += 2;
        } else {
            ++v;
        }
    }
    QString message = QString::fromUtf8(text).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("database call failed");
    return FbError(QStringLiteral("%1: %2").arg(QString::fromUtf8(context), message), std::move(codes));
}

}  // namespace tavlo::fbapi
