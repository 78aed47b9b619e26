// Engine rebuilds and exchanges: the text reports 021 and 022 (orders, filters, paging, the
// title line's page number past column 80) and the form's reset at every activation.

#include "../fuel/fuel_fixture.h"
#include "controls/dataedit.h"
#include "printing/text_report.h"
#include "reports/maintenance/engine_moves/dvo_engines.h"
#include "reports/maintenance/engine_moves/engines.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace test_engines {

using namespace reports;
using namespace reports::maintenance;

namespace {

// Inserts one MANRETIF row. R_RET is the same '000777' in every row, so the tests tell jobs apart
// by doc, and mot is the engine code that the range filter and the order by engine work on.
void retifica(db::Database& db, const char* emp, const QDate& dat, const char* doc, const char* mot,
              const char* tip, double vlr, double kr, double kt) {
    db::execute(db,
                "INSERT INTO MANRETIF (R_EMP, R_DAT, R_DOC, R_MOT, R_TIP, R_RET, R_VLR, R_KR, "
                "R_KT) VALUES (?, ?, ?, ?, ?, '000777', ?, ?, ?)",
                {emp, dat, doc, mot, tip, vlr, kr, kt});
}

// T_CAR is padded with blanks to eight characters, so "100" is stored as "100" plus five blanks.
// T_KR and T_KT are the same for every exchange.
void troca(db::Database& db, const char* emp, const QDate& dat, const char* doc, const char* ret,
           const char* car, const char* col) {
    db::execute(db,
                "INSERT INTO MANTROCA (T_EMP, T_DAT, T_DOC, T_RET, T_CAR, T_KR, T_KT, T_COL) "
                "VALUES (?, ?, ?, ?, ?, 123456.7, 2500, ?)",
                {emp, dat, doc, ret, QString::fromLatin1(car).leftJustified(8), col});
}

// Four jobs of company 001 (one of an unknown kind) and one of 002; three exchanges of 001 and
// one of 002.
void garage(db::Database& db) {
    // The rows go in out of date order, DOC-3 of 5 March before DOC-1 of 1 March, so a sorted
    // report can't come from insertion order alone. DOC-2 and DOC-4 share engine 000100.
    retifica(db, "001", QDate(2025, 3, 5), "DOC-3", "000300", "R", 15234.5, 98765.4, 1234.5);
    retifica(db, "001", QDate(2025, 3, 1), "DOC-1", "000900", "T", 800, 45000, 0);
    retifica(db, "001", QDate(2025, 3, 1), "DOC-2", "000100", "X", 0, 0, 0);
    retifica(db, "001", QDate(2025, 4, 2), "DOC-4", "000100", "R", 1000000, 1500000, 20);
    // Dated inside the "period" row's range, so only the company keeps DOC-9 out of that result.
    retifica(db, "002", QDate(2025, 3, 2), "DOC-9", "000100", "R", 1, 1, 1);
    troca(db, "001", QDate(2025, 3, 3), "0001", "005", "100", "007");
    troca(db, "001", QDate(2025, 3, 2), "0002", "009", "200", "001");
    // The second engine code, 009, lies in the range 005 to 009 while the removed one, 001,
    // doesn't. A filter on the wrong column would let 0003 into the "removed engine" row.
    troca(db, "001", QDate(2025, 3, 4), "0003", "001", "100", "009");
    troca(db, "002", QDate(2025, 3, 1), "0009", "001", "300", "002");
}

// Drops the first six lines only, so headers of later pages would stay in the list. Splitting also
// keeps whatever follows the last line break as a final element, which row counts must allow for.
QStringList lines(const QString& path) {
    QStringList out = QString::fromLatin1(fixture::readFile(path)).split(QStringLiteral("\r\n"));
    return out.mid(6); // past the header
}

} // namespace

class TestEngines : public fixture::ReportTestCase {
    Q_OBJECT

private slots:

    // The rebuilds by date (the unknown kind reads "Tr Aneis"), by engine over two pages, and
    // the exchanges by date.
    void golden_data() {
        QTest::addColumn<bool>("troca");
        QTest::addColumn<bool>("byEngine");
        QTest::addColumn<int>("linhas");
        QTest::addColumn<QString>("golden");
        QTest::newRow("retifica por data") << false << false << 56 << "retif_data.txt";
        // Six lines a page make the four jobs of company 001 run past the first page; the other
        // rows use 56 and don't need a break.
        QTest::newRow("retifica por motor, paging") << false << true << 6 << "retif_motor.txt";
        QTest::newRow("troca por data") << true << false << 56 << "troca_data.txt";
    }
    void golden() {
        QFETCH(bool, troca);
        QFETCH(bool, byEngine);
        QFETCH(int, linhas);
        QFETCH(QString, golden);
        TestDb t;
        garage(t.db());
        // The page length is a global and not part of Params, so it has to be set before the
        // writer runs.
        generic::linhas_por_pagina = linhas;
        engines::Params p;
        p.session = fixture::reportSession();
        p.byEngine = byEngine;
        const QString path = dir_.filePath(golden);
        (troca ? engines::writeExchanges : engines::writeRebuilds)(t.db(), p, path, {});
        QVERIFY(fixture::sameAsGolden(path, golden));
    }

    // Filters: period, engine range (the exchanges filter the removed engine), the job kind.
    void filters_data() {
        QTest::addColumn<bool>("troca");
        QTest::addColumn<QDate>("dat1");
        QTest::addColumn<QDate>("dat2");
        QTest::addColumn<QString>("mot1");
        QTest::addColumn<QString>("mot2");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("docs");
        // The kind travels through the data table as an int and is cast back to engines::Kind in
        // filters().
        const int ambos = int(engines::Kind::Both);
        QTest::newRow("period") << false << QDate(2025, 3, 2) << QDate(2025, 3, 31) << ""
                                << "" << ambos << QStringList{"DOC-3"};
        // The lower bound is inclusive: DOC-3 is dated exactly 5 March. With no end date, DOC-4 of
        // 2 April stays in.
        QTest::newRow("start only") << false << QDate(2025, 3, 5) << QDate() << ""
                                    << "" << ambos << QStringList{"DOC-3", "DOC-4"};
        // Both bounds are inclusive, and 000900 of DOC-1 falls outside. The expected list is in
        // date order; by engine, DOC-4 would come before DOC-3.
        QTest::newRow("engine range")
            << false << QDate() << QDate() << "000100"
            << "000300" << ambos << QStringList{"DOC-2", "DOC-3", "DOC-4"};
        QTest::newRow("rebuilds") << false << QDate() << QDate() << ""
                                  << "" << int(engines::Kind::Rebuild)
                                  << QStringList{"DOC-3", "DOC-4"};
        // DOC-2, whose kind is "X", is selected neither here nor under "rebuilds", although it
        // prints with the ring changes' label. It appears only when both kinds are asked for.
        QTest::newRow("ring changes")
            << false << QDate() << QDate() << ""
            << "" << int(engines::Kind::RingChange) << QStringList{"DOC-1"};
        QTest::newRow("removed engine") << true << QDate() << QDate() << "005"
                                        << "009" << ambos << QStringList{"0002", "0001"};
    }
    void filters() {
        QFETCH(bool, troca);
        QFETCH(QDate, dat1);
        QFETCH(QDate, dat2);
        QFETCH(QString, mot1);
        QFETCH(QString, mot2);
        QFETCH(int, tipo);
        QFETCH(QStringList, docs);
        TestDb t;
        garage(t.db());
        engines::Params p;
        p.session = fixture::reportSession();
        // An invalid date in the table means no bound, so the default in Params is left untouched.
        if (dat1.isValid())
            p.dat1 = dat1;
        if (dat2.isValid())
            p.dat2 = dat2;
        p.mot1 = mot1;
        p.mot2 = mot2;
        p.tipo = engines::Kind(tipo);
        const QString path = dir_.filePath("filters.txt");
        (troca ? engines::writeExchanges : engines::writeRebuilds)(t.db(), p, path, {});
        // The document is read from ten characters starting at index 11. A line needs at least 21
        // characters to hold that whole slice, so shorter ones, such as the closing lines, are
        // skipped.
        QStringList got;
        for (const QString& l : lines(path))
            if (l.size() > 20)
                got << l.mid(11, 10).trimmed();
        QCOMPARE(got, docs);
    }

    // Every activation empties the filters and chooses "Por Data" again; the text report is
    // written whatever the output choice says and shown in the viewer; normal print after it.
    void form() {
        TestDb t;
        garage(t.db());
        // Created before any click, since the viewer opens as a modal form and its name is checked
        // in modalForms.
        ScriptedDialogs d;
        Tdvo_retif f(t.db());
        f.show();
        QVERIFY(!f.findChild<QComboBox*>("tipo_imp")->isEnabled());
        QCOMPARE(f.findChild<QComboBox*>("tipo_imp")->currentIndex(), 1);
        // The date reads day first, 2 March. It removes DOC-1 and DOC-2 of 1 March, and the engine
        // bound below removes DOC-4 (000100), which leaves DOC-3 (000300).
        f.findChild<TDataEdit*>("dat1")->setText("02/03/2025");
        f.findChild<QLineEdit*>("mot1")->setText("000200");
        f.findChild<QRadioButton*>("ordem1")->setChecked(true);
        f.findChild<QRadioButton*>("tipo0")->setChecked(true);
        QTest::mouseClick(f.findChild<QPushButton*>("visualizar"), Qt::LeftButton);
        QCOMPARE(f.lastSpoolPath(), printing::spoolPath(21, QStringLiteral("JOSE")));
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});
        QVERIFY(!generic::impressao_condensada);
        const QStringList rows = lines(f.lastSpoolPath());
        QVERIFY(rows.first().contains("DOC-3"));
        QVERIFY(!rows.join(u'\n').contains("DOC-4"));

        // sendEvent delivers at once, so the reset has already run when the next line checks it,
        // with no need for the window system to give the form focus.
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&f, &activate);
        QVERIFY(ReportForm::isEmptyDate(f.findChild<TDataEdit*>("dat1")->text()));
        QVERIFY(f.findChild<QLineEdit*>("mot1")->text().isEmpty());
        QVERIFY(f.findChild<QRadioButton*>("ordem0")->isChecked());
        QVERIFY(f.findChild<QRadioButton*>("tipo0")->isChecked());

        Tdvo_troca g(t.db());
        // Exchanges use three-character engine codes such as "005", against six for the rebuilds.
        QCOMPARE(g.findChild<QLineEdit*>("mot1")->maxLength(), 3);
        QVERIFY(!g.findChild<QCheckBox*>("impressao")->isChecked());
        QTest::mouseClick(g.findChild<QPushButton*>("Imprimir"), Qt::LeftButton);
        QCOMPARE(g.lastSpoolPath(), printing::spoolPath(22, QStringLiteral("JOSE")));
        // No filter is set, so the three rows are all the exchanges of company 001; 0009 belongs
        // to 002.
        QCOMPARE(lines(g.lastSpoolPath()).size(), 3 + 2); // three rows, the form feed, the end
    }
};

DARVO_TEST(TestEngines)

} // namespace test_engines

#include "test_engines.moc"
