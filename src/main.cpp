/*
 * Runs the program from splash to shutdown: it installs translations and form rules, starts up
 * with the database, builds the main window and enters the event loop. Start-up has to succeed
 * before the window is created, and the splash covers that time. A timer keeps the scratch session
 * alive during the loop and is stopped before the connection is closed.
 */
#include "app/apres.h"
#include "app/form_registry.h"
#include "app/menu_princ.h"
#include "app/self_update.h"
#include "app/startup.h"
#include "controls/form_rules.h"
#include "core/configuration.h"
#include "core/dialogs.h"
#include "core/generic.h"
#include "core/ini_file.h"
#include "db/database.h"
#include "db/error_policy.h"
#include "db/scratch.h"
#include "ui/install.h"

#include <QApplication>
#include <QTimer>
#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);

    auto splash = std::make_unique<app::TApres>();
    splash->show();
    // The event loop is not running yet, so the painting is forced here; otherwise the splash
    // could stay blank during start-up.
    splash->repaint();
    QApplication::processEvents();

    QApplication::setApplicationName(QStringLiteral("Darvo e Abastecimento"));
    app::loadQtTranslations(QCoreApplication::applicationDirPath());
    formrules::install();
    ui::install();

    db::Database& database = db::Database::main();
    QString message;
    if (!app::startUp(QCoreApplication::applicationDirPath(),
                      configurationPathFor(QCoreApplication::applicationFilePath()), database,
                      &message)) {
        // Taken down first, so that the splash is gone while the error is on screen.
        splash.reset();
        dialogs::error(message);
        return 1;
    }

    // Long-lived forms are created by the registry the first time the menu shows them.
    app::registerForms();
    app::TMenuPrinc window(database);
    IniFile ini;
    ini.load(generic::arquivo_configuracao);
    const app::UpdateSettings update = app::UpdateSettings::fromIni(ini);
    const QString folder = QCoreApplication::applicationDirPath();
    // Both callbacks hold references to locals of main, so they may run only while those locals
    // exist.
    window.firstActivation = [&] {
        app::fetchUpdaterIfNeeded(update, folder, window.downloadBar());
    };
    window.updateCheck = [&] {
        return app::checkAndStartUpdate(database, update, folder,
                                        QCoreApplication::applicationFilePath());
    };
    // The scratch session stays live while the program runs; the main window's closing takes its
    // rows before it closes the connection.
    QTimer sessionSeen;
    QObject::connect(&sessionSeen, &QTimer::timeout, [&database] {
        if (database.isOpen())
            db::runHandled([&database] { db::keepScratchSession(database, db::sessionKey()); });
    });
    // QTimer counts in milliseconds, the constant in seconds.
    sessionSeen.start(db::SessionHeartbeatSeconds * 1000);
    splash.reset();
    window.show();
    const int rc = QApplication::exec();
    sessionSeen.stop();
    database.close();
    return rc;
}
