#pragma once
// The demo restaurant: a program folder with a small cafe that works as one at once (menu with
// photos, kitchen stations, staff, a laid-out hall, open orders, a day of paid history), made by
// the workstation's own rules: the orders are taken, sent, billed and paid by a headless station
// as a waiter would, so every file is exactly what the program itself writes.

#include <QString>
#include <QStringList>

namespace tavlo {

// The file of the program folder whose text the welcome page shows under the greeting.
inline constexpr char kWelcomeNoteFileName[] = "welcome.txt";

struct DemoResult {
    bool ok = false;
    QString error;    // why not, in plain English
    QString printer;  // where the kitchen tickets and bills print: a print queue or a folder
};

// True when `folder` holds no settings file yet (a demo may be made there).
bool FolderIsFresh(const QString& folder);

// Makes the demo in `folder`, which must be fresh (it is made in FOLDER.making beside it and moved
// in whole). `printQueues`: the print system's queues; a
// queue with "PDF" in its name takes the tickets and bills, else they go as PDF files into the
// folder's "printed" subfolder. Needs a QGuiApplication (photos, tickets and bills are drawn).
DemoResult MakeDemoRestaurant(const QString& folder, const QStringList& printQueues);

}  // namespace tavlo
