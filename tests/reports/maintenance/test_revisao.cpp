// Revision due list and pending services: when a km plan row is due (ceilings, multiplier,
// margins), the automatic-execution suppression, the text files 034, the session's scratch rows
// and pending marks written all or nothing, and the form.

#include "../fuel/fuel_fixture.h"
#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "db/scratch.h"
#include "reports/maintenance/dvo_revisao.h"
#include "reports/maintenance/revisao.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace reports;
using namespace reports::maintenance;

namespace {

// Tests fill this by position, so the order of the fields matters: in {"040", "M", 100, 0, 0,
// nullptr, "N"} the seventh value lands in ose. The defaults give a revision that generates work
// orders at a ceiling of 10000 km, so a test names just what it varies.
struct Servico {
    const char* cod;
    // M multiplies the ceiling by the number of executions (with 0 executions it counts once), S
    // compares with the plain ceiling, and U drops out once executed. due_data() has rows for each
    // kind.
    const char* car = "M";
    double tet = 10000;
    // Ceiling for floor 3, used instead of tet when P_TETO is P; 0 falls back to tet.
    double pi3 = 0;
    double te1 = 0; // ceiling of chassis 001 in pair 1
    // When null, servico() stores "REVISAO " followed by cod.
    const char* de = nullptr;
    const char* ose = "S";
    const char* tip = "R";
};

// S_CH1 is fixed at '001', the same chassis code veiculo() writes to C_CMA, so a te1 above 0
// applies to every vehicle these tests create.
void servico(db::Database& db, const Servico& s) {
    db::execute(db,
                "INSERT INTO MANSERVI (S_COD, S_TIP, S_OSE, S_CAR, S_TET, S_PI3, S_CH1, S_TE1, "
                "S_DE1) VALUES (?, ?, ?, ?, ?, ?, '001', ?, ?)",
                {s.cod, s.tip, s.ose, s.car, s.tet, s.pi3, s.te1,
                 s.de ? QString::fromLatin1(s.de) : QStringLiteral("REVISAO ") + s.cod});
}

// The code is padded to eight characters, as plano() does for K_CAR, so both tables hold the same
// key. C_PISO 3 makes pi3 the floor ceiling that counts.
void veiculo(db::Database& db, const char* emp, const char* cod, const char* con = "A") {
    db::execute(db,
                "INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_CMA, C_PISO) VALUES (?, ?, ?, "
                "'001', 3)",
                {emp, QString::fromLatin1(cod).leftJustified(8), con});
}

// A valid pen sets the mark K_PEN and its date K_DAT together; without it the row gets 'N' and a
// null date. Invalid dates are bound as typed nulls, so the column stays a null date and not a
// text.
void plano(db::Database& db, const char* emp, const char* car, const char* ser, double km,
           int exe = 0, const QDate& uex = {}, const QDate& pen = {}) {
    db::execute(db,
                "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_EXE, K_UEX, K_PEN, K_DAT) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                {emp, QString::fromLatin1(car).leftJustified(8), ser, km, exe,
                 uex.isValid() ? QVariant(uex) : QVariant(QMetaType(QMetaType::QDate)),
                 pen.isValid() ? QStringLiteral("S") : QStringLiteral("N"),
                 pen.isValid() ? QVariant(pen) : QVariant(QMetaType(QMetaType::QDate))});
}

// Vehicles 100 and 200 of company 001, 300 of 002 and inactive 400; service 010 executes 020
// automatically; 030 is no revision, 040 generates no work orders.
void garage(db::Database& db) {
    // Kind S, so vehicle 100 at 10250 km is due against the plain 10000 whatever its execution
    // count.
    servico(db, {"010", "S", 10000, 0, 0, "REVISAO DOS 10 MIL"});
    // Kind M: vehicle 100 with one execution is due from 5000 km, vehicle 200 with two from 2 x
    // 5000 = 10000 km, which it meets exactly.
    servico(db, {"020", "M", 5000, 0, 0, "TROCA DE FILTRO"});
    // A ceiling of 100 km against 9000 km driven puts 030 and 040 far past due, so only tip and
    // ose can keep them off the list.
    servico(db, {"030", "M", 100, 0, 0, nullptr, "S", "N"});
    servico(db, {"040", "M", 100, 0, 0, nullptr, "N"});
    // Links 010 to 020: when both are due on one vehicle, 020 is left out of the list.
    db::execute(db, "INSERT INTO MANASSOC (A_COD, A_CODA) VALUES ('010', '020')");
    veiculo(db, "001", "100");
    veiculo(db, "001", "200");
    veiculo(db, "002", "300");
    veiculo(db, "001", "400", "I");
    plano(db, "001", "100", "010", 10250);
    plano(db, "001", "100", "020", 6000, 1);
    plano(db, "001", "100", "030", 9000);
    plano(db, "001", "100", "040", 9000);
    // A tenth of a km short of the ceiling. Without a margin 010 is not due here and 020 of the
    // same vehicle is listed; a margin of 1 km makes it 10000.9 and turns 010 due.
    plano(db, "001", "200", "010", 9999.9);
    plano(db, "001", "200", "020", 10000, 2);
    // Another company's vehicle, listed only by a consolidated run.
    plano(db, "002", "300", "010", 12000.5);
    // Five times the ceiling, so nothing but the inactive state keeps this vehicle out.
    plano(db, "001", "400", "010", 50000);
    // Pending marks for the pending list.
    plano(db, "001", "500", "010", 1234.5, 0, {}, QDate(2025, 3, 2));
    // Vehicles 500 to 800 have no MANCARRO row, and their dates differ from 12/03/2025, so marks()
    // does not count them.
    plano(db, "001", "500", "020", 800, 0, {}, QDate(2025, 3, 10));
    plano(db, "001", "600", "020", 900, 0, {}, QDate(2025, 3, 5));
    plano(db, "001", "600", "030", 900, 0, {}, QDate(2025, 3, 5));
    plano(db, "002", "700", "010", 100, 0, {}, QDate(2025, 3, 6));
    // Falls after 31/03, outside the period the pending tests ask for.
    plano(db, "001", "800", "010", 100, 0, {}, QDate(2025, 4, 6));
}

// Base parameters: one company, no margin, session A. marks() looks for this same date, so the two
// have to change together.
revisao::DueParams day() {
    revisao::DueParams p;
    p.dat = QDate(2025, 3, 12);
    p.datText = QStringLiteral("12/03/2025");
    p.sessao = QStringLiteral("A");
    return p;
}

// Sorting by vehicle and service makes the result independent of the order in which the rows were
// written. The km is shown with one decimal, as in 001/100/010/10250.0.
QStringList scratchRows(db::Database& db, const QString& sessao) {
    db::Query q(db);
    q.prepare("SELECT T_EMP, T_CAR, T_SER, T_KM FROM MANTEMPO WHERE T_SESSAO = ? ORDER BY T_CAR, "
              "T_SER");
    q.bind(sessao);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0) + u'/' + q.text(1).trimmed() + u'/' + q.text(2) + u'/' +
                   q.fixed(3).toString(1);
    return out;
}

// Filters on K_DAT as well as K_PEN, so the marks garage() creates on other days stay out and only
// those set by a run dated 12/03/2025 are returned.
QStringList marks(db::Database& db) {
    db::Query q(db);
    q.prepare("SELECT K_CAR, K_SER FROM MANKMSER WHERE K_PEN = 'S' AND K_DAT = ? ORDER BY K_CAR, "
              "K_SER");
    q.bind(QDate(2025, 3, 12));
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(0).trimmed() + u'/' + q.text(1);
    return out;
}

} // namespace

class TestRevisao : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    void init() { fixture::reportSettings(dir_.path()); }
    // Qt Test calls this after a failed test too, so a fixed clock does not leak into the next
    // one.
    void cleanup() { Clock::setFixed({}); }

    // One service and one vehicle: is the row listed, and at which current km.
    void due_data() {
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<double>("tet");
        QTest::addColumn<double>("pi3");
        QTest::addColumn<double>("te1");
        QTest::addColumn<double>("km");
        QTest::addColumn<int>("exe");
        QTest::addColumn<bool>("executed");
        QTest::addColumn<int>("margem"); // 0 none, 1 km, 2 percentage
        QTest::addColumn<double>("margemValor");
        QTest::addColumn<QString>("listed"); // current km, empty when not listed
        // 3 x 10000 = 30000: reaching the ceiling exactly already counts as due.
        QTest::newRow("M, 3 executions, at 3 x ceiling")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 30000.0 << 3 << false << 0 << 0.0 << "30000.0";
        // A tenth of a km short is enough to stay off the list, so the comparison must not round
        // to whole km.
        QTest::newRow("M, 3 executions, below 3 x ceiling")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 29999.9 << 3 << false << 0 << 0.0 << "";
        QTest::newRow("S, 3 executions, not multiplied")
            << "C"
            << "S" << 10000.0 << 0.0 << 0.0 << 10000.0 << 3 << false << 0 << 0.0 << "10000.0";
        // Sets both the execution count and the last execution date, so it does not tell which of
        // the two drops the service.
        QTest::newRow("U executed once")
            << "C"
            << "U" << 10000.0 << 0.0 << 0.0 << 20000.0 << 1 << true << 0 << 0.0 << "";
        QTest::newRow("U never executed")
            << "C"
            << "U" << 10000.0 << 0.0 << 0.0 << 20000.0 << 0 << false << 0 << 0.0 << "20000.0";
        // A ceiling of 0 means there is none. Compared literally, any km would reach it and the
        // row would be listed.
        QTest::newRow("ceiling 0")
            << "C"
            << "M" << 0.0 << 0.0 << 0.0 << 99999.0 << 0 << false << 0 << 0.0 << "";
        // 9600 + 500 = 10100 reaches 10000. The stored km is the one with the margin added, not
        // the 9600 of the plan.
        QTest::newRow("margin 500 km")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 9600.0 << 0 << false << 1 << 500.0 << "10100.0";
        // The percentage is taken of the current km, not of the ceiling: 9600 x 1.05 = 10080.
        QTest::newRow("margin 5 %")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 9600.0 << 0 << false << 2 << 5.0 << "10080.0";
        // 9600 x 1.04 = 9984, still below 10000.
        QTest::newRow("margin 4 % short")
            << "C"
            << "M" << 10000.0 << 0.0 << 0.0 << 9600.0 << 0 << false << 2 << 4.0 << "";
        // 9000 km is short of the standard 10000 but past the 8000 of the chassis pair, which
        // takes its place.
        QTest::newRow("chassis pair lowers the ceiling")
            << "C"
            << "M" << 10000.0 << 0.0 << 8000.0 << 9000.0 << 0 << false << 0 << 0.0 << "9000.0";
        // Same numbers as the row before; in mode P the 8000 is not looked at and 9000 stays below
        // 10000.
        QTest::newRow("floor mode ignores chassis pairs")
            << "P"
            << "M" << 10000.0 << 0.0 << 8000.0 << 9000.0 << 0 << false << 0 << 0.0 << "";
        // 11000 km passes the standard 10000 but not the 12000 of floor 3, so the floor's ceiling
        // replaces the standard one even when it is higher.
        QTest::newRow("floor 3 ceiling raises it")
            << "P"
            << "M" << 10000.0 << 12000.0 << 0.0 << 11000.0 << 0 << false << 0 << 0.0 << "";
        QTest::newRow("floor 3 ceiling 0 keeps the standard")
            << "P"
            << "M" << 10000.0 << 0.0 << 0.0 << 11000.0 << 0 << false << 0 << 0.0 << "11000.0";
    }
    void due() {
        QFETCH(QString, modo);
        QFETCH(QString, kind);
        QFETCH(double, tet);
        QFETCH(double, pi3);
        QFETCH(double, te1);
        QFETCH(double, km);
        QFETCH(int, exe);
        QFETCH(bool, executed);
        QFETCH(int, margem);
        QFETCH(double, margemValor);
        QFETCH(QString, listed);
        TestDb t;
        // The ceiling mode is a parameter of the company and is read from the database, so it has
        // to be stored before writeDue() runs.
        db::execute(t.db(), "INSERT INTO MANPARAM (P_EMP, P_TETO) VALUES ('001', ?)", {modo});
        // Servico keeps a bare pointer, so the bytes must stay alive until servico() has stored
        // them.
        const QByteArray k = kind.toLatin1();
        servico(t.db(), {"010", k.constData(), tet, pi3, te1});
        veiculo(t.db(), "001", "100");
        plano(t.db(), "001", "100", "010", km, exe, executed ? QDate(2025, 1, 1) : QDate());
        revisao::DueParams p = day();
        // A margem of 0 runs in km mode with a value of zero; there is no separate setting for no
        // margin.
        p.margem = margem == 2 ? revisao::Margem::Percentual : revisao::Margem::Km;
        (margem == 2 ? p.margem12 : p.margem11) = margem ? Fixed::fromDouble(margemValor) : Fixed();
        // The text file is only a by-product here; the check reads the scratch rows the same run
        // leaves behind.
        revisao::writeDue(t.db(), p, dir_.filePath("due.txt"));
        QCOMPARE(scratchRows(t.db(), "A"),
                 listed.isEmpty() ? QStringList() : QStringList{"001/100/010/" + listed});
    }

    // The part has a fixed width, so each expected text is filled up to 84. For example 16 blanks
    // + 24 characters of "(Tolerancia:  1500.0 Km)" + 44 blanks = 84. The km value is
    // right-aligned in 8 columns and the percentage in 6.
    void middlePart_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<int>("margem");
        QTest::addColumn<double>("valor");
        QTest::addColumn<QString>("middle");
        const QString b = QStringLiteral(" ");
        QTest::newRow("one company, no margin") << false << 0 << 0.0 << b.repeated(84);
        QTest::newRow("one company, km")
            << false << 1 << 1500.0 << b.repeated(16) + "(Tolerancia:  1500.0 Km)" + b.repeated(44);
        QTest::newRow("one company, percentage")
            << false << 2 << 7.5 << b.repeated(16) + "(Tolerancia:   7.5 %)" + b.repeated(47);
        QTest::newRow("consolidated, no margin")
            << true << 0 << 0.0 << " (CONSOLIDADO)" + b.repeated(70);
        QTest::newRow("consolidated, km")
            << true << 1 << 500.0 << " (CONSOLIDADO)  (Tolerancia:   500.0 Km)" + b.repeated(44);
        QTest::newRow("consolidated, percentage")
            << true << 2 << 10.0 << " (CONSOLIDADO)  (Tolerancia:  10.0 %)" + b.repeated(47);
    }
    void middlePart() {
        QFETCH(bool, consolidar);
        QFETCH(int, margem);
        QFETCH(double, valor);
        QFETCH(QString, middle);
        revisao::DueParams p = day();
        p.consolidar = consolidar;
        p.margem = margem == 2 ? revisao::Margem::Percentual : revisao::Margem::Km;
        (margem == 2 ? p.margem12 : p.margem11) = Fixed::fromDouble(valor);
        QCOMPARE(revisao::middlePart(p), middle);
        // Guards the table itself: a wrongly counted row of blanks would otherwise look like an
        // error in middlePart().
        QCOMPARE(middle.size(), 84);
    }

    // The files: the due list by vehicle with a km margin (020 of vehicle 100 left off, since
    // 010 executes it), consolidated by service; the pending list by vehicle and by service.
    void goldenText_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<bool>("porServico");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("due by vehicle") << false << false << false << "revisao_veiculo.txt";
        QTest::newRow("due by service, consolidated")
            << false << true << true << "revisao_servico.txt";
        QTest::newRow("pending by vehicle") << true << false << false << "pendentes_veiculo.txt";
        QTest::newRow("pending by service, consolidated")
            << true << true << true << "pendentes_servico.txt";
    }
    void goldenText() {
        QFETCH(bool, pending);
        QFETCH(bool, porServico);
        QFETCH(bool, consolidar);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        const QString path = dir_.filePath(golden);
        if (pending) {
            revisao::PendingParams p;
            p.p1 = QDate(2025, 3, 1);
            p.p2 = QDate(2025, 3, 31);
            p.p1Text = QStringLiteral("01/03/2025");
            p.p2Text = QStringLiteral("31/03/2025");
            p.porServico = porServico;
            p.consolidar = consolidar;
            revisao::writePending(t.db(), p, path);
        } else {
            revisao::DueParams p = day();
            // With 1 km the 9999.9 of vehicle 200 becomes 10000.9, so its 010 is due here, unlike
            // in sessions(), which runs without a margin.
            p.margem11 = Fixed::fromInt(1);
            p.porServico = porServico;
            p.consolidar = consolidar;
            revisao::writeDue(t.db(), p, path);
        }
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // Vehicle and service bounds of the pending list.
    void pendingBounds() {
        TestDb t;
        garage(t.db());
        revisao::PendingParams p;
        p.p1 = QDate(2025, 3, 1);
        p.p2 = QDate(2025, 3, 31);
        // Only the lower vehicle bound and the upper service bound are set; the other two keep
        // their defaults and stay open. Vehicle 600 has marks for 020 and 030, so the service
        // bound is tested within one vehicle.
        p.v1 = QStringLiteral("600");
        p.s2 = QStringLiteral("020");
        const QString path = dir_.filePath("bounds.txt");
        revisao::writePending(t.db(), p, path);
        const QString text = QString::fromLatin1(fixture::readFile(path));
        // The vehicle code takes eight columns plus a blank before the service, hence the six
        // blanks after 600.
        QVERIFY(text.contains("600      020"));
        QVERIFY(!text.contains("500      "));
        QVERIFY(!text.contains("600      030"));
    }

    // Marks and scratch rows are the session's and go together: a failure midway keeps the
    // session's previous list and sets no mark; another session's rows are never touched.
    void sessions() {
        TestDb t;
        garage(t.db());
        revisao::DueParams p = day();
        p.gerOs = true;
        p.sessao = QStringLiteral("B");
        p.consolidar = true;
        revisao::writeDue(t.db(), p, dir_.filePath("b.txt"));
        // Vehicle 100 shows 010 but not 020, although 6000 km passes 5000. Vehicle 200 shows 020
        // because its 010, at 9999.9, is not due. Vehicle 300 belongs to company 002, yet its
        // scratch row carries 001.
        const QStringList b = scratchRows(t.db(), "B");
        QCOMPARE(
            b, (QStringList{"001/100/010/10250.0", "001/200/020/10000.0", "001/300/010/12000.5"}));
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/020", "300/010"}));
        // Clears the marks, those of garage() included, so that the next check sees only what the
        // next run sets.
        db::execute(t.db(), "UPDATE MANKMSER SET K_PEN = 'N', K_DAT = NULL");

        p = day();
        p.gerOs = true;
        revisao::writeDue(t.db(), p, dir_.filePath("a.txt"));
        const QStringList a = scratchRows(t.db(), "A");
        QCOMPARE(a, (QStringList{"001/100/010/10250.0", "001/200/020/10000.0"}));
        QCOMPARE(scratchRows(t.db(), "B"), b);
        db::execute(t.db(), "UPDATE MANKMSER SET K_PEN = 'N', K_DAT = NULL");

        // Fails as the second page starts, after the first rows were written.
        generic::linhas_por_pagina = 5;
        // The consolidated list is longer than the one session A holds, so the failing run would
        // leave a different list if it were kept.
        p.consolidar = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 revisao::writeDue(t.db(), p, dir_.filePath("a.txt"), [](int page) {
                                     // Throwing from the page callback interrupts writeDue() from
                                     // inside, at a point where its work is only half done.
                                     if (page == 2)
                                         throw std::runtime_error("disk full");
                                 }));
        QCOMPARE(scratchRows(t.db(), "A"), a);
        QCOMPARE(scratchRows(t.db(), "B"), b);
        // The marks were cleared before this run, so one found here would come from the failed run
        // and show that plan rows and scratch rows were not undone together.
        QVERIFY(marks(t.db()).isEmpty());
        // Two calls must give the same key, or a session could not find its own scratch rows
        // again.
        QCOMPARE(db::sessionKey(), db::sessionKey());
        QVERIFY(!db::sessionKey().isEmpty());
    }

    // The buttons wait for the first date and stay enabled; the margin radios switch the fields;
    // the pending page wants its period.
    void form() {
        TestDb t;
        garage(t.db());
        // Created before the form is used, because it records the modal forms and messages that
        // the clicks below bring up.
        ScriptedDialogs d;
        Tdvo_revisao f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* dat = f.findChild<TDataEdit*>("dat");
        dat->setText("12/03/2025");
        // Setting the text does not stand for leaving the field, so the test plays that step
        // itself after each change.
        dat->leave();
        QVERIFY(vis->isEnabled());
        dat->setText("  /  /    ");
        dat->leave();
        QVERIFY(vis->isEnabled());
        // Puts the date back, since the run below needs it and marks() looks for this day.
        dat->setText("12/03/2025");
        dat->leave();

        auto* m11 = f.findChild<TCurrencyEdit*>("margem11");
        auto* m12 = f.findChild<TCurrencyEdit*>("margem12");
        // Filled before switching to the percentage, to show that the switch also empties the
        // field it disables.
        m11->setValue(Fixed::fromInt(500));
        QTest::mouseClick(f.findChild<QRadioButton*>("margem2"), Qt::LeftButton);
        QVERIFY(!m11->isEnabled());
        QVERIFY(m12->isEnabled());
        QCOMPARE(m11->value(), Fixed());

        f.findChild<QCheckBox*>("ger_os")->setChecked(true);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), dir_.filePath("DVT_JOSE.034"));
        // Also proves the emptied margin is not applied: with 500 km the 9999.9 of vehicle 200
        // would become 10499.9 and its 010 would be due.
        QCOMPARE(marks(t.db()), (QStringList{"100/010", "200/020"}));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});

        // The same button serves both pages; the current tab decides which list is written.
        f.findChild<QTabWidget*>("Paginas")->setCurrentWidget(f.findChild<QWidget*>("Tela3"));
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.lastText(), QStringLiteral("Informe o período de Competência"));
        for (const char* name : {"p1", "p2"}) {
            auto* e = f.findChild<TDataEdit*>(name);
            e->setText("12/03/2025");
            e->leave();
        }
        QTest::mouseClick(vis, Qt::LeftButton);
        // One preview from the due list and one from this click, so the refused click in between
        // opened none.
        QCOMPARE(d.modalForms.size(), 2);
        // The mark found here was set by the due list run earlier in this test. Both bounds are
        // 12/03/2025, so the period includes its first and last day.
        QVERIFY(fixture::readFile(f.lastSpoolPath()).contains("12/03/2025 100      010"));
    }
};

DARVO_TEST(TestRevisao)
#include "test_revisao.moc"
