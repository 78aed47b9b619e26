// The fuelling web-service import against a local HTTP server on loopback: the request, a
// successful answer checked and written, the service's own refusal, transport failures, a
// malformed or oversized answer, the settings, and the form.

#include "core/clock.h"
#include "core/generic.h"
#include "db/transaction.h"
#include "display_format.h"
#include "form_driver.h"
#include "fuel/shared/fuel_card_layouts.h"
#include "fuel/shared/fuelling.h"
#include "fuel/shared/imported_fuelling.h"
#include "fuel/web_service_import/fuelling_service.h"
#include "fuel/web_service_import/ipiranga.h"
#include "scripted_dialogs.h"
#include "shared/fuelling_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

namespace test_fuelling_service {

using fixture::child;
using fixture::fx;

namespace {

// The competence handed to the writing and the day the clock is fixed at. The sample fuellings
// start one day earlier, on 19/05/2024, so a row dated by the fuelling instead of by the
// competence would show in the queries on A_DAT.
const QDate Comp(2024, 5, 20);

// Answers every request with `status` and `body`, keeping the request lines it saw.
class LocalServer : public QTcpServer {
public:
    // Both this and the body are read when a request is answered, not when the server is built, so
    // a test may change them between two requests.
    int status = 200;
    QByteArray body;
    // One entry for each answered request, holding its first line only, without the line end; the
    // headers are not kept.
    QList<QByteArray> requests;

    // Port 0 lets the system pick a free port, so tests never compete for a fixed one; service()
    // reads back the port that was given.
    LocalServer() {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so they are
            // taken until none is left.
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray in = s->readAll();
                    if (!in.contains("\r\n\r\n"))
                        return;
                    // The first line ends at the first CRLF and holds the method, the encoded
                    // address and the protocol, which is what the tests compare.
                    requests << in.left(in.indexOf("\r\n"));
                    // The reason phrase is a dummy, because only the numeric status matters to the
                    // tests. Content-Length is counted from the body as it stands now, so the
                    // client can tell where the answer ends.
                    s->write("HTTP/1.1 " + QByteArray::number(status) +
                             " X\r\nContent-Type: text/plain\r\nConnection: close\r\n"
                             "Content-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    // Qt sends what is still buffered before it closes the socket, so the answer
                    // just written is not cut. It also honours the "Connection: close" announced
                    // above.
                    s->disconnectFromHost();
                });
                // The socket belongs to the server and would otherwise live as long as it does.
                // deleteLater postpones the deletion to the event loop, since the socket is still
                // emitting its signal here.
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    // Points the client at this server. The address has no scheme, which serviceUrl() completes to
    // http, and it carries its own port, so the default 8080 is not added. Call it while the
    // server is listening, because serverPort() is 0 otherwise.
    fuel::FuellingService service() const {
        return {fuel::serviceUrl(QStringLiteral("127.0.0.1:") + QString::number(serverPort())),
                QStringLiteral("TK12345678")};
    }
};

// One fuelling as JSON, with the numbers as text in Brazilian notation, e.g. "10.120,8" for
// 10120.8. Dates, end time, plate and "encerrante" are the same in every call, so fuellings of one
// vehicle are told apart by the start time; a test with two valid ones gives each its own.
QByteArray fuelling(const QString& car, const QString& odo, const QString& dist,
                    const QString& volume, const QString& time = QStringLiteral("07:10:00")) {
    // The markers are numbered in the order of the JSON text, not of the parameters: %1 time, %2
    // volume, %3 odometer, %4 distance, %5 vehicle. The single call to arg() replaces them in one
    // pass, so a value containing a percent sign is not expanded again.
    return QStringLiteral(
               R"({"data_inicio":"19/05/2024","hora_inicio":"%1","data_fim":"19/05/2024",)"
               R"("hora_fim":"07:14:00","volume":"%2","odometro":"%3","distancia":"%4",)"
               R"("encerrante":"12.345,0","veiculo":{"placa":"ABC1234","nome":"%5"}})")
        .arg(time, volume, odo, dist, car)
        .toUtf8();
}

// Wraps the fuellings in the service's envelope. Code "001" stands for success and the refusal
// tests pass another one. The message goes in unescaped, so a caller can supply JSON escapes for
// the reader to decode.
QByteArray answer(const QList<QByteArray>& fuellings, const QByteArray& code = "001",
                  const QByteArray& message = "Sucesso.") {
    return "{\"abastecimentos\":[" + fuellings.join(',') + "],\"status\":{\"codigo\":\"" + code +
           "\",\"mensagem\":\"" + message + "\"}}";
}

// Vehicle 0001 (company 001, last reading 10000) with a plan row and a component; 0002 sold;
// 0003 of company 002; diesel tank and pump 001.
void garage(db::Database& db) {
    fixture::vehicle(db, {.cod = QStringLiteral("0001"), .km = 10000});
    fixture::vehicle(db, {.cod = QStringLiteral("0002"), .km = 100, .con = QStringLiteral("V")});
    fixture::vehicle(db, {.emp = QStringLiteral("002"), .cod = QStringLiteral("0003")});
    fixture::service(db, "010", "M");
    fixture::planRow(db, "001", "0001", "010", 100);
    fixture::component(db, "001", "M1", 1, "0001", 50);
    fixture::tank(db, "001", "D");
    fixture::pump(db, "001", "D");
    // A fuelling of company 002 under the same vehicle code, on another day. It must not affect
    // the import of company 001, and it is why a count over the whole of MANABAST starts at 1
    // rather than 0.
    db::execute(db, "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HIN, A_HFI, A_HKM, A_ODI) "
                    "VALUES ('002', '2024-05-01', '0001', 1, 9900, 10000, 100, 40)");
}

// Collects one text field of all rows in row order, so a test can compare every message in a
// single check and a message on the wrong row is noticed.
QStringList column(const QList<fuel::ServiceFuelling>& l, QString fuel::ServiceFuelling::*member) {
    QStringList out;
    for (const fuel::ServiceFuelling& x : l)
        out << x.*member;
    return out;
}

} // namespace

class TestFuellingService : public QObject {
    Q_OBJECT

private slots:
    // Company, user and clock are global state, so they are set again before every test and every
    // data row instead of relying on what the previous one left.
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::cod_usuario = QStringLiteral("ANA");
        Clock::setFixed(QDateTime(Comp, QTime(9, 0)));
    }
    // Qt Test calls this after a failed row too, so the fixed time is not carried into the next
    // test.
    void cleanup() { Clock::setFixed({}); }

    // Points are dropped and the comma becomes the decimal mark, so "1.234,56" gives 1234.56 but
    // "45.5" gives 455. Only the first 20 characters count: eighteen zeros followed by 1234 leave
    // eighteen zeros and 12, hence 12. Twenty nines survive the cut but do not fit the type.
    void numbers_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value");
        QTest::newRow("brazilian") << "1.234,56"
                                   << "1234.56";
        QTest::newRow("point taken as grouping") << "45.5"
                                                 << "455";
        QTest::newRow("not a number") << "abc"
                                      << "0";
        QTest::newRow("empty") << ""
                               << "0";
        QTest::newRow("cut at 20") << "0000000000000000001234"
                                   << "12";
        // Refused by the checks, never read as another number.
        QTest::newRow("past the type") << "99999999999999999999"
                                       << "none";
    }
    void numbers() {
        QFETCH(QString, text);
        QFETCH(QString, value);
        const std::optional<Fixed> n = fuel::brazilianNumber(text);
        // A missing value is turned into "none", which keeps a number out of range apart from text
        // that reads as 0, such as "abc" or an empty field.
        QCOMPARE(n ? fuel::decimalText(*n) : QStringLiteral("none"), value);
    }

    // A host without scheme gets http and one without port gets 8080, also under https; a port
    // that is given is kept.
    void settings_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("url");
        QTest::newRow("name") << "ctasmart.example"
                              << "http://ctasmart.example:8080";
        QTest::newRow("host and port") << "10.0.0.5:9000"
                                       << "http://10.0.0.5:9000";
        QTest::newRow("https") << "https://ctasmart.example"
                               << "https://ctasmart.example:8080";
    }
    void settings() {
        QFETCH(QString, host);
        QFETCH(QString, url);
        QCOMPARE(fuel::serviceUrl(host).toString(), url);
    }

    // The token is only used from a file that its owner alone can read.
    void tokenSetting() {
        QTemporaryDir dir;
        const QString ini = dir.filePath("darvo.ini");
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        // The host is https so that the refusal of plain http cannot interfere and only the file's
        // permissions decide the result.
        f.write("[Ipiranga]\nHost=https://ctasmart.example\nToken=TK12345678\n");
        f.close();
        // Read permission for others is the only thing wrong here. The same file with the same
        // content is accepted below once that permission is gone.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
        QCOMPARE(fuel::readServiceSettings(ini).refusal, Refusal({{}, fuel::TokenExposed}));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const fuel::ServiceSettings c = fuel::readServiceSettings(ini);
        QVERIFY(c.service);
        QCOMPARE(c.service->token, QString("TK12345678"));
        // A missing file gives its own refusal, different from the one for an exposed token.
        QCOMPARE(fuel::readServiceSettings(dir.filePath("none.ini")).refusal,
                 Refusal({{}, fuel::ServiceNotConfigured}));
    }

    // The token travels in the address: over plain http only when the installation says so.
    void plainHttpOnlyWhenAllowed_data() {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("url"); // empty: refused
        QTest::newRow("no scheme") << "Host=ctasmart.example" << QString();
        QTest::newRow("http") << "Host=http://ctasmart.example" << QString();
        QTest::newRow("http, allowance N")
            << "Host=http://ctasmart.example\nPermite_HTTP_Sem_TLS=N" << QString();
        QTest::newRow("no scheme, allowed") << "Host=ctasmart.example\nPermite_HTTP_Sem_TLS=S"
                                            << "http://ctasmart.example:8080";
        QTest::newRow("http, allowed") << "Host=http://10.0.0.5:9000\nPermite_HTTP_Sem_TLS=s"
                                       << "http://10.0.0.5:9000";
        QTest::newRow("https") << "Host=https://ctasmart.example"
                               << "https://ctasmart.example:8080";
        QTest::newRow("HTTPS") << "Host=HTTPS://ctasmart.example:443"
                               << "https://ctasmart.example:443";
    }
    void plainHttpOnlyWhenAllowed() {
        QFETCH(QString, settings);
        QFETCH(QString, url);
        QTemporaryDir dir;
        const QString ini = dir.filePath("darvo.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[Ipiranga]\n" + settings + "\nToken=TK12345678\n").toUtf8());
        f.close();
        // Without the owner-only permissions the settings would be refused for the exposed token,
        // and the scheme rule would not be what is tested.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const fuel::ServiceSettings c = fuel::readServiceSettings(ini);
        // No service is shown as an empty address, which is how the refused rows are written in
        // the data. Together with the next check this requires either a service or a refusal,
        // never both.
        QCOMPARE(c.service ? c.service->base.toString() : QString(), url);
        QCOMPARE(c.refusal, url.isEmpty() ? std::optional<Refusal>(Refusal{{}, fuel::PlainHttp})
                                          : std::nullopt);
    }

    // The request's path and keys in order; the answer read, checked and written (a vehicle not
    // found whose readings also differ shows the later message, as the check writes them): the
    // consistent row moves the vehicle, its components, the tank and the pump and leaves the km
    // plan; the same period fetched again writes nothing.
    void successAndSecondFetch() {
        // Follows one answer through all its steps: queryService() fetches the bytes,
        // readServiceAnswer() turns them into rows, checkServiceRows() marks the rows in place,
        // and writeServiceRows() posts those left without a message. The order matters, since the
        // writing relies on the marks.
        TestDb t;
        garage(t.db());
        LocalServer server;
        server.body =
            answer({fuelling("0001", "10.120,8", "120", "45,5"),
                    fuelling("0002", "200", "100", "10"), fuelling("0003", "300", "300", "10"),
                    fuelling("0001", "10.300", "50", "20", "15:00:00"),
                    fuelling("0001", "10.400", "-5", "20", "16:00:00")});
        const fuel::FuellingService s = server.service();
        QString erro;
        const std::optional<QByteArray> a =
            fuel::queryService(s, fuel::queryUrl(s, "19/05/2024 00:00", "19/05/2024 23:59"), &erro);
        QVERIFY(a);
        // Spaces must arrive as %20 while the slashes and colons of the period stay as they are.
        // The whole line is compared, so a change in the order or the encoding of the keys fails
        // here.
        QCOMPARE(server.requests.value(0),
                 QByteArray("GET /SvWebSincronizaAbastecimentos?token=TK12345678&data_inicio=19/"
                            "05/2024%2000:00&data_fim=19/05/2024%2023:59&formato=json HTTP/1.1"));
        fuel::ServiceAnswer r = fuel::readServiceAnswer(*a);
        QVERIFY(!r.failure);
        QCOMPARE(r.rows.size(), 5);
        QCOMPARE(r.rows.at(0).timeSpan(), QString("19/05/2024 07:10:00 a 19/05/2024 07:14:00"));
        int ok = 0, bad = 0;
        fuel::checkServiceRows(t.db(), "001", r.rows, &ok, &bad);
        // Row by row: 10120.8 - 10000 = 120.8 is within 1 km of 120. Vehicle 0002 is sold and
        // counts as not found, so its reading starts from 0 and 200 differs from 100. For 0003 of
        // the other company 300 agrees with 300, so the first message stays. 10300 - 10000 = 300
        // differs from 50. A negative distance wins over the difference.
        QCOMPARE(column(r.rows, &fuel::ServiceFuelling::inconsistency),
                 (QStringList{"", "Diferença Hodometro (200 e 100)", "Carro não encontrado",
                              "Diferença Hodometro (300 e 50)", "Km rodado negativo"}));
        QCOMPARE(ok, 1);
        QCOMPARE(bad, 3);
        // The check fills in the starting reading from the vehicle's record; the service does not
        // send it.
        QCOMPARE(r.rows.at(0).initialOdometer, fx(10000));
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp, "001", "001", r.rows), 1);
        db::Query q(t.db());
        q.exec("SELECT A_EMP, A_DAT, A_SEQ, A_DTA, A_DBO, A_ODI, A_HIN, A_HFI, A_HKM, A_ORI, A_HOR "
               "FROM MANABAST WHERE A_DAT = ?",
               {Comp});
        QVERIFY(q.next());
        // The row is dated by the competence and not by 19/05. The km run is the service's own
        // 120.0, not the 120.8 between the two readings, and the hour is written as 00:00 although
        // the fuelling began at 07:10.
        QCOMPARE(
            (QStringList{q.text(0), q.date(1).toString("dd/MM"), QString::number(q.integer(2)),
                         q.text(3), q.text(4), q.fixed(5).toString(1), q.fixed(6).toString(1),
                         q.fixed(7).toString(1), q.fixed(8).toString(1), q.text(9), q.text(10)}),
            (QStringList{"001", "20/05", "1", "001", "001", "45.5", "10000.0", "10120.8", "120.0",
                         "I", "00:00"}));
        QVERIFY(!q.next());
        QCOMPARE(fixture::plan(t.db(), "001", "0001"), QString("010=100.0"));
        QCOMPARE(fixture::number(t.db(), "SELECT C_KM FROM MANCARRO WHERE C_COD = '0001'"),
                 fx(10120.8));
        // The component stood at 50 and gains the 120 km reported by the service, giving 170.0 and
        // not 170.8.
        QCOMPARE(fixture::components(t.db()), QString("001:M1=170.0/170.0/170.0"));
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"20/05 0.0 45.5 -45.5"});
        QCOMPARE(fixture::pumpReadings(t.db(), "001", "001"), QStringList{"20/05 0.0 0.0 45.5"});

        // Reads the bytes already received once more, as a second fetch of the same period would
        // deliver them. The check now finds the first fuelling in the database.
        fuel::ServiceAnswer again = fuel::readServiceAnswer(*a);
        fuel::checkServiceRows(t.db(), "001", again.rows, &ok, &bad);
        QCOMPARE(again.rows.at(0).inconsistency, fuel::AlreadyImported);
        // The counter still held 1 from the first check, so this also shows that
        // checkServiceRows() sets its counts anew rather than adding to them.
        QCOMPARE(ok, 0);
        // Another competence does not make the fuelling new: it is recognised by what the service
        // sent, not by the day it was posted under.
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp.addDays(1), "001", "001", again.rows),
                 0);
        // The row of company 002 from garage() and the one fuelling written the first time.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 2);
    }

    // The tank and pump typed on the form are checked by their exits; the writing checks them
    // again, whatever path passed the exits by: a row is marked with the field's message and
    // nothing is written.
    void formCodesCheckedAtWriting_data() {
        QTest::addColumn<QString>("tank");
        QTest::addColumn<QString>("pump");
        QTest::addColumn<QString>("message");
        QTest::newRow("tank of lubricant")
            << "002"
            << "001"
            << "Tanque não classificado para armazenamento de Diesel";
        QTest::newRow("pump of lubricant") << "001"
                                           << "002" << fuel::PumpNotDiesel;
        QTest::newRow("pump missing") << "001"
                                      << "009"
                                      << "Bomba não encontrada";
    }
    void formCodesCheckedAtWriting() {
        QFETCH(QString, tank);
        QFETCH(QString, pump);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        // Code 002 exists but is of lubricant, and 009 is never created, which separates the wrong
        // kind from the missing record.
        fixture::tank(t.db(), "002", "L");
        fixture::pump(t.db(), "002", "L");
        fuel::ServiceAnswer r =
            fuel::readServiceAnswer(answer({fuelling("0001", "10.120", "120", "45,5")}));
        int ok = 0, bad = 0;
        fuel::checkServiceRows(t.db(), "001", r.rows, &ok, &bad);
        // The check does not look at the tank or the pump, so the row is still good here and the
        // refusal has to come from the writing.
        QCOMPARE(ok, 1);
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp, tank, pump, r.rows), 0);
        QCOMPARE(r.rows.at(0).inconsistency, message);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_DAT = ?", {Comp}),
                 0);
        // No tank movement may remain either, not only no fuelling.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANMOVTA"), 0);
    }

    // No fuelling of the answer is left out without a word: a start date or time that is no real
    // one, and a fuelling naming no vehicle, are each listed with their reason and counted as
    // inconsistent, and none is written; the others are written.
    void noFuellingOfTheAnswerIsLost() {
        TestDb t;
        garage(t.db());
        QByteArray impossibleDate = fuelling("0001", "10.120", "120", "10", "08:00:00");
        // fuelling() has a fixed start date, so it is replaced in the finished JSON. 31/02 has the
        // right form but is not a day of the calendar; "25:61:00" below does the same for the
        // time.
        impossibleDate.replace("\"data_inicio\":\"19/05/2024\"", "\"data_inicio\":\"31/02/2024\"");
        fuel::ServiceAnswer r = fuel::readServiceAnswer(
            answer({fuelling("0001", "10.120", "120", "45,5"), impossibleDate,
                    fuelling("0001", "10.120", "120", "10", "25:61:00"),
                    fuelling("", "10.120", "120", "10", "09:00:00")}));
        // The reader keeps all four fuellings, even those whose start it cannot turn into a date
        // and time. Dropping them at this point would hide them from the list and the counts.
        QCOMPARE(r.rows.size(), 4);
        int ok = 0, bad = 0;
        fuel::checkServiceRows(t.db(), "001", r.rows, &ok, &bad);
        QCOMPARE(column(r.rows, &fuel::ServiceFuelling::inconsistency),
                 (QStringList{"", fuel::InconsistentDate, fuel::InconsistentDate,
                              "Carro não encontrado"}));
        QCOMPARE(ok, 1);
        QCOMPARE(bad, 3);
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp, "001", "001", r.rows), 1);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_DAT = ?", {Comp}),
                 1);
    }

    // Two workstations write the same checked answer at once: the second waits for the first;
    // each fuelling is posted once and the second's rows say they were imported already.
    void sameAnswerWrittenAtOnce() {
        TestDb t;
        garage(t.db());
        const QByteArray body = answer({fuelling("0001", "10.120,8", "120", "45,5"),
                                        fuelling("0001", "10.300", "300", "20", "15:00:00")});
        QList<fuel::ServiceFuelling> first = fuel::readServiceAnswer(body).rows;
        // Copied before the check, so each station has its own rows and its own messages.
        QList<fuel::ServiceFuelling> second = first;
        // Both stations check before either writes. Each therefore sees two good rows, and the
        // duplicate can only be caught at the writing.
        for (QList<fuel::ServiceFuelling>* rows : {&first, &second}) {
            int ok = 0, bad = 0;
            fuel::checkServiceRows(t.db(), "001", *rows, &ok, &bad);
            QCOMPARE(ok, 2);
        }
        // Stays open after the first writing, so the second station meets it uncommitted.
        db::Transaction held(t.db());
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp, "001", "001", first), 2);
        // -1 is no possible count of rows, so the comparison with 0 below also proves that the
        // second writing ran.
        int written = -1;
        // The second writing goes through its own connection, received as "station". An empty text
        // is the expected outcome of the helper.
        QCOMPARE(testsupport::whileHeld(t, held,
                                        [&](db::Database& station) {
                                            written = fuel::writeServiceRows(station, "001", Comp,
                                                                             "001", "001", second);
                                        }),
                 QString());
        QCOMPARE(written, 0);
        QCOMPARE(column(second, &fuel::ServiceFuelling::inconsistency),
                 (QStringList{fuel::AlreadyImported, fuel::AlreadyImported}));
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_DAT = ?", {Comp}),
                 2);
        // The vehicle ends at the reading of the later fuelling, and the ledger below holds 45.5 +
        // 20 = 65.5 litres; a second posting would double the litres.
        QCOMPARE(fixture::number(t.db(), "SELECT C_KM FROM MANCARRO WHERE C_COD = '0001'"),
                 fx(10300));
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"20/05 0.0 65.5 -65.5"});
    }

    // The tolerance of one km between the km run and the odometer difference.
    void difference_data() {
        QTest::addColumn<QString>("odometer");
        QTest::addColumn<QString>("message");
        QTest::newRow("within 1 km") << "10.120,8"
                                     << "";
        QTest::newRow("1.5 km more") << "10.121,5"
                                     << "Diferença Hodometro (121.5 e 120)";
        QTest::newRow("1.5 km less") << "10.118,5"
                                     << "Diferença Hodometro (120 e 118.5)";
    }
    void difference() {
        QFETCH(QString, odometer);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        fuel::ServiceAnswer r =
            fuel::readServiceAnswer(answer({fuelling("0001", odometer, "120", "10")}));
        int ok = 0, bad = 0;
        fuel::checkServiceRows(t.db(), "001", r.rows, &ok, &bad);
        QCOMPARE(r.rows.at(0).inconsistency, message);
    }

    // An odometer, km or volume that its columns cannot take (the vehicle's litre counter keeps
    // six digits) marks the row and is not written, on either server; one past the range of the
    // fixed-point type is not read as another number.
    void valuesPastTheirColumns_data() {
        // Two kinds of excess: values that can be read but have too many digits for their column,
        // and twenty-digit ones for which brazilianNumber() gives no number at all. Both end in
        // the same message for the field. The volume 99.999.999,9 has eight digits before the
        // comma, two more than the litre counter keeps.
        QTest::addColumn<QString>("odometer");
        QTest::addColumn<QString>("distance");
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("message");
        QTest::newRow("within") << "10.120"
                                << "120"
                                << "45,5"
                                << "";
        QTest::newRow("volume past the type") << "10.120"
                                              << "120"
                                              << "922337203685477,58" << fuel::InconsistentLitres;
        QTest::newRow("volume past the litre counter")
            << "10.120"
            << "120"
            << "99.999.999,9" << fuel::InconsistentLitres;
        QTest::newRow("odometer past its column") << "123.456.789.012.345"
                                                  << "120"
                                                  << "45,5" << fuel::InconsistentOdometer;
        QTest::newRow("distance past its column") << "10.120"
                                                  << "123.456.789.012.345"
                                                  << "45,5" << fuel::InconsistentKm;
        QTest::newRow("odometer of twenty digits") << "99999999999999999999"
                                                   << "120"
                                                   << "45,5" << fuel::InconsistentOdometer;
        QTest::newRow("distance of twenty digits") << "10.120"
                                                   << "99999999999999999999"
                                                   << "45,5" << fuel::InconsistentKm;
        QTest::newRow("volume of twenty digits")
            << "10.120"
            << "120"
            << "99999999999999999999" << fuel::InconsistentLitres;
    }
    void valuesPastTheirColumns() {
        QFETCH(QString, odometer);
        QFETCH(QString, distance);
        QFETCH(QString, volume);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        fuel::ServiceAnswer r =
            fuel::readServiceAnswer(answer({fuelling("0001", odometer, distance, volume)}));
        int ok = 0, bad = 0;
        fuel::checkServiceRows(t.db(), "001", r.rows, &ok, &bad);
        // An odometer or distance this large also breaks the 1 km tolerance, yet the message must
        // name the field that does not fit rather than the difference.
        QCOMPARE(r.rows.at(0).inconsistency, message);
        QCOMPARE(bad, message.isEmpty() ? 0 : 1);
        // The marked row is handed to the writing all the same, which has to skip it because of
        // its message.
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp, "001", "001", r.rows),
                 message.isEmpty() ? 1 : 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_DAT = ?", {Comp}),
                 message.isEmpty() ? 1 : 0);
    }

    // At writing, a row that would carry a running counter of its vehicle past its column (the
    // litres since the last oil change keep six digits) or whose vehicle day already holds every
    // sequence is marked with its refusal and writes nothing; the other rows of the period are
    // written, on either server.
    void refusedAtWritingAlone_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("litres past the counter")
            << "UPDATE MANCARRO SET C_MCA = 999960 WHERE C_COD = '0001'"
            << fuel::InconsistentLitres;
        QTest::newRow("component km past")
            << "UPDATE MANMOTOR SET M_KM = 99999999950 WHERE M_CAR = '0001'"
            << fuel::InconsistentKm;
        // An empty setup tells the test to fill the vehicle's day by inserting a row that already
        // uses the last sequence.
        QTest::newRow("full vehicle day") << "" << fuel::SequencesExhausted();
    }
    void refusedAtWritingAlone() {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        fixture::vehicle(t.db(), {.cod = QStringLiteral("0004"), .km = 300});
        if (setup.isEmpty())
            db::execute(t.db(),
                        "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ) VALUES ('001', ?, "
                        "'0001', ?)",
                        {Comp, fuel::LastSequence});
        else
            db::execute(t.db(), setup);
        // Taken after the setup and before the import, to prove later that the refused row left no
        // partial change. When a component overflows, the vehicle's own counters must be untouched
        // as well.
        const QString vehicle = fixture::vehicleCounters(t.db(), "0001");
        const QString components = fixture::components(t.db());
        fuel::ServiceAnswer r = fuel::readServiceAnswer(answer(
            {fuelling("0001", "10.120,8", "120", "45,5"), fuelling("0004", "120", "120", "30")}));
        int ok = 0, bad = 0;
        fuel::checkServiceRows(t.db(), "001", r.rows, &ok, &bad);
        // Both rows pass the check, which does not foresee these limits; they are only met while
        // writing.
        QCOMPARE(ok, 2);
        QCOMPARE(fuel::writeServiceRows(t.db(), "001", Comp, "001", "001", r.rows), 1);
        QCOMPARE(column(r.rows, &fuel::ServiceFuelling::inconsistency), (QStringList{message, ""}));
        // The row inserted to fill the day has no litres, so the condition on A_ODI leaves it out
        // and only an imported fuelling would be counted.
        QCOMPARE(fixture::count(t.db(),
                                "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = '0001' AND "
                                "A_DAT = ? AND A_ODI > 0",
                                {Comp}),
                 0);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_CAR = '0004'"), 1);
        // Only the written fuelling leaves an entry here. One for the refused row would mean that
        // part of its writing had remained.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MAN_INTEG_CHAVE"), 1);
        QCOMPARE(fixture::vehicleCounters(t.db(), "0001"), vehicle);
        QCOMPARE(fixture::components(t.db()), components);
        // Only the 30 litres of vehicle 0004 left the tank; the refused 45.5 must not appear.
        QCOMPARE(fixture::tankLedger(t.db(), "001"), QStringList{"20/05 0.0 30.0 -30.0"});
    }

    // "transport" tells where the failure is expected: true when queryService() returns no answer,
    // false when the bytes arrive and readServiceAnswer() refuses them. In the row with controls,
    // each run of control characters becomes one space, while the tags remain as ordinary text.
    void failures_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("transport");
        QTest::addColumn<QString>("message");
        // The doubled backslash leaves a JSON escape in the body, so the accent appears only if
        // the reader decodes it.
        QTest::newRow("service refusal")
            << 200 << answer({}, "003", "Token inv\\u00e1lido") << false << "Token inválido";
        // The service's own words come as plain text of one line, cut.
        QTest::newRow("service refusal with controls")
            << 200 << answer({}, "003", "<b>Token</b>\\u0007\\r\\ninv\\u00e1lido\\t\\u001b[31m")
            << false << "<b>Token</b> inválido [31m";
        QTest::newRow("service refusal, long")
            << 200 << answer({}, "003", QByteArray(600, 'x')) << false
            << QString(fuel::ServiceMessageLength, u'x');
        // The status says success, but without the list the answer is not taken for an empty
        // period.
        QTest::newRow("no list") << 200 << QByteArray(R"({"status":{"codigo":"001"}})") << false
                                 << fuel::UnrecognisedAnswer;
        QTest::newRow("http error") << 500 << QByteArray("falha") << true << fuel::AccessFailure;
        // 4096 bytes against the limit of 1024 set in the test. The size is refused while
        // fetching, so it never matters that the body is not JSON.
        QTest::newRow("oversized") << 200 << QByteArray(4096, 'x') << true << fuel::AccessFailure;
    }
    void failures() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, transport);
        QFETCH(QString, message);
        LocalServer server;
        server.status = status;
        server.body = body;
        fuel::FuellingService s = server.service();
        // Low enough for the oversized row to exceed it, yet high enough for the 600-character
        // refusal with its envelope, which has to reach the reader.
        s.answerLimit = 1024;
        QString erro;
        const std::optional<QByteArray> a =
            fuel::queryService(s, fuel::queryUrl(s, "a", "b"), &erro);
        QCOMPARE(!a, transport);
        // The message comes from the reader when there is an answer and from the query when there
        // is none. An answer without failure gives an empty text, which matches none of the rows.
        QCOMPARE(a ? fuel::readServiceAnswer(*a).failure.value_or(QString()) : erro, message);
    }

    void noServer() {
        fuel::FuellingService s;
        {
            // The server lives only inside these braces. Its address is taken while it still
            // listens, and its destruction then frees the port, leaving an address on loopback
            // where nobody answers.
            LocalServer closed;
            s = closed.service();
        }
        // Limits the wait where the system does not refuse the connection at once.
        s.waitMs = 5000;
        QString erro;
        QVERIFY(!fuel::queryService(s, fuel::queryUrl(s, "a", "b"), &erro));
        QCOMPARE(erro, fuel::AccessFailure);
    }

    // The tank and pump exits refuse with this form's texts and empty the field; a diesel tank
    // and pump show their descriptions.
    void codeExits_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("tank") << "tan"
                              << "001" << QString();
        QTest::newRow("no tank") << "tan"
                                 << "009"
                                 << "Tanque não encontrado";
        QTest::newRow("lubricant tank") << "tan"
                                        << "002"
                                        << "Tanque não classificado para armazenamento de Diesel";
        QTest::newRow("pump") << "bom"
                              << "001" << QString();
        QTest::newRow("no pump") << "bom"
                                 << "009"
                                 << "Bomba não encontrada";
        QTest::newRow("lubricant pump")
            << "bom"
            << "002"
            << "Bomba não classificada para armazenamento de Oleo Diesel";
    }
    void codeExits() {
        QFETCH(QString, field);
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestDb t;
        garage(t.db());
        fixture::tank(t.db(), "002", "L");
        fixture::pump(t.db(), "002", "L");
        ScriptedDialogs d;
        fuel::TT_ipiranga form(t.db());
        form.show();
        // Leaving the field is what triggers the lookup; typing alone would not.
        fixture::typeAndLeave(form, field, code);
        // Compares the whole list of dialogs, so a good code must show none and a bad one exactly
        // one.
        QCOMPARE(d.texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(fixture::text(form, field), message.isEmpty() ? code : QString());
        // The description label is named after its field, des_tan or des_bom, and must be empty
        // after a refusal so that no description stands beside an empty code.
        QCOMPARE(child<QLabel>(form, "des_" + field)->text(),
                 message.isEmpty() ? (field == u"tan" ? "TANQUE " : "BOMBA ") + code : QString());
    }

    // The form: period and codes enable "&Integrar"; the period goes to the service as
    // dd/mm/yyyy whatever the display format of dates; a dry run lists and counts and writes
    // nothing; the service's refusal is shown instead of the closing message.
    void form_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("competence");
        QTest::addColumn<QString>("day");
        QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy"
                                    << "20/05/2024"
                                    << "19/05/2024";
        QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy"
                                    << "05/20/2024"
                                    << "05/19/2024";
    }
    void form() {
        QFETCH(QString, format);
        QFETCH(QString, competence);
        QFETCH(QString, day);
        // Set before the form is built and kept in a variable, so the format holds until the test
        // ends.
        const fixture::DisplayFormat shown(format);
        TestDb t;
        garage(t.db());
        LocalServer server;
        server.body = answer(
            {fuelling("0001", "10.120,8", "120", "45,5"), fuelling("0009", "100", "100", "5")});
        QTemporaryDir dir;
        const QString ini = dir.filePath("darvo.ini");
        QFile f(ini);
        f.open(QIODevice::WriteOnly);
        // The local server speaks plain http.
        f.write("[Ipiranga]\nHost=127.0.0.1:" + QByteArray::number(server.serverPort()) +
                "\nToken=TK12345678\nPermite_HTTP_Sem_TLS=S\n");
        f.close();
        // The allowance written above covers plain http only; the file must still be closed to
        // other users or its token is refused.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The form takes the path of its settings from this global, so it has to be set before the
        // import is started.
        generic::arquivo_configuracao = ini;
        ScriptedDialogs d;
        fuel::TT_ipiranga form(t.db());
        form.show();
        QCOMPARE(fixture::text(form, "hor1"), QString("00:00"));
        fixture::typeAndLeave(form, "comp", competence);
        fixture::typeAndLeave(form, "tan", "001");
        fixture::typeAndLeave(form, "bom", "001");
        // The competence and both codes are not enough: the button must wait for the period.
        QVERIFY(!fixture::enabled(form, "Incluir"));
        fixture::typeAndLeave(form, "dat1", day);
        fixture::typeAndLeave(form, "dat2", day);
        QVERIFY(fixture::enabled(form, "Incluir"));
        // "gravar" has not been ticked, so this first run is the dry one.
        fixture::click(form, "Incluir");
        QCOMPARE(d.texts(), QStringList{fuel::TT_ipiranga::FimDoProcesso});
        // The form still asks for 19/05/2024 when the day was typed as 05/19/2024. No hours were
        // typed, so the whole day is requested, from 00:00 to 23:59.
        QVERIFY(server.requests.value(0).contains(
            "&data_inicio=19/05/2024%2000:00&data_fim=19/05/2024%2023:59&"));
        // 45.5 + 5 = 50.5: the total includes the inconsistent row, although that one would not be
        // written.
        QCOMPARE(child<QLabel>(form, "total")->text(),
                 QString("Total de Abastecimentos (litros): 50.5 "));
        QCOMPARE(child<QLabel>(form, "qtd")->text(), QString("Carros ok: 1   Inconsistentes: 1"));
        auto* grid = child<QTableView>(form, "registros");
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, 3).data().toString(), QString("10000.0"));
        QCOMPARE(grid->model()->index(1, 8).data().toString(), QString("Carro não encontrado"));
        // Just the row that garage() created, so the dry run wrote nothing.
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 1);

        // The next click fetches the same period again and now writes. Only the consistent
        // fuelling is added, taking the count from 1 to 2.
        child<QCheckBox>(form, "gravar")->setChecked(true);
        d.clear();
        fixture::click(form, "Incluir");
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST"), 2);
        QCOMPARE(fixture::count(t.db(), "SELECT COUNT(*) FROM MANABAST WHERE A_DAT = ?", {Comp}),
                 1);

        // The server uses the new body from the next request on. The dialogs are cleared as well,
        // so the comparison below sees only what this click shows.
        server.body = answer({}, "002", "Periodo invalido");
        d.clear();
        fixture::click(form, "Incluir");
        QCOMPARE(d.texts(), QStringList{"Periodo invalido"});
        // The rows of the previous run must go, or they would look like the result of the refused
        // query.
        QCOMPARE(grid->model()->rowCount(), 0);
        // Clears the global path, since the temporary folder holding the file is removed when the
        // test returns.
        generic::arquivo_configuracao.clear();
    }
};

DARVO_TEST(TestFuellingService)

} // namespace test_fuelling_service

#include "test_fuelling_service.moc"
