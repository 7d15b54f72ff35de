/*
 * Fills the reference lists from the database, one list after another, and writes the pictures and
 * layouts they name into the photo folder. The loaders share one pattern: read the rows, fetch a
 * blob where the local file needs it, then put the row into the list. They append or assign to the
 * shared lists, so LoadReferenceData empties the appended ones first and stores its time stamp
 * after the last read. A separate pass over the hall sets the displayed name of order lines from
 * the loaded translations.
 */
#include "catalogue/ReferenceLoad.h"

#include "billing/Money.h"
#include "catalogue/CatalogueLoad.h"
#include "connection/ServerLink.h"
#include "model/Settings.h"
#include "platform/ProgramFolder.h"
#include "storage/EstablishmentTable.h"
#include "storage/ReferenceTables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace tavlo {

using S = SettingId;

namespace {

// A blob of 100 bytes or less stands for "no file".
constexpr qsizetype kSmallestFile = 101;

// Writes `bytes` to the photo folder under a bare `name`; false when the name is refused or the
// file cannot be written.
bool WriteFolderFile(const QString& folder, const QString& name, const QByteArray& bytes,
                     std::optional<DateTime> fileTime = std::nullopt)
{
    const QString path = FileInFolder(folder, name);
    if (path.isEmpty())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    // Qt sets a file time only while the file is open, so this stands before the close.
    // LoadLanguages compares the time with DCHEK, which makes a layout just written count as
    // current on the next load.
    if (fileTime && IsTimeSet(*fileTime))
        f.setFileTime(FromDayCount(*fileTime), QFileDevice::FileModificationTime);
    f.close();
    return true;
}

// A refused name also counts as missing. Callers therefore ask FileInFolder first, or they would
// read a blob that cannot be written.
bool FolderFileExists(const QString& folder, const QString& name)
{
    const QString path = FileInFolder(folder, name);
    return !path.isEmpty() && QFileInfo::exists(path);
}

// The layout is fetched on each load, without comparing the local file's time. An empty blob
// leaves a local file as it is.
void LoadKitchenStations(const ServerContext& ctx, ReferenceData& refs, const QString& photoFolder)
{
    for (KitchenRow& r : ReadKitchenStations(ctx.db.connection, MenuFilterOf(ctx.settings))) {
        if (!r.station.FilChk.isEmpty() && !FileInFolder(photoFolder, r.station.FilChk).isEmpty()) {
            const QByteArray layout = ReadBlob(ctx.db.connection, "KUH", "FCHEK", r.station.ID);
            if (!layout.isEmpty())
                WriteFolderFile(photoFolder, r.station.FilChk, layout, r.DCHEK);
        }
        // The station is moved away here, so its ID and file name must be used before this line.
        refs.AListKuh.push_back(std::move(r.station));
    }
}

void LoadStaff(const ServerContext& ctx, ReferenceData& refs, const QString& photoFolder)
{
    const bool photosFromDb = ctx.settings.flag(S::CheckBox_FotoBD);
    for (AListOB& ob : ReadStaff(ctx.db.connection, CurrentEstablishment(ctx.settings))) {
        // The blob is read only when photos are kept as files, the name is longer than 4
        // characters (".jpg" alone has 4) and the file is not there yet. Later loads then skip the
        // transfer.
        if (!photosFromDb && ob.Foto.size() > 4 && !FileInFolder(photoFolder, ob.Foto).isEmpty() &&
            !FolderFileExists(photoFolder, ob.Foto)) {
            const QByteArray photo = ReadBlob(ctx.db.connection, "OB", "FOTOB", ob.ID);
            // A blob of 100 bytes clears the name, one of 101 is written. Only the loaded list
            // loses the name; the database row is not changed.
            if (photo.size() < kSmallestFile)
                ob.Foto.clear();
            else
                WriteFolderFile(photoFolder, ob.Foto, photo);
        }
        refs.AListOB.push_back(std::move(ob));
    }
}

void LoadCardHolders(const ServerContext& ctx, ReferenceData& refs, const QString& photoFolder)
{
    const bool photosFromDb = ctx.settings.flag(S::CheckBox_FotoBD);
    // With CheckBox_EdinBDDK set the reader gets no establishment number; otherwise it gets the
    // current one.
    const std::optional<int> zav = ctx.settings.flag(S::CheckBox_EdinBDDK)
                                       ? std::nullopt
                                       : std::optional<int>(CurrentEstablishment(ctx.settings));
    // The assignment replaces the whole list. LoadReferenceData does not empty it beforehand, so a
    // load without cards keeps the holders read earlier.
    refs.AListKlSkid = ReadCardHolders(ctx.db.connection, zav);
    for (AListKlSkid& k : refs.AListKlSkid) {
        if (photosFromDb || k.Foto.size() <= 4 || FileInFolder(photoFolder, k.Foto).isEmpty() ||
            FolderFileExists(photoFolder, k.Foto))
            continue;
        const QByteArray photo = ReadBlob(ctx.db.connection, "KLSKID", "FOTOB", k.ID);
        if (photo.size() < kSmallestFile)
            k.Foto.clear();
        else
            WriteFolderFile(photoFolder, k.Foto, photo);
    }
}

// Updates the lines in place and neither adds nor removes entries, so every quick key keeps its
// position. A line whose dish is no longer found is cleared, and lines with an ID of 0 or less are
// left alone.
void RefreshQuickDishes(const ServerContext& ctx, std::vector<AListStolB>& quickDishes)
{
    for (AListStolB& line : quickDishes) {
        if (line.ID <= 0)
            continue;
        const auto row = ReadQuickDish(ctx.db.connection, line.ID);
        if (!row) {
            ClearOrderLine(line);
            continue;
        }
        line.Naim = line.Naim_nBl = row->NAZVA;
        line.EdIzm = row->unitName;
        line.Porc = row->PORC;
        line.Cena = RoundMoney(row->CENA, ctx.settings);
        // Rounded to two decimals whatever the settings say, unlike CENA above: 12.346 becomes
        // 12.35.
        line.CenaKalk = std::round(row->CENAZAKUP * 100) / 100;
        // Clamped before the cast, because 300 would wrap to 44 in eight bits.
        line.Otvets = static_cast<std::uint8_t>(std::clamp(row->OTV, 0, 255));
        line.OtvKuh = row->OTVKUH;
        line.NotSkid = row->NOTSKID != 0;
        line.PostSkid = static_cast<std::uint8_t>(std::clamp(row->POSTSKID, 0, 100));
    }
}

void LoadLanguages(const ServerContext& ctx, ReferenceData& refs, const QString& photoFolder)
{
    FbConnection& db = ctx.db.connection;
    const int zav = CurrentEstablishment(ctx.settings);
    for (LanguageRow& r : ReadReceiptLanguages(db, zav)) {
        AListMYzik& l = r.language;
        if (l.Flag.size() > 4 && !FileInFolder(photoFolder, l.Flag).isEmpty() && !FolderFileExists(photoFolder, l.Flag)) {
            const QByteArray flag = ReadBlob(db, "MYZIK", "FLAG", l.ID);
            if (flag.size() < kSmallestFile)
                l.Flag.clear();
            else
                WriteFolderFile(photoFolder, l.Flag, flag);
        }
        const QString layoutPath = FileInFolder(photoFolder, l.Chek);
        if (!layoutPath.isEmpty()) {
            const QFileInfo info(layoutPath);
            // The file may be up to one second older than DCHEK and still count as current, which
            // allows for file times stored less exactly. Without a DCHEK only a missing file is
            // fetched.
            const bool stale = !info.exists() || (IsTimeSet(r.DCHEK) && ToDayCount(info.lastModified()) < r.DCHEK - kSecond);
            if (stale) {
                const QByteArray layout = ReadBlob(db, "MYZIK", "FCHEK", l.ID);
                if (!layout.isEmpty())
                    WriteFolderFile(photoFolder, l.Chek, layout, r.DCHEK);
            }
        }
        refs.AListMYzik.push_back(std::move(l));
    }
    refs.AListMYBl = ReadDishTranslations(db, zav);
}

}  // namespace

void LoadReferenceData(const ServerContext& ctx, ReferenceData& refs, std::vector<AListStolB>& quickDishes,
                       ReferenceLoadOptions options)
{
    FbConnection& db = ctx.db.connection;
    const QString photoFolder = QDir(ctx.programFolder).filePath(QString::fromLatin1(kPhotoFolderName));
    QDir().mkpath(photoFolder);
    // Taken before the first read, so a change saved while the lists are being read is later than
    // this stamp.
    const DateTime t = ctx.clock.SharedNow();
    const int zav = CurrentEstablishment(ctx.settings);

    // These lists are empty from here on until their own read has run; an exception in between
    // leaves the later ones empty.
    refs.AListOB.clear();
    refs.AListEdIzm.clear();
    refs.AListPrimUdalBl.clear();
    refs.AListModif.clear();
    refs.AListKuh.clear();
    refs.AListMYzik.clear();
    refs.AListMYBl.clear();

    ctx.db.establishments = LoadEstablishments(db);
    if (const auto d = ReadEstablishmentDetails(db, zav)) {
        PutDetails(ctx.settings, *d);
        // Read back from the settings rather than taken from the row, so it equals what the
        // settings now yield.
        ctx.db.storedDetails = DetailsFromSettings(ctx.settings);
    }

    LoadKitchenStations(ctx, refs, photoFolder);

    if (options.withCatalogue)
        LoadCatalogue(MenuSourceOf(ctx), refs);
    if (options.withCards)
        LoadCardHolders(ctx, refs, photoFolder);

    for (const UnitRow& u : ReadUnits(db))
        refs.AListEdIzm.push_back(AListEdIzm{u.ID, u.NAME});
    for (const ModifierRow& m : ReadModifiers(db))
        refs.AListModif.push_back(AListModif{m.ID, m.MODIF});

    LoadStaff(ctx, refs, photoFolder);
    refs.AListPrimUdalBl = ReadDeletionReasons(db);

    refs.DiscountLevels = ReadDiscountLevels(db, zav);
    // Ascending by Summa, and levels with the same sum keep the order in which they were read.
    std::stable_sort(refs.DiscountLevels.begin(), refs.DiscountLevels.end(),
                     [](const DiscountLevel& a, const DiscountLevel& b) { return a.Summa < b.Summa; });

    RefreshQuickDishes(ctx, quickDishes);

    // With the setting off the list is not touched and keeps what it held; the same goes for the
    // deliveries below.
    if (ctx.settings.flag(S::CheckBox_IspBronStol))
        refs.AListBron = ReadReservations(db, zav);
    if (ctx.settings.flag(S::CheckBox_IspDostavka)) {
        refs.AListDost = ReadOpenDeliveries(db);
        refs.AListDostKl.clear();
    }

    LoadLanguages(ctx, refs, photoFolder);
    // Set last: when a read throws, the earlier stamp remains.
    refs.SeenRefStamp = t;
}

void RefreshOrderLineNames(Hall& hall, int tableCount, const std::vector<AListMYBl>& translations, int languageId,
                           bool serverMode)
{
    // The loop includes `last`, so a count of 5 covers tables 0 to 5, and 0 or a negative count
    // still covers table 0. The upper clamp keeps the index inside the hall.
    const int last = std::clamp(tableCount, 0, kTableCount - 1);
    for (int t = 0; t <= last; ++t) {
        for (AListStol& slot : hall[static_cast<std::size_t>(t)].PLStol) {
            for (AListStolB& line : slot.PLStol) {
                if (line.Naim_nBl.isEmpty())
                    continue;
                QString name;
                if (languageId != 0 && !serverMode) {
                    // The match is on the exact text of the own name, and the first match wins. A
                    // dish renamed without its translation falls back to its own name.
                    const auto it = std::find_if(translations.begin(), translations.end(), [&](const AListMYBl& m) {
                        return m.ID == languageId && m.Name_Bl == line.Naim_nBl;
                    });
                    if (it != translations.end())
                        name = it->Name_MY;
                }
                // Naim_nBl is never changed here, so going back to language 0 restores the names.
                line.Naim = name.isEmpty() ? line.Naim_nBl : name;
            }
        }
    }
}

}  // namespace tavlo
