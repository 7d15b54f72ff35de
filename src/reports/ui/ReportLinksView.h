#pragma once
// The reports page's three link bars. A link is enabled when its report is built and the
// settings allow it (a report of a feature that is switched off stays disabled).

#include "reports/ReportCatalogue.h"

#include <QWidget>
#include <map>

class QPushButton;

namespace tavlo {

class ReportLinksView : public QWidget {
    Q_OBJECT
public:
    explicit ReportLinksView(QWidget* parent = nullptr);

    // Whether the settings allow the report (all are allowed until told otherwise).
    void setAllowed(ReportId id, bool allowed);
    QPushButton* link(ReportId id) const;

signals:
    void reportChosen(tavlo::ReportId id);

private:
    void refresh(ReportId id);

    std::map<ReportId, QPushButton*> links_;
    std::map<ReportId, bool> allowed_;
    std::map<ReportId, bool> built_;
};

}  // namespace tavlo
