// Retained vehicles: the detailed listing under its conditions (catalogue joins, area, shift,
// garage, company scope and order) and the summary (groups per sector growing the band, the
// garage-and-shift table at the foot of the last page, blanks, averages), and the form.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "page_checks.h"
#include "printing/report_render.h"
#include "reports/maintenance/retained_vehicles/dvo_retidos.h"
#include "reports/maintenance/retained_vehicles/retained_vehicles.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace test_retidos {

using namespace reports;
using namespace reports::maintenance;

namespace rpt = printing::report;

namespace {

// Stores one retention in March 2025 with a fixed reason text. The vehicle code is padded to eight
// characters; leftJustified does not cut a longer one. The last three arguments are garage, shift
// and area, in that order, and since all are plain strings a swap would compile unnoticed.
void retencao(db::Database& db, const char* emp, int day, const char* car, const char* set,
              const char* gru, const char* gar, const char* tur, const char* are) {
    db::execute(db,
                "INSERT INTO MANTECNI (T_EMP, T_DAT, T_CAR, T_SET, T_GRU, T_DES, T_GAR, T_TUR, "
                "T_ARE) VALUES (?, ?, ?, ?, ?, 'FREIO FALHANDO', ?, ?, ?)",
                {emp, QDate(2025, 3, day), QString::fromLatin1(car).leftJustified(8), set, gru, gar,
                 tur, are});
}

// Sector 01 with groups 01 and 02, sector 02 with group 01, sector 09 missing from the
// catalogue; garages 1 and 2; one retention of company 002.
void garage(db::Database& db) {
    for (const auto& [co, de] : {std::pair{"01", "MECANICA"}, std::pair{"02", "ELETRICA"}})
        db::execute(db, "INSERT INTO MANSETOR (S_CO, S_DE) VALUES (?, ?)", {co, de});
    for (const auto& [co, de] : {std::pair{"01", "MOTOR"}, std::pair{"02", "FREIOS"}})
        db::execute(db, "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES (?, ?)", {co, de});
    // For company 001 garage 1 holds three retentions in shift 1 and one in shift 2, and garage 2
    // holds one in shift 3. The summary's table and averages are worked out from these five.
    retencao(db, "001", 3, "100", "01", "01", "1", "1", "M");
    retencao(db, "001", 3, "200", "01", "02", "1", "2", "T");
    retencao(db, "001", 4, "100", "01", "02", "2", "3", "M");
    retencao(db, "001", 5, "300", "02", "01", "1", "1", "A");
    // With sector 09 absent from MANSETOR, the listing drops this vehicle while the summary still
    // counts it, under an empty sector name.
    retencao(db, "001", 5, "400", "09", "01", "1", "1", "M");
    retencao(db, "002", 2, "900", "01", "01", "1", "1", "M");
}

} // namespace

// The listing and the summary are laid out directly from Params, and the form tests then check
// that the same reports are reached through the controls. A change to garage() touches the
// expected values of both.
class TestRetidos : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    void listagem_data() {
        QTest::addColumn<bool>("consolidar");
        QTest::addColumn<QString>("turno");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("gar");
        QTest::addColumn<QStringList>("vehicles");
        // Mixed in garage, date and shift order; the sector missing from the catalogue is out.
        QTest::newRow("consolidated") << true << "T"
                                      << ""
                                      << "" << QStringList{"900", "100", "200", "300", "100"};
        // Without consolidation vehicle 900 of company 002 disappears. Garage comes before date in
        // the order, so vehicle 100's retention of 4 March in garage 2 follows vehicle 300's of 5
        // March in garage 1.
        QTest::newRow("one company") << false << "T"
                                     << ""
                                     << "" << QStringList{"100", "200", "300", "100"};
        // The letter T has two meanings here: as turno it lets every shift through, as area it
        // selects TRÁFEGO.
        QTest::newRow("trafego") << true << "T"
                                 << "T"
                                 << "" << QStringList{"200"};
        // Shift 1 in garage 1 also matches vehicle 400, which stays out because of its sector.
        QTest::newRow("manha, garage 1") << false << "1"
                                         << ""
                                         << "1" << QStringList{"100", "300"};
    }
    void listagem() {
        QFETCH(bool, consolidar);
        QFETCH(QString, turno);
        QFETCH(QString, area);
        QFETCH(QString, gar);
        QFETCH(QStringList, vehicles);
        TestDb t;
        garage(t.db());
        retained_vehicles::Params p;
        p.session = fixture::reportSession();
        p.consolidar = consolidar;
        p.turno = turno;
        p.area = area;
        p.gar = gar;
        const rpt::PageModel m = layOut({retained_vehicles::listagem(t.db(), p)});
        QCOMPARE(m.texts(1, "T_CAR"), vehicles);
        QCOMPARE(m.texts(1, "fim"), QStringList{"Fim de Relatório"});
        // Holds for the first row only, the one whose five vehicles match these five area names.
        // The stored letters M, T and A are printed as full words.
        if (consolidar && area.isEmpty())
            QCOMPARE(m.texts(1, "area"), (QStringList{"MANUTENÇÃO", "MANUTENÇÃO", "TRÁFEGO",
                                                      "ADMINISTRAÇÃO", "MANUTENÇÃO"}));
    }

    // The preview's text export of the listing puts each heading over its column, whatever the
    // lengths of the texts under it.
    void listingTextExportLinesUp() {
        TestDb t;
        garage(t.db());
        retained_vehicles::Params p;
        p.session = fixture::reportSession();
        p.turno = QStringLiteral("T");
        const QStringList lines = rpt::exportText(layOut({retained_vehicles::listagem(t.db(), p)}));
        // Headings and sample cells are paired by position, so the two lists must keep the same
        // order. The cells are those of vehicle 100 on 3 March, whose shift 1 is printed as M. An
        // empty result means that no column is out of line.
        const QString fault = fixture::columnsOutOfLine(
            lines, {"VEÍCULO", "MOTIVO", "SETOR", "DATA", "TURNO", "ÁREA", "GRUPO"},
            {"100", "FREIO FALHANDO", "01", "03/03/2025", "M", "MANUTENÇÃO", "01"});
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // Sector 01 has two groups (the band grows), 02 one; the table counts every sector and
    // leaves zeros blank but the grand total; averages over the cells and garages above zero.
    void resumo() {
        TestDb t;
        garage(t.db());
        retained_vehicles::Params p;
        p.session = fixture::reportSession();
        p.consolidar = false;
        p.dat1 = QDate(2025, 3, 1);
        const rpt::PageModel m = layOut({retained_vehicles::resumo(t.db(), p)});
        // Sector 09 is listed here with a blank name, unlike in the listing. The totals 3, 1 and 1
        // add up to the grand total of 5.
        QCOMPARE(m.texts(1, "T_SET"), (QStringList{"01", "02", "09"}));
        QCOMPARE(m.texts(1, "total"), (QStringList{"3", "1", "1"}));
        QCOMPARE(m.texts(1, "des_s"), (QStringList{"MECANICA", "ELETRICA", ""}));
        // The groups of one sector share a single item per column, one text line each, so the
        // three texts must break at the same places: group 01 MOTOR has 1 retention and group 02
        // FREIOS has 2.
        QCOMPARE(m.texts(1, "des1").first(), QStringLiteral("01\n02"));
        QCOMPARE(m.texts(1, "des2").first(), QStringLiteral("MOTOR\nFREIOS"));
        QCOMPARE(m.texts(1, "des3").first(), QStringLiteral("1\n2"));
        const rpt::PageItem* first = m.pages.first().find("barra1");
        QVERIFY(first);
        // The rectangle is in millimetres; 96 / 25.4 turns it into pixels at 96 to the inch, and
        // rounding absorbs the conversion error.
        QCOMPARE(qRound(first->rect.height() * 96 / 25.4), 29);
        // texts() counts pages from 1, so the page count is also the number of the last page,
        // where the table stands.
        const int last = m.pageCount();
        QCOMPARE(m.texts(last, "c_g1m"), QStringList{"3"});
        QCOMPARE(m.texts(last, "c_g1t"), QStringList{"1"});
        QCOMPARE(m.texts(last, "c_g1n"), QStringList{""});
        QCOMPARE(m.texts(last, "c_g2n"), QStringList{"1"});
        QCOMPARE(m.texts(last, "c_g3to"), QStringList{""});
        QCOMPARE(m.texts(last, "c_tot"), QStringList{"5"});
        // Garage 1 has 3 and 1 in its two filled cells, so 4 / 2 = 2. The empty night cell is not
        // in the divisor; with it the average would fall to 1.
        QCOMPARE(m.texts(last, "med1"), QStringList{"2"});
        QCOMPARE(m.texts(last, "med2"), QStringList{"1"});
        QCOMPARE(m.texts(last, "med3"), QStringList{""});
        // Garages 1 and 2 total 4 and 1, and 5 / 2 = 2.5 is shown as 3. Garage 3 has nothing and
        // is not counted.
        QCOMPARE(m.texts(last, "media"), QStringList{"3"});
        QCOMPARE(m.texts(last, "gar_1"), QStringList{"Garagem"});

        // A start date after every retention gives an empty report: the grand total still prints
        // 0, while the average, with no garage to divide by, stays blank.
        p.dat1 = QDate(2026, 1, 1);
        const rpt::PageModel empty = layOut({retained_vehicles::resumo(t.db(), p)});
        QCOMPARE(empty.texts(1, "c_tot"), QStringList{"0"});
        QCOMPARE(empty.texts(1, "media"), QStringList{""});
    }

    // The garage names come from the configuration, as the entry and look-up forms show them:
    // the summary's row labels and the form's name panel.
    void garageNames() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("darvo.ini"));
        QFile ini(path);
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[Garagens]\r\n1=Garagem Centro\r\n2=Norte\r\n3=Sul\r\n");
        // Closing flushes the text to disk, so the names are there when the configuration is read.
        ini.close();
        const QString saved = generic::arquivo_configuracao;
        generic::arquivo_configuracao = path;
        // A failed QCOMPARE returns from the test at once, so the global path is put back by a
        // guard and not by a last statement. The guard is declared after dir and therefore runs
        // before the temporary directory is removed.
        const auto restore = qScopeGuard([&] { generic::arquivo_configuracao = saved; });
        TestDb t;
        garage(t.db());
        retained_vehicles::Params p;
        p.session = fixture::reportSession();
        p.dat1 = QDate(2025, 3, 1);
        const rpt::PageModel m = layOut({retained_vehicles::resumo(t.db(), p)});
        const int last = m.pageCount();
        QCOMPARE(m.texts(last, "gar_1"), QStringList{"Garagem Centro"});
        QCOMPARE(m.texts(last, "gar_2"), QStringList{"Norte"});
        QCOMPARE(m.texts(last, "gar_3"), QStringList{"Sul"});

        ScriptedDialogs d;
        Tdvo_retidos f(t.db());
        f.show();
        auto* gar = f.findChild<QLineEdit*>("gar");
        gar->setText("1");
        QMetaObject::invokeMethod(gar, "exited");
        QCOMPARE(f.findChild<QLabel*>("des_gar")->text(), QStringLiteral("Garagem Centro"));
    }

    // Garage "1" only; the buttons wait for both dates after each activation and stay enabled
    // when a date is cleared.
    void form() {
        TestDb t;
        garage(t.db());
        ScriptedDialogs d;
        Tdvo_retidos f(t.db());
        f.show();
        // The event is sent by hand so that the test does not depend on the window system giving
        // the form focus. sendEvent delivers it at once and does not take ownership, so the same
        // stack object can be sent again below.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* gar = f.findChild<QLineEdit*>("gar");
        // Garage 2 has retentions in the data, but the form refuses it with a message and empties
        // the field.
        gar->setText("2");
        QMetaObject::invokeMethod(gar, "exited");
        QCOMPARE(d.lastText(), QStringLiteral("Garagem não encontrada !"));
        QVERIFY(gar->text().isEmpty());
        gar->setText("1");
        QMetaObject::invokeMethod(gar, "exited");
        QCOMPARE(f.findChild<QLabel*>("des_gar")->text(), QStringLiteral("Garagem"));
        auto* dat1 = f.findChild<TDataEdit*>("dat1");
        auto* dat2 = f.findChild<TDataEdit*>("dat2");
        dat1->setText("01/03/2025");
        dat2->setText("31/03/2025");
        QMetaObject::invokeMethod(dat2, "exited");
        QVERIFY(vis->isEnabled());
        dat2->setText(TDataEdit::Blank);
        QMetaObject::invokeMethod(dat2, "exited");
        QVERIFY(vis->isEnabled());
        f.findChild<QRadioButton*>("tipo2")->setChecked(true);
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        // Sector 09 appears only in the summary, so its presence proves that tipo2 chose that
        // report. All three sectors have a retention in garage 1, the one entered.
        QCOMPARE(f.lastPageModel().texts(1, "T_SET"), (QStringList{"01", "02", "09"}));
        // A further activation resets the form: the garage is emptied and the button is disabled
        // until dates are entered again.
        QApplication::sendEvent(&f, &activate);
        QVERIFY(!vis->isEnabled());
        QVERIFY(gar->text().isEmpty());
    }
};

DARVO_TEST(TestRetidos)

} // namespace test_retidos

#include "test_retidos.moc"
