#include "app/startup.h"
#include "core/configuration.h"
#include "core/dialogs.h"
#include "db/database.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Darvo e Abastecimento"));
    QString message;
    const QString exe = QCoreApplication::applicationFilePath();
    db::Database& database = db::Database::main();
    if (!app::startUp(QCoreApplication::applicationDirPath(), configurationPathFor(exe), database,
                      &message)) {
        dialogs::error(message);
        return 1;
    }
    QMainWindow window;
    window.setObjectName(QStringLiteral("MenuPrinc"));
    window.setWindowTitle(QStringLiteral("Sistema de Abastecimento e Manutenção"));
    window.resize(800, 599);
    window.setCentralWidget(new QLabel(QStringLiteral("Sistema de Abastecimento e Manutenção"),
                                       &window));
    window.show();
    const int rc = QApplication::exec();
    database.close();
    return rc;
}
