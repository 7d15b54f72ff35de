/*
 * Lays out three group boxes of flat buttons from the report catalogue and emits reportChosen with
 * the id of the one clicked. The constructor records for each button whether its report is built
 * and starts it as allowed; setAllowed changes the second flag later. Both flags meet in refresh,
 * which enables a button only when both hold.
 */
#include "reports/ui/ReportLinksView.h"

#include "i18n/Texts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tavlo {
namespace {

// The names the links had on the page before the bars, kept for whatever looks them up.
const char* LinkName(ReportId id) {
    switch (id) {
    case ReportId::DeletedDishes: return "Link_UdalBl";
    case ReportId::StopList: return "Link_StopList";
    case ReportId::OrdersByCard: return "Link_DK";
    case ReportId::Deliveries: return "Link_Dostavka";
    case ReportId::TimeSheet: return "Link_Tabel";
    case ReportId::OperationLog: return "Link_Log";
    // With null the constructor names the button "Link" plus the number of its id.
    default: return nullptr;
    }
}

}  // namespace

ReportLinksView::ReportLinksView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ReportLinks"));
    auto* row = new QHBoxLayout(this);
    for (ReportLinkBar bar : {ReportLinkBar::OrderHistory, ReportLinkBar::Dishes, ReportLinkBar::CashClose}) {
        auto* box = new QGroupBox(Tx(ReportBarTitle(bar)), this);
        box->setObjectName(QStringLiteral("LinkBar%1").arg(static_cast<int>(bar)));
        auto* col = new QVBoxLayout(box);
        int group = 0;
        for (const ReportLink& l : ReportLinksOf(bar)) {
            // A link's group is the text id of its heading, 0 for none. Groups 0, 5, 5, 0, 7 put
            // headings before the second and the fifth link, so links of one group must be
            // neighbours or their heading repeats.
            if (l.group != group && l.group != 0) {
                auto* heading = new QLabel(Tx(l.group), box);
                heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
                col->addWidget(heading);
            }
            group = l.group;
            auto* b = new QPushButton(Tx(l.text), box);
            const char* name = LinkName(l.id);
            b->setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("Link%1").arg(static_cast<int>(l.id)));
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            col->addWidget(b, 0, Qt::AlignLeft);
            links_[l.id] = b;
            built_[l.id] = l.built;
            allowed_[l.id] = true;
            // The id is captured by value because `l` is gone once the loop ends.
            connect(b, &QPushButton::clicked, this, [this, id = l.id] { emit reportChosen(id); });
            refresh(l.id);
        }
        col->addStretch(1);
        row->addWidget(box, 0, Qt::AlignTop);
    }
    row->addStretch(1);
}

// An id without a link is only remembered; no button changes.
void ReportLinksView::setAllowed(ReportId id, bool allowed) {
    allowed_[id] = allowed;
    refresh(id);
}

QPushButton* ReportLinksView::link(ReportId id) const {
    auto it = links_.find(id);
    return it == links_.end() ? nullptr : it->second;
}

void ReportLinksView::refresh(ReportId id) {
    // operator[] would add a missing entry as false, but the constructor fills both maps for each
    // id that has a button.
    if (QPushButton* b = link(id)) b->setEnabled(built_[id] && allowed_[id]);
}

}  // namespace tavlo
