/*
 * Builds the modal editor for a dish type's name and sign and hands it to the type commands as a
 * callable. Opener wraps the dialog in that callable, Apply goes through tryAccept, and a form is
 * stored only once CheckTypeForm has passed it, just before the dialog closes as accepted. Until
 * then form() returns the initial values, so the exec() result must be looked at first.
 */
#include "catalogue/ui/TypeEditorDialog.h"

#include "i18n/TextIds.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {

namespace {

// A numbered text falls back to this program's own copy when the language table leaves it empty.
QString Label(int numbered, int own)
{
    // Trimming serves the test alone: a text of blanks counts as empty, while a usable one keeps
    // its own spaces.
    const QString t = Tx(numbered);
    return t.trimmed().isEmpty() ? Tx(own) : t;
}

}  // namespace

QPixmap SignPicture(int n, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The factor 7 moves neighbouring signs apart on the colour wheel: in integer steps n = 1
    // gives 8 * 7 = 56 and n = 2 gives 16 * 7 = 112, whereas hues 8 and 16 would look nearly
    // alike.
    const QColor c = QColor::fromHsv((n * 360 / kSignCount * 7) % 360, 150, 210);
    p.setBrush(c);
    p.setPen(QPen(c.darker(150), 1));
    p.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    QFont f = p.font();
    f.setBold(true);
    // Size 32 gives 13 pixels; the floor of 8 keeps the number readable in small pictures.
    f.setPixelSize(std::max(8, size * 5 / 12));
    p.setFont(f);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::number(n));
    return pm;
}

TypeEditorDialog::TypeEditorDialog(const TypeForm& initial, const QString& caption,
                                   const std::vector<AListTip>& types, int editing, bool serverMode,
                                   Prompter& prompter, QWidget* parent)
    : QDialog(parent), types_(types), editing_(editing), serverMode_(serverMode), prompter_(prompter), result_(initial)
{
    setObjectName(QStringLiteral("TAForm5"));
    setWindowTitle(caption);
    auto* form = new QFormLayout;
    name_ = new QLineEdit(initial.name);
    name_->setObjectName(QStringLiteral("Edit1"));
    name_->setMinimumWidth(280);
    sign_ = new QComboBox;
    sign_->setObjectName(QStringLiteral("ComboBoxEx1"));
    sign_->setIconSize(QSize(32, 32));
    for (int i = 0; i < kSignCount; ++i)
        sign_->addItem(QIcon(SignPicture(i, 32)), QString::number(i));
    // A sign outside 0..42 opens on the nearest valid entry, so 50 selects 42.
    sign_->setCurrentIndex(std::clamp(initial.sign, 0, kSignCount - 1));
    sign_->setMinimumHeight(44);
    name_->setMinimumHeight(36);
    form->addRow(Label(kTextTypeNameNumbered, kTextTypeNameLabel), name_);
    form->addRow(Label(kTextTypeSignNumbered, kTextTypeSignLabel), sign_);
    auto* buttons = new QDialogButtonBox;
    apply_ = buttons->addButton(Tx(kTextApply), QDialogButtonBox::AcceptRole);
    apply_->setObjectName(QStringLiteral("ButtonApply"));
    auto* cancel = buttons->addButton(Tx(kTextCancel), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton* b : {apply_, cancel})
        b->setMinimumSize(120, 44);
    apply_->setDefault(true);  // Enter accepts
    // Connected to the button itself, not to the box's accepted signal, so Apply cannot close the
    // dialog past the check.
    connect(apply_, &QPushButton::clicked, this, &TypeEditorDialog::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(buttons);
}

void TypeEditorDialog::tryAccept()
{
    TypeForm f{name_->text(), sign_->currentIndex()};
    const FormCheck check = CheckTypeForm(f, types_, editing_, serverMode_);
    if (!check.ok) {
        prompter_.ShowNotice(Tx(check.message), true);
        name_->setFocus();
        name_->selectAll();
        return;
    }
    result_ = f;
    accept();
}

TypeEditor TypeEditorDialog::Opener(QWidget* parent, const std::vector<AListTip>& types, int editing,
                                    bool serverMode, Prompter& prompter)
{
    // types and prompter are captured by reference and must outlive the returned editor; editing
    // is copied now, so it refers to the list's order at this moment.
    return [=, &types, &prompter](const TypeForm& initial, const QString& caption) -> std::optional<TypeForm> {
        TypeEditorDialog dialog(initial, caption, types, editing, serverMode, prompter, parent);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.form();
    };
}

}  // namespace tavlo
