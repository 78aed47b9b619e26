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

// Open service requests with the defects the reviser recorded, and the services grouped under
// the first revision service, so the request's prints can be tried.
void addServiceRequests(db::Database& db, const QDate& lastDay) {
    QStringList vehicles;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A' ORDER BY "
                          "C_COD"),
           {companyCode(0)});
    while (q.next())
        vehicles << q.text(0);
    vehicles = vehicles.mid(5, 3);
    const QString reviser =
        db::scalar(db, QStringLiteral("SELECT MIN(F_COD) FROM FREFUNCI")).toString().trimmed();
    const QString revision =
        db::scalar(db, QStringLiteral("SELECT MIN(S_COD) FROM MANSERVI WHERE S_TIP = 'R'"))
            .toString()
            .trimmed();
    db::Transaction t(db);
    qint64 number =
        db::toInteger(db::scalar(db, QStringLiteral("SELECT MAX(M_OSE) FROM MANMOVIM"))) + 1;
    static const char* defects[][2] = {{"LUZ DO PAINEL ACESA", "VAZAMENTO DE OLEO"},
                                       {"FREIO PUXANDO PARA A DIREITA", "PORTA TRASEIRA EMPERRADA"},
                                       {"MOTOR FALHANDO NA SUBIDA", "AR CONDICIONADO SEM FORCA"}};
    for (int i = 0; i < vehicles.size(); ++i, ++number) {
        db::execute(db,
                    QStringLiteral("INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_NAT, M_DAB, "
                                   "M_HAB, M_TIP, M_REV, M_ME1, M_ME2, M_ME3, M_ME4, M_ME5, "
                                   "M_CAR, M_CHA, M_MOT, M_LIN, M_DFE, M_HFE, M_ME6, M_TAN, "
                                   "M_BOM, M_NRECL, M_DRECL) VALUES (?, ?, 'A', 'P', ?, '06:45', "
                                   "?, ?, 88, 7, 4, 0, 0, ?, 0, '', '', ?, '', 0, '', '', 0, ?)"),
                    {companyCode(0), number, lastDay.addDays(-i), i == 0 ? 3 : 1, reviser,
                     vehicles.at(i), QVariant(QMetaType::fromType<QDate>()),
                     QVariant(QMetaType::fromType<QDate>())});
        for (int d = 0; d < 2; ++d)
            db::execute(db,
                        QStringLiteral("INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, "
                                       "D_DES, D_NAT, D_DEF) VALUES (?, ?, ?, ?, ?, ?, 'F', 0)"),
                        {number, d + 1, d == 0 ? "01" : "02", d == 0 ? "01" : "05", i == 0 ? 3 : 1,
                         QString::fromLatin1(defects[i][d])});
    }
    if (!revision.isEmpty()) {
        q.exec(QStringLiteral("SELECT S_COD FROM MANSERVI WHERE S_TIP = 'N' ORDER BY S_COD"));
        QStringList grouped;
        while (q.next() && grouped.size() < 6)
            grouped << q.text(0);
        for (const QString& g : std::as_const(grouped))
            db::execute(db,
                        QStringLiteral("INSERT INTO MANASSOCIA (A_COD, A_ASS) SELECT ?, ? WHERE "
                                       "NOT EXISTS (SELECT 1 FROM MANASSOCIA WHERE A_COD = ? AND "
                                       "A_ASS = ?)"),
                        {revision, g, revision, g});
    }
    t.commit();
}

// Monitoring units to allocate (some already on the first vehicles, with their movements) and
// the workshop's equipment with its periodic services.
void addEquipment(db::Database& db, const QDate& lastDay) {
    QStringList vehicles;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT C_COD FROM MANCARRO WHERE C_EMP = ? AND C_CON = 'A' ORDER BY "
                          "C_COD"),
           {companyCode(0)});
    while (q.next() && vehicles.size() < 3)
        vehicles << q.text(0);
    if (vehicles.size() < 3)
        return;
    struct Kind {
        const char *table, *prefix, *movement, *movementPrefix;
        int width;
        const char* brand;
    };
    const Kind kinds[] = {{"MANCADGPS", "G_", "MANMOVGPS", "MG_", 6, "RASTREADOR R1"},
                          {"MANCADDVR", "D_", "MANMOVDVR", "MD_", 6, "GRAVADOR G4"},
                          {"MANCADCAM", "C_", "MANMOVCAM", "MC_", 6, "CAMERA HD"},
                          {"MANCADEXT", "E_", "MANMOVEXT", "EX_", 6, "PO QUIMICO 4KG"},
                          {"MANCADBRELUM", "C_", "MANMOVBRELUM", "MC_", 15, "BRELUM"}};
    const QDate installed = lastDay.addDays(-20);
    db::Transaction t(db);
    for (const Kind& k : kinds) {
        const QString p = QString::fromLatin1(k.prefix);
        const QString m = QString::fromLatin1(k.movementPrefix);
        for (int n = 1; n <= 4; ++n) {
            const QString code = QString::number(n).rightJustified(k.width, u'0');
            // Units 1 and 2 are on the first two vehicles; 3 and 4 wait in stock.
            const bool on = n <= 2;
            const QString vehicle = on ? vehicles.at(n - 1) : QString();
            db::Query insert(db);
            insert.prepare(QStringLiteral("INSERT INTO %1 (%2COD, %2MAR, %2SER, %2CON, %2CAR, "
                                          "%2ULT) VALUES (?, ?, ?, ?, ?, ?)")
                               .arg(QString::fromLatin1(k.table), p));
            insert.bind(code).bind(QString::fromLatin1(k.brand));
            insert.bind(QStringLiteral("SN%1").arg(1000 + n)).bind(on ? 1 : 0).bind(vehicle);
            insert.bind(on ? installed : QDate());
            insert.exec();
            if (!on)
                continue;
            db::Query move(db);
            move.prepare(QStringLiteral("INSERT INTO %1 (%2DAT, %2CAR, %2SEQ, %2SAI, %2ENT, "
                                        "%2MOT, %2DES) VALUES (?, ?, 1, '', ?, 'INSTALACAO', 0)")
                             .arg(QString::fromLatin1(k.movement), m));
            move.bind(installed).bind(vehicle).bind(code);
            move.exec();
        }
    }
    db::execute(db, QStringLiteral("UPDATE MANCADEXT SET E_VEN = ?"), {lastDay.addYears(1)});
    const struct {
        int code;
        const char *description, *brand;
        QStringList services;
    } equipment[] = {
        {1, "ELEVADOR AUTOMOTIVO", "ELEVADOR 4T", {"LUBRIFICAR FUSOS", "VERIFICAR CABOS"}},
        {2,
         "COMPRESSOR DE AR",
         "PISTAO 10 PES",
         {"DRENAR RESERVATORIO", "TROCAR OLEO", "LIMPAR FILTRO"}},
    };
    for (const auto& e : equipment) {
        db::execute(db,
                    QStringLiteral("INSERT INTO MANEQUIPA_MASTER (EM_EMP, EM_COD, EM_DES, EM_MAR, "
                                   "EM_SER, EM_AQU, EM_CON, EM_STA) VALUES (?, ?, ?, ?, ?, ?, "
                                   "'0', '')"),
                    {companyCode(0), e.code, QString::fromLatin1(e.description),
                     QString::fromLatin1(e.brand), QStringLiteral("SN-%1").arg(e.code),
                     lastDay.addYears(-3)});
        for (int s = 0; s < e.services.size(); ++s)
            db::execute(db,
                        QStringLiteral("INSERT INTO MANEQUIPA_DETALHES (ED_EMP, ED_COD, ED_SEQ, "
                                       "ED_DES, ED_PER) VALUES (?, ?, ?, ?, ?)"),
                        {companyCode(0), e.code, s + 1, e.services.at(s), (s + e.code) % 6});
    }
    t.commit();
}

} // namespace

Login createDemoData(db::Database& db, const Size& size) {
    generate(db, size);
    addWorkOrders(db, size.lastDay);
    addServiceRequests(db, size.lastDay);
    addEquipment(db, size.lastDay);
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
