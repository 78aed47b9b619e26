/*
 * Builds a demonstration garage: a new SQLite database filled with generated data, an
 * administrator to log in with, and a configuration file that names the database. createDemo()
 * runs the whole sequence and undoes the database when a step fails. The data comes in layers:
 * generate() lays the base, demoGarage() reads back what it stored, and the parts of demoParts()
 * add to it in list order. Errors inside the filling travel as exceptions and become a message and
 * a false result in createDemo().
 */
#include "garage/demo.h"

#include "db/database.h"
#include "db/query.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "garage/demo_parts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace garage {

namespace {
constexpr QFileDevice::Permissions OwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The empty suffix is the database itself, the others the write-ahead log and shared memory files
// SQLite keeps beside it. A file that doesn't exist is passed over, as the result of the removal
// isn't looked at.
void removeDatabase(const QString& path) {
    for (const char* suffix : {"", "-wal", "-shm"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// The database file made empty and owner-only before SQLite opens it: SQLite keeps the file's
// mode and gives it to the journal files it makes beside it.
bool createPrivateFile(const QString& path, QString* error) {
    QFile f(path);
    // NewOnly makes the open fail when the file already exists, so a file that appears after the
    // caller's own check is neither emptied nor taken over.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnly))
        return true;
    *error = QStringLiteral("Não foi possível criar %1: %2").arg(path, f.errorString());
    return false;
}
} // namespace

QString loginText(const Login& login) {
    return QStringLiteral("Empresa %1, usuário %2, senha %3")
        .arg(login.company, login.user, login.password);
}

// The data ends the day before `today`: for 15 March the last day is 14 March. createDemoData()
// adds the day back to get `today` for the parts, so the two must change together.
Size demoSize(const QDate& today) {
    Size s;
    s.companies = 3;
    s.vehicles = 30;
    s.services = 15;
    s.employees = 30;
    s.days = 28;
    s.lastDay = today.addDays(-1);
    return s;
}

// The list is built once, at the first call, and its order is the order in which createDemoData()
// fills the database.
const QList<DemoPart>& demoParts() {
    static const QList<DemoPart> parts = {
        {"frota", addDemoFleet},
        {"manutenção", addDemoMaintenance},
        {"ordens de serviço", addDemoWorkOrders},
        {"solicitações de serviço", addDemoServiceRequests},
        {"equipamentos", addDemoEquipment},
        {"combustível", addDemoFuel},
        {"custos", addDemoCost},
        {"acompanhamento", addDemoFollowUp},
        {"relatórios de manutenção", addDemoReportData},
        {"turnos", addDemoShifts},
        {"listagens de veículos", addDemoVehicleListings},
    };
    return parts;
}

// Companies and vehicles are read from the tables, so generate() must have run before; on empty
// tables both lists come back empty.
DemoGarage demoGarage(db::Database& db, const QDate& today) {
    DemoGarage g;
    g.today = today;
    db::Query q(db);
    q.exec(QStringLiteral("SELECT E_CO FROM CTBEMPR2 ORDER BY E_CO"));
    while (q.next())
        g.companies << q.text(0);
    q.exec(QStringLiteral("SELECT C_EMP, C_COD, C_CON, C_CMA, C_MAR, C_KM FROM MANCARRO "
                          "ORDER BY C_EMP, C_COD"));
    // Vehicle codes are padded with spaces to 8 characters, "123" becoming "123" and five spaces;
    // a longer code stays whole.
    while (q.next())
        g.vehicles.append({q.text(0), q.text(1).leftJustified(8), q.text(2) == u"A", q.text(3),
                           q.text(4), q.value(5).toDouble()});
    return g;
}

// The user gets at most the first 10 companies, so 3 companies give three codes and 12 give ten.
// The login names the first company, and the random password reaches the caller through the
// returned value.
Login addAdministrator(db::Database& db, int companies) {
    Login login{companyCode(0), QStringLiteral("ADMIN"), randomPassword()};
    QStringList codes;
    for (int c = 0; c < std::min(companies, 10); ++c)
        codes << companyCode(c);
    addUser(db, {login.user, QStringLiteral("ADMINISTRADOR"), login.password, codes});
    return login;
}

// Each part commits on its own, so when one throws, the parts before it stay in the database;
// createDemo() then removes the whole file.
Login createDemoData(db::Database& db, const Size& size) {
    generate(db, size);
    const DemoGarage garage = demoGarage(db, size.lastDay.addDays(1));
    for (const DemoPart& part : demoParts()) {
        db::Transaction tx(db);
        part.fill(db, garage);
        tx.commit();
    }
    const Login login = addAdministrator(db, size.companies);
    // The release password of the daily closing is the administrator's password.
    db::execute(db, QStringLiteral("INSERT INTO SEGURANCA (S_EMP, S_COD2) VALUES ('001', ?)"),
                {login.password});
    return login;
}

// Every section and key the README documents, with the values a new installation starts from.
// The README's configuration block and this text list the same keys.
const char* const ConfigurationTemplate =
    R"(; Protocolo: SQLITE, POSTGRES, ORACLE..., SQL... or MSSQL. Banco_de_Dados: the SQLite file (a
; relative path starts at the program's folder), or the database, SID or service name of the
; server. Porta 0: the server's default port. Sid (Oracle): N when Banco_de_Dados is a service name.
; sslmode, sslrootcert, channel_binding (PostgreSQL): libpq's TLS settings of those names; empty:
; libpq's defaults.
[DataBase]
Protocolo=SQLITE
Banco_de_Dados=%1
Host=
Porta=0
Usuario=
Senha=
Sid=S
sslmode=
sslrootcert=
channel_binding=

[Mascaras]
Data_display=dd/mm/yyyy

; Rota: device, file or print queue of raw text printing (PRN: the default queue). Normal and
; Condensado: printer control codes sent before a text report in normal or condensed print, such
; as #27+#18 and #27+#15; empty sends none.
[Impressao]
Rota=PRN
Normal=
Condensado=

; The updater's FTP server (nothing is fetched while Host is empty), the file fetched, and the
; SHA-256 digest that file must match before it is started. Permite_FTP_Sem_TLS=S: plain FTP
; when the server offers no TLS (the password then travels in clear).
[Atualizacao]
Host=
Porta=21
Usuario=
Senha=
Arquivo=/httpdocs/update/UPDATE.EXE
SHA256=
Permite_FTP_Sem_TLS=N

; The fuelling web service: its address (https://name, or name:port; port 8080 unless named)
; and access token. Permite_HTTP_Sem_TLS=S: a plain http address (the token then travels in
; clear); otherwise only https is used.
[Ipiranga]
Host=
Token=
Permite_HTTP_Sem_TLS=N

; User codes allowed to correct a vehicle's km, separated by commas.
[Veiculos]
Usuarios_Correcao_Km=

; User codes allowed to delete every fuelling of a date at once (TORVAL when the key is absent;
; empty: nobody).
[Abastecimentos]
Usuarios_Exclusao_Dia=TORVAL
)";

QString configurationText(const QString& database) {
    QString text = QString::fromUtf8(ConfigurationTemplate).arg(database);
    // Line ends are turned into CR LF here because writeConfiguration() opens its file without
    // text mode, which writes the bytes as they are on every platform.
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// `error` may be null. QSaveFile writes to a temporary file and puts it in place at commit(), so a
// failure on the way leaves no half-written configuration; a failed write also makes commit()
// fail.
bool writeConfiguration(const QString& path, const QString& database, QString* error) {
    auto fail = [&](const QString& message) {
        if (error)
            *error = message;
        return false;
    };
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("O arquivo de configuração %1 já existe.").arg(path));
    QSaveFile f(path);
    // The file holds the database's passwords: its owner's alone before anything is written.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(OwnerOnly))
        return fail(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
    // A database beside the configuration is named relative to it, so the folder can move.
    const QDir folder = QFileInfo(path).absoluteDir();
    const QString absolute = QFileInfo(database).absoluteFilePath();
    // With the configuration in /srv/app, /srv/app/data/g.db is named data/g.db, while /srv/g.db
    // would be ../g.db and is named by its full path. On Windows a database on another drive has
    // no relative path and comes back absolute.
    QString named = folder.relativeFilePath(absolute);
    if (named.startsWith(QStringLiteral("..")) || QFileInfo(named).isAbsolute())
        named = absolute;
    f.write(configurationText(QDir::toNativeSeparators(named)).toUtf8());
    if (!f.commit())
        return fail(QStringLiteral("Não foi possível gravar %1: %2").arg(path, f.errorString()));
    return true;
}

// Both files must be new. That is checked before anything is created, so the removals further down
// touch just the database this run made.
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
    // mkpath() also succeeds for a folder that is already there. Folders made here stay when a
    // later step fails.
    for (const QString& path : {configPath, databasePath})
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return fail(QStringLiteral("Não foi possível criar a pasta de %1.").arg(path));
    QString createError;
    if (!createPrivateFile(databasePath, &createError))
        return fail(createError);
    db::ConnectionSettings s;
    s.dialect = db::Dialect::Sqlite;
    s.database = databasePath;
    {
        // The connection object lives in this block alone, so it is gone before the configuration
        // is written and before the last removal can run.
        db::Database database(QStringLiteral("darvo_demo"));
        database.configure(s);
        QString openError;
        if (!database.open(&openError)) {
            removeDatabase(databasePath);
            return fail(openError);
        }
        try {
            db::createBaseline(database);
            const Login made = createDemoData(database, demoSize(today));
            // The login is handed over before the configuration is written, so it can be filled
            // although the function returns false; it counts only with a true result.
            if (login)
                *login = made;
        } catch (const std::exception& e) {
            // The connection is closed before the files are removed, since Windows doesn't delete
            // a file that is still open.
            database.close();
            removeDatabase(databasePath);
            return fail(QString::fromLocal8Bit(e.what()));
        }
    }
    // The configuration comes last: a failed run leaves no file that points at no database.
    if (!writeConfiguration(configPath, databasePath, error)) {
        // writeConfiguration() has already set the error text, so just the database is left to
        // undo.
        removeDatabase(databasePath);
        return false;
    }
    return true;
}

} // namespace garage
