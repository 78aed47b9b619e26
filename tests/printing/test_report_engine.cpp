#include "core/clock.h"
#include "core/generic.h"
#include "db/query.h"
#include "page_checks.h"
#include "printing/page_store.h"
#include "printing/report_layout.h"
#include "printing/report_render.h"
#include "scripted_dialogs.h"
#include "test_db.h"
#include "test_registry.h"

#include "printing/report_preview.h"
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <array>

namespace test_report_engine {

using namespace printing::report;

namespace {

constexpr double DetailHeight = 5;

Row vehicle(const QString& sector, const QString& code, double km) {
    return Row{{QStringLiteral("SETOR"), sector},
               {QStringLiteral("C_COD"), code},
               {QStringLiteral("C_KM"), km},
               {QStringLiteral("C_DAT"), QDate(2024, 3, 5)}};
}

QList<Row> vehicles(const QString& sector, int count, int first = 1) {
    QList<Row> rows;
    for (int i = 0; i < count; ++i)
        rows.append(vehicle(sector, QString::number(first + i), 1000.0 * (first + i) + 8));
    return rows;
}

// A page header (title, page "N de M", issue date), one group on the sector that starts a new
// page, the vehicle lines and a summary with the vehicle count.
Report fleetReport(bool newPagePerSector = true) {
    Report r;
    r.title = QStringLiteral("Frota por Setor");
    r.pageHeader.height = 20;
    r.pageHeader.add(Item::label(QStringLiteral("titulo"), {0, 0, 120, 6}, r.title))
        .add(Item::systemField(QStringLiteral("pagina"), {150, 0, 40, 6}, SystemValue::PageOfPages,
                               QStringLiteral("Pag ")))
        .add(Item::systemField(QStringLiteral("emissao"), {150, 7, 40, 6}, SystemValue::Date,
                               QStringLiteral("Emissão: ")))
        .add(Item::label(QStringLiteral("setor_pagina"), {0, 7, 60, 6}, {}));
    // The header shows the sector of the row that opens the page.
    r.pageHeader.beforePrint = [](BandEvent& e) {
        e.setText(QStringLiteral("setor_pagina"),
                  QStringLiteral("Setor ") + e.value(QStringLiteral("SETOR")).toString());
    };
    Group g = Group::onField(QStringLiteral("grupo"), QStringLiteral("SETOR"));
    g.newPage = newPagePerSector;
    g.header.height = 8;
    g.header.add(Item::dataField(QStringLiteral("setor"), {0, 1, 30, 6}, QStringLiteral("SETOR")));
    g.footer.height = 6;
    g.footer.add(Item::label(QStringLiteral("subtotal"), {0, 0, 60, 5}, {}));
    r.groups.append(g);
    r.detail.height = DetailHeight;
    r.detail.add(Item::dataField(QStringLiteral("veiculo"), {0, 0, 30, 5}, QStringLiteral("C_COD")))
        .add(Item::dataField(QStringLiteral("km3"), {40, 0, 30, 5}, QStringLiteral("C_KM"),
                             QStringLiteral("#,##0.0"))
                 .align(Qt::AlignRight | Qt::AlignVCenter))
        .add(Item::dataField(QStringLiteral("data"), {80, 0, 30, 5}, QStringLiteral("C_DAT"),
                             QStringLiteral("dd/mm/yyyy")));
    r.summary.height = 8;
    r.summary.add(Item::label(QStringLiteral("total"), {0, 0, 80, 6}, {}));
    return r;
}

// Counts lines as they print and writes the count into the footer and the summary.
void countLines(Report& r) {
    auto inGroup = std::make_shared<int>(0);
    auto total = std::make_shared<int>(0);
    r.detail.afterPrint = [inGroup, total](BandEvent&) {
        ++*inGroup;
        ++*total;
    };
    r.groups[0].footer.beforePrint = [inGroup](BandEvent& e) {
        e.setText(QStringLiteral("subtotal"), QStringLiteral("Veículos: %1").arg(*inGroup));
        *inGroup = 0;
    };
    r.summary.beforePrint = [total](BandEvent& e) {
        e.setText(QStringLiteral("total"), QStringLiteral("Total de veículos: %1").arg(*total));
    };
}

QStringList allTexts(const PageModel& m, const QString& name) {
    QStringList out;
    for (int p = 1; p <= m.pageCount(); ++p)
        out += m.texts(p, name);
    return out;
}

// The store's memory budget for one test; the usual one back after it.
class BudgetFor {
public:
    explicit BudgetFor(qint64 bytes)
        : usual_(PageStore::memoryBudget()) {
        PageStore::setMemoryBudget(bytes);
    }
    ~BudgetFor() { PageStore::setMemoryBudget(usual_); }
    BudgetFor(const BudgetFor&) = delete;
    BudgetFor& operator=(const BudgetFor&) = delete;

private:
    qint64 usual_;
};

// The rows of a report laid out two ways whose pages are compared: its rows, what else its band
// holds or its hook does, and the store's memory budget. The usual budget is returned.
qint64 pagesTwoWaysRows() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("also");
    QTest::addColumn<qint64>("budget");
    const qint64 usual = PageStore::memoryBudget();
    QTest::newRow("one page") << 5 << QString() << usual;
    QTest::newRow("many pages") << 400 << QString() << usual;
    QTest::newRow("many pages, in a file") << 400 << QString() << qint64(1024);
    QTest::newRow("an item cut at its band's foot") << 60 << QStringLiteral("cut") << usual;
    return usual;
}

// The same pages, item by item, every place to the bit; each page read on its own, last first.
void samePages(const PageModel& a, const PageModel& b) {
    QCOMPARE(a.pageCount(), b.pageCount());
    const auto bits = [](const QRectF& r) {
        return QByteArray(reinterpret_cast<const char*>(&r), sizeof r);
    };
    for (int page = a.pageCount() - 1; page >= 0; --page) {
        const QList<PageItem> x = a.pages.at(page).items;
        const QList<PageItem> y = b.pages.at(page).items;
        QCOMPARE(x.size(), y.size());
        for (qsizetype i = 0; i < x.size(); ++i) {
            QCOMPARE(x.at(i).name(), y.at(i).name());
            QCOMPARE(x.at(i).band(), y.at(i).band());
            QCOMPARE(x.at(i).text, y.at(i).text);
            QCOMPARE(bits(x.at(i).rect), bits(y.at(i).rect));
            QCOMPARE(x.at(i).font(), y.at(i).font());
            QCOMPARE(x.at(i).color(), y.at(i).color());
        }
    }
}

} // namespace

class TestReportEngine : public QObject {
    Q_OBJECT

private slots:
    void init() { Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(8, 30))); }
    void cleanup() { Clock::setFixed({}); }

    void masks_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands one decimal") << QVariant(10008.0) << "#,##0.0"
                                               << "10,008.0";
        QTest::newRow("comma-first mask") << QVariant(10008.04) << ",0.0"
                                          << "10,008.0";
        QTest::newRow("two decimals rounds half up") << QVariant(1234.565) << "#,##0.00"
                                                     << "1,234.57";
        QTest::newRow("negative") << QVariant(-1500.5) << "#,##0.0"
                                  << "-1,500.5";
        QTest::newRow("integer column") << QVariant(qint64(1234567)) << "#,##0"
                                        << "1,234,567";
        QTest::newRow("numeric text from the server")
            << QVariant(QStringLiteral("2500.7500")) << "#,##0.00"
            << "2,500.75";
        QTest::newRow("code text under a number mask stays")
            << QVariant(QStringLiteral("A12")) << "#,##0"
            << "A12";
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << "dd/mm/yyyy"
                              << "05/03/2024";
        QTest::newRow("ISO date text (SQLite)")
            << QVariant(QStringLiteral("2024-12-31")) << "dd/mm/yyyy"
            << "31/12/2024";
        QTest::newRow("date without mask") << QVariant(QDate(2024, 3, 5)) << ""
                                           << "05/03/2024";
        QTest::newRow("time minutes are n") << QVariant(QTime(7, 45)) << "hh:nn"
                                            << "07:45";
        QTest::newRow("null") << QVariant() << "#,##0.0"
                              << "";
        QTest::newRow("text without mask keeps its blanks")
            << QVariant(QStringLiteral("AB  ")) << ""
            << "AB  ";
    }
    void masks() {
        QFETCH(QVariant, value);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QCOMPARE(formatValue(value, mask), text);
    }

    // The date, time and page number items of every page: one moment for the whole report, each
    // item under its own prefix and mask, a prefix the hook changes from page to page included;
    // wherever the items are, in a band whose items are compared on every placement or in one
    // written whole as it was placed before.
    void systemFieldsOnEveryPage_data() {
        QTest::addColumn<QString>("band");
        QTest::addColumn<bool>("hooked"); // a hook changes the date's prefix page by page
        QTest::addColumn<bool>("keep");   // the hooks keep the styles
        QTest::newRow("page header, its hook changing a prefix")
            << QStringLiteral("header") << true << false;
        QTest::newRow("page footer, no hook") << QStringLiteral("footer") << false << false;
        QTest::newRow("detail, its hook keeping the styles and changing a prefix")
            << QStringLiteral("detail") << true << true;
        QTest::newRow("detail, no hook") << QStringLiteral("detail") << false << false;
    }
    void systemFieldsOnEveryPage() {
        QFETCH(QString, band);
        QFETCH(bool, hooked);
        QFETCH(bool, keep);
        Report r;
        r.pageHeader.height = 10;
        r.pageFooter.height = 10;
        r.detail.height = 100;
        r.detail.newPageBefore = true;
        r.detail.add(
            Item::dataField(QStringLiteral("veiculo"), {0, 0, 30, 5}, QStringLiteral("C_COD")));
        Band& b = band == u"header" ? r.pageHeader : band == u"footer" ? r.pageFooter : r.detail;
        const double y = band == u"detail" ? 10 : 0;
        b.add(Item::systemField(QStringLiteral("data"), {0, y, 40, 5}, SystemValue::Date,
                                QStringLiteral("Emissão: ")))
            .add(Item::systemField(QStringLiteral("hora"), {40, y, 30, 5}, SystemValue::Time,
                                   QStringLiteral("às "), QStringLiteral("hh:nn")))
            .add(Item::systemField(QStringLiteral("quando"), {70, y, 50, 5}, SystemValue::DateTime))
            .add(Item::systemField(QStringLiteral("dia"), {120, y, 30, 5}, SystemValue::Date, {},
                                   QStringLiteral("dd/mm")))
            .add(Item::systemField(QStringLiteral("pagina"), {150, y, 20, 5},
                                   SystemValue::PageNumber, QStringLiteral("Pág ")))
            .add(Item::systemField(QStringLiteral("folha"), {170, y, 20, 5},
                                   SystemValue::PageNumber, {}, QStringLiteral("000")));
        if (hooked)
            b.beforePrint = [](BandEvent& e) {
                // One vehicle a page: the detail's row tells its page.
                const int page = e.band.kind == BandKind::Detail
                                     ? e.value(QStringLiteral("C_COD")).toInt()
                                     : e.page;
                e.item(QStringLiteral("data")).text =
                    page % 2 ? QStringLiteral("Emissão: ") : QStringLiteral("Emitido em ");
            };
        b.hooksKeepStyles = keep;
        const PageModel m = layout(r, rowsOf(vehicles(QStringLiteral("A"), 12)));
        QCOMPARE(m.pageCount(), 12);
        for (int page = 1; page <= 12; ++page) {
            const QString prefix =
                !hooked || page % 2 ? QStringLiteral("Emissão: ") : QStringLiteral("Emitido em ");
            QCOMPARE(m.texts(page, "veiculo"), QStringList{QString::number(page)});
            QCOMPARE(m.texts(page, "data"), QStringList{prefix + QStringLiteral("10/03/2024")});
            QCOMPARE(m.texts(page, "hora"), QStringList{"às 08:30"});
            QCOMPARE(m.texts(page, "quando"), QStringList{"10/03/2024 08:30:00"});
            QCOMPARE(m.texts(page, "dia"), QStringList{"10/03"});
            QCOMPARE(m.texts(page, "pagina"), QStringList{QStringLiteral("Pág %1").arg(page)});
            QCOMPARE(m.texts(page, "folha"),
                     QStringList{QStringLiteral("%1").arg(page, 3, 10, QChar(u'0'))});
            const PageItem* folha = m.pages.at(page - 1).find(QStringLiteral("folha"));
            QVERIFY(folha);
            const double top = band == u"footer" ? 297 - 10 - 10 : band == u"detail" ? 30 : 10;
            QCOMPARE(folha->rect, QRectF(180, top, 20, 5));
        }
    }

    // A change of sector starts a new page; the page header of the new page sees the row that
    // opened it; the footers and the summary close the groups with their counts.
    void groupChangeStartsNewPage() {
        Report r = fleetReport();
        countLines(r);
        QList<Row> rows = vehicles(QStringLiteral("A"), 3);
        rows += vehicles(QStringLiteral("B "), 2, 10); // trailing blank: same key as "B"
        rows += vehicles(QStringLiteral("B"), 1, 12);
        const PageModel m = layout(r, rowsOf(rows));

        QCOMPARE(m.pageCount(), 2);
        QCOMPARE(m.texts(1, "setor"), QStringList{"A"});
        QCOMPARE(m.texts(2, "setor"), QStringList{"B "});
        QCOMPARE(m.texts(1, "veiculo"), (QStringList{"1", "2", "3"}));
        QCOMPARE(m.texts(2, "veiculo"), (QStringList{"10", "11", "12"}));
        QCOMPARE(m.texts(2, "km3"), (QStringList{"10,008.0", "11,008.0", "12,008.0"}));
        QCOMPARE(m.texts(1, "subtotal"), QStringList{"Veículos: 3"});
        QCOMPARE(m.texts(2, "subtotal"), QStringList{"Veículos: 3"});
        QCOMPARE(m.texts(2, "total"), QStringList{"Total de veículos: 6"});
        QCOMPARE(m.texts(1, "setor_pagina"), QStringList{"Setor A"});
        QCOMPARE(m.texts(2, "setor_pagina"), QStringList{"Setor B "});
        QCOMPARE(allTexts(m, "pagina"), (QStringList{"Pag 1 de 2", "Pag 2 de 2"}));
        QCOMPARE(m.texts(2, "emissao"), QStringList{"Emissão: 10/03/2024"});
        QCOMPARE(m.texts(1, "data").first(), QStringLiteral("05/03/2024"));

        // Without "new page" the two sectors share the page.
        const PageModel together = layout(fleetReport(false), rowsOf(rows));
        QCOMPARE(together.pageCount(), 1);
        QCOMPARE(together.texts(1, "setor"), (QStringList{"A", "B "}));
    }

    // More lines than fit on a page go on to the next pages under a repeated page header; no line
    // is lost or repeated, and none passes the bottom margin.
    void overflowContinuesOnNextPage() {
        Report r = fleetReport();
        r.pageFooter.height = 8;
        r.pageFooter.add(Item::systemField(QStringLiteral("rodape"), {0, 1, 60, 6},
                                           SystemValue::PageNumber, QStringLiteral("Página: ")));
        const QList<Row> rows = vehicles(QStringLiteral("A"), 120);
        const PageModel m = layout(r, rowsOf(rows));

        QVERIFY(m.pageCount() >= 3);
        QStringList expected;
        for (const Row& row : rows)
            expected.append(row.value("C_COD").toString());
        QCOMPARE(allTexts(m, "veiculo"), expected);
        QCOMPARE(m.pagesWith("titulo").size(), m.pageCount());
        QCOMPARE(m.pagesWith("setor"), QList<int>{1}); // the group header does not repeat
        QCOMPARE(m.texts(2, "rodape"), QStringList{"Página: 2"});
        const double footTop = 297 - 10 - 8;
        for (const Page& page : m.pages) {
            QVERIFY(!page.texts("veiculo").isEmpty());
            for (const PageItem& item : page.items)
                if (item.band() == "detail")
                    QVERIFY2(item.rect.bottom() <= footTop + 1e-6, qPrintable(item.text));
            QCOMPARE(page.find("rodape")->rect.top(), footTop + 1);
        }
        // Lines on a page follow each other band by band.
        const Page& p2 = m.pages.at(1);
        QList<double> tops;
        for (const PageItem& item : p2.items)
            if (item.name() == "veiculo")
                tops.append(item.rect.top());
        for (qsizetype i = 1; i < tops.size(); ++i)
            QCOMPARE(tops.at(i) - tops.at(i - 1), DetailHeight);
        QCOMPARE(tops.first(), 10 + 20.0); // right under the page header
    }

    void emptyDataSet_data() {
        QTest::addColumn<bool>("printIfEmpty");
        QTest::addColumn<int>("pages");
        QTest::newRow("off: nothing to print") << false << 0;
        QTest::newRow("on: header and summary") << true << 1;
    }
    void emptyDataSet() {
        QFETCH(bool, printIfEmpty);
        QFETCH(int, pages);
        Report r = fleetReport();
        countLines(r);
        r.printIfEmpty = printIfEmpty;
        r.titleBand.height = 10;
        r.titleBand.add(Item::label(QStringLiteral("cabec"), {0, 0, 100, 8}, "Relatório"));
        const PageModel m = layout(r, rowsOf(QList<Row>{}));
        QCOMPARE(m.pageCount(), pages);
        if (pages == 0)
            return;
        QCOMPARE(m.texts(1, "cabec"), QStringList{"Relatório"});
        QCOMPARE(m.texts(1, "total"), QStringList{"Total de veículos: 0"});
        QCOMPARE(m.texts(1, "pagina"), QStringList{"Pag 1 de 1"});
        QVERIFY(m.texts(1, "setor").isEmpty());
        QVERIFY(m.texts(1, "subtotal").isEmpty());
    }

    // Hooks skip rows, hide items and recolour them; changes last for the run only, so laying the
    // same definition out again starts from the design.
    void hooks() {
        Report r = fleetReport();
        countLines(r);
        r.detail.add(Item::label(QStringLiteral("aviso"), {120, 0, 30, 5}, {}));
        r.detail.beforePrint = [](BandEvent& e) {
            const double km = e.value(QStringLiteral("C_KM")).toDouble();
            if (e.value(QStringLiteral("C_COD")).toString() == "2") {
                e.print = false; // a row the report's filters reject
                return;
            }
            e.item(QStringLiteral("km3")).color = km > 3000 ? Qt::red : Qt::black;
            e.setText(QStringLiteral("aviso"), km > 3000 ? QStringLiteral("ALTO") : QString());
            e.setVisible(QStringLiteral("data"), km < 4000);
        };
        r.groups[0].footer.beforePrint = [](BandEvent& e) { e.print = false; };
        const PageModel m = layout(r, rowsOf(vehicles(QStringLiteral("A"), 4)));

        QCOMPARE(m.texts(1, "veiculo"), (QStringList{"1", "3", "4"}));
        QCOMPARE(m.texts(1, "aviso"), (QStringList{"", "ALTO", "ALTO"}));
        QCOMPARE(m.texts(1, "data").size(), 2); // hidden on the 4,008 km line
        QList<QColor> colours;
        QList<const ItemStyle*> styles;
        for (const PageItem& item : m.pages.first().items)
            if (item.name() == "km3") {
                colours.append(item.color());
                styles.append(item.style.get());
            }
        QCOMPARE(colours, (QList<QColor>{Qt::black, Qt::red, Qt::red}));
        // Items printed alike share one style; the recoloured one has its own.
        QVERIFY(styles.at(0) != styles.at(1));
        QCOMPARE(styles.at(1), styles.at(2));
        QVERIFY(m.texts(1, "subtotal").isEmpty());
        QCOMPARE(m.texts(1, "total"), QStringList{"Total de veículos: 3"});

        // The definition is untouched.
        QVERIFY(r.detail.find(QStringLiteral("aviso"))->text.isEmpty());
        QVERIFY(r.detail.find(QStringLiteral("data"))->visible);

        // A hook that grows the header (an extra line shown) moves everything below it.
        Report tall = fleetReport();
        tall.pageHeader.beforePrint = [](BandEvent& e) { e.band.height = 35; };
        const PageModel grown = layout(tall, rowsOf(vehicles(QStringLiteral("A"), 1)));
        QCOMPARE(grown.pages.first().find("setor")->rect.top(), 10 + 35 + 1.0);
    }

    // A hook may ask for a new page before or after its band (a page per vehicle, a page after
    // each sector footer).
    void hookPageBreaks() {
        Report r = fleetReport(false);
        r.summary.enabled = false;
        r.groups[0].footer.afterPrint = [](BandEvent& e) { e.newPageAfter = true; };
        QList<Row> rows = vehicles(QStringLiteral("A"), 2);
        rows += vehicles(QStringLiteral("B"), 2, 5);
        const PageModel m = layout(r, rowsOf(rows));
        QCOMPARE(m.pageCount(), 2); // the break after the last footer opens no empty page
        QCOMPARE(m.texts(2, "veiculo"), (QStringList{"5", "6"}));

        Report r2 = fleetReport(false);
        r2.detail.beforePrint = [](BandEvent& e) {
            e.newPageBefore = e.value(QStringLiteral("C_COD")).toString() == "2";
        };
        const PageModel m2 = layout(r2, rowsOf(vehicles(QStringLiteral("A"), 3)));
        QCOMPARE(m2.texts(1, "veiculo"), QStringList{"1"});
        QCOMPARE(m2.texts(2, "veiculo"), (QStringList{"2", "3"}));

        // An empty group header (height 0, nothing on it) still starts each group's page.
        Report r3 = fleetReport();
        r3.groups[0].header.height = 0;
        r3.groups[0].header.items.clear();
        const PageModel m3 = layout(r3, rowsOf(rows));
        QCOMPARE(m3.pageCount(), 2);
        QCOMPARE(m3.texts(1, "veiculo"), (QStringList{"1", "2"}));
        QCOMPARE(m3.pages.at(1).find("veiculo")->rect.top(), 10 + 20.0);
    }

    // A memo grows its band and the rules that follow the band; the next line moves down.
    void memoGrowsBand() {
        Report r;
        r.detail.height = 6;
        Item memo = Item::memo(QStringLiteral("exe2"), {0, 0, 30, 5}, {}, QStringLiteral("NOMES"));
        r.detail.add(memo).add(
            Item::dataField(QStringLiteral("cod"), {40, 0, 20, 5}, QStringLiteral("COD")));
        Item rule = Item::vline(QStringLiteral("sh1"), 35, 0, 6);
        rule.stretchWithBand = true;
        r.detail.add(rule);
        const QString names = QStringLiteral("JOSE DA SILVA\nMARIA APARECIDA\nJOAO PEREIRA");
        const PageModel m = layout(
            r, rowsOf({Row{{"COD", "1"}, {"NOMES", names}}, Row{{"COD", "2"}, {"NOMES", "ANA"}}}));
        const Page& p = m.pages.first();
        QList<const PageItem*> codes, memos, rules;
        for (const PageItem& item : p.items) {
            if (item.name() == "cod")
                codes.append(&item);
            if (item.name() == "exe2")
                memos.append(&item);
            if (item.name() == "sh1")
                rules.append(&item);
        }
        const double lines3 = textHeight(memo.font, 30, names, true);
        QVERIFY(lines3 > 2.5 * textHeight(memo.font, 30, QStringLiteral("ANA"), true));
        QCOMPARE(memos.first()->text, names);
        QCOMPARE(memos.first()->rect.height(), lines3);
        const double grownBand = 6 + (lines3 - 5);
        QCOMPARE(codes.at(1)->rect.top() - codes.at(0)->rect.top(), grownBand);
        QCOMPARE(rules.first()->rect.height(), grownBand);
        QCOMPARE(rules.at(1)->rect.height(), 6.0); // the one-line memo leaves its band alone
    }

    // A band taller than the page is cut at the foot of the page instead of opening pages forever.
    void bandTallerThanPage() {
        Report r;
        r.detail.height = 400;
        r.detail.add(Item::label(QStringLiteral("big"), {0, 0, 50, 390}, "x"));
        const PageModel m = layout(r, rowsOf(QList<Row>(3, Row{{"A", 1}})));
        QCOMPARE(m.pageCount(), 3);
        for (const Page& page : m.pages)
            QVERIFY(page.find("big")->rect.bottom() <= 297 - 10 + 1e-6);
    }

    void subDetailRowsFollowTheirMaster() {
        Report r;
        r.detail.height = 6;
        r.detail.add(Item::dataField(QStringLiteral("os"), {0, 0, 20, 5}, QStringLiteral("OS")));
        SubDetail sub;
        sub.band = Band(QStringLiteral("servicos"), BandKind::SubDetail, 5);
        sub.band.add(Item::dataField(QStringLiteral("ser"), {10, 0, 20, 5}, QStringLiteral("SER")));
        sub.rows = [](const Row& master) {
            QList<Row> out;
            for (int i = 1; i <= master.value("OS").toInt(); ++i)
                out.append(Row{{"SER", QStringLiteral("S%1").arg(i)}});
            return out;
        };
        r.subDetails.append(sub);
        const PageModel m = layout(r, rowsOf({Row{{"OS", 2}}, Row{{"OS", 0}}, Row{{"OS", 1}}}));
        QStringList order;
        for (const PageItem& item : m.pages.first().items)
            order.append(item.text);
        QCOMPARE(order, (QStringList{"2", "S1", "S2", "0", "1", "S1"}));
    }

    // Rows of one data set need not hold the same fields: a field missing from a row, or moved
    // by fields before it, is still found by name, and a lower-case name finds an upper-case
    // column.
    void rowsOfDifferentFields() {
        Report r;
        r.detail.height = 6;
        r.detail.add(Item::dataField(QStringLiteral("b"), {0, 0, 20, 5}, QStringLiteral("B")));
        r.detail.add(Item::dataField(QStringLiteral("km"), {20, 0, 20, 5}, QStringLiteral("c_km")));
        const PageModel m =
            layout(r, rowsOf({Row{{"A", 1}, {"B", "b1"}, {"C_KM", 10}}, Row{{"B", "b2"}},
                              Row{{"0", 0}, {"A", 1}, {"AA", 2}, {"B", "b3"}, {"C_KM", 30}},
                              Row{{"C_KM", 40}}, Row{{"A", 1}, {"B", "b5"}, {"C_KM", 50}}}));
        QCOMPARE(m.texts(1, "b"), (QStringList{"b1", "b2", "b3", "", "b5"}));
        QCOMPARE(m.texts(1, "km"), (QStringList{"10", "", "30", "40", "50"}));
    }

    // Reports printed together: each begins a page, pages number on, the count covers all.
    void reportsPrintedTogether() {
        Report first = fleetReport();
        Report second = fleetReport();
        second.printIfEmpty = true;
        const PageModel m = layoutAll(
            {{&first, rowsOf(vehicles(QStringLiteral("A"), 2))}, {&second, rowsOf(QList<Row>{})}});
        QCOMPARE(m.pageCount(), 2);
        QCOMPARE(allTexts(m, "pagina"), (QStringList{"Pag 1 de 2", "Pag 2 de 2"}));
        QVERIFY(m.texts(2, "veiculo").isEmpty());
    }

    // Rows straight from a query: column names read alike on every server.
    void rowsFromQuery() {
        TestDb t;
        db::execute(t.db(), QStringLiteral("CREATE TABLE ENGINE_ROWS (C_COD CHAR(8), C_KM "
                                           "NUMERIC(15,4), C_DAT DATE, SETOR CHAR(2))"));
        db::Query ins(t.db());
        ins.prepare(QStringLiteral("INSERT INTO ENGINE_ROWS VALUES (?, ?, ?, ?)"));
        for (int i = 1; i <= 3; ++i)
            ins.bind(QStringLiteral("%1").arg(i))
                .bind(Fixed::fromDouble(10008.0 * i))
                .bind(QDate(2024, 1, i))
                .bind(QStringLiteral("A"))
                .exec();
        db::Query q(t.db(), QStringLiteral("SELECT C_COD, C_KM, C_DAT, SETOR FROM ENGINE_ROWS "
                                           "ORDER BY C_COD"));
        q.exec();
        const PageModel m = layout(fleetReport(), rowsOf(q));
        QCOMPARE(m.texts(1, "km3"), (QStringList{"10,008.0", "20,016.0", "30,024.0"}));
        QCOMPARE(m.texts(1, "data"), (QStringList{"01/01/2024", "02/01/2024", "03/01/2024"}));
        QCOMPARE(m.texts(1, "veiculo").first().trimmed(), QStringLiteral("1"));
    }

    // The PDF has the model's pages: pdftoppm turns each into one non-empty picture.
    void pdfPages() {
        const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
        if (pdftoppm.isEmpty())
            QSKIP("pdftoppm is not installed");
        QTemporaryDir dir;
        Report r = fleetReport();
        r.page.orientation = QPageLayout::Landscape;
        r.detail.add(Item::rectangle(QStringLiteral("caixa"), {0, 0, 120, 5}).fill(Qt::lightGray));
        QImage logo(20, 10, QImage::Format_RGB32);
        logo.fill(Qt::blue);
        r.pageHeader.add(Item::image(QStringLiteral("logo"), {125, 0, 20, 10}, logo));
        QList<Row> rows = vehicles(QStringLiteral("A"), 45);
        rows += vehicles(QStringLiteral("B"), 3, 100);
        const PageModel m = layout(r, rowsOf(rows));
        QVERIFY(m.pageCount() >= 3);
        QCOMPARE(m.pages.first().size, QSizeF(297, 210));

        const QString pdf = dir.filePath(QStringLiteral("frota.pdf"));
        QVERIFY(savePdf(m, pdf));
        QProcess p;
        p.start(pdftoppm, {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), pdf,
                           dir.filePath(QStringLiteral("pagina"))});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QFileInfoList pngs = QDir(dir.path()).entryInfoList({QStringLiteral("pagina*.png")});
        QCOMPARE(pngs.size(), m.pageCount());
        for (const QFileInfo& f : pngs) {
            QVERIFY(f.size() > 0);
            const QImage img(f.filePath());
            QVERIFY(!img.isNull());
            QVERIFY(img.width() > img.height()); // landscape
        }

        QVERIFY(!savePdf(PageModel{}, dir.filePath(QStringLiteral("vazio.pdf"))));
    }

    // A long report is laid out as its pages are read and holds only a few of them as items at
    // a time, its pages kept compact in memory or, past a budget, in a file; the pages read
    // back, printed or exported are those a whole pass lays out.
    void longReportIsLaidOutAsItIsRead_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("noteLength");
        QTest::addColumn<qint64>("budget");
        QTest::newRow("pages kept in memory") << 6000 << 0 << PageStore::memoryBudget();
        QTest::newRow("pages kept in a file") << 6000 << 40 << qint64(64 * 1024);
    }
    void longReportIsLaidOutAsItIsRead() {
        QFETCH(int, rows);
        QFETCH(int, noteLength);
        QFETCH(qint64, budget);
        const BudgetFor withBudget(budget);
        const auto report = [&] {
            Report r = fleetReport(false);
            countLines(r);
            r.detail.add(
                Item::dataField(QStringLiteral("nota"), {112, 0, 80, 5}, QStringLiteral("NOTA")));
            return r;
        };
        const auto data = [&] {
            QList<Row> list = vehicles(QStringLiteral("A"), rows / 2);
            list += vehicles(QStringLiteral("B"), rows - rows / 2, 100000);
            for (Row& row : list)
                row.insert(QStringLiteral("NOTA"),
                           QString(noteLength, u'x') +
                               row.value(QStringLiteral("C_COD")).toString());
            return rowsOf(list);
        };
        const Report whole = report();
        const PageModel eager = layout(whole, data());
        const qsizetype count = eager.pages.size();
        QVERIFY(count > 3 * PageStore::CachedPages);
        QVERIFY(eager.pages.pagesHeld() == 0);

        // A page read back (from the file, past the budget) between two pages laid out: the
        // pages laid out after it still go to the end.
        {
            const Report again = report();
            const PageModel m = layoutLazily({{&again, data()}});
            QCOMPARE(m.pages.at(count / 2).texts(QStringLiteral("veiculo")),
                     eager.pages.at(count / 2).texts(QStringLiteral("veiculo")));
            QVERIFY(!m.pages.complete());
            QCOMPARE(m.pages.at(count - 1).texts(QStringLiteral("veiculo")),
                     eager.pages.at(count - 1).texts(QStringLiteral("veiculo")));
        }

        const Report asRead = report();
        const PageModel lazy = layoutLazily({{&asRead, data()}});
        QCOMPARE(lazy.pages.laidOut(), 0);
        QCOMPARE(lazy.pages.at(0).texts(QStringLiteral("veiculo")),
                 eager.pages.at(0).texts(QStringLiteral("veiculo")));
        QCOMPARE(lazy.pages.laidOut(), 2);
        QVERIFY(!lazy.pages.complete());
        // The page count is not known yet: the text waiting for it shows its prefix alone.
        QCOMPARE(lazy.pages.at(0).texts(QStringLiteral("pagina")), QStringList{"Pag "});

        const QString last = QStringLiteral("Pag %1 de %1").arg(count);
        QCOMPARE(lazy.pages.at(count - 1).texts(QStringLiteral("pagina")), QStringList{last});
        QVERIFY(lazy.pages.complete());
        QVERIFY(!lazy.pages.has(count));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, lazy.pages.at(count));
        QCOMPARE(lazy.pages.at(0).texts(QStringLiteral("pagina")),
                 QStringList{"Pag 1 de " + QString::number(count)});
        QVERIFY(lazy.pages.pagesHeld() <= 2);
        QCOMPARE(lazy.texts(int(count), QStringLiteral("total")),
                 QStringList{QStringLiteral("Total de veículos: %1").arg(rows)});

        qsizetype p = 0;
        for (const Page& page : lazy.pages) {
            const Page& expected = eager.pages.at(p++);
            QCOMPARE(page.items.size(), expected.items.size());
            for (qsizetype i = 0; i < page.items.size(); ++i) {
                QCOMPARE(page.items.at(i).name(), expected.items.at(i).name());
                QCOMPARE(page.items.at(i).rect, expected.items.at(i).rect);
                QCOMPARE(page.items.at(i).text, expected.items.at(i).text);
            }
        }
        QCOMPARE(p, count);
        QVERIFY(lazy.pages.pagesHeld() <= PageStore::CachedPages);
        QVERIFY(eager.pages.pagesHeld() <= PageStore::CachedPages);
        QVERIFY(lazy.pages.bytesInMemory() <= budget);
        QVERIFY(lazy.pages.bytesInMemory() > 0);

        // The PDF has every page, each read once as it is drawn.
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("longo.pdf"));
        QVERIFY(savePdf(lazy, pdf));
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.count("/Type /Page\n"), count);
        QVERIFY(lazy.pages.pagesHeld() <= PageStore::CachedPages);
    }

    // A hook that recolours an item row by row makes as many styles as colours it uses, however
    // many rows it colours: the store keeps every style it was handed for good.
    void recolouredItemsShareTheirStyles() {
        Report r = fleetReport(false);
        r.detail.beforePrint = [](BandEvent& e) {
            const bool odd = e.value(QStringLiteral("C_COD")).toInt() % 2;
            e.item(QStringLiteral("km3")).color = odd ? Qt::red : Qt::black;
        };
        const PageModel m = layout(r, rowsOf(vehicles(QStringLiteral("A"), 6000)));
        QVERIFY(m.pages.size() > 3 * PageStore::CachedPages);
        QList<QColor> colours;
        for (const PageItem& item : m.pages.at(m.pages.size() - 1).items)
            if (item.name() == "km3")
                colours.append(item.color());
        QVERIFY(colours.size() >= 2);
        QCOMPARE(colours.at(colours.size() - 1), QColor(Qt::black)); // vehicle 6000
        QCOMPARE(colours.at(colours.size() - 2), QColor(Qt::red));
        // Each item of the report in one or two colours, not one style per row.
        QVERIFY2(m.pages.stylesHeld() <= 16, qPrintable(QString::number(m.pages.stylesHeld())));
    }

    // A hook that keeps the styles still sets texts, heights and visibility row by row: the pages
    // are those of the same hook whose items' styles are compared on every row, every place to
    // the bit, whatever else the hook does with the band and wherever the pages are kept.
    void hooksKeepingStyles_data() {
        const qint64 usual = pagesTwoWaysRows();
        QTest::newRow("an item moved row by row") << 60 << QStringLiteral("move") << usual;
        QTest::newRow("the page count in the band") << 60 << QStringLiteral("count") << usual;
        QTest::newRow("a memo that grows row by row") << 60 << QStringLiteral("memo") << usual;
        // Rows whose items stand as the row before's are written as the band's place and the
        // texts that vary: their pages are those placed item by item all the same.
        QTest::newRow("items that stand still") << 400 << QStringLiteral("still") << usual;
        QTest::newRow("items that stand still, in a file")
            << 400 << QStringLiteral("still") << qint64(1024);
        QTest::newRow("a caption written over where it is held")
            << 60 << QStringLiteral("still, written over") << usual;
        QTest::newRow("a caption changed once") << 60 << QStringLiteral("still, once") << usual;
        QTest::newRow("a memo shown every other row")
            << 60 << QStringLiteral("still, memo every other row") << usual;
        QTest::newRow("an item cut at its band's foot, standing still")
            << 60 << QStringLiteral("still, cut") << usual;
    }
    void hooksKeepingStyles() {
        QFETCH(int, rows);
        QFETCH(QString, also);
        QFETCH(qint64, budget);
        const BudgetFor withBudget(budget);
        const bool still = also.startsWith(u"still");
        const auto hooked = [&also, still](bool keep) {
            Report r = fleetReport(false);
            r.detail.add(Item::label(QStringLiteral("aviso"), {120, 0, 30, 5}, {}));
            r.detail.add(
                Item::label(QStringLiteral("legenda"), {0, 6, 30, 2}, QStringLiteral("Veículo")));
            if (still)
                r.detail.add(Item::systemField(QStringLiteral("quando"), {100, 6, 30, 2},
                                               SystemValue::DateTime, QStringLiteral("Em ")));
            // A caption whose characters are held elsewhere and written over row by row.
            auto held = std::make_shared<std::array<char16_t, 3>>();
            if (also.contains(u"cut"))
                r.detail.add(Item::label(QStringLiteral("alto"), {160, 1, 20, 12}, {}));
            if (also == u"count")
                r.detail.add(Item::systemField(QStringLiteral("folhas"), {160, 0, 30, 5},
                                               SystemValue::PageOfPages));
            if (also == u"memo" || also.endsWith(u"memo every other row"))
                r.detail.add(Item::memo(QStringLiteral("nota"), {160, 0, 30, 5}));
            r.detail.hooksKeepStyles = keep;
            r.detail.beforePrint = [&also, still, held](BandEvent& e) {
                const int code = e.value(QStringLiteral("C_COD")).toInt();
                e.setText(QStringLiteral("aviso"), QString::number(code * 7));
                if (!still)
                    e.setVisible(QStringLiteral("data"), code % 3 != 0);
                if (also.endsWith(u"written over")) {
                    *held = {u'N', char16_t(u'0' + code / 10 % 10), char16_t(u'0' + code % 10)};
                    e.item(QStringLiteral("legenda")).text =
                        QString::fromRawData(reinterpret_cast<const QChar*>(held->data()), 3);
                }
                if (also.endsWith(u"once") && code == 5) {
                    e.setText(QStringLiteral("legenda"), QStringLiteral("Carro"));
                    e.item(QStringLiteral("quando")).mask = QStringLiteral("dd/mm/yyyy");
                }
                if (also.endsWith(u"memo every other row")) {
                    e.setVisible(QStringLiteral("nota"), code % 2 == 0);
                    e.setText(QStringLiteral("nota"), QStringLiteral("A\nB\nC"));
                }
                e.band.height = code % 2 ? 6 : 9;
                if (also == u"move")
                    e.item(QStringLiteral("aviso")).rect.moveLeft(120 + code % 20 * 0.1);
                if (also == u"memo")
                    e.setText(QStringLiteral("nota"),
                              QStringList(code % 4 + 1, QStringLiteral("LINHA")).join(u'\n'));
            };
            return r;
        };
        const Report kept = hooked(true);
        const Report compared = hooked(false);
        const PageModel a = layout(kept, rowsOf(vehicles(QStringLiteral("A"), rows)));
        const PageModel b = layout(compared, rowsOf(vehicles(QStringLiteral("A"), rows)));
        QCOMPARE(a.pageCount(), b.pageCount());
        QCOMPARE(a.texts(1, "aviso").mid(0, 3), (QStringList{"7", "14", "21"}));
        QCOMPARE(a.texts(1, "data").size(), b.texts(1, "data").size());
        samePages(a, b);
        if (QTest::currentTestFailed())
            return;
        if (also.contains(u"cut"))
            QCOMPARE(a.pages.at(0).find(QStringLiteral("alto"))->rect.height(), 5.0);
        if (also.endsWith(u"written over"))
            QCOMPARE(a.texts(1, "legenda").mid(0, 3), (QStringList{"N01", "N02", "N03"}));
        if (also.endsWith(u"once")) {
            QCOMPARE(allTexts(a, "legenda").mid(3, 3), (QStringList{"Veículo", "Carro", "Carro"}));
            QCOMPARE(allTexts(a, "quando").mid(3, 2),
                     (QStringList{"Em 10/03/2024 08:30:00", "Em 10/03/2024"}));
        }
        if (also == u"memo") {
            // The third row's memo of four lines is taller than the fourth's of one.
            const QList<PageItem> x = a.pages.at(0).items;
            QList<double> heights;
            for (const PageItem& item : x)
                if (item.name() == "nota")
                    heights.append(item.rect.height());
            QVERIFY(heights.size() >= 4);
            QVERIFY(heights.at(2) > heights.at(3) + 5);
        }
    }

    // Items that show a row's cells kept by the band (Band::cells) give the pages of a
    // hook that puts the same texts in them row by row, to the bit: a band without hooks is
    // written as its place and its cells' texts, read where they are kept.
    void cellsKeptByTheBand_data() {
        const qint64 usual = pagesTwoWaysRows();
        QTest::newRow("a hook that hides an item") << 60 << QStringLiteral("hook") << usual;
        QTest::newRow("a memo cell that grows") << 60 << QStringLiteral("memo") << usual;
        QTest::newRow("rows past the cells made") << 60 << QStringLiteral("short") << usual;
    }
    void cellsKeptByTheBand() {
        QFETCH(int, rows);
        QFETCH(QString, also);
        QFETCH(qint64, budget);
        const BudgetFor withBudget(budget);
        // Three cells a row; an empty one every fifth row; a caption and a line that never change.
        auto texts = std::make_shared<CellTexts>(3);
        const int made = also == u"short" ? rows / 2 : rows;
        for (int row = 0; row < made; ++row) {
            texts->add(QStringLiteral("V%1").arg(row));
            texts->add(row % 5 == 0 ? QString() : QString::number(row * 1.5, 'f', 1));
            texts->add(also == u"memo" ? QStringList(row % 4 + 1, QStringLiteral("L")).join(u'\n')
                                       : QStringLiteral("Garagem %1").arg(row % 3));
            texts->endRow();
        }
        const QList<std::pair<qsizetype, qsizetype>> cells = {{0, 0}, {2, 1}, {3, 2}};
        const auto report = [&](bool byBand) {
            Report r;
            r.pageHeader.height = 10;
            r.pageHeader.add(
                Item::label(QStringLiteral("cab"), {0, 0, 60, 5}, QStringLiteral("Frota")));
            r.detail.height = 6;
            r.detail.add(Item::label(QStringLiteral("cod"), {0, 0, 30, 5}, {}))
                .add(Item::label(QStringLiteral("rotulo"), {32, 0, 12, 5}, QStringLiteral("Km:")))
                .add(Item::label(QStringLiteral("km"), {45, 0, 30, 5}, {}))
                .add(also == u"memo" ? Item::memo(QStringLiteral("gar"), {80, 0, 40, 5})
                                     : Item::label(QStringLiteral("gar"), {80, 0, 40, 5}, {}))
                .add(Item::hline(QStringLiteral("linha"), 0, 5.8, 120));
            if (also == u"cut")
                r.detail.add(
                    Item::label(QStringLiteral("alto"), {130, 1, 20, 12}, QStringLiteral("Alto")));
            const bool hides = also == u"hook";
            if (byBand) {
                r.detail.cells = std::make_shared<const BandCells>(BandCells{texts, cells});
                if (hides) {
                    r.detail.hooksKeepStyles = true;
                    r.detail.beforePrint = [](BandEvent& e) {
                        e.setVisible(QStringLiteral("rotulo"), e.rowIndex % 3 != 0);
                    };
                }
            } else
                r.detail.beforePrint = [&texts, &cells, hides](BandEvent& e) {
                    for (const auto& [item, cell] : cells)
                        e.band.items[item].text = texts->cell(e.rowIndex, cell).toString();
                    if (hides)
                        e.setVisible(QStringLiteral("rotulo"), e.rowIndex % 3 != 0);
                };
            return r;
        };
        QList<Row> data;
        for (int i = 0; i < rows; ++i)
            data.append(Row());
        const Report byBand = report(true);
        const Report hooked = report(false);
        const PageModel a = layout(byBand, rowsOf(data));
        const PageModel b = layout(hooked, rowsOf(data));
        QCOMPARE(a.pageCount(), b.pageCount());
        QCOMPARE(a.texts(1, "cod").mid(0, 3), (QStringList{"V0", "V1", "V2"}));
        QCOMPARE(a.texts(1, "km").mid(0, 3), (QStringList{"", "1.5", "3.0"}));
        samePages(a, b);
        if (QTest::currentTestFailed())
            return;
        if (also == u"short")
            QCOMPARE(allTexts(a, "cod").at(rows - 1), QString());
        // Laid out again from the same report: the same pages (print after preview).
        const PageModel again = layout(byBand, rowsOf(data));
        QCOMPARE(allTexts(again, "km"), allTexts(a, "km"));
    }

    // Each placed item keeps its own style when a page holds many styles, more than the store
    // remembers by address, and when pages repeat them.
    void manyStylesOnAPage_data() {
        QTest::addColumn<int>("styles");
        QTest::newRow("a few") << 40;
        QTest::newRow("more than remembered") << 1500;
    }
    void manyStylesOnAPage() {
        QFETCH(int, styles);
        Report r;
        r.detail.height = 5;
        for (int i = 0; i < styles; ++i)
            r.detail.add(Item::label(QStringLiteral("c%1").arg(i), {0, 0, 5, 5}, {})
                             .colored(QColor::fromRgb(QRgb(0x10000 + i))));
        r.detail.newPageBefore = true;
        const PageModel m = layout(r, rowsOf(vehicles(QStringLiteral("A"), 3)));
        QCOMPARE(m.pageCount(), 3);
        for (int page = 0; page < 3; ++page) {
            const QList<PageItem> items = m.pages.at(page).items;
            QCOMPARE(items.size(), styles);
            for (int i = 0; i < styles; ++i) {
                QCOMPARE(items.at(i).name(), QStringLiteral("c%1").arg(i));
                QCOMPARE(items.at(i).color(), QColor::fromRgb(QRgb(0x10000 + i)));
            }
        }
    }

    // Every item read back from the stored pages where, as and in the style the layout placed it:
    // each page read on its own (last first), whatever came before it on the page or on the page
    // before. The detail's hook moves and restyles one item row by row.
    void storedPagesKeepEveryItem_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("colours"); // the hook's colours: 1 keeps the style
        QTest::addColumn<bool>("emptyPage");
        QTest::addColumn<qint64>("budget");
        QTest::addColumn<int>("textLength"); // of the restyled item's text
        const qint64 usual = PageStore::memoryBudget();
        QTest::newRow("a page's first items") << 1 << 1 << false << usual << 0;
        QTest::newRow("a page break, same styles on the next page")
            << 14 << 1 << false << usual << 0;
        QTest::newRow("a style change inside a page") << 30 << 2 << false << usual << 0;
        QTest::newRow("many styles") << 200 << 200 << false << usual << 0;
        QTest::newRow("many styles, pages in a file") << 200 << 200 << false << qint64(1024) << 0;
        QTest::newRow("an empty page between two runs") << 14 << 2 << true << usual << 0;
        // Pages larger than the store's blocks of memory, each begun after another one.
        QTest::newRow("pages larger than a block")
            << 30 << 2 << false << usual << int(PageStore::BlockSize / 16);
        QTest::newRow("pages larger than a block, in a file")
            << 30 << 2 << false << qint64(1024) << int(PageStore::BlockSize / 16);
    }
    void storedPagesKeepEveryItem() {
        QFETCH(int, rows);
        QFETCH(int, colours);
        QFETCH(bool, emptyPage);
        QFETCH(qint64, budget);
        QFETCH(int, textLength);
        const BudgetFor withBudget(budget);
        const auto textOf = [textLength](int row) {
            const QString text = QStringLiteral("c%1").arg(row);
            return text +
                   QString(std::max(0, textLength - int(text.size())), QChar(u'a' + row % 26));
        };
        const auto colourOf = [colours](int row) {
            return colours == 1 ? QColor(Qt::black)
                                : QColor::fromRgb(QRgb(0x100000 + row % colours));
        };
        // A4 portrait, margins of 10: the detail of 20 under a header of 10, 13 rows a page.
        Report r;
        r.pageHeader.height = 10;
        r.pageHeader.add(Item::label(QStringLiteral("cab"), {0, 0, 60, 5}, QStringLiteral("Frota")))
            .add(Item::systemField(QStringLiteral("pag"), {150, 0, 40, 5}, SystemValue::PageOfPages,
                                   QStringLiteral("Pág ")));
        r.detail.height = 20;
        r.detail.add(Item::dataField(QStringLiteral("cod"), {0, 0, 30, 5}, QStringLiteral("C_COD")))
            .add(Item::label(QStringLiteral("cor"), {40, 6, 20, 5}, {}))
            .add(Item::hline(QStringLiteral("linha"), 0, 19, 100));
        r.detail.beforePrint = [colourOf, textOf](BandEvent& e) {
            const int row = e.value(QStringLiteral("C_COD")).toInt();
            Item& item = e.item(QStringLiteral("cor"));
            item.text = textOf(row);
            item.rect.moveLeft(40 + row % 3 * 10);
            item.color = colourOf(row);
            item.font.setBold(row % 2);
        };
        Report empty;
        empty.printIfEmpty = true;
        empty.page.orientation = QPageLayout::Landscape;
        QList<Row> data;
        for (int i = 0; i < rows; ++i)
            data.append(Row{{QStringLiteral("C_COD"), i}});
        QList<ReportRun> runs{{&r, rowsOf(data)}};
        if (emptyPage)
            runs += {{&empty, rowsOf(QList<Row>{})}, {&r, rowsOf(data)}};
        const PageModel m = layoutAll(runs);

        const int perRun = (rows + 12) / 13;
        const int pages = emptyPage ? 2 * perRun + 1 : perRun;
        QCOMPARE(m.pageCount(), pages);
        for (int page = pages - 1; page >= 0; --page) {
            const Page& p = m.pages.at(page);
            if (emptyPage && page == perRun) {
                QVERIFY(p.items.isEmpty());
                QCOMPARE(p.orientation, QPageLayout::Landscape);
                QCOMPARE(p.size, QSizeF(297, 210));
                continue;
            }
            QCOMPARE(p.orientation, QPageLayout::Portrait);
            QCOMPARE(p.size, QSizeF(210, 297));
            const int first = (page > perRun ? page - perRun - 1 : page) * 13;
            const int last = std::min(first + 13, rows);
            QCOMPARE(p.items.size(), 2 + 3 * (last - first));
            QCOMPARE(p.items.at(0).name(), QStringLiteral("cab"));
            QCOMPARE(p.items.at(0).rect, QRectF(10, 10, 60, 5));
            QCOMPARE(p.items.at(0).text, QStringLiteral("Frota"));
            QCOMPARE(p.items.at(1).rect, QRectF(160, 10, 40, 5));
            QCOMPARE(p.items.at(1).text, QStringLiteral("Pág %1 de %2").arg(page + 1).arg(pages));
            for (int row = first; row < last; ++row) {
                const double top = 20 + (row - first) * 20;
                const PageItem* item = &p.items.at(2 + 3 * (row - first));
                QCOMPARE(item[0].name(), QStringLiteral("cod"));
                QCOMPARE(item[0].rect, QRectF(10, top, 30, 5));
                QCOMPARE(item[0].text, QString::number(row));
                QCOMPARE(item[0].color(), QColor(Qt::black));
                QCOMPARE(item[1].name(), QStringLiteral("cor"));
                QCOMPARE(item[1].rect, QRectF(50 + row % 3 * 10, top + 6, 20, 5));
                QCOMPARE(item[1].text, textOf(row));
                QCOMPARE(item[1].color(), colourOf(row));
                QCOMPARE(item[1].font().bold(), bool(row % 2));
                QCOMPARE(item[2].name(), QStringLiteral("linha"));
                QCOMPARE(item[2].kind(), ItemKind::Line);
                QCOMPARE(item[2].rect.top(), top + 19);
                QCOMPARE(item[2].rect.left(), 10.0);
                QCOMPARE(item[2].rect.width(), 100.0);
            }
        }
        if (colours > 1)
            QVERIFY(m.pages.stylesHeld() >= qsizetype(colours));
    }

    // The preview shows the first page having laid out only that one and the next; the last
    // page lays out the rest, and the count appears.
    void previewShowsFirstPageBeforeTheRest() {
        Report r = fleetReport(false);
        countLines(r);
        const PageModel eager = layout(r, rowsOf(vehicles(QStringLiteral("A"), 2000)));
        const PageModel m = layoutLazily({{&r, rowsOf(vehicles(QStringLiteral("A"), 2000))}});
        std::unique_ptr<ReportPreview> preview(createPreview(m));
        auto* label = preview->findChild<QLabel*>(QStringLiteral("pagina"));
        QVERIFY(label);
        QCOMPARE(m.pages.laidOut(), 2);
        QCOMPARE(preview->currentPage(), 0);
        QCOMPARE(label->text(), QStringLiteral("Página 1"));
        QVERIFY(!preview->showPage(-1));

        preview->findChild<QAction*>(QStringLiteral("proximaPagina"))->trigger();
        QCOMPARE(preview->currentPage(), 1);
        QCOMPARE(m.pages.laidOut(), 3);
        preview->findChild<QAction*>(QStringLiteral("ultimaPagina"))->trigger();
        const qsizetype count = eager.pages.size();
        QTRY_COMPARE(preview->currentPage(), count - 1);
        QCOMPARE(label->text(), QStringLiteral("Página %1 de %1").arg(count));
        QVERIFY(!preview->showPage(count));
        QCOMPARE(preview->currentPage(), count - 1);
        QVERIFY(m.pages.pagesHeld() <= 3);
        // Drawing it reads the page shown only.
        QImage shot = preview->grab().toImage();
        QVERIFY(!shot.isNull());
        QVERIFY(m.pages.pagesHeld() <= 3);
    }

    // The last page asked for before the rest is laid out: the window goes on answering, one
    // page laid out a turn here, with the layout's progress in its status bar, and shows the last
    // page once it is laid out, unless the clerk went to another page meanwhile.
    void lastPageWaitsForTheLayout_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("endsOnLast");
        QTest::addColumn<double>("zoom");
        QTest::newRow("waits") << 0 << 0 << true << 1.0;
        QTest::newRow("zoom answers")
            << int(Qt::Key_Plus) << int(Qt::ControlModifier) << true << 1.25;
        QTest::newRow("next page instead") << int(Qt::Key_PageDown) << 0 << false << 1.0;
        QTest::newRow("first page instead") << int(Qt::Key_Home) << 0 << false << 1.0;
    }
    void lastPageWaitsForTheLayout() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, endsOnLast);
        QFETCH(double, zoom);
        Report r = fleetReport(false);
        countLines(r);
        const qsizetype count = layout(r, rowsOf(vehicles(QStringLiteral("A"), 2000))).pages.size();
        const PageModel m = layoutLazily({{&r, rowsOf(vehicles(QStringLiteral("A"), 2000))}});
        std::unique_ptr<ReportPreview> preview(createPreview(m));
        preview->setLayoutSlice(0);
        preview->show();
        auto* label = preview->findChild<QLabel*>(QStringLiteral("pagina"));
        auto* paper = preview->findChild<QWidget*>(QStringLiteral("pagina_visual"));
        QVERIFY(label && paper);
        const QSize paperSize = paper->size();

        QTest::keyClick(preview.get(), Qt::Key_End, Qt::ControlModifier);
        QVERIFY(!m.pages.complete());
        QVERIFY(preview->waitingForLastPage());
        QCOMPARE(preview->currentPage(), 0);
        auto* status = preview->findChild<QStatusBar*>(QStringLiteral("status"));
        QVERIFY(status);
        QVERIFY(status->currentMessage().startsWith(QStringLiteral("Paginando")));
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(m.pages.laidOut() > 2);
        QVERIFY(!m.pages.complete());
        QCOMPARE(status->currentMessage(),
                 QStringLiteral("Paginando até a última página: %1 páginas prontas (Esc "
                                "interrompe)")
                     .arg(m.pages.laidOut()));
        if (key)
            QTest::keyClick(preview.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!m.pages.complete());
        QVERIFY(std::abs(paper->width() - paperSize.width() * zoom) <= 1);

        QTRY_VERIFY(m.pages.complete());
        const qsizetype expected = endsOnLast ? count - 1 : (key == Qt::Key_Home ? 0 : 1);
        QCOMPARE(m.pages.laidOut(), count);
        QCOMPARE(preview->currentPage(), expected);
        QCOMPARE(label->text(), QStringLiteral("Página %1 de %2").arg(expected + 1).arg(count));
        QVERIFY(!preview->waitingForLastPage());
        QCOMPARE(status->currentMessage(), QString());
        QVERIFY(preview->isVisible());
    }

    // Esc stops the layout on its way to the last page and leaves the window open; the next Esc
    // closes it. Asked again, the last page is laid out from where it stopped.
    void escapeStopsTheLayout() {
        Report r = fleetReport(false);
        countLines(r);
        const PageModel m = layoutLazily({{&r, rowsOf(vehicles(QStringLiteral("A"), 2000))}});
        std::unique_ptr<ReportPreview> preview(createPreview(m));
        preview->setLayoutSlice(0);
        preview->show();
        QTest::keyClick(preview.get(), Qt::Key_End);
        for (int turn = 0; turn < 5; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(m.pages.laidOut() > 2);
        QVERIFY(!m.pages.complete());
        auto* status = preview->findChild<QStatusBar*>(QStringLiteral("status"));
        QVERIFY(status);
        QTest::keyClick(preview.get(), Qt::Key_Escape);
        const qsizetype stoppedAt = m.pages.laidOut();
        QVERIFY(preview->isVisible());
        QVERIFY(!preview->waitingForLastPage());
        QCOMPARE(status->currentMessage(),
                 QStringLiteral("Paginação interrompida: %1 páginas prontas.").arg(stoppedAt));
        QTest::qWait(50);
        QCOMPARE(m.pages.laidOut(), stoppedAt);
        QCOMPARE(preview->currentPage(), 0);

        preview->findChild<QAction*>(QStringLiteral("ultimaPagina"))->trigger();
        QVERIFY(!m.pages.complete());
        QTRY_VERIFY(m.pages.complete());
        QCOMPARE(preview->currentPage(), m.pages.laidOut() - 1);
        QTest::keyClick(preview.get(), Qt::Key_Escape);
        QVERIFY(!preview->isVisible());
    }

    // Text export of a grid whose texts are longer than ten characters an inch hold (Arial 7 pt
    // fits more): every heading stays over its column, centred, left- or right-aligned, on every
    // line, and the columns after a long text move right alike.
    void textExportKeepsColumns() {
        Report r;
        r.pageHeader.height = 5;
        const auto heading = [&r](const char* name, double x, double w, const char* text) {
            r.pageHeader.add(
                Item::label(QString::fromLatin1(name), {x, 0, w, 4}, text).align(Qt::AlignCenter));
        };
        heading("h1", 0, 18, "DATA");
        heading("h2", 18, 10, "HORA");
        heading("h3", 28, 40, "DESCRIÇÃO");
        heading("h4", 68, 12, "KM");
        r.detail.height = 4;
        r.detail.add(Item::dataField(QStringLiteral("d"), {0.5, 0, 17, 4}, QStringLiteral("D")))
            .add(Item::dataField(QStringLiteral("h"), {18.5, 0, 9, 4}, QStringLiteral("H")))
            .add(Item::dataField(QStringLiteral("s"), {28.5, 0, 39, 4}, QStringLiteral("S")))
            .add(Item::dataField(QStringLiteral("k"), {68.5, 0, 11, 4}, QStringLiteral("K"))
                     .align(Qt::AlignRight | Qt::AlignVCenter));
        const PageModel m =
            layout(r, rowsOf({Row{{"D", "13/03/2025"},
                                  {"H", "08:15"},
                                  {"S", "EXCESSO DE VELOCIDADE"},
                                  {"K", "128,152.5"}},
                              Row{{"D", "14/03/2025"}, {"H", "23:59"}, {"S", "X"}, {"K", "1"}}}));
        const QStringList text = exportText(m);
        for (const QStringList& cells :
             {QStringList{"13/03/2025", "08:15", "EXCESSO DE VELOCIDADE", "128,152.5"},
              QStringList{"14/03/2025", "23:59", "X", "1"}}) {
            const QString fault =
                fixture::columnsOutOfLine(text, {"DATA", "HORA", "DESCRIÇÃO", "KM"}, cells);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
        }
    }

    // Text export: one line per row of texts, columns from positions (a right-aligned text keeps
    // a blank after it), pages split by the page-break line.
    void textExport() {
        Report r;
        r.pageHeader.height = 6;
        r.pageHeader.add(Item::label(QStringLiteral("h1"), {0, 0, 25.4, 4}, "VEICULO"))
            .add(Item::label(QStringLiteral("h2"), {25.4, 0, 25.4, 4}, "KM")
                     .align(Qt::AlignRight | Qt::AlignVCenter));
        r.detail.height = 4.233;
        r.detail.add(Item::dataField(QStringLiteral("c"), {0, 0, 25.4, 4}, QStringLiteral("C")))
            .add(Item::dataField(QStringLiteral("k"), {25.4, 0, 25.4, 4}, QStringLiteral("K"),
                                 QStringLiteral("#,##0.0"))
                     .align(Qt::AlignRight | Qt::AlignVCenter));
        r.detail.afterPrint = [](BandEvent& e) {
            e.newPageAfter = e.value(QStringLiteral("C")).toString() == "1002";
        };
        const PageModel m =
            layout(r, rowsOf({Row{{"C", "1001"}, {"K", 10008}}, Row{{"C", "1002"}, {"K", 5}},
                              Row{{"C", "1003"}, {"K", 123456.7}}}));
        const QStringList text = exportText(m);
        const QStringList expected{"VEICULO          KM", "1001       10,008.0",
                                   "1002            5.0", generic::quebra_de_pagina.str(),
                                   "VEICULO          KM", "1003      123,456.7"};
        QCOMPARE(text, expected);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("relat.txt"));
        QVERIFY(saveText(m, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("VEICULO          KM\r\n1001"));
        QVERIFY(!saveText(m, dir.filePath(QStringLiteral("no/such/folder/x.txt"))));

        // The preview's export writes the same text to the file the user names.
        ScriptedDialogs script;
        const QString exported = dir.filePath(QStringLiteral("exportado.txt"));
        script.answerFile(exported);
        std::unique_ptr<printing::report::ReportPreview> preview(createPreview(m, nullptr, true));
        auto* action = preview->findChild<QAction*>(QStringLiteral("exportarTexto"));
        QVERIFY(action);
        action->trigger();
        QFile e(exported);
        QVERIFY(e.open(QIODevice::ReadOnly));
        QCOMPARE(e.readAll(), bytes);
        QVERIFY(script.shown.isEmpty());

        // Printing cancelled in the printer dialog prints nothing.
        QVERIFY(!printWithDialog(m));
        QCOMPARE(script.modalForms.size(), 1);
    }

    // An export from the preview says where it wrote the file in the preview's own status bar,
    // whichever window the system made active meanwhile; one that wrote nothing says why in a
    // box over the preview and claims nothing in its status bar.
    void exportIsSaidInThePreview_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("said"); // %1: the file's path
        QTest::addColumn<QString>("failure");
        QTest::newRow("PDF") << "exportarPdf"
                             << "relatorio.pdf"
                             << "PDF gravado em %1" << QString();
        QTest::newRow("text") << "exportarTexto"
                              << "relatorio.txt"
                              << "Texto gravado em %1" << QString();
        QTest::newRow("PDF, folder missing") << "exportarPdf"
                                             << "no/such/folder/relatorio.pdf" << QString()
                                             << "Não foi possível gravar o arquivo %1";
        QTest::newRow("no file chosen") << "exportarPdf" << QString() << QString() << QString();
    }
    void exportIsSaidInThePreview() {
        QFETCH(QString, action);
        QFETCH(QString, file);
        QFETCH(QString, said);
        QFETCH(QString, failure);
        QTemporaryDir dir;
        const QString path = file.isEmpty() ? QString() : dir.filePath(file);
        ScriptedDialogs script;
        script.answerFile(path);
        const PageModel m = layout(fleetReport(), rowsOf(vehicles(QStringLiteral("A"), 3)));
        std::unique_ptr<ReportPreview> preview(createPreview(m, nullptr, true));
        preview->show();
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        preview->findChild<QAction*>(action)->trigger();

        auto* status = preview->findChild<QStatusBar*>(QStringLiteral("status"));
        QVERIFY(status);
        const QString native = QDir::toNativeSeparators(path);
        QCOMPARE(status->currentMessage(), said.isEmpty() ? QString() : said.arg(native));
        QCOMPARE(QFile::exists(path), !said.isEmpty());
        QCOMPARE(script.texts().size(), failure.isEmpty() ? 0 : 1);
        if (!failure.isEmpty())
            QVERIFY2(script.texts().first().startsWith(failure.arg(path)),
                     qPrintable(script.texts().first()));
    }

    // A print the printer cannot take is reported, never passed over in silence; one that goes
    // out says nothing.
    void printFailureIsReported_data() {
        QTest::addColumn<bool>("writable");
        QTest::newRow("written") << true;
        QTest::newRow("folder missing") << false;
    }
    void printFailureIsReported() {
        QFETCH(bool, writable);
        QTemporaryDir dir;
        const QString out = dir.filePath(writable ? QStringLiteral("impresso.pdf")
                                                  : QStringLiteral("no/such/folder/impresso.pdf"));
        ScriptedDialogs script;
        script.onModal = [&](QDialog* d) {
            auto* p = qobject_cast<QPrintDialog*>(d);
            if (!p)
                return int(QDialog::Rejected);
            p->printer()->setOutputFileName(out);
            return int(QDialog::Accepted);
        };
        const PageModel m = layout(fleetReport(), rowsOf(vehicles(QStringLiteral("A"), 3)));
        QCOMPARE(printWithDialog(m), writable);
        QCOMPARE(QFile::exists(out), writable);
        // The failure says why: the folder the printer writes to is not there.
        QCOMPARE(script.texts(),
                 writable ? QStringList{}
                          : QStringList{
                                QStringLiteral("Atenção !  Falha na impressão: a pasta %1 "
                                               "não existe.")
                                    .arg(QDir::toNativeSeparators(QFileInfo(out).absolutePath()))});
    }
};

DARVO_TEST(TestReportEngine)

} // namespace test_report_engine

#include "test_report_engine.moc"
