#pragma once
// Several `tavlo-tool station` processes on one test database: the database made by
// `tavlo-tool db create`, the menu by `tavlo-tool catalogue import`, each station in a program
// folder of its own in server mode. Reads the database directly to check what the stations hold.

#include "support/StationProcess.h"

#include "model/Settings.h"
#include "storage/FirebirdConnection.h"

#include <QJsonObject>
#include <functional>
#include <QTemporaryDir>
#include <map>
#include <memory>
#include <vector>

namespace tavlo::test {

// One open order as a station or the database holds it: dishes with quantities in line order.
struct OpenOrder {
    int id = 0;
    std::vector<std::pair<int, double>> lines;
    bool operator==(const OpenOrder&) const = default;
};
// (table number, slot number), both from 1 as the screen shows them.
using OpenOrders = std::map<std::pair<int, int>, OpenOrder>;

std::ostream& operator<<(std::ostream& os, const OpenOrders& orders);

struct StationOptions {
    bool autoSave = true;  // CheckBox_AvtoDobav: every edit is followed by a pass
    int port = 0;          // 0: the server's own port; else a relay's on 127.0.0.1
    std::function<void(Settings&)> settings{};  // more settings of the folder
};

class SyncDatabase {
public:
    static constexpr int kTables = 20;

    // Creates the database and imports a menu of `dishCount` dishes; check `ready()`.
    explicit SyncDatabase(int dishCount = 3);
    ~SyncDatabase();

    bool ready() const { return ready_; }
    QString error() const { return error_; }
    // Dish ids as the database numbered them, in menu order.
    const std::vector<int>& dishes() const { return dishes_; }
    FbConnection& connection() { return conn_; }
    const FbConnectionParams& params() const { return params_; }

    // A program folder for a station; "" when it could not be prepared.
    QString prepareFolder(const QString& name, const StationOptions& options);

    // The database's open orders of establishment 1 in the hall's range.
    OpenOrders openOrders();
    double openQuantity();
    // At most one open row per (establishment, table, slot); positions 0..n-1 in every order.
    // Empty when both hold, else what is wrong.
    QString invariantFaults();
    // A row's DAT_IZM, and a statement run on its own.
    double stamp(int id);
    void exec(const QString& sql);
    int scalarInt(const QString& sql);
    double scalarDouble(const QString& sql);

private:
    QTemporaryDir dir_;
    FbConnectionParams params_;
    FbConnection conn_;
    std::vector<int> dishes_;
    bool ready_ = false;
    QString error_;
};

// What a station's dump shows; `dirty` collects the places with unsaved changes.
OpenOrders DumpOrders(const QJsonObject& dump, std::vector<std::pair<int, int>>* dirty = nullptr);

// Whether any notice of the answer is the text `format` with its %1 filled in.
bool HasNotice(const QJsonObject& answer, const QString& format);

}  // namespace tavlo::test
