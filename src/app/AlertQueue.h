#pragma once
// Messages waiting for the pop-up alert window. Texts come from other workstations and the
// database, so they are kept escaped: the window shows rich text.

#include <QString>
#include <QStringList>

namespace tavlo {

class AlertQueue {
public:
    // Adds a plain-text message (escaped here).
    void Add(const QString& plainText);
    bool empty() const { return messages_.isEmpty(); }
    int size() const { return messages_.size(); }
    // Rich text of the message shown now ("" when empty).
    QString Current() const { return messages_.isEmpty() ? QString() : messages_.front(); }
    // The current message's time is up: the next one, or false when none is left.
    bool Next();

    // The window appeared.
    void Shown() { addedSinceShown_ = false; }
    // The window was closed: queued messages go with it unless one arrived while it showed.
    void Hidden();

private:
    QStringList messages_;
    bool addedSinceShown_ = false;
};

}  // namespace tavlo
