#include "storage/Workstations.h"

#include "storage/FirebirdQuery.h"

#include <QHostInfo>
#include <QSysInfo>

namespace tavlo {

namespace {

std::optional<std::pair<int, int>> FindByName(FbConnection& db, const QString& name)
{
    FbQuery q(db, QStringLiteral("select ID, VERS from COMPI where NAMECOMP=:f0 order by ID rows 1"));
    q.bind(0, name);
    q.open();
    if (q.eof())
        return std::nullopt;
    return std::make_pair(q.asInt(QStringLiteral("ID")), q.asInt(QStringLiteral("VERS")));
}

}  // namespace

int RegisterWorkstation(FbConnection& db, const QString& name, int version)
{
    // COMPI has no generator: the next id is taken from the table, and a workstation that took
    // the same id a moment earlier makes the insert fail on the key, so it is tried again.
    for (int attempt = 0;; ++attempt) {
        if (const auto found = FindByName(db, name)) {
            if (found->second != version) {
                FbQuery u(db, QStringLiteral("update COMPI set VERS=:f0 where ID=:f1"));
                u.bind(0, version);
                u.bind(1, found->first);
                u.execute();
            }
            return found->first;
        }
        try {
            FbQuery ins(db, QStringLiteral("insert into COMPI (ID, NAMECOMP, VERS) "
                                           "select coalesce(max(ID), 0) + 1, :f0, :f1 from COMPI"));
            ins.bind(0, name);
            ins.bind(1, version);
            ins.execute();
        } catch (const FbError& e) {
            if (!e.isUniqueViolation() || attempt >= 5)
                throw;
        }
    }
}

QString WorkstationName()
{
    QString name = qEnvironmentVariable(kWorkstationNameVariable).trimmed().left(250);
    if (!name.isEmpty())
        return name;
    name = QHostInfo::localHostName();
    if (name.isEmpty())
        name = QSysInfo::machineHostName();
    return name;
}

}  // namespace tavlo
