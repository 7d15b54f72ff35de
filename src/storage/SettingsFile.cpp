/*
 * Turns the workstation's settings, hall tables and reference lists into one compressed binary
 * file and back. One table of fields, kBlock, drives both directions: BuildSettingsContent and
 * ParseSettingsContent walk it in the same order, then handle the lists through one shared record
 * description. SaveSettings first brings the live Workstation into a storable state, then builds,
 * packs and writes the file. LoadSettings unpacks and parses into a separate object, and only
 * after that succeeds moves the parts into the Workstation, settings first, because the later
 * correction steps read them. Files that cannot be used are set aside and replaced by defaults in
 * memory. Window, log, database and background sync work is reached through optional hooks, with
 * sync paused while data is being exchanged.
 */
#include "storage/SettingsFile.h"

#include "storage/RecordVisitors.h"
#include "storage/SettingsRecords.h"

#include "app/Workstation.h"
#include "i18n/Texts.h"
#include "storage/SafeFile.h"
#include "storage/SettingsApply.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tavlo {

namespace {

using bin::FileFormatError;
using bin::Reader;
using bin::Writer;

// ---- The settings block -------------------------------------------------------------------------

enum class F : std::uint8_t { Byte, I16, I32, F64, Text, Font, Reserved, Tables };

// One step of the file layout. The fields carry no tags or names in the file, so a field's place
// in kBlock is its only identity: inserting, removing or reordering an entry, or changing its
// kind, shifts how the rest of the file is read. For F::Text entries `arg` limits the length when
// writing; the reader takes whatever length the file gives.
struct BlockField {
    F kind;
    SettingId id;    // Count_ for fields that are not settings
    int arg;         // text limit, or the field's number for reserved fields and the table records
};

// Every field of the settings block in file order. Runs of values (kitchen column widths, list
// view columns, quick keys, officials) are one entry per value.
const BlockField kBlock[] = {
    {F::Byte, SettingId::RadioBox_Seti, 0},
    {F::Text, SettingId::Edit_IPServer, 29},
    {F::I32, SettingId::SpinEdit_Portt, 0},
    {F::Text, SettingId::Edit_FileBD, 299},
    {F::I32, SettingId::Value_IDZav, 0},
    {F::Byte, SettingId::CheckBox_AvtoDobav, 0},
    {F::I16, SettingId::SpinEdit_MVremZaderzh, 0},
    {F::Byte, SettingId::CheckBox_AvtoObovK, 0},
    {F::I16, SettingId::SpinEdit_AvtoObovKI, 0},
    {F::Byte, SettingId::CheckBox_BorderIcon, 0},
    {F::Byte, SettingId::CheckBox_RabM, 0},
    {F::Byte, SettingId::RadioBox_RabM, 0},
    {F::F64, SettingId::TimeEdit_NachRab, 0},
    {F::F64, SettingId::TimeEdit_KonRab, 0},
    {F::Byte, SettingId::CheckBox_AvtoShir, 0},
    {F::Byte, SettingId::CheckBox_PokPolosuK, 0},
    {F::I16, SettingId::Value_ShirPanK, 0},
    {F::I16, SettingId::Value_ShirKolK1, 0},
    {F::I16, SettingId::Value_ShirKolK2, 0},
    {F::I16, SettingId::Value_ShirKolK3, 0},
    {F::I16, SettingId::Value_ShirKolK4, 0},
    {F::I16, SettingId::Value_ShirKolK5, 0},
    {F::I16, SettingId::Value_ShirKolK6, 0},
    {F::I16, SettingId::Value_ShirKolK7, 0},
    {F::Byte, SettingId::SpinEdit_KolRad, 0},
    {F::Byte, SettingId::CheckBox_SoobKyh, 0},
    {F::Byte, SettingId::CheckBox_SoobZal, 0},
    {F::Byte, SettingId::RadioBox_PoluSoob, 0},
    {F::Font, SettingId::Button_ShrKuh, 0},
    {F::Font, SettingId::Button_ShrKuhZ, 0},
    {F::Byte, SettingId::CheckBox_OtmKuh, 0},
    {F::Byte, SettingId::CheckBox_OcheredKuh, 0},
    {F::Byte, SettingId::CheckBox_CvetStol, 0},
    {F::Byte, SettingId::RadioBox_StolHV, 0},
    {F::Byte, SettingId::CheckBox_IschZakBl, 0},
    {F::Byte, SettingId::CheckBox_KolonIzm, 0},
    {F::Byte, SettingId::CheckBox_KolonPorc, 0},
    {F::Byte, SettingId::CheckBox_PorcEdIzm, 0},
    {F::Byte, SettingId::RadioBox_KolonPorc, 0},
    {F::Byte, SettingId::CheckBox_ZakrZak, 0},
    {F::Byte, SettingId::CheckBox_ZakrZakSoob, 0},
    {F::Byte, SettingId::CheckBox_PokTimSozd, 0},
    {F::Byte, SettingId::CheckBox_PokZaved, 0},
    {F::Byte, SettingId::CheckBox_SdvZak, 0},
    {F::Byte, SettingId::CheckBox_DvigZak, 0},
    {F::Byte, SettingId::CheckBox_IzmRazmZak, 0},
    {F::Byte, SettingId::CheckBox_ZvukKuh, 0},
    {F::Text, SettingId::Edit_FZvukKuh, 299},
    {F::Text, SettingId::Edit_FZvukKuh2, 299},
    {F::Text, SettingId::Edit_FZvukKuh3, 299},
    {F::Text, SettingId::Edit_FZvukKuh4, 299},
    {F::Text, SettingId::Edit_Name_Zavd, 149},
    {F::Text, SettingId::Edit_INN_Zavd, 149},
    {F::Text, SettingId::Edit_Adr_Zavd, 149},
    {F::I32, SettingId::SpinEdit_KolStolik, 0},
    {F::Byte, SettingId::IspolZvuk, 0},
    {F::Byte, SettingId::PokazHint, 0},
    {F::Byte, SettingId::Pok_Predupr, 0},
    {F::Byte, SettingId::GroupBox_Okrug, 0},
    {F::Text, SettingId::Button_PrinterOb, 299},
    {F::Text, SettingId::Button_PrinterK, 299},
    {F::Text, SettingId::Button_PrinterB, 299},
    {F::Text, SettingId::Button_PrinterOf, 299},
    {F::Text, SettingId::Button_PrinterKs, 299},
    {F::Text, SettingId::Button_PrinterOb2, 299},
    {F::Text, SettingId::Button_PrinterK2, 299},
    {F::Text, SettingId::Button_PrinterB2, 299},
    {F::Text, SettingId::Button_PrinterOf2, 299},
    {F::Text, SettingId::Button_PrinterKs2, 299},
    {F::Byte, SettingId::CheckBox_Klient, 0},
    {F::Byte, SettingId::SpinEdit_Klient, 0},
    {F::Byte, SettingId::CheckBox_IspCvOf, 0},
    {F::Byte, SettingId::CheckBox_IspCvOfPar, 0},
    {F::Byte, SettingId::CheckBox_ParolA, 0},
    {F::Byte, SettingId::CheckBox_ParolZakaz, 0},
    {F::Byte, SettingId::CheckBox_ParolOpZak, 0},
    {F::Byte, SettingId::CheckBox_PecPSZ, 0},
    {F::Byte, SettingId::CheckBox_HranKas, 0},
    {F::Byte, SettingId::CheckBox_ParolPetChek, 0},
    {F::Byte, SettingId::CheckBox_IstorZakz, 0},
    {F::I32, SettingId::SpinEdit_IstorZakz, 0},
    {F::Text, SettingId::EditF_Kl, 299},
    {F::Text, SettingId::EditF_Ost, 299},
    {F::Byte, SettingId::CheckBox_ParolUstPrim, 0},
    {F::Byte, SettingId::RadioBox_KolKlik, 0},
    {F::Byte, SettingId::CheckBox_VidItogSum, 0},
    {F::Byte, SettingId::KitchenRoles, 0},
    {F::Byte, SettingId::CheckBox_ObnovDan, 0},
    {F::Byte, SettingId::CheckBox_NadbObsluz, 0},
    {F::F64, SettingId::SpinEdit_NadbObsluz, 0},
    {F::Byte, SettingId::RadioBox_Nadb, 0},
    {F::I32, SettingId::Value_WidthCheckListBox1, 0},
    {F::I32, SettingId::Value_WidthListBox2, 0},
    {F::Byte, SettingId::CheckBox_VnUdBlChek, 0},
    {F::Byte, SettingId::CheckBox_ZaprZDpOZ, 0},
    {F::Byte, SettingId::Panel_SpisKuh, 0},
    {F::Byte, SettingId::CheckBox_IspCvKuh, 0},
    {F::Byte, SettingId::CheckBox_IspCvKuhPar, 0},
    {F::Reserved, SettingId::Count_, 93},
    {F::Byte, SettingId::CheckBox_CvtNulBl, 0},
    {F::I32, SettingId::ColorButton_CvtNulBlC, 0},
    {F::Byte, SettingId::CheckBox_IspStopList, 0},
    {F::Byte, SettingId::CheckBox_NulOtklBl, 0},
    {F::Byte, SettingId::CheckBox_VUchetUdal, 0},
    {F::Byte, SettingId::CheckBox_VUchetUdalK, 0},
    {F::Byte, SettingId::CheckBox_VUchetUdalB, 0},
    {F::Byte, SettingId::CheckBox_VUchetUdalO, 0},
    {F::Byte, SettingId::CheckBox_VUchetUdalKs, 0},
    {F::Byte, SettingId::CheckBox_VUchetUdalPS, 0},
    {F::Byte, SettingId::CheckBox_IspDK, 0},
    {F::Byte, SettingId::CheckBox_AutEntrDK, 0},
    {F::Byte, SettingId::CheckBox_PokDanDK, 0},
    {F::Byte, SettingId::CheckBox_ZakrDanDK, 0},
    {F::Byte, SettingId::SpinEdit_ZakrDanSekDK, 0},
    {F::Byte, SettingId::RadioBox_SkidDK, 0},
    {F::Byte, SettingId::CheckBox_SbosAutoNarDK, 0},
    {F::Byte, SettingId::RadioBox_SbosNarDK, 0},
    {F::F64, SettingId::Value_CardResetDate, 0},
    {F::Byte, SettingId::CheckBox_IspPaswPK, 0},
    {F::Byte, SettingId::CheckBox_FotoBD, 0},
    {F::Byte, SettingId::CheckBox_EdinBDDK, 0},
    {F::Byte, SettingId::CheckBox_PetDanDK, 0},
    {F::Byte, SettingId::CheckBox_ZaprVdDK, 0},
    {F::Byte, SettingId::CheckBox_ParolZakProg, 0},
    {F::Byte, SettingId::CheckBox_ParolZakDen, 0},
    {F::Byte, SettingId::CheckBox_ParolUdalBl, 0},
    {F::Byte, SettingId::CheckBox_ParolSkidkObsl, 0},
    {F::Text, SettingId::Password_ParolZakaz, 29},
    {F::Text, SettingId::Password_ParolUdalBl, 29},
    {F::Text, SettingId::Password_ParolSkidkObsl, 29},
    {F::Text, SettingId::Password_ParolUstPrim, 29},
    {F::Text, SettingId::Password_ParolOpZak, 29},
    {F::Text, SettingId::Password_ParolZakProg, 29},
    {F::Text, SettingId::Password_ParolZakDen, 29},
    {F::Byte, SettingId::CheckBox_ChekOplatZal, 0},
    {F::Byte, SettingId::CheckBox_PanelUprvl, 0},
    {F::Byte, SettingId::Value_ToolBarRolled, 0},
    {F::Font, SettingId::ButtonShrTipBl, 0},
    {F::Font, SettingId::ButtonShrNamBl, 0},
    {F::Font, SettingId::ButtonShrZakaz, 0},
    {F::Font, SettingId::ButtonShrItogo, 0},
    {F::Byte, SettingId::CheckBox_IspSensor, 0},
    {F::Byte, SettingId::CheckBox_Kursor, 0},
    {F::Byte, SettingId::CheckBox_IspGridLine, 0},
    {F::I32, SettingId::Value_HeightPanel_StolBO, 0},
    {F::Byte, SettingId::SpinEdit_ProzKl, 0},
    {F::Byte, SettingId::CheckBox_IPrim, 0},
    {F::I32, SettingId::ColorButton_IPrimIP, 0},
    {F::I32, SettingId::ColorButton_IPrimIV, 0},
    {F::Byte, SettingId::CheckBox_BPrimK, 0},
    {F::I32, SettingId::ColorButton_IPrimKP, 0},
    {F::I32, SettingId::ColorButton_IPrimKV, 0},
    {F::I32, SettingId::ColorButton_IzmenK, 0},
    {F::Byte, SettingId::RadioBox_ZakRZak, 0},
    {F::I32, SettingId::ColorButton_IPrimGotov, 0},
    {F::Text, SettingId::Password_ParolPetChek, 29},
    {F::Byte, SettingId::Panel_IspDanBO, 0},
    {F::Byte, SettingId::OfficeComboBox_lang, 0},
    {F::Text, SettingId::Edit_lang, 299},
    {F::Byte, SettingId::CheckBox_PokPriv, 0},
    {F::Byte, SettingId::Value_Rezhim, 0},
    {F::I32, SettingId::Value_ListView1Col0, 0},
    {F::I32, SettingId::Value_ListView1Col1, 0},
    {F::I32, SettingId::Value_ListView1Col2, 0},
    {F::I32, SettingId::Value_ListView1Col3, 0},
    {F::I32, SettingId::Value_ListView1Col4, 0},
    {F::I32, SettingId::Value_ListView1Col5, 0},
    {F::I32, SettingId::Value_ListView1Col6, 0},
    {F::I32, SettingId::Value_ListView3Col0, 0},
    {F::I32, SettingId::Value_ListView3Col1, 0},
    {F::I32, SettingId::Value_ListView3Col2, 0},
    {F::I32, SettingId::Value_ListView3Col3, 0},
    {F::I32, SettingId::Value_ListView3Col4, 0},
    {F::I32, SettingId::Value_ListView3Col5, 0},
    {F::I32, SettingId::Value_ListView3Col6, 0},
    {F::I32, SettingId::Value_ListView3Col7, 0},
    {F::I32, SettingId::Value_ListView_DKCol0, 0},
    {F::I32, SettingId::Value_ListView_DKCol1, 0},
    {F::I32, SettingId::Value_ListView_DKCol2, 0},
    {F::I32, SettingId::Value_ListView_DKCol3, 0},
    {F::I32, SettingId::Value_ListView_DKCol4, 0},
    {F::I32, SettingId::Value_ListView_DKCol5, 0},
    {F::I32, SettingId::Value_ListView_DKCol6, 0},
    {F::I32, SettingId::Value_ListView_DKCol7, 0},
    {F::I32, SettingId::Value_ListView_DKCol8, 0},
    {F::I32, SettingId::Value_ListView_DKCol9, 0},
    {F::I32, SettingId::Value_ListView_DKCol10, 0},
    {F::I32, SettingId::Value_ListView_DKCol11, 0},
    {F::I32, SettingId::Value_MainLeft, 0},
    {F::I32, SettingId::Value_MainTop, 0},
    {F::I32, SettingId::Value_MainHeight, 0},
    {F::I32, SettingId::Value_MainWidth, 0},
    {F::Reserved, SettingId::Count_, 163},
    {F::I32, SettingId::Value_QuickKey1, 0},
    {F::I32, SettingId::Value_QuickKey2, 0},
    {F::I32, SettingId::Value_QuickKey3, 0},
    {F::I32, SettingId::Value_QuickKey4, 0},
    {F::I32, SettingId::Value_QuickKey5, 0},
    {F::I32, SettingId::Value_QuickKey6, 0},
    {F::I32, SettingId::Value_QuickKey7, 0},
    {F::I32, SettingId::Value_QuickKey8, 0},
    {F::I32, SettingId::Value_QuickKey9, 0},
    {F::I32, SettingId::Value_QuickKey10, 0},
    {F::I32, SettingId::Value_QuickKey11, 0},
    {F::I32, SettingId::Value_QuickKey12, 0},
    {F::Text, SettingId::Edit_NadZ, 29},
    {F::I32, SettingId::ColorButton_Neopl, 0},
    {F::I32, SettingId::ColorButton_PslPet, 0},
    {F::Byte, SettingId::CheckBox_IfAd, 0},
    {F::I32, SettingId::ColorButton_K, 0},
    {F::I32, SettingId::ColorButton_B, 0},
    {F::I32, SettingId::ColorButton_O, 0},
    {F::I32, SettingId::ColorButton_Ks, 0},
    {F::Byte, SettingId::CheckBox_IfBO, 0},
    {F::I32, SettingId::ColorButton_K2, 0},
    {F::I32, SettingId::ColorButton_B2, 0},
    {F::I32, SettingId::ColorButton_O2, 0},
    {F::I32, SettingId::ColorButton_Ks2, 0},
    {F::Text, SettingId::Edit_Name_Firm, 149},
    {F::Text, SettingId::Edit_Dolz1, 149},
    {F::Text, SettingId::Edit_FIO1, 149},
    {F::Text, SettingId::Edit_Dolz2, 149},
    {F::Text, SettingId::Edit_FIO2, 149},
    {F::Text, SettingId::Edit_Dolz3, 149},
    {F::Text, SettingId::Edit_FIO3, 149},
    {F::Byte, SettingId::Value_ReportToScreen, 0},
    {F::Byte, SettingId::CheckBox_CK, 0},
    {F::Byte, SettingId::CheckBox_CB, 0},
    {F::Byte, SettingId::CheckBox_CO, 0},
    {F::Byte, SettingId::CheckBox_CKs, 0},
    {F::Byte, SettingId::CheckBox_COb, 0},
    {F::Byte, SettingId::CheckBox_CK2, 0},
    {F::Byte, SettingId::CheckBox_CB2, 0},
    {F::Byte, SettingId::CheckBox_CO2, 0},
    {F::Byte, SettingId::CheckBox_CKs2, 0},
    {F::Byte, SettingId::CheckBox_COb2, 0},
    {F::Byte, SettingId::CheckBox_Dob_DE, 0},
    {F::Text, SettingId::Edit_Dob_DE, 29},
    {F::Byte, SettingId::CheckBox_PoslNadpB, 0},
    {F::Text, SettingId::Edit_PoslNadp, 99},
    {F::I32, SettingId::SpinEdit_KolCopChek, 0},
    {F::I32, SettingId::SpinEdit_NomCheta, 0},
    {F::Byte, SettingId::Check_NNomChetaB, 0},
    {F::I32, SettingId::SpinEdit_NNomCheta, 0},
    {F::I32, SettingId::Value_Skin, 0},
    {F::Byte, SettingId::CheckBox_IspFotoBl, 0},
    {F::Byte, SettingId::CheckBox_ObnovDanBO, 0},
    {F::Byte, SettingId::RadioBox_PorcOtr, 0},
    {F::Byte, SettingId::CheckBox_ParolN, 0},
    {F::Byte, SettingId::CheckBox_ParolZ, 0},
    {F::Byte, SettingId::CheckBox_NadbObslu_NV, 0},
    {F::I32, SettingId::FontComboBox_ShriftOtch, 0},
    {F::Text, SettingId::PasEdit_ParolA, 29},
    {F::Text, SettingId::PasEdit_ParolN, 29},
    {F::Text, SettingId::PasEdit_ParolZ, 29},
    {F::Byte, SettingId::CheckBox_IspFotoBl_Naim, 0},
    {F::Text, SettingId::Edit_FotoPriv, 299},
    {F::Byte, SettingId::CheckBox_MinProdOtklBl, 0},
    {F::Byte, SettingId::RadioBox_StopList, 0},
    {F::Byte, SettingId::CheckBox_VestiLog, 0},
    {F::Byte, SettingId::CheckBox_LogSvoi, 0},
    {F::Text, SettingId::Value_OtchPrinter, 299},
    {F::Byte, SettingId::CheckBox_OtprOtchMail, 0},
    {F::Text, SettingId::Edit_OtchMail, 99},
    {F::I32, SettingId::SpinEdit_VestiLogD, 0},
    {F::Byte, SettingId::CheckRadio_DatPoslProfIsp, 0},
    {F::Byte, SettingId::Check_IspFontUmolt, 0},
    {F::Byte, SettingId::CheckBox_ZaprZakPustKas, 0},
    {F::Byte, SettingId::CheckBox_NeOchRab, 0},
    {F::Byte, SettingId::CheckBox_IzmNadbObsluz, 0},
    {F::Byte, SettingId::CheckBox_AutoSohrTipBl, 0},
    {F::Byte, SettingId::CheckBox_ChekUdlBl, 0},
    {F::Byte, SettingId::CheckBox_UbrKnOpl, 0},
    {F::Byte, SettingId::CheckBox_AutVihStols, 0},
    {F::Byte, SettingId::CheckBox_ZapOBStol, 0},
    {F::I32, SettingId::SpinEdit_AutVihStolsI, 0},
    {F::Byte, SettingId::CheckBox_ZaprRabProg, 0},
    {F::Byte, SettingId::Check_IspFontUmoltK, 0},
    {F::Byte, SettingId::CheckBox_ZaprKasZakz, 0},
    {F::Byte, SettingId::CheckBox_VihPechChek, 0},
    {F::I32, SettingId::SpinEdit_PausMChek, 0},
    {F::Byte, SettingId::CheckBox_IspEdinMenu, 0},
    {F::Byte, SettingId::CheckBox_IspSposOpl, 0},
    {F::Byte, SettingId::CheckBox_IspDostavka, 0},
    {F::I32, SettingId::ColorButton_Dostavka, 0},
    {F::Byte, SettingId::CheckBox_IspBronStol, 0},
    {F::I32, SettingId::SpinEdit_PredBron, 0},
    {F::I32, SettingId::ColorButton_CvBron, 0},
    {F::Byte, SettingId::CheckBox_ParolBron, 0},
    {F::Text, SettingId::Password_ParolBron, 29},
    {F::Text, SettingId::Value_MailNewsText, 299},
    {F::Text, SettingId::Value_MailBirthdayText, 299},
    {F::Text, SettingId::Value_MailWeekBeforeBirthdayText, 299},
    {F::Byte, SettingId::CheckRadio_NormRascht, 0},
    {F::Byte, SettingId::CheckBox_RabAntiKafe, 0},
    {F::Byte, SettingId::CheckBox_DobCenaLB, 0},
    {F::I32, SettingId::ColorButton_PslPetServis, 0},
    {F::Byte, SettingId::CheckBox_PokOtdeItogo, 0},
    {F::I32, SettingId::Value_VisItogo, 0},
    {F::Byte, SettingId::CheckBox_IspStrih, 0},
    {F::Byte, SettingId::SpinEdit_KolCfVK, 0},
    {F::Byte, SettingId::SpinEdit_CtepVes, 0},
    {F::Byte, SettingId::CheckBox_VtorPechParol, 0},
    {F::Byte, SettingId::CheckBox_SoobBuhg, 0},
    {F::Byte, SettingId::CheckBox_EkranKL, 0},
    {F::I32, SettingId::Value_KlavTop, 0},
    {F::I32, SettingId::Value_KlavLeft, 0},
    {F::I32, SettingId::Value_KlavHeight, 0},
    {F::I32, SettingId::Value_KlavWidth, 0},
    {F::Tables, SettingId::Value_KolStolMax, 264},  // highest table number N, then N + 1 records
    {F::Byte, SettingId::Panel_IspDopStol, 0},
    {F::Byte, SettingId::Check_IspFonStol, 0},
    {F::Byte, SettingId::Check_UmenRazmSriftB, 0},
    {F::Byte, SettingId::SpinEdit_UmenRazmSrift, 0},
    {F::Byte, SettingId::CheckBox_RazrIzyt_Deneg, 0},
    {F::Byte, SettingId::Check_IspFisReg, 0},
    {F::Byte, SettingId::CheckBox_GotBludSoob, 0},
    {F::Byte, SettingId::RadioBox_ZK, 0},
    {F::Byte, SettingId::CheckBox_ChekOplatKuh, 0},
    {F::Text, SettingId::EditF_ZK, 299},
    {F::Text, SettingId::EditF_Cenik, 299},
    {F::Byte, SettingId::CheckBox_NeSumBlDoZk, 0},
    {F::Byte, SettingId::CheckBox_ZaprDobOtdel, 0},
    {F::Byte, SettingId::CheckBox_IspObsluzOf, 0},
    {F::I32, SettingId::ColorButton_IPrimPodano, 0},
    {F::Text, SettingId::EditF_Dost, 299},
    {F::Byte, SettingId::CheckBox_VestiFotoLog, 0},
    {F::Byte, SettingId::RadioBox_FotoLog, 0},
    {F::Byte, SettingId::SpinEdit_FotoLogTimer, 0},
    {F::I32, SettingId::TrackEdit_FotoLogChustv, 0},
    {F::Text, SettingId::ComboBox_FotoLogKamera, 299},
    {F::Text, SettingId::Edit_FotoLogMesto, 299},
    {F::Text, SettingId::PasEdit_ParolA2, 29},
    {F::Text, SettingId::PasEdit_ParolZ2, 29},
    {F::Text, SettingId::Password_ParolZakDen2, 29},
    {F::Text, SettingId::PasEdit_ParolN2, 29},
    {F::Text, SettingId::Password_ParolZakaz2, 29},
    {F::Text, SettingId::Password_ParolUdalBl2, 29},
    {F::Text, SettingId::Password_ParolSkidkObsl2, 29},
    {F::Text, SettingId::Password_ParolUstPrim2, 29},
    {F::Text, SettingId::Password_ParolPetChek2, 29},
    {F::Text, SettingId::Password_ParolOpZak2, 29},
    {F::Text, SettingId::Password_ParolZakProg2, 29},
    {F::Byte, SettingId::CheckBox_PechFisRegKasir, 0},
    {F::Reserved, SettingId::Count_, 300},
    {F::Reserved, SettingId::Count_, 301},
    {F::Byte, SettingId::Check_PokStoli, 0},
    {F::Byte, SettingId::Check_PokStoliBO, 0},
    {F::Byte, SettingId::Panel_IspMultiYzik, 0},
    {F::I32, SettingId::Value_ReceiptLanguage, 0},
    {F::Byte, SettingId::Radio_VibFisReg, 0},
    {F::Byte, SettingId::CheckBox_DobBlKol, 0},
    {F::Byte, SettingId::Check_IspPayCARD, 0},
    {F::I32, SettingId::SpinEdit_NeSumBlDoZkI, 0},
    {F::I32, SettingId::SpinEdit_PNPort, 0},
    {F::Text, SettingId::Edit_KodVal, 3},
    {F::Text, SettingId::Edit_PNLogin, 99},
    {F::Text, SettingId::PasswordEdit_PNParol, 99},
    {F::Text, SettingId::Edit_PNEmail, 99},
    {F::Text, SettingId::Edit_PNHost, 99},
    {F::Byte, SettingId::Check_IspRFID_DK, 0},
    {F::Byte, SettingId::Check_IspRFID_BL, 0},
    {F::Byte, SettingId::Check_SkidLozNaAvans, 0},
    {F::Byte, SettingId::Check_OtprEmailIspDK, 0},
    {F::Byte, SettingId::Radio_MetdRashObs, 0},
    {F::Byte, SettingId::Check_NNomChetaZK, 0},
    {F::Byte, SettingId::Value_LastPaymentCash, 0},
    {F::Byte, SettingId::Check_IspParolMobPovar, 0},
    {F::Byte, SettingId::Check_IgnorFisReg, 0},
    {F::Text, SettingId::Password_IgnorFisReg, 29},
    {F::Text, SettingId::Password_IgnorFisReg2, 29},
    {F::Byte, SettingId::Check_RazrIgnorFisReg, 0},
    {F::Byte, SettingId::Check_TabelVrem, 0},
    {F::I32, SettingId::Spin_TabelVremI, 0},
    {F::Byte, SettingId::Check_IspDispPok, 0},
    {F::Byte, SettingId::Radio_VibDispPok, 0},
    {F::Byte, SettingId::CheckBox_ParolPerenosBl, 0},
    {F::Text, SettingId::Password_ParolPerenosBl, 29},
    {F::Text, SettingId::Password_ParolPerenosBl2, 29},
    {F::Byte, SettingId::CheckBox_ParolVozvrBl, 0},
    {F::Text, SettingId::Password_ParolVozvrBl, 29},
    {F::Text, SettingId::Password_ParolVozvrBl2, 29},
    {F::Text, SettingId::EditF_VozvraTov, 299},
    {F::Reserved, SettingId::Count_, 339},
    {F::Byte, SettingId::Check_NapomPerdZD, 0},
    {F::Reserved, SettingId::Count_, 341},
    {F::Reserved, SettingId::Count_, 342},
    {F::Reserved, SettingId::Count_, 343},
};

// Least size of one table record as WriteTables lays it out, with both names empty: 2 for
// NameStol, 4 * 4 for the position and size, 4 for the colour, 2 for Naim_OB and 1 for Skidka,
// together 25 bytes. ReadTables passes it along when it reads the count, so it must change
// together with the record's fields.
constexpr int kTableRecordMinBytes = 2 + 4 * 4 + 4 + 2 + 1;

// Writes one ordinary field in the width its kind names. Integers are narrowed by a plain cast
// without a range check, so a setting of kind Byte holding 300 would go out as 44; values have to
// fit before they come here. `s` is not const because texts and font names that are too long are
// also shortened in memory.
void WriteSetting(Writer& w, Settings& s, const BlockField& f)
{
    switch (f.kind) {
    case F::Byte:
        w.byte(static_cast<std::uint8_t>(s.integer(f.id)));
        break;
    case F::I16:
        w.i16(static_cast<std::int16_t>(s.integer(f.id)));
        break;
    case F::I32:
        w.i32(static_cast<std::int32_t>(s.integer(f.id)));
        break;
    case F::F64:
        w.f64(s.number(f.id));
        break;
    case F::Text: {
        const QString old = s.text(f.id);
        // The writer returns the text as it was stored, at most f.arg long. When that is shorter
        // than the setting, the setting takes the stored form too, so memory and file agree after
        // a save instead of differing until the next load.
        const QString written = w.text(old, f.arg);
        if (written.size() != old.size())
            s.setText(f.id, written);
        break;
    }
    case F::Font: {
        TFon font = s.font(f.id);
        // A font's name has a fixed limit of 49, not one from kBlock. The cut version goes back
        // into the settings for the same reason as a cut text; a name that fits causes no write to
        // the settings.
        if (font.Na.size() > 49) {
            font.Na = bin::CutText(font.Na, 49);
            s.setFont(f.id, font);
        }
        w.font(font);
        break;
    }
    // BuildSettingsContent sends these two kinds to WriteReserved and WriteTables, so they do
    // nothing here. The cases are listed so that the switch names every kind.
    case F::Reserved:
    case F::Tables:
        break;
    }
}

// Counterpart of WriteSetting: each case must consume exactly the bytes its twin there produced.
// Values are stored as they come, without corrections; those follow in LoadSettings. The
// description is looked up before the switch, so entries whose id is Count_ must not be passed in,
// and ParseSettingsContent routes them elsewhere.
void ReadSetting(Reader& r, Settings& s, const BlockField& f)
{
    const bool colour = Settings::Describe(f.id).kind == SettingKind::Colour;
    switch (f.kind) {
    case F::Byte:
        s.setInteger(f.id, r.byte());
        break;
    case F::I16:
        s.setInteger(f.id, r.i16());
        break;
    case F::I32: {
        const std::int32_t v = r.i32();
        // Colours use all 32 bits without a sign, yet are stored as a signed number. The bytes of
        // 0xFF000001 read as -16777215; going through uint32 gives back 4278190081, while a plain
        // widening would keep the negative value. Other settings, such as window positions, may
        // truly be negative and are widened with their sign.
        s.setInteger(f.id, colour ? std::int64_t(static_cast<std::uint32_t>(v)) : std::int64_t(v));
        break;
    }
    case F::F64:
        s.setNumber(f.id, r.f64());
        break;
    case F::Text:
        s.setText(f.id, r.text());
        break;
    case F::Font:
        s.setFont(f.id, r.font());
        break;
    case F::Reserved:
    case F::Tables:
        break;
    }
}

// Writes a field that belongs to the layout but to no setting. `number` is the entry's arg in
// kBlock, and the case labels must match those numbers and the cases of ReadReserved: an unknown
// number writes nothing, which would leave the file short by that field.
void WriteReserved(Writer& w, const SettingsFileReserved& res, int number)
{
    switch (number) {
    case 93: for (auto b : res.r93) w.byte(b); break;
    case 163: w.i32(res.r163); break;
    case 300: w.byte(res.r300); break;
    case 301: w.text(res.r301, 19); break;
    case 339: for (double d : res.r339) w.f64(d); break;
    case 341: for (auto b : res.r341) w.byte(b); break;
    case 342: for (auto v : res.r342) w.i32(v); break;
    case 343: for (const auto& t : res.r343) w.text(t, 29); break;
    default: break;
    }
}

// Consumes the reserved fields so that the reader stands at the right place for the next setting.
// The array cases read as many elements as the member has, so the sizes in SettingsFileReserved
// are part of the file layout. LoadSettings does not use the values read here, and SaveSettings
// writes fresh ones from ForSave.
void ReadReserved(Reader& r, SettingsFileReserved& res, int number)
{
    switch (number) {
    case 93: for (auto& b : res.r93) b = r.byte(); break;
    case 163: res.r163 = r.i32(); break;
    case 300: res.r300 = r.byte(); break;
    case 301: res.r301 = r.text(); break;
    case 339: for (double& d : res.r339) d = r.f64(); break;
    case 341: for (auto& b : res.r341) b = r.byte(); break;
    case 342: for (auto& v : res.r342) v = r.i32(); break;
    case 343: for (auto& t : res.r343) t = r.text(); break;
    default: break;
    }
}

// Writes the highest table number and then the records, so a Value_KolStolMax of 20 gives the
// number 20 followed by 21 records, and -1 gives -1 with no record. The lower bound of -1 keeps n
// + 1 from going below zero in the size computations.
void WriteTables(Writer& w, Settings& s, std::vector<StoredTable>& tables)
{
    // Value_KolStolMax is the highest table number; one record per number 0..N.
    const std::int64_t n = std::clamp<std::int64_t>(s.integer(SettingId::Value_KolStolMax), -1, 0x7FFFFFF);
    // A caller may pass fewer tables than the number promises; the gap is filled with default
    // records because the reader expects exactly n + 1 of them. Surplus tables at the end are
    // simply not written.
    if (tables.size() < static_cast<std::size_t>(n + 1))
        tables.resize(static_cast<std::size_t>(n + 1));
    w.i32(static_cast<std::int32_t>(n));
    for (std::int64_t i = 0; i <= n; ++i) {
        auto& t = tables[static_cast<std::size_t>(i)];
        // The strings in `tables` themselves are handed over, not copies, so a name shortened to
        // its limit is shortened there as well. SaveSettings relies on this when it copies the
        // names back into the hall.
        w.textInPlace(t.NameStol, 29);
        w.i32(t.Left);
        w.i32(t.Top);
        w.i32(t.Width);
        w.i32(t.Height);
        w.i32(static_cast<std::int32_t>(t.Color));
        w.textInPlace(t.Naim_OB, 149);
        w.byte(t.Skidka);
    }
}

// Replaces `tables` with the records of the file, in the order WriteTables wrote them. Nothing is
// limited to the size of the hall yet; TakeTables does that, so a caller that only inspects a file
// sees all of its records.
void ReadTables(Reader& r, Settings& s, std::vector<StoredTable>& tables)
{
    // The highest table number N, then one record per number 0..N.
    const std::int32_t n = r.count(kTableRecordMinBytes, true);
    // `n` is already the number of records, one more than the stored highest number, hence the -
    // 1: 21 records give 20. An empty table list gives -1, which CorrectSettings later brings into
    // the hall's range.
    s.setInteger(SettingId::Value_KolStolMax, n - 1);
    tables.clear();
    tables.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        StoredTable t;
        t.NameStol = r.text();
        t.Left = r.i32();
        t.Top = r.i32();
        t.Width = r.i32();
        t.Height = r.i32();
        t.Color = static_cast<std::uint32_t>(r.i32());
        t.Naim_OB = r.text();
        t.Skidka = r.byte();
        tables.push_back(std::move(t));
    }
}

// ---- The list section ---------------------------------------------------------------------------

void WriteLists(Writer& w, ReferenceData& d, bool ownDishNames)
{
    // The list layout is described once, in records::SettingsLists, and the visitor decides
    // whether it writes or reads. A change to the lists made there therefore reaches both
    // directions at once.
    bin::WriteVisitor v(w);
    records::SettingsLists(v, d, true, ownDishNames);
}

// Fills `d` through the same description as WriteLists. The last argument is false here, while the
// writing side chooses it by the receipt language.
void ReadLists(Reader& r, ReferenceData& d)
{
    bin::ReadVisitor v(r);
    records::SettingsLists(v, d, true, false);
}

}  // namespace

// Lists the settings that have a place in the file, in file order. Reserved entries are left out
// because they carry Count_, while Value_KolStolMax is included through its Tables entry. The list
// is built at the first call and lives until the program ends, so the returned reference may be
// kept.
const std::vector<SettingId>& StoredSettings()
{
    static const std::vector<SettingId> ids = [] {
        std::vector<SettingId> v;
        for (const auto& f : kBlock)
            if (f.id != SettingId::Count_)
                v.push_back(f.id);
        return v;
    }();
    return ids;
}

// Gives the length at which a save would cut this text, for example 3 for Edit_KodVal or 299 for
// Edit_FileBD. 0 does not mean unlimited: it means the setting is not stored as a text field, or
// not stored at all.
int StoredTextLimit(SettingId id)
{
    for (const auto& f : kBlock)
        if (f.id == id && f.kind == F::Text)
            return f.arg;
    return 0;
}

// Values for the reserved fields of a new file. Field 339 repeats the current SpinEdit_NadbObsluz
// in every element and field 343 the version text; the remaining members keep the defaults of
// SettingsFileReserved.
SettingsFileReserved SettingsFileReserved::ForSave(const Settings& s)
{
    SettingsFileReserved res;
    res.r339.fill(s.number(SettingId::SpinEdit_NadbObsluz));
    res.r343.fill(QString::fromLatin1(bin::kVersionText));
    return res;
}

// Builds the uncompressed content: header, settings block, lists, trailer, in the order
// ParseSettingsContent expects. The first three arguments are changeable since strings over their
// limit may be cut in place, so a caller that needs the originals must pass copies.
QByteArray BuildSettingsContent(Settings& settings, std::vector<StoredTable>& tables, ReferenceData& refs,
                                const SettingsFileReserved& reserved)
{
    Writer w;
    w.header();
    for (const auto& f : kBlock) {
        if (f.kind == F::Reserved)
            WriteReserved(w, reserved, f.arg);
        else if (f.kind == F::Tables)
            WriteTables(w, settings, tables);
        else
            WriteSetting(w, settings, f);
    }
    // Evaluated after the block has been written, from the same settings: a Value_ReceiptLanguage
    // above 0 turns on the ownDishNames mode of the list section, 0 and negative values turn it
    // off.
    WriteLists(w, refs, settings.integer(SettingId::Value_ReceiptLanguage) > 0);
    w.trailer();
    return w.take();
}

// Decodes content that has already been decompressed and touches no live data. A header of another
// version is reported through versionOk, with the rest of the result left at its defaults, whereas
// damaged content leaves by a FileFormatError that the caller has to catch. The settings come back
// raw: ranges, photos and quick keys have not been checked.
SettingsFileContent ParseSettingsContent(QByteArrayView content)
{
    SettingsFileContent out;
    Reader r(content);
    if (!r.header()) {
        out.versionOk = false;
        return out;
    }
    for (const auto& f : kBlock) {
        if (f.kind == F::Reserved)
            ReadReserved(r, out.reserved, f.arg);
        else if (f.kind == F::Tables)
            ReadTables(r, out.settings, out.tables);
        else
            ReadSetting(r, out.settings, f);
    }
    ReadLists(r, out.refs);
    r.trailer();
    return out;
}

// Reads a settings file without a Workstation: nothing is moved aside, corrected or applied, and
// no notice is shown. Every expected failure, including another version, becomes an empty result
// with its reason in `error`, which may be null.
std::optional<SettingsFileContent> ReadSettingsFile(const QString& path, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<SettingsFileContent> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
    const QByteArray packed = f.readAll();
    const auto content = bin::Unpack(packed);
    if (!content)
        return fail(QStringLiteral("%1 is damaged: not a complete compressed stream").arg(path));
    // Parsing signals damage by throwing; the exception is turned into the same kind of message as
    // the other failures so that callers have one way to check.
    try {
        auto parsed = ParseSettingsContent(*content);
        if (!parsed.versionOk)
            return fail(QStringLiteral("%1 is of another version").arg(path));
        return parsed;
    } catch (const FileFormatError& e) {
        return fail(QStringLiteral("%1 is damaged: %2").arg(path, QString::fromLatin1(e.what())));
    }
}

namespace {

// The stop list works by remaining amounts only when the list is switched on and its mode is 1.
// TakeLists uses this to take sold-out dishes out of use and SaveSettings to decide on log
// entries, so both follow the same rule.
bool StopListByCount(const Settings& s)
{
    return s.flag(SettingId::CheckBox_IspStopList) && s.integer(SettingId::RadioBox_StopList) == 1;
}

// The empty name is tested first because the folder path with nothing appended would name the
// photo folder itself, which may well exist and would then count as a photo.
bool PhotoExists(const Workstation& ws, const QString& name)
{
    return !name.isEmpty() && QFileInfo::exists(ws.photoFolder() + name);
}

// A valid size from the hooks wins over the real screen. Without it the primary screen is asked,
// but only if the running application is a graphical one, since QScreen data needs a
// QGuiApplication. In a console program the result is an invalid QSize, and CorrectSettings then
// skips its screen checks.
QSize ScreenSize(const SettingsFileHooks& hooks)
{
    if (hooks.screenSize.isValid())
        return hooks.screenSize;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            return screen->size();
    return {};
}

// Position i belongs to ws.quickDishes[i], in loading and in saving alike, so the order must not
// change. If kQuickDishCount grows, an id has to be added here too: missing elements would be
// zero-initialised and stand for whatever setting has the value 0.
constexpr SettingId kQuickKeys[kQuickDishCount] = {
    SettingId::Value_QuickKey1, SettingId::Value_QuickKey2, SettingId::Value_QuickKey3,
    SettingId::Value_QuickKey4, SettingId::Value_QuickKey5, SettingId::Value_QuickKey6,
    SettingId::Value_QuickKey7, SettingId::Value_QuickKey8, SettingId::Value_QuickKey9,
    SettingId::Value_QuickKey10, SettingId::Value_QuickKey11, SettingId::Value_QuickKey12,
};

// The index is the bit number in KitchenRoles. These four flags have no entry of their own in
// kBlock; after a load they are derived from that one stored byte.
constexpr SettingId kRoleFlags[4] = {SettingId::CheckBox_Kuhn, SettingId::CheckBox_Barmen,
                                     SettingId::CheckBox_Oficent, SettingId::CheckBox_Kas};

// Sets a lower bound only: larger values are kept, and the font is written back just when it was
// below `least`.
void RaiseFontSize(Settings& s, SettingId id, std::int32_t least)
{
    TFon f = s.font(id);
    if (f.Si < least) {
        f.Si = least;
        s.setFont(id, f);
    }
}

// Corrections of the settings block as the fields arrive.
void CorrectSettings(Workstation& ws, const SettingsFileHooks& hooks)
{
    // Runs on settings that LoadSettings has already put into ws and clamped to their ranges, and
    // before the window layout is applied, so the window sees the corrected values. It handles
    // what a plain range per setting cannot express: dependencies between settings, the real
    // screen size and values derived from others.
    Settings& s = ws.settings;
    if (s.number(SettingId::TimeEdit_KonRab) == 0)
        s.setNumber(SettingId::TimeEdit_KonRab, 1.0);
    RaiseFontSize(s, SettingId::Button_ShrKuh, 8);
    RaiseFontSize(s, SettingId::Button_ShrKuhZ, 8);
    RaiseFontSize(s, SettingId::ButtonShrTipBl, 10);
    RaiseFontSize(s, SettingId::ButtonShrNamBl, 10);
    // Has to come before the total-line check, which copies the size of this font. With 6 stored
    // here and 5 for the total line, this one rises to 8 first and the total line then takes 8; in
    // the other order it would end up with 6.
    RaiseFontSize(s, SettingId::ButtonShrZakaz, 8);
    // A total-line font too small to read takes the order table's size; a deliberately smaller
    // total line (8 and up) stays as chosen.
    if (TFon itogo = s.font(SettingId::ButtonShrItogo); itogo.Si < 8) {
        itogo.Si = s.font(SettingId::ButtonShrZakaz).Si;
        s.setFont(SettingId::ButtonShrItogo, itogo);
    }
    if (!s.flag(SettingId::CheckBox_PanelUprvl))
        s.setInteger(SettingId::Value_ToolBarRolled, 0);
    if (!s.flag(SettingId::CheckBox_IspSensor))
        s.setFlag(SettingId::CheckBox_Kursor, true);
    // Guards against a window placed far to the right or below. The limits are fixed and do not
    // depend on the screen: 1200 stays, 1201 becomes 0, and negative positions are left alone
    // here.
    if (s.integer(SettingId::Value_MainLeft) > 1200)
        s.setInteger(SettingId::Value_MainLeft, 0);
    if (s.integer(SettingId::Value_MainTop) > 800)
        s.setInteger(SettingId::Value_MainTop, 0);
    // The loop below indexes the list directly, so it must first have kQuickDishCount lines. Only
    // the ids are set at this point; name and price follow in CloseLoad once the dishes are
    // loaded, which happens after this function.
    ws.TopUpQuickDishes();
    for (int i = 0; i < kQuickDishCount; ++i)
        ws.quickDishes[static_cast<std::size_t>(i)].ID = static_cast<std::int32_t>(s.integer(kQuickKeys[i]));
    // 0 is treated as not set and replaced by a default colour, so 0 itself cannot be kept as a
    // choice for this setting.
    if (s.integer(SettingId::ColorButton_IPrimPodano) == 0)
        s.setInteger(SettingId::ColorButton_IPrimPodano, 16776960);
    const QSize screen = ScreenSize(hooks);
    // The position must leave at least 100 pixels to the screen's edge, otherwise it returns to 0.
    // On a 1920 x 1080 screen a top of 980 stays and 981 becomes 0; a left of 1820 stays and 1821
    // becomes 0. The height must lie in 350..1080 and the width in 700..1920, or the smallest size
    // is used. On a screen smaller than those minimums the minimums still apply.
    if (screen.isValid()) {
        const auto top = s.integer(SettingId::Value_KlavTop);
        if (top > screen.height() - 100 || top < 0)
            s.setInteger(SettingId::Value_KlavTop, 0);
        const auto left = s.integer(SettingId::Value_KlavLeft);
        if (left > screen.width() - 100 || left < 0)
            s.setInteger(SettingId::Value_KlavLeft, 0);
        const auto height = s.integer(SettingId::Value_KlavHeight);
        if (height < 350 || height > screen.height())
            s.setInteger(SettingId::Value_KlavHeight, 350);
        const auto width = s.integer(SettingId::Value_KlavWidth);
        if (width < 700 || width > screen.width())
            s.setInteger(SettingId::Value_KlavWidth, 700);
    }
    // The kitchen-display role flags are views of the stored bits.
    const auto roles = s.integer(SettingId::KitchenRoles);
    // For example, a stored 5 is binary 0101 and switches on the first and third flag of
    // kRoleFlags, while the other two are switched off. Higher bits of the byte are ignored.
    for (int bit = 0; bit < 4; ++bit)
        s.setFlag(kRoleFlags[bit], (roles >> bit) & 1);
    // Highest table number: the hall has tables 0..300.
    s.setInteger(SettingId::Value_KolStolMax,
                 std::clamp<std::int64_t>(s.integer(SettingId::Value_KolStolMax), 0, kTableCount - 1));
    NormalizeProtections(s);
}

// Copies the layout of the tables both sides have. Records beyond the hall are dropped, and hall
// tables beyond the file's records keep what they had: a file with 21 records changes only tables
// 0 to 20. Hall fields that are not in a record, such as ID_OB, are not touched.
void TakeTables(Workstation& ws, const std::vector<StoredTable>& tables)
{
    const std::size_t n = std::min<std::size_t>(tables.size(), kTableCount);
    for (std::size_t i = 0; i < n; ++i) {
        const auto& t = tables[i];
        auto& k = ws.hall[i];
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
void TakeLists(Workstation& ws, ReferenceData&& refs)
{
    // Read from ws.settings, so the loaded settings must be in place before this function is
    // called. It corrects the incoming lists first and swaps them in as a whole at the end.
    const bool stopList = StopListByCount(ws.settings);
    for (auto& tip : refs.AListTip)
        for (auto& b : tip.Bludi) {
            // Only the upper bound is applied: a PostSkid of 150 becomes 100, lower values pass
            // unchanged.
            if (b.PostSkid > 100)
                b.PostSkid = 100;
            // A photo name is kept only while its file exists in this workstation's photo folder.
            // The settings file may have been copied here without its pictures, and the rest of
            // the program then sees a dish without a photo rather than a broken name.
            if (!PhotoExists(ws, b.Foto))
                b.Foto.clear();
            // With the counting stop list a dish whose remaining amount is used up goes out of use
            // at load. An amount of 0 or -2 switches it off, 0.5 does not, and a dish marked
            // Beskon is exempt whatever its amount. Nothing is switched back on here.
            if (stopList && b.KolSL <= 0 && !b.Beskon)
                b.Blud_Isp = false;
        }
    for (auto& o : refs.AListOB)
        o.Izm = false;
    for (auto& k : refs.AListKuh) {
        if (!PhotoExists(ws, k.FilChk))
            k.FilChk.clear();
        // IDbd and Izm are reset whatever the file says, here and for the receipt languages below,
        // so that lists taken from the file start without a database id and without a pending
        // mark.
        k.IDbd = 0;
        k.Izm = false;
    }
    for (auto& l : refs.DiscountLevels)
        l.Izm = false;
    for (auto& k : refs.AListKlSkid) {
        if (!PhotoExists(ws, k.Foto))
            k.Foto.clear();
        k.Izm = false;
    }
    // Entries without a text are removed, not just blanked, so the positions of the following ones
    // move up.
    std::erase_if(refs.AListPrimUdalBl, [](const AListPrimUdalBl& p) { return p.Prim.isEmpty(); });
    // A receipt language needs both a name and an existing flag picture, otherwise the whole entry
    // goes. A missing Chek file is milder: the entry stays and only that name is cleared.
    std::erase_if(refs.AListMYzik, [&](const AListMYzik& m) {
        return m.Name.isEmpty() || !PhotoExists(ws, m.Flag);
    });
    for (auto& m : refs.AListMYzik) {
        if (!PhotoExists(ws, m.Chek))
            m.Chek.clear();
        m.IDbd = 0;
        m.Izm = false;
    }
    // The values of the last dish live inside ws.refs but are not part of the loaded lists, so
    // they are carried across the assignment, which would otherwise replace them. The next local
    // id is computed afterwards because it depends on the dishes now in place.
    const LastDishValues last = ws.refs.lastDish;
    ws.refs = std::move(refs);
    ws.refs.lastDish = last;
    ws.refs.nextLocalDishId = ws.refs.ComputeNextLocalDishId();
}

// Closing steps: run whenever the file was decompressed, whatever its version.
void CloseLoad(Workstation& ws, const SettingsFileHooks& hooks)
{
    Settings& s = ws.settings;
    // With the flag set, the counter restarts one below the start value: 100 gives 99. The bounds
    // come after this on purpose. A start value of 0 gives -1, which the check below turns into 1,
    // and a counter of 1000000 becomes 0 while 999999 is still kept.
    if (s.flag(SettingId::Check_NNomChetaB))
        s.setInteger(SettingId::SpinEdit_NomCheta, s.integer(SettingId::SpinEdit_NNomCheta) - 1);
    const auto bill = s.integer(SettingId::SpinEdit_NomCheta);
    if (bill < 0)
        s.setInteger(SettingId::SpinEdit_NomCheta, 1);
    else if (bill > 999999)
        s.setInteger(SettingId::SpinEdit_NomCheta, 0);
    // Told before the sync is resumed at the end, so that it continues with the interval now in
    // force, be it from the file or from the defaults.
    if (hooks.setSyncInterval)
        hooks.setSyncInterval(static_cast<int>(s.integer(SettingId::SpinEdit_AvtoObovKI)));
    const bool fileMode = !ws.serverMode();
    ws.TopUpQuickDishes();
    // Fills each bound quick key from the dish it refers to, which needs ws.refs to be final. Ids
    // of 0 or less mean an unbound key and are skipped. If the dish no longer exists, the whole
    // line is cleared, so the key does not keep pointing to a missing id. In server mode the lines
    // are left as they are.
    if (fileMode)
        for (auto& line : ws.quickDishes) {
            if (line.ID <= 0)
                continue;
            if (const AListBl* dish = ws.refs.FindDish(line.ID))
                LineFromDish(line, *dish);
            else
                ClearOrderLine(line);
        }
    // Mode 1 cannot work without any discount level, so it falls back to 0. This is checked here
    // and not in CorrectSettings because the levels arrive later, from the file or from the
    // database.
    if (s.integer(SettingId::RadioBox_SkidDK) == 1 && ws.refs.DiscountLevels.empty())
        s.setInteger(SettingId::RadioBox_SkidDK, 0);
    if (fileMode)
        s.setFlag(SettingId::CheckBox_FotoBD, false);
    if (!s.flag(SettingId::CheckBox_IspDK))
        s.setFlag(SettingId::CheckBox_PetDanDK, false);
    if (fileMode && hooks.pruneLog)
        hooks.pruneLog();
    // Ends the pause LoadSettings began before parsing. It stays the last step, so that sync does
    // not run on half-corrected data, and each way out of LoadSettings after that pause must pass
    // through here.
    if (hooks.resumeSync)
        hooks.resumeSync();
}

// Resets settings, hall, reference lists and quick keys together, so nothing from a rejected file
// or an earlier state is mixed with defaults. Only the last dish's values survive. The quick keys
// are emptied before being topped up, because topping up alone would leave existing lines in
// place.
void StartFromDefaults(Workstation& ws)
{
    ws.settings.ResetToDefaults();
    ResetHall(ws.hall);
    const LastDishValues last = ws.refs.lastDish;
    ws.refs = ReferenceData{};
    ws.refs.lastDish = last;
    ws.quickDishes.clear();
    ws.TopUpQuickDishes();
}

// An existing file that cannot be used is never overwritten: it goes aside and the user is told
// where it went.
void SetAside(Workstation& ws, const QString& path)
{
    // The new name carries the local time of the move. When the move fails, the result is empty
    // and the notice appears without a path, so the user is not sent to a file that does not
    // exist.
    const QString moved = MoveAside(path, ws.clock().LocalNow());
    QString text = Tx(68);
    if (!moved.isEmpty())
        text += QLatin1Char('\n') + QDir::toNativeSeparators(moved);
    ws.prompter().ShowNotice(text, true);
}

}  // namespace

// Prepares ws, builds the content, packs it and replaces the file; the result is false, with a
// notice shown, when packing or writing fails. The preparation changes the live data and is not
// undone on failure: table layouts are cleared, ids assigned and long texts cut. Calling it again
// after a failure is fine, since each step works from the current state.
bool SaveSettings(Workstation& ws, bool logEntry, const SettingsFileHooks& hooks)
{
    if (hooks.pauseSync)
        hooks.pauseSync();
    // Resumes sync when the function is left by any path, including the two early returns and an
    // exception. It keeps only a reference to the hooks, which the caller holds for the whole
    // call.
    struct Resume {
        const SettingsFileHooks& h;
        ~Resume() { if (h.resumeSync) h.resumeSync(); }
    } resume{hooks};

    Settings& s = ws.settings;
    // Comes first because it may put current window values into the settings, which then go
    // through the same steps and into the same file as the others.
    if (hooks.takeWindowLayout)
        hooks.takeWindowLayout(s);
    const bool fileMode = !ws.serverMode();
    // The limit also protects the array accesses further down. WriteTables enlarges `tables` when
    // the highest number asks for more records than it has, and the names are copied back for each
    // element; with at most kTableCount - 1 the vector keeps the size of the hall.
    s.setInteger(SettingId::Value_KolStolMax,
                 std::clamp<std::int64_t>(s.integer(SettingId::Value_KolStolMax), 0, kTableCount - 1));

    // The quick keys are bound to the dishes of their lines.
    ws.TopUpQuickDishes();
    // Reverse of the step in CorrectSettings: the line's dish id is the only part of a quick key
    // that is stored, the rest is looked up again at load.
    for (int i = 0; i < kQuickDishCount; ++i)
        s.setInteger(kQuickKeys[i], ws.quickDishes[static_cast<std::size_t>(i)].ID);

    // Tables beyond the table count lose their layout.
    const auto tableCount = s.integer(SettingId::SpinEdit_KolStolik);
    // The comparison keeps one more table than the count, since table 0 exists too: with a count
    // of 20, tables 0 to 20 stay and 21 and up are reset. The reset hits the live hall, not only
    // the file, and leaves the colour as it was.
    for (int i = 0; i < kTableCount; ++i)
        if (i > tableCount) {
            auto& k = ws.hall[static_cast<std::size_t>(i)];
            k.NameStol.clear();
            k.Left = 0;
            k.Top = 0;
            k.Width = 50;
            k.Height = 50;
            k.Skidka = 0;
            k.ID_OB = 0;
            k.Naim_OB.clear();
        }
    // A copy of the stored part of each hall table. All of them are prepared here, but WriteTables
    // writes only as many as Value_KolStolMax calls for.
    std::vector<StoredTable> tables(kTableCount);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const auto& k = ws.hall[i];
        tables[i] = StoredTable{k.NameStol, k.Left, k.Top, k.Width, k.Height, k.Color, k.Naim_OB, k.Skidka};
    }

    // Dishes added since the last save take their local ids now.
    ws.refs.nextLocalDishId = ws.refs.ComputeNextLocalDishId();
    const bool logStopList = s.flag(SettingId::CheckBox_VestiLog) && StopListByCount(s);
    for (auto& tip : ws.refs.AListTip)
        for (auto& dish : tip.Bludi) {
            // Logging must precede the two changes below: entry 14 recognises a new dish by an id
            // under 1, and entry 15 a changed one by Blud_Izm, both of which are then overwritten.
            // A dish that is new and changed gets both entries, and the logged id of a new dish is
            // the one it had before this save. The amount is cut to whole units, so 2.7 is logged
            // as 2.
            if (logStopList && !dish.Beskon && hooks.writeLog) {
                const QStringList details{QString::number(dish.ID), dish.Naim_Bl,
                                          QString::number(static_cast<long long>(std::trunc(dish.KolSL)))};
                if (dish.ID < 1)
                    hooks.writeLog(14, details);
                if (dish.Blud_Izm)
                    hooks.writeLog(15, details);
            }
            // Without a server, dishes receive their final ids here, in steps of 3: if the next id
            // is 10, three new dishes get 10, 13 and 16. This has to happen before the content is
            // built, or the file would hold the provisional ids. In server mode both the id and
            // the Blud_Izm mark are left for others to handle.
            if (fileMode && dish.ID < 1) {
                dish.ID = ws.refs.nextLocalDishId;
                ws.refs.nextLocalDishId += 3;
            }
            if (fileMode)
                dish.Blud_Izm = false;
        }

    const QByteArray content = BuildSettingsContent(s, tables, ws.refs, SettingsFileReserved::ForSave(s));
    // Names that were cut to their limit while being written return to the hall, so the screen
    // shows what the next load will bring. The other fields are written unchanged and need no
    // copying back.
    for (std::size_t i = 0; i < tables.size(); ++i) {
        ws.hall[i].NameStol = tables[i].NameStol;
        ws.hall[i].Naim_OB = tables[i].Naim_OB;
    }

    const auto packed = bin::Pack(content);
    if (!packed) {
        ws.prompter().ShowNotice(Tx(67), true);
        return false;
    }
    // The option restricts the file to its owner because the block contains the password settings.
    // On failure the previous file is still in place, so the last successful save stays loadable.
    if (!WriteFileSafely(ws.filePath(QString::fromLatin1(kSettingsFileName)), *packed, SafeWriteOptions{true})) {
        ws.prompter().ShowNotice(Tx(66), true);
        return false;
    }
    // Cleared only once the new file has replaced the old one; after a failed save the changes
    // still count as unsaved.
    ws.SettingsDirty = false;
    if (logEntry && hooks.writeLog)
        hooks.writeLog(19, {});
    return true;
}

// Brings ws into a usable state whatever is on the disk and reports how: CreatedDefaults when the
// file is missing, unreadable or too short, Rejected when it is damaged, OtherVersion when its
// header does not match, Loaded otherwise. Only the first of these cases writes a new file; after
// Rejected and OtherVersion the defaults exist in memory until the next save.
SettingsLoadResult LoadSettings(Workstation& ws, const SettingsFileHooks& hooks)
{
    const QString path = ws.filePath(QString::fromLatin1(kSettingsFileName));
    const QFileInfo info(path);

    QByteArray packed;
    bool readable = false;
    if (info.exists()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            packed = f.readAll();
            // A file shorter than kSettingsFileMinSize is handled like one that could not be read,
            // without trying to decompress it. A read error counts as well, because readAll
            // returns the part it got and does not fail by itself.
            readable = f.error() == QFileDevice::NoError && packed.size() >= kSettingsFileMinSize;
        }
    }
    if (!readable) {
        if (info.exists()) {
            SetAside(ws, path);
        } else {
            // A fresh installation has no file yet: no notice in its first two days.
            const DateTime now = ws.clock().LocalNow();
            // Times are counted in days. With a program file dated 45000.5 there is no notice at
            // 45002.4, but there is one at 45002.6. A time of 0 means it is unknown, and then the
            // missing file is always reported.
            if (hooks.programFileTime == 0 || hooks.programFileTime + 2 < now)
                ws.prompter().ShowNotice(Tx(68), true);
        }
        StartFromDefaults(ws);
        // Window place and size and the skin for a first start, set over the general defaults
        // before saving so that they are in the new file as well.
        ws.settings.setInteger(SettingId::Value_MainLeft, 50);
        ws.settings.setInteger(SettingId::Value_MainTop, 50);
        ws.settings.setInteger(SettingId::Value_MainHeight, 670);
        ws.settings.setInteger(SettingId::Value_MainWidth, 800);
        ws.settings.setInteger(SettingId::Value_Skin, 28);
        // Written at once so that the next start finds a file. SaveSettings pauses and resumes
        // sync by itself and shows its own notice on failure, so its result is not needed here and
        // CloseLoad is not called.
        SaveSettings(ws, false, hooks);
        return SettingsLoadResult::CreatedDefaults;
    }

    // This happens before sync is paused, which is why the failure branch can return without
    // CloseLoad. Moving the pause above this line would leave sync stopped after a damaged file.
    const auto content = bin::Unpack(packed);
    if (!content) {
        SetAside(ws, path);
        StartFromDefaults(ws);
        return SettingsLoadResult::Rejected;
    }

    if (hooks.pauseSync)
        hooks.pauseSync();
    // The whole file is checked before anything is taken, so a damaged file changes nothing.
    std::optional<SettingsFileContent> parsed;
    // Only the format error is expected and handled. Up to here ws has not been changed, so the
    // defaults replace a consistent earlier state, and CloseLoad then applies its rules to them
    // and resumes sync.
    try {
        parsed = ParseSettingsContent(*content);
    } catch (const FileFormatError&) {
        SetAside(ws, path);
        StartFromDefaults(ws);
        CloseLoad(ws, hooks);
        return SettingsLoadResult::Rejected;
    }
    if (!parsed->versionOk) {
        SetAside(ws, path);
        StartFromDefaults(ws);
        CloseLoad(ws, hooks);
        return SettingsLoadResult::OtherVersion;
    }

    // First of the parts to be taken: the table, correction and list steps below work on
    // ws.settings or depend on it, for instance StopListByCount in TakeLists.
    ws.settings = std::move(parsed->settings);
    // The file may come from anywhere: a value outside its range (50,000 tables) must not reach
    // the window. The bill counter and its start value keep their own bounds (closing steps):
    // 0 is the counter after a day close.
    {
        Settings& s = ws.settings;
        const auto bill = s.integer(SettingId::SpinEdit_NomCheta);
        const auto billStart = s.integer(SettingId::SpinEdit_NNomCheta);
        // Would also force the bill counter and its start value into their general ranges, so both
        // are read before this call and put back after it. CloseLoad computes with the two
        // original numbers.
        s.ClampToRanges();
        s.setInteger(SettingId::SpinEdit_NomCheta, bill);
        s.setInteger(SettingId::SpinEdit_NNomCheta, billStart);
    }
    TakeTables(ws, parsed->tables);
    CorrectSettings(ws, hooks);
    // Called after the corrections, so the window is not placed at a position that CorrectSettings
    // has just rejected.
    if (hooks.applyWindowLayout)
        hooks.applyWindowLayout(ws.settings);

    // Server mode: the reference data come from the database when the establishment is there.
    bool fromDatabase = false;
    // The hook reports whether the reference data now come from the database. If it is missing or
    // returns false, the lists of the file are used even in server mode, so the workstation still
    // starts with its last saved menu; if it returns true, the parsed lists are dropped.
    if (ws.serverMode() && hooks.connectAndFindEstablishment)
        fromDatabase = hooks.connectAndFindEstablishment(ws);
    if (!fromDatabase)
        TakeLists(ws, std::move(parsed->refs));

    // Needs the final reference data, from whichever source, because it resolves the quick keys
    // and checks for discount levels.
    CloseLoad(ws, hooks);
    return SettingsLoadResult::Loaded;
}

}  // namespace tavlo
