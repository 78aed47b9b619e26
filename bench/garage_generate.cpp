// Writes a synthetic garage into a new database: the demo of the first run, or any size.
#include "db/database.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "db/schema.h"
#include "garage/demo.h"
#include "garage/garage.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <cstdio>

namespace {

// Flushed at once, so that progress lines appear as the steps end even when the output goes to a
// pipe or a file.
void print(FILE* to, const QString& text) {
    std::fputs(qPrintable(text + u'\n'), to);
    std::fflush(to);
}

// Gives the exit code, so that main can print and leave in one statement.
int fail(const QString& message) {
    print(stderr, QStringLiteral("garage_generate: ") + message);
    return 1;
}

// "host:port:database:user"; the password, when the server asks for one, comes from PGPASSWORD.
bool postgresSettings(const QString& spec, db::ConnectionSettings* s) {
    // Empty fields still need their colons: "::garage:user" gives an empty host, port 5432 and
    // database "garage". A host that itself contains colons makes more than four parts and is
    // refused.
    const QStringList parts = spec.split(u':');
    if (parts.size() != 4 || parts.at(2).isEmpty())
        return false;
    s->dialect = db::Dialect::Postgres;
    s->host = parts.at(0);
    s->port = parts.at(1).isEmpty() ? 5432 : parts.at(1).toInt();
    s->database = parts.at(2);
    s->user = parts.at(3);
    s->password = qEnvironmentVariable("PGPASSWORD");
    return true;
}

} // namespace

// Runs in one of two ways. With --demo, createDemo does all the work and the program ends.
// Otherwise the counts, the seed and the target are checked first, and only then is the database
// opened, given its tables, filled and given an administrator. The exit code is 0 on success and 1
// when fail was called.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Gera uma garagem sintética num banco novo."));
    cli.addHelpOption();
    const QCommandLineOption demo(
        QStringLiteral("demo"), QStringLiteral("Banco de demonstração e arquivo de configuração."));
    const QCommandLineOption database(QStringLiteral("database"), QStringLiteral("Arquivo SQLite."),
                                      QStringLiteral("file"));
    const QCommandLineOption config(QStringLiteral("config"),
                                    QStringLiteral("Arquivo de configuração a criar (--demo)."),
                                    QStringLiteral("path"));
    const QCommandLineOption pg(QStringLiteral("pg"),
                                QStringLiteral("Banco PostgreSQL vazio: host:porta:banco:usuário."),
                                QStringLiteral("spec"));
    cli.addOptions({demo, database, config, pg});
    // Ties an option to the field it fills: one loop registers the options and a later one reads
    // them, so a new count needs only a new entry in the list.
    struct Count {
        QCommandLineOption option;
        int* target;
    };
    // The list below points into this object, so it has to be declared first and stay in place
    // until the options are read.
    garage::Size size;
    // The garage ends yesterday, so the same seed run on another day gives other dates.
    size.lastDay = QDate::currentDate().addDays(-1);
    const QList<Count> counts = {
        {{QStringLiteral("companies"), QStringLiteral("Empresas."), QStringLiteral("N")},
         &size.companies},
        {{QStringLiteral("vehicles"), QStringLiteral("Veículos."), QStringLiteral("N")},
         &size.vehicles},
        {{QStringLiteral("services"), QStringLiteral("Serviços."), QStringLiteral("N")},
         &size.services},
        {{QStringLiteral("employees"), QStringLiteral("Funcionários."), QStringLiteral("N")},
         &size.employees},
        {{QStringLiteral("days"), QStringLiteral("Dias de abastecimento."), QStringLiteral("N")},
         &size.days}};
    for (const Count& c : counts)
        cli.addOption(c.option);
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente."),
                                  QStringLiteral("N"));
    cli.addOption(seed);
    // The parser handles --help and unknown options itself and then ends the process, so each
    // option must have been added by now.
    cli.process(app);

    // Errors are printed here; there is no window to show the notice in.
    db::ErrorPolicy::setNotice([](db::Database&, const QString& message) {
        print(stderr, QStringLiteral("Erro no banco de dados: ") + message);
    });

    // Handled before the counts are read: --vehicles, --seed or --pg given together with --demo
    // have no effect.
    if (cli.isSet(demo)) {
        if (!cli.isSet(database) || !cli.isSet(config))
            return fail(QStringLiteral("--demo pede --database e --config."));
        garage::Login login;
        QString error;
        if (!garage::createDemo(cli.value(config), cli.value(database), QDate::currentDate(),
                                &login, &error))
            return fail(error);
        print(stdout, QStringLiteral("Banco de demonstração criado: ") +
                          QFileInfo(cli.value(database)).absoluteFilePath());
        print(stdout, garage::loginText(login));
        return 0;
    }

    for (const Count& c : counts)
        if (cli.isSet(c.option)) {
            // toInt gives 0 for a text that is not a number, so ok is what tells a bad value from
            // a real 0. An option that is not given leaves the default in size.
            bool ok = false;
            *c.target = cli.value(c.option).toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("valor inválido em --") + c.option.names().first());
        }
    if (cli.isSet(seed))
        size.seed = cli.value(seed).toULongLong();

    db::ConnectionSettings s;
    // The two are equal when both or neither are given, so exactly one target gets past this.
    if (cli.isSet(pg) == cli.isSet(database))
        return fail(
            QStringLiteral("informe --database <arquivo> ou --pg host:porta:banco:usuário."));
    if (cli.isSet(pg)) {
        if (!postgresSettings(cli.value(pg), &s))
            return fail(QStringLiteral("--pg espera host:porta:banco:usuário."));
    } else {
        // An SQLite target has to be a new file. A PostgreSQL database exists already, so for it
        // the check for tables after opening does this work.
        if (QFileInfo::exists(cli.value(database)))
            return fail(QStringLiteral("o banco de dados %1 já existe.").arg(cli.value(database)));
        s.dialect = db::Dialect::Sqlite;
        s.database = cli.value(database);
        s.createFile = true;
    }
    db::Database db(QStringLiteral("garage"));
    db.configure(s);
    QString error;
    if (!db.open(&error))
        return fail(error);
    try {
        // Must come before createBaseline, whose own tables would make the database look used.
        if (!db::existingTables(db).isEmpty())
            return fail(QStringLiteral("o banco de dados não está vazio."));
        db::createBaseline(db);
        // Called with each step's result while generate runs; 1534 ms is shown as 1.53 s.
        const garage::Totals totals = garage::generate(db, size, [](const garage::Step& step) {
            print(stdout, QStringLiteral("%1: %2 linhas em %3 s")
                              .arg(step.name)
                              .arg(step.rows)
                              .arg(double(step.msecs) / 1000.0, 0, 'f', 2));
        });
        const garage::Login login = garage::addAdministrator(db, size.companies);
        print(stdout, QStringLiteral("%1 veículos, %2 linhas do plano de km, %3 abastecimentos.")
                          .arg(totals.vehicles)
                          .arg(totals.kmPlanRows)
                          .arg(totals.fuellings));
        print(stdout, garage::loginText(login));
    } catch (const std::exception& e) {
        // Exceptions from creating the tables, filling them or adding the administrator end here,
        // as a message and exit code 1.
        return fail(QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
