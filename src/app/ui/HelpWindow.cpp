#include "app/ui/HelpWindow.h"

#include "i18n/TextIds.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tavlo {

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(Tx(kTextOpenManual).trimmed());
    browser_->setObjectName(QStringLiteral("HelpText"));
    // Addresses outside the page go to the system's browser; the page's own anchors stay here.
    browser_->setOpenExternalLinks(true);
    // Read at arm's length at the counter; the headings scale from it.
    QFont f = browser_->font();
    f.setPointSize(14);
    browser_->setFont(f);
    browser_->document()->setDefaultFont(f);
    browser_->setSource(QUrl(QString::fromLatin1(kHelpPage)));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setMinimumSize(160, 56);  // a finger's size on a touch screen
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(browser_, 1);
    lay->addWidget(buttons);
}

}  // namespace tavlo
