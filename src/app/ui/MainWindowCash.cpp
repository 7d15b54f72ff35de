// The cash page's till commands: deposit, withdrawal, cash count, clearing the journal and the
// order history.

#include "app/ui/MainWindow.h"

#include "billing/Money.h"
#include "i18n/TextIds.h"
#include "i18n/Texts.h"
#include "touch/ui/NumericKeypadDialog.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QGridLayout>

#include <algorithm>

namespace tavlo {

namespace {

// Tall enough to hit with a finger.
constexpr int kTillButtonHeight = 56;

}  // namespace

QWidget* MainWindow::buildTillButtons(QWidget* page)
{
    tillButtons_ = new QWidget(page);
    tillButtons_->setObjectName(QStringLiteral("TillButtons"));
    auto* grid = new QGridLayout(tillButtons_);
    grid->setContentsMargins(0, 0, 0, 0);
    auto add = [&](int caption, int hint, const char* name, int row, int column) {
        auto* b = new QPushButton(Tx(caption), tillButtons_);
        b->setObjectName(QString::fromLatin1(name));
        b->setToolTip(Tx(hint));
        b->setMinimumHeight(kTillButtonHeight);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        grid->addWidget(b, row, column);
        return b;
    };
    vnesenDeneg_ = add(kTextDepositButton, kTextDepositCaption, "Vnesen_DenegSredstv", 0, 0);
    izyatDeneg_ = add(kTextWithdrawalButton, kTextKeypadWithdrawal, "Izyat_DenegSredstv", 0, 1);
    podscKass_ = add(kTextCashCountButton, kTextCashTitle, "Podsc_Kass", 1, 0);
    // Both columns as wide as the widest caption, so a button added at (1, 1) lines up.
    grid->setColumnMinimumWidth(0, std::max(vnesenDeneg_->sizeHint().width(), izyatDeneg_->sizeHint().width()) + 24);
    grid->setColumnMinimumWidth(1, std::max(vnesenDeneg_->sizeHint().width(), izyatDeneg_->sizeHint().width()) + 24);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    connect(vnesenDeneg_, &QPushButton::clicked, this, [this] { depositCash(); });
    connect(izyatDeneg_, &QPushButton::clicked, this, [this] { withdrawCash(); });
    connect(podscKass_, &QPushButton::clicked, this, [this] { countCash(); });
    return tillButtons_;
}

void MainWindow::applyTillButtons()
{
    const bool allowed = ws_->settings.flag(SettingId::CheckBox_RazrIzyt_Deneg);
    vnesenDeneg_->setEnabled(allowed);
    izyatDeneg_->setEnabled(allowed);
}

CashHost MainWindow::cashHost()
{
    CashHost host{*steps_, {}, {}, {}};
    host.askAmount = [this](const QString& title, const QString& prompt, const QString& initial) -> std::optional<QString> {
        const Settings& s = ws_->settings;
        if (s.flag(SettingId::CheckBox_IspSensor)) {
            const std::optional<double> v = AskKeypadNumber(this, KeypadEntry::Withdrawal, ParseNumber(initial).value_or(0),
                                                            static_cast<int>(s.integer(SettingId::SpinEdit_ProzKl)),
                                                            [this] { ws_->prompter().Beep(); });
            if (!v)
                return std::nullopt;
            return QString::number(*v, 'f', 2);
        }
        bool ok = false;
        const QString v = QInputDialog::getText(this, title, prompt, QLineEdit::Normal, initial, &ok);
        return ok ? std::optional<QString>(v) : std::nullopt;
    };
    host.beep = [] { QApplication::beep(); };
    host.showMessage = [this](const QString& title, const QString& text) {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
        box.exec();
    };
    return host;
}

void MainWindow::depositCash()
{
    CashHost host = cashHost();
    Deposit(*ws_, host);
}

void MainWindow::withdrawCash()
{
    CashHost host = cashHost();
    Withdraw(*ws_, host);
}

void MainWindow::countCash()
{
    CashHost host = cashHost();
    CashCount(*ws_, host);
}

void MainWindow::clearCash()
{
    CashHost host = cashHost();
    ClearCash(*ws_, host);
}

void MainWindow::clearHistory()
{
    CashHost host = cashHost();
    ClearHistory(*ws_, host);
}

}  // namespace tavlo
