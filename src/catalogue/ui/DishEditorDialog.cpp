/*
 * Edits one dish in a form and shows its photo. The constructor fills the controls from the dish,
 * connects them and then sets their enabled state and the picture once by hand. On Apply the
 * controls are gathered into a DishForm and checked against a copy, which replaces the dialog's
 * dish only when the check passes; the opener then hands that dish to its caller. Photo changes
 * work differently: files and database copies are written or deleted at once, and only the dish's
 * file name waits for Apply. A timer polls the RFID reader and puts its codes into the barcode
 * field.
 */
#include "catalogue/ui/DishEditorDialog.h"

#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "storage/FirebirdError.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tavlo {

using S = SettingId;

namespace {

// Falls back to the second text when the first is empty or only spaces, so a control is not left
// without a caption because of a blank entry.
QString Label(int numbered, int own)
{
    const QString t = Tx(numbered);
    return t.trimmed().isEmpty() ? Tx(own) : t;
}

constexpr int kTouchHeight = 36;  // every control stays big enough for a finger

}  // namespace

DishEditorDialog::DishEditorDialog(const AListBl& dish, const AListBl* editing, MenuServices& services, QWidget* parent)
    : QDialog(parent), dish_(dish), editing_(editing), services_(services)
{
    const Settings& s = *services.settings;
    setObjectName(QStringLiteral("TAForm4"));
    setWindowTitle(dish.Naim_Bl);
    const DishForm f = FormFromDish(dish, s);

    name_ = new QLineEdit(f.name);
    name_->setObjectName(QStringLiteral("Edit1"));
    portion_ = new QLineEdit(f.portion);
    portion_->setObjectName(QStringLiteral("Edit2"));
    role_ = new QComboBox;
    role_->setObjectName(QStringLiteral("ComboBox12"));
    for (int r = 0; r < kRoleCount; ++r)
        role_->addItem(RoleName(r));
    role_->setCurrentIndex(f.role);
    station_ = new QComboBox;
    station_->setObjectName(QStringLiteral("ComboBoxExKuh"));
    for (const auto& k : services.refs->AListKuh) {
        station_->addItem(k.Povar);
        // The ID 0 means no station, so it must not match a list entry. Without a match the box
        // stays on its first entry, which Qt selects when it is added.
        if (k.ID == dish.OtvKuh && dish.OtvKuh != 0)
            station_->setCurrentIndex(station_->count() - 1);
    }
    unit_ = new QComboBox;
    unit_->setObjectName(QStringLiteral("ComboBox5"));
    // Editable, so that a unit missing from the list can be shown and typed.
    unit_->setEditable(true);
    for (const auto& u : services.refs->AListEdIzm)
        unit_->addItem(u.Naim_ED.trimmed());
    unit_->setCurrentText(f.unit);
    price_ = new QLineEdit(f.price);
    price_->setObjectName(QStringLiteral("CurrencyEdit"));
    price_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_ = new QSpinBox;
    count_->setObjectName(QStringLiteral("SpinEdit_KolSL"));
    // The range has to come before the value: a new QSpinBox ends at 99 and would cut a count of
    // 250 down to 99.
    count_->setRange(0, 999999);
    count_->setValue(f.count);
    unlimited_ = new QCheckBox(Label(kTextUnlimited, kTextUnlimitedOwn));
    unlimited_->setObjectName(QStringLiteral("CheckBox_KolSL"));
    unlimited_->setChecked(f.unlimited);
    notSkid_ = new QCheckBox(Label(kTextNoDiscounts, kTextNoDiscountsOwn));
    notSkid_->setObjectName(QStringLiteral("CheckBox_NotSkid"));
    notSkid_->setChecked(f.notSkid);
    postSkid_ = new QSpinBox;
    postSkid_->setObjectName(QStringLiteral("SpinEdit_PostSkid"));
    postSkid_->setRange(0, 100);
    postSkid_->setValue(f.postSkid);
    obzModif_ = new QCheckBox(Label(kTextForcedModifier, kTextForcedModifierOwn));
    obzModif_->setObjectName(QStringLiteral("Check_ObzModif"));
    obzModif_->setChecked(f.obzModif);
    barcode_ = new QLineEdit(f.barcode);
    barcode_->setObjectName(QStringLiteral("Edit_Strih"));
    barcode_->setEnabled(s.flag(S::CheckBox_IspStrih));

    for (QWidget* w : std::initializer_list<QWidget*>{name_, portion_, role_, station_, unit_, price_, count_, postSkid_, barcode_})
        w->setMinimumHeight(kTouchHeight);
    // Counts are typed (keyboard or keypad): spin arrows are too small for a finger.
    count_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    postSkid_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    auto* form = new QFormLayout;
    // Each label as tall as its field, so the two stay level.
    auto row = [form](const QString& text, auto* field) {
        auto* label = new QLabel(text);
        label->setMinimumHeight(kTouchHeight);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        form->addRow(label, field);
        return label;
    };
    row(Label(kTextDishName, kTextNameOwn), name_);
    row(Tx(kTextPortion), portion_);
    row(Label(kTextUnit, kTextUnitOwn), unit_);
    row(Label(kTextResponsible, kTextResponsibleOwn), role_);
    // The label is kept so that updateEnabled can hide it together with the box; otherwise a
    // caption would stay beside an empty place.
    stationLabel_ = row(Label(kTextResponsible, kTextResponsibleOwn), station_);
    row(Tx(kTextPrice), price_);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(count_, 1);
    countRow->addWidget(unlimited_);
    row(Tx(kTextCount), countRow);
    row(Tx(kTextPermanentDiscount), postSkid_);
    row(Label(kTextBarcode, kTextBarcodeOwn), barcode_);
    form->addRow(QString(), notSkid_);
    form->addRow(QString(), obzModif_);
    name_->setMinimumWidth(300);

    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("Image"));
    picture_->setFixedSize(200, 200);
    picture_->setFrameShape(QFrame::StyledPanel);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* del = new QAction(Tx(kTextDeletePicture), picture_);
    del->setObjectName(QStringLiteral("DeletePicture"));
    connect(del, &QAction::triggered, this, &DishEditorDialog::deletePhoto);
    picture_->addAction(del);
    // QLabel has no signal for a double click, so eventFilter catches it.
    picture_->installEventFilter(this);
    photo_ = new QPushButton(Label(kTextPhoto, kTextPhotoOwn));
    photo_->setObjectName(QStringLiteral("ButtonFoto"));
    photo_->setMinimumHeight(44);
    connect(photo_, &QPushButton::clicked, this, &DishEditorDialog::choosePhoto);
    auto* side = new QVBoxLayout;
    side->addWidget(picture_);
    side->addWidget(photo_);
    side->addStretch(1);

    auto* buttons = new QDialogButtonBox;
    apply_ = buttons->addButton(Tx(kTextApply), QDialogButtonBox::AcceptRole);
    apply_->setObjectName(QStringLiteral("ButtonApply"));
    auto* cancel = buttons->addButton(Tx(kTextCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton* b : {apply_, cancel})
        b->setMinimumSize(120, 44);
    // Enter accepts, except while a barcode scanner types into the editor.
    apply_->setDefault(!s.flag(S::CheckBox_IspStrih));
    apply_->setAutoDefault(!s.flag(S::CheckBox_IspStrih));
    cancel->setAutoDefault(false);
    // Apply goes to tryAccept and not to QDialog::accept, so a form that fails the check keeps the
    // dialog open.
    connect(apply_, &QPushButton::clicked, this, &DishEditorDialog::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QHBoxLayout;
    top->addLayout(form, 1);
    top->addLayout(side);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(buttons);

    // Connected only now, when all controls exist and hold their values. Filling them would
    // otherwise run updateEnabled before the station label was made. The direct call below sets
    // the first state.
    connect(role_, &QComboBox::currentIndexChanged, this, &DishEditorDialog::updateEnabled);
    connect(unlimited_, &QCheckBox::toggled, this, &DishEditorDialog::updateEnabled);
    updateEnabled();
    showPhoto();

    rfidTimer_.setInterval(700);
    connect(&rfidTimer_, &QTimer::timeout, this, &DishEditorDialog::pollRfid);
    // Both settings are needed, since the codes that are read go into the barcode field.
    if (s.flag(S::CheckBox_IspStrih) && s.flag(S::Check_IspRFID_BL)) {
        reader_ = services.openReader ? services.openReader() : std::make_unique<LibraryRfidReader>();
        // Only the library reader can tell that its library did not load. The user is told once
        // and the reader is dropped, so the timer does not start; a null reader from openReader
        // has the same effect.
        if (auto* lib = dynamic_cast<LibraryRfidReader*>(reader_.get()); lib && !lib->loaded()) {
            services.prompter->ShowNotice(Tx(kTextRfidMissing).arg(lib->errorString()), true);
            reader_.reset();
        }
        if (reader_)
            rfidTimer_.start();
    }
}

// Stops the polling before the members, the reader among them, are destroyed.
DishEditorDialog::~DishEditorDialog()
{
    rfidTimer_.stop();
}

// Runs once from the constructor and again whenever the role or the unlimited box changes. It
// derives the whole state from the controls and settings, so it may be called at any time once the
// controls exist.
void DishEditorDialog::updateEnabled()
{
    const Settings& s = *services_.settings;
    const bool stop = StopListByCount(s);
    unlimited_->setEnabled(stop);
    // The count can be typed only when the stop list works by count and the dish is not unlimited.
    count_->setEnabled(stop && !unlimited_->isChecked());
    // Ticking the box discards the number: 12 becomes 0 and does not come back when the box is
    // unticked.
    if (unlimited_->isChecked())
        count_->setValue(0);
    // The station is shown only for the first role and with Panel_SpisKuh set. When hidden, the
    // box keeps its text, and tryAccept still passes it on.
    const bool stations = role_->currentIndex() == 0 && s.flag(S::Panel_SpisKuh);
    station_->setVisible(stations);
    stationLabel_->setVisible(stations);
}

// Collects the controls into a form and lets CheckDishForm decide. The dialog closes with Accepted
// only at the end of this method.
void DishEditorDialog::tryAccept()
{
    DishForm f;
    f.name = name_->text();
    f.portion = portion_->text();
    f.role = role_->currentIndex();
    f.station = station_->currentText();
    f.unit = unit_->currentText();
    f.price = price_->text();
    f.unlimited = unlimited_->isChecked();
    f.count = count_->value();
    f.notSkid = notSkid_->isChecked();
    f.postSkid = postSkid_->value();
    f.obzModif = obzModif_->isChecked();
    f.barcode = barcode_->text();
    MenuContext ctx = services_.context();
    // The check works on a copy, so a refused form leaves dish_ unchanged. The copy starts from
    // dish_ and thus carries a photo name chosen in the meantime.
    AListBl edited = dish_;
    const FormCheck check = CheckDishForm(f, edited, ctx, editing_);
    // Written back before the result is looked at, so the field shows the barcode as the check
    // left it even when the form is refused.
    barcode_->setText(f.barcode);
    if (!check.ok) {
        // A negative message number means there is no text to show; the field below is still
        // focused.
        if (check.message >= 0)
            services_.prompter->ShowNotice(Tx(check.message), true);
        QLineEdit* fields[] = {name_, barcode_, portion_, price_};
        // The order of the array is the meaning of check.field: 0 name, 1 barcode, 2 portion, 3
        // price. The clamp turns -1 into the name and 7 into the price.
        QLineEdit* field = fields[std::clamp(check.field, 0, 3)];
        field->setFocus();
        field->selectAll();
        return;
    }
    dish_ = edited;
    accept();
}

// Reads the picture anew from its source, so it is called after each change of photo. With no
// usable picture the label is cleared, and eventFilter takes that empty label as "no photo".
void DishEditorDialog::showPhoto()
{
    QImage image;
    if (services_.isServer() && services_.settings->flag(S::CheckBox_FotoBD)) {
        // In this mode the local file is not tried: a dish without a database ID, or a missing
        // photo source, simply shows no picture.
        if (services_.databasePhoto && dish_.ID > 0)
            if (const auto row = services_.databasePhoto(dish_.ID, 'S'); row && row->size > kNoPhotoBytes) {
                image = QImage::fromData(row->picture);
                // A picture of 50 pixels or less in either direction is treated as none, so 200x50
                // is not shown.
                if (image.width() <= 50 || image.height() <= 50)
                    image = QImage();
            }
    } else if (const QString file = FileInFolder(services_.photoFolder, dish_.Foto); !file.isEmpty()) {
        image = QImage(file);
    }
    if (image.isNull()) {
        picture_->clear();
        return;
    }
    // Fitted into the 200x200 label with its proportions kept: 225x150 becomes 200x133, and a
    // smaller picture is enlarged.
    picture_->setPixmap(QPixmap::fromImage(image.scaled(picture_->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Imports the picture into the photo folder first and makes the database copies from that limited
// file, not from the chosen one. A cancelled picker or a failed import leaves the dish's photo as
// it was.
void DishEditorDialog::choosePhoto()
{
    const QString file = services_.prompter->AskOpenFile(Tx(kTextChoosePicture), lastPicture_, Tx(kTextPictureFilter));
    if (file.isEmpty())
        return;
    // Remembered before the import, so the next picker starts from this file even when it could
    // not be read.
    lastPicture_ = file;
    const QString stored = ImportPhoto(services_.photoFolder, file, kDishPhotoLimit, services_.now ? services_.now() : 0);
    if (stored.isEmpty()) {
        services_.prompter->ShowNotice(Tx(kTextPictureUnreadable).arg(QFileInfo(file).fileName()), true);
        return;
    }
    // The database keeps its own copies of a dish that already has a row there.
    if (CatalogueWriter* w = services_.dbWriter(); w && dish_.ID > 0)
        if (const auto copies = DatabasePhotoCopies(stored)) {
            try {
                // An error here is told and does not end the method: the imported file is still
                // entered in the dish below.
                w->saveDishPhoto(dish_.ID, copies->large, copies->medium, copies->small, copies->extension);
            } catch (const FbError& e) {
                services_.prompter->ShowNotice(Tx(kTextMenuNotWritten).arg(e.message()), true);
            }
        }
    // Only the bare file name is stored, because it is joined to the photo folder again each time
    // it is read.
    dish_.Foto = QFileInfo(stored).fileName();
    if (services_.settingsDirty)
        *services_.settingsDirty = true;
    showPhoto();
}

// The change is marked only when DeleteDishPhotos reports success; after a database error the dish
// still has its photo. The picture is drawn again in both cases.
void DishEditorDialog::deletePhoto()
{
    if (DeleteDishPhotos(services_.photoFolder, dish_, services_.dbWriter(), *services_.prompter) && services_.settingsDirty)
        *services_.settingsDirty = true;
    showPhoto();
}

void DishEditorDialog::pollRfid()
{
    if (!reader_)
        return;
    const QString code = PollRfid(*reader_);
    // An empty code means nothing was read, and the typed barcode stays. A code that was read
    // replaces the whole text.
    if (!code.isEmpty())
        barcode_->setText(code);
}

// Shows the large picture, size 'B' from the database or the file in the photo folder, where the
// editor's label uses the small copy 'S'.
void DishEditorDialog::openViewer()
{
    QImage image;
    if (services_.isServer() && services_.databasePhoto && dish_.ID > 0) {
        if (const auto row = services_.databasePhoto(dish_.ID, 'B'); row && row->size > kNoPhotoBytes)
            image = QImage::fromData(row->picture);
    } else if (const QString file = FileInFolder(services_.photoFolder, dish_.Foto); !file.isEmpty()) {
        image = QImage(file);
    }
    // The size limit comes from the top-level window behind the editor; without a parent the
    // editor's own size is used.
    const QWidget* top = parentWidget() ? parentWidget()->window() : this;
    PhotoViewer viewer(image, dish_.Naim_Bl, top->size(), this);
    // Without a picture, or with one too small for ViewerPictureSize, the viewer is not run and
    // the double click has no visible effect.
    if (viewer.hasPicture())
        viewer.exec();
}

// A double click on an empty label chooses a photo, on a filled one it opens the viewer. Returning
// true ends the event there; everything else goes on to QDialog.
bool DishEditorDialog::eventFilter(QObject* o, QEvent* e)
{
    if (o == picture_ && e->type() == QEvent::MouseButtonDblClick) {
        if (picture_->pixmap().isNull())
            choosePhoto();
        else
            openViewer();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// The returned function keeps `parent`, `services` and `editing` by address, so all three must
// outlive it. Each call builds a fresh dialog, blocks until it closes and returns the edited dish,
// or nullopt after Cancel.
DishEditor DishEditorDialog::Opener(QWidget* parent, MenuServices& services, const AListBl* editing)
{
    return [parent, &services, editing](const AListBl& initial) -> std::optional<AListBl> {
        DishEditorDialog dialog(initial, editing, services, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.dish();
    };
}

// Without a usable picture the constructor stops early, and shown_ keeps its initial value. The
// caller has to ask hasPicture before running the dialog.
PhotoViewer::PhotoViewer(const QImage& image, const QString& caption, QSize mainWindow, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TAForm61"));
    setWindowTitle(caption);
    const std::optional<QSize> size = image.isNull() ? std::nullopt : ViewerPictureSize(image.size(), mainWindow);
    if (!size)
        return;
    shown_ = *size;
    auto* label = new QLabel(this);
    // The proportions are already worked out in *size; ignoring the ratio here makes the pixmap
    // exactly that size, with no second rounding.
    label->setPixmap(QPixmap::fromImage(image.scaled(*size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(label);
    // With the margins at 0 the fixed size equals the picture, so the label fills the dialog.
    setFixedSize(size->width(), size->height());
}

}  // namespace tavlo
