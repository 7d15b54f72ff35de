#pragma once
// Where the kitchen-station page's edits go in server-database mode: table KUH. Each call is one
// transaction and throws on a database failure; the page then tells the user and keeps its list
// as it was.

#include "model/Kitchen.h"
#include "platform/Clock.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace tavlo {

class FbConnection;

class StationRowWriter {
public:
    virtual ~StationRowWriter() = default;
    // `templateFile`: the station's template in the photo folder, empty when it has none.
    virtual std::int32_t Insert(const AListKuh& station, int position, const QString& templateFile) = 0;
    virtual void Update(const AListKuh& station, const QString& templateFile) = 0;
    // Also frees the station's dishes in the database.
    virtual void Delete(std::int32_t id) = 0;
    virtual void Reorder(const std::vector<std::int32_t>& ids) = 0;
};

// The writer of a workstation: its connection, clock and current establishment. The template
// file goes into the row with its contents and modification date.
class DatabaseStationWriter final : public StationRowWriter {
public:
    DatabaseStationWriter(FbConnection& db, const Clock& clock, std::function<int()> establishment);
    std::int32_t Insert(const AListKuh& station, int position, const QString& templateFile) override;
    void Update(const AListKuh& station, const QString& templateFile) override;
    void Delete(std::int32_t id) override;
    void Reorder(const std::vector<std::int32_t>& ids) override;

private:
    FbConnection& db_;
    const Clock& clock_;
    std::function<int()> establishment_;
};

}  // namespace tavlo
