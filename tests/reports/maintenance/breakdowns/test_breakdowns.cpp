// Breakdown reports: the occurrence listing (text 591 with and without the closing description,
// the graphic listing joined with the breakdown types of company 001) and the summary per
// breakdown type (text 020 and the graphic summary with its group subtotals, the two agreeing).

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "printing/text_report.h"
#include "reports/maintenance/breakdowns/breakdown_list.h"
#include "reports/maintenance/breakdowns/breakdown_summary.h"
#include "reports/maintenance/breakdowns/dvo_ocor.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_breakdowns {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// One occurrence with usual values, so that each call names only what matters to it. num and dat
// have no usable default and must always be given. Designated initializers have to follow the
// order of declaration, which is why mt2 comes after tip in the calls.
struct BreakdownRecord {
    const char* emp = "001";
    const char* num;
    QDate dat;
    int tur = 1;
    const char* vei = "100";
    const char* mot = "000010";
    const char* mt1 = "101";
    const char* eve = "P";
    int tip = 0;
    const char* mt2 = "";
    const char* des = "TROCADA A CORREIA";
};

// Inserts one occurrence. The times, the mechanic and the place are the same in every row. The
// vehicle code is padded to eight characters, the width in which the filters and the form pass it.
void ocorrencia(db::Database& db, const BreakdownRecord& o) {
    db::execute(db,
                "INSERT INTO MANOCORR (B_EMP, B_NUM, B_DAT, B_TUR, B_VEI, B_ENT, B_MOT, B_MEC, "
                "B_LOC, B_MT1, B_MT2, B_EVE, B_TIP, B_LIB, B_DES) VALUES (?, ?, ?, ?, ?, '10:15', "
                "?, '000500', 'RUA DAS FLORES, 1500', ?, ?, ?, ?, '11:40', ?)",
                {o.emp, o.num, o.dat, o.tur, QString::fromLatin1(o.vei).leftJustified(8), o.mot,
                 o.mt1, o.mt2, o.eve, o.tip, o.des});
}

// Types of company 001: group 1 with its title, group 2 without one, group 3 with its title;
// 901 belongs to company 002 only.
void garage(db::Database& db) {
    for (const auto& [em, co, de] :
         {std::tuple{"001", "100", "MOTOR"}, std::tuple{"001", "101", "SUPERAQUECIMENTO DO MOTOR"},
          std::tuple{"001", "102", "FALTA DE FORCA"}, std::tuple{"001", "201", "PNEU FURADO"},
          std::tuple{"001", "300", "ELETRICA"}, std::tuple{"001", "301", "BATERIA"},
          std::tuple{"002", "901", "OUTRA EMPRESA"}})
        db::execute(db, "INSERT INTO MANPANE (P_EM, P_CO, P_DE) VALUES (?, ?, ?)", {em, co, de});
    // Event P with type 0 on breakdown 101. Together with the next two rows, this is what the
    // one-company summary counts.
    ocorrencia(db, {.num = "000001", .dat = QDate(2025, 3, 3)});
    ocorrencia(db, {.num = "000002",
                    .dat = QDate(2025, 3, 3),
                    .tur = 2,
                    .vei = "200",
                    .mot = "000020",
                    .mt1 = "101",
                    .eve = "I",
                    .tip = 1});
    // Has a second breakdown type, 101, besides its own 201. The summary must count the row under
    // 201 only.
    ocorrencia(db, {.num = "000003",
                    .dat = QDate(2025, 3, 4),
                    .vei = "200",
                    .mt1 = "201",
                    .eve = "S",
                    .tip = 3,
                    .mt2 = "101"});
    // Uses a code that company 001 does not define, so joining with the types of 001 loses the row
    // while the plain text listing keeps it.
    ocorrencia(db, {.num = "000004", .dat = QDate(2025, 3, 5), .mt1 = "901", .tip = 2});
    // Type 5 lies outside the four types the summary has columns for, so breakdown 301 shows up
    // there without any count.
    ocorrencia(db, {.num = "000005", .dat = QDate(2025, 3, 6), .mt1 = "301", .tip = 5});
    // The only occurrence of company 002, and earlier than all the others. Consolidated, it adds
    // one to event P under type 2.
    ocorrencia(db, {.emp = "002",
                    .num = "000001",
                    .dat = QDate(2025, 3, 2),
                    .vei = "900",
                    .mot = "000090",
                    .mt1 = "102",
                    .tip = 2});
    // Falls in April, so it is seen only when the period has no upper bound.
    ocorrencia(db, {.num = "000006", .dat = QDate(2025, 4, 2), .mt1 = "101"});
}

// The report's lines after the six heading lines of the first page. Headings of later pages stay
// in, so callers should use it on listings that fit on one page.
QStringList body(const QString& path) {
    return QString::fromLatin1(fixture::readFile(path)).split(QStringLiteral("\r\n")).mid(6);
}

// Gives the summary's parameters for March, which leave out the April occurrence of garage().
const auto march = fixture::march<breakdown_summary::Params>;

} // namespace

class TestBreakdowns : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // Without filters; the code of company 002 prints 35 blanks for its description, the event
    // "S" reads "Sem Ocorrencia", type 5 has no tag. Detailed, three lines an occurrence, never
    // split across pages.
    void ocorGolden_data() {
        QTest::addColumn<bool>("detalhado");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        QTest::newRow("por data") << false << false << 56 << "ocor_data.txt";
        QTest::newRow("detalhado, consolidated, paging")
            << true << true << 8 << "ocor_detalhado.txt";
    }
    void ocorGolden() {
        QFETCH(bool, detalhado);
        QFETCH(bool, consolidar);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // The page length is a global that the writer reads, so it is set first. With 8 lines the
        // listing has to break into pages; with 56 it has room.
        generic::linhas_por_pagina = linhas;
        breakdown_list::Params p;
        p.session = fixture::reportSession();
        p.detalhado = detalhado;
        p.consolidar = consolidar;
        // Only the upper bound is given; the first date stays unset and leaves the start of the
        // period open.
        p.dat2 = QDate(2025, 3, 31);
        const QString path = dir_.filePath(golden);
        breakdown_list::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The filters, the same rows in both outputs but for the code without a type of company 001,
    // which only the text lists.
    void ocorFilters_data() {
        QTest::addColumn<int>("ordem");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QStringList>("text");
        QTest::addColumn<QStringList>("graphic");
        // No branch in the test matches the empty field name, so the parameters keep their
        // defaults and all six occurrences of company 001 must pass, April included.
        QTest::newRow("everything") << int(breakdown_list::SortOrder::Date) << ""
                                    << ""
                                    << "" << QStringList{"101", "101", "201", "901", "301", "101"}
                                    << QStringList{"101", "101", "201", "301", "101"};
        // Only the lower bound is filled; an empty upper one sets no limit. Vehicle 200 has two
        // occurrences, on 03/03 and 04/03.
        QTest::newRow("by vehicle, padded bound")
            << int(breakdown_list::SortOrder::Vehicle) << "car"
            << "200     "
            << "" << QStringList{"101", "201"} << QStringList{"101", "201"};
        // Both bounds are meant, and the upper one is inclusive: 301 is kept, while 101 and 901
        // fall outside.
        QTest::newRow("by breakdown type")
            << int(breakdown_list::SortOrder::Occurrence) << "oco"
            << "102"
            << "301" << QStringList{"201", "301"} << QStringList{"201", "301"};
        QTest::newRow("improcedente") << int(breakdown_list::SortOrder::Date) << "eve"
                                      << "I"
                                      << "" << QStringList{"101"} << QStringList{"101"};
        // The single occurrence of type 2 in company 001 carries code 901, so the graphic listing
        // comes out empty while the text has a line.
        QTest::newRow("socorro") << int(breakdown_list::SortOrder::Date) << "tip"
                                 << "2"
                                 << "" << QStringList{"901"} << QStringList{};
        // Both days belong to the period. The two occurrences have the same driver, so sorting by
        // driver leaves them in date order.
        QTest::newRow("period") << int(breakdown_list::SortOrder::Driver) << "dat"
                                << "2025-03-04"
                                << "2025-03-05" << QStringList{"201", "901"} << QStringList{"201"};
    }
    void ocorFilters() {
        QFETCH(int, ordem);
        QFETCH(QString, field);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QStringList, text);
        QFETCH(QStringList, graphic);
        TestDb t;
        garage(t.db());
        breakdown_list::Params p;
        p.session = fixture::reportSession();
        p.ordem = breakdown_list::SortOrder(ordem);
        if (field == "car") {
            p.car1 = lower;
            p.car2 = upper;
        } else if (field == "oco") {
            p.oco1 = lower;
            p.oco2 = upper;
        } else if (field == "eve") {
            p.evento = lower;
        } else if (field == "tip") {
            p.tipo = lower.toInt();
        } else if (field == "dat") {
            p.dat1 = QDate::fromString(lower, Qt::ISODate);
            p.dat2 = QDate::fromString(upper, Qt::ISODate);
        }
        const QString path = dir_.filePath("ocor.txt");
        breakdown_list::writeText(t.db(), p, path);
        QStringList got;
        // Only occurrence lines are longer than 60 characters, so blank and closing lines are
        // skipped. The breakdown code stands at columns 50 to 52, counted from zero.
        for (const QString& l : body(path))
            if (l.size() > 60)
                got << l.mid(50, 3);
        QCOMPARE(got, text);
        const rpt::PageModel m = layOut({breakdown_list::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "B_MT1"), graphic);
    }

    // The graphic listing: event and type texts, the closing description only when detailed,
    // the closing label.
    void ocorLayout() {
        TestDb t;
        garage(t.db());
        breakdown_list::Params p;
        p.session = fixture::reportSession();
        p.dat1 = QDate(2025, 3, 3);
        p.dat2 = QDate(2025, 3, 4);
        rpt::PageModel m = layOut({breakdown_list::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "evento"), (QStringList{"Procedente", "Improcedente", " "}));
        // Types 0, 1 and 3 of the three occurrences on 03/03 and 04/03.
        QCOMPARE(m.texts(1, "tipo"), (QStringList{"Largando", "Retorno", "Revisão"}));
        QCOMPARE(m.texts(1, "P_DE"), (QStringList{"SUPERAQUECIMENTO DO MOTOR",
                                                  "SUPERAQUECIMENTO DO MOTOR", "PNEU FURADO"}));
        QVERIFY(m.texts(1, "comp").isEmpty());
        QCOMPARE(m.texts(1, "fim"), QStringList{"Fim  de  Relatório"});
        p.detalhado = true;
        m = layOut({breakdown_list::layout(t.db(), p)});
        // One description per occurrence, where the same layout without the option had none at
        // all.
        QCOMPARE(m.texts(1, "comp").size(), 3);
        QCOMPARE(m.texts(1, "comp").first(), QStringLiteral("TROCADA A CORREIA"));
    }

    // The form: the filters are emptied at every activation, the choices stay; every filter is
    // optional.
    void ocorForm() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_ocor f(t.db());
        f.show();
        QVERIFY(!f.findChild<QComboBox*>("todas_as_empresas"));
        // Enabled before anything is typed, because no filter is required here, unlike in the
        // summary's form.
        QVERIFY(f.findChild<QPushButton*>("visualizar")->isEnabled());
        auto* car1 = f.findChild<QLineEdit*>("car1");
        car1->setText("123");
        // setText() does not emit editingFinished, so the signal is invoked by name to have the
        // code padded to eight characters.
        QMetaObject::invokeMethod(car1, "editingFinished");
        QCOMPARE(car1->text(), QStringLiteral("123     "));
        f.findChild<TDataEdit*>("dat1")->setText("04/03/2025");
        f.findChild<QRadioButton*>("ordem2")->setChecked(true);
        f.findChild<QRadioButton*>("p3")->setChecked(true);
        f.findChild<QCheckBox*>("detalhado")->setChecked(true);
        // Removes the vehicle bound again, so that the run below depends only on the date and the
        // choices.
        car1->clear();
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QTest::mouseClick(f.findChild<QPushButton*>("visualizar"), Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(591, QStringLiteral("JOSE")));
        // The first line is the occurrence of 04/03, breakdown 201; those of 03/03 fall before the
        // date typed above.
        QCOMPARE(body(f.lastSpoolPath()).first().mid(50, 3), QStringLiteral("201"));
        // The description follows the occurrence line directly, which shows that the detailed
        // option reached the report.
        QCOMPARE(body(f.lastSpoolPath()).at(1), QStringLiteral("TROCADA A CORREIA"));

        // sendEvent() delivers the event before it returns, so the event can live on the stack and
        // the fields can be checked right after.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        QVERIFY(ReportForm::isEmptyDate(f.findChild<TDataEdit*>("dat1")->text()));
        QVERIFY(f.findChild<QRadioButton*>("ordem2")->isChecked());
        QVERIFY(f.findChild<QRadioButton*>("p3")->isChecked());
        QVERIFY(f.findChild<QCheckBox*>("detalhado")->isChecked());
    }

    void resumoGolden_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        // Type 5 and the second breakdown type count nowhere; 901 of company 002 is no line.
        QTest::newRow("one company") << false << 56 << "resumo_pane.txt";
        // Three type lines a page; the blank and total lines follow without a page check.
        QTest::newRow("consolidated, paging") << true << 8 << "resumo_pane_paginas.txt";
    }
    void resumoGolden() {
        QFETCH(bool, consolidar);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // At 8 lines a page the type lines spread over several pages.
        generic::linhas_por_pagina = linhas;
        breakdown_summary::Params p = march();
        p.consolidar = consolidar;
        const QString path = dir_.filePath(golden);
        breakdown_summary::writeText(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The graphic summary: blanks for zeros, the group footers with their titles (the group
    // without one takes the previous title) and subtotals, the total agreeing with the text's.
    void resumoLayout_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("one company") << false << QStringList{"1", " ", " ", " ", "1", " ", " ", " ",
                                                             " ", " ", " ", "1", "1", "1", "1"};
        // The occurrence of company 002 fills P under type 2, and the sum for P rises from 1 to 2.
        QTest::newRow("consolidated") << true << QStringList{"1", " ", " ", " ", "1", " ", "1", " ",
                                                             " ", " ", " ", "1", "2", "1", "1"};
    }
    void resumoLayout() {
        QFETCH(bool, consolidar);
        QFETCH(QStringList, totals);
        TestDb t;
        garage(t.db());
        breakdown_summary::Params p = march();
        p.consolidar = consolidar;
        const rpt::PageModel m = layOut({breakdown_summary::layout(t.db(), p)});
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.pages.first().orientation, QPageLayout::Landscape);
        // Breakdown types are listed even without a count, as 102 is for one company. The codes
        // 100 and 300 are group titles and get no line, and 901 is not a type of company 001.
        QCOMPARE(m.texts(1, "cod2"), (QStringList{"101", "102", "201", "301"}));
        QCOMPARE(m.texts(1, "a1"), (QStringList{"1", " ", " ", " "}));
        // One footer per group. Group 2 has no title of its own, so the code and description of
        // group 1 are repeated for it.
        QCOMPARE(m.texts(1, "cod"), (QStringList{"100", "100", "300"}));
        QCOMPARE(m.texts(1, "des"), (QStringList{"MOTOR", "MOTOR", "ELETRICA"}));
        // The group subtotal of event P. Consolidated, group 1 has 101 from company 001 and 102
        // from company 002. Group 2 has only an S, and the P of group 3 is of type 5, which is not
        // counted.
        QCOMPARE(m.texts(1, "se1"), (QStringList{consolidar ? "2" : "1", " ", " "}));
        QStringList got;
        for (const char* c : {"a", "b", "c", "d", "e"})
            for (int i = 1; i <= 3; ++i)
                got << m.texts(1, QStringLiteral("t%1%2").arg(c).arg(i)).value(0);
        QCOMPARE(got, totals);
        QCOMPARE(m.texts(1, "tdes"), QStringList{"TOTAL NESTE PERÍODO"});

        // The text's total line holds the same counts.
        const QString path = dir_.filePath("resumo.txt");
        breakdown_summary::writeText(t.db(), p, path);
        const QStringList lines = body(path);
        // The total is the third element from the end; splitting also yields whatever stands after
        // the last line break, so that piece is included in the count.
        const QString total = lines.at(lines.size() - 3);
        QVERIFY(total.startsWith("    TOTAL NESTE PERIODO"));
        QStringList text;
        // The label takes the first 35 columns and the counts follow, separated by blanks. The
        // text prints 0 where the graphic leaves a blank, so zeros are turned into blanks before
        // comparing.
        for (const QString& n : total.mid(35).split(u' ', Qt::SkipEmptyParts))
            text << (n == "0" ? " " : n);
        QCOMPARE(text, totals);
    }

    // Dates emptied at every activation; the buttons wait for both.
    void resumoForm() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_resumo f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        // The summary needs a complete period, so nothing can be printed yet.
        QVERIFY(!vis->isEnabled());
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat1->setText("01/03/2025");
        // Setting the text does not leave the field; invoking "exited" by name lets the form take
        // note of the new date.
        QMetaObject::invokeMethod(dat1, "exited");
        dat2->setText("31/03/2025");
        QMetaObject::invokeMethod(dat2, "exited");
        QVERIFY(vis->isEnabled());
        f.findChild<QComboBox*>("tipo_imp")->setCurrentIndex(1);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(20, QStringLiteral("JOSE")));
        QVERIFY(fixture::readFile(f.lastSpoolPath())
                    .contains("RESUMO DAS OCORRENCIAS DE PANE ENTRE 01/03/2025 e 31/03/2025"));
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        QVERIFY(ReportForm::isEmptyDate(dat1->text()));
        QVERIFY(ReportForm::isEmptyDate(dat2->text()));
        // Emptying the dates must also disable the button again, otherwise a report could be
        // started without a period.
        QVERIFY(!vis->isEnabled());
    }
};

DARVO_TEST(TestBreakdowns)

} // namespace test_breakdowns

#include "test_breakdowns.moc"
