// Analytic service-request report: the side-by-side rows of a request (defects one line below the
// request, services with their own executor, materials rounded to whole units), the session's
// scratch rows (filters, running line number, two sessions, a failing insert), text report 190 and
// the landscape layout with its omissions, subtotals and total.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "printing/text_report.h"
#include "reports/maintenance/request_analysis/dvo_pane2.h"
#include "reports/maintenance/request_analysis/request_history.h"
#include "request_fixture.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace test_pane2 {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// Takes the number as text, so no double takes part in building it. The outcome of the parse is
// not looked at, so a mistyped literal would surface only as a wrong quantity or value in some
// expected row.
Fixed fx(const char* text) {
    Fixed f;
    Fixed::parse(QString::fromLatin1(text), &f);
    return f;
}

// A line as "tip|set|des|ser|ini|exe|mat|qtd|vlr" (request fields always those of the request).
QString brief(const request_history::BreakdownLine& l) {
    // The quantity is written without decimals and the value with two, so an expected row shows a
    // unit count next to an amount: "3|26.00". The date and the request number are not part of the
    // text; sideBySide() compares them on their own.
    return QStringList{
        QString::number(l.tip), l.set, l.des, l.ser, l.ini, l.exe, l.mat, l.qtd.toString(0),
        l.vlr.toString(2)}
        .join(u'|');
}

using fixture::Defeito;
using fixture::pedido;

// The description is built from the code. The executor lives in a table of its own, tied to the
// service by request and service code, not by position.
void servico(db::Database& db, qint64 ose, const char* ser, const char* tol, const char* exe) {
    db::execute(db,
                "INSERT INTO MANSEXEC (E_OSE, E_SER, E_DES, E_TOL, E_ZKM) VALUES (?, ?, ?, ?, "
                "'N')",
                {ose, ser, QStringLiteral("SERVICO ") + QString::fromLatin1(ser), tol});
    // A null executor writes no MANEXECU row at all, which is how a service nobody has been
    // assigned to is set up; request 1's service 003 is one.
    if (exe)
        db::execute(db, "INSERT INTO MANEXECU (X_OSE, X_SER, X_EXE) VALUES (?, ?, ?)",
                    {ose, ser, exe});
}

void material(db::Database& db, qint64 ose, const char* car, const char* mat, const char* qtd,
              const char* val) {
    // The request number goes in as text and the vehicle padded to eight, the same padding
    // pedido() gives M_CAR in MANMOVIM. The two must agree, because a movement counts for a
    // request only when its vehicle matches as well.
    db::execute(db,
                "INSERT INTO ESTMOVIM (M_EMP, M_MAT, M_QTD, M_VAL, M_OSE, M_CAR) VALUES ('001', "
                "?, ?, ?, ?, ?)",
                {mat, fx(qtd).toVariant(), fx(val).toVariant(), QString::number(ose),
                 QString::fromLatin1(car).leftJustified(8)});
}

// Request 1 (vehicle 100): two defects, three services, one material. Request 2 (vehicle 200):
// one defect, a revision task and a verification, two materials. Request 3 (company 002),
// request 4 in April.
void garage(db::Database& db) {
    // The second value matters to the layout test: with omitir set, the T service 050 and the R
    // service 051 disappear, while the N ones stay.
    for (const auto& [cod, tip, de] :
         {std::tuple{"001", "N", "TROCA DE OLEO"}, std::tuple{"002", "N", "FREIOS"},
          std::tuple{"003", "N", "FAROIS"}, std::tuple{"050", "T", "LUBRIFICACAO"},
          std::tuple{"051", "R", "REVISAO 10000 KM"}})
        db::execute(db, "INSERT INTO MANSERVI (S_COD, S_TIP, S_DE1) VALUES (?, ?, ?)",
                    {cod, tip, de});
    // The first two characters of the code form the group when ordering by material: 0101 stands
    // alone, 0202 and 0203 share a group and so a subtotal.
    for (const auto& [co, de] : {std::pair{"0101", "OLEO LUBRIFICANTE"},
                                 std::pair{"0202", "LAMPADA H4"}, std::pair{"0203", "FUSIVEL"}})
        db::execute(db, "INSERT INTO ESTMATER (M_CO, M_DE) VALUES (?, ?)", {co, de});
    // The two defects differ in type, sector and nature, so a mix-up between rows shows. Only the
    // second is in sector 02, which the sector filter in rows() relies on.
    pedido(db, "001", 1, "100", "000010", QDate(2025, 3, 3), {},
           {{0, "01", "01", "P"}, {1, "02", "01", "I"}});
    servico(db, 1, "001", "T", "000501");
    servico(db, 1, "002", "T", "000502");
    servico(db, 1, "003", "V", nullptr);
    // 2.6 units at 10 make 26.00, although the report shows 3 units: the value comes from the
    // unrounded quantity. Multiplying after rounding would give 30.00.
    material(db, 1, "100", "0101", "2.6", "10");
    // Type 3 on the single defect also shows on the line above it, so the expected rows can tell a
    // copied type from a default 0.
    pedido(db, "001", 2, "200", "000020", QDate(2025, 3, 5), {}, {{3, "01", "02", "F"}});
    servico(db, 2, "050", "T", "000501");
    servico(db, 2, "051", "V", "000503");
    material(db, 2, "200", "0202", "1", "12.5");
    material(db, 2, "200", "0203", "4", "0.75");
    material(db, 2, "999", "0203", "9", "1"); // another vehicle: not this request's
    // Reached only by a consolidated run, since the test session otherwise reports on company 001.
    pedido(db, "002", 3, "300", "000030", QDate(2025, 3, 6), {}, {{2, "01", "01", "P"}});
    // Outside march(), yet inside a run without dates, where its one defect adds two rows.
    pedido(db, "001", 4, "100", "000010", QDate(2025, 4, 1), {}, {{0, "01", "01", "P"}});
}

// Filters not set here keep the defaults of Params, and the tests narrow the result from there.
// The scratch key is what separates one session's rows from another's in MANTEMP_SOLIC.
request_history::Params march(const char* scratchKey = "S1") {
    request_history::Params p;
    p.session = fixture::reportSession();
    p.dat1 = QDate(2025, 3, 1);
    p.dat2 = QDate(2025, 3, 31);
    p.scratchKey = QString::fromLatin1(scratchKey);
    return p;
}

// The session's rows as "seq|ose|tip|set|ser|exe|mat|qtd|vlr".
QStringList stored(db::Database& db, const QString& scratchKey) {
    db::Query q(db);
    // Sorted by the stored line number, which is also the first field of the text, so a gap, a
    // repeat or a restart in the numbering shows up in the comparison.
    q.exec(QStringLiteral("SELECT TS_SEQ, TS_SS_OSE, TS_SS_TIP, TS_SS_SET, TS_SE_SER, TS_SE_EXE, "
                          "TS_MA_MAT, TS_MA_QTD, TS_MA_VLR FROM MANTEMP_SOLIC WHERE "
                          "TS_SESSAO = ? ORDER BY TS_SEQ"),
           {scratchKey});
    QStringList out;
    while (q.next()) {
        // Codes are trimmed because the columns may come back padded, and the expected rows are
        // written without blanks.
        out << QStringList{q.text(0),
                           q.text(1).trimmed(),
                           QString::number(q.integer(2)),
                           q.text(3).trimmed(),
                           q.text(4).trimmed(),
                           q.text(5).trimmed(),
                           q.text(6).trimmed(),
                           q.fixed(7).toString(0),
                           q.fixed(8, 2).toString(2)}
                   .join(u'|');
    }
    return out;
}

// Latin-1 maps one byte to one character, so positions in a line are print columns. A file that
// ends in CR LF yields an empty last element, which form() counts.
QStringList textLines(const QString& path) {
    return QString::fromLatin1(fixture::readFile(path)).split(QStringLiteral("\r\n"));
}

} // namespace

// Most tests build their own TestDb, fill it with garage(), write the scratch rows with gerar()
// and only then look at the table, the text file or the page model. sideBySide() needs no
// database: it feeds the row-building function directly. What the tests share is the temporary
// folder and the global print settings, which init() and cleanup() handle around each data row.
class TestPane2 : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    void init() { fixture::reportSettings(dir_.path()); }
    // Qt Test calls this after every data row, failed ones included, so a landscape orientation
    // left by an interrupted print does not leak into the next test.
    void cleanup() {
        Clock::setFixed({});
        generic::orientacao_impressao = QStringLiteral("R");
    }

    // Expected lines are in the format of brief(). Defects start on the second line, so a request
    // takes the largest of defects + 1, services and materials: 2 defects, 3 services and 1
    // material give 3 lines. The line above the defects already carries the first defect's type.
    // An executor count of -1 selects the hand-made list in sideBySide().
    void sideBySide_data() {
        QTest::addColumn<int>("defects");
        QTest::addColumn<int>("services");
        QTest::addColumn<int>("executors");
        QTest::addColumn<int>("materials");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("two defects, three services, one material")
            << 2 << 3 << 3 << 1
            << QStringList{"0|||S01|Troca|E1|M1|3|26.00", "0|S1|D1|S02|Troca|E2||0|0.00",
                           "1|S2|D2|S03|Verif|E3||0|0.00"};
        QTest::newRow("one defect and nothing else")
            << 1 << 0 << 0 << 0 << QStringList{"0|||||||0|0.00", "0|S1|D1|||||0|0.00"};
        // Executors of services 1 and 3 only, and one of a service the order does not hold.
        QTest::newRow("executors of their own service only")
            << 1 << 3 << -1 << 0
            << QStringList{"0|||S01|Troca|E1||0|0.00", "0|S1|D1|S02|Troca|||0|0.00",
                           "0|||S03|Verif|E3||0|0.00"};
        // Past the defects the request stays, with the last defect's type and no defect.
        QTest::newRow("more materials than defect lines")
            << 1 << 0 << 0 << 4
            << QStringList{"0||||||M1|3|26.00", "0|S1|D1||||M2|1|1.25", "0||||||M3|0|0.40",
                           "0||||||M4|3|7.50"};
    }
    void sideBySide() {
        QFETCH(int, defects);
        QFETCH(int, services);
        QFETCH(int, executors);
        QFETCH(int, materials);
        QFETCH(QStringList, lines);
        // Every output line must repeat the date and number given here, also the lines past the
        // last defect.
        const request_history::Request r{QDate(2025, 3, 3), "100     ", "000010", "7"};
        QList<request_history::Defect> d;
        // Each description is padded to 50 characters before "CUT", so the tail lies beyond the 40
        // that a line may hold and must never reach the output.
        for (int i = 0; i < defects; ++i)
            d.append({i, QStringLiteral("S%1").arg(i + 1), "01",
                      QStringLiteral("D%1").arg(i + 1).leftJustified(50, u' ') + "CUT", "P"});
        QList<request_history::Service> s;
        // The third service has its type as " V", with a leading blank, and must still come out as
        // "Verif".
        for (int i = 0; i < services; ++i)
            s.append({QStringLiteral("S0%1").arg(i + 1), "SERVICO", i == 2 ? " V" : "T"});
        // The hand-made list is out of order, names service S03 twice and holds S09, which the
        // request lacks. The expected lines show matching by code: S03 gets E3, the first of its
        // two, S02 gets nobody and S09 is dropped.
        QList<request_history::Executor> x;
        if (executors < 0)
            x = {{"S03", "E3"}, {"S01", "E1"}, {"S09", "E9"}, {"S03", "E4"}};
        for (int i = 0; i < executors; ++i)
            x.append({QStringLiteral("S0%1").arg(i + 1), QStringLiteral("E%1").arg(i + 1)});
        // 2.6 x 10 rounds up to 3 units; 1.25, 0.4 round down and up; 2.5 rounds away from zero.
        const QList<request_history::Material> all = {{"M1", fx("2.6"), fx("10")},
                                                      {"M2", fx("1.25"), fx("1")},
                                                      {"M3", fx("0.4"), fx("1")},
                                                      {"M4", fx("2.5"), fx("3")}};
        // Rounding touches the quantity alone: M3 prints 0 units yet keeps its 0.40, and M4 prints
        // 3 units with 2.5 x 3 = 7.50.
        const QList<request_history::BreakdownLine> out =
            request_history::sideBySide(r, d, s, x, all.mid(0, materials));
        QStringList got;
        for (const request_history::BreakdownLine& l : out) {
            QCOMPARE(l.dat, r.dab);
            QCOMPARE(l.ose, r.ose);
            QVERIFY(l.des.size() <= 40);
            QString b = brief(l);
            // Descriptions are cut at 40: compare their first word only.
            b.replace(QRegularExpression(QStringLiteral("(D\\d) +")), QStringLiteral("\\1"));
            got << b;
        }
        QCOMPARE(got, lines);
    }

    // The requests of the period whose defects fall in the bounds, all of their defects listed;
    // the running line number goes on from request to request.
    void rows_data() {
        // A keyword, not a value: rows() turns it into the matching bounds, and an unknown or
        // empty one leaves the March parameters as they are.
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("rows");
        const QStringList first = {"0|1|0||001|000501|0101|3|26.00", "1|1|0|01|002|000502||0|0.00",
                                   "2|1|1|02|003|||0|0.00"};
        // The same two lines appear as 3 and 4 when request 1 comes before them; here the vehicle
        // filter leaves request 2 alone, so numbering starts at 0.
        const QStringList second = {"0|2|3||050|000501|0202|1|12.50",
                                    "1|2|3|01|051|000503|0203|4|3.00"};
        QTest::newRow("period") << ""
                                << first + QStringList{"3|2|3||050|000501|0202|1|12.50",
                                                       "4|2|3|01|051|000503|0203|4|3.00"};
        QTest::newRow("sector 02 picks request 1 whole") << "set" << first;
        QTest::newRow("vehicle 200") << "car" << second;
        QTest::newRow("driver up to 000010") << "mot" << first;
        // Company 002's request 3 has neither services nor materials, so it adds just the request
        // line and its defect line, numbered 5 and 6 after the others.
        QStringList consolidated = first;
        consolidated << "3|2|3||050|000501|0202|1|12.50"
                     << "4|2|3|01|051|000503|0203|4|3.00"
                     << "5|3|2|||||0|0.00"
                     << "6|3|2|01||||0|0.00";
        QTest::newRow("consolidated") << "consolidar" << consolidated;
    }
    void rows() {
        QFETCH(QString, filter);
        QFETCH(QStringList, rows);
        TestDb t;
        garage(t.db());
        request_history::Params p = march();
        // Sector and vehicle are closed on both sides, while the driver gets an upper bound only,
        // which checks that an empty lower bound does not restrict. Driver 000010 is included in
        // his own bound; 000020 of request 2 is not.
        if (filter == "set")
            p.set1 = p.set2 = "02";
        else if (filter == "car")
            p.car1 = p.car2 = "200     ";
        else if (filter == "mot")
            p.mot2 = "000010";
        else if (filter == "consolidar")
            p.consolidar = true;
        // The return value is the number of lines written, not of requests: two requests in March
        // make five lines.
        QCOMPARE(request_history::gerar(t.db(), p), int(rows.size()));
        QCOMPARE(stored(t.db(), p.scratchKey), rows);
        // Counts over the whole table without the session key, which works because this database
        // is new and has seen one run.
        QCOMPARE(db::scalar(t.db(), "SELECT COUNT(*) FROM MANTEMP_SOLIC WHERE TS_SS_USU = 'JOSE'")
                     .toInt(),
                 int(rows.size()));
    }

    // Without dates every request of the company; two sessions keep their own rows; a run that
    // cannot write a row leaves the session's earlier rows.
    void sessions() {
        TestDb t;
        garage(t.db());
        request_history::Params other = march("S2");
        // Unpadded here and padded to eight in rows(); both spellings must find the same vehicle.
        other.car1 = other.car2 = "200";
        QCOMPARE(request_history::gerar(t.db(), other), 2);
        request_history::Params all;
        all.session = fixture::reportSession();
        all.scratchKey = "S1";
        // Without dates April's request 4 joins in: 3 + 2 + 2 lines. Request 3 stays out, as it
        // belongs to another company.
        QCOMPARE(request_history::gerar(t.db(), all), 7);
        QCOMPARE(stored(t.db(), "S2").size(), 2);
        QCOMPARE(stored(t.db(), "S1").size(), 7);
        // A second run under the same key replaces the earlier seven lines instead of adding to
        // them, and leaves S2 alone.
        QCOMPARE(request_history::gerar(t.db(), march("S1")), 5);
        QCOMPARE(stored(t.db(), "S1").size(), 5);
        QCOMPARE(stored(t.db(), "S2").size(), 2);

        // A request without its opening date cannot be stored: the run stops, nothing changed.
        pedido(t.db(), "001", 9, "100", "000010", {}, {}, {{0, "01", "01", "P"}});
        ScriptedDialogs d;
        QVERIFY_THROWS_EXCEPTION(std::exception, request_history::gerar(t.db(), all));
        // The five lines of the March run must still be there. Zero would mean the old rows were
        // deleted before the failure, another count that part of the new ones stayed.
        QCOMPARE(stored(t.db(), "S1").size(), 5);
    }

    void golden_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<bool>("valor");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        QTest::newRow("por veiculo, valor")
            << int(request_history::SortOrder::Vehicle) << true << 56 << "pane2_veiculo.txt";
        QTest::newRow("por material, quantidade")
            << int(request_history::SortOrder::Material) << false << 56 << "pane2_material.txt";
        // Separators count towards the page: 7 + 3 rows + separator + 1 row fill page 1.
        QTest::newRow("paging") << int(request_history::SortOrder::Date) << true << 11
                                << "pane2_paginas.txt";
    }
    void golden() {
        QFETCH(int, ordem);
        QFETCH(bool, valor);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // The page length is a global, not a member of Params, so it has to be set before
        // writeText() runs.
        generic::linhas_por_pagina = linhas;
        request_history::Params p = march();
        p.consolidar = true;
        p.ordem = request_history::SortOrder(ordem);
        p.valor = valor;
        // Must come before writeText(), which is given no rows of its own and finds them through
        // the scratch key in p.
        request_history::gerar(t.db(), p);
        const QString path = dir_.filePath(golden);
        request_history::writeText(t.db(), p, path);
        // Checked ahead of the golden comparison so that an overlong line is reported with its own
        // text.
        for (const QString& l : textLines(path))
            QVERIFY2(l.size() <= 173, qPrintable(l));
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    void layout_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<bool>("omitir");
        QTest::addColumn<bool>("subtotal");
        QTest::addColumn<QStringList>("oses");
        QTest::addColumn<QStringList>("services");
        QTest::addColumn<QStringList>("quantities");
        QTest::addColumn<QStringList>("subtotals");
        QTest::addColumn<QString>("total");
        // The number of printed rows. By vehicle it is 4 for request 1, whose extra service 051
        // needs a fourth line, plus 2 for request 2. With revisions omitted that fourth line goes,
        // but request 2 keeps both of its lines because they hold materials, which leaves 5.
        QTest::addColumn<int>("rows");
        // Subtotals per vehicle, the empty group's left out.
        QTest::newRow("por veiculo")
            << int(request_history::SortOrder::Vehicle) << false << true << QStringList{"1", "2"}
            << QStringList{"001", "002", "003", "051", "050", "051"}
            << QStringList{"26.00", "12.50", "3.00"} << QStringList{"26.00", "15.50"} << "41.50"
            << 6;
        // The revision task and the revisions hidden; the row left with neither service nor
        // material is not printed.
        QTest::newRow("omitting revisions")
            << int(request_history::SortOrder::Vehicle) << true << false << QStringList{"1", "2"}
            << QStringList{"001", "002", "003"} << QStringList{"26.00", "12.50", "3.00"}
            << QStringList{} << "41.50" << 5;
        // Only rows with material, each showing its request; groups by the item's first two.
        QTest::newRow("por material")
            << int(request_history::SortOrder::Material) << false << true
            << QStringList{"1", "2", "2"} << QStringList{"001", "050", "051"}
            << QStringList{"26.00", "12.50", "3.00"} << QStringList{"26.00", "15.50"} << "41.50"
            << 3;
    }
    void layout() {
        QFETCH(int, ordem);
        QFETCH(bool, omitir);
        QFETCH(bool, subtotal);
        QFETCH(QStringList, oses);
        QFETCH(QStringList, services);
        QFETCH(QStringList, quantities);
        QFETCH(QStringList, subtotals);
        QFETCH(QString, total);
        QFETCH(int, rows);
        TestDb t;
        garage(t.db());
        servico(t.db(), 1, "051", "V", nullptr); // a revision on a row of its own
        request_history::Params p = march();
        p.ordem = request_history::SortOrder(ordem);
        p.omitir = omitir;
        p.subtotal = subtotal;
        request_history::gerar(t.db(), p);
        const rpt::PageModel m = layOut({request_history::layout(t.db(), p)});
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.pages.first().orientation, QPageLayout::Landscape);
        // In vehicle order a request's number is printed once, on its first line. In material
        // order it is repeated on each line, since lines of one request may end up apart.
        QCOMPARE(m.texts(1, "TS_SS_OSE"), oses);
        QCOMPARE(m.texts(1, "TS_SE_SER"), services);
        QCOMPARE(m.texts(1, "cp10"), quantities);
        QCOMPARE(m.texts(1, "sub1"), subtotals);
        // The total is 26.00 + 12.50 + 3.00 = 41.50 in every case, so neither the omission nor the
        // change of order may lose a material.
        QCOMPARE(m.texts(1, "sub2"), QStringList{total});
        // The item description is printed as a blank on rows without an item, so counting these
        // texts counts the rows.
        QCOMPARE(m.texts(1, "des_mat").size(), rows);
    }

    // Request 1 in quantities: its first row shows the request, the later ones their defects;
    // the item's description, blank without item.
    void layoutRows() {
        TestDb t;
        garage(t.db());
        request_history::Params p = march();
        // Vehicle 100 also has request 4, but that one is in April, so the March bounds leave
        // request 1 alone.
        p.car1 = p.car2 = "100";
        p.valor = false;
        request_history::gerar(t.db(), p);
        const rpt::PageModel m = layOut({request_history::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "tipo"), QStringList{"LAR"});
        // Two sectors for three rows: the request's own row prints none, and the defects follow on
        // the second and third.
        QCOMPARE(m.texts(1, "TS_SS_SET"), (QStringList{"01", "02"}));
        QCOMPARE(m.texts(1, "natureza"), (QStringList{"PRO", "IMP"}));
        QCOMPARE(m.texts(1, "TS_SE_INI"), (QStringList{"Troca", "Troca", "Verif"}));
        QCOMPARE(m.texts(1, "des_mat"), (QStringList{"OLEO LUBRIFICANTE", " ", " "}));
        // With valor off, the column and the total take the rounded quantity, 2.6 shown as 3,
        // without decimals.
        QCOMPARE(m.texts(1, "cp10"), QStringList{"3"});
        QCOMPARE(m.texts(1, "sub2"), QStringList{"3"});
        QCOMPARE(m.texts(1, "topo").size(), 1);
    }

    // Dates are optional; the text report is written landscape and shown in the viewer, and the
    // orientation goes back to portrait.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_pane2 f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(vis->isEnabled());
        QVERIFY(f.findChild<QRadioButton*>("ordem1")->isChecked());
        QCOMPARE(f.findChild<QComboBox*>("apresentar")->currentText(), QStringLiteral("Valor"));
        QVERIFY(f.findChild<QCheckBox*>("apsub")->isChecked());
        // Only the lower bound is typed and the dates stay empty. Request 2 is still the sole
        // match, because vehicle 300 belongs to company 002.
        f.findChild<QLineEdit*>("car1")->setText("200");
        f.findChild<QComboBox*>("apresentar")->setCurrentIndex(0);
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QString orientation;
        // Reads the global while the viewer is open, the one moment the temporary orientation can
        // be seen from here, and then closes the viewer.
        d.onModal = [&](QDialog*) {
            orientation = generic::orientacao_impressao;
            return int(QDialog::Rejected);
        };
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});
        QCOMPARE(orientation, QStringLiteral("P"));
        QCOMPARE(generic::orientacao_impressao, QStringLiteral("R"));
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(190, QStringLiteral("JOSE")));
        const QStringList lines = textLines(f.lastSpoolPath());
        // The quantity heading confirms that index 0 of the presentation box means quantities, not
        // the default values.
        QVERIFY(lines.at(7).endsWith("QTD"));
        QCOMPARE(lines.at(9).mid(13, 3), QStringLiteral("200"));
        // Indexes 0 to 8 are the header, 9 and 10 the rows of request 2, 11 the form feed, and 12
        // the empty piece after the last CR LF.
        QCOMPARE(lines.size(), 13); // header, two rows, the closing form feed and the last CR LF

        // The graphic output runs over the same rows.
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(0);
        QTest::mouseClick(vis, Qt::LeftButton);
        // One text for two rows: the vehicle, too, is printed on the request's first line only.
        QCOMPARE(f.lastPageModel().texts(1, "TS_SS_CAR"), QStringList{"200"});
    }
};

// The class carries Q_OBJECT inside a .cpp, so the moc file has to be included below, after the
// class is fully defined.
DARVO_TEST(TestPane2)

} // namespace test_pane2

#include "test_pane2.moc"
