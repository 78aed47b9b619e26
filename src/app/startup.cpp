#include "app/startup.h"

#include "core/generic.h"
#include "core/ini_file.h"
#include "db/database.h"
#include "db/errors.h"
#include "db/scratch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>
#include <exception>

namespace app {

namespace {

// The date fields hold a date as two digits, two digits and the year, day and month in either
// order: the display format must write dates in that shape for them to show and read them.
bool isDateFieldFormat(const QString& qtFormat) {
    const QString& f = qtFormat;
    if (f.size() != 8 && f.size() != 10)
        return false;
    const QString first = f.mid(0, 2), second = f.mid(3, 2), year = f.mid(6);
    const auto separator = [](QChar c) { return c == u'/' || c == u'-' || c == u'.'; };
    return ((first == u"dd" && second == u"MM") || (first == u"MM" && second == u"dd")) &&
           (year == u"yy" || year == u"yyyy") && separator(f.at(2)) && separator(f.at(5));
}

} // namespace

bool loadQtTranslations(const QString& programFolder) {
    static QTranslator* installed = nullptr;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // qt_pt_BR gathers qtbase and the other modules' catalogues.
    const QStringList folders{programFolder + QStringLiteral("/translations"),
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
    for (const QString& folder : folders)
        for (const QString& name : {QStringLiteral("qt_pt_BR"), QStringLiteral("qtbase_pt_BR")})
            if (translator->load(name, folder)) {
                if (installed)
                    QCoreApplication::removeTranslator(installed);
                delete installed;
                installed = translator;
                QCoreApplication::installTranslator(translator);
                return true;
            }
    delete translator;
    return false;
}

QString exposedConfiguration(const QString& path) {
    return QStringLiteral(
               "O arquivo de configuração %1 guarda a senha do banco de dados e pode ser "
               "lido ou alterado por outros usuários além do seu dono. Restrinja-o ao "
               "dono (no Linux: chmod 600 %1) e inicie o programa novamente.")
        .arg(QDir::toNativeSeparators(path));
}

void applyConfiguration(const Configuration& c) {
    generic::formato_data = qtDateFormat(c.dataDisplay);
    generic::rota_impressao = c.rota;
    generic::codigos_normal = c.normal;
    generic::codigos_condensado = c.condensado;
}

bool startUp(const QString& programFolder, const QString& configurationPath, db::Database& db,
             QString* message) {
    generic::mascara_data = QStringLiteral("dd/mm/yyyy");
    generic::formato_data = QStringLiteral("dd/MM/yyyy");
    generic::rota_impressao = QStringLiteral("PRN");
    generic::modo_impressao = QStringLiteral("1");
    generic::linhas_por_pagina = 56;
    generic::quebra_de_pagina = QString(QChar(12));
    generic::orientacao_impressao = QStringLiteral("R");
    QString folder = programFolder;
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    generic::pasta_sistema = folder;
    generic::arquivo_configuracao = configurationPath;

    IniFile ini;
    if (!QFileInfo::exists(configurationPath) || !ini.load(configurationPath)) {
        *message = QStringLiteral("Parâmetros de Configuração não encontrado.");
        return false;
    }
    // It holds the database's login: whoever reads it reaches every table past every right.
    if (openToOthers(configurationPath)) {
        *message = exposedConfiguration(configurationPath);
        return false;
    }
    const Configuration c = readConfiguration(ini);
    if (!isDateFieldFormat(qtDateFormat(c.dataDisplay))) {
        *message = QStringLiteral("O formato de data \"%1\" de Data_display (seção Mascaras) não "
                                  "é um formato de data aceito; use, por exemplo, dd/mm/yyyy.")
                       .arg(c.dataDisplay);
        return false;
    }
    applyConfiguration(c);

    db::ConnectionSettings s = db::ConnectionSettings::fromConfiguration(c);
    // A relative SQLite file is taken from the program's folder, not from where it was started.
    if (s.dialect == db::Dialect::Sqlite && QFileInfo(s.database).isRelative())
        s.database = folder + u'/' + s.database;
    db.configure(s);
    QString error;
    if (!db.open(&error)) {
        *message = error;
        return false;
    }
    // Nothing may escape from here: start-up runs before any handler of the event loop.
    try {
        db::prepareSession(db, db::sessionKey());
    } catch (const db::DbError& e) {
        *message = e.message();
        db.close();
        return false;
    } catch (const std::exception& e) {
        *message = QString::fromLocal8Bit(e.what());
        db.close();
        return false;
    }
    return true;
}

} // namespace app
