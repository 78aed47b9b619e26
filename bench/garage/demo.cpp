#include "garage/demo.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace garage {

namespace {
void removeDatabase(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}
} // namespace

QString loginText(const Login& login) {
    return QStringLiteral("Empresa %1, usuário %2, senha %3")
        .arg(login.company, login.user, login.password);
}

Size demoSize(const QDate& today) {
    Size s;
    s.companies = 1;
    s.vehicles = 20;
    s.services = 15;
    s.employees = 10;
    s.days = 30;
    s.lastDay = today.addDays(-1);
    return s;
}

Login addAdministrator(db::Database& db, int companies) {
    Login login{companyCode(0), QStringLiteral("ADMIN"), randomPassword()};
    QStringList codes;
    for (int c = 0; c < std::min(companies, 10); ++c)
        codes << companyCode(c);
    addUser(db, {login.user, QStringLiteral("ADMINISTRADOR"), login.password, codes});
    return login;
}

namespace {

// A few work orders to try the entry and its look-up on: open ones with their reported defects
// and closed ones with an executed service each.
void addWorkOrders(db::Database& db, const QDate& lastDay) {
    QStringList vehicles, services;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? ORDER BY C_COD"),
           {companyCode(0)});
    while (q.next() && vehicles.size() < 5)
        vehicles << q.text(0);
    q.exec(QStringLiteral("SELECT S_COD FROM MANSERVI ORDER BY S_COD"));
    while (q.next() && services.size() < 5)
        services << q.text(0);
    const QString reviser =
        db::scalar(db, QStringLiteral("SELECT MIN(F_COD) FROM FREFUNCI")).toString().trimmed();
    if (vehicles.isEmpty() || services.isEmpty())
        return;
    db::Transaction t(db);
    for (int i = 0; i < vehicles.size(); ++i) {
        const bool closed = i >= 3;
        const int number = i + 1;
        const QDate opened = lastDay.addDays(-2 * i);
        db::execute(db,
                    QStringLiteral("INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, "
                                   "M_HAB, M_TIP, M_REV, M_ME1, M_ME2, M_ME3, M_ME4, M_ME5, "
                                   "M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_HFE, M_ME6, M_TAN, "
                                   "M_BOM, M_NRECL, M_DRECL) VALUES (?, ?, ?, 'P', ?, '07:30', "
                                   "?, ?, 0, 0, 0, 0, 0, ?, 0, '', '', ?, ?, 0, '', '', 0, ?)"),
                    {companyCode(0), number, closed ? "F" : "A", opened, closed ? 3 : 4, reviser,
                     vehicles.at(i),
                     closed ? QVariant(opened) : QVariant(QMetaType::fromType<QDate>()),
                     closed ? "17:00" : "", QVariant(QMetaType::fromType<QDate>())});
        db::execute(db,
                    QStringLiteral("INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, "
                                   "D_DES, D_NAT, D_DEF) VALUES (?, 1, '01', '01', ?, ?, 'P', 0)"),
                    {number, closed ? 3 : 4,
                     closed ? QStringLiteral("REVISAO PREVENTIVA")
                            : QStringLiteral("BARULHO NA SUSPENSAO")});
        if (closed)
            db::execute(db,
                        QStringLiteral("INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, "
                                       "E_HIN, E_DFI, E_HFI, E_HKM, E_HEX, E_ZER, E_TOL, E_COM, "
                                       "E_REP, E_ZKM) VALUES (?, ?, 'REVISAO', 3, ?, '08:00', ?, "
                                       "'16:00', 0, 0, 'N', 'V', 0, 0, 'N')"),
                        {number, services.at(i % services.size()), opened, opened});
    }
    t.commit();
}

} // namespace

Login createDemoData(db::Database& db, const Size& size) {
    generate(db, size);
    addWorkOrders(db, size.lastDay);
    return addAdministrator(db, size.companies);
}

bool writeConfiguration(const QString& path, const QString& database, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("O arquivo de configuração %1 já existe.").arg(path));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
    const QString text =
        QStringLiteral("[DataBase]\r\nProtocolo=SQLITE\r\nBanco_de_Dados=%1\r\n\r\n"
                       "[Mascaras]\r\nData_display=dd/mm/yyyy\r\n\r\n"
                       "[Impressao]\r\nRota=PRN\r\n")
            .arg(QDir::toNativeSeparators(QFileInfo(database).absoluteFilePath()));
    f.write(text.toUtf8());
    if (!f.commit())
        return fail(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
    return true;
}

bool createDemo(const QString& configPath, const QString& databasePath, const QDate& today,
                Login* login, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (QFileInfo::exists(databasePath))
        return fail(QStringLiteral("O banco de dados %1 já existe.").arg(databasePath));
    if (QFileInfo::exists(configPath))
        return fail(QStringLiteral("O arquivo de configuração %1 já existe.").arg(configPath));
    for (const QString& path : {configPath, databasePath})
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("Não foi possível criar a pasta de %1.").arg(path));
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Sqlite;
    s.database = databasePath;
    {
        db::Database database(QStringLiteral("darvo_demo"));
        database.configure(s);
        QString openError;
        if (!database.open(&openError))
            return fail(openError);
        try {
            db::createBaseline(database);
            const Login made = createDemoData(database, demoSize(today));
            if (login)
                *login = made;
        } catch (const std::exception& e) {
            database.close();
            removeDatabase(databasePath);
            return fail(QString::fromLocal8Bit(e.what()));
        }
    }
    // The configuration comes last: a failed run leaves no file that points at no database.
    if (!writeConfiguration(configPath, databasePath, error)) {
        removeDatabase(databasePath);
        return false;
    }
    return true;
}

} // namespace garage
