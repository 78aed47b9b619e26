// Maintenance of closed work orders: cancelling gives each execution back to the km plan of the
// current company and to the vehicle's oil counters and leaves the header and defects; reopening
// only sets "P". The form loads an order into its three grids and asks before either operation.

#include "../../registry/shared/loaded_key_rows.h"
#include "controls/intedit.h"
#include "core/clock.h"
#include "core/generic.h"
#include "core/session.h"
#include "db/query.h"
#include "maintenance/closed_work_orders/dig_serv3.h"
#include "maintenance/km_plan/km_plan.h"
#include "maintenance/shared/work_order.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace test_dig_serv3 {

using namespace maintenance;

namespace {

using fixture::child;
using fixture::click;
using fixture::typeAndLeave;

const QString Carro = QStringLiteral("100");

void servico(db::Database& db, const QString& cod, const QString& zkm,
             const QString& tol = QStringLiteral("N")) {
    ServiceRecord s = fixture::servico(cod);
    s.S_TET = Fixed::fromInt(10000);
    s.S_ZKM = zkm;
    s.S_TOL = tol;
    QVERIFY(!fixture::incluiServico(db, s));
}

void plano(db::Database& db, const QString& ser, double km, int exe, const QDate& uex) {
    db::execute(db,
                "UPDATE MANKMSER SET K_KM = ?, K_EXE = ?, K_UEX = ? WHERE K_SER = ? AND "
                "K_EMP = '001'",
                {km, exe, uex, ser});
}

// A fuelling, posted to every counter of the vehicle's plan as the fuel entry does.
void abastece(db::Database& db, const QDate& dia, double km) {
    db::execute(db,
                "INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ, A_HKM) VALUES ('001', ?, ?, "
                "1, ?)",
                {dia, Carro, km});
    db::execute(db, "UPDATE MANKMSER SET K_KM = K_KM + ? WHERE K_CAR = ?", {km, Carro});
}

WorkOrderService linha(const QString& cod, const QString& acao = QStringLiteral("T")) {
    WorkOrderService s;
    s.E_SER = cod;
    s.E_DES = QStringLiteral("SERVICO ") + cod;
    s.E_TIP = 3;
    s.E_DIN = s.E_DFI = QDate(2024, 3, 4);
    s.E_HIN = QStringLiteral("08:00");
    s.E_HFI = QStringLiteral("10:00");
    s.action = acao;
    s.appliesToPlan = acao != u"V";
    return s;
}

// An order of the vehicle closed (partially) with the lines given, its defect and an executor.
qint64 ordemFechada(db::Database& db, const QList<WorkOrderService>& servicos,
                    const QString& emp = QStringLiteral("001")) {
    WorkOrder o;
    o.header.M_EMP = emp;
    o.header.M_DAB = QDate(2024, 3, 1);
    o.header.M_HAB = QStringLiteral("07:30");
    o.header.M_TIP = 3;
    o.header.M_REV = QStringLiteral("000010");
    o.header.M_CAR = Carro;
    WorkOrderDefect d;
    d.D_SET = QStringLiteral("01");
    d.D_GRU = QStringLiteral("02");
    d.D_TIP = 3;
    d.D_DES = QStringLiteral("REVISAO");
    o.defects = {d};
    o.services = servicos;
    WorkOrderExecutor x;
    x.X_SER = servicos.first().E_SER;
    x.X_EXE = QStringLiteral("000030");
    o.executors = {x};
    OrderClosing f;
    f.total = false;
    f.date = QDate(2024, 3, 5);
    f.time = QStringLiteral("17:00");
    f.autoNumber = true;
    const SaveResult r = closeOrder(db, o, f);
    if (!r.saved || !r.skipped.isEmpty())
        qFatal("order not closed");
    return r.number;
}

QString planoDe(db::Database& db, const QString& ser, const QString& emp = QStringLiteral("001")) {
    return fixture::planoDe(db, Carro, ser, emp);
}

QString oleo(db::Database& db) {
    return fixture::oleo(db, Carro);
}

} // namespace

class TestDigServ3 : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::TwoCompanyDb> g_;
    db::Database& db() { return g_->db(); }

private slots:
    void init() {
        g_ = std::make_unique<fixture::TwoCompanyDb>();
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        fixture::veiculo(db(), "001", Carro);
        db::execute(db(), "UPDATE MANCARRO SET C_MCA = 320, C_MME = 4.5");
        // The reviser, the executor and the classification the closed orders name.
        fixture::funcoes(db());
        for (const char* f : {"000010", "000030"})
            fixture::funcionario(db(), "001", QString::fromLatin1(f), 5);
        fixture::classificacoes(db());
    }
    void cleanup() {
        g_.reset();
        Clock::setFixed({});
    }

    // A zeroing, a counting, an oil-change and a checked service closed, km run afterwards; the
    // cancel gives each plan row back what its execution took (the km run since stay), the
    // execution count and the oil counters, and leaves the date of the last execution as the
    // closing set it (an earlier order of 010 does not bring its date back); the order keeps
    // its header and defects as "C". The vehicle's plan row of another company is not touched.
    void cancelamento() {
        servico(db(), "010", "S");
        servico(db(), "020", "N");
        servico(db(), "030", "S", "S");
        servico(db(), "040", "S");
        plano(db(), "010", 10600, 2, QDate(2023, 6, 1));
        plano(db(), "020", 4000, 1, QDate(2023, 12, 1));
        plano(db(), "030", 9000, 5, QDate(2023, 8, 1));
        plano(db(), "040", 700, 0, QDate(2023, 9, 1));
        // An earlier order executed 010; the cancel does not bring its date back.
        db::execute(db(),
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR) VALUES "
                    "('001', 7, 'F', ?)",
                    {Carro});
        db::execute(db(),
                    "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DFI, E_ZER, E_TOL, E_ZKM) "
                    "VALUES (7, '010', ?, 'S', 'N', 'S')",
                    {QDate(2023, 6, 1)});
        abastece(db(), QDate(2024, 3, 4), 50); // on the end date: consumed by the execution
        const qint64 n = ordemFechada(
            db(), {linha("010"), linha("020"), linha("030"), linha("040", QStringLiteral("V"))});
        QCOMPARE(planoDe(db(), "010"), QStringLiteral("0.0/0/2024-03-04"));
        QCOMPARE(oleo(db()), QStringLiteral("0.0/0.0"));
        // The vehicle's row kept under another company.
        db::execute(db(),
                    "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE) VALUES "
                    "('002', ?, '010', 55, 9)",
                    {Carro});
        abastece(db(), QDate(2024, 3, 6), 150);
        db::execute(db(), "UPDATE MANCARRO SET C_MCA = C_MCA + 10");

        const WorkOrder carregada = *readWorkOrder(db(), n);
        QVERIFY(!cancelOrder(db(), carregada));
        QCOMPARE(planoDe(db(), "010"), QStringLiteral("10800.0/2/2024-03-04"));
        QCOMPARE(planoDe(db(), "020"), QStringLiteral("4200.0/1/2024-03-04"));
        QCOMPARE(planoDe(db(), "030"), QStringLiteral("9200.0/5/2024-03-04"));
        QCOMPARE(planoDe(db(), "040"), QStringLiteral("900.0/0/2023-09-01")); // a check
        QCOMPARE(planoDe(db(), "010", "002"), QStringLiteral("205.0/9/"));
        QCOMPARE(oleo(db()), QStringLiteral("330.0/4.5"));
        const std::optional<WorkOrderHeader> c = readHeader(db(), n);
        QCOMPARE(c->M_SIT, QStringLiteral("C"));
        QCOMPARE(readDefects(db(), n).size(), 1);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = ?", {n}), 0);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANEXECU WHERE X_OSE = ?", {n}), 0);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = 7"), 1);

        // A second cancel of the order as loaded (another workstation's, say) finds it cancelled
        // and gives nothing back.
        QCOMPARE(cancelOrder(db(), carregada),
                 changedElsewhere(KeyAction::Alteration, QStringLiteral("ose")));
        QCOMPARE(planoDe(db(), "010"), QStringLiteral("10800.0/2/2024-03-04"));
    }

    // Reopening sets "P" and keeps everything else; an open or cancelled order is refused.
    void reabertura_data() {
        QTest::addColumn<QString>("sit");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("closed") << "F" << true;
        QTest::newRow("partial") << "P" << true;
        QTest::newRow("open") << "A" << false;
        QTest::newRow("cancelled") << "C" << false;
    }
    void reabertura() {
        QFETCH(QString, sit);
        QFETCH(bool, aceita);
        servico(db(), "010", "S");
        const qint64 n = ordemFechada(db(), {linha("010")});
        db::execute(db(), "UPDATE MANMOVIM SET M_SIT = ? WHERE M_OSE = ?", {sit, n});
        const QString plano = planoDe(db(), "010");
        QCOMPARE(!reopenOrder(db(), *readWorkOrder(db(), n)), aceita);
        QCOMPARE(readHeader(db(), n)->M_SIT, aceita ? QStringLiteral("P") : sit);
        QCOMPARE(planoDe(db(), "010"), plano);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC WHERE E_OSE = ?", {n}), 1);
    }

    // The form loads an order of another company (switching to it) into its grids; the cancel
    // asks, Cancel changes nothing, OK cancels and clears the form.
    void formulario() {
        servico(db(), "010", "S");
        db::execute(db(), "UPDATE MANCARRO SET C_EMP = '002'");
        db::execute(db(), "UPDATE MANKMSER SET K_EMP = '002'");
        const qint64 n = ordemFechada(db(), {linha("010")}, QStringLiteral("002"));
        fixture::setParameters(db(), {{"P_TAN", "N"}});
        ScriptedDialogs d;
        TT_dig_serv3 f(db());
        f.show();
        QVERIFY(!child<QGroupBox>(f, "reposicao")->isVisible());
        QVERIFY(!child<QPushButton>(f, "cancelamento")->isEnabled());
        typeAndLeave(f, "ose", QString::number(n));
        QVERIFY(d.shown.isEmpty());
        QCOMPARE(generic::cod_empresa.str(), QStringLiteral("002"));
        QCOMPARE(child<QLineEdit>(f, "car")->text(), Carro);
        QCOMPARE(child<QLineEdit>(f, "daf")->text(), QStringLiteral("05/03/2024"));
        QVERIFY(child<QRadioButton>(f, "nat1")->isChecked());
        QCOMPARE(child<QComboBox>(f, "tip")->currentIndex(), 3);
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca")->columnTexts(1), QStringList{"01"});
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca")->columnTexts(2), QStringList{"02"});
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->columnTexts(0), QStringList{"010"});
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->columnTexts(3), QStringList{"04/03/2024 10:00"});
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca3")->columnTexts(1), QStringList{"000030"});
        QVERIFY(child<QPushButton>(f, "reabertura")->isEnabled());

        click(f, "cancelamento");
        QCOMPARE(d.texts(), QStringList{"Confirme o CANCELAMENTO desta Ordem de Serviço"});
        QCOMPARE(readHeader(db(), n)->M_SIT, QStringLiteral("P"));
        d.answer(dialogs::Answer::Ok);
        fixture::StatusBar status;
        click(f, "cancelamento");
        QCOMPARE(readHeader(db(), n)->M_SIT, QStringLiteral("C"));
        QCOMPARE(status.told, QStringList{QStringLiteral("Ordem de Serviço %1 cancelada.").arg(n)});
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
        QCOMPARE(child<ui::RowsGrid>(f, "Lanca2")->rowCount(), 0);

        d.clear();
        typeAndLeave(f, "ose", QString::number(n));
        QCOMPARE(d.texts(), QStringList{"Ordem de Serviço já encontra-se CANCELADA"});
        QVERIFY(!child<QPushButton>(f, "cancelamento")->isEnabled());
        QVERIFY(!child<QPushButton>(f, "reabertura")->isEnabled());
    }

    void mensagens_data() {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("fica");
        QTest::newRow("unknown") << "99"
                                 << "Solicitação de Serviço não encontrada" << 0;
        QTest::newRow("open") << "5"
                              << "Nenhum serviço efetivado para esta Ordem de Serviço" << 5;
    }
    void mensagens() {
        QFETCH(QString, numero);
        QFETCH(QString, mensagem);
        QFETCH(int, fica);
        db::execute(db(),
                    "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR) VALUES "
                    "('001', 5, 'A', ?)",
                    {Carro});
        ScriptedDialogs d;
        TT_dig_serv3 f(db());
        f.show();
        typeAndLeave(f, "ose", numero);
        QCOMPARE(d.texts(), QStringList{mensagem});
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), fica);
        QVERIFY(!child<QPushButton>(f, "reabertura")->isEnabled());
    }

    // The cancel and the reopening act on the order the number's exit loaded only while the
    // number field shows it, under the company it was loaded in: a number typed over without
    // leaving the field, emptied, or the company switched elsewhere since, changes nothing and
    // says why.
    void acaoNaOrdemQueATelaMostra_data() {
        fixture::loadedKeyRows({{"cancelamento", false}, {"reabertura", false}},
                               QStringLiteral("a Ordem de Serviço consultada"), QStringLiteral("1"),
                               QStringLiteral("2"), QStringLiteral("001"));
    }
    void acaoNaOrdemQueATelaMostra() {
        QFETCH(QString, button);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        servico(db(), "010", "S");
        QCOMPARE(ordemFechada(db(), {linha("010")}), 1);
        QCOMPARE(ordemFechada(db(), {linha("010")}), 2);
        ScriptedDialogs d;
        TT_dig_serv3 f(db());
        f.show();
        typeAndLeave(f, "ose", QStringLiteral("1"));
        if (shown == u"002")
            QVERIFY(Session::instance().switchCompany(shown));
        else
            child<QLineEdit>(f, "ose")->setText(shown);
        d.clear();
        d.answer(dialogs::Answer::Ok);
        // Pressed as the clerk presses it: the form checks the order shown first.
        child<QAbstractButton>(f, button)->click();
        QCOMPARE(d.texts(), QStringList{message});
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANMOVIM WHERE M_SIT = 'P'"), 2);
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 2);
    }

    // The reopening from the form asks first and keeps the executed services.
    void reaberturaNoFormulario() {
        servico(db(), "010", "S");
        const qint64 n = ordemFechada(db(), {linha("010")});
        db::execute(db(), "UPDATE MANMOVIM SET M_SIT = 'F'");
        ScriptedDialogs d;
        d.answer(dialogs::Answer::Ok);
        TT_dig_serv3 f(db());
        f.show();
        typeAndLeave(f, "ose", QString::number(n));
        fixture::StatusBar status;
        click(f, "reabertura");
        QCOMPARE(d.texts(), QStringList{"Confirme a REABERTURA desta Ordem de Serviço"});
        QCOMPARE(status.told, QStringList{QStringLiteral("Ordem de Serviço %1 reaberta.").arg(n)});
        QCOMPARE(readHeader(db(), n)->M_SIT, QStringLiteral("P"));
        QCOMPARE(fixture::conta(db(), "SELECT COUNT(*) FROM MANSEXEC"), 1);
        QCOMPARE(child<TIntEdit>(f, "ose")->value(), 0);
    }
};

DARVO_TEST(TestDigServ3)

} // namespace test_dig_serv3

#include "test_dig_serv3.moc"
