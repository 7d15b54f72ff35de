/*
 * Loads and saves the settings file, and puts the program's settings state right on the way in and
 * out. A load checks the whole content first, then takes the settings, the table layouts and the
 * corrections, then the lists, either from the file or from the database, and ends with closing
 * steps that depend on both. A save goes the other way: it brings ids, quick keys and table
 * layouts in step, builds the content from them and writes it. Both work on one shared
 * SettingsState, and background synchronisation is paused meanwhile through hooks that may be
 * unset. The order matters, because the list rules read the corrected settings and the closing
 * steps look up dishes in the lists.
 */
#include "settings/SettingsFileRules.h"

#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "settings/SettingsApply.h"
#include "storage/BinaryIO.h"
#include "storage/SafeFile.h"
#include "storage/StateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <utility>

namespace tavlo {

using bin::FileFormatError;

namespace {

// Shared by load and save, so that the dishes switched off at zero and the dishes whose counts are
// logged follow the same condition.
bool StopListByCount(const Settings& s)
{
    return s.flag(SettingId::CheckBox_IspStopList) && s.integer(SettingId::RadioBox_StopList) == 1;
}

// The empty name is ruled out first, since the path would otherwise be that of the photo folder
// itself. The name is appended as it is, with no separator added.
bool PhotoExists(const SettingsIo& io, const QString& name)
{
    return !name.isEmpty() && QFileInfo::exists(io.folder + QString::fromLatin1(kPhotoFolderName) + name);
}

// Entry i belongs to line i of quickDishes. Load copies key to line and save copies line to key,
// so the order here must not change.
constexpr SettingId kQuickKeys[kQuickDishCount] = {
    SettingId::Value_QuickKey1, SettingId::Value_QuickKey2, SettingId::Value_QuickKey3,
    SettingId::Value_QuickKey4, SettingId::Value_QuickKey5, SettingId::Value_QuickKey6,
    SettingId::Value_QuickKey7, SettingId::Value_QuickKey8, SettingId::Value_QuickKey9,
    SettingId::Value_QuickKey10, SettingId::Value_QuickKey11, SettingId::Value_QuickKey12,
};

// In bit order of KitchenRoles: entry n shows bit n. A stored 5 (binary 0101) ticks CheckBox_Kuhn
// and CheckBox_Oficent and clears the other two.
constexpr SettingId kRoleFlags[4] = {SettingId::CheckBox_Kuhn, SettingId::CheckBox_Barmen,
                                     SettingId::CheckBox_Oficent, SettingId::CheckBox_Kas};

// Works on a copy of the font and stores it back only when the size was below `least`, so the
// other font properties and larger sizes stay as chosen.
void RaiseFontSize(Settings& s, SettingId id, std::int32_t least)
{
    TFon f = s.font(id);
    if (f.Si < least) {
        f.Si = least;
        s.setFont(id, f);
    }
}

// Corrections of the settings block as the fields arrive.
void CorrectSettings(SettingsState& st, const SettingsFileHooks& hooks)
{
    Settings& s = st.settings;
    // The same reading of 0 as in ApplySettings: the working day ends at midnight, the end of the
    // day and not its start.
    if (s.number(SettingId::TimeEdit_KonRab) == 0)
        s.setNumber(SettingId::TimeEdit_KonRab, 1.0);
    RaiseFontSize(s, SettingId::Button_ShrKuh, 8);
    RaiseFontSize(s, SettingId::Button_ShrKuhZ, 8);
    RaiseFontSize(s, SettingId::ButtonShrTipBl, 10);
    RaiseFontSize(s, SettingId::ButtonShrNamBl, 10);
    RaiseFontSize(s, SettingId::ButtonShrZakaz, 8);
    // A total-line font too small to read takes the order table's size; a deliberately smaller
    // total line (8 and up) stays as chosen.
    if (TFon itogo = s.font(SettingId::ButtonShrItogo); itogo.Si < 8) {
        // ButtonShrZakaz has already been raised to at least 8 above, so the size copied here is
        // readable too: stored sizes of 5 for the total and 6 for the order table both end as 8.
        // Moving this before that correction would copy the 6.
        itogo.Si = s.font(SettingId::ButtonShrZakaz).Si;
        s.setFont(SettingId::ButtonShrItogo, itogo);
    }
    if (!s.flag(SettingId::CheckBox_PanelUprvl))
        s.setInteger(SettingId::Value_ToolBarRolled, 0);
    if (!s.flag(SettingId::CheckBox_IspSensor))
        s.setFlag(SettingId::CheckBox_Kursor, true);
    if (s.integer(SettingId::Value_MainLeft) > 1200)
        s.setInteger(SettingId::Value_MainLeft, 0);
    if (s.integer(SettingId::Value_MainTop) > 800)
        s.setInteger(SettingId::Value_MainTop, 0);
    // The loop below indexes kQuickDishCount lines, so the list must be filled up first. Only the
    // ids are set here; in file mode CloseLoad fills in the rest once the dishes are loaded.
    TopUpQuickDishes(st.quickDishes);
    for (int i = 0; i < kQuickDishCount; ++i)
        st.quickDishes[static_cast<std::size_t>(i)].ID = static_cast<std::int32_t>(s.integer(kQuickKeys[i]));
    // A stored 0 counts as no colour chosen, so 0 does not survive a load.
    if (s.integer(SettingId::ColorButton_IPrimPodano) == 0)
        s.setInteger(SettingId::ColorButton_IPrimPodano, 16776960);
    const QSize screen = hooks.screenSize;
    // Without a valid screen size there is nothing to measure against, and the stored keyboard
    // window is left as it is.
    if (screen.isValid()) {
        // At least 100 pixels must remain between this position and the screen edge: on a screen
        // 1080 high, 980 is kept and 981 goes back to 0.
        const auto top = s.integer(SettingId::Value_KlavTop);
        if (top > screen.height() - 100 || top < 0)
            s.setInteger(SettingId::Value_KlavTop, 0);
        const auto left = s.integer(SettingId::Value_KlavLeft);
        if (left > screen.width() - 100 || left < 0)
            s.setInteger(SettingId::Value_KlavLeft, 0);
        // A height outside the range takes the minimum, not the nearest bound: on a screen 1080
        // high, 1200 becomes 350 and not 1080. The width below works the same way with 700.
        const auto height = s.integer(SettingId::Value_KlavHeight);
        if (height < 350 || height > screen.height())
            s.setInteger(SettingId::Value_KlavHeight, 350);
        const auto width = s.integer(SettingId::Value_KlavWidth);
        if (width < 700 || width > screen.width())
            s.setInteger(SettingId::Value_KlavWidth, 700);
    }
    // The kitchen-display role flags are views of the stored bits.
    const auto roles = s.integer(SettingId::KitchenRoles);
    // Each flag is set or cleared, so whatever the file held in the flags themselves is replaced
    // by the bits.
    for (int bit = 0; bit < 4; ++bit)
        s.setFlag(kRoleFlags[bit], (roles >> bit) & 1);
    // Highest table number: the hall has tables 0..300.
    s.setInteger(SettingId::Value_KolStolMax,
                 std::clamp<std::int64_t>(s.integer(SettingId::Value_KolStolMax), 0, kTableCount - 1));
    NormalizeProtections(s);
}

// Copies just the stored part of each table; other members, such as ID_OB, keep their values. With
// fewer stored tables than kTableCount the remaining ones are untouched, and surplus ones are
// ignored.
void TakeTables(Hall& hall, const std::vector<StoredTable>& tables)
{
    const std::size_t n = std::min<std::size_t>(tables.size(), kTableCount);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& t = tables[i];
        auto& k = hall[i];
        k.NameStol = t.NameStol;
        k.Left = t.Left;
        k.Top = t.Top;
        k.Width = t.Width;
        k.Height = t.Height;
        k.Color = t.Color;
        k.Naim_OB = t.Naim_OB;
        k.Skidka = t.Skidka;
    }
}

// Load rules of the list section.
void TakeLists(SettingsState& st, const SettingsIo& io, ReferenceData&& refs)
{
    // Reads settings already in force, so the settings block must have been taken and corrected
    // before the lists.
    const bool stopList = StopListByCount(st.settings);
    for (auto& tip : refs.AListTip)
        for (auto& b : tip.Bludi) {
            if (b.PostSkid > 100)
                b.PostSkid = 100;
            if (!PhotoExists(io, b.Foto))
                b.Foto.clear();
            // This only takes a dish out of use: a count of 0 clears Blud_Isp, while a count of 5
            // leaves the flag as the file has it. Dishes marked Beskon are not subject to the
            // count.
            if (stopList && b.KolSL <= 0 && !b.Beskon)
                b.Blud_Isp = false;
        }
    for (auto& o : refs.AListOB)
        o.Izm = false;
    // Lookups by id must find exactly one record: a file from before ids were given at creation
    // may hold several records with id 0.
    if (!io.serverMode())
        refs.GiveLocalIds();
    for (auto& k : refs.AListKuh) {
        if (!PhotoExists(io, k.FilChk))
            k.FilChk.clear();
        // Whatever the file holds in these two members is dropped.
        k.IDbd = 0;
        k.Izm = false;
    }
    for (auto& l : refs.DiscountLevels)
        l.Izm = false;
    for (auto& k : refs.AListKlSkid) {
        if (!PhotoExists(io, k.Foto))
            k.Foto.clear();
        k.Izm = false;
    }
    std::erase_if(refs.AListPrimUdalBl, [](const AListPrimUdalBl& p) { return p.Prim.isEmpty(); });
    // An entry is useless without its name or its Flag picture and goes altogether; a missing Chek
    // picture only empties that field in the loop below.
    std::erase_if(refs.AListMYzik, [&](const AListMYzik& m) {
        return m.Name.isEmpty() || !PhotoExists(io, m.Flag);
    });
    for (auto& m : refs.AListMYzik) {
        if (!PhotoExists(io, m.Chek))
            m.Chek.clear();
        m.IDbd = 0;
        m.Izm = false;
    }
    // lastDish sits inside the reference data but must outlive the replacement, so it is set aside
    // and put back. The next local id is computed after the move because it has to come from the
    // new lists.
    const LastDishValues last = st.refs.lastDish;
    st.refs = std::move(refs);
    st.refs.lastDish = last;
    st.refs.nextLocalDishId = st.refs.ComputeNextLocalDishId();
}

// Closing steps: run whenever the file was decompressed, whatever its version.
void CloseLoad(SettingsState& st, const SettingsIo& io, const SettingsFileHooks& hooks)
{
    Settings& s = st.settings;
    // Puts the counter one below the start value: a start of 500 gives 499. It has to precede the
    // bounds check, which then sees the final number.
    if (s.flag(SettingId::Check_NNomChetaB))
        s.setInteger(SettingId::SpinEdit_NomCheta, s.integer(SettingId::SpinEdit_NNomCheta) - 1);
    // Values from 0 to 999999 are kept. LoadSettings exempts the counter from the general range
    // clamp so that this check decides.
    const auto bill = s.integer(SettingId::SpinEdit_NomCheta);
    if (bill < 0)
        s.setInteger(SettingId::SpinEdit_NomCheta, 1);
    else if (bill > 999999)
        s.setInteger(SettingId::SpinEdit_NomCheta, 0);
    // The hook gets the plain setting, not the milliseconds ApplySettings works out from it and
    // the table count.
    if (hooks.setSyncInterval)
        hooks.setSyncInterval(static_cast<int>(s.integer(SettingId::SpinEdit_AvtoObovKI)));
    const bool fileMode = !io.serverMode();
    TopUpQuickDishes(st.quickDishes);
    if (fileMode)
        for (auto& line : st.quickDishes) {
            // Ids of 0 or less mean a key without a dish, and such lines are left alone.
            if (line.ID <= 0)
                continue;
            // The line is rebuilt from the loaded dish, so it follows the current lists; a key
            // whose dish no longer exists is emptied instead of keeping stale data.
            if (const AListBl* dish = st.refs.FindDish(line.ID))
                LineFromDish(line, *dish);
            else
                ClearOrderLine(line);
        }
    // Choice 1 works from the discount levels, so it falls back to 0 when there are none. The
    // lists must be in place by now, or it would be reset on every load.
    if (s.integer(SettingId::RadioBox_SkidDK) == 1 && st.refs.DiscountLevels.empty())
        s.setInteger(SettingId::RadioBox_SkidDK, 0);
    if (fileMode)
        s.setFlag(SettingId::CheckBox_FotoBD, false);
    if (!s.flag(SettingId::CheckBox_IspDK))
        s.setFlag(SettingId::CheckBox_PetDanDK, false);
    if (fileMode && hooks.pruneLog)
        hooks.pruneLog();
    // Counterpart of the pause in LoadSettings' content callback. Each path on which that callback
    // ran must end here, or synchronisation would stay paused.
    if (hooks.resumeSync)
        hooks.resumeSync();
}

// The ground state for a missing or unusable file. lastDish is carried over here as well, for the
// same reason as in TakeLists.
void StartFromDefaults(SettingsState& st)
{
    st.settings.ResetToDefaults();
    ResetHall(st.hall);
    const LastDishValues last = st.refs.lastDish;
    st.refs = ReferenceData{};
    st.refs.lastDish = last;
    st.quickDishes.clear();
    TopUpQuickDishes(st.quickDishes);
}


}  // namespace

// Returns false, after a notice, when the file could not be written; settingsDirty then keeps its
// value. The adjustments made to `st` before the write, such as new ids and cleared table layouts,
// are not undone.
bool SaveSettings(SettingsState& st, const SettingsIo& io, bool logEntry, const SettingsFileHooks& hooks)
{
    if (hooks.pauseSync)
        hooks.pauseSync();
    // A guard object, so that synchronisation resumes on both returns and also when something in
    // between throws.
    struct Resume {
        const SettingsFileHooks& h;
        ~Resume() { if (h.resumeSync) h.resumeSync(); }
    } resume{hooks};

    Settings& s = st.settings;
    // Must come before the content is built, or the file would get the previous window layout.
    if (hooks.takeWindowLayout)
        hooks.takeWindowLayout(s);
    const bool fileMode = !io.serverMode();
    s.setInteger(SettingId::Value_KolStolMax,
                 std::clamp<std::int64_t>(s.integer(SettingId::Value_KolStolMax), 0, kTableCount - 1));

    // The quick keys are bound to the dishes of their lines.
    TopUpQuickDishes(st.quickDishes);
    // The reverse of the load: here the line decides and the key setting follows it.
    for (int i = 0; i < kQuickDishCount; ++i)
        s.setInteger(kQuickKeys[i], st.quickDishes[static_cast<std::size_t>(i)].ID);

    // Tables beyond the table count lose their layout.
    const auto tableCount = s.integer(SettingId::SpinEdit_KolStolik);
    // Table 0 is extra to the count: with a count of 10, tables 0 to 10 keep their layout and 11
    // to 300 are reset. Color is not reset.
    for (int i = 0; i < kTableCount; ++i)
        if (i > tableCount) {
            auto& k = st.hall[static_cast<std::size_t>(i)];
            k.NameStol.clear();
            k.Left = 0;
            k.Top = 0;
            k.Width = 50;
            k.Height = 50;
            k.Skidka = 0;
            k.ID_OB = 0;
            k.Naim_OB.clear();
        }
    std::vector<StoredTable> tables(kTableCount);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto& k = st.hall[i];
        tables[i] = StoredTable{k.NameStol, k.Left, k.Top, k.Width, k.Height, k.Color, k.Naim_OB, k.Skidka};
    }

    // Dishes still without an id take their local ids now (in local-file mode a dish has its id
    // from its creation; the dishes added since the last save are logged as new).
    st.refs.nextLocalDishId = std::max(st.refs.nextLocalDishId, st.refs.ComputeNextLocalDishId());
    const bool logStopList = s.flag(SettingId::CheckBox_VestiLog) && StopListByCount(s);
    // Taking the list and leaving it empty ensures that a dish is reported as added in one save
    // only. This happens even when logging is off.
    const std::vector<std::int32_t> added = std::exchange(st.refs.newLocalDishIds, {});
    for (auto& tip : st.refs.AListTip)
        for (auto& dish : tip.Bludi) {
            if (logStopList && !dish.Beskon && hooks.writeLog) {
                // The count is logged without its fraction: 3.9 appears as 3.
                const QStringList details{QString::number(dish.ID), dish.Naim_Bl,
                                          QString::number(static_cast<long long>(std::trunc(dish.KolSL)))};
                // New means either still without an id or handed one since the last save. A dish
                // that is both new and changed gets both entries.
                if (dish.ID < 1 || std::find(added.begin(), added.end(), dish.ID) != added.end())
                    hooks.writeLog(14, details);
                if (dish.Blud_Izm)
                    hooks.writeLog(15, details);
            }
            // Comes after the logging, which still needs to see the missing id and the change
            // mark. In server mode neither is touched here.
            if (fileMode && dish.ID < 1)
                dish.ID = st.refs.TakeLocalDishId();
            if (fileMode)
                dish.Blud_Izm = false;
        }

    // Built only now, so that the file contains the ids just given out.
    const QByteArray content = BuildSettingsContent(s, tables, st.refs, SettingsFileReserved::ForSave(s));
    // Copies the two texts back from the tables passed to the builder, so that the hall and the
    // file agree should building have altered them.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        st.hall[i].NameStol = tables[i].NameStol;
        st.hall[i].Naim_OB = tables[i].Naim_OB;
    }

    // Content the codec does not shrink is stored as literals: never a reason to lose a save.
    const QByteArray packed = bin::PackAnySize(content);
    if (!WriteFileSafely(io.folder + QString::fromLatin1(kSettingsFileName), packed, SafeWriteOptions{true})) {
        io.prompter.ShowNotice(Tx(kTextSaveFailed), true);
        return false;
    }
    // Cleared only after a successful write, so a failed save does not pass for a finished one.
    st.settingsDirty = false;
    if (logEntry && hooks.writeLog)
        hooks.writeLog(19, {});
    return true;
}

// Ends in one of three ways: no file (defaults are created and saved), a file moved aside
// (defaults without a save), or a good file that is taken over. `parsed` tells how far the reading
// got: it is empty as long as nothing was decompressed.
SettingsLoadResult LoadSettings(SettingsState& st, const SettingsIo& io, const SettingsFileHooks& hooks)
{
    // The whole file is checked before anything is taken, so a damaged file changes nothing.
    std::optional<SettingsFileContent> parsed;
    const CompressedRead read = ReadCompressedFile(
        io.folder + QString::fromLatin1(kSettingsFileName), FileContext{io.folder, io.clock},
        [&](QByteArrayView content) {
            // Paused only once there is content to take; a file that is missing or cannot be
            // decompressed leaves synchronisation running.
            if (hooks.pauseSync)
                hooks.pauseSync();
            parsed = SettingsFileContent{};  // decompressed: the closing steps run, whatever follows
            // If parsing throws, this assignment does not take place and the empty content from
            // the line above remains, which still marks the file as decompressed.
            parsed = ParseSettingsContent(content);
            return parsed->versionOk;
        },
        /*emptyIsMissing=*/true);

    if (read.status == LoadStatus::Missing) {
        // A fresh installation has no file yet: no notice in its first two days.
        const DateTime now = io.clock.LocalNow();
        // Times count in days: a program file three days old brings the notice, one from yesterday
        // does not. An unknown file time (0) brings it too.
        if (hooks.programFileTime == 0 || hooks.programFileTime + 2 < now)
            io.prompter.ShowNotice(Tx(kTextCannotOpenDataFile), true);
        StartFromDefaults(st);
        st.settings.setInteger(SettingId::Value_MainLeft, 50);
        st.settings.setInteger(SettingId::Value_MainTop, 50);
        st.settings.setInteger(SettingId::Value_MainHeight, 670);
        st.settings.setInteger(SettingId::Value_MainWidth, 800);
        st.settings.setInteger(SettingId::Value_Skin, 28);
        // Saved at once without a log entry, so the next start finds a file. The closing steps are
        // not run on this path, and SaveSettings reports a failed write itself.
        SaveSettings(st, io, false, hooks);
        return SettingsLoadResult::CreatedDefaults;
    }
    if (read.status == LoadStatus::MovedAside) {
        // An existing file that cannot be used is never overwritten: the user is told where it went.
        QString text = Tx(kTextCannotOpenDataFile);
        if (!read.movedTo.isEmpty())
            text += QLatin1Char('\n') + QDir::toNativeSeparators(read.movedTo);
        io.prompter.ShowNotice(text, true);
        StartFromDefaults(st);
        // Nothing was decompressed, so synchronisation was not paused and there is nothing to
        // close.
        if (!parsed)
            return SettingsLoadResult::Rejected;
        CloseLoad(st, io, hooks);
        return parsed->versionOk ? SettingsLoadResult::Rejected : SettingsLoadResult::OtherVersion;
    }

    st.settings = std::move(parsed->settings);
    // The file may come from anywhere: a value outside its range (50,000 tables) must not reach
    // the window. The bill counter and its start value keep their own bounds (closing steps):
    // 0 is the counter after a day close.
    {
        Settings& s = st.settings;
        const auto bill = s.integer(SettingId::SpinEdit_NomCheta);
        const auto billStart = s.integer(SettingId::SpinEdit_NNomCheta);
        s.ClampToRanges();
        s.setInteger(SettingId::SpinEdit_NomCheta, bill);
        s.setInteger(SettingId::SpinEdit_NNomCheta, billStart);
    }
    TakeTables(st.hall, parsed->tables);
    // Runs on clamped values and before the window hook and the lists, which both rely on the
    // corrected settings.
    CorrectSettings(st, hooks);
    if (hooks.applyWindowLayout)
        hooks.applyWindowLayout(st.settings);

    // Server mode: the reference data come from the database when the establishment is there.
    bool fromDatabase = false;
    // Without the hook, or when the establishment is not found, the lists stored in the file are
    // used even in server mode.
    if (io.serverMode() && hooks.connectAndFindEstablishment)
        fromDatabase = hooks.connectAndFindEstablishment();
    if (!fromDatabase)
        TakeLists(st, io, std::move(parsed->refs));

    // Comes last because quick keys and the discount choice are checked against the lists,
    // whichever source they came from.
    CloseLoad(st, io, hooks);
    return SettingsLoadResult::Loaded;
}

}  // namespace tavlo
