/*
 * Checks how the settings file is read, from raw bytes to the values the program uses. Four tests
 * build an IniFile from text, pass it to readConfiguration and look at the resulting
 * Configuration, so they need no file on disk. The reader test stops one step earlier, at IniFile
 * itself, and the encoding test writes real files to go through load. Connection settings are
 * followed one step further, into db::ConnectionSettings.
 */
#include "core/configuration.h"
#include "core/generic.h"
#include "db/database.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Lets Qt's meta-type system carry ServerKind, so it can be a column type in addColumn and be read
// back by QFETCH. The macro has to stand at global scope and ahead of the first use.
Q_DECLARE_METATYPE(ServerKind)

class TestConfiguration : public QObject {
    Q_OBJECT
private slots:
    void protocolo_data();
    void protocolo();
    void serverSettings_data();
    void serverSettings();
    void dateDisplay_data();
    void dateDisplay();
    void printSettings_data();
    void printSettings();
    void reader_data();
    void reader();
    void fileEncodings_data();
    void fileEncodings();
    void configurationPath();
};

// Case is ignored, and the name must begin with the whole word ORACLE, so ORACL is no server.
// SQLite has to be told apart before the shorter SQL, or it would be taken for SQL Server. MSSQL
// counts as a whole name: MSSQL2005 matches nothing, while longer names such as SqlServer and
// oracle10g do match.
void TestConfiguration::protocolo_data() {
    QTest::addColumn<QString>("protocolo");
    QTest::addColumn<ServerKind>("kind");
    QTest::newRow("oracle10g") << "oracle10g" << ServerKind::Oracle;
    QTest::newRow("ORACLE") << "ORACLE" << ServerKind::Oracle;
    QTest::newRow("ORACL too short") << "ORACL" << ServerKind::None;
    QTest::newRow("SqlServer") << "SqlServer" << ServerKind::SqlServer;
    QTest::newRow("sql") << "sql" << ServerKind::SqlServer;
    QTest::newRow("mssql") << "mssql" << ServerKind::SqlServer;
    QTest::newRow("MSSQL2005 nothing") << "MSSQL2005" << ServerKind::None;
    QTest::newRow("SQLite before SQL") << "SQLite" << ServerKind::Sqlite;
    QTest::newRow("sqlite3") << "sqlite3" << ServerKind::Sqlite;
    QTest::newRow("PostgreSQL") << "PostgreSQL" << ServerKind::Postgres;
    QTest::newRow("postgres") << "postgres" << ServerKind::Postgres;
    QTest::newRow("empty") << "" << ServerKind::None;
    QTest::newRow("other") << "Firebird" << ServerKind::None;
}

void TestConfiguration::protocolo() {
    QFETCH(QString, protocolo);
    QFETCH(ServerKind, kind);
    QCOMPARE(serverKindFor(protocolo), kind);
    const Configuration c = readConfiguration(
        IniFile::fromText(QStringLiteral("[DataBase]\nProtocolo=") + protocolo + u'\n'));
    QCOMPARE(c.protocolo, protocolo.toUpper());
    QCOMPARE(c.server(), kind);
}

// Two ports are in play. oracleServer puts the number from the file into its text, 0 when it is
// absent or unreadable, while effectivePort replaces 0 with 1433 for SQL Server and 5432 for
// PostgreSQL. Oracle gets no such default and stays at 0. A slash before the database name marks a
// service name, a colon a SID. Just the first character of Sid counts, and a capital N there
// selects the service name.
void TestConfiguration::serverSettings_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("oracleServer");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("serviceName");

    const QString oracle =
        QStringLiteral("[DataBase]\nProtocolo=oracle10g\nHost=srv1\nBanco_de_Dados=ORCL\n");
    QTest::newRow("Sid N service name") << oracle + "Porta=1521\nSid=N\n"
                                        << "srv1:1521/ORCL" << 1521 << true;
    QTest::newRow("Sid n is a SID") << oracle + "Porta=1521\nSid=n\n"
                                    << "srv1:1521:ORCL" << 1521 << false;
    QTest::newRow("Sid S") << oracle + "Porta=1521\nSid=S\n"
                           << "srv1:1521:ORCL" << 1521 << false;
    QTest::newRow("Sid absent") << oracle + "Porta=1521\n"
                                << "srv1:1521:ORCL" << 1521 << false;
    QTest::newRow("Sid cut to one character") << oracle + "Porta=1521\nSid=Nao\n"
                                              << "srv1:1521/ORCL" << 1521 << true;
    QTest::newRow("Oracle Porta absent") << oracle << "srv1:0:ORCL" << 0 << false;
    QTest::newRow("SQL Server Porta absent") << "[DataBase]\nProtocolo=SqlServer\nHost=srv2\n"
                                             << "srv2:0:" << 1433 << false;
    QTest::newRow("SQL Server Porta 0") << "[DataBase]\nProtocolo=mssql\nPorta=0\n"
                                        << ":0:" << 1433 << false;
    QTest::newRow("SQL Server Porta given") << "[DataBase]\nProtocolo=mssql\nPorta=1500\n"
                                            << ":1500:" << 1500 << false;
    QTest::newRow("PostgreSQL Porta absent") << "[DataBase]\nProtocolo=postgres\n"
                                             << ":0:" << 5432 << false;
    QTest::newRow("Porta not a number") << "[DataBase]\nProtocolo=postgres\nPorta=abc\n"
                                        << ":0:" << 5432 << false;
}

void TestConfiguration::serverSettings() {
    QFETCH(QString, ini);
    QFETCH(QString, oracleServer);
    QFETCH(int, port);
    QFETCH(bool, serviceName);
    const Configuration c = readConfiguration(IniFile::fromText(ini));
    QCOMPARE(c.oracleServer(), oracleServer);
    QCOMPARE(c.effectivePort(), port);
    const db::ConnectionSettings s = db::ConnectionSettings::fromConfiguration(c);
    QCOMPARE(s.dialect, c.server());
    QCOMPARE(s.port, port);
    QCOMPARE(s.host, c.host);
    QCOMPARE(s.database, c.bancoDeDados);
    QCOMPARE(s.oracleServiceName, serviceName);
}

// The display mask is kept as written, and qtDateFormat translates it. The month has to become MM,
// because mm means minutes in a Qt format, and days and years go to lower case: DD/MM/YYYY gives
// dd/MM/yyyy. An empty setting counts like an absent one and falls back to dd/mm/yyyy.
void TestConfiguration::dateDisplay_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("qtFormat");
    QTest::newRow("absent") << ""
                            << "dd/mm/yyyy"
                            << "dd/MM/yyyy";
    QTest::newRow("empty") << "[Mascaras]\nData_display=\n"
                           << "dd/mm/yyyy"
                           << "dd/MM/yyyy";
    QTest::newRow("two-digit year") << "[Mascaras]\nData_display=dd/mm/yy\n"
                                    << "dd/mm/yy"
                                    << "dd/MM/yy";
    QTest::newRow("upper case") << "[MASCARAS]\nDATA_DISPLAY=DD/MM/YYYY\n"
                                << "DD/MM/YYYY"
                                << "dd/MM/yyyy";
    QTest::newRow("single-letter month") << "[Mascaras]\nData_display=d/m/yyyy\n"
                                         << "d/m/yyyy"
                                         << "d/M/yyyy";
}

void TestConfiguration::dateDisplay() {
    QFETCH(QString, ini);
    QFETCH(QString, display);
    QFETCH(QString, qtFormat);
    const Configuration c = readConfiguration(IniFile::fromText(ini));
    QCOMPARE(c.dataDisplay, display);
    QCOMPARE(qtDateFormat(c.dataDisplay), qtFormat);
    // SQL text keeps four-digit years whatever the display says.
    QCOMPARE(generic::mascara_data.str(), QStringLiteral("dd/mm/yyyy"));
}

// A printer setting is a chain of # codes and quoted text joined by +, and the result is wrapped
// in apostrophes: #27+#15 gives four characters, with 0x1b and 0x0f in the middle. Bare numbers
// are not accepted: 27+15 leaves the setting empty, without apostrophes.
void TestConfiguration::printSettings_data() {
    QTest::addColumn<QString>("ini");
    QTest::addColumn<QString>("rota");
    QTest::addColumn<QString>("normal");
    QTest::addColumn<QString>("condensado");
    QTest::newRow("absent") << ""
                            << "PRN"
                            << ""
                            << "";
    QTest::newRow("#27+#15") << "[Impressao]\nNormal=#27+#15\nCondensado=#15\n"
                             << "PRN" << QStringLiteral("'\x1b\x0f'") << QStringLiteral("'\x0f'");
    QTest::newRow("27+15 invalid") << "[Impressao]\nNormal=27+15\nCondensado=#18\n"
                                   << "PRN"
                                   << "" << QStringLiteral("'\x12'");
    // The doubled backslashes are C++ escapes, and the single ones in the file text come back
    // unchanged. The comma stays inside its quoted text, and #13 adds the carriage return before
    // the closing apostrophe.
    QTest::newRow("quotes and commas kept")
        << "[Impressao]\nRota=\\\\srv\\lp1\nNormal=\"A,B\"+#13\n"
        << "\\\\srv\\lp1"
        << "'A,B\r'"
        << "";
    QTest::newRow("case-insensitive names") << "[IMPRESSAO]\nrota=LPT1\nNORMAL=#27\n"
                                            << "LPT1" << QStringLiteral("'\x1b'") << "";
}

void TestConfiguration::printSettings() {
    QFETCH(QString, ini);
    QFETCH(QString, rota);
    QFETCH(QString, normal);
    QFETCH(QString, condensado);
    const Configuration c = readConfiguration(IniFile::fromText(ini));
    QCOMPARE(c.rota, rota);
    QCOMPARE(c.normal, normal);
    QCOMPARE(c.condensado, condensado);
    QCOMPARE(c.normal.size(), normal.size());
}

// Values are taken as they stand after the first =, with blanks cut from both ends but not from
// the middle. QSettings in its INI format would remove the quotes and could not stand in here. A
// semicolon starts a comment at the head of a line and is plain text inside a value.
void TestConfiguration::reader_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("present");
    QTest::newRow("quotes kept") << "[DataBase]\nSenha=\"se,cr;et\"\n"
                                 << "DataBase"
                                 << "Senha"
                                 << "\"se,cr;et\"" << true;
    QTest::newRow("case-insensitive") << "[dataBASE]\nbanco_DE_dados=x.db\n"
                                      << "DataBase"
                                      << "Banco_de_Dados"
                                      << "x.db" << true;
    QTest::newRow("blanks around = and CR LF") << "[DataBase]\r\n  Host   =  srv 1  \r\n"
                                               << "DataBase"
                                               << "Host"
                                               << "srv 1" << true;
    QTest::newRow("comment line") << "[DataBase]\n;Host=old\nHost=new\n"
                                  << "DataBase"
                                  << "Host"
                                  << "new" << true;
    QTest::newRow("first occurrence wins") << "[DataBase]\nHost=a\nHost=b\n"
                                           << "DataBase"
                                           << "Host"
                                           << "a" << true;
    QTest::newRow("other section") << "[Outra]\nHost=a\n[DataBase]\nPorta=1\n"
                                   << "DataBase"
                                   << "Host"
                                   << "" << false;
    // An empty value and a missing key both read as empty text; contains tells them apart, which
    // is why the table has a separate present column.
    QTest::newRow("empty value present") << "[DataBase]\nHost=\n"
                                         << "DataBase"
                                         << "Host"
                                         << "" << true;
    QTest::newRow("value with =") << "[DataBase]\nSenha=a=b\n"
                                  << "DataBase"
                                  << "Senha"
                                  << "a=b" << true;
}

void TestConfiguration::reader() {
    QFETCH(QString, text);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, present);
    const IniFile ini = IniFile::fromText(text);
    QCOMPARE(ini.value(section, key), value);
    QCOMPARE(ini.contains(section, key), present);
}

// The byte e3 is ã in Windows-1252. In UTF-8 it would have to be followed by continuation bytes,
// and o is not one, so the first row cannot pass as UTF-8. The byte order mark in the third row
// must be dropped, or it would stand in front of the section name.
void TestConfiguration::fileEncodings_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("Windows-1252") << QByteArray("[DataBase]\r\nUsuario=Jo\xe3o\r\n");
    QTest::newRow("UTF-8") << QByteArray("[DataBase]\nUsuario=Jo\xc3\xa3o\n");
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf[DataBase]\nUsuario=Jo\xc3\xa3o\n");
}

void TestConfiguration::fileEncodings() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("darvo.ini"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing flushes the buffered bytes to disk; without it load could read an empty or partial
    // file.
    f.close();
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.value(QStringLiteral("DataBase"), QStringLiteral("Usuario")),
             QStringLiteral("João"));
    QVERIFY(!ini.load(dir.filePath(QStringLiteral("missing.ini"))));
}

// An .EXE extension is replaced, and a name without an extension gets .ini added. The folder and
// the case of the name stay as given.
void TestConfiguration::configurationPath() {
    QCOMPARE(configurationPathFor(QStringLiteral("/opt/darvo/bin/darvo")),
             QStringLiteral("/opt/darvo/bin/darvo.ini"));
    QCOMPARE(configurationPathFor(QStringLiteral("/opt/x/MELVORAN.EXE")),
             QStringLiteral("/opt/x/MELVORAN.ini"));
}

DARVO_TEST(TestConfiguration)
#include "test_configuration.moc"
