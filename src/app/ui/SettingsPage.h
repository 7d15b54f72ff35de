#pragma once
// The settings page TabSheet_Nastr: seven sub-pages generated from the settings catalogue, one
// control a setting. The page only edits its controls; Take() hands a candidate to the apply.

#include "model/Settings.h"

#include <QWidget>
#include <array>

class QAbstractButton;
class QButtonGroup;
class QScrollArea;
class QTabWidget;
class QVBoxLayout;

namespace tavlo {

class SettingsPageView : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPageView(QWidget* parent = nullptr);

    // Sets every control from `s` (the first listed radio button for an unknown code).
    void Show(const Settings& s);
    // `base` with every setting the page edits taken from its control.
    Settings Take(const Settings& base) const;

    // Opens the sub-page of a setting and puts the cursor in its control.
    void FocusSetting(SettingId id);

    // The control of a setting (nullptr when the page has none); radio groups give their box.
    QWidget* control(SettingId id) const { return entries_[static_cast<std::size_t>(id)].widget; }
    QButtonGroup* radioGroup(SettingId id) const { return entries_[static_cast<std::size_t>(id)].group; }
    QTabWidget* tabs() const { return tabs_; }
    QScrollArea* scrollArea(int tab) const;

    // Places a widget of another subsystem at the end of a sub-page.
    void AddToPage(SettingsPage page, QWidget* w);
    // Sets a text control without touching the others (e.g. a file chosen by a button).
    void SetText(SettingId id, const QString& text);

signals:
    void applyRequested();
    // The "Дизайнер" button beside a template setting: `builtIn` is the template it replaces.
    void templateDesignerRequested(SettingId id, const QString& fileName, const QString& builtIn);
    // "серверную" checked or unchecked on the page (not yet applied).
    void serverModeChanged(bool server);
    void skinRequested();

protected:
    // A wheel turned over a box that does not have the focus scrolls the page, not the value.
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    struct Entry {
        QWidget* widget = nullptr;
        QButtonGroup* group = nullptr;
        SettingValue value;  // colour and font buttons keep their value here
    };

    QWidget* buildControl(const SettingDescriptor& d, QWidget* parent);
    // The template setting's field with its "Дизайнер" button beside it.
    QWidget* withDesignerButton(SettingId id, QWidget* edit, const QString& builtIn, QWidget* parent);
    QWidget* buildRow(const SettingDescriptor& d, QWidget* parent);
    void setColourButton(SettingId id, std::uint32_t bgr);
    void setFontButton(SettingId id, const TFon& f);
    void updateEnabling();
    Entry& entry(SettingId id) { return entries_[static_cast<std::size_t>(id)]; }
    const Entry& entry(SettingId id) const { return entries_[static_cast<std::size_t>(id)]; }

    QTabWidget* tabs_ = nullptr;
    std::array<QVBoxLayout*, 8> pageColumns_{};
    std::array<Entry, kSettingCount> entries_{};
};

// Label of a setting on the page: its caption, or a short one of ours where the control has none.
QString SettingLabel(SettingId id);

}  // namespace tavlo
