/*
 * Fills a Configuration from the sections of an ini file and derives connection facts from it.
 * readConfiguration normalises the values once; server(), effectivePort() and oracleServer() then
 * work from the stored fields on each call, with no cached result to keep in step. The other
 * functions translate a date mask, check a file's permissions and place the ini file beside its
 * executable.
 */
#include "core/configuration.h"

#include "core/generic.h"

#include <QFile>
#include <QFileInfo>

ServerKind serverKindFor(const QString& protocolo) {
    const QString p = protocolo.toUpper();
    if (p.startsWith(u"SQLITE"))
        return ServerKind::Sqlite;
    if (p.startsWith(u"POSTGRES"))
        return ServerKind::Postgres;
    if (p.left(6) == u"ORACLE")
        return ServerKind::Oracle;
    // "MSSQL" does not begin with SQL, so it has its own test and must match in full; an empty or
    // unknown name falls through to None.
    if (p.left(3) == u"SQL" || p == u"MSSQL")
        return ServerKind::SqlServer;
    return ServerKind::None;
}

ServerKind Configuration::server() const {
    return serverKindFor(protocolo);
}

QString Configuration::oracleServer() const {
    const QString sep = sid == u"N" ? QStringLiteral("/") : QStringLiteral(":");
    return host + u':' + QString::number(porta) + sep + bancoDeDados;
}

int Configuration::effectivePort() const {
    switch (server()) {
    case ServerKind::SqlServer:
        return porta == 0 ? 1433 : porta;
    case ServerKind::Postgres:
        return porta == 0 ? 5432 : porta;
    default:
        return porta;
    }
}

Configuration readConfiguration(const IniFile& ini) {
    Configuration c;
    const QString display = ini.value(QStringLiteral("Mascaras"), QStringLiteral("Data_display"));
    if (!display.isEmpty())
        c.dataDisplay = display.left(30);
    const QString db = QStringLiteral("DataBase");
    c.protocolo = ini.value(db, QStringLiteral("Protocolo")).left(30).toUpper();
    // Host, database path and password are not cut: a cut value names another server or file.
    c.host = ini.value(db, QStringLiteral("Host"));
    // Text that is not a number becomes 0, which effectivePort() turns into the default port for
    // SQL Server and PostgreSQL.
    c.porta = ini.value(db, QStringLiteral("Porta")).trimmed().toInt();
    c.bancoDeDados = ini.value(db, QStringLiteral("Banco_de_Dados"));
    c.usuario = ini.value(db, QStringLiteral("Usuario"));
    c.senha = ini.value(db, QStringLiteral("Senha"));
    // The first character decides, so "Nao" selects Oracle's service form. An empty value would
    // overwrite the field's default, hence the fallback to S.
    const QString sid = ini.value(db, QStringLiteral("Sid")).left(1);
    c.sid = sid.isEmpty() ? QStringLiteral("S") : sid;
    c.sslmode = ini.value(db, QStringLiteral("sslmode")).trimmed();
    c.sslrootcert = ini.value(db, QStringLiteral("sslrootcert")).trimmed();
    c.channelBinding = ini.value(db, QStringLiteral("channel_binding")).trimmed();
    const QString print = QStringLiteral("Impressao");
    const QString rota = ini.value(print, QStringLiteral("Rota"));
    c.rota = rota.isEmpty() ? QStringLiteral("PRN") : rota;
    c.normal = generic::codigos_de_configuracao(ini.value(print, QStringLiteral("Normal")));
    c.condensado = generic::codigos_de_configuracao(ini.value(print, QStringLiteral("Condensado")));
    return c;
}

QString qtDateFormat(const QString& displayMask) {
    // A date mask has no minutes: every "m" is a month ("d/m/yyyy" too).
    QString f = displayMask.toLower();
    // Qt reads a lower-case m as minutes. Lowering the whole mask first lets "DD/MM/YYYY" work as
    // well.
    f.replace(u'm', u'M');
    return f;
}

bool openToOthers(const QString& path) {
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    // One of these bits is enough: mode 0640 gives true through group read, 0600 gives false.
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther;
    return (QFile(path).permissions() & others) != QFileDevice::Permissions();
#endif
}

QString configurationPathFor(const QString& executablePath) {
    const QFileInfo fi(executablePath);
    // Only the last extension goes: /opt/erp.v2.exe gives /opt/erp.v2.ini.
    return fi.absolutePath() + u'/' + fi.completeBaseName() + QStringLiteral(".ini");
}
