// The service request's prints: the text print against its golden file and the revision sheet on
// the page model.

#include "core/generic.h"
#include "db/query.h"
#include "maintenance/service_requests/revisao3.h"
#include "maintenance/service_requests/revision_sheet.h"
#include "maintenance/service_requests/service_request.h"
#include "maintenance/service_requests/service_request_print.h"
#include "printing/text_printer.h"
#include "shared/maintenance_fixture.h"
#include "test_registry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace test_service_request_print {

using namespace maintenance;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so a caller comparing
// two results must first check that the expected one has content.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A request with both a line and a driver, so the optional lines of the text are present. It is
// built anew on each call, so a test may clear fields in its own copy.
RequestPrintout exemplo() {
    RequestPrintout s;
    WorkOrderSheet& f = s.sheet;
    f.companyName = "VIACAO TESTE";
    f.openingDate = "10/03/2024";
    f.openingTime = "09:15";
    f.number = 1234;
    f.type = 3;
    f.vehicle = "100";
    f.vehicleDescription = "ABC1D23";
    // The fraction .75 is exact in binary, so the double brings no rounding error of its own into
    // the fixed-point value.
    f.chassisKm = Fixed::fromDouble(123456.75);
    f.driver = "000020";
    f.driverName = "FUNCIONARIO 000020";
    f.reviser = "000010";
    f.reviserName = "FUNCIONARIO 000010";
    f.temperature = 85;
    f.airPressure = 7;
    f.oilPressure = 4;
    f.lastRevision = "REVISAO DOS 10.000 KM DO MOTOR";
    f.lastExecutor = "000030";
    f.lastRevisionDate = "01/02/2024";
    s.line = "021";
    s.lineName = "CENTRO / BAIRRO";
    WorkOrderDefect a;
    a.D_SET = "01";
    a.D_GRU = "02";
    a.D_TIP = 3;
    a.D_DES = "VAZAMENTO DE OLEO NO CARTER";
    // The second defect starts as a copy, so a field set on the first and not overwritten below
    // would carry over to it.
    WorkOrderDefect b = a;
    b.D_SET = "03";
    b.D_GRU = "11";
    b.D_TIP = 0;
    b.D_DES = "LUZ DE FREIO QUEIMADA";
    s.defects = {a, b};
    return s;
}

} // namespace

// Qt Test runs the private slots as tests, except init and cleanup, which it calls around each
// test function and each data row, and the slot ending in _data, which supplies the rows.
class TestServiceRequestPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<fixture::OneCompanyDb> g_;
    // Valid only between init and cleanup, as the fixture pointer is null outside them.
    db::Database& db() { return g_->db(); }

private slots:
    void init() { g_ = std::make_unique<fixture::OneCompanyDb>(); }
    void cleanup() { g_.reset(); }

    // The text print byte for byte: Windows-1252, CR LF, 79 columns, the page break at the end of
    // a raw print, no page header.
    void textoImpresso() {
        QTemporaryDir dir;
        const QString path = dir.filePath("DVT_JOAO.029");
        // Program-wide print mode, set before the text is built and written so that the output is
        // of the same mode as the golden file.
        generic::modo_impressao = QStringLiteral("1");
        writeRequestText(path, requestText(exemplo()));
        const QByteArray golden =
            readAll(qEnvironmentVariable("DARVO_FIXTURES") +
                    QStringLiteral("/maintenance/service_request_print_029.txt"));
        // Without this check a missing golden file and a missing output would both read as empty
        // and compare equal.
        QVERIFY(!golden.isEmpty());
        QCOMPARE(readAll(path), golden);
        // The width is counted in characters before encoding. A line of a single space is the one
        // exception allowed.
        for (const QString& l : requestText(exemplo()))
            QVERIFY2(l.size() == 79 || l == u" ", qPrintable(l));
    }

    // Without a line or a driver their lines are left out and the box is shorter.
    void textoSemLinhaEMotorista_data() {
        // The column names and types must match the QFETCH calls of the test below.
        QTest::addColumn<bool>("linha");
        QTest::addColumn<bool>("motorista");
        QTest::addColumn<int>("linhas");
        // Each part left out takes exactly one line away: 51 with both, 50 without the line, 49
        // without either.
        QTest::newRow("both") << true << true << 51;
        QTest::newRow("no line") << false << true << 50;
        QTest::newRow("neither") << false << false << 49;
    }
    void textoSemLinhaEMotorista() {
        QFETCH(bool, linha);
        QFETCH(bool, motorista);
        QFETCH(int, linhas);
        RequestPrintout s = exemplo();
        // Only the codes are cleared here and below; the names stay filled, so it is the empty
        // code that must drop the printed line.
        if (!linha)
            s.line.clear();
        if (!motorista)
            s.sheet.driver.clear();
        const QStringList l = requestText(s);
        QCOMPARE(l.size(), linhas);
        // The filter matches the label anywhere in a line, so a count of 0 also rules out a label
        // printed with an empty value.
        QCOMPARE(l.filter("| Linha    : ").size(), linha ? 1 : 0);
        QCOMPARE(l.filter("| Motorista: ").size(), motorista ? 1 : 0);
    }

    // The revision sheet fed by rows: one vehicle per page run, its first page with the checklist
    // and the page count starting again for the next vehicle; its further pages with the top of
    // the header only. The grouped services come by group, each group under its title.
    void folhaDeRevisao() {
        db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('01', 'MOTOR')");
        db::execute(db(), "INSERT INTO MANGRUPO (G_CO, G_DE) VALUES ('02', 'FREIOS')");
        db::execute(db(), "INSERT INTO MANCHASS (C_CO, C_MA, C_MO) VALUES ('MB', 'MERCEDES', "
                          "'OF1721')");
        fixture::veiculo(db(), "001", "100", "A", "MB");
        fixture::veiculo(db(), "001", "200", "A", "MB");
        db::execute(db(), "UPDATE MANCARRO SET C_PLA = 'ABC1D23' WHERE C_COD = '100'");
        fixture::serviceRow(db(), "R01", "R", "2");
        fixture::serviceRow(db(), "R02", "R", "2");
        // 90 services grouped under R01 overflow the two columns of the first page.
        for (int i = 0; i < 90; ++i) {
            // Zero-padded to two digits, A00 to A89, so text order and numeric order agree.
            const QString cod = QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0'));
            // The lower codes get the later group: A00 to A44 are in 02 and A45 to A89 in 01.
            // Sorting by code alone would therefore put A00 first instead of A45.
            fixture::serviceRow(db(), cod, "N", "2", i < 45 ? "02" : "01");
            db::execute(db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('R01', ?)", {cod});
        }
        // A00 now belongs to both revisions and must appear once for each vehicle.
        db::execute(db(), "INSERT INTO MANASSOCIA (A_COD, A_ASS) VALUES ('R02', 'A00')");
        // Vehicle 200 is passed before 100 to show that the rows are sorted by vehicle. R09 has no
        // associated services.
        const QList<printing::report::Row> rows = revisionSheetRows(
            db(), {{"001", "200", "R02"}, {"001", "100", "R01"}, {"001", "100", "R09"}});
        // 90 services of R01 plus one of R02; R09 adds no row.
        QCOMPARE(rows.size(), 91);
        QCOMPARE(rows.first().value("T_CAR").toString(), QStringLiteral("100"));
        QCOMPARE(rows.first().value("S_GRU").toString(), QStringLiteral("01")); // by group first
        QCOMPARE(rows.first().value("A_ASS").toString(), QStringLiteral("A45"));

        const printing::report::PageModel m =
            Tqr_revisao3({"VIACAO TESTE", "77"}, printing::report::rowsOf(rows));
        QCOMPARE(m.title, QStringLiteral("Ordem de Serviço para Revisão"));
        // Vehicle 100 needs at least two pages and vehicle 200 one. The exact count is left open,
        // and the checks below use the last page, which holds vehicle 200 alone.
        QVERIFY(m.pageCount() >= 3);
        const int ultima = m.pageCount();
        QCOMPARE(m.texts(1, "pagina"), QStringList{"1"});
        QCOMPARE(m.texts(2, "pagina"), QStringList{"2"});
        QCOMPARE(m.texts(ultima, "pagina"), QStringList{"1"});
        QCOMPARE(m.texts(1, "veiculo"), QStringList{"100"});
        QCOMPARE(m.texts(ultima, "veiculo"), QStringList{"200"});
        QCOMPARE(m.texts(1, "placa"), QStringList{"ABC1D23"});
        QCOMPARE(m.texts(1, "marca"), QStringList{"MERCEDES   OF1721"});
        QCOMPARE(m.texts(1, "nos"), QStringList{"77"});
        QCOMPARE(m.texts(1, "titulo"), QStringList{"ORDEM DE SERVIÇO"});
        // The checklist appears on the first page of each vehicle only, while the legend checked
        // next is on every page.
        QCOMPARE(m.pagesWith("t_equipamentos"), (QList<int>{1, ultima}));
        QCOMPARE(m.pagesWith("leg_pm").size(), ultima);
        QCOMPARE(m.texts(1, "grupo").first(), QStringLiteral("01"));
        QCOMPARE(m.texts(1, "des_grupo").first(), QStringLiteral("MOTOR"));
        QCOMPARE(m.texts(ultima, "ass"), QStringList{"A00"});
        QStringList todos;
        for (int p = 1; p < ultima; ++p)
            todos << m.texts(p, "ass");
        // Summed over all pages of vehicle 100, so a service lost or repeated at a column or page
        // break changes the count.
        QCOMPARE(todos.size(), 90);
        // The second column of the first page starts to the right of the first.
        const QList<printing::report::PageItem>& itens = m.pages.first().items;
        // Starting values beyond the expected extremes: if page 1 had no services they would stay
        // 1000 and 0, and the final check would fail.
        double esquerda = 1000, direita = 0;
        for (const printing::report::PageItem& i : itens)
            if (i.name() == u"ass") {
                esquerda = std::min(esquerda, i.rect.left());
                direita = std::max(direita, i.rect.left());
            }
        QVERIFY(direita > esquerda + 80);
    }

    // Without rows the sheet still has one numbered page with its legend, but no checklist, as
    // there is no vehicle to start one.
    void folhaDeRevisaoVaziaEMirva() {
        const printing::report::PageModel vazia = Tqr_revisao3(
            {"VIACAO TESTE", "5"}, printing::report::rowsOf(QList<printing::report::Row>{}));
        QCOMPARE(vazia.pageCount(), 1);
        QCOMPARE(vazia.texts(1, "pagina"), QStringList{"1"});
        QVERIFY(vazia.pagesWith("t_equipamentos").isEmpty());
        QCOMPARE(vazia.texts(1, "legenda"), QStringList{"Legenda"});
        // With the same empty rows, the company name alone selects another title in place of the
        // usual one.
        const printing::report::PageModel mirva = Tqr_revisao3(
            {"EXPRESSO MIRVA", "5"}, printing::report::rowsOf(QList<printing::report::Row>{}));
        QCOMPARE(mirva.texts(1, "titulo"), QStringList{"REGISTRO DE OCORRÊNCIA TÉCNICA (REVISÃO)"});
    }
};

DARVO_TEST(TestServiceRequestPrint)

} // namespace test_service_request_print

#include "test_service_request_print.moc"
