#pragma once
// Every question or notice the program puts to the user goes through Prompter, so that core code
// runs unchanged in tests (ScriptedPrompter) and in the window (the widget prompter in app/ui).

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>

namespace tavlo {

enum class Answer { Ok, Cancel, Yes, No };

// The text of every message box stands between 15 spaces on each side.
QString FrameText(const QString& text);

class Prompter {
public:
    virtual ~Prompter() = default;

    // Information or warning notice with an OK button.
    virtual void ShowNotice(const QString& text, bool warning) = 0;
    // true for OK.
    virtual bool AskOkCancel(const QString& text) = 0;
    // true for Yes.
    virtual bool AskYesNo(const QString& text) = 0;
    virtual Answer AskYesNoCancel(const QString& text) = 0;
    // A password typed by the user; nullopt when the prompt was cancelled.
    virtual std::optional<QString> AskPassword(const QString& caption) = 0;
    // A file chosen to open; empty when cancelled.
    virtual QString AskOpenFile(const QString& caption, const QString& folder, const QString& filter) = 0;

    // Beeps before a message box when the sound setting is on.
    void setSoundEnabled(bool on) { soundEnabled_ = on; }
    bool soundEnabled() const { return soundEnabled_; }
    // The click sound of keys and buttons (the window's system beep; tests count it). Beep()
    // sounds it when the sound setting is on.
    void setBeeper(std::function<void()> beeper) { beeper_ = std::move(beeper); }
    bool hasBeeper() const { return static_cast<bool>(beeper_); }
    void Beep() const
    {
        if (soundEnabled_ && beeper_)
            beeper_();
    }
    // Touch mode: passwords are typed on the on-screen password keypad.
    void setTouchInput(bool on) { touchInput_ = on; }
    bool touchInput() const { return touchInput_; }

private:
    bool soundEnabled_ = true;
    bool touchInput_ = false;
    std::function<void()> beeper_;
};

// Answers from a script and keeps what was asked: tests, and runs without a window.
class ScriptedPrompter final : public Prompter {
public:
    struct Entry {
        QString kind;  // "notice", "warning", "okcancel", "yesno", "yesnocancel", "password", "file"
        QString text;  // unframed text
    };

    void ShowNotice(const QString& text, bool warning) override;
    bool AskOkCancel(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    Answer AskYesNoCancel(const QString& text) override;
    std::optional<QString> AskPassword(const QString& caption) override;
    QString AskOpenFile(const QString& caption, const QString& folder, const QString& filter) override;

    // Answers used in order; when the queue is empty the default answer is taken.
    void queueAnswer(Answer a) { answers_.push_back(a); }
    void queuePassword(std::optional<QString> p) { passwords_.push_back(std::move(p)); }
    void queueFile(QString f) { files_.push_back(std::move(f)); }
    void setDefaultAnswer(Answer a) { defaultAnswer_ = a; }

    const std::vector<Entry>& asked() const { return asked_; }
    QStringList texts() const;
    void clear() { asked_.clear(); }

private:
    Answer next();
    std::vector<Entry> asked_;
    std::deque<Answer> answers_;
    std::deque<std::optional<QString>> passwords_;
    std::deque<QString> files_;
    Answer defaultAnswer_ = Answer::Ok;
};

}  // namespace tavlo

namespace tavlo {

// For runs without anyone at the screen (automation, smoke tests): every message goes to stderr,
// questions take the default answer, password prompts are cancelled.
class ConsolePrompter final : public Prompter {
public:
    explicit ConsolePrompter(Answer defaultAnswer = Answer::Ok) : default_(defaultAnswer) {}
    void ShowNotice(const QString& text, bool warning) override;
    bool AskOkCancel(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    Answer AskYesNoCancel(const QString& text) override;
    std::optional<QString> AskPassword(const QString& caption) override;
    QString AskOpenFile(const QString& caption, const QString& folder, const QString& filter) override;

private:
    void print(const char* kind, const QString& text);
    Answer default_;
};

}  // namespace tavlo
