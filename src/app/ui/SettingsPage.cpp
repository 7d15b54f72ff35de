/*
 * Builds the settings screen from the settings catalogue, one tab for each page, and carries
 * values between its controls and a Settings object. The constructor walks the catalogue in order,
 * and buildControl makes each control and records it in the entry of its setting, where the other
 * methods find it by id. Show fills the controls, and Take writes them over a copy of the settings
 * it is given. Colours and fonts have only a button, so their values live in the entry. A toggled
 * check box or radio button runs updateEnabling, which judges the page by its unsaved values.
 */
#include "app/ui/SettingsPage.h"

#include "settings/PageRules.h"
#include "app/ui/WidgetPrompter.h"
#include "documents/TemplateStore.h"
#include "documents/ui/PrinterPicker.h"
#include "i18n/TextIds.h"
#include "staff/Passwords.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>
#include <cmath>
#include <map>
#include <set>

namespace tavlo {

using S = SettingId;

namespace {

// The built-in template a template setting replaces, or null for other settings.
const char* BuiltInTemplateOf(const SettingDescriptor& d)
{
    // Compared as text, since the two tables hold separate C strings whose addresses say nothing
    // about equality.
    for (const TemplateSetting& t : kTemplateSettings)
        if (qstrcmp(t.setting, d.name) == 0)
            return t.builtIn;
    return nullptr;
}

struct PageInfo {
    SettingsPage page;
    const char* objectName;
    int title;
};
// The order here is the order of the tabs, and FocusSetting uses a row's index as the tab's index.
// Each row must therefore give exactly one tab, added in this order.
const PageInfo kPages[] = {
    {SettingsPage::Main, "TabSheet_NOsn", kTextTabMain},
    {SettingsPage::Receipt, "TabSheet_NChek", kTextTabReceipt},
    {SettingsPage::BarWaiter, "TabSheet_NBO", kTextTabBarWaiter},
    {SettingsPage::Kitchen, "TabSheet_Kuhn", kTextTabKitchen},
    {SettingsPage::DiscountCards, "TabSheet_DK", kTextTabDiscountCards},
    {SettingsPage::Admin, "TabSheet_NAdm", kTextTabAdmin},
    {SettingsPage::Database, "TabSheet_BD", kTextTabDatabase},
};

// Groups of a sub-page: each starts at its first setting in catalogue order.
struct GroupStart {
    S first;
    int title;
};
// A group opens when the constructor's walk reaches its first setting. That setting must not be a
// companion or an official's role or name, because the walk leaves those before it looks here and
// the heading would not appear.
const GroupStart kGroups[] = {
    {S::OfficeComboBox_lang, kTextGroupGeneral},
    {S::Edit_PNLogin, kTextGroupMail},
    {S::Edit_INN_Zavd, kTextGroupEstablishment},
    {S::Edit_Dob_DE, kTextGroupReceipt},
    {S::ColorButton_K2, kTextGroupColours},
    {S::CheckBox_NadbObsluz, kTextGroupServiceCharge},
    {S::CheckBox_IfBO, kTextGroupStaffAndTables},
    {S::CheckBox_VidItogSum, kTextGroupOrderList},
    {S::ColorButton_IPrimKP, kTextKitchen},
    {S::CheckBox_IspDK, kTextGroupDiscountCards},
    {S::CheckBox_ParolA, kTextGroupPasswords},
    {S::ColorButton_K, kTextGroupColours},
    {S::CheckBox_HranKas, kTextGroupHistory},
    {S::CheckBox_RabM, kTextGroupWorkplace},
    {S::CheckBox_AvtoDobav, kTextGroupDatabase},
};

// Buttons of settings kept without a control of their own, and the group they join.
struct ExtraGroup {
    SettingsPage page;
    int title;
    std::vector<S> ids;
};
// Built on the first call and kept until the program ends, so the reference stays valid. These
// controls come on top of the catalogue walk: a setting listed here that the walk also places
// would get two controls, and its entry would know only the later one.
const std::vector<ExtraGroup>& ExtraGroups()
{
    static const std::vector<ExtraGroup> g = {
        {SettingsPage::Receipt, kTextGroupPrinters,
         {S::Button_PrinterK, S::Button_PrinterB, S::Button_PrinterOf, S::Button_PrinterKs, S::Button_PrinterOb,
          S::Button_PrinterK2, S::Button_PrinterB2, S::Button_PrinterOf2, S::Button_PrinterKs2, S::Button_PrinterOb2}},
        {SettingsPage::BarWaiter, kTextGroupFonts, {S::ButtonShrTipBl, S::ButtonShrNamBl, S::ButtonShrZakaz, S::ButtonShrItogo}},
        {SettingsPage::Kitchen, kTextGroupFonts, {S::Button_ShrKuh, S::Button_ShrKuhZ}},
    };
    return g;
}

// Each official's role and name share a row, role first.
struct Official {
    S role;
    S name;
};
constexpr Official kOfficials[] = {
    {S::Edit_Dolz1, S::Edit_FIO1},
    {S::Edit_Dolz2, S::Edit_FIO2},
    {S::Edit_Dolz3, S::Edit_FIO3},
};
// Role and name lead to the same row of the table, so the role can serve as the key of the pair.
const Official* OfficialOf(S id)
{
    for (const auto& o : kOfficials)
        if (o.role == id || o.name == id)
            return &o;
    return nullptr;
}

// Label of a form row: as tall as the fields (see the page's style sheet), so its text sits at
// the height of the field's text instead of above it.
QLabel* FormLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setProperty("formLabel", true);
    return l;
}

// The passwords of the protections; the mail and database passwords take any characters.
bool IsOperationPassword(S id)
{
    for (const auto& p : Protections())
        if (p.password1 == id || (p.password2 && *p.password2 == id))
            return true;
    return false;
}

bool IsFontSetting(S id)
{
    return Settings::Describe(id).kind == SettingKind::Font;
}
// Goes by the start of the name: a setting whose name begins with "Button_Printer" gets a printer
// picker if its kind is text or password.
bool IsPrinterSetting(S id)
{
    const QByteArray n = Settings::Describe(id).name;
    return n.startsWith("Button_Printer");
}

QString Utf8(const char* s)
{
    return QString::fromUtf8(s);
}

}  // namespace

// Looks in three places: the table below, then the passwords of the protections, then the
// catalogue's caption. An empty result tells the page to place the control without a label.
QString SettingLabel(SettingId id)
{
    constexpr int kNoLabel = -1;  // Tx gives an empty text
    // kNoLabel: the control shows its own caption or needs none.
    static const std::map<S, int> own = {
        {S::Edit_FotoPriv, kTextLabelPicture},
        {S::Edit_PNLogin, kTextLabelLogin},
        {S::PasswordEdit_PNParol, kTextLabelPassword},
        {S::Edit_PNHost, kTextLabelMailServer},
        {S::Edit_PNEmail, kTextLabelSender},
        {S::SpinEdit_PNPort, kTextLabelPort},
        {S::SpinEdit_KolCopChek, kTextLabelBillCopies},
        {S::SpinEdit_NomCheta, kTextLabelBillNumber},
        {S::SpinEdit_PausMChek, kTextLabelBillPause},
        {S::RadioBox_PorcOtr, kTextLabelPortionOnBill},
        {S::Radio_VibFisReg, kTextLabelFiscalPrinter},
        {S::RadioBox_Nadb, kTextLabelSurchargeIn},
        {S::Radio_MetdRashObs, kTextLabelSurchargeBase},
        {S::RadioBox_KolKlik, kTextLabelDishClick},
        {S::Radio_VibDispPok, kTextLabelCustomerDisplay},
        {S::RadioBox_ZakRZak, kTextLabelCloseOrderAfter},
        {S::RadioBox_StolHV, kTextLabelOrderLayout},
        {S::RadioBox_KolonPorc, kTextLabelPortionColumn},
        {S::RadioBox_SkidDK, kTextDiscount},
        {S::RadioBox_SbosNarDK, kNoLabel},
        {S::RadioBox_FotoLog, kTextLabelPhotoLog},
        {S::RadioBox_RabM, kNoLabel},
        {S::RadioBox_ZK, kTextLabelCashCloseReport},
        {S::RadioBox_StopList, kTextLabelStopList},
        {S::CheckRadio_NormRascht, kTextLabelConsumptionNorms},
        {S::RadioBox_Seti, kTextLabelUseDatabase},
        {S::RadioBox_PoluSoob, kTextLabelMessagesAs},
        {S::Edit_UserBD, kTextLabelUser},
        {S::Password_ParolBD, kTextLabelPassword},
        {S::Edit_OtchMail, kTextLabelEmail},
        {S::SpinEdit_NNomCheta, kTextNumberSign},
        {S::Edit_Dob_DE, kNoLabel},
        {S::Edit_PoslNadp, kNoLabel},
        {S::SpinEdit_NadbObsluz, kNoLabel},
        {S::Button_PrinterK, kTextKitchen},
        {S::Button_PrinterB, kTextBarman},
        {S::Button_PrinterOf, kTextWaiter},
        {S::Button_PrinterKs, kTextCashier},
        {S::Button_PrinterOb, kTextClient},
        {S::Button_PrinterK2, kTextKitchen2},
        {S::Button_PrinterB2, kTextBarman2},
        {S::Button_PrinterOf2, kTextWaiter2},
        {S::Button_PrinterKs2, kTextCashier2},
        {S::Button_PrinterOb2, kTextClient2},
        {S::Password_ParolBron, kTextLabelPassword},
        {S::Edit_FZvukKuh, kTextSound1},
        {S::Edit_FZvukKuh2, kTextSound2},
        {S::Edit_FZvukKuh3, kTextSound3},
        {S::Edit_FZvukKuh4, kTextSound4},
        {S::TimeEdit_NachRab, kTextLabelOpeningTime},
        {S::TimeEdit_KonRab, kTextLabelClosingTime},
    };
    // Found here, a setting never reaches the numbered password labels below, so an entry in the
    // table overrides them.
    if (auto it = own.find(id); it != own.end())
        return Tx(it->second);
    // The two passwords of a protection.
    for (const auto& p : Protections()) {
        if (p.password1 == id)
            return Tx(kTextLabelPassword1);
        if (p.password2 && *p.password2 == id)
            return Tx(kTextLabelPassword2);
    }
    return Utf8(Settings::Describe(id).caption);
}

SettingsPageView::SettingsPageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsPageView"));
    // Touch-friendly: large indicators and controls.
    setStyleSheet(QStringLiteral(
        "QCheckBox::indicator, QRadioButton::indicator { width: 20px; height: 20px; }"
        "QLineEdit, QSpinBox, QDoubleSpinBox, QTimeEdit, QComboBox, QPushButton { min-height: 28px; }"
        "QLabel[formLabel=\"true\"] { min-height: 28px; }"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);

    auto* links = new QHBoxLayout;
    links->setObjectName(QStringLiteral("LinkBar1"));
    auto* skin = new QPushButton(Tx(kTextChooseSkin), this);
    skin->setObjectName(QStringLiteral("LinkSkin"));
    auto* apply = new QPushButton(Tx(kTextApply), this);
    apply->setObjectName(QStringLiteral("LinkApply"));
    connect(skin, &QPushButton::clicked, this, &SettingsPageView::skinRequested);
    connect(apply, &QPushButton::clicked, this, &SettingsPageView::applyRequested);
    links->addWidget(skin);
    links->addWidget(apply);
    links->addStretch(1);
    lay->addLayout(links);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("PageControl_Nastr"));
    lay->addWidget(tabs_, 1);

    // A companion is a value that belongs to a check box. buildRow places it beside that box, so
    // the walk below passes over it.
    const auto& companions = SettingCompanions();
    for (const auto& info : kPages) {
        auto* scroll = new QScrollArea;
        scroll->setObjectName(QString::fromLatin1(info.objectName));
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget;
        auto* col = new QVBoxLayout(content);
        QGroupBox* group = nullptr;
        QFormLayout* form = nullptr;
        // Replaces the current group and form, which the lambda holds by reference, so the rows
        // added afterwards land in the new box.
        auto newGroup = [&](const QString& title) {
            group = new QGroupBox(title, content);
            form = new QFormLayout(group);
            form->setRowWrapPolicy(QFormLayout::WrapLongRows);
            form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
            col->addWidget(group);
        };
        std::set<S> officialsDone;
        for (const auto& d : Settings::Catalogue()) {
            if (d.page != info.page || d.id == S::KitchenRoles || companions.count(d.id))
                continue;
            if (const Official* o = OfficialOf(d.id)) {
                // The first of the pair to come up builds both fields; for the second the insert
                // fails. For example, Edit_Dolz1 stores its role and makes the row, then Edit_FIO1
                // finds the same role and is skipped.
                if (!officialsDone.insert(o->role).second)
                    continue;
                // Settings that come before the first heading of a page go into a box named after
                // the page itself.
                if (!group)
                    newGroup(Tx(info.title).trimmed());
                auto* row = new QWidget(group);
                auto* h = new QHBoxLayout(row);
                h->setContentsMargins(0, 0, 0, 0);
                h->addWidget(buildControl(Settings::Describe(o->role), row), 1);
                h->addWidget(FormLabel(SettingLabel(o->name), row));
                h->addWidget(buildControl(Settings::Describe(o->name), row), 1);
                form->addRow(FormLabel(SettingLabel(o->role), group), row);
                continue;
            }
            for (const auto& g : kGroups)
                if (g.first == d.id)
                    newGroup(Tx(g.title));
            if (!group)
                newGroup(Tx(info.title).trimmed());
            if (d.kind == SettingKind::Flag) {
                form->addRow(buildRow(d, group));
            } else {
                QWidget* w = buildControl(d, group);
                // From here on w is the row with the button, while the entry still holds the line
                // edit that buildControl recorded. Show and Take therefore work on the field and
                // not on the row.
                if (const char* builtIn = BuiltInTemplateOf(d); builtIn && d.kind == SettingKind::Text)
                    w = withDesignerButton(d.id, w, QString::fromLatin1(builtIn), group);
                const QString label = SettingLabel(d.id);
                // A choice is built as a group box, so its label becomes the box's title and the
                // box takes the whole width of the form.
                if (d.kind == SettingKind::Choice && !label.isEmpty())
                    static_cast<QGroupBox*>(w)->setTitle(label);
                if (d.kind == SettingKind::Choice || label.isEmpty())
                    form->addRow(w);
                else
                    form->addRow(FormLabel(label, group), w);
            }
        }
        for (const auto& extra : ExtraGroups()) {
            if (extra.page != info.page)
                continue;
            newGroup(Tx(extra.title));
            for (S id : extra.ids) {
                const auto& d = Settings::Describe(id);
                // A font button gets its caption from setFontButton, so it needs no label beside
                // it.
                if (IsFontSetting(id))
                    form->addRow(buildControl(d, group));
                else
                    form->addRow(FormLabel(SettingLabel(id), group), buildControl(d, group));
            }
        }
        // Has to stay the last item of the column: AddToPage inserts just before it.
        col->addStretch(1);
        // Indexed by the page's enum value and not by the tab's position, because AddToPage is
        // called with the enum value.
        pageColumns_[static_cast<std::size_t>(info.page)] = col;
        scroll->setWidget(content);
        tabs_->addTab(scroll, Tx(info.title));
    }
    updateEnabling();
}

// Null for an index without a tab.
QScrollArea* SettingsPageView::scrollArea(int tab) const
{
    return qobject_cast<QScrollArea*>(tabs_->widget(tab));
}

// Puts a check box and the values that depend on it in one row. The companions are found by going
// through the whole table, so one check box can have several.
QWidget* SettingsPageView::buildRow(const SettingDescriptor& d, QWidget* parent)
{
    auto* row = new QWidget(parent);
    // Made without a parent, because it becomes either a line inside the vertical layout or the
    // layout of the row itself.
    auto* h = new QHBoxLayout;
    h->setContentsMargins(0, 0, 0, 0);
    if (FindProtection(d.id)) {
        // A long caption and two password fields do not fit one line of a small screen: the
        // fields go on a line of their own under the check box.
        auto* v = new QVBoxLayout(row);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        v->addWidget(buildControl(d, row));
        h->addSpacing(28);
        v->addLayout(h);
    } else {
        row->setLayout(h);
        h->addWidget(buildControl(d, row));
    }
    // A value whose caption is its unit reads after its box ("через [30] секунд"), once.
    static const std::set<S> unitCaptions = {S::SpinEdit_AutVihStolsI, S::SpinEdit_NeSumBlDoZkI, S::SpinEdit_UmenRazmSrift};
    for (const auto& [value, flag] : SettingCompanions()) {
        if (flag != d.id)
            continue;
        const auto& vd = Settings::Describe(value);
        // This one value takes its unit as label instead of its own caption, and for that reason
        // is also placed before the label.
        const QString label = value == S::SpinEdit_ZakrDanSekDK ? Tx(kTextSeconds) : SettingLabel(value);
        const bool after = unitCaptions.count(value) || value == S::SpinEdit_ZakrDanSekDK;
        QLabel* l = nullptr;
        // No label is made when its text equals the check box's caption, which would then read
        // twice in the same row.
        if (!label.isEmpty() && vd.kind != SettingKind::Choice && label != Utf8(d.caption)) {
            l = new QLabel(label, row);
            l->setObjectName(QStringLiteral("Label_") + QString::fromLatin1(vd.name));
        }
        if (l && !after)
            h->addWidget(l);
        h->addWidget(buildControl(vd, row));
        if (l && after)
            h->addWidget(l);
    }
    h->addStretch(1);
    return row;
}

// The widget passed as edit must be a QLineEdit, since the click handler casts it without a check.
QWidget* SettingsPageView::withDesignerButton(SettingId id, QWidget* edit, const QString& builtIn, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    edit->setParent(row);
    h->addWidget(edit, 1);
    auto* designer = new QPushButton(Tx(kTextDesigner), row);
    designer->setObjectName(QStringLiteral("Designer_") + QString::fromLatin1(Settings::Describe(id).name));
    h->addWidget(designer);
    connect(designer, &QPushButton::clicked, this, [this, id, edit, builtIn] {
        // The text is read at the click, so a template name typed but not yet applied is the one
        // that goes out.
        emit templateDesignerRequested(id, static_cast<QLineEdit*>(edit)->text().trimmed(), builtIn);
    });
    return row;
}

// Makes the control that fits the setting's kind and records it in the entry. Show and Take cast
// the widget back by kind, so a new widget type here needs its counterpart in both of them.
QWidget* SettingsPageView::buildControl(const SettingDescriptor& d, QWidget* parent)
{
    Entry& e = entry(d.id);
    const QString name = QString::fromLatin1(d.name);
    QWidget* w = nullptr;
    switch (d.kind) {
    case SettingKind::Flag: {
        auto* c = new QCheckBox(Utf8(d.caption), parent);
        connect(c, &QCheckBox::toggled, this, &SettingsPageView::updateEnabling);
        w = c;
        break;
    }
    case SettingKind::Choice: {
        auto* box = new QGroupBox(parent);
        auto* v = new QVBoxLayout(box);
        // Kept in the entry because the widget recorded for a choice is the box, which knows
        // nothing of the checked button.
        e.group = new QButtonGroup(box);
        for (const auto& opt : d.choices) {
            auto* r = new QRadioButton(Utf8(opt.caption), box);
            r->setObjectName(QString::fromLatin1(opt.control));
            // The setting's code serves as the button's id, so Show can find a button by the
            // stored value and Take can read the value from the checked button.
            e.group->addButton(r, opt.code);
            v->addWidget(r);
        }
        connect(e.group, &QButtonGroup::idToggled, this, &SettingsPageView::updateEnabling);
        w = box;
        break;
    }
    case SettingKind::Integer: {
        if (d.id == S::OfficeComboBox_lang) {
            auto* c = new QComboBox(parent);
            // The entry's data is the language number, 0 to 15. Number 0 has a text, and the
            // others show the number itself.
            for (int i = 0; i <= 15; ++i)
                c->addItem(i == 0 ? Tx(kTextRussian) : QStringLiteral("%1").arg(i), i);
            w = c;
        } else if (d.id == S::FontComboBox_ShriftOtch) {
            auto* c = new QComboBox(parent);
            c->addItem(Tx(kTextDefaultFont), -1);
            const QStringList families = QFontDatabase::families();
            // The data is the family's position in this list, with -1 for the default font, and
            // that number is what the setting stores.
            for (int i = 0; i < families.size(); ++i)
                c->addItem(families[i], i);
            w = c;
        } else {
            auto* sp = new QSpinBox(parent);
            // The catalogue's limits are doubles, and converting one outside the range of int is
            // undefined, so they are cut first: a maximum of 4000000000 becomes 2147483647.
            sp->setRange(static_cast<int>(std::max<double>(d.min, INT_MIN)), static_cast<int>(std::min<double>(d.max, INT_MAX)));
            w = sp;
        }
        break;
    }
    case SettingKind::Number: {
        auto* sp = new QDoubleSpinBox(parent);
        // The box rounds to two decimals, so a stored 12.3456 is shown, and taken back, as 12.35.
        sp->setDecimals(2);
        sp->setRange(d.min, d.max);
        w = sp;
        break;
    }
    case SettingKind::Time: {
        auto* t = new QTimeEdit(parent);
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        w = t;
        break;
    }
    case SettingKind::Text:
    case SettingKind::Password: {
        if (IsPrinterSetting(d.id)) {
            w = NewPrinterPicker(parent);
        } else if (d.id == S::ComboBox_FotoLogKamera) {
            auto* c = new QComboBox(parent);
            c->setEditable(true);
            c->lineEdit()->setMaxLength(d.maxLength);
            w = c;
        } else {
            auto* le = new QLineEdit(parent);
            // A length of 0 sets no limit, and the field keeps Qt's default.
            if (d.maxLength > 0)
                le->setMaxLength(d.maxLength);
            if (d.kind == SettingKind::Password)
                le->setEchoMode(QLineEdit::Password);
            if (IsOperationPassword(d.id))
                MakeOperationPasswordField(le);
            // Fields of one to three characters are narrow: a length of 3 gives 60 pixels, while
            // 4, or no limit at all, gives 160.
            le->setMinimumWidth(d.maxLength > 0 && d.maxLength <= 3 ? 60 : 160);
            w = le;
        }
        break;
    }
    case SettingKind::Colour: {
        auto* b = new QPushButton(Utf8(d.caption), parent);
        // The id is copied into the handler, which looks the entry up at the click and so opens
        // the dialog on the colour chosen last. A cancelled dialog gives an invalid colour and
        // changes nothing.
        connect(b, &QPushButton::clicked, this, [this, id = d.id] {
            const QColor c = QColorDialog::getColor(
                ColorFromWin(static_cast<std::uint32_t>(std::get<std::int64_t>(entry(id).value))), this);
            if (c.isValid())
                setColourButton(id, ColorToWin(c));
        });
        // The entry must hold an integer from the start: the click handler and Take read it with
        // std::get, which throws on another type, and the constructor already runs Take before
        // Show has set a colour.
        e.value = std::int64_t{0};
        w = b;
        break;
    }
    case SettingKind::Font: {
        auto* b = new QPushButton(parent);
        connect(b, &QPushButton::clicked, this, [this, id = d.id] {
            const TFon& f = std::get<TFon>(entry(id).value);
            QFont start(f.Na, f.Si);
            bool ok = false;
            const QFont chosen = QFontDialog::getFont(&ok, start, this);
            if (!ok)
                return;
            // Starts from a copy, so the fields of the font that the dialog does not set keep
            // their values.
            TFon nf = f;
            nf.Na = chosen.family().left(49);
            // A font sized in pixels reports a point size of -1; the former size then stays.
            nf.Si = chosen.pointSize() > 0 ? chosen.pointSize() : f.Si;
            // Points turned into pixels at 96 dots per inch, with a minus sign: 12 points give
            // -16, and 10 points give 13.33, rounded to -13.
            nf.He = -static_cast<std::int32_t>(std::lround(nf.Si * 96.0 / 72.0));
            // One bit for each style, added together: bold with underline is 1 + 4 = 5.
            nf.St = (chosen.bold() ? 1 : 0) | (chosen.italic() ? 2 : 0) | (chosen.underline() ? 4 : 0)
                | (chosen.strikeOut() ? 8 : 0);
            setFontButton(id, nf);
        });
        // As with colours, the entry needs a value of the right type before anything reads it.
        e.value = TFon{};
        w = b;
        break;
    }
    }
    w->setObjectName(name);
    e.widget = w;
    // Scrolling the page must not change the values it passes over.
    if (qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w)) {
        // Strong focus leaves out the wheel, which by default would focus the control first and so
        // get past the test in eventFilter.
        w->setFocusPolicy(Qt::StrongFocus);
        w->installEventFilter(this);
    }
    return w;
}

// A wheel turn over a control without focus is sent to its parent and so reaches the scroll area,
// and returning true keeps the control from seeing it. A control that has the focus still changes
// with the wheel.
bool SettingsPageView::eventFilter(QObject* obj, QEvent* e)
{
    if (e->type() == QEvent::Wheel) {
        auto* w = qobject_cast<QWidget*>(obj);
        if (w && !w->hasFocus() && w->parentWidget()) {
            QCoreApplication::sendEvent(w->parentWidget(), e);
            return true;
        }
    }
    return QWidget::eventFilter(obj, e);
}

// Stores the colour and paints the button in it. The stored number is what Take returns; the style
// sheet is only for the eye, so both have to change together, here.
void SettingsPageView::setColourButton(SettingId id, std::uint32_t bgr)
{
    Entry& e = entry(id);
    e.value = static_cast<std::int64_t>(bgr);
    const QColor c = ColorFromWin(bgr);
    // Lightness runs from 0 to 255. A dark background gets white letters and a light one black: a
    // grey of 200 has lightness 200 and gets black.
    const QColor text = c.lightness() < 128 ? Qt::white : Qt::black;
    e.widget->setStyleSheet(QStringLiteral("background-color: %1; color: %2;").arg(c.name(), text.name()));
}

// The counterpart of setColourButton: the entry keeps the whole font, and the button shows its
// caption, family and size.
void SettingsPageView::setFontButton(SettingId id, const TFon& f)
{
    Entry& e = entry(id);
    e.value = f;
    static_cast<QPushButton*>(e.widget)->setText(
        QStringLiteral("%1: %2, %3").arg(Utf8(Settings::Describe(id).caption), f.Na).arg(f.Si));
}

// Fills the page from the given settings; those without a control are passed over.
void SettingsPageView::Show(const Settings& s)
{
    for (const auto& d : Settings::Catalogue()) {
        QWidget* w = control(d.id);
        if (!w)
            continue;
        // Silences the control itself. For a choice that is only the box, so its button group
        // still reports and updateEnabling may run on a half-filled page; the call at the end
        // settles the state.
        const QSignalBlocker block(w);
        switch (d.kind) {
        case SettingKind::Flag:
            static_cast<QCheckBox*>(w)->setChecked(s.flag(d.id));
            break;
        case SettingKind::Choice: {
            QButtonGroup* g = radioGroup(d.id);
            QAbstractButton* b = g->button(static_cast<int>(s.integer(d.id)));
            // A stored code that no button has selects the first button, and Take then returns
            // that button's code.
            if (!b && !g->buttons().isEmpty())
                b = g->buttons().front();
            if (b)
                b->setChecked(true);
            break;
        }
        case SettingKind::Integer:
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                const int i = c->findData(static_cast<int>(s.integer(d.id)));
                // findData gives -1 for an unknown value, and the first entry is shown instead.
                c->setCurrentIndex(std::max(i, 0));
            } else {
                static_cast<QSpinBox*>(w)->setValue(static_cast<int>(s.integer(d.id)));
            }
            break;
        case SettingKind::Number:
            static_cast<QDoubleSpinBox*>(w)->setValue(s.number(d.id));
            break;
        case SettingKind::Time: {
            // Times are stored as a fraction of a day: 0.5 gives 43200 seconds, shown as 12:00.
            // The remainder turns a full day, 1.0, into 00:00.
            const int secs = static_cast<int>(std::lround(s.number(d.id) * 86400)) % 86400;
            static_cast<QTimeEdit*>(w)->setTime(QTime(0, 0).addSecs(secs));
            break;
        }
        case SettingKind::Text:
        case SettingKind::Password:
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                const QString v = s.text(d.id);
                int i = c->findText(v);
                if (i < 0) {  // a printer or camera not present now stays chosen
                    c->addItem(v);
                    i = c->count() - 1;
                }
                // An editable box shows its text apart from the selected entry, so the text is set
                // directly; in the printer list the entry itself is selected.
                if (c->isEditable())
                    c->setEditText(v);
                else
                    c->setCurrentIndex(i);
            } else {
                static_cast<QLineEdit*>(w)->setText(s.text(d.id));
            }
            break;
        case SettingKind::Colour:
            setColourButton(d.id, static_cast<std::uint32_t>(s.integer(d.id)));
            break;
        case SettingKind::Font:
            setFontButton(d.id, s.font(d.id));
            break;
        }
    }
    updateEnabling();
}

// Starts from a copy of base, so settings without a control keep their base values. Disabled
// controls are read like the others, which means a greyed-out value is not lost.
Settings SettingsPageView::Take(const Settings& base) const
{
    Settings out = base;
    for (const auto& d : Settings::Catalogue()) {
        QWidget* w = control(d.id);
        if (!w)
            continue;
        switch (d.kind) {
        case SettingKind::Flag:
            out.setFlag(d.id, static_cast<QCheckBox*>(w)->isChecked());
            break;
        case SettingKind::Choice: {
            const int code = radioGroup(d.id)->checkedId();
            // checkedId gives -1 when nothing is checked, and the base value then stays. The
            // second test still lets a checked button with a negative code through.
            if (code >= 0 || radioGroup(d.id)->checkedButton())
                out.setInteger(d.id, code);
            break;
        }
        case SettingKind::Integer:
            if (auto* c = qobject_cast<QComboBox*>(w))
                out.setInteger(d.id, c->currentData().toInt());
            else
                out.setInteger(d.id, static_cast<QSpinBox*>(w)->value());
            break;
        case SettingKind::Number:
            out.setNumber(d.id, static_cast<QDoubleSpinBox*>(w)->value());
            break;
        case SettingKind::Time:
            // The reverse of the conversion in Show: 09:30 is 34200 seconds, and 34200 / 86400
            // gives about 0.3958.
            out.setNumber(d.id, QTime(0, 0).secsTo(static_cast<QTimeEdit*>(w)->time()) / 86400.0);
            break;
        case SettingKind::Text:
        case SettingKind::Password:
            if (auto* c = qobject_cast<QComboBox*>(w))
                out.setText(d.id, c->currentText());
            else
                out.setText(d.id, static_cast<QLineEdit*>(w)->text());
            break;
        case SettingKind::Colour:
            // The button has no value of its own to read, so colour and font come from the entry.
            out.setInteger(d.id, std::get<std::int64_t>(entry(d.id).value));
            break;
        case SettingKind::Font:
            out.setFont(d.id, std::get<TFon>(entry(d.id).value));
            break;
        }
    }
    return out;
}

void SettingsPageView::FocusSetting(SettingId id)
{
    QWidget* w = control(id);
    if (!w)
        return;
    const auto page = Settings::Describe(id).page;
    // The tab is switched first, so that the scroll area asked for below is the one of the
    // setting's page and the control is on view when it takes the focus.
    for (int i = 0; i < static_cast<int>(std::size(kPages)); ++i)
        if (kPages[i].page == page)
            tabs_->setCurrentIndex(i);
    if (QScrollArea* area = scrollArea(tabs_->currentIndex()))
        area->ensureWidgetVisible(w);
    w->setFocus(Qt::OtherFocusReason);
}

// Works on what the page shows now, applied or not, with default settings for whatever has no
// control. It changes only the enabled state, which toggles nothing, so it does not call itself
// again.
void SettingsPageView::updateEnabling()
{
    const Settings page = Take(Settings{});
    for (const auto& d : Settings::Catalogue())
        if (QWidget* w = control(d.id))
            w->setEnabled(EnabledOnPage(d.id, page));
    // Sent at each call, changed or not, so a receiver must accept the same mode several times in
    // a row.
    emit serverModeChanged(page.integer(S::RadioBox_Seti) == 2);
}

void SettingsPageView::AddToPage(SettingsPage page, QWidget* w)
{
    QVBoxLayout* col = pageColumns_[static_cast<std::size_t>(page)];
    // A page for which no tab was built has no column, and the widget is then left where it is.
    if (!col)
        return;
    // Before the closing stretch.
    col->insertWidget(std::max(0, col->count() - 1), w);
}

// Acts on line edits only; for a setting with another control, or none, it does nothing. The text
// reaches the settings at the next Take.
void SettingsPageView::SetText(SettingId id, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(control(id)))
        e->setText(text);
}

}  // namespace tavlo
