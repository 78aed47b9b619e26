// Services executed: the text report 014 under each order (prefix on an order's first line, the
// executor fallback, blocks of an order, summaries, "Somente Resumo", paging) and the graphic
// layout (action filter, rule per order, material cost once per order, distinct executors).

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "printing/text_report.h"
#include "reports/maintenance/executed_services/dvo_mov.h"
#include "reports/maintenance/executed_services/executed_services.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_mov {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

struct Exec {
    qint64 ose;
    const char* ser;
    QDate dfi;
    double km;
    int tip = 0;
    const char* tol = "T";
};

void ordem(db::Database& db, const char* emp, qint64 ose, const char* car, const char* mot,
           const char* lin) {
    db::execute(db,
                "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_CAR, M_MOT, M_LIN) VALUES (?, ?, "
                "'F', ?, ?, ?)",
                {emp, ose, QString::fromLatin1(car).leftJustified(8), mot, lin});
}

void exec(db::Database& db, const Exec& e) {
    db::execute(db,
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, E_HFI, "
                "E_HKM, E_TOL, E_ZKM) VALUES (?, ?, ?, ?, ?, '07:30', ?, '16:45', ?, ?, 'N')",
                {e.ose, e.ser, QStringLiteral("EXECUCAO DO SERVICO ") + e.ser, e.tip,
                 e.dfi.addDays(-1), e.dfi, e.km, e.tol});
}

void executor(db::Database& db, qint64 ose, const char* ser, const char* exe) {
    db::execute(db, "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE) VALUES (?, ?, ?)", {ose, ser, exe});
}

// Two companies; order 10 has three services closed on two days, an executor of its own for
// 001 and 003 and none for 002; order 11 has no executor; order 12 is of company 002; order 13
// closed after the period.
void garage(db::Database& db) {
    for (const auto& [cod, tip, set, gru, de] :
         {std::tuple{"001", "N", "01", "02", "TROCA DE OLEO DO MOTOR"},
          std::tuple{"002", "R", "01", "03", "REVISAO DOS FREIOS"},
          std::tuple{"003", "T", "02", "02", "VERIFICAR ALTERNADOR"},
          std::tuple{"004", "N", "02", "03", "SEM EXECUCAO"}})
        db::execute(db,
                    "INSERT INTO MANSERVI (S_COD, S_TIP, S_SET, S_GRU, S_DE1) VALUES (?, ?, ?, "
                    "?, ?)",
                    {cod, tip, set, gru, de});
    for (const auto& [co, de] :
         {std::pair{"01", "MECANICA"}, std::pair{"02", "ELETRICA"}, std::pair{"03", "FUNILARIA"}})
        db::execute(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES (?, ?)", {co, de});
    for (const auto& [co, de] : {std::pair{"02", "MOTOR"}, std::pair{"03", "FREIOS"}})
        db::execute(db, "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES (?, ?)", {co, de});
    for (const auto& [co, ma, mo] :
         {std::tuple{"001", "MERCEDES", "OF1721"}, std::tuple{"002", "VOLVO", "B270"},
          std::tuple{"003", "SCANIA", "K310"}})
        db::execute(db, "INSERT INTO MANCHASS (C_CO, C_MA, C_MO) VALUES (?, ?, ?)", {co, ma, mo});
    for (const auto& [emp, cod, cma] :
         {std::tuple{"001", "100", "001"}, std::tuple{"001", "200", "002"},
          std::tuple{"002", "300", "001"}})
        db::execute(db, "INSERT INTO MANCARRO (C_EMP, C_COD, C_CMA) VALUES (?, ?, ?)",
                    {emp, QString::fromLatin1(cod).leftJustified(8), cma});
    for (const auto& [emp, cod, nom] :
         {std::tuple{"001", "000010", "JOAO DA SILVA PEREIRA SANTOS"},
          std::tuple{"001", "000020", "MARIA SOUZA"}, std::tuple{"002", "000030", "PEDRO ALVES"}})
        db::execute(db, "INSERT INTO FOLFUNCI (FP_EMP, FP_COD, FP_NOM) VALUES (?, ?, ?)",
                    {emp, cod, nom});

    ordem(db, "001", 10, "100", "000100", "010");
    ordem(db, "001", 11, "200", "000200", "020");
    ordem(db, "002", 12, "300", "000300", "030");
    ordem(db, "001", 13, "100", "000100", "010");
    exec(db, {10, "001", QDate(2025, 3, 3), 1000.5});
    exec(db, {10, "002", QDate(2025, 3, 5), 0, 0, "V"});
    exec(db, {10, "003", QDate(2025, 3, 3), 250.25});
    exec(db, {11, "003", QDate(2025, 3, 4), 500, 3});
    exec(db, {12, "001", QDate(2025, 3, 4), 12345.6, 5});
    exec(db, {13, "001", QDate(2025, 4, 10), 800});
    executor(db, 10, "001", "000010");
    executor(db, 10, "003", "000020");
    executor(db, 12, "001", "000030");
    executor(db, 12, "004", "000099"); // no employee row
    // Material of order 10 on its vehicle (130.50), and of another vehicle under that number.
    for (const auto& [car, qtd, val] : {std::tuple{"100", 2.0, 50.0}, std::tuple{"100", 1.0, 30.5},
                                        std::tuple{"999", 1.0, 1000.0}})
        db::execute(db,
                    "INSERT INTO ESTMOVIM (M_EMP, M_OSE, M_CAR, M_QTD, M_VAL) VALUES ('001', "
                    "'10', ?, ?, ?)",
                    {QString::fromLatin1(car).leftJustified(8), qtd, val});
}

// Many orders in March 2025 for the layout to run over several pages: bands of one to three
// executor lines (the taller ones meeting the page's foot), empty and odd fields (no start date,
// no type, a type out of range, no start hour, no km, no action), an order printed in two blocks
// by date, an executor repeated on two services, executors without an employee row.
void manyOrders(db::Database& db) {
    for (const auto& [emp, cod, nom] : {std::tuple{"001", "000040", "ANA LIMA"},
                                        std::tuple{"001", "000050", "CARLOS EDUARDO MENDES"},
                                        std::tuple{"002", "000060", "RITA"}})
        db::execute(db, "INSERT INTO FOLFUNCI (FP_EMP, FP_COD, FP_NOM) VALUES (?, ?, ?)",
                    {emp, cod, nom});
    const char* const services[] = {"001", "002", "003"};
    const char* const staff[] = {"000010", "000020", "000040", "000050", "000060", "000077"};
    for (int n = 0; n < 40; ++n) {
        const qint64 ose = 100 + n;
        ordem(db, n % 5 == 4 ? "002" : "001", ose, n % 3 == 0 ? "200" : "100",
              n % 2 ? "000200" : "000100", "010");
        const int count = 1 + n % 3;
        for (int k = 0; k < count; ++k) {
            const char* ser = services[(n + k) % 3];
            const QDate dfi = QDate(2025, 3, 1 + (n * 7 + k * 11) % 28);
            const QVariant din = n % 9 == 1 ? QVariant(QMetaType::fromType<QDate>())
                                            : QVariant(dfi.addDays(-(k + 1)));
            const QVariant tip = n % 11 == 2 ? QVariant(QMetaType::fromType<int>())
                                             : QVariant(n % 13 == 5 ? 9 : (n + k) % 6);
            const QVariant hin =
                n % 7 == 3 ? QVariant(QMetaType::fromType<QString>()) : QVariant("06:15");
            const QVariant km = n % 8 == 6 ? QVariant(QMetaType::fromType<double>())
                                           : QVariant(n * 137.5 + k * 12.25);
            const QVariant tol = n % 10 == 7 ? QVariant(QMetaType::fromType<QString>())
                                             : QVariant((n + k) % 4 == 0 ? "V" : "T");
            db::execute(db,
                        "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TIP, E_DIN, E_HIN, E_DFI, "
                        "E_HFI, E_HKM, E_TOL, E_ZKM) VALUES (?, ?, ?, ?, ?, ?, ?, '17:00', ?, ?, "
                        "'N')",
                        {ose, ser,
                         n % 6 == 5
                             ? QVariant(QMetaType::fromType<QString>())
                             : QVariant(QStringLiteral("SERVICO %1 DA O/S %2").arg(ser).arg(ose)),
                         tip, din, hin, dfi, km, tol});
        }
        // None; the first service's own; then others of the order's only (one of them twice,
        // one maybe without an employee row), which the other services list.
        const int executors = n % 4;
        if (executors > 0)
            executor(db, ose, services[n % 3], staff[n % 6]);
        if (executors > 1)
            executor(db, ose, "004", staff[(n + 1) % 6]);
        if (executors > 2) {
            executor(db, ose, "005", staff[(n + 1) % 6]);
            executor(db, ose, "005", staff[(n + 2) % 6]);
        }
    }
    db::execute(db,
                "INSERT INTO ESTMOVIM (M_EMP, M_OSE, M_CAR, M_QTD, M_VAL) VALUES ('001', '101', "
                "?, 3, 12.5)",
                {QStringLiteral("100").leftJustified(8)});
}

// Every item of every page as printed: its name, place and size in hundredths of a millimetre,
// font size and weight, alignment, text.
QByteArray printedItems(const rpt::PageModel& m) {
    QByteArray out;
    for (int i = 0; i < m.pageCount(); ++i) {
        out += "page " + QByteArray::number(i + 1) + '\n';
        for (const rpt::PageItem& item : m.pages.at(i).items) {
            const QRectF& r = item.rect;
            out += item.name().toUtf8() + ' ' + QByteArray::number(qRound(r.x() * 100)) + ' ' +
                   QByteArray::number(qRound(r.y() * 100)) + ' ' +
                   QByteArray::number(qRound(r.width() * 100)) + ' ' +
                   QByteArray::number(qRound(r.height() * 100)) + ' ' +
                   QByteArray::number(item.font().pointSizeF()) +
                   (item.font().bold() ? "b " : " ") + QByteArray::number(int(item.alignment())) +
                   " [" + QString(item.text).replace(u'\n', u'|').toUtf8() + "]\n";
        }
    }
    return out;
}

const auto march = fixture::march<executed_services::Params>;

} // namespace

class TestMov : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void goldenText_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<bool>("somenteResumo");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        // Order 10 with the fallback (two executors on a 102-blank continuation), order 11
        // without executor; every summary.
        QTest::newRow("por O/S") << int(executed_services::SortOrder::WorkOrder) << false << false
                                 << 56 << "mov_os.txt";
        // Order 10 in two blocks, counted twice in "TOTAL DE O/S"; company 002 interleaved.
        QTest::newRow("por data, consolidated")
            << int(executed_services::SortOrder::Date) << true << false << 56 << "mov_data.txt";
        QTest::newRow("somente resumo")
            << int(executed_services::SortOrder::Vehicle) << true << true << 56 << "mov_resumo.txt";
        // Six lines a page: the break comes once per service row (the fallback's two lines stay
        // together) and before summary lines; summaries start pages without a form feed.
        QTest::newRow("paging") << int(executed_services::SortOrder::WorkOrder) << false << false
                                << 6 << "mov_paginas.txt";
    }
    void goldenText() {
        QFETCH(int, ordem);
        QFETCH(bool, consolidar);
        QFETCH(bool, somenteResumo);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        generic::linhas_por_pagina = linhas;
        executed_services::Params p = march();
        p.tipo = executed_services::SortOrder(ordem);
        p.consolidar = consolidar;
        p.resumo = somenteResumo;
        const QString path = dir_.filePath(golden);
        executed_services::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // Bounds and type boxes: the query's pre-filters of the order and the row tests after it.
    void filters_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("none") << int(executed_services::SortOrder::WorkOrder) << ""
                              << ""
                              << "" << QStringList{"10/001", "10/003", "10/002", "11/003"};
        QTest::newRow("vehicle, by vehicle") << int(executed_services::SortOrder::Vehicle) << "car"
                                             << "200"
                                             << "" << QStringList{"11/003"};
        QTest::newRow("vehicle upper bound, by vehicle")
            << int(executed_services::SortOrder::Vehicle) << "car"
            << ""
            << "100" << QStringList{"10/001", "10/003", "10/002"};
        QTest::newRow("driver upper bound")
            << int(executed_services::SortOrder::Date) << "mot"
            << ""
            << "000100" << QStringList{"10/001", "10/003", "10/002"};
        QTest::newRow("sector") << int(executed_services::SortOrder::WorkOrder) << "set"
                                << "02"
                                << "02" << QStringList{"10/003", "11/003"};
        QTest::newRow("group") << int(executed_services::SortOrder::Line) << "gru"
                               << "03"
                               << "" << QStringList{"10/002"};
        QTest::newRow("service") << int(executed_services::SortOrder::Driver) << "ser"
                                 << "002"
                                 << "002" << QStringList{"10/002"};
        QTest::newRow("no tasks") << int(executed_services::SortOrder::WorkOrder) << "t3"
                                  << ""
                                  << "" << QStringList{"10/001", "10/002"};
        QTest::newRow("no normal") << int(executed_services::SortOrder::WorkOrder) << "t1"
                                   << ""
                                   << "" << QStringList{"10/003", "10/002", "11/003"};
    }
    void filters() {
        QFETCH(int, ordem);
        QFETCH(QString, field);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QStringList, rows);
        TestDb t;
        garage(t.db());
        executed_services::Params p = march();
        p.tipo = executed_services::SortOrder(ordem);
        const std::map<QString, std::pair<QString*, QString*>> bounds = {
            {"car", {&p.car1, &p.car2}},
            {"mot", {&p.mot1, &p.mot2}},
            {"set", {&p.set1, &p.set2}},
            {"gru", {&p.gru1, &p.gru2}},
            {"ser", {&p.ser1, &p.ser2}}};
        if (const auto it = bounds.find(field); it != bounds.end()) {
            *it->second.first = lower;
            *it->second.second = upper;
        }
        p.t1 = field != "t1";
        p.t3 = field != "t3";
        QStringList got;
        executed_services::forEachSelected(t.db(), p,
                                           [&](const executed_services::ExecutedLine& l) {
                                               if (executed_services::passesRowTests(l, p))
                                                   got << QString::number(l.M_OSE) + u'/' + l.E_SER;
                                           });
        QCOMPARE(got, rows);
    }

    // "Por Data": order 10 prints in two blocks (a rule above each), its material counted once
    // and its km once; the order without material adds no km; executors of the order listed
    // once each for the service without its own.
    void layoutPorData() {
        TestDb t;
        garage(t.db());
        executed_services::Params p = march();
        p.tipo = executed_services::SortOrder::Date;
        const rpt::PageModel m = layOut({executed_services::layout(t.db(), p)});
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.texts(1, "subtitulo"),
                 QStringList{"Serviços Executados no Período de 01/03/2025 a 31/03/2025"});
        QCOMPARE(m.texts(1, "M_OSE"), (QStringList{"10", "10", "11", "10"}));
        QCOMPARE(m.texts(1, "E_SER"), (QStringList{"001", "003", "003", "002"}));
        QCOMPARE(m.texts(1, "status"), (QStringList{"Troc", "Troc", "Troc", "Ver"}));
        QCOMPARE(m.texts(1, "tipo"), (QStringList{"Lar", "Lar", "Rev", "Lar"}));
        QCOMPARE(m.texts(1, "regra").size(), 3);
        QCOMPARE(m.texts(1, "exe1"), (QStringList{"000010", "000020", " ", "000010\n000020"}));
        QCOMPARE(m.texts(1, "exe2"),
                 (QStringList{"JOAO DA SILVA PEREIRA SANTOS", "MARIA SOUZA", " ",
                              "JOAO DA SILVA PEREIRA SANTOS\nMARIA SOUZA"}));
        QVERIFY(m.texts(1, "cm").isEmpty());
        QCOMPARE(m.texts(1, "tot"), QStringList{"TOTAL DE SERVIÇOS EXECUTADOS: 4"});
        QCOMPARE(m.texts(1, "tot1"), QStringList{"130.50"});
        QCOMPARE(m.texts(1, "tot2"), QStringList{"1,000.5"});
        QCOMPARE(m.texts(1, "tot3"), QStringList{"0.13"});
    }

    // The action filter keeps tasks only ("V") or everything else ("T"); executors without an
    // employee row are left out; an empty selection still prints the header and zero totals.
    void layoutActions_data() {
        QTest::addColumn<int>("acao");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("verificacao")
            << int(executed_services::Action::Check) << false << QStringList{"003", "003"}
            << QStringList{"TOTAL DE SERVIÇOS EXECUTADOS: 2", "130.50", "250.3", "0.52"};
        QTest::newRow("troca, consolidated")
            << int(executed_services::Action::Exchange) << true << QStringList{"001", "002", "001"}
            << QStringList{"TOTAL DE SERVIÇOS EXECUTADOS: 3", "130.50", "1,000.5", "0.13"};
    }
    void layoutActions() {
        QFETCH(int, acao);
        QFETCH(bool, consolidar);
        QFETCH(QStringList, services);
        QFETCH(QStringList, totals);
        TestDb t;
        garage(t.db());
        executed_services::Params p = march();
        p.acao = executed_services::Action(acao);
        p.consolidar = consolidar;
        const rpt::PageModel m = layOut({executed_services::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "E_SER"), services);
        QCOMPARE(m.texts(1, "tot") + m.texts(1, "tot1") + m.texts(1, "tot2") + m.texts(1, "tot3"),
                 totals);
        if (consolidar)
            QCOMPARE(m.texts(1, "exe2").last(), QStringLiteral("PEDRO ALVES"));
    }

    // The whole layout, item by item, over pages of bands of one to three executor lines and
    // rows with empty or odd fields, in each order the rows may come in.
    void layoutPages_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<int>("acao");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("por data, consolidated")
            << int(executed_services::SortOrder::Date) << int(executed_services::Action::All)
            << true << "mov_grafico_data.txt";
        QTest::newRow("por O/S") << int(executed_services::SortOrder::WorkOrder)
                                 << int(executed_services::Action::All) << false
                                 << "mov_grafico_os.txt";
        QTest::newRow("por veiculo, troca")
            << int(executed_services::SortOrder::Vehicle)
            << int(executed_services::Action::Exchange) << true << "mov_grafico_troca.txt";
    }
    void layoutPages() {
        QFETCH(int, ordem);
        QFETCH(int, acao);
        QFETCH(bool, consolidar);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        manyOrders(t.db());
        executed_services::Params p = march();
        p.tipo = executed_services::SortOrder(ordem);
        p.acao = executed_services::Action(acao);
        p.consolidar = consolidar;
        const rpt::PageModel m = layOut({executed_services::layout(t.db(), p)});
        QVERIFY(m.pageCount() > 1);
        const QString path = dir_.filePath(golden);
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(printedItems(m));
        f.close();
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    void layoutEmpty() {
        TestDb t;
        garage(t.db());
        executed_services::Params p = march();
        p.dat1 = p.dat2 = QDate(2024, 1, 1);
        const rpt::PageModel m = layOut({executed_services::layout(t.db(), p)});
        QCOMPARE(m.pageCount(), 1);
        QVERIFY(m.texts(1, "E_SER").isEmpty());
        QCOMPARE(m.texts(1, "tot") + m.texts(1, "tot1") + m.texts(1, "tot2") + m.texts(1, "tot3"),
                 (QStringList{"TOTAL DE SERVIÇOS EXECUTADOS: 0", "0.00", "0.0", " "}));
    }

    // The form: both buttons enabled from the start, the vehicle bound padded on exit, the text
    // path writes spool 014 and shows it, the graphic path lays the layout out.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_mov f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(vis->isEnabled());
        QVERIFY(f.findChild<QPushButton*>("Imprimir")->isEnabled());
        auto* car1 = f.findChild<QLineEdit*>("car1");
        car1->setText(" 100");
        QMetaObject::invokeMethod(car1, "editingFinished");
        QCOMPARE(car1->text(), QStringLiteral("100     "));
        car1->clear();
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        dat1->setText("01/03/2025");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat2->setText("31/03/2025");
        f.findChild<QCheckBox*>("impressao")->setChecked(false);
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(14, QStringLiteral("JOSE")));
        QVERIFY(!generic::impressao_condensada);
        QVERIFY(fixture::readFile(f.lastSpoolPath()).contains("TOTAL DE O/S 2"));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});

        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(0);
        f.findChild<QComboBox*>("acao")->setCurrentIndex(int(executed_services::Action::Check));
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastPageModel().texts(1, "E_SER"), (QStringList{"003", "003"}));
    }
};

DARVO_TEST(TestMov)

} // namespace test_mov

#include "test_mov.moc"
