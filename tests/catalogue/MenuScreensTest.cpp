// The menu's screens at the two usual screen sizes: no caption is cut, no controls overlap and
// every control is tall enough for a finger. With TAVLO_SCREENSHOT_DIR set, each screen is also
// written there as a PNG.
#include "support/Screenshots.h"
#include "CatalogueFixtures.h"

#include "app/Startup.h"
#include "app/ui/MainWindow.h"
#include "catalogue/ui/DishEditorDialog.h"
#include "catalogue/ui/MenuPanel.h"
#include "catalogue/ui/ModifiersDialog.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tavlo;
using namespace tavlo::test;
using S = SettingId;

namespace {

// In pixels. The check is a strict "less than", so a 34 px control passes and a 33 px one is
// reported.
constexpr int kMinTouchHeight = 34;

// Returns one line of text for each fault, so an empty list means the screen passed. It reads
// visibility and laid-out geometry, so the caller must show `root` and process pending events
// first.
QStringList Problems(QWidget* root)
{
    QStringList problems;
    // Grouped by parent because geometry() is in the parent's coordinates: only rectangles of
    // siblings can be compared.
    std::map<QWidget*, std::vector<QWidget*>> byParent;
    int checked = 0;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // The inner parts of a combo box are skipped; the box is judged as one control.
        if (!w->isVisible() || w->parentWidget()->inherits("QComboBox"))
            continue;
        // Controls are held to the touch height, texts to their width. A push button is both; a
        // check box is only a text here, so its height is not checked.
        const bool control = qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w)
            || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QComboBox*>(w);
        // A label without text, such as one that holds only a picture, has no caption to cut.
        const bool text = qobject_cast<QAbstractButton*>(w) || (qobject_cast<QLabel*>(w) && !static_cast<QLabel*>(w)->text().isEmpty());
        if (!control && !text)
            continue;
        // The line edit inside a spin box is lower than the box around it and would be reported as
        // too small; the spin box itself is checked.
        if (qobject_cast<QLineEdit*>(w) && w->parentWidget()->inherits("QAbstractSpinBox"))
            continue;
        ++checked;
        byParent[w->parentWidget()].push_back(w);
        const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
        // Only captions are held to the size hint. A line edit may be narrower than its hint,
        // because its text scrolls.
        if (text && w->width() < w->sizeHint().width())
            problems << QStringLiteral("clipped %1 (%2 < %3)").arg(name).arg(w->width()).arg(w->sizeHint().width());
        if (control && w->height() < kMinTouchHeight)
            problems << QStringLiteral("too small to touch %1 (%2 px high)").arg(name).arg(w->height());
    }
    // Each pair of siblings is compared once. Rectangles that merely touch share no pixel and do
    // not count as an overlap.
    for (const auto& [parent, kids] : byParent)
        for (std::size_t i = 0; i < kids.size(); ++i)
            for (std::size_t j = i + 1; j < kids.size(); ++j)
                if (kids[i]->geometry().intersects(kids[j]->geometry()))
                    problems << QStringLiteral("overlap %1 / %2").arg(kids[i]->objectName(), kids[j]->objectName());
    // A form row's label is level with its field.
    for (QFormLayout* form : root->findChildren<QFormLayout*>())
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            // A row that spans both columns has no label item, and a hidden label has no position
            // worth comparing.
            if (!label || !field || !label->widget() || !label->widget()->isVisible())
                continue;
            // Up to 2 px between the two centres is accepted; 3 px is reported.
            if (std::abs(label->geometry().center().y() - field->geometry().center().y()) > 2)
                problems << QStringLiteral("label %1 off its field").arg(static_cast<QLabel*>(label->widget())->text());
        }
    // Lists show every column without scrolling sideways.
    for (QAbstractScrollArea* area : root->findChildren<QAbstractScrollArea*>())
        if (area->isVisible() && area->horizontalScrollBar()->maximum() > 0)
            problems << QStringLiteral("%1 scrolls sideways by %2 px").arg(area->objectName()).arg(area->horizontalScrollBar()->maximum());
    // Without this a screen that failed to show anything would return an empty list and pass.
    if (checked == 0)
        problems << QStringLiteral("no visible controls found to check");
    return problems;
}

// For each size the test fills a workstation with data, opens the admin mode and checks the panel,
// then does the same with the two dialogs on top of that window. All objects are built anew in
// each round, so the sizes do not affect each other.
TEST(MenuScreens, PanelAndDialogsAtBothScreenSizes)
{
    for (const QSize size : {QSize(1024, 768), QSize(1920, 1080)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTemporaryDir home;
        ScriptedPrompter prompter;
        Clock clock;
        // Fixed before the workstation is built, so a run does not depend on the real time.
        clock.setFixed(ToDayCount(QDate(2026, 12, 15), QTime(12, 0)));
        MainWindow w(std::make_unique<Workstation>(home.path() + QLatin1Char('/'), prompter, clock),
                     std::make_unique<StartupSteps>());
        Workstation& ws = w.workstation();
        // Switched on before any screen is built: the editor's stop-list and station controls
        // depend on such settings, and Problems() skips whatever is hidden.
        ws.settings.setFlag(S::CheckBox_IspStopList, true);
        ws.settings.setFlag(S::CheckBox_IspStrih, true);
        ws.settings.setFlag(S::Panel_SpisKuh, true);
        ws.refs.AListTip = SmallMenu();
        // Adds dishes 100 to 111 with longer names, which makes the list longer and its name
        // column wider.
        for (int i = 0; i < 12; ++i)
            ws.refs.AListTip[0].Bludi.push_back(Dish(100 + i, QStringLiteral("Суп дня № %1 с гренками").arg(i + 1), 180 + i));
        ws.refs.AListKuh.resize(1);
        // The same number as OtvKuh of the first dish below, so the dish editor has a station to
        // show.
        ws.refs.AListKuh[0].ID = 4;
        ws.refs.AListKuh[0].Povar = QStringLiteral("Горячий цех");
        ws.refs.AListTip[0].Bludi[0].OtvKuh = 4;
        ws.refs.AListTip[0].Bludi[0].KolSL = 12;
        ws.refs.AListEdIzm = {{3, QStringLiteral("г")}, {6, QStringLiteral("мл")}, {9, QStringLiteral("шт")}};
        // The last text is long on purpose: it tries the width of the modifier list.
        ws.refs.AListModif = {{1, QStringLiteral("без лука")}, {2, QStringLiteral("острое")},
                              {3, QStringLiteral("с собой")}, {4, QStringLiteral("подать позже, после горячего")}};
        w.resize(size);
        w.show();
        // Ends the test here if the mode does not open, before the panel is used.
        ASSERT_TRUE(w.OpenMode(WorkModeId::Admin));
        // Lets the posted layout and paint events run; sizes read earlier could be those from
        // before the resize.
        QApplication::processEvents();
        MenuPanel* panel = w.menuPanel();
        QStringList problems = Problems(panel);
        EXPECT_TRUE(problems.isEmpty()) << "menu panel " << tag.toStdString() << ": " << problems.join(u'\n').toStdString();
        test::SaveScreenshot(&w, QStringLiteral("menu-panel-") + tag);

        // Holds pointers into the workstation, which therefore has to outlive the dialog.
        MenuServices services;
        services.refs = &ws.refs;
        services.settings = &ws.settings;
        services.prompter = &prompter;
        services.photoFolder = ws.photoFolder();
        DishEditorDialog dish(ws.refs.AListTip[0].Bludi[0], &ws.refs.AListTip[0].Bludi[0], services, &w);
        dish.show();
        QApplication::processEvents();
        // Problems() looks only inside the dialog, so a dialog taller than the screen needs a
        // check of its own.
        EXPECT_LE(dish.height(), size.height()) << tag.toStdString();
        problems = Problems(&dish);
        EXPECT_TRUE(problems.isEmpty()) << "dish editor " << tag.toStdString() << ": " << problems.join(u'\n').toStdString();
        test::SaveScreenshot(&dish, QStringLiteral("dish-editor-") + tag);
        dish.hide();

        int last = 1;
        ModifiersDialog modifiers({ws.refs.AListModif, prompter, nullptr, false, nullptr, {}}, last, &w);
        modifiers.show();
        QApplication::processEvents();
        problems = Problems(&modifiers);
        EXPECT_TRUE(problems.isEmpty()) << "modifiers " << tag.toStdString() << ": " << problems.join(u'\n').toStdString();
        test::SaveScreenshot(&modifiers, QStringLiteral("modifiers-") + tag);
        modifiers.hide();
        w.hide();
    }
}

}  // namespace
