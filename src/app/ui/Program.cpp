#include "app/ui/Program.h"

#include "platform/Version.h"
#include "app/Demo.h"
#include "app/WorkstationSteps.h"
#include "documents/Printers.h"
#include "app/ui/MainWindow.h"
#include "app/ui/WidgetPrompter.h"
#include "i18n/LanguageIndex.h"
#include "i18n/TextIds.h"
#include "platform/ProgramFolder.h"
#include "platform/Termination.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace tavlo {

namespace {
// The language named by the first word of a text table's first line, or AnyLanguage.
QLocale::Language LanguageOfTexts()
{
    const QString name = Tx(kTextLanguageName).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
    for (int l = QLocale::C + 1; l <= QLocale::LastLanguage; ++l) {
        const auto lang = static_cast<QLocale::Language>(l);
        if (QLocale::languageToString(lang).compare(name, Qt::CaseInsensitive) == 0)
            return lang;
    }
    return QLocale::AnyLanguage;
}
}  // namespace

bool InstallQtTranslations()
{
    static QPointer<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    const QLocale::Language lang = LanguageOfTexts();
    if (lang == QLocale::AnyLanguage || lang == QLocale::English)
        return false;
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QLocale(lang), QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
    return true;
}

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kProgramTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Tavlo: point of sale and back office for restaurants, cafes and bars."));
    cli.addHelpOption();
    cli.addVersionOption();
    QCommandLineOption homeOpt(QStringLiteral("home"), QStringLiteral("Program folder (settings, hall state, logs)."),
                               QStringLiteral("DIR"));
    QCommandLineOption quietOpt(QStringLiteral("no-dialogs"),
                                QStringLiteral("Print messages to stderr and take default answers (unattended runs)."));
    QCommandLineOption quitOpt(QStringLiteral("quit-after"),
                               QStringLiteral("Close the window after MS milliseconds (smoke tests)."), QStringLiteral("MS"));
    QCommandLineOption demoOpt(QStringLiteral("demo"),
                               QStringLiteral("Start on a demo cafe: made in the program folder when it holds none yet "
                                              "(without --home or TAVLO_HOME the folder is $XDG_DATA_HOME/tavlo-demo)."));
    cli.addOptions({homeOpt, quietOpt, quitOpt, demoOpt});
    cli.process(app);

    const bool demo = cli.isSet(demoOpt);
    const QString envHome = qEnvironmentVariable("TAVLO_HOME");
    // The demo keeps away from the restaurant's own folder unless one is named.
    const QString folder = demo && cli.value(homeOpt).isEmpty() && envHome.isEmpty()
                               ? UserDataFolder(QStringLiteral("tavlo-demo"))
                               : ResolveProgramFolder(cli.value(homeOpt), envHome, QCoreApplication::applicationDirPath());
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "tavlo: cannot create the program folder %s\n", qPrintable(folder));
        return 2;
    }
    // A folder that already has its files starts as it is: the demo's own, changed or not, or a
    // real one that the demo must never overwrite.
    if (demo && FolderIsFresh(folder)) {
        const DemoResult made = MakeDemoRestaurant(folder, PrinterQueues());
        if (!made.ok) {
            std::fprintf(stderr, "tavlo: the demo was not made: %s\n", qPrintable(made.error));
            return 2;
        }
    }

    // Before any dialog: Qt's buttons speak the interface language too.
    InstallQtTranslations();

    const bool unattended = cli.isSet(quietOpt) || qEnvironmentVariableIsSet("TAVLO_NO_DIALOGS");
    WidgetPrompter widgetPrompter;
    ConsolePrompter consolePrompter;
    Prompter& prompter = unattended ? static_cast<Prompter&>(consolePrompter) : widgetPrompter;

    // 1. one instance per program folder; the running one is left alone.
    // A lock that cannot be made at all (the folder is not writable, the disk is full) is no
    // other instance: the start goes on and step 4 says what is wrong.
    SingleInstanceGuard guard(folder);
    if (!guard.acquire() && guard.heldByAnother()) {
        const QString text = FrameText(Tx(kTextAlreadyRunning)) + QLatin1Char('\r');
        if (unattended) {
            std::fprintf(stderr, "tavlo: %s\n", qPrintable(text.trimmed()));
        } else {
            QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok);
            box.exec();
        }
        return 1;
    }

    // 2. the window; its creation runs the start-up sequence.
    Clock clock;
    auto ws = std::make_unique<Workstation>(folder, prompter, clock);
    MainWindow window(std::move(ws), std::make_unique<WorkstationSteps>());
    widgetPrompter.setParent(&window);
    if (window.terminated() || window.workstation().db.endProgram)
        return 3;

    // 3. the language index file.
    if (auto idx = ReadLanguageIndexFile(QDir(folder).filePath(QStringLiteral("yazik.txt")))) {
        window.workstation().languageIndex = *idx;
        WorkstationSteps().ApplyInterfaceLanguage(window.workstation());
        InstallQtTranslations();
    }
    // 4. the program keeps its files in its folder: say so when it cannot write there.
    if (!guard.held() || !IsFolderWritable(folder))
        prompter.ShowNotice(Tx(kTextNeedsAdministrator) + QLatin1Char('\n') + QDir::toNativeSeparators(folder), true);

    TerminationWatcher termination([&window] { window.close(); });
    window.show();
    if (unattended)
        std::fprintf(stderr, "tavlo: ready (%s)\n", qPrintable(folder));
    if (cli.isSet(quitOpt))
        QTimer::singleShot(cli.value(quitOpt).toInt(), &window, &QWidget::close);
    return app.exec();
}

}  // namespace tavlo
