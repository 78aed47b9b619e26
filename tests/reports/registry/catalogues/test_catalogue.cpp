// The small catalogue listings: text pages of every member, the type labels of pumps and tanks,
// the layouts and the forms' enabling.

#include "../fuel/fuel_fixture.h"
#include "form_driver.h"
#include "printing/text_report.h"
#include "reports/registry/catalogues/catalogue.h"
#include "reports/registry/catalogues/dvo_catalogue.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace test_catalogue {

using namespace reports;
using namespace reports::registry;

namespace {

// `count` rows of "001" in the member's table, and one row of "002" that the text never lists.
void fill(db::Database& db, const catalogue::CatalogueMember& m, int count) {
    const QStringList types{"D", "L", "A", ""};
    for (int i = 1; i <= count + 1; ++i) {
        const QString emp = i > count ? "002" : "001";
        const QString code = QString::number(i).rightJustified(m.code == "T_CO" ? 2 : 3, u'0');
        const QString name = QStringLiteral("DESCRICAO LONGA %1").arg(i).leftJustified(20, u'X');
        const QString type = types.at(i % types.size());
        if (m.table == "MANCARCE")
            db::execute(db, "INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO) VALUES (?, ?, ?, ?)",
                        {emp, code, "MARCA " + code, name});
        else if (m.table == "MANCHASS")
            db::execute(
                db, "INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO, C_NP) VALUES (?, ?, ?, ?, ?)",
                {emp, code, name, "MODELO " + code, i % 10});
        else if (m.table == "MANBOMBA")
            db::execute(db,
                        "INSERT INTO MANBOMBA (B_EMP, B_COD, B_DES, B_NUM, B_LOC, B_TIP) VALUES "
                        "(?, ?, ?, ?, ?, ?)",
                        {emp, code, name, "N" + code, "PATIO " + code, type});
        else if (m.table == "MANTANQU")
            db::execute(db, "INSERT INTO MANTANQU (T_EMP, T_COD, T_DES, T_TIP) VALUES (?, ?, ?, ?)",
                        {emp, code, name, type});
        else
            db::execute(db,
                        QStringLiteral("INSERT INTO %1 (%2, %3, %4) VALUES (?, ?, ?)")
                            .arg(m.table, m.company, m.code, m.columns.at(1)),
                        {emp, code, name});
    }
}

} // namespace

class TestCatalogue : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // 53 rows: the 53rd starts page 2 after the form-feed line; the row of "002" is not listed;
    // type "A" prints "ARLA", any other but "D" "LUBRIFICANTE".
    void goldenText_data() {
        QTest::addColumn<QString>("form");
        for (const catalogue::CatalogueMember& m : catalogue::members())
            QTest::newRow(qPrintable(m.form)) << m.form;
    }
    void goldenText() {
        QFETCH(QString, form);
        const catalogue::CatalogueMember& m = *catalogue::member(form);
        TestDb t;
        fill(t.db(), m, 53);
        const QString path = dir_.filePath(form);
        catalogue::writeText(t.db(), m, path);
        QVERIFY(fixture::sameAsGolden(path, "cadastro_" + form.mid(5) + ".txt"));
        const QStringList lines = QString::fromLatin1(fixture::readFile(path)).split("\r\n");
        // Six header lines, 52 rows, the break, six more header lines, the 53rd row, the last
        // form feed.
        QCOMPARE(lines.at(58), QString(QChar(12)));
        QVERIFY(lines.at(62).endsWith("Pag 0002"));
        QVERIFY(lines.at(65).startsWith(m.code == "T_CO" ? "53" : "053"));
        QCOMPARE(lines.at(66), QString(QChar(12)));
    }

    // The layouts list every company's rows by code; pumps and tanks label the type: "ARLA" for
    // "A", "LUBRIFICANTE" for any other but "D".
    void layout() {
        TestDb t;
        const catalogue::CatalogueMember& bombas = *catalogue::member("Tdvo_bomb");
        fill(t.db(), bombas, 3);
        printing::report::PageModel m = layOut({catalogue::layout(t.db(), bombas)});
        QCOMPARE(m.texts(1, "B_COD"), (QStringList{"001", "002", "003", "004"}));
        QCOMPARE(m.texts(1, "v1"),
                 (QStringList{"LUBRIFICANTE", "ARLA", "LUBRIFICANTE", "OLEO DIESEL"}));
        QCOMPARE(m.texts(1, "subtitulo"), QStringList{"CADASTRO DE BOMBAS"});
        QCOMPARE(m.texts(1, "firma"), QStringList{generic::nome_firma});
        const catalogue::CatalogueMember& tanques = *catalogue::member("Tdvo_tanque");
        fill(t.db(), tanques, 3);
        m = layOut({catalogue::layout(t.db(), tanques)});
        QCOMPARE(m.texts(1, "v1"),
                 (QStringList{"LUBRIFICANTE", "ARLA", "LUBRIFICANTE", "OLEO DIESEL"}));
        const catalogue::CatalogueMember& chassis = *catalogue::member("Tdvo_chas");
        fill(t.db(), chassis, 2);
        m = layOut({catalogue::layout(t.db(), chassis)});
        QCOMPARE(m.texts(1, "C_NP"), (QStringList{"1", "2", "3"}));
        QCOMPARE(m.texts(1, "C_NP_cab"), QStringList{"Nº PNEUS"});
    }

    // Buttons follow the first code at every activation; the text-only members cannot choose
    // graphic output; pumps and tanks write the same spool file.
    void form() {
        TestDb t;
        ScriptedDialogs d;
        CatalogueReportForm bombas(*catalogue::member("Tdvo_bomb"), t.db());
        QVERIFY(!fixture::enabled(bombas, "visualizar"));
        QVERIFY(fixture::opened(bombas));
        QVERIFY(!fixture::enabled(bombas, "visualizar"));
        QVERIFY(!fixture::enabled(bombas, "Imprimir"));
        QVERIFY(!fixture::enabled(bombas, "consolidar"));
        fill(t.db(), *catalogue::member("Tdvo_bomb"), 1);
        fill(t.db(), *catalogue::member("Tdvo_tanque"), 1);
        QWidget other;
        QVERIFY(fixture::opened(other));
        bombas.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&bombas));
        QVERIFY(fixture::enabled(bombas, "visualizar"));
        fixture::child<QComboBox>(bombas, "tipo_imp")->setCurrentIndex(1);
        fixture::click(bombas, "visualizar");
        QCOMPARE(d.modalForms, QStringList{"T_Visualizar"});
        QCOMPARE(bombas.lastSpoolPath(), printing::spoolPath(6, QStringLiteral("JOSE")));
        QVERIFY(!generic::impressao_condensada);

        CatalogueReportForm tanques(*catalogue::member("Tdvo_tanque"), t.db());
        fixture::child<QComboBox>(tanques, "tipo_imp")->setCurrentIndex(1);
        tanques.ButtonClick(Output::Preview);
        QCOMPARE(tanques.lastSpoolPath(), bombas.lastSpoolPath());
        QVERIFY(fixture::readFile(tanques.lastSpoolPath()).contains("TANQUES"));

        CatalogueReportForm marcas(*catalogue::member("Tdvo_motm"), t.db());
        auto* tipo = fixture::child<QComboBox>(marcas, "tipo_imp");
        QVERIFY(!tipo->isEnabled());
        QCOMPARE(tipo->currentIndex(), 1);
    }
};

DARVO_TEST(TestCatalogue)

} // namespace test_catalogue

#include "test_catalogue.moc"
