#pragma once

#include "core/ini_file.h"

#include <QString>

// The database servers the program can speak to.
enum class ServerKind { None, Oracle, SqlServer, Sqlite, Postgres };

// The configuration file as read at start.
struct Configuration {
    QString dataDisplay = QStringLiteral("dd/mm/yyyy");
    QString protocolo; // upper-cased
    QString host;
    int porta = 0;
    QString bancoDeDados;
    QString usuario;
    QString senha;
    QString sid = QStringLiteral("S");
    // PostgreSQL's TLS, as libpq names it; empty: libpq's default.
    QString sslmode;
    QString sslrootcert;
    QString channelBinding;
    QString rota = QStringLiteral("PRN");
    QString normal;     // converted control text, between apostrophes, or empty
    QString condensado; // the same for condensed printing

    ServerKind server() const;
    // Oracle's server text: host:port:sid, or host:port/service when Sid is "N".
    QString oracleServer() const;
    // The port to use: SQL Server 0 -> 1433, PostgreSQL 0 -> 5432; Oracle keeps what was read.
    int effectivePort() const;
};

// Which server a Protocolo value selects. SQLITE is tested before the SQL Server prefix "SQL".
ServerKind serverKindFor(const QString& protocolo);

Configuration readConfiguration(const IniFile& ini);

// "dd/mm/yyyy" style masks of the configuration file to Qt date formats ("dd/MM/yyyy").
QString qtDateFormat(const QString& displayMask);

// Whether others than the file's owner may read or change it (never on Windows, whose folders
// keep their own rights). A file holding passwords must be its owner's alone.
bool openToOthers(const QString& path);

// The configuration file of an executable: its name with the extension replaced by ".ini".
QString configurationPathFor(const QString& executablePath);
