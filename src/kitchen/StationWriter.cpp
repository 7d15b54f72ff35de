/*
 * Passes each station edit to the KUH table functions together with the connection, the clock and
 * the establishment number. Insert and Update first load the template file, so its contents travel
 * with the row.
 */
#include "kitchen/StationWriter.h"

#include "storage/KitchenTable.h"

#include <QFile>
#include <QFileInfo>

namespace tavlo {

namespace {

StationTemplateFile TemplateFile(const QString& path)
{
    QFile f(path);
    // An empty path or a file that cannot be opened gives an empty template, and the row is still
    // written.
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return {f.readAll(), ToDayCount(QFileInfo(path).lastModified())};
}

}  // namespace

// The connection and clock are held by reference and must outlive the writer; the establishment is
// asked anew at each write.
DatabaseStationWriter::DatabaseStationWriter(FbConnection& db, const Clock& clock, std::function<int()> establishment)
    : db_(db), clock_(clock), establishment_(std::move(establishment))
{
}

std::int32_t DatabaseStationWriter::Insert(const AListKuh& station, int position, const QString& templateFile)
{
    return InsertStationRow(db_, clock_, establishment_(), station, position, TemplateFile(templateFile));
}

void DatabaseStationWriter::Update(const AListKuh& station, const QString& templateFile)
{
    UpdateStationRow(db_, clock_, establishment_(), station, TemplateFile(templateFile));
}

void DatabaseStationWriter::Delete(std::int32_t id)
{
    DeleteStationRow(db_, clock_, establishment_(), id);
}

void DatabaseStationWriter::Reorder(const std::vector<std::int32_t>& ids)
{
    WriteStationOrder(db_, clock_, establishment_(), ids);
}

}  // namespace tavlo
