#pragma once
// The program's instructions: the HTML page built into the program, in the interface language,
// shown in a window of its own (no browser or network needed at the counter).

#include <QDialog>

class QTextBrowser;

namespace tavlo {

// The built-in help page.
inline constexpr char kHelpPage[] = "qrc:/help/index.html";

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    QTextBrowser* browser() const { return browser_; }

private:
    QTextBrowser* browser_;
};

}  // namespace tavlo
