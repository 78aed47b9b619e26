// The monthly km repairs: the odometer against the last fuelling day, the km plan counters
// against the fuellings since the last execution, the km recorded on past executions against the
// fuellings between two executions, and the definitive deletion of executed services.

#include "controls/textedit.h"
#include "core/generic.h"
#include "db/query.h"
#include "maintenance/km_adjustments/i_ajuste.h"
#include "maintenance/km_adjustments/i_ajuste2.h"
#include "maintenance/km_adjustments/i_ajuste3.h"
#include "maintenance/km_adjustments/km_adjustment.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "workstations.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMutex>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace test_km_adjustment {

using namespace maintenance;

namespace {

using fixture::child;
using fixture::click;
using fixture::conta;
using fixture::typeAndLeave;

const QString Carro = QStringLiteral("100");

void servico(db::Database& db, const QString& cod, const QString& car,
             const QString& zkm = QStringLiteral("S")) {
    db::execute(db, "INSERT INTO MANSERVI (S_COD, S_DE1, S_CAR, S_ZKM) VALUES (?, ?, ?, ?)",
                {cod, QStringLiteral("SERVICO ") + cod, car, zkm});
}

void plano(db::Database& db, const QString& ser, double km, const QDate& uex = {},
           const QString& emp = QStringLiteral("001")) {
    db::execute(db,
                "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE, K_UEX) VALUES "
                "(?, ?, ?, ?, 0, ?)",
                {emp, Carro, ser, km, uex.isValid() ? QVariant(uex) : QVariant()});
}

void abastece(db::Database& db, const QDate& dia, int seq, double hfi, double hkm,
              const QString& emp = QStringLiteral("001")) {
    db::execute(db,
                "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HFI, A_HKM) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {emp, dia, Carro, seq, hfi, hkm});
}

// An executed service of order `ose` (its header written on first use).
void execucao(db::Database& db, qint64 ose, const QString& ser, const QDate& fim, double hkm,
              const QString& tol = QStringLiteral("N"),
              const QString& emp = QStringLiteral("001")) {
    if (conta(db, "SELECT COUNT(*) FROM MANMOVIM WHERE M_OSE = ?", {ose}) == 0)
        db::execute(db, "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR) VALUES (?, ?, 'F', ?)",
                    {emp, ose, Carro});
    db::execute(db,
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_DFI, E_HKM, E_TOL) VALUES "
                "(?, ?, ?, ?, ?, ?)",
                {ose, ser, QStringLiteral("SERVICO ") + ser, fim, hkm, tol});
}

// Three orders of services 010, 020 and 090 (the third of company 002), with executors, defects,
// km plan rows and associations, for the deletion of the executed services 010 to 020.
void exclusaoCenario(db::Database& db) {
    for (const char* s : {"010", "020", "090"})
        servico(db, s, "S");
    plano(db, "010", 1);
    plano(db, "090", 1);
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('090', '020')");
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('090', '091')");
    db::execute(db, "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('010', '090')");
    db::execute(db, "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('090', '091')");
    execucao(db, 1, "010", QDate(2024, 3, 1), 0);
    execucao(db, 1, "090", QDate(2024, 3, 1), 0);
    execucao(db, 2, "010", QDate(2024, 3, 2), 0);
    execucao(db, 2, "020", QDate(2024, 3, 2), 0);
    execucao(db, 3, "010", QDate(2024, 3, 3), 0, "N", "002");
    for (int ose : {1, 2, 3}) {
        db::execute(db, "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE) VALUES (?, '010', 'A')", {ose});
        db::execute(db, "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_DES) VALUES (?, 1, 'X')", {ose});
    }
}

QString km(db::Database& db, const QString& sql, std::initializer_list<QVariant> v = {}) {
    db::Query q(db);
    q.exec(sql, v);
    return q.next() ? q.fixed(0).toString(1) : QStringLiteral("none");
}

QString odometro(db::Database& db) {
    return km(db, "SELECT C_KM FROM MANCARRO WHERE C_EMP = '001' AND C_COD = ?", {Carro});
}

QString planoKm(db::Database& db, const QString& ser, const QString& emp = QStringLiteral("001")) {
    return km(db, "SELECT K_KM FROM MANKMSER WHERE K_EMP = ? AND K_CAR = ? AND K_SER = ?",
              {emp, Carro, ser});
}

QStringList linhas(QWidget& form, const QString& lista) {
    QStringList out;
    auto* l = child<QListWidget>(form, lista);
    for (int i = 0; i < l->count(); ++i)
        out << l->item(i)->text();
    return out;
}

// The whole run of the odometer and km plan adjustment for the fixture's vehicle.
VehicleAdjustment ajustaCarro(db::Database& db, const KmAdjustmentFilter& f) {
    KmAdjustment a(db, f);
    const QList<AdjustedVehicle> v = a.vehicles();
    if (v.size() != 1)
        qFatal("expected one vehicle");
    return a.adjust(v.first());
}

QStringList linhasServicos(const VehicleAdjustment& a) {
    QStringList out;
    for (const ServiceKmAdjustment& s : a.services)
        out << serviceKmLine(a.vehicle.C_COD, s);
    return out;
}

} // namespace

class TestKmAdjustment : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::TwoCompanyDb> g_;
    db::Database& db() { return g_->db(); }

private slots:
    void init() {
        g_ = std::make_unique<fixture::TwoCompanyDb>();
        fixture::veiculo(db(), "001", Carro);
    }
    void cleanup() { g_.reset(); }

    // The reference is the highest odometer of the last fuelling day only; a correction needs a
    // whole km of difference and "Gravar Ajustes"; a vehicle never fuelled is left out.
    void hodometro_data() {
        QTest::addColumn<double>("atual");
        QTest::addColumn<double>("ultimoDia");
        QTest::addColumn<bool>("gravar");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("depois");
        QTest::newRow("half a km")
            << 1200.4 << 1200.9 << true << "100            1,200.4       1,200.9           0.5"
            << "1200.4";
        QTest::newRow("a whole km")
            << 1200.4 << 1201.0 << true << "100            1,200.4       1,201.0           0.6"
            << "1201.0";
        QTest::newRow("read only")
            << 1200.4 << 1201.0 << false << "100            1,200.4       1,201.0           0.6"
            << "1200.4";
        QTest::newRow("ahead of the fuellings")
            << 3500.0 << 1201.0 << true << "100            3,500.0       1,201.0      -2,299.0"
            << "1201.0";
        QTest::newRow("never fuelled") << 1200.4 << 0.0 << true << ""
                                       << "1200.4";
    }
    void hodometro() {
        QFETCH(double, atual);
        QFETCH(double, ultimoDia);
        QFETCH(bool, gravar);
        QFETCH(QString, linha);
        db::execute(db(), "UPDATE MANCARRO SET C_KM = ?", {atual});
        if (ultimoDia > 0) {
            abastece(db(), QDate(2024, 3, 1), 1, 1900, 10); // higher, but on an earlier day
            abastece(db(), QDate(2024, 3, 2), 1, ultimoDia - 50, 20);
            abastece(db(), QDate(2024, 3, 2), 2, ultimoDia, 50);
        }
        KmAdjustmentFilter f;
        f.save = gravar;
        const VehicleAdjustment a = ajustaCarro(db(), f);
        QCOMPARE(a.odometer ? odometerLine(a.vehicle.C_COD, *a.odometer) : QString(), linha);
        QTEST(odometro(db()), "depois");
        QVERIFY(a.changed.isEmpty());
    }

    // "Sequencial": an executed service counts the fuellings from its last applied execution
    // (that day included); one never executed, or only checked, is compared with the odometer
    // of the last fuelling day. Rows of single-execution services, of services out of the range
    // and of the same fleet number in another company are not touched.
    void planoSequencial() {
        for (const char* s : {"010", "020", "030", "050"})
            servico(db(), s, "S");
        servico(db(), "040", "U");
        plano(db(), "010", 500);
        plano(db(), "020", 880.3);
        plano(db(), "030", 20);
        plano(db(), "040", 7);
        plano(db(), "050", 9);
        plano(db(), "010", 55, {}, "002");
        execucao(db(), 1, "010", QDate(2024, 3, 4), 0);
        execucao(db(), 2, "030", QDate(2024, 3, 4), 0, "V");
        execucao(db(), 3, "010", QDate(2024, 2, 1), 0, "N", "002");
        abastece(db(), QDate(2024, 3, 3), 1, 800, 100);
        abastece(db(), QDate(2024, 3, 4), 1, 850, 50);
        abastece(db(), QDate(2024, 3, 6), 1, 920.5, 70.5);

        KmAdjustmentFilter f;
        f.lastService = QStringLiteral("030");
        const VehicleAdjustment a = ajustaCarro(db(), f);
        QCOMPARE(linhasServicos(a),
                 (QStringList{"100        010         500.0        120.5       -379.5  *",
                              "100        020         880.3        920.5         40.2  *",
                              "100        030          20.0        920.5        900.5  *"}));
        QCOMPARE(planoKm(db(), "010"), QStringLiteral("120.5"));
        QCOMPARE(planoKm(db(), "020"), QStringLiteral("920.5"));
        QCOMPARE(planoKm(db(), "030"), QStringLiteral("920.5"));
        QCOMPARE(planoKm(db(), "040"), QStringLiteral("7.0"));
        QCOMPARE(planoKm(db(), "050"), QStringLiteral("9.0"));
        QCOMPARE(planoKm(db(), "010", "002"), QStringLiteral("55.0"));
    }

    // "Exec Única": a service not yet executed is compared with the odometer (as corrected in
    // the same run); one already executed is listed as equal and never changed. A vehicle never
    // fuelled keeps its odometer, and its executed sequential services count no km since.
    void planoExecUnica() {
        servico(db(), "040", "U");
        servico(db(), "041", "U");
        plano(db(), "040", 300);
        plano(db(), "041", 12, QDate(2023, 5, 1));
        db::execute(db(), "UPDATE MANCARRO SET C_KM = 4990");
        abastece(db(), QDate(2024, 3, 6), 1, 5000, 10);

        KmAdjustmentFilter f;
        f.sequential = false;
        const VehicleAdjustment a = ajustaCarro(db(), f);
        QCOMPARE(linhasServicos(a),
                 (QStringList{"100        040         300.0      5,000.0      4,700.0  *",
                              "100        041       5,000.0      5,000.0          0.0  *"}));
        QCOMPARE(odometro(db()), QStringLiteral("5000.0"));
        QCOMPARE(planoKm(db(), "040"), QStringLiteral("5000.0"));
        QCOMPARE(planoKm(db(), "041"), QStringLiteral("12.0"));
    }

    void semAbastecimento() {
        servico(db(), "010", "S");
        servico(db(), "020", "S");
        plano(db(), "010", 300);
        plano(db(), "020", 400);
        execucao(db(), 1, "010", QDate(2024, 3, 4), 0);
        db::execute(db(), "UPDATE MANCARRO SET C_KM = 4990");
        const VehicleAdjustment a = ajustaCarro(db(), {});
        QVERIFY(!a.odometer);
        QCOMPARE(linhasServicos(a),
                 QStringList{"100        010         300.0          0.0       -300.0  *"});
        QCOMPARE(odometro(db()), QStringLiteral("4990.0"));
        QCOMPARE(planoKm(db(), "010"), QStringLiteral("0.0"));
        QCOMPARE(planoKm(db(), "020"), QStringLiteral("400.0"));
    }

    // A counter that another workstation moved after it was read is left alone and named.
    void alteradoEmOutraEstacao() {
        servico(db(), "010", "S");
        plano(db(), "010", 500);
        db::execute(db(), "UPDATE MANCARRO SET C_KM = 100");
        abastece(db(), QDate(2024, 3, 6), 1, 900, 10);
        KmAdjustment a(db(), {});
        const QList<AdjustedVehicle> v = a.vehicles();
        // A fuelling posted meanwhile.
        db::execute(db(), "UPDATE MANCARRO SET C_KM = C_KM + 25");
        db::execute(db(), "UPDATE MANKMSER SET K_KM = K_KM + 25");
        const VehicleAdjustment r = a.adjust(v.first());
        QCOMPARE(r.changed, QStringList{"100 (hodômetro)"});
        QCOMPARE(odometro(db()), QStringLiteral("125.0"));
        // The plan row was read after the change: it is corrected.
        QCOMPARE(planoKm(db(), "010"), QStringLiteral("900.0"));
    }

    // Workstations adjusting the same fleet at once: each counter is corrected once, by one of
    // them; the others find it corrected and name nothing as changed meanwhile.
    void ajusteEmVariasEstacoes() {
        servico(db(), "010", "S");
        servico(db(), "020", "S");
        constexpr int Carros = 12;
        for (int c = 0; c < Carros; ++c) {
            const QString car = QString::number(200 + c);
            fixture::veiculo(db(), "001", car);
            db::execute(db(), "UPDATE MANCARRO SET C_KM = 100 WHERE C_COD = ?", {car});
            for (const auto& [ser, km] : {std::pair{"010", 500}, std::pair{"020", 400}})
                db::execute(db(),
                            "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE) VALUES "
                            "('001', ?, ?, ?, 0)",
                            {car, QString::fromLatin1(ser), km});
            for (const auto& [dia, hfi, hkm] : {std::tuple{QDate(2024, 3, 3), 800.0, 100.0},
                                                std::tuple{QDate(2024, 3, 6), 920.5, 70.5}})
                db::execute(db(),
                            "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HFI, A_HKM) "
                            "VALUES ('001', ?, ?, 1, ?, ?)",
                            {dia, car, hfi, hkm});
            db::execute(db(),
                        "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR) VALUES ('001', ?, "
                        "'F', ?)",
                        {c + 1, car});
            db::execute(db(),
                        "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_DFI, E_HKM, E_TOL) VALUES "
                        "(?, '010', 'SERVICO 010', ?, 0, 'N')",
                        {c + 1, QDate(2024, 3, 4)});
        }
        QMutex mutex;
        int odometros = 0, servicos = 0;
        QStringList alterados;
        const QStringList falhas =
            testsupport::onWorkstations(g_->t, 3, [&](db::Database& estacao, int) {
                KmAdjustment a(estacao, {});
                for (const AdjustedVehicle& v : a.vehicles()) {
                    const VehicleAdjustment r = a.adjust(v);
                    QMutexLocker lock(&mutex);
                    odometros += r.odometer && r.odometer->corrected ? 1 : 0;
                    for (const ServiceKmAdjustment& s : r.services)
                        servicos += s.saved ? 1 : 0;
                    alterados << r.changed;
                }
            });
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QCOMPARE(alterados, QStringList());
        QCOMPARE(odometros, Carros);
        QCOMPARE(servicos, 2 * Carros);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANCARRO WHERE ABS(C_KM - 920.5) < 0.01"),
                 Carros);
        QCOMPARE(conta(db(),
                       "SELECT COUNT(*) FROM MANKMSER WHERE (K_SER = '010' AND ABS(K_KM - 70.5) "
                       "< 0.01) OR (K_SER = '020' AND ABS(K_KM - 920.5) < 0.01)"),
                 2 * Carros);
    }

    // The form lists, writes only with "Gravar Ajustes" and says which way it went.
    void formularioAjuste_data() {
        QTest::addColumn<bool>("gravar");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("depois");
        QTest::newRow("gravar") << true << "Ajustes realizados com sucesso !"
                                << "900.0";
        QTest::newRow("ler") << false
                             << "Leitura de Inconsistências realizada (não houve correção) !"
                             << "100.0";
    }
    void formularioAjuste() {
        QFETCH(bool, gravar);
        fixture::veiculo(db(), "001", "200");
        fixture::veiculo(db(), "002", "100", "I");
        db::execute(db(), "UPDATE MANCARRO SET C_KM = 100");
        abastece(db(), QDate(2024, 3, 6), 1, 900, 10);
        ScriptedDialogs d;
        TT_i_ajuste f(db());
        f.show();
        typeAndLeave(f, "car1", "100");
        typeAndLeave(f, "car2", "150");
        child<QCheckBox>(f, "gravar")->setChecked(gravar);
        click(f, "incluir");
        QCOMPARE(linhas(f, "hodometro"),
                 QStringList{"100              100.0         900.0         800.0"});
        QTEST(d.lastText(), "mensagem");
        QTEST(odometro(db()), "depois");
        QCOMPARE(child<QProgressBar>(f, "progresso")->value(), 1);
        // Shown again, the lists start empty.
        f.hide();
        f.show();
        QCOMPARE(child<QListWidget>(f, "hodometro")->count(), 0);
    }

    // An execution's km is recomputed from the fuellings after the previous execution's end
    // day up to its own; the first one on a vehicle, and one whose computed km is under one, is
    // never flagged; a flagged one is written as computed, to one decimal.
    void execucoes_data() {
        QTest::addColumn<double>("registrado");
        QTest::addColumn<double>("meio");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("depois");
        QTest::newRow("same whole km") << 5000.0 << 4900.7 << false << "5000.0";
        QTest::newRow("a km short") << 5000.0 << 4899.9 << true << "4999.9";
        QTest::newRow("rounded up on the line") << 5000.0 << 4899.96 << true << "5000.0";
        QTest::newRow("under one km") << 5000.0 << -99.4 << false << "5000.0";
    }
    void execucoes() {
        QFETCH(double, registrado);
        QFETCH(double, meio);
        QFETCH(bool, flag);
        servico(db(), "010", "S");
        execucao(db(), 7, "010", QDate(2024, 1, 10), 8000);
        execucao(db(), 9, "010", QDate(2024, 2, 10), registrado);
        abastece(db(), QDate(2024, 1, 10), 1, 0, 300); // the previous end day: not counted
        abastece(db(), QDate(2024, 1, 20), 1, 0, meio);
        abastece(db(), QDate(2024, 2, 10), 1, 0, 100); // its own end day: counted
        abastece(db(), QDate(2024, 2, 11), 1, 0, 700);
        abastece(db(), QDate(2024, 1, 20), 1, 0, 1000, "002");

        ExecutionKmCalculation a(db(), "001");
        const QList<ExecutionAdjustment> e = a.executions("010");
        QCOMPARE(e.size(), 2);
        QVERIFY(!e.at(0).inconsistent);
        QVERIFY(!e.at(0).previous.isValid());
        QCOMPARE(e.at(1).previous, QDate(2024, 1, 10));
        QCOMPARE(e.at(1).inconsistent, flag);
        QCOMPARE(
            executionAdjustmentLine(e.at(0)),
            QStringLiteral("7        10/01/2024 100      010 SERVICO 010                       "
                           "          8000.0                  0.0      8000.0"));
        const ExecutionSaveResult g = saveExecutions(db(), e);
        QCOMPARE(g.saved, flag ? 1 : 0);
        QTEST(km(db(), "SELECT E_HKM FROM MANSEXEC WHERE E_OSE = 9"), "depois");
        QCOMPARE(km(db(), "SELECT E_HKM FROM MANSEXEC WHERE E_OSE = 7"), QStringLiteral("8000.0"));
    }

    // Workstations saving the same computed executions at once: each is written once; the
    // others find it written and name nothing as changed meanwhile.
    void execucoesEmVariasEstacoes() {
        servico(db(), "010", "S");
        constexpr int Execucoes = 20;
        for (int i = 0; i < Execucoes; ++i) {
            const QDate fim = QDate(2024, 1, 1).addDays(10 * i);
            execucao(db(), i + 1, "010", fim, 1);
            abastece(db(), fim.addDays(-3), 1, 0, 50);
        }
        QMutex mutex;
        int gravadas = 0;
        QStringList alteradas;
        const QStringList falhas =
            testsupport::onWorkstations(g_->t, 3, [&](db::Database& estacao, int) {
                ExecutionKmCalculation a(estacao, "001");
                const ExecutionSaveResult g = saveExecutions(estacao, a.executions("010"));
                QMutexLocker lock(&mutex);
                gravadas += g.saved;
                alteradas << g.changed;
            });
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
        QCOMPARE(alteradas, QStringList());
        QCOMPARE(gravadas, Execucoes - 1);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC WHERE ABS(E_HKM - 50) < 0.01"),
                 Execucoes - 1);
    }

    // The form goes through the services of the range that zero the km; checks ("V") are
    // skipped; "Mostrar somente Inconsistências" keeps the flagged lines; nothing is written
    // unless "Gravar Ajustes" is ticked.
    void formularioExecucoes_data() {
        QTest::addColumn<bool>("somente");
        QTest::addColumn<bool>("gravar");
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<QString>("depois");
        const QString primeira = "7        10/01/2024 100      010 SERVICO 010                "
                                 "                    0.0                  0.0         0.0";
        const QString segunda = "9        10/02/2024 100      010 SERVICO 010                "
                                "                  500.0 10/01/2024     420.0 *      80.0";
        QTest::newRow("all, read") << false << false << QStringList{primeira, segunda} << "500.0";
        QTest::newRow("flagged, written") << true << true << QStringList{segunda} << "420.0";
    }
    void formularioExecucoes() {
        QFETCH(bool, somente);
        QFETCH(bool, gravar);
        servico(db(), "010", "S");
        servico(db(), "020", "S", "N");
        servico(db(), "030", "S");
        execucao(db(), 7, "010", QDate(2024, 1, 10), 0);
        execucao(db(), 8, "010", QDate(2024, 1, 30), 1, "V");
        execucao(db(), 9, "010", QDate(2024, 2, 10), 500);
        execucao(db(), 11, "020", QDate(2024, 1, 10), 0);
        execucao(db(), 12, "020", QDate(2024, 2, 10), 500);
        execucao(db(), 13, "030", QDate(2024, 2, 10), 500);
        abastece(db(), QDate(2024, 1, 20), 1, 0, 420);
        ScriptedDialogs d;
        TT_i_ajuste2 f(db());
        f.show();
        typeAndLeave(f, "ser1", "010");
        typeAndLeave(f, "ser2", "020");
        child<QCheckBox>(f, "somente")->setChecked(somente);
        child<QCheckBox>(f, "gravar")->setChecked(gravar);
        click(f, "incluir");
        QTEST(linhas(f, "lista"), "lista");
        QTEST(km(db(), "SELECT E_HKM FROM MANSEXEC WHERE E_OSE = 9"), "depois");
        QCOMPARE(km(db(), "SELECT E_HKM FROM MANSEXEC WHERE E_OSE = 12"), QStringLiteral("500.0"));
        QCOMPARE(
            d.lastText(),
            gravar ? QStringLiteral("Ajustes realizados com sucesso !")
                   : QStringLiteral("Leitura de Inconsistências realizada (não houve correção) !"));
    }

    // An order that keeps a service outside the range keeps its header and executors; one left
    // without services loses them and its defects; another company's orders stay. The services
    // themselves, their associations and plan rows go only when asked.
    void exclusao_data() {
        QTest::addColumn<bool>("cadastro");
        QTest::newRow("executions only") << false;
        QTest::newRow("with the services") << true;
    }
    void exclusao() {
        QFETCH(bool, cadastro);
        exclusaoCenario(db());
        QStringList etapas;
        const QList<DeletionLine> l =
            deleteExecutedServices(
                db(),
                {QStringLiteral("001"), QStringLiteral("010"), QStringLiteral("020"), cadastro},
                [&](const QString& etapa, const QList<DeletionLine>& lidas) {
                    etapas << etapa + u' ' + QString::number(lidas.size());
                })
                .lines;
        QStringList textos;
        for (const DeletionLine& x : l)
            textos << deletionLine(x);
        const QString descricao = QStringLiteral("SERVICO 010").leftJustified(60, u' ');
        QCOMPARE(textos,
                 (QStringList{"1        01/03/2024 100      010 " + descricao + u' ',
                              "2        02/03/2024 100      010 " + descricao + " *",
                              "2        02/03/2024 100      020 " +
                                  QStringLiteral("SERVICO 020").leftJustified(60, u' ') + " *"}));
        QStringList esperadas{
            "Lendo Serviços Executados...1/7 0", "Excluindo Serviços Executados...2/7 3",
            "Lendo Ordem de Serviço...3/7 3", "Excluindo Ordem de Serviço e Executantes...4/7 3"};
        if (cadastro)
            esperadas << "Excluindo Associações...5/7 3"
                      << "Excluindo Km dos Veículos...6/7 3"
                      << "Excluindo Cadastro do Serviço...7/7 3";
        QCOMPARE(etapas, esperadas);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANMOVIM WHERE M_OSE = 2"), 0);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANEXECU WHERE X_OSE IN (1, 3)"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANEXECU WHERE X_OSE = 2"), 0);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANDEFEI WHERE D_OSE = 2"), 0);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = 1"), 1);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = 3"), 1);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSERVI"), cadastro ? 1 : 3);
        QCOMPARE(fixture::plano(db()), cadastro ? QStringList{"001/100/090"}
                                                : (QStringList{"001/100/010", "001/100/090"}));
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOC"), cadastro ? 1 : 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANASSOCIA"), cadastro ? 1 : 2);
    }

    // Workstations deleting the same executed services at once: each statement finds what the
    // others left, nothing fails, and the result is that of one deletion.
    void exclusaoEmVariasEstacoes() {
        exclusaoCenario(db());
        const QStringList falhas = testsupport::onWorkstations(g_->t, 3, [](db::Database& e, int) {
            deleteExecutedServices(
                e, {QStringLiteral("001"), QStringLiteral("010"), QStringLiteral("020"), true});
        });
        QCOMPARE(falhas, QStringList());
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANMOVIM WHERE M_OSE IN (1, 3)"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANEXECU"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANDEFEI"), 2);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 2);
        QCOMPARE(fixture::plano(db()), QStringList{"001/100/090"});
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSERVI"), 1);
    }

    // Every outcome of "&Ajustar" is said: a range with a bound missing, or a bound the field's
    // exit never checked (the button pressed by its Alt letter) that is no service, asks nothing
    // and deletes nothing, saying why; a range without executed services says nothing was
    // deleted.
    void exclusaoDizOQueFez_data() {
        QTest::addColumn<QString>("ser1");
        QTest::addColumn<QString>("ser2"); // set without leaving the field
        QTest::addColumn<QStringList>("textos");
        const QString faixa =
            QStringLiteral("Atenção !  Informe o Serviço inicial e o final. Nada foi excluído.");
        QTest::newRow("faixa vazia") << ""
                                     << "" << QStringList{faixa};
        QTest::newRow("sem o final") << "010"
                                     << "" << QStringList{faixa};
        QTest::newRow("final que não é serviço") << "010"
                                                 << "077" << QStringList{"Serviço não encontrado."};
        QTest::newRow("faixa sem execuções")
            << "020"
            << "020"
            << QStringList{"Confirme a operação...",
                           "Nenhum Serviço Executado entre os Serviços 020 e 020. Nada foi "
                           "excluído."};
    }
    void exclusaoDizOQueFez() {
        QFETCH(QString, ser1);
        QFETCH(QString, ser2);
        QFETCH(QStringList, textos);
        servico(db(), "010", "S");
        servico(db(), "020", "S");
        execucao(db(), 1, "010", QDate(2024, 3, 1), 0);
        ScriptedDialogs d;
        TT_i_ajuste3 f(db());
        f.show();
        if (!ser1.isEmpty())
            typeAndLeave(f, "ser1", ser1);
        child<TTextEdit>(f, "ser2")->setText(ser2);
        d.clear();
        d.answer(dialogs::Answer::Ok);
        f.IncluirClick();
        QCOMPARE(d.texts(), textos);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 1);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 1);
    }

    // The form checks each code, asks before deleting (Cancel deletes nothing) and clears itself.
    void formularioExclusao() {
        servico(db(), "010", "S");
        execucao(db(), 1, "010", QDate(2024, 3, 1), 0);
        ScriptedDialogs d;
        TT_i_ajuste3 f(db());
        f.show();
        typeAndLeave(f, "ser1", "077");
        QCOMPARE(d.texts(), QStringList{"Serviço não encontrado."});
        QCOMPARE(child<TTextEdit>(f, "ser1")->text(), QString());
        QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
        typeAndLeave(f, "ser1", "010");
        QCOMPARE(child<QLabel>(f, "des_ser1")->text(), QStringLiteral("SERVICO 010"));
        QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
        typeAndLeave(f, "ser2", "010");
        QVERIFY(child<QPushButton>(f, "incluir")->isEnabled());
        QVERIFY(!child<QCheckBox>(f, "movimento")->isEnabled());

        d.clear();
        click(f, "incluir"); // answered Cancel
        QCOMPARE(d.texts(), QStringList{"Confirme a operação..."});
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 1);

        d.clear();
        d.answer(dialogs::Answer::Ok);
        click(f, "incluir");
        QCOMPARE(d.texts(),
                 (QStringList{"Confirme a operação...", "Exclusão realizada com sucesso !"}));
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 0);
        QCOMPARE(conta(db(), "SELECT COUNT(*) FROM MANMOVIM"), 0);
        QCOMPARE(child<QListWidget>(f, "lista")->item(0)->text().right(2), QStringLiteral(" *"));
        QCOMPARE(child<TTextEdit>(f, "ser1")->text(), QString());
        QCOMPARE(child<QLabel>(f, "des_ser1")->text(), QString());
        QVERIFY(!child<QPushButton>(f, "incluir")->isEnabled());
        QCOMPARE(child<QLabel>(f, "status")->text(), QString());
    }
};

DARVO_TEST(TestKmAdjustment)

} // namespace test_km_adjustment

#include "test_km_adjustment.moc"
