// Work order records apart from the form: numbering, the opening, the closing with its execution
// on the km plan, the undo of each executed service, and the skipping of lines that cannot be
// stored.

#include "core/clock.h"
#include "core/generic.h"
#include "db/error_policy.h"
#include "db/query.h"
#include "maintenance/shared/vehicle_taking.h"
#include "maintenance/shared/work_order.h"
#include "shared/maintenance_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QMutex>
#include <QTest>
#include <functional>

namespace test_work_order {

using namespace maintenance;

namespace {

// The one vehicle the helpers below work with: ordem() opens its orders for it, abastecimento()
// fuels it, and planoDe() and oleo() read its rows, so a test that registers it under another code
// would compare against nothing.
const QString Carro = QStringLiteral("100");

// Builds the fixed-point amounts of the service record, and also puts a computed sum back into the
// one-decimal text that the plan strings are compared in.
Fixed km(double v) {
    return Fixed::fromDouble(v);
}

// A service of the catalogue with its km plan row for every vehicle already registered.
void servico(db::Database& db, const QString& cod, double teto, const QString& zkm,
             const QString& car = QStringLiteral("N"), int dia = 1,
             const QString& tol = QStringLiteral("N")) {
    // The fixture supplies the remaining columns; the ones set here decide what an execution does
    // to the plan. Since the plan rows go to vehicles already there, call this after oficina()
    // when the test needs a plan, and before it when it must have none.
    ServiceRecord s = fixture::servico(cod);
    s.S_TET = km(teto);
    s.S_ZKM = zkm;
    s.S_CAR = car;
    s.S_DIA = dia;
    s.S_TOL = tol;
    // The fixture gives back a refusal, empty on success. A failing QVERIFY returns from this
    // helper alone by default, so the calling test is marked failed but still runs on.
    QVERIFY(!fixture::incluiServico(db, s));
}

// Overwrites the plan rows of the service for whatever vehicles have one, as the condition is on
// K_SER alone. Without a date a null QVariant of type QDate is bound, which stores NULL and shows
// as an empty last part in planoDe().
void plano(db::Database& db, const QString& ser, double k, qint64 exe, const QDate& uex = {}) {
    db::execute(
        db, "UPDATE MANKMSER SET K_KM = ?, K_EXE = ?, K_UEX = ? WHERE K_SER = ?",
        {k, exe, uex.isValid() ? QVariant(uex) : QVariant(QMetaType::fromType<QDate>()), ser});
}

// A fuelling of the test vehicle, with the kilometres it adds in hkm. Those dated after a
// service's end are what a closing leaves on the counter, so the tests use it to make the
// kilometres since the execution differ from zero.
void abastecimento(db::Database& db, const QDate& dia, int seq, double hkm) {
    db::execute(db,
                "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HKM) VALUES (?, ?, ?, ?, ?)",
                {"001", dia, Carro, seq, hkm});
}

// A service line that starts and ends on the same day, from 08:00 to 10:00. Its type is set
// because serviceRefusal() turns down a line left with the default one.
WorkOrderService linha(const QString& cod, const QDate& fim,
                       const QString& acao = QStringLiteral("T")) {
    WorkOrderService s;
    s.E_SER = cod;
    s.E_DES = QStringLiteral("SERVICO ") + cod;
    s.E_TIP = 3;
    s.E_DIN = fim;
    s.E_HIN = QStringLiteral("08:00");
    s.E_DFI = fim;
    s.E_HFI = QStringLiteral("10:00");
    s.action = acao;
    // An action "V" is recorded without touching the plan, and the line must say so itself: the
    // flag is a separate field from the action.
    s.appliesToPlan = acao != u"V";
    return s;
}

// An order that passes the header checks once oficina() has run. Number 0 leaves the numbering to
// the write, and the opening date lies before the clock set in init(), as a later one would be
// refused.
WorkOrder ordem(qint64 numero = 0) {
    WorkOrder o;
    o.header.M_EMP = QStringLiteral("001");
    o.header.M_OSE = numero;
    o.header.M_DAB = QDate(2024, 3, 1);
    o.header.M_HAB = QStringLiteral("07:30");
    o.header.M_TIP = 3;
    o.header.M_REV = QStringLiteral("000010");
    o.header.M_CAR = Carro;
    return o;
}

// The workshop an order names: the vehicle, reviser 000010, executors 000777 and 000888, sector
// 01 and defect group 02.
void oficina(db::Database& db) {
    // The vehicle comes first, so that services added after this helper find it and get their plan
    // row.
    fixture::veiculo(db, "001", Carro);
    fixture::funcoes(db);
    // The three share function 5; the test that also needs a driver registers 000020 with function
    // 2 itself.
    for (const char* f : {"000010", "000777", "000888"})
        fixture::funcionario(db, "001", QString::fromLatin1(f), 5);
    fixture::classificacoes(db);
}

// Total closings end in status "F" and partial ones in "P". The date is the day after the 4 March
// on which most test lines end, and still before the fixed clock. With pzer the kilometres above
// the service's ceiling stay on the counter. A closing of an order loaded before must also be
// given its header in `loaded`.
OrderClosing fechamento(bool total = true, bool pzer = false) {
    OrderClosing f;
    f.total = total;
    f.date = QDate(2024, 3, 5);
    f.time = QStringLiteral("17:00");
    f.P_ZER = pzer;
    f.autoNumber = true;
    return f;
}

// The plan row as "kilometres/executions/last date", for example "150.0/0/2024-03-04"; the last
// part is empty when there is no date. One string lets a single comparison cover the whole row.
QString planoDe(db::Database& db, const QString& ser) {
    return fixture::planoDe(db, Carro, ser);
}

// "E_HKM/E_HEX/E_ZER/E_TOL/E_COM/E_REP" of an executed service.
QString gravadoEm(db::Database& db, qint64 numero, const QString& ser) {
    // Both the order and the service are in the condition, because the same service may have been
    // executed on an earlier order too.
    db::Query q(db);
    q.exec("SELECT E_HKM, E_HEX, E_ZER, E_TOL, E_COM, E_REP FROM MANSEXEC WHERE E_OSE = ? AND "
           "E_SER = ?",
           {numero, ser});
    // A missing row gives a text of its own, so a comparison fails showing "none" rather than
    // reading columns of a row that is not there.
    if (!q.next())
        return QStringLiteral("none");
    // Amounts are cut to one decimal and the count is printed whole, so the expected text does not
    // depend on the scale the database gives back.
    return q.fixed(0).toString(1) + u'/' + QString::number(q.integer(1)) + u'/' + q.text(2) + u'/' +
           q.text(3) + u'/' + q.fixed(4).toString(1) + u'/' + q.fixed(5).toString(1);
}

// The vehicle's oil counters as "C_MCA/C_MME", for example "320.0/4.5" before an oil change and
// "0.0/0.0" after it.
QString oleo(db::Database& db) {
    return fixture::oleo(db, Carro);
}

// Runs `umaVez` `vezes` times on each of `estacoes` connections of their own at once; the
// numbers given back, in order, and what was refused or failed.
struct Estacoes {
    // Sorted before it is handed back, as the order in which the stations finish is not fixed.
    QList<qint64> numeros;
    // One "recusado" for each call that gave no number, together with the errors that
    // onWorkstations reports; an empty list means that nothing went wrong.
    QStringList falhas;
};
// The callback runs on several threads at once, so it must use the connection it is handed and
// treat whatever it captures as read-only.
Estacoes emVariasEstacoes(TestDb& t, int estacoes, int vezes,
                          const std::function<std::optional<qint64>(db::Database&)>& umaVez) {
    // Guards both result lists. It is locked after umaVez has returned, so the database work of
    // the stations still overlaps; locking earlier would run them one by one and the test would
    // prove nothing about concurrency.
    QMutex mutex;
    Estacoes out;
    out.falhas += testsupport::onWorkstations(t, estacoes, [&](db::Database& estacao, int) {
        for (int i = 0; i < vezes; ++i) {
            const std::optional<qint64> n = umaVez(estacao);
            QMutexLocker lock(&mutex);
            if (n)
                out.numeros << *n;
            else
                out.falhas << QStringLiteral("recusado");
        }
    });
    // With the numbers in order, a comparison with umAte() shows a gap as well as a duplicate.
    std::sort(out.numeros.begin(), out.numeros.end());
    return out;
}

// The list 1, 2, ... n, which is what n writes must have been numbered when none was skipped or
// repeated; four stations with 15 writes each are compared with 1 to 60. It is empty for n below
// 1.
QList<qint64> umAte(qint64 n) {
    QList<qint64> out;
    for (qint64 i = 1; i <= n; ++i)
        out << i;
    return out;
}

} // namespace

// Qt Test calls each private slot as a test and feeds the rows of a slot ending in _data to the
// one of the same name. The tests that need data create a TestDb of their own, which is why a
// first order can be expected under number 1 and why they do not depend on the order they run in.
class TestWorkOrder : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test and before each data row. The session company is 001, so rows stored
    // for 002 stand for another company, and the clock stands at 10 March 2024, so 11 March is the
    // first day in the future.
    void init() {
        generic::cod_empresa = QStringLiteral("001");
        generic::nome_empresa = QStringLiteral("VIACAO TESTE");
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    }
    // Runs after each test, also after a failed one, so that the fixed instant does not stay
    // behind for other tests in the same program.
    void cleanup() { Clock::setFixed({}); }

    // What the fields' exits refuse, the opening and the closing refuse again inside their
    // transaction, whatever path filled the form (a number typed while a stored order's fields
    // stayed on screen, an action pressed by its Alt letter while the field still had the
    // keyboard, the company switched after the vehicle was checked): nothing is written and the
    // refusal names the field with the exit's words. A closing also refuses an order another
    // workstation closed or cancelled since it was loaded.
    void escritaRecusaOQueASaidaRecusa_data() {
        // Each row names the call to make (opening or closing), the one thing to spoil in an
        // otherwise valid order, the value to spoil it with, and the field and text the refusal
        // must carry.
        QTest::addColumn<bool>("abertura");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        // The setting for a vehicle's other open orders. With "N" an open order of the same day
        // refuses, with "9" a partial one of an earlier day does too, and "S" lets several stand
        // side by side, as the test with four stations opening orders for one vehicle shows.
        QTest::addColumn<QString>("oss");
        QTest::addColumn<QString>("recusado");
        QTest::addColumn<QString>("mensagem");
        const QString futura = QStringLiteral("Data informada maior que a data atual !");
        // Order 7 in both texts is the one the test body inserts. The wording differs with the
        // setting: this one speaks of the day, the next of any open order.
        const QString mesmoDia = QStringLiteral(
            "Nesta data, o veículo 100 já possui uma Ordem de Serviço Aberta ou Fechada "
            "Parcialmente\r\nOrdem de Serviço 7");
        const QString qualquer =
            QStringLiteral("O veículo 100 já possui uma Ordem de Serviço Aberta\r\nOrdem de "
                           "Serviço 7");
        // Thirteen cases that hold for both operations, so they give 26 rows; the five after the
        // loop concern services, executors and stored orders, which exist for a closing alone.
        for (const bool abertura : {false, true}) {
            const char* op = abertura ? "abertura" : "fechamento";
            // One day past the fixed clock, the smallest date that must be refused.
            QTest::addRow("%s, abertura futura", op) << abertura << "daa"
                                                     << "2024-03-11"
                                                     << "S"
                                                     << "daa" << futura;
            QTest::addRow("%s, veículo desconhecido", op) << abertura << "car"
                                                          << "999"
                                                          << "S"
                                                          << "car"
                                                          << "Veículo não encontrado";
            // Vehicle 300 is registered, but with condition "V", and is answered with the same
            // words as one that does not exist.
            QTest::addRow("%s, veículo vendido", op) << abertura << "car"
                                                     << "300"
                                                     << "S"
                                                     << "car"
                                                     << "Veículo não encontrado";
            // Vehicle 200 exists and is active under company 002 while the session is in 001, so
            // the refusal names the owner instead of saying it was not found.
            QTest::addRow("%s, veículo de outra empresa", op) << abertura << "car"
                                                              << "200"
                                                              << "S"
                                                              << "car"
                                                              << "Veículo pertence a empresa 002";
            // The other order belongs to company 002, so this also pins that the search for open
            // orders of a vehicle does not stop at the session's company.
            QTest::addRow("%s, outra aberta no dia", op) << abertura << "aberta"
                                                         << "A"
                                                         << "N"
                                                         << "car" << mesmoDia;
            // The partial order is dated three days before the new one, 27 February against 1
            // March, so a check limited to the day would miss it.
            QTest::addRow("%s, outra parcial", op) << abertura << "aberta"
                                                   << "P"
                                                   << "9"
                                                   << "car" << qualquer;
            QTest::addRow("%s, revisador desconhecido", op) << abertura << "rev"
                                                            << "000099"
                                                            << "S"
                                                            << "rev"
                                                            << "Revisador não encontrado";
            QTest::addRow("%s, motorista desconhecido", op) << abertura << "mot"
                                                            << "000099"
                                                            << "S"
                                                            << "mot"
                                                            << "Motorista não encontrado";
            QTest::addRow("%s, linha desconhecida", op) << abertura << "lin"
                                                        << "999"
                                                        << "S"
                                                        << "lin"
                                                        << "Linha não encontrada";
            // T01 is a registered tank of type "D", while the valid order uses T02 of type "L";
            // the refusal is therefore about the kind of tank and not about its existence.
            QTest::addRow("%s, tanque de diesel", op)
                << abertura << "rtan"
                << "T01"
                << "S"
                << "rtan"
                << "Tanque não classificado para armazenamento de Lubrificante";
            QTest::addRow("%s, bomba desconhecida", op) << abertura << "rbom"
                                                        << "999"
                                                        << "S"
                                                        << "rbom"
                                                        << "Bomba não encontrada";
            // Defect lines are refused under the name "Lanca", service lines under "Lanca2" and
            // executor lines under "Lanca3", whichever column of the line is wrong.
            QTest::addRow("%s, setor desconhecido", op) << abertura << "setor"
                                                        << "77"
                                                        << "S"
                                                        << "Lanca"
                                                        << "Setor não encontrado";
            QTest::addRow("%s, defeito desconhecido", op) << abertura << "grupo"
                                                          << "77"
                                                          << "S"
                                                          << "Lanca"
                                                          << "Defeito não encontrado";
        }
        QTest::newRow("fechamento, serviço terminado no futuro") << false << "d2"
                                                                 << "2024-03-11"
                                                                 << "S"
                                                                 << "Lanca2" << futura;
        // Only the start moves to 11 March, so the line now starts after its end on 4 March; the
        // text expected is still the one about the future date.
        QTest::newRow("fechamento, serviço começado no futuro") << false << "d1"
                                                                << "2024-03-11"
                                                                << "S"
                                                                << "Lanca2" << futura;
        QTest::newRow("fechamento, executante desconhecido") << false << "exe"
                                                             << "000099"
                                                             << "S"
                                                             << "Lanca3"
                                                             << "Executante não encontrado";
        // The situation cases do not spoil a field: the test opens the order, loads it and then
        // changes its status behind the loaded copy. The trailing space belongs to the text, which
        // is compared whole.
        QTest::newRow("fechamento, ordem encerrada em outra estação")
            << false << "situacao"
            << "F"
            << "S"
            << "ose"
            << "Ordem de Serviço TOTALMENTE encerrada ";
        QTest::newRow("fechamento, ordem cancelada em outra estação")
            << false << "situacao"
            << "C"
            << "S"
            << "ose"
            << "Ordem de Serviço encontra-se CANCELADA ";
    }
    void escritaRecusaOQueASaidaRecusa() {
        QFETCH(bool, abertura);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, oss);
        QFETCH(QString, recusado);
        QFETCH(QString, mensagem);
        TestDb t;
        auto& db = t.db();
        oficina(db);
        // The valid driver, vehicles of the two refused kinds, a line, tanks and a pump come on
        // top of oficina(), so that each lookup has a row that succeeds and the spoilt value alone
        // can fail.
        fixture::funcionario(db, "001", "000020", 2);
        fixture::veiculo(db, "002", "200");
        fixture::veiculo(db, "001", "300", "V");
        db::execute(db, "INSERT INTO RECLINHA (L_EMP, L_COD, L_DES) VALUES ('001', '021', 'X')");
        db::execute(db, "INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP) VALUES "
                        "('001', 'T01', 'DIESEL', 'D'), ('001', 'T02', 'OLEO', 'L')");
        db::execute(db, "INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_TIP) VALUES "
                        "('001', 'B02', 'OLEO', 'L')");
        // Added after the vehicles, so vehicle 100 has a plan row; its untouched state is checked
        // at the end.
        servico(db, "010", 10000, "S");
        // Every optional field is filled with a registered code. A row then replaces one of them,
        // and the message shows that the matching check ran rather than an earlier one.
        WorkOrder o = ordem();
        o.header.M_MOT = QStringLiteral("000020");
        o.header.M_LIN = QStringLiteral("021");
        o.header.M_TAN = QStringLiteral("T02");
        o.header.M_BOM = QStringLiteral("B02");
        WorkOrderDefect d;
        d.D_SET = QStringLiteral("01");
        d.D_GRU = QStringLiteral("02");
        d.D_DES = QStringLiteral("FREIO");
        d.D_TIP = 4;
        o.defects = {d};
        // An opening is tried without services or executors. The rows that index into those lists
        // are therefore closings, as the lists would be empty otherwise.
        if (!abertura) {
            o.services = {linha("010", QDate(2024, 3, 4))};
            o.executors = {{QStringLiteral("010"),
                            QStringLiteral("000777"),
                            {},
                            QDate(2024, 3, 4),
                            QStringLiteral("08:00"),
                            QDate(2024, 3, 4),
                            QStringLiteral("09:00")}};
        }
        // Spoils one field, or inserts the competing order. The competing order takes the new
        // order's date for "A" and a date three days earlier for "P".
        if (campo == u"daa")
            o.header.M_DAB = QDate::fromString(valor, Qt::ISODate);
        else if (campo == u"car")
            o.header.M_CAR = valor;
        else if (campo == u"aberta")
            db::execute(
                db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_DAB, M_CAR) VALUES "
                "('002', 7, ?, ?, ?)",
                {valor, valor == u"A" ? o.header.M_DAB : o.header.M_DAB.addDays(-3), Carro});
        else if (campo == u"rev")
            o.header.M_REV = valor;
        else if (campo == u"mot")
            o.header.M_MOT = valor;
        else if (campo == u"lin")
            o.header.M_LIN = valor;
        else if (campo == u"rtan")
            o.header.M_TAN = valor;
        else if (campo == u"rbom")
            o.header.M_BOM = valor;
        else if (campo == u"setor")
            o.defects[0].D_SET = valor;
        else if (campo == u"grupo")
            o.defects[0].D_GRU = valor;
        else if (campo == u"d1")
            o.services[0].E_DIN = QDate::fromString(valor, Qt::ISODate);
        else if (campo == u"d2")
            o.services[0].E_DFI = QDate::fromString(valor, Qt::ISODate);
        else if (campo == u"exe")
            o.executors[0].X_EXE = valor;
        if (campo == u"situacao") {
            // Loaded open, closed or cancelled by another workstation since.
            WorkOrder aberta = o;
            // openOrder writes the number it gave into `aberta`, which the next line uses to read
            // the order back.
            QVERIFY(openOrder(db, aberta, QStringLiteral("JOAO"), oss).saved);
            // This replaces the whole order, so the service line has to be put in again or the
            // closing would have nothing to execute.
            o = *readWorkOrder(db, aberta.header.M_OSE);
            o.services = {linha("010", QDate(2024, 3, 4))};
            // Done after the reading, so the copy in `o` still says the order is open and the
            // closing has to look at the stored status to notice.
            db::execute(db, "UPDATE MANMOVIM SET M_SIT = ?", {valor});
        }
        // Counted after the preparation, since some rows have stored an order of their own by now;
        // the refused call must leave exactly these counts.
        const qint64 ordens = fixture::conta(db, "SELECT COUNT(*) FROM MANMOVIM");
        const qint64 defeitos = fixture::conta(db, "SELECT COUNT(*) FROM MANDEFEI");
        OrderClosing f = fechamento();
        f.P_OSS = oss;
        const SaveResult r =
            abertura ? openOrder(db, o, QStringLiteral("JOAO"), oss) : closeOrder(db, o, f);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal.message, mensagem);
        QCOMPARE(r.refusal.field, recusado);
        // A refusal must also have ended its transaction; otherwise the counts below would be read
        // inside it and a later write would join it.
        QVERIFY(!db.inTransaction());
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANMOVIM"), ordens);
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANDEFEI"), defeitos);
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANSEXEC"), 0);
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANEXECU"), 0);
        // No kilometres, no execution and no date: the refused closing did not apply the service
        // to the plan.
        QCOMPARE(planoDe(db, "010"), QStringLiteral("0.0/0/"));
        // The status the other workstation set must survive, not be overwritten by that of the
        // closing.
        if (campo == u"situacao")
            QCOMPARE(readHeader(db, o.header.M_OSE)->M_SIT, valor);
    }

    // A zeroing, a multiple and an oil-change service closed on one order: the plan rows, the
    // recorded values and the vehicle's oil counters; then each line taken back restores the plan
    // as it was before the closing (later fuellings kept) and the oil counters.
    void fechaEEstorna() {
        TestDb t;
        auto& db = t.db();
        oficina(db);
        // Both oil values are given, because each executed line stores them and the undo of the
        // oil change needs them to put the counters back.
        db::execute(db, "UPDATE MANCARRO SET C_MCA = 320, C_MME = 4.5");
        // Service 010 zeroes at each execution, 020 zeroes at every third one, and 030 zeroes and
        // is also the oil change through its last argument.
        servico(db, "010", 10000, "S");
        servico(db, "020", 5000, "S", "M", 3);
        servico(db, "030", 8000, "S", "N", 1, "S");
        plano(db, "010", 10600, 2, QDate(2023, 6, 1));
        plano(db, "020", 4000, 1, QDate(2023, 12, 1));
        plano(db, "030", 9000, 5, QDate(2023, 8, 1));
        // An earlier order executed 010 on 2023-06-01: its date comes back after the undo.
        db::execute(db,
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR) VALUES "
                    "('001', 7, 'F', ?)",
                    {Carro});
        // The row is stored for order 7, which also makes 8 the next automatic number.
        db::execute(db,
                    "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DFI, E_ZER, E_TOL) VALUES "
                    "(7, '010', ?, 'S', 'N')",
                    {QDate(2023, 6, 1)});
        const QDate fim(2024, 3, 4);
        abastecimento(db, QDate(2024, 3, 4), 1, 50); // on the end date: not after it
        abastecimento(db, QDate(2024, 3, 5), 1, 150);
        // Kept as text before the closing, so that the undo is compared with the state that really
        // existed and not with a second set of literals.
        const QString antes010 = planoDe(db, "010"), antes020 = planoDe(db, "020"),
                      antes030 = planoDe(db, "030");

        WorkOrder o = ordem();
        o.services = {linha("010", fim), linha("020", fim), linha("030", fim)};
        const SaveResult r = closeOrder(db, o, fechamento());
        QVERIFY(r.saved);
        QVERIFY(r.skipped.isEmpty());
        QCOMPARE(r.number, 8);

        // The 150 km fuelled after the end date stay on the counter and the rest counts as
        // consumed: 10600 - 150 = 10450. The count falls from 2 to 0, and the recorded 2 is what
        // the undo puts back.
        QCOMPARE(planoDe(db, "010"), QStringLiteral("150.0/0/2024-03-04"));
        QCOMPARE(gravadoEm(db, 8, "010"), QStringLiteral("10450.0/2/S/N/320.0/4.5"));
        // Second of three executions: counted, the counter keeps running.
        QCOMPARE(planoDe(db, "020"), QStringLiteral("4000.0/2/2024-03-04"));
        // Here 4000 - 150 = 3850 is recorded, but the counter is left at 4000. The recorded count
        // is the one after this execution, 2, whereas a zeroed line records the count from before.
        QCOMPARE(gravadoEm(db, 8, "020"), QStringLiteral("3850.0/2/S/N/320.0/4.5"));
        QCOMPARE(planoDe(db, "030"), QStringLiteral("150.0/0/2024-03-04"));
        // 9000 - 150 = 8850, with the fourth part marking the oil change. The oil values stand on
        // the other two lines as well, as they were 320.0/4.5 when the order was closed.
        QCOMPARE(gravadoEm(db, 8, "030"), QStringLiteral("8850.0/5/S/S/320.0/4.5"));
        QCOMPARE(oleo(db), QStringLiteral("0.0/0.0"));
        const std::optional<WorkOrderHeader> c = readHeader(db, 8);
        QCOMPARE(c->M_SIT, QStringLiteral("F"));
        QCOMPARE(c->M_DFE, QDate(2024, 3, 5));
        QCOMPARE(c->M_HFE, QStringLiteral("17:00"));

        // Km run after the closing stay on every counter through the undo.
        db::execute(db, "UPDATE MANKMSER SET K_KM = K_KM + 100");
        // Ten more after the oil change; the undo adds the recorded 320 to them, which gives the
        // 330 expected below.
        db::execute(db, "UPDATE MANCARRO SET C_MCA = C_MCA + 10");
        // Adds 100 to the first part of a plan string and keeps the others: "10600.0/2/2023-06-01"
        // becomes "10700.0/2/2023-06-01".
        const auto mais100 = [](const QString& p) {
            QStringList f = p.split(u'/');
            f[0] = km(f[0].toDouble() + 100).toString(1);
            return f.join(u'/');
        };
        // The order is read again for each line, since the previous undo has changed what is
        // stored. An empty result means that the line was taken back.
        for (const char* ser : {"010", "020", "030"})
            QVERIFY(
                !deleteExecutedService(db, *readWorkOrder(db, 8), QString::fromLatin1(ser), true));
        // The undo adds the recorded kilometres to the present counter instead of writing an old
        // value: 150 + 100 + 10450 = 10700.
        QCOMPARE(planoDe(db, "010"), mais100(antes010));
        // The date comes from earlier executed lines, not from a copy of the plan. 020 and 030
        // have none, so their dates end up empty although the plan had one before; the count of
        // 020 goes from 2 back to 1 and its kilometres need no addition.
        QCOMPARE(planoDe(db, "020"),
                 mais100(antes020).replace(QStringLiteral("2023-12-01"), QString()));
        QCOMPARE(planoDe(db, "030"),
                 mais100(antes030).replace(QStringLiteral("2023-08-01"), QString()));
        QCOMPARE(oleo(db), QStringLiteral("330.0/4.5"));
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = 8"), 0);
    }

    // Taking back an oil change gives the vehicle its litres since the change back. Litres the
    // counter cannot take (six digits) refuse the undo, of the service or of the whole order,
    // with nothing changed, alike on both servers.
    void oilChangeUndoPastTheLitreCounter_data() {
        QTest::addColumn<bool>("wholeOrder");
        QTest::newRow("service taken back") << false;
        QTest::newRow("order cancelled") << true;
    }
    void oilChangeUndoPastTheLitreCounter() {
        QFETCH(bool, wholeOrder);
        QStringList notices;
        // Collects the notices the error policy would show, so that the test can prove the refusal
        // arrives as an exception and not as a message as well.
        db::ErrorPolicy::setNotice([&](db::Database&, const QString& m) { notices << m; });
        TestDb t;
        auto& db = t.db();
        oficina(db);
        // The closing records these 600000 on the executed line and sets the counter to zero. With
        // 500000 fuelled afterwards the undo would need 1,100,000, past the limit of 999,999.
        db::execute(db, "UPDATE MANCARRO SET C_MCA = 600000, C_MME = 4.5");
        servico(db, "030", 8000, "S", "N", 1, "S");
        plano(db, "030", 9000, 5, QDate(2023, 8, 1));
        WorkOrder o = ordem();
        o.services = {linha("030", QDate(2024, 3, 4))};
        const SaveResult r = closeOrder(db, o, fechamento());
        QVERIFY(r.saved);
        QCOMPARE(oleo(db), QStringLiteral("0.0/0.0"));
        // The fuellings since the change.
        db::execute(db, "UPDATE MANCARRO SET C_MCA = 500000");
        // Taken after the closing and the later fuellings, as this is the state that a refused
        // undo has to leave.
        const QString plan = planoDe(db, "030");
        const QString recorded = gravadoEm(db, r.number, "030");
        QString refusal;
        try {
            // Both ways reach the same limit: taking back the single line, or cancelling the order
            // and with it its executed services. If neither throws, the refusal text stays empty
            // and the comparison below fails.
            if (wholeOrder)
                cancelOrder(db, *readWorkOrder(db, r.number));
            else
                deleteExecutedService(db, *readWorkOrder(db, r.number), QStringLiteral("030"),
                                      true);
        } catch (const std::exception& e) {
            refusal = QString::fromUtf8(e.what());
        }
        // The callback refers to the local list, so it is taken out as soon as the undo has run.
        db::ErrorPolicy::setNotice(nullptr);
        QCOMPARE(notices, QStringList());
        QCOMPARE(refusal, QStringLiteral("Combustível desde a última troca de óleo do veículo "
                                         "passaria do limite de 999.999. Nada foi gravado."));
        // The counter is neither cut to the limit nor partly increased. The plan and the executed
        // line are compared next, as an undo that stopped halfway would show there.
        QCOMPARE(oleo(db), QStringLiteral("500000.0/0.0"));
        QCOMPARE(planoDe(db, "030"), plan);
        QCOMPARE(gravadoEm(db, r.number, "030"), recorded);
        // The order keeps its status, also when it was the cancelling that was refused.
        QCOMPARE(readHeader(db, r.number)->M_SIT, QStringLiteral("F"));
    }

    // The execution of one line by the service's rules: the counter, the execution count and what
    // the row records; the undo gives the counter and count back.
    void execucao_data() {
        // The first five columns are the service's rules, the count before the closing and the
        // carry-over choice. Each row starts from 10600 km against a ceiling of 10000, with 150 km
        // fuelled after the end date.
        QTest::addColumn<QString>("zkm");
        QTest::addColumn<QString>("car");
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("exe");
        QTest::addColumn<bool>("pzer");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("depois");  // plan after closing
        QTest::addColumn<QString>("gravado"); // E_HKM/E_HEX/E_ZER/E_TOL/...
        // The base case: 10600 - 150 = 10450 consumed, and the 150 km since the execution stay on
        // the counter.
        QTest::newRow("zeroing") << "S"
                                 << "N" << 1 << 0 << false << "T"
                                 << "150.0/0/2024-03-04"
                                 << "10450.0/0/S/N/0.0/0.0";
        // With the carry-over the ceiling is what gets consumed: 10000 is recorded and 10600 -
        // 10000 = 600 stays on the counter, so the fuelling of 150 does not enter the result.
        QTest::newRow("carried over the ceiling") << "S"
                                                  << "N" << 1 << 0 << true << "T"
                                                  << "600.0/0/2024-03-04"
                                                  << "10000.0/0/S/N/0.0/0.0";
        // The first of three executions raises the count from 0 to 1 and sets the date but leaves
        // the counter at 10600. The 10450 is recorded all the same.
        QTest::newRow("multiple, first of three") << "S"
                                                  << "M" << 3 << 0 << false << "T"
                                                  << "10600.0/1/2024-03-04"
                                                  << "10450.0/1/S/N/0.0/0.0";
        // The count was 2, so this is the third execution: the counter drops to 150 and the count
        // starts again at 0. The recorded 2 lets the undo return to it.
        QTest::newRow("multiple, third of three zeroes") << "S"
                                                         << "M" << 3 << 2 << false << "T"
                                                         << "150.0/0/2024-03-04"
                                                         << "10450.0/2/S/N/0.0/0.0";
        // The count of 4 stays as it was and the counter too; the date is the one thing in the
        // plan that moves.
        QTest::newRow("not zeroing") << "N"
                                     << "N" << 1 << 4 << false << "T"
                                     << "10600.0/4/2024-03-04"
                                     << "10450.0/4/S/N/0.0/0.0";
        // A check leaves even the plan's date empty. Its line records "N" and "V" in the third and
        // fourth parts, which is how it differs from an executed one, while the kilometres are
        // recorded as usual.
        QTest::newRow("check") << "S"
                               << "N" << 1 << 2 << false << "V"
                               << "10600.0/2/"
                               << "10450.0/2/N/V/0.0/0.0";
    }
    void execucao() {
        QFETCH(QString, zkm);
        QFETCH(QString, car);
        QFETCH(int, dia);
        QFETCH(int, exe);
        QFETCH(bool, pzer);
        QFETCH(QString, acao);
        QFETCH(QString, depois);
        QFETCH(QString, gravado);
        TestDb t;
        auto& db = t.db();
        oficina(db);
        servico(db, "010", 10000, zkm, car, dia);
        plano(db, "010", 10600, exe);
        abastecimento(db, QDate(2024, 3, 5), 1, 150);
        WorkOrder o = ordem();
        o.services = {linha("010", QDate(2024, 3, 4), acao)};
        QVERIFY(closeOrder(db, o, fechamento(true, pzer)).saved);
        QCOMPARE(planoDe(db, "010"), depois);
        QCOMPARE(gravadoEm(db, 1, "010"), gravado);
        // Loaded once and used for both deletions on purpose, so the second one works from a copy
        // that still shows the line.
        const WorkOrder carregada = *readWorkOrder(db, 1);
        QVERIFY(!deleteExecutedService(db, carregada, "010", true));
        // The same state for each row: what was consumed returns to the counter, as in 150 + 10450
        // or 600 + 10000, both 10600. The date is empty because no earlier execution is stored.
        QCOMPARE(planoDe(db, "010"), QStringLiteral("10600.0/%1/").arg(exe));
        // Gone already: refused, and the plan is not undone twice.
        QCOMPARE(deleteExecutedService(db, carregada, "010", true),
                 changedElsewhere(KeyAction::Deletion, QStringLiteral("ose")));
        QCOMPARE(planoDe(db, "010"), QStringLiteral("10600.0/%1/").arg(exe));
    }

    // Without a plan row the line is stored with nothing consumed and changes no plan.
    void semPlano() {
        TestDb t;
        auto& db = t.db();
        // Before oficina() on purpose: no vehicle is registered yet, so the service gets no plan
        // row.
        servico(db, "010", 10000, "S");
        oficina(db);
        WorkOrder o = ordem();
        o.services = {linha("010", QDate(2024, 3, 4))};
        QVERIFY(closeOrder(db, o, fechamento()).saved);
        QCOMPARE(gravadoEm(db, 1, "010"), QStringLiteral("0.0/0/S/N/0.0/0.0"));
        // The closing must not create the missing plan row either.
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANKMSER"), 0);
    }

    // Four workstations adding defect lines to one order at once: every line is stored, each
    // under its own sequence, none refused.
    void linhasDeVariasEstacoes() {
        if (!TestDb::postgres())
            QSKIP("several writers at once are a PostgreSQL matter");
        TestDb t;
        auto& db = t.db();
        oficina(db);
        WorkOrder o = ordem();
        // Opened without defects, so the sequences given out below start at 1. The call also puts
        // the number into o.header, which the stations then share for reading.
        QVERIFY(openOrder(db, o, QStringLiteral("JOAO"), QStringLiteral("S")).saved);
        WorkOrderDefect d;
        d.D_SET = QStringLiteral("01");
        d.D_GRU = QStringLiteral("02");
        d.D_DES = QStringLiteral("FREIO");
        d.D_TIP = 4;
        // Within this function the constant hides the struct of the same name, which is why the
        // result below is declared with auto.
        constexpr int Estacoes = 4, Linhas = 15;
        const auto r = emVariasEstacoes(
            t, Estacoes, Linhas, [&](db::Database& estacao) -> std::optional<qint64> {
                // An empty result means the line was refused; it is counted as a failure instead
                // of being left out of the numbers.
                if (const std::optional<WorkOrderDefect> l = addDefect(estacao, o.header, d))
                    return l->D_SEQ;
                return std::nullopt;
            });
        QCOMPARE(r.falhas, QStringList());
        // The 60 sequences have to be 1 to 60, so neither a repeated number nor a hole left by a
        // retry passes.
        QCOMPARE(r.numeros, umAte(Estacoes * Linhas));
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANDEFEI WHERE D_OSE = 1"),
                 Estacoes * Linhas);
    }

    // Four workstations opening orders at once with automatic numbers: every order is stored
    // under its own number, the numbers follow one another, none is refused.
    void ordensDeVariasEstacoes() {
        if (!TestDb::postgres())
            QSKIP("several writers at once are a PostgreSQL matter");
        TestDb t;
        auto& db = t.db();
        oficina(db);
        constexpr int Estacoes = 4, Ordens = 15;
        const auto r = emVariasEstacoes(
            t, Estacoes, Ordens, [&](db::Database& estacao) -> std::optional<qint64> {
                // A new order for each call, because openOrder writes the number it gave into the
                // object; one shared by the threads would be written by several at once.
                WorkOrder o = ordem();
                // The setting "S" is needed here: the orders share one vehicle and one day, and
                // with "N" those after the first would be refused.
                const SaveResult g =
                    openOrder(estacao, o, QStringLiteral("JOAO"), QStringLiteral("S"));
                if (!g.saved)
                    return std::nullopt;
                return g.number;
            });
        QCOMPARE(r.falhas, QStringList());
        QCOMPARE(r.numeros, umAte(Estacoes * Ordens));
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANMOVIM"), Estacoes * Ordens);
    }

    // Two workstations taking the same complaint into their orders at once: the first takes it;
    // the second stores its order without that line and names the line as not written.
    void reclamacaoEmDuasOrdensAoMesmoTempo() {
        TestDb t;
        auto& db = t.db();
        oficina(db);
        // A complaint not yet taken: its order number is 0 and its status "0". The order that
        // takes it fills in both, which is what the last check reads.
        db::execute(db,
                    "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_CAR, CD_OK, CD_STA, "
                    "CD_OS_NUM) VALUES ('001', 55, ?, ?, 'N', '0', 0)",
                    {QDate(2024, 3, 1), Carro});
        // Used by both stations, each with its own order and result, so the one difference between
        // them is who comes first.
        const auto abre = [](db::Database& estacao, SaveResult& r) {
            WorkOrder o = ordem();
            WorkOrderDefect d;
            // The line refers to the complaint through D_DEF and carries 00 for sector and group,
            // which the opening accepts here although oficina() does not set up such codes for the
            // tests' ordinary lines.
            d.D_SET = d.D_GRU = QStringLiteral("00");
            d.D_DES = QStringLiteral("RECLAMACAO 55");
            d.D_DEF = 55;
            o.defects = {d};
            r = openOrder(estacao, o, QStringLiteral("JOAO"), QStringLiteral("S"));
        };
        SaveResult primeira, segunda;
        const QStringList falhas = testsupport::whileHeldOpen(
            t, [&](db::Database& e) { abre(e, primeira); },
            [&](db::Database& e) { abre(e, segunda); });
        QCOMPARE(falhas, QStringList());
        // Losing the complaint costs the second order one line, not the whole opening.
        QVERIFY(primeira.saved && segunda.saved);
        QCOMPARE(primeira.skipped, QStringList());
        // The skipped line is named by sector, group and description, so that the user can
        // recognise it.
        QCOMPARE(segunda.skipped, QStringList{"Defeito 00/00 RECLAMACAO 55"});
        // Two counts, one without the order and one with it: the complaint stands on a single
        // line, and that line is on the first order.
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANDEFEI WHERE D_DEF = 55"), 1);
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANDEFEI WHERE D_DEF = 55 AND D_OSE = ?",
                                {primeira.number}),
                 1);
        QCOMPARE(fixture::conta(db,
                                "SELECT COUNT(*) FROM COM_DEFEITOS WHERE CD_OS_NUM = ? AND "
                                "CD_STA = 'A'",
                                {primeira.number}),
                 1);
    }

    // A partial closing, then lines added and a total closing: only the new lines are written
    // and applied; the defects continue the sequence; executors typed on their tab get "Ann".
    void parcialDepoisTotal() {
        TestDb t;
        auto& db = t.db();
        oficina(db);
        // Counted up to nine and not zeroing, so each application adds one to the execution count
        // and a second one by mistake would show as 2.
        servico(db, "010", 10000, "N", "M", 9);
        servico(db, "020", 10000, "N", "M", 9);
        WorkOrder o = ordem();
        WorkOrderDefect d;
        d.D_SET = QStringLiteral("01");
        d.D_GRU = QStringLiteral("02");
        d.D_DES = QStringLiteral("FREIO");
        d.D_TIP = 4;
        // The same defect twice is allowed; the two lines get sequences 1 and 2.
        o.defects = {d, d};
        o.services = {linha("010", QDate(2024, 3, 4))};
        // The executor names no service. The stored row replaces this marker with "A" and a
        // number, which the checks below read back as A01.
        WorkOrderExecutor x{ExecutorWithoutService, QStringLiteral("000777"), {},
                            QDate(2024, 3, 4),      QStringLiteral("08:00"),  QDate(2024, 3, 4),
                            QStringLiteral("09:00")};
        o.executors = {x};
        SaveResult r = closeOrder(db, o, fechamento(false));
        QVERIFY(r.saved);
        QCOMPARE(readHeader(db, 1)->M_SIT, QStringLiteral("P"));
        QCOMPARE(planoDe(db, "010"), QStringLiteral("0.0/1/2024-03-04"));

        // Reading the order back marks its lines as stored; the total closing relies on that to
        // tell them from the ones appended next.
        WorkOrder carregada = *readWorkOrder(db, 1);
        OrderClosing total = fechamento(true);
        // The header as it was read tells the closing which state the user worked from; if the
        // stored order has moved on since, the closing is refused, as linhaDeOutraEstacao() shows.
        total.loaded = carregada.header;
        QCOMPARE(carregada.defects.size(), 2);
        QCOMPARE(carregada.executors.at(0).X_SER, QStringLiteral("A01"));
        carregada.defects.append(d);
        // Ends on 6 March, a day after the closing date given by fechamento(), and is accepted:
        // the limit for a service's date is the present day, 10 March here.
        carregada.services.append(linha("020", QDate(2024, 3, 6)));
        // The same variable is changed and appended, so it still carries the marker for no service
        // and has to receive the next number, A02.
        x.X_EXE = QStringLiteral("000888");
        carregada.executors.append(x);
        r = closeOrder(db, carregada, total);
        QVERIFY(r.saved);
        QVERIFY(r.skipped.isEmpty());
        QCOMPARE(readHeader(db, 1)->M_SIT, QStringLiteral("F"));
        // Still one execution on 4 March: the total closing did not apply the line stored by the
        // partial one a second time.
        QCOMPARE(planoDe(db, "010"), QStringLiteral("0.0/1/2024-03-04"));
        QCOMPARE(planoDe(db, "020"), QStringLiteral("0.0/1/2024-03-06"));
        QList<qint64> seqs;
        for (const WorkOrderDefect& lido : readDefects(db, 1))
            seqs << lido.D_SEQ;
        // The appended defect continues after the stored two instead of starting again at 1 or
        // renumbering them.
        QCOMPARE(seqs, (QList<qint64>{1, 2, 3}));
        QStringList sers;
        for (const WorkOrderExecutor& lido : readExecutors(db, 1))
            sers << lido.X_SER + u'=' + lido.X_EXE;
        QCOMPARE(sers, (QStringList{"A01=000777", "A02=000888"}));
    }

    // The order closed as it was loaded after another workstation stored a line into it
    // meanwhile: nothing is written, the plan is not applied twice, and the refusal says why.
    void linhaDeOutraEstacao() {
        TestDb t;
        auto& db = t.db();
        oficina(db);
        servico(db, "010", 10000, "S");
        servico(db, "020", 10000, "S");
        plano(db, "010", 5000, 0);
        plano(db, "020", 6000, 0);
        WorkOrder o = ordem();
        o.services = {linha("010", QDate(2024, 3, 4))};
        QVERIFY(closeOrder(db, o, fechamento(false)).saved);
        // Two copies of the same loaded order stand for two workstations that have it on screen;
        // neither learns of what the other writes.
        WorkOrder outra = *readWorkOrder(db, 1);
        WorkOrder minha = outra;
        OrderClosing parcial = fechamento(false);
        parcial.loaded = outra.header;
        outra.services.append(linha("020", QDate(2024, 3, 4)));
        QVERIFY(closeOrder(db, outra, parcial).saved);
        // The other workstation's line zeroed the counter from 6000, with no fuelling after the
        // end date to leave on it.
        QCOMPARE(planoDe(db, "020"), QStringLiteral("0.0/0/2024-03-04"));
        // A value that a repeated application would wipe out: were the line applied again, the
        // counter would return to 0 and not stay at 700.
        db::execute(db, "UPDATE MANKMSER SET K_KM = 700 WHERE K_SER = '020'");

        minha.services.append(linha("020", QDate(2024, 3, 4)));
        OrderClosing total = fechamento(true);
        // The header from before the other workstation's closing. It is the old state that has to
        // cause the refusal, not anything wrong in the order's lines.
        total.loaded = minha.header;
        const SaveResult r = closeOrder(db, minha, total);
        QVERIFY(!r.saved);
        QCOMPARE(r.refusal, changedElsewhere(KeyAction::Alteration, QStringLiteral("ose")));
        QCOMPARE(planoDe(db, "020"), QStringLiteral("700.0/0/2024-03-04"));
        // The total closing was refused as a whole, so the order stays partially closed and can be
        // loaded again and closed.
        QCOMPARE(readHeader(db, 1)->M_SIT, QStringLiteral("P"));
    }

    // A typed number that exists already: the closing writes nothing at all.
    void numeroDigitadoRepetido() {
        TestDb t;
        auto& db = t.db();
        oficina(db);
        servico(db, "010", 10000, "S");
        plano(db, "010", 5000, 0);
        // Stored for company 002 and another vehicle, so what collides is the number alone: order
        // numbers are shared by the companies.
        db::execute(db, "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR) VALUES "
                        "('002', 55, 'A', '999')");
        WorkOrder o = ordem(55);
        o.services = {linha("010", QDate(2024, 3, 4))};
        OrderClosing f = fechamento();
        // With a typed number the closing may not move on to the next free one, as it does for an
        // automatic number; it has to refuse.
        f.autoNumber = false;
        const SaveResult r = closeOrder(db, o, f);
        QVERIFY(!r.saved);
        // Only the beginning is compared, as the rest of the message is not part of what this test
        // fixes.
        QVERIFY(r.refusal.message.startsWith(
            QStringLiteral("Tentativa de violação de Chave Primária !")));
        QCOMPARE(fixture::conta(db, "SELECT COUNT(*) FROM MANSEXEC"), 0);
        // The plan is checked as well as the executed lines, because the service would have zeroed
        // the 5000 km had any of the closing gone through.
        QCOMPARE(planoDe(db, "010"), QStringLiteral("5000.0/0/"));
        // The order already stored under the number still belongs to its company and was not
        // overwritten.
        QCOMPARE(readHeader(db, 55)->M_EMP, QStringLiteral("002"));
    }

    // Automatic numbers: one more than the highest of every company; a number taken by another
    // workstation after it was proposed is passed over and the number written is returned.
    void numeracaoAutomatica() {
        TestDb t;
        auto& db = t.db();
        oficina(db);
        // With no order stored the numbering starts at 1.
        QCOMPARE(nextOrderNumber(db), 1);
        // An order of company 002 raises the next number for the session in 001 too.
        db::execute(db, "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT) VALUES ('002', 41, 'A')");
        QCOMPARE(nextOrderNumber(db), 42);
        // The order carries the proposal 42, as a form would after showing it.
        WorkOrder o = ordem(42);
        WorkOrderDefect d;
        d.D_SET = QStringLiteral("01");
        d.D_GRU = QStringLiteral("02");
        d.D_DES = QStringLiteral("RUIDO");
        d.D_TIP = 0;
        d.D_DEF = 0;
        o.defects = {d};
        // Another workstation opens 42 between the proposal and "&Abrir".
        db::execute(db, "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT) VALUES ('001', 42, 'A')");
        const SaveResult r = openOrder(db, o, QStringLiteral("JOAO"), QStringLiteral("S"));
        QVERIFY(r.saved);
        QCOMPARE(r.number, 43);
        // The caller's object gets the number really written, 43, so that what follows on screen
        // does not go on with the proposal of 42, which is now another order.
        QCOMPARE(o.header.M_OSE, 43);
        QCOMPARE(readHeader(db, 43)->M_SIT, QStringLiteral("A"));
        QCOMPARE(readDefects(db, 43).size(), 1);
        // The line is marked as stored in the caller's object too, which keeps a later closing
        // from writing it again.
        QVERIFY(o.defects.at(0).saved);
    }

    // The number's exit on the request and work-order forms: a stored order is shown, a typed
    // number is new only where the system does not number orders, an empty field gets the
    // proposal only where it numbers them and the form proposes.
    void saidaDoNumero_data() {
        // An empty field is given as 0. The other inputs are whether the system numbers the orders
        // and whether this form proposes a number; then come the kind of answer and the number
        // expected with it.
        QTest::addColumn<int>("typed");
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("proposes");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        using K = OrderNumberExit::Kind;
        QTest::newRow("stored") << 41 << true << true << int(K::Stored) << 41;
        QTest::newRow("stored, typed numbers") << 41 << false << false << int(K::Stored) << 41;
        // The typed 7 is kept in the answer, but it may not become a new order while the system
        // does the numbering.
        QTest::newRow("missing, numbered") << 7 << true << true << int(K::NotFound) << 7;
        QTest::newRow("missing, typed numbers") << 7 << false << true << int(K::NewTyped) << 7;
        // The proposal is one more than the stored 41.
        QTest::newRow("empty, proposed") << 0 << true << true << int(K::Proposed) << 42;
        // The system numbers orders, but this form does not propose, so the field stays empty
        // instead of receiving 42.
        QTest::newRow("empty, requests typed elsewhere")
            << 0 << true << false << int(K::Nothing) << 0;
        QTest::newRow("empty, typed numbers") << 0 << false << true << int(K::Nothing) << 0;
    }
    void saidaDoNumero() {
        QFETCH(int, typed);
        QFETCH(bool, automatic);
        QFETCH(bool, proposes);
        QFETCH(int, kind);
        QFETCH(int, number);
        TestDb t;
        auto& db = t.db();
        db::execute(db, "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT) VALUES ('002', 41, 'A')");
        const OrderNumberExit n = orderNumberExit(db, typed, automatic, proposes);
        QCOMPARE(int(n.kind), kind);
        QCOMPARE(n.number, number);
        // The header comes along exactly when the order is stored; for the other kinds there is no
        // order to show.
        QCOMPARE(n.header.has_value(), kind == int(OrderNumberExit::Kind::Stored));
        if (n.header)
            QCOMPARE(n.header->M_EMP, QStringLiteral("002"));
    }

    // The vehicle a maintenance form's vehicle field reads: missing (or not active where only
    // active ones count) is refused, another company's is taken after the switch.
    void vehicleTaking_data() {
        // The inputs describe the vehicle read and the form's demand; `taking` holds the enum
        // value as an int, since the column is declared so.
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<bool>("activeOnly");
        QTest::addColumn<int>("taking");
        using T = VehicleTaking;
        QTest::newRow("missing") << false << "A"
                                 << "001" << false << int(T::NotFound);
        QTest::newRow("active, this company") << true << "A"
                                              << "001" << true << int(T::Take);
        QTest::newRow("active, other company") << true << "A"
                                               << "002" << true << int(T::SwitchCompany);
        // The vehicle is both sold and of another company: the condition is looked at first, so
        // the answer is not found and no switch of company is offered.
        QTest::newRow("sold, only active ones") << true << "V"
                                                << "002" << true << int(T::NotFound);
        // The same condition "V" is accepted once the form does not ask for active vehicles.
        QTest::newRow("sold, any condition") << true << "V"
                                             << "001" << false << int(T::Take);
    }
    void vehicleTaking() {
        QFETCH(bool, found);
        QFETCH(QString, condition);
        QFETCH(QString, owner);
        QFETCH(bool, activeOnly);
        QFETCH(int, taking);
        // Left empty when the row says the vehicle was not found, which is how a missing vehicle
        // reaches the function.
        std::optional<registry::Vehicle> v;
        if (found) {
            v.emplace();
            v->C_COD = Carro;
            v->C_CON = condition;
            v->C_EMP = owner;
        }
        // The company as the session holds it, padded.
        QCOMPARE(int(maintenance::vehicleTaking(v, QStringLiteral("001 "), activeOnly)), taking);
    }

    // Open orders of a vehicle: on a day, or on any day; the order itself and closed ones never
    // count.
    void ordemAberta() {
        TestDb t;
        auto& db = t.db();
        // Stores an order of company 002 for the test vehicle, so the searches below also show
        // that the company does not limit them.
        const auto os = [&](int n, const char* sit, const QDate& dab) {
            db::execute(db,
                        "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_DAB) VALUES "
                        "('002', ?, ?, ?, ?)",
                        {n, sit, Carro, dab});
        };
        os(1, "F", QDate(2024, 3, 1));
        os(2, "P", QDate(2024, 2, 1));
        // The third argument is the order to leave out; 9 is not stored, so it excludes nothing.
        // On 1 March there is just the closed order 1, and the partial one is of another day.
        QCOMPARE(openOrderOfVehicle(db, Carro, 9, QDate(2024, 3, 1)), std::nullopt);
        // Without a date the partial order of February is found.
        QCOMPARE(openOrderOfVehicle(db, Carro, 9), std::optional<qint64>(2));
        // Leaving out order 2 itself leaves the closed one, which does not count. This keeps an
        // order being edited from standing in its own way.
        QCOMPARE(openOrderOfVehicle(db, Carro, 2), std::nullopt);
        os(3, "A", QDate(2024, 3, 1));
        // Order 3 is open on the very day, so the search that found nothing above now returns it.
        QCOMPARE(openOrderOfVehicle(db, Carro, 9, QDate(2024, 3, 1)), std::optional<qint64>(3));
    }

    // The answer depends on the company's name: the word looked for may stand at the start or
    // further inside it, and a name without it gives false.
    void keepsServiceTimes_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("MIRVA") << "MIRVA TURISMO" << true;
        QTest::newRow("inside the name") << "EXPRESSO MIRVA" << true;
        QTest::newRow("another company") << "VIACAO TESTE" << false;
    }
    void keepsServiceTimes() {
        QFETCH(QString, company);
        QFETCH(bool, keeps);
        QCOMPARE(maintenance::keepsServiceTimes(company), keeps);
    }

    // Lines that could not be stored are refused before they enter the grid.
    void recusas() {
        // A defect line left with its default type is refused, so a type has to be chosen before
        // the line is accepted.
        WorkOrderDefect d;
        QVERIFY(defectRefusal(d));
        d.D_TIP = 5;
        QVERIFY(!defectRefusal(d));
        WorkOrderService s;
        QVERIFY(serviceRefusal(s));
        s.E_TIP = 0;
        // Type 0 is a valid choice for a service, and the refusal above shows that the default is
        // a different value, one that means not chosen.
        QVERIFY(!serviceRefusal(s));
        // The two sides of the limit: 99 is still accepted and 100 is the first value refused.
        QVERIFY(!executorRefusal(99));
        QVERIFY(executorRefusal(100));
    }
};

// Makes the class known to the test program's registry. The generated moc source is included below
// it because a Q_OBJECT class defined in a .cpp file needs its meta-object code compiled in that
// same file.
DARVO_TEST(TestWorkOrder)

} // namespace test_work_order

#include "test_work_order.moc"
