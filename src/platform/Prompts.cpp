/*
 * Answers the program's prompts without a window. The scripted prompter records each prompt before
 * it looks for a reply, then takes the reply from the front of a queue: one queue for button
 * answers, one for passwords and one for files. The console prompter keeps no queue and writes
 * each prompt to stderr, replying from its fixed default or as if cancelled.
 */
#include "platform/Prompts.h"

namespace tavlo {

QString FrameText(const QString& text)
{
    // Built once and reused; a two-character text comes out 32 characters long.
    static const QString pad(15, QLatin1Char(' '));
    return pad + text + pad;
}

Answer ScriptedPrompter::next()
{
    // All three button questions draw from this one queue, so answers must be queued in the order
    // the questions come. The default is not used up.
    if (answers_.empty())
        return defaultAnswer_;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

void ScriptedPrompter::ShowNotice(const QString& text, bool warning)
{
    // A notice takes no answer from the queue.
    asked_.push_back({warning ? QStringLiteral("warning") : QStringLiteral("notice"), text});
}

bool ScriptedPrompter::AskOkCancel(const QString& text)
{
    asked_.push_back({QStringLiteral("okcancel"), text});
    Answer a = next();
    // Ok and Yes both count as consent, so one default serves both kinds of question.
    return a == Answer::Ok || a == Answer::Yes;
}

bool ScriptedPrompter::AskYesNo(const QString& text)
{
    asked_.push_back({QStringLiteral("yesno"), text});
    Answer a = next();
    return a == Answer::Yes || a == Answer::Ok;
}

Answer ScriptedPrompter::AskYesNoCancel(const QString& text)
{
    asked_.push_back({QStringLiteral("yesnocancel"), text});
    // Handed back as queued: an Ok stays Ok and is not turned into Yes.
    return next();
}

std::optional<QString> ScriptedPrompter::AskPassword(const QString& caption)
{
    asked_.push_back({QStringLiteral("password"), caption});
    // An empty queue acts as a cancelled prompt, just like a queued nullopt.
    if (passwords_.empty())
        return std::nullopt;
    // Swapped out rather than copied: the copy of an optional QString made GCC see an
    // uninitialised read at -O3.
    std::optional<QString> p;
    // The swap leaves nullopt at the front, so the pop must follow.
    p.swap(passwords_.front());
    passwords_.pop_front();
    return p;
}

QString ScriptedPrompter::AskOpenFile(const QString& caption, const QString&, const QString&)
{
    asked_.push_back({QStringLiteral("file"), caption});
    if (files_.empty())
        return {};
    QString f = files_.front();
    files_.pop_front();
    return f;
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const auto& e : asked_)
        out << e.text;
    return out;
}

}  // namespace tavlo

#include <cstdio>

namespace tavlo {

void ConsolePrompter::print(const char* kind, const QString& text)
{
    // The text is passed as an argument, not as the format, so a percent sign in it prints as it
    // is.
    std::fprintf(stderr, "tavlo %s: %s\n", kind, text.toUtf8().constData());
}

void ConsolePrompter::ShowNotice(const QString& text, bool warning)
{
    print(warning ? "warning" : "notice", text);
}

bool ConsolePrompter::AskOkCancel(const QString& text)
{
    print("question", text);
    return default_ == Answer::Ok || default_ == Answer::Yes;
}

bool ConsolePrompter::AskYesNo(const QString& text)
{
    print("question", text);
    return default_ == Answer::Ok || default_ == Answer::Yes;
}

Answer ConsolePrompter::AskYesNoCancel(const QString& text)
{
    print("question", text);
    return default_;
}

std::optional<QString> ConsolePrompter::AskPassword(const QString& caption)
{
    print("password", caption);
    // Cancelled whatever the default answer is, since a button answer cannot supply a password.
    return std::nullopt;
}

QString ConsolePrompter::AskOpenFile(const QString& caption, const QString&, const QString&)
{
    print("file", caption);
    return {};
}

}  // namespace tavlo
