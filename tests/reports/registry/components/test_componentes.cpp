// The component listing: the text lines with the band mark and the service km, paging under a
// taller header, the selection, the layout's sub-titles and the form's controls.

#include "../fuel/fuel_fixture.h"
#include "form_driver.h"
#include "printing/text_report.h"
#include "reports/registry/components/component_listing.h"
#include "reports/registry/components/dvo_motor.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

namespace test_componentes {

using namespace reports;
using namespace reports::registry;

namespace {

// Every default describes a component of company 001 of type 01 that the selection for condition 1
// picks up, so a test names only what differs. The fields are set with designated initializers,
// which must follow the declaration order: moving a field breaks the callers.
struct Motor {
    QString emp = QStringLiteral("001");
    QString cod;
    int con = 1;
    QString mar = QStringLiteral("001");
    QString tip = QStringLiteral("01");
    QString car;
    double kt = 0;
};

// The three km columns are all derived from `kt` but never agree: 95000 gives M_KM 295000.5, M_KR
// 96000 and M_KT 95000. The expected lines end in 95,000.0, so a listing that judged the band by
// another column would be noticed. The vehicle code is padded to eight characters here, and the
// MANKMSER rows must be padded the same way to match it.
void motor(db::Database& db, const Motor& m) {
    db::execute(db,
                "INSERT INTO MANMOTOR (M_EMP, M_COD, M_CON, M_MAR, M_TIP, M_ANO, M_CAR, M_COL, "
                "M_KM, M_KR, M_KT) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {m.emp, m.cod, m.con, m.mar, m.tip, 2019, m.car.leftJustified(8), QDate(2024, 5, 6),
                 m.kt + 200000.5, m.kt + 1000, m.kt});
}

void catalogues(db::Database& db) {
    // The name has 27 characters, more than the 20 the text line gives it, so the expected line
    // shows it cut to "MARCA DE MOTORES NOM".
    db::execute(db, "INSERT INTO MANMOTMA (M_CO, M_DE) VALUES ('001', ?)",
                {QStringLiteral("MARCA DE MOTORES NOME LONGO")});
    db::execute(db, "INSERT INTO MANMOTMA (M_CO, M_DE) VALUES ('002', 'CAMBIOS')");
    db::execute(db, "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES ('01', 'MOTOR DIESEL', 'S')");
    // '1 ' and '01' are different codes that would become equal if read as numbers. The 'N' also
    // matters: only the type with 'S' gets "(motor)" after its description in the form's list.
    db::execute(db, "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES ('1 ', 'CAMBIO', 'N')");
    db::execute(db, "INSERT INTO MANSERVI (S_COD, S_DE1) VALUES ('050', 'TROCA DE OLEO')");
}

// Three components around the band 100,000 +- 5,000, one on a vehicle without service km, one
// whose vehicle's row lies under another company, one in stock, one of type "1 ".
void garage(db::Database& db) {
    catalogues(db);
    // The vehicle codes are chosen so that the two orders differ: 000002 sits on vehicle 050 and
    // comes first by vehicle, second by code.
    motor(db, {.cod = "000001", .car = "100", .kt = 95000});
    motor(db, {.cod = "000002", .car = "050", .kt = 105000});
    motor(db, {.cod = "000003", .car = "200", .kt = 94999.9});
    motor(db, {.cod = "000004", .mar = "002", .tip = "1 ", .car = "300", .kt = 12});
    // The only component with condition 0. Its vehicle code is stored as eight blanks, and its
    // 100000 km would lie in the middle of the band, yet in stock it gets no mark.
    motor(db, {.cod = "000005", .con = 0, .car = "", .kt = 100000});
    motor(db, {.emp = "002", .cod = "000006", .car = "100", .kt = 100000});
    db::execute(db, "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES ('001', ?, '050', ?)",
                {QString("100").leftJustified(8), 1234.5});
    // Vehicle 050 carries a component of company 001, but its only service km row is under company
    // 002. The 777.0 expected for 000002 therefore proves that the company takes no part in the
    // lookup.
    db::execute(db, "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES ('002', ?, '050', ?)",
                {QString("050").leftJustified(8), 777});
}

// Centre 100,000 and margin 5,000 give a band from 95,000 to 105,000. Tests that need no service
// or band must empty both `ser` and `fai`, as `paging` and `layoutPage` do.
component_listing::Params vehicleParams() {
    component_listing::Params p;
    p.session = fixture::reportSession();
    p.condicao = component_listing::NoVeiculo;
    p.ser = "050";
    p.serviceDescription = "TROCA DE OLEO";
    p.fai = Fixed::fromInt(100000);
    p.mar = Fixed::fromInt(5000);
    return p;
}

// A click on the button's indicator (a wide button takes clicks on its text and indicator only).
void choose(QWidget& form, const QString& name) {
    auto* r = fixture::child<QRadioButton>(form, name);
    QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(6, r->height() / 2));
}

// The file is read as Latin-1, one character per byte, so accented letters count once and the line
// lengths checked below are print columns. A form feed stands on a line of its own.
QStringList textLines(const QString& path) {
    return QString::fromLatin1(fixture::readFile(path)).split("\r\n");
}

} // namespace

// Each test builds its own database, so rows added by one never reach another. The same garage
// goes through the text writer, the page layout and the form, and the expected values of one can
// be checked against those of the others.
class TestComponentes : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // Both edges belong to the band. A centre of 0 means that no band was given: 0 km would
    // otherwise fall between -5,000 and 5,000 and be marked. A margin of 0 with a centre set still
    // marks the exact km.
    void band_data() {
        QTest::addColumn<double>("km");
        QTest::addColumn<double>("fai");
        QTest::addColumn<double>("mar");
        QTest::addColumn<bool>("marked");
        QTest::newRow("lower edge") << 95000.0 << 100000.0 << 5000.0 << true;
        QTest::newRow("upper edge") << 105000.0 << 100000.0 << 5000.0 << true;
        QTest::newRow("just below") << 94999.9 << 100000.0 << 5000.0 << false;
        QTest::newRow("just above") << 105000.1 << 100000.0 << 5000.0 << false;
        QTest::newRow("no band") << 0.0 << 0.0 << 5000.0 << false;
        QTest::newRow("exact, no margin") << 100000.0 << 100000.0 << 0.0 << true;
    }
    void band() {
        QFETCH(double, km);
        QFETCH(double, fai);
        QFETCH(double, mar);
        QFETCH(bool, marked);
        QCOMPARE(component_listing::inBand(Fixed::fromDouble(km), Fixed::fromDouble(fai),
                                           Fixed::fromDouble(mar)),
                 marked);
    }

    // On a vehicle with a service and a band: both sub-title lines, the mark, the service km of
    // the vehicle's row whatever its company, 0.0 without a row.
    void text() {
        TestDb t;
        garage(t.db());
        const QString path = dir_.filePath("componentes.txt");
        component_listing::writeText(t.db(), vehicleParams(), path);
        QVERIFY(fixture::sameAsGolden(path, "componentes.txt"));
        const QStringList lines = textLines(path);
        QCOMPARE(lines.at(4), QString("SERVIÇO SELECIONADO: 050  TROCA DE OLEO"));
        QCOMPARE(lines.at(5), QString("FAIXA SELECIONADA:  100,000.0        MARGEM:      5,000"));
        QCOMPARE(lines.at(7), QString(129, u'-'));
        // A row is as wide as the rule: 109 characters up to the km columns, then 20 for the mark
        // and the service km.
        QCOMPARE(lines.at(8).length(), 129);
        QVERIFY(lines.at(8).startsWith("000001 MARCA DE MOTORES NOM 01 MOTOR DIESEL "));
        QVERIFY(lines.at(8).endsWith("   95,000.0   SIM       1,234.5"));
        QVERIFY(lines.at(9).endsWith("  105,000.0   SIM         777.0"));
        // Without a mark its three characters stay blank, so the service km keeps its column.
        QVERIFY(lines.at(10).endsWith("   94,999.9                 0.0"));
        // The blank of the code '1 ' is printed too, which leaves two blanks before the
        // description and keeps it aligned with the rows of type 01.
        QVERIFY(lines.at(11).startsWith("000004 CAMBIOS              1  CAMBIO"));
    }

    // Outside "Veículo" the header has no sub-titles and the line ends after the km columns.
    void textInStock() {
        TestDb t;
        garage(t.db());
        // Service and band stay filled in on purpose: the condition alone must drop the sub-titles
        // and the last two columns.
        component_listing::Params p = vehicleParams();
        p.condicao = 0;
        const QString path = dir_.filePath("estoque.txt");
        component_listing::writeText(t.db(), p, path);
        const QStringList lines = textLines(path);
        QVERIFY(lines.at(4).startsWith("CODIGO MARCA"));
        QVERIFY(lines.at(6).startsWith("000005 "));
        QCOMPARE(lines.at(6).length(), 109);
        // The one component in stock is followed directly by the closing form feed.
        QCOMPARE(lines.at(7), QString(QChar(12)));
    }

    // A taller header leaves fewer lines: every page is as long as a page with one heading line.
    void paging_data() {
        QTest::addColumn<bool>("subtitles");
        QTest::addColumn<int>("perPage");
        QTest::newRow("service and band") << true << 50;
        QTest::newRow("plain") << false << 52;
    }
    void paging() {
        QFETCH(bool, subtitles);
        QFETCH(int, perPage);
        TestDb t;
        catalogues(t.db());
        // The code equals the position in the listing, so the codes on both sides of the page
        // break show at once whether a row was lost or printed twice. 120 rows reach a third page
        // in both cases.
        for (int i = 1; i <= 120; ++i)
            motor(t.db(), {.cod = QString::number(i).rightJustified(6, u'0'), .car = "100"});
        component_listing::Params p = vehicleParams();
        if (!subtitles) {
            p.ser.clear();
            p.fai = Fixed();
        }
        const QString path = dir_.filePath("paging.txt");
        component_listing::writeText(t.db(), p, path);
        const QStringList lines = textLines(path);
        const qsizetype feed = lines.indexOf(QString(QChar(12)));
        QCOMPARE(feed, 58);
        QVERIFY(lines.at(feed - 1).startsWith(QString::number(perPage).rightJustified(6, u'0')));
        // The next page repeats the whole header. Its first row is 1 + 8 lines after the form feed
        // with sub-titles, and 1 + 6 without.
        QVERIFY(lines.at(feed + 9 - (subtitles ? 0 : 2))
                    .startsWith(QString::number(perPage + 1).rightJustified(6, u'0')));
    }

    void selection_data() {
        QTest::addColumn<int>("condicao");
        QTest::addColumn<bool>("consolidated");
        QTest::addColumn<bool>("byVehicle");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mot1");
        QTest::addColumn<QString>("mot2");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("on vehicles, by code")
            << 1 << false << false << ""
            << ""
            << "" << QStringList{"000001", "000002", "000003", "000004"};
        // Vehicle order is 050, 100, 200, 300, which puts 000002 before 000001.
        QTest::newRow("by vehicle") << 1 << false << true << ""
                                    << ""
                                    << "" << QStringList{"000002", "000001", "000003", "000004"};
        // The order by vehicle is requested here but must be ignored; otherwise 000002 would lead.
        // Component 000006 of company 002 appears only in this case.
        QTest::newRow("consolidated orders by code alone")
            << 1 << true << true << ""
            << ""
            << "" << QStringList{"000001", "000002", "000003", "000004", "000006"};
        // Compared as a number, this code would also bring in the three components of type 01.
        QTest::newRow("type code as text") << 1 << false << false << "1 "
                                           << ""
                                           << "" << QStringList{"000004"};
        // Both bounds are included, and they act together with the type: 000001 has the right type
        // but lies below the first bound.
        QTest::newRow("engine type") << 1 << false << false << "01"
                                     << "000002"
                                     << "000003" << QStringList{"000002", "000003"};
        QTest::newRow("in stock") << 0 << false << false << ""
                                  << ""
                                  << "" << QStringList{"000005"};
        // No component has condition 4; the page is still laid out, with no component on it.
        QTest::newRow("sold") << 4 << false << false << ""
                              << ""
                              << "" << QStringList{};
    }
    void selection() {
        QFETCH(int, condicao);
        QFETCH(bool, consolidated);
        QFETCH(bool, byVehicle);
        QFETCH(QString, tipo);
        QFETCH(QString, mot1);
        QFETCH(QString, mot2);
        QFETCH(QStringList, codes);
        TestDb t;
        garage(t.db());
        component_listing::Params p;
        p.session = fixture::reportSession();
        p.condicao = condicao;
        p.consolidated = consolidated;
        p.byVehicle = byVehicle;
        p.tipo = tipo;
        p.mot1 = mot1;
        p.mot2 = mot2;
        const printing::report::PageModel m = layOut({component_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "M_COD"), codes);
    }

    // The layout: sub-titles only on "Veículo" (their defaults without service and band), the
    // mark and the service km per component.
    void layoutPage() {
        TestDb t;
        garage(t.db());
        component_listing::Params p = vehicleParams();
        printing::report::PageModel m = layOut({component_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "sub1"), QStringList{"SERVIÇO SELECIONADO: 050  TROCA DE OLEO"});
        QCOMPARE(m.texts(1, "sub2"),
                 QStringList{"FAIXA SELECIONADA: 100,000.0              MARGEM: 5,000"});
        QCOMPARE(m.texts(1, "c1"), (QStringList{"SIM", "SIM", "", ""}));
        // Vehicles 200 and 300 have no service km row and show 0.0, not a blank.
        QCOMPARE(m.texts(1, "c2"), (QStringList{"1,234.5", "777.0", "0.0", "0.0"}));
        QCOMPARE(m.texts(1, "firma"), QStringList{generic::nome_firma});
        QCOMPARE(m.texts(1, "fim"), QStringList{"Fim de Relatório"});
        p.ser.clear();
        p.fai = Fixed();
        m = layOut({component_listing::layout(t.db(), p)});
        QCOMPARE(m.texts(1, "sub1"), QStringList{"SERVIÇO SELECIONADO:"});
        QCOMPARE(m.texts(1, "sub2"), QStringList{"FAIXA SELECIONADA: "});
        // With no service chosen the column is blank, unlike the 0.0 of a vehicle without a row.
        QCOMPARE(m.texts(1, "c2"), (QStringList{"", "", "", ""}));
        p.condicao = 0;
        m = layOut({component_listing::layout(t.db(), p)});
        // An empty list means that the sub-title is not on the page at all, whereas the single
        // empty string for the mark below is the blank field of the one component in stock.
        QCOMPARE(m.texts(1, "sub1"), QStringList{});
        QCOMPARE(m.texts(1, "c1"), QStringList{""});
    }

    // A vehicle code with km plan rows under two companies shows the first company's, as the
    // daily report reads it.
    void serviceKmFirstCompany() {
        TestDb t;
        garage(t.db());
        // The second row for vehicle 100 must neither replace the first, giving 999.0, nor be
        // added to it, giving 2,233.5.
        db::execute(t.db(),
                    "INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM) VALUES ('003', ?, '050', ?)",
                    {QString("100").leftJustified(8), 999});
        const printing::report::PageModel m =
            layOut({component_listing::layout(t.db(), vehicleParams())});
        QCOMPARE(m.texts(1, "c2").first(), QStringLiteral("1,234.5"));
    }

    // The component bounds are plain edits of up to six characters: letters are kept and
    // nothing is filled.
    void componentBounds() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_motor f(t.db());
        f.show();
        // "12" must not become "000012", and the seventh key of "AB12CDE" must be dropped. Return
        // ends each entry before the parameters are read.
        for (const auto& [name, typed] : {std::pair{"mot1", "12"}, std::pair{"mot2", "AB12CDE"}}) {
            auto* e = fixture::child<QLineEdit>(f, name);
            e->setFocus();
            QTest::keyClicks(e, typed);
            QTest::keyClick(e, Qt::Key_Return);
        }
        QCOMPARE(f.params().mot1, QStringLiteral("12"));
        QCOMPARE(f.params().mot2, QStringLiteral("AB12CD"));
    }

    // The type list shows its widest item whole: a 30-character description of an engine type.
    void typeComboShowsItsItems() {
        TestDb t;
        garage(t.db());
        db::execute(t.db(), "INSERT INTO MANMOTTI (T_CO, T_DE, T_MO) VALUES "
                            "('77', 'SISTEMA DE ARREFECIMENTO MOTOR', 'S')");
        ScriptedDialogs d;
        Tdvo_motor f(t.db());
        // The form has to be shown first, since the width of the list is settled only once the
        // layout has run.
        QVERIFY(fixture::opened(f));
        auto* tipo = fixture::child<QComboBox>(f, "tipo");
        QCOMPARE(tipo->itemText(tipo->count() - 1),
                 QString("77  SISTEMA DE ARREFECIMENTO MOTOR   (motor)"));
        QStyleOptionComboBox opt;
        opt.initFrom(tipo);
        // The edit field is the part of the combo box left for text, without frame and arrow.
        // Measuring against the whole widget would accept an item whose end is hidden.
        const int room =
            tipo->style()
                ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, tipo)
                .width();
        for (int i = 0; i < tipo->count(); ++i)
            QVERIFY2(tipo->fontMetrics().horizontalAdvance(tipo->itemText(i)) <= room,
                     qPrintable(tipo->itemText(i)));
    }

    // The form: "Estoque" hides the service group and forces "Por Componente"; the type list
    // carries the codes; an unknown service is refused and emptied; the choices reach the run.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_motor f(t.db());
        // `isVisible` is true only inside a shown window, so the checks on the service group need
        // the form open.
        QVERIFY(fixture::opened(f));
        auto* tipo = fixture::child<QComboBox>(f, "tipo");
        QCOMPARE(tipo->count(), 3);
        QCOMPARE(tipo->itemText(0), QString("<todos>"));
        QCOMPARE(tipo->itemText(1), QString("01  MOTOR DIESEL   (motor)"));
        QCOMPARE(tipo->itemText(2), QString("1   CAMBIO"));
        QVERIFY(!fixture::child<QGroupBox>(f, "gp1")->isVisible());
        QVERIFY(!fixture::enabled(f, "o2"));

        // Leaving the stock condition shows the group and makes the order by vehicle available,
        // which the next click needs.
        choose(f, "c2");
        QVERIFY(fixture::child<QGroupBox>(f, "gp1")->isVisible());
        choose(f, "o2");
        QVERIFY(f.params().byVehicle);
        tipo->setCurrentIndex(2);
        // The code is stored as '1 ' and leaves the form without its trailing blank.
        QCOMPARE(f.params().tipo, QString("1"));

        // Drops what was recorded so far, so that the comparison sees only the message about the
        // service.
        d.clear();
        fixture::typeAndLeave(f, "ser", "999");
        QCOMPARE(d.texts(), QStringList{"Serviço/Agregado não encontrado"});
        QCOMPARE(fixture::text(f, "ser"), QString());
        fixture::typeAndLeave(f, "ser", "050");
        QCOMPARE(fixture::child<QLabel>(f, "des_ser")->text(), QString("TROCA DE OLEO"));

        choose(f, "c1");
        QVERIFY(!fixture::child<QGroupBox>(f, "gp1")->isVisible());
        // The order by vehicle chosen above must not survive the return to stock.
        QVERIFY(!f.params().byVehicle);
        // Back to all types: 000005 is of type 01, and the type still selected would leave the
        // page empty.
        tipo->setCurrentIndex(0);
        fixture::click(f, "visualizar");
        QCOMPARE(f.lastPageModel().texts(1, "M_COD"), QStringList{"000005"});
        // The second output choice writes the text file instead of the page model, so the same
        // button now yields a spool path.
        fixture::child<QComboBox>(f, "tipo_imp")->setCurrentIndex(1);
        fixture::click(f, "visualizar");
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(13, QStringLiteral("JOSE")));
    }
};

DARVO_TEST(TestComponentes)

} // namespace test_componentes

#include "test_componentes.moc"
