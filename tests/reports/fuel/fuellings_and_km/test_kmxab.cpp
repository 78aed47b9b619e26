// Fuellings and km: the report and the plain file with shift rows, the record filter, vehicles
// counted once per company, the ARLA percentage of the layout, and the form's choice of output.

#include "controls/dataedit.h"
#include "fuel_fixture.h"
#include "printing/text_printer.h"
#include "printing/text_report.h"
#include "reports/fuel/fuellings_and_km/dvo_kmxab.h"
#include "reports/fuel/fuellings_and_km/fuelling_records.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_kmxab {

using namespace reports;
using namespace reports::fuel;

namespace rpt = printing::report;

namespace {

// The form tests type this same period as text, so their output can be compared with that of
// base().
const QDate D1(2025, 3, 1);
const QDate D2(2025, 3, 31);

// Vehicle 100 in companies 001 and 002, 200 (sold) in 001; shift rows for 100 on the 3rd.
void garage(db::Database& db) {
    // One struct serves for all three vehicles: only the company changes between the first two
    // inserts, so both vehicles 100 share the average of 4.
    fixture::Carro c;
    c.cod = "100";
    c.med = 4;
    fixture::carro(db, c);
    c.emp = "002";
    fixture::carro(db, c);
    // Resets to the defaults; otherwise vehicle 200 would land in company 002.
    c = {};
    c.cod = "200";
    c.con = "V";
    c.med = 2;
    fixture::carro(db, c);
    auto a = [&](const QString& emp, const QDate& d, const QString& car, int seq, double km,
                 double diesel, const QString& hor, double arla = 0) {
        fixture::Abast x;
        x.emp = emp, x.dat = d, x.car = car, x.seq = seq, x.km = km, x.diesel = diesel;
        // The readings differ by exactly the km of the record: 100 km gives 10000 to 10100.
        x.hin = 10000, x.hfi = 10000 + km, x.hor = hor, x.arla = arla, x.rep = 0.5;
        x.cam = 1, x.hid = 2, x.fre = 3, x.dif = 4, x.agua = 5;
        fixture::abast(db, x);
    };
    // With 27.78 l this makes 3.5997 km per litre and the next one, with 27.7 l, 3.6101. They lie
    // on either side of 3.6, which is the average of 4 less 10%, and the filter test depends on
    // that.
    a("001", QDate(2025, 3, 3), "100", 1, 100, 27.78, "06:10", 10);
    a("001", QDate(2025, 3, 3), "100", 2, 100, 27.7, " : ");
    a("002", QDate(2025, 3, 3), "100", 1, 400, 72.22, "07:00");
    // Zero diesel makes this the one record that counts as not fuelled.
    a("001", QDate(2025, 3, 4), "200", 1, 50, 0, "08:00");
    // Each tuple gives the line before mot, while the insert binds mot first, following its column
    // list.
    for (const auto& [lin, mot, hin, hfi] :
         {std::tuple{"010", "123", "05:00", "11:30"}, std::tuple{"020", "456", "12:00", "18:00"}})
        db::execute(db,
                    "INSERT INTO RECTROCA (T_EMP, T_DAT, T_CAR, T_MOT, T_LIN, T_HIN, T_HFI) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {"001", QDate(2025, 3, 3), "100     ", mot, lin, hin, hfi});
}

// All conditions are admitted because vehicle 200 has condition "V" and would drop out under
// Active. Tests change only the switches they examine.
fuelling_records::Params base() {
    fuelling_records::Params p;
    p.session = fixture::reportSession();
    p.dat = D1;
    p.dat2 = D2;
    p.condicao = VehicleCondition::All;
    return p;
}

// Reduces a text report to one key per detail line, such as "100@03/03": the vehicle code from
// position 17 and the day and month from the start. A detail line is known by the slash at
// position 2; one with an L at position 11 is skipped. The length is tested first, so that at(2)
// stays within the line.
QStringList detailKeys(const QString& path) {
    QStringList out;
    for (const QString& l : printing::readTextReport(path))
        if (l.size() > 20 && l.at(2) == u'/' && l.mid(11, 1) != QStringLiteral("L"))
            out << l.mid(17, 8).trimmed() + u'@' + l.left(5);
    return out;
}

} // namespace

// Each test creates its own TestDb and fills it with garage(), so added records do not reach the
// others. The first three call fuelling_records directly; the last two drive the form.
class TestKmXab : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // Spool file 015: the report with shift lines, consolidated, and the plain file.
    void goldenText_data() {
        QTest::addColumn<bool>("arquivo");
        QTest::addColumn<bool>("guias");
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("golden");
        QTest::newRow("report with shifts") << false << true << false << "kmxab_guias.txt";
        QTest::newRow("consolidated report by vehicle")
            << false << false << true << "kmxab_consolidado.txt";
        QTest::newRow("file with shifts") << true << true << false << "kmxab_arquivo.txt";
    }
    void goldenText() {
        QFETCH(bool, arquivo);
        QFETCH(bool, guias);
        QFETCH(bool, consolidar);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        fuelling_records::Params p = base();
        p.guias = guias;
        p.consolidar = consolidar;
        // Only the consolidated row of the table is also listed by vehicle.
        p.byVehicle = consolidar;
        const QString path = dir_.filePath(golden);
        // Both writers get the same parameters and path, so a row differs only in the format it
        // checks.
        if (arquivo)
            fuelling_records::writeFile(t.db(), p, path);
        else
            fuelling_records::writeReport(t.db(), p, path);
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // The record filter in its order, on each record's own figures.
    void recordFilter_data() {
        QTest::addColumn<bool>("notFuelled");
        QTest::addColumn<int>("condicao");
        QTest::addColumn<double>("desvio");
        QTest::addColumn<QStringList>("listed");
        // The fuelling of vehicle 100 in company 002 would add a third "100@03/03"; it is absent
        // because this run is not consolidated.
        QTest::newRow("all") << false << int(VehicleCondition::All) << 0.0
                             << QStringList{"100@03/03", "100@03/03", "200@04/03"};
        QTest::newRow("only not fuelled, any condition")
            << true << int(VehicleCondition::All) << 0.0 << QStringList{"200@04/03"};
        // The only record without diesel belongs to vehicle 200, whose condition is not active, so
        // the two filters together leave nothing.
        QTest::newRow("only not fuelled, active")
            << true << int(VehicleCondition::Active) << 0.0 << QStringList{};
        // The limit is 4 less 10%, that is 3.6. Vehicle 200 has no diesel, hence no average to
        // compare, and is not listed.
        QTest::newRow("INFERIOR 10%: 3.5997 in, 3.6101 out")
            << false << int(VehicleCondition::All) << 10.0 << QStringList{"100@03/03"};
    }
    void recordFilter() {
        QFETCH(bool, notFuelled);
        QFETCH(int, condicao);
        QFETCH(double, desvio);
        QFETCH(QStringList, listed);
        TestDb t;
        garage(t.db());
        fuelling_records::Params p = base();
        p.notFuelled = notFuelled;
        p.condicao = VehicleCondition(condicao);
        p.desvio = Fixed::fromDouble(desvio);
        fuelling_records::writeReport(t.db(), p, dir_.filePath("f"));
        QCOMPARE(detailKeys(dir_.filePath("f")), listed);
        const rpt::PageModel m = layOut({fuelling_records::graphic(t.db(), p)});
        // The layout must apply the same filter as the text; here only the number of records is
        // compared.
        QCOMPARE(m.texts(1, "A_CAR").size(), listed.size());
    }

    // Consolidated, a code of two companies: each record once, the vehicle counted once per
    // company; the ARLA percentage relates to the vehicle's diesel of the day in every company.
    void vehiclesAndArla() {
        TestDb t;
        garage(t.db());
        fuelling_records::Params p = base();
        p.consolidar = true;
        p.guias = true;
        const rpt::PageModel m = layOut({fuelling_records::graphic(t.db(), p)});
        // Two fuellings of 100 in company 001, one in 002, and the one of 200.
        QCOMPARE(m.texts(1, "A_CAR"), (QStringList{"100", "100", "100", "200"}));
        // Four records but three vehicles: 100 of company 001, 100 of company 002, and 200.
        QCOMPARE(m.texts(1, "tot0"), QStringList{"TOTAL DE 3 VEÍCULOS"});
        // 10 l of ARLA against 27.78 + 27.7 + 72.22 l of that day.
        QCOMPARE(m.texts(1, "parla"), (QStringList{"7.8", " ", " ", " "}));
        QCOMPARE(m.texts(1, "A_ODI").last(), QString()); // zero diesel prints nothing
        // 50 km over zero diesel has no average.
        QCOMPARE(m.texts(1, "c_med").last(), QStringLiteral(" "));
        // Both shift rows of the day are joined into one text under the first record.
        QCOMPARE(m.texts(1, "guias").first(),
                 QStringLiteral("GUIAS DE VIAGEM: (010 123 05:00 11:30)  (020 456 12:00 18:00)  "));
        // Vehicle 200 adds neither ARLA nor diesel, so the total is again 10 over 127.7.
        QCOMPARE(m.texts(1, "tot11"), QStringList{"7.8"});
        // Each total stands under the column it sums.
        const auto& page = m.pages.first();
        // Compares horizontal centres, and passes the name of the total as the message so that a
        // failure shows which column is off.
        for (const auto& [total, column] :
             {std::pair{"tot1", "A_HKM"}, {"tot2", "A_ODI"}, {"tot4", "A_REP"}, {"tot11", "parla"}})
            QVERIFY2(std::abs(page.find(total)->rect.center().x() -
                              page.find(column)->rect.center().x()) < 0.01,
                     total);
    }

    // "Visualizar" shows the first page having read only the records it needs; the pages read
    // later, and the totals of the summary, are those of the whole report laid out at once.
    void previewReadsAsItShows() {
        TestDb t;
        garage(t.db());
        // 24 days of 12 fuellings add 288 records to the four of garage(), enough to spread the
        // report over several pages.
        for (int day = 5; day <= 28; ++day)
            for (int seq = 1; seq <= 12; ++seq) {
                fixture::Abast x;
                x.dat = QDate(2025, 3, day), x.car = "100", x.seq = seq, x.km = 10 * seq;
                x.diesel = 3, x.hin = 10000, x.hfi = 10000 + x.km, x.hor = "09:00";
                fixture::abast(t.db(), x);
            }
        fuelling_records::Params p = base();
        p.consolidar = true;
        // The reference for the preview, laid out in one go from the same records.
        const rpt::PageModel whole = layOut({fuelling_records::graphic(t.db(), p)});
        const qsizetype count = whole.pages.size();
        // With only two pages the limit on laid-out pages below would prove nothing.
        QVERIFY(count >= 5);

        ScriptedDialogs d;
        Tdvo_kmXab f(t.db());
        f.show();
        // The choices made on the form must match p, or the pages could not equal the reference.
        f.findChild<QCheckBox*>("consolidar")->setChecked(true);
        f.findChild<QRadioButton*>("tipo_t")->setChecked(true);
        for (const char* name : {"dat", "dat2"}) {
            auto* e = f.findChild<TDataEdit*>(name);
            // The name is compared by its text; a plain comparison of two char pointers would
            // compare addresses.
            e->setText(name == QLatin1String("dat") ? "01/03/2025" : "31/03/2025");
            e->leave();
        }
        QTest::mouseClick(f.findChild<QPushButton*>("visualizar"), Qt::LeftButton);
        QCOMPARE(d.modalForms.size(), 1);
        // Held by reference, so that the checks below see the model of the form itself as further
        // pages are laid out.
        const rpt::PageModel& shown = f.lastPageModel();
        // Must come before the loop below, since reading the texts of every page makes the
        // remaining ones be laid out.
        QVERIFY(shown.pages.laidOut() <= 2);
        QVERIFY(!shown.pages.complete());
        QCOMPARE(shown.pageCount(), count);
        // Pages are numbered from 1. The comparison goes through every page, including those not
        // yet laid out when the preview opened.
        for (int page = 1; page <= count; ++page)
            for (const char* name : {"A_DAT", "A_CAR", "A_HKM", "A_ODI", "pagina", "tot0", "tot2"})
                QCOMPARE(shown.texts(page, name), whole.texts(page, name));
        // The 288 added fuellings all belong to vehicle 100 of company 001, so the count stays at
        // three.
        QCOMPARE(shown.texts(int(count), "tot0"), QStringList{"TOTAL DE 3 VEÍCULOS"});
    }

    // "Gerar Arquivo" writes the file even with graphic output chosen, and says where.
    void generateFile() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_kmXab f(t.db());
        f.show();
        for (const char* name : {"dat", "dat2"}) {
            auto* e = f.findChild<TDataEdit*>(name);
            e->setText(name == QLatin1String("dat") ? "01/03/2025" : "31/03/2025");
            e->leave();
        }
        QTest::mouseClick(f.findChild<QRadioButton*>("tipo2"), Qt::LeftButton);
        // Choosing the file must leave the output combo box at its first entry.
        QCOMPARE(f.findChild<QComboBox*>("tipo_imp")->currentIndex(), 0);
        QTest::mouseClick(f.findChild<QPushButton*>("visualizar"), Qt::LeftButton);
        // Spool number 15 and the user's name determine the path, which the message must quote in
        // full.
        const QString path = printing::spoolPath(15, QStringLiteral("JOSE"));
        QCOMPARE(d.texts(), QStringList{"Gerado o Arquivo " + path});
        // No preview may open when the file is generated.
        QVERIFY(d.modalForms.isEmpty());
        // The file starts directly with the column headings.
        QVERIFY(fixture::readFile(path).startsWith("DATA       HORA"));
    }
};

DARVO_TEST(TestKmXab)

} // namespace test_kmxab

#include "test_kmxab.moc"
