// Fleet events: counters changed where they are stored (two workstations at once), the week and
// month ranges, the period fields, the form's minute, the monthly print and the chart.

#include "db/error_policy.h"
#include "db/keep_existing.h"
#include "followup/fleet_events/eventos_de_frota.h"
#include "followup/fleet_events/fleet_events_print.h"
#include "printing/chart.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QLineSeries>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>

Q_DECLARE_METATYPE(followup::Period)

namespace test_fleet_events {

using namespace followup;
using namespace fixture::drive;

namespace {

void day(db::Database& db, const QDate& d, const EventCounts& c) {
    fixture::run(db,
                 "INSERT INTO MANEVENTOS (EF_EMP, EF_DAT, EF_EV1, EF_EV2, EF_EV3, EF_EV4, EF_EV5) "
                 "VALUES ('001', ?, ?, ?, ?, ?, ?)",
                 {d, c[0], c[1], c[2], c[3], c[4]});
}

// Clicks on a connection of its own, in a thread of its own.
class Clicker : public QThread {
public:
    Clicker(db::ConnectionSettings settings, QDate day, int clicks, QString name)
        : settings_(std::move(settings))
        , day_(day)
        , clicks_(clicks)
        , name_(std::move(name)) {}
    std::atomic<int> failures{0};
    std::atomic<int> written{0};

protected:
    void run() override {
        db::Database db(name_);
        db.configure(settings_);
        if (!db.open()) {
            ++failures;
            return;
        }
        for (int i = 0; i < clicks_; ++i) {
            try {
                if (countEvent(db, day_, Rescue, 1))
                    ++written;
            } catch (...) {
                ++failures;
            }
        }
    }

private:
    db::ConnectionSettings settings_;
    QDate day_;
    int clicks_;
    QString name_;
};

} // namespace

class TestFleetEvents : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Errors of the threads' connections are counted there, not shown.
        db::ErrorPolicy::setNotice([](db::Database&, const QString&) {});
    }

    // Two workstations clicking the same counter at once, from the first click of a day
    // without a row: no click is lost and none fails.
    void twoConnectionsClickAtOnce() {
        fixture::FollowUp f;
        const QDate today(2024, 5, 15);
        Clicker a(f.t->settings(), today, 40, "clicker_a");
        Clicker b(f.t->settings(), today, 40, "clicker_b");
        a.start();
        b.start();
        QVERIFY(a.wait(60000));
        QVERIFY(b.wait(60000));
        QCOMPARE(a.failures + b.failures, 0);
        QCOMPARE(a.written + b.written, 80);
        QCOMPARE(eventDay(f.db(), today)->at(Rescue), 80);
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANEVENTOS"), QStringList{"1"});
    }

    // The day's row is created once, whoever comes first; a second try is no error.
    void dayCreatedOnce() {
        fixture::FollowUp f;
        const QDate today(2024, 5, 15);
        ensureEventDay(f.db(), today);
        QVERIFY(countEvent(f.db(), today, ReturnTrip, 1));
        ensureEventDay(f.db(), today);
        QCOMPARE(*eventDay(f.db(), today), (EventCounts{1, 0, 0, 0, 0}));
        QVERIFY(!db::insertIfAbsent(f.db(), "MANEVENTOS", {"EF_EMP", "EF_DAT"}, {"001", today}));
    }

    // A counter never passes 99 nor goes below 0; such a click writes nothing.
    void countersStayWithinBounds() {
        fixture::FollowUp f;
        const QDate today(2024, 5, 15);
        day(f.db(), today, {99, 0, 5, 0, 0});
        QVERIFY(!countEvent(f.db(), today, ReturnTrip, 1));
        QVERIFY(!countEvent(f.db(), today, Rescue, -1));
        QVERIFY(countEvent(f.db(), today, Tow, -1));
        QVERIFY(countEvent(f.db(), today, TechnicalSwap, 1));
        QCOMPARE(*eventDay(f.db(), today), (EventCounts{99, 0, 4, 0, 1}));
    }

    void ranges_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Period>("week");
        QTest::addColumn<Period>("month");
        QTest::newRow("a Wednesday")
            << QDate(2024, 5, 15) << Period{QDate(2024, 5, 6), QDate(2024, 5, 12)}
            << Period{QDate(2024, 4, 1), QDate(2024, 4, 30)};
        QTest::newRow("a Sunday: up to today")
            << QDate(2024, 5, 19) << Period{QDate(2024, 5, 13), QDate(2024, 5, 19)}
            << Period{QDate(2024, 4, 1), QDate(2024, 4, 30)};
        QTest::newRow("a Monday") << QDate(2024, 5, 20)
                                  << Period{QDate(2024, 5, 13), QDate(2024, 5, 19)}
                                  << Period{QDate(2024, 4, 1), QDate(2024, 4, 30)};
        QTest::newRow("January: December of the year before")
            << QDate(2025, 1, 2) << Period{QDate(2024, 12, 23), QDate(2024, 12, 29)}
            << Period{QDate(2024, 12, 1), QDate(2024, 12, 31)};
        QTest::newRow("March of a leap year")
            << QDate(2024, 3, 1) << Period{QDate(2024, 2, 19), QDate(2024, 2, 25)}
            << Period{QDate(2024, 2, 1), QDate(2024, 2, 29)};
    }
    void ranges() {
        QFETCH(QDate, today);
        QFETCH(Period, week);
        QFETCH(Period, month);
        QCOMPARE(lastWeek(today), week);
        QCOMPARE(lastMonth(today), month);
    }

    void competence_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<int>("yyyymm");
        QTest::newRow("month and year") << "05/2023"
                                        << "05/2023"
                                        << "" << 202305;
        QTest::newRow("month only: the current year") << "05/    "
                                                      << "05/2024"
                                                      << "" << 202405;
        QTest::newRow("one-digit month") << "5 /2023"
                                         << "05/2023"
                                         << "" << 202305;
        QTest::newRow("month 13") << "13/2023"
                                  << "" << MonthRefused << 0;
        QTest::newRow("month 00") << "00/2023"
                                  << "" << MonthRefused << 0;
        QTest::newRow("two-digit year") << "05/23  "
                                        << "" << YearRefused << 0;
        QTest::newRow("empty") << "  /    "
                               << ""
                               << "" << 0;
    }
    void competence() {
        QFETCH(QString, typed);
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        QFETCH(int, yyyymm);
        const Competence c = checkCompetence(typed, 2024);
        QCOMPARE(c.text, text);
        QCOMPARE(c.refusal, refusal);
        QCOMPARE(c.yyyymm, yyyymm);
    }

    // The monthly print: one line per month with events stored, blank event cells, the month's
    // total printed even when 0, and the period's "TOTAL".
    void monthlyPrint() {
        fixture::FollowUp f;
        day(f.db(), QDate(2024, 1, 10), {2, 0, 0, 0, 0});
        day(f.db(), QDate(2024, 1, 20), {1, 3, 0, 0, 0});
        day(f.db(), QDate(2024, 2, 5), {0, 0, 0, 0, 0});
        day(f.db(), QDate(2024, 3, 31), {0, 0, 0, 0, 7});
        day(f.db(), QDate(2024, 4, 1), {9, 9, 9, 9, 9});
        const QList<EventMonth> months = monthlyEvents(f.db(), competencePeriod(202401, 202403));
        QCOMPARE(months.size(), 3);
        const printing::report::PageModel pages = eventsPages(months);
        QCOMPARE(pages.pageCount(), 1);
        QCOMPARE(pages.texts(1, "nome_relat"), QStringList{"EVENTOS DE FROTA"});
        QCOMPARE(pages.texts(1, "eventos"), QStringList{"EVENTOS DE FROTA"});
        QCOMPARE(pages.texts(1, "a0"), QStringList({"Jan / 2024", "Fev / 2024", "Mar / 2024"}));
        QCOMPARE(pages.texts(1, "a1"), QStringList({"3", "", ""}));
        QCOMPARE(pages.texts(1, "a2"), QStringList({"3", "", ""}));
        QCOMPARE(pages.texts(1, "a5"), QStringList({"", "", "7"}));
        QCOMPARE(pages.texts(1, "a6"), QStringList({"6", "0", "7"}));
        QCOMPARE(pages.texts(1, "total"), QStringList{"TOTAL"});
        QCOMPARE(pages.texts(1, "t1"), QStringList{"3"});
        QCOMPARE(pages.texts(1, "t3"), QStringList{""});
        QCOMPARE(pages.texts(1, "t6"), QStringList{"13"});
        QCOMPARE(pages.pages.first().orientation, QPageLayout::Portrait);
        // No month in the period: the headings and an empty "TOTAL".
        const printing::report::PageModel empty = eventsPages({});
        QCOMPARE(empty.pageCount(), 1);
        QCOMPARE(empty.texts(1, "total"), QStringList{"TOTAL"});
        QCOMPARE(empty.texts(1, "t6"), QStringList{""});
    }

    // The chart of a year: five line series; a month without events has no point, a month with
    // only technical swaps has its points; saved as PNG.
    void chartOfTheYear() {
        fixture::FollowUp f;
        day(f.db(), QDate(2024, 1, 10), {2, 1, 0, 0, 0});
        day(f.db(), QDate(2024, 2, 10), {0, 0, 0, 0, 0});
        day(f.db(), QDate(2024, 3, 10), {0, 0, 0, 0, 4});
        day(f.db(), QDate(2023, 12, 31), {5, 5, 5, 5, 5});
        const printing::chart::Spec spec =
            eventsChart(f.db(), 2024, eventsChartTitle("001", "VIACAO TESTE"));
        QCOMPARE(spec.title, QStringList({"001  VIACAO TESTE", "EVENTOS DE FROTA"}));
        QStringList names;
        for (const printing::chart::Series& s : spec.series)
            names << s.name;
        QCOMPARE(names,
                 QStringList({"Pendência", "Reboque", "Socorro", "Retorno", "Troca Técnica"}));
        const printing::chart::Series& retorno = spec.series.at(3);
        QCOMPARE(retorno.points.size(), 2);
        QCOMPARE(retorno.points.at(0).label, QStringLiteral("01/2024"));
        QCOMPARE(retorno.points.at(0).value, 2.0);
        QCOMPARE(retorno.points.at(1).label, QStringLiteral("03/2024"));
        QCOMPARE(spec.series.at(4).points.at(1).value, 4.0);
        QCOMPARE(spec.series.at(0).color, QColor(255, 128, 255));
        QTemporaryDir dir;
        const QString png = dir.filePath("eventos.png");
        QVERIFY(printing::chart::savePng(spec, png, QSize(1123, 794)));
        const QImage image(png);
        QCOMPARE(image.size(), QSize(1123, 794));
        // A company name is cut with the code at 45 characters.
        QCOMPARE(eventsChartTitle("001", QString(60, u'X')).first().size(), 45);
    }

    // A year whose events all fall in one month: each of the five lines shows its point there.
    void chartOfASingleMonth() {
        fixture::FollowUp f;
        day(f.db(), QDate(2024, 5, 10), {1, 2, 3, 4, 5});
        printing::chart::Spec spec = eventsChart(f.db(), 2024, eventsChartTitle("001", "VIACAO"));
        // Without the legend, whose marks carry the colours too.
        spec.legend = false;
        const QImage image = printing::chart::renderImage(spec, QSize(800, 560));
        QStringList missing;
        for (const printing::chart::Series& s : spec.series) {
            int shown = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    shown += std::abs(c.red() - s.color.red()) < 24 &&
                             std::abs(c.green() - s.color.green()) < 24 &&
                             std::abs(c.blue() - s.color.blue()) < 24;
                }
            if (shown < 20)
                missing << QStringLiteral("%1 (%2 pixels)").arg(s.name).arg(shown);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }

    // The inform mode: the first minute creates the day's row and shows zeros; clicks change
    // the stored counters and show them; the next tick in the same minute reads nothing new.
    void informMode() {
        fixture::FollowUp f;
        generic::origem_consulta = QStringLiteral("A");
        TT_eventos_de_frota form(f.db());
        QVERIFY(form.informs());
        QCOMPARE(fixture::child<QTabWidget>(form, "paginas")->count(), 1);
        form.Timer1Timer();
        QCOMPARE(text(form, "dat"), QStringLiteral("15/05/2024"));
        QCOMPARE(text(form, "hor"), QStringLiteral("10:30:00"));
        QCOMPARE(fixture::rows(f.db(), "SELECT EF_EMP, EF_DAT, EF_EV1 FROM MANEVENTOS"),
                 QStringList{"001|2024-05-15|0"});
        click(form, "reboque_mais");
        click(form, "reboque_mais");
        click(form, "reboque_menos");
        click(form, "pendencia_menos");
        QCOMPARE(text(form, "reboque"), QStringLiteral("1"));
        QCOMPARE(text(form, "pendencia"), QStringLiteral("0"));
        // Another workstation's click shows at the next minute.
        QVERIFY(countEvent(f.db(), QDate(2024, 5, 15), ReturnTrip, 1));
        form.Timer1Timer();
        QCOMPARE(text(form, "retorno"), QStringLiteral("0"));
        Clock::setFixed(QDateTime(QDate(2024, 5, 15), QTime(10, 31)));
        form.Timer1Timer();
        QCOMPARE(text(form, "retorno"), QStringLiteral("1"));
        QVERIFY(f.d().shown.isEmpty());
        // The counters belong to company "001" whatever company is current.
        generic::cod_empresa = QStringLiteral("002");
        click(form, "socorro_mais");
        QCOMPARE(*eventDay(f.db(), QDate(2024, 5, 15)), (EventCounts{1, 1, 1, 0, 0}));
    }

    // The consult mode: today's line, last week's and last month's, and the chart.
    void consultMode() {
        fixture::FollowUp f;
        day(f.db(), QDate(2024, 5, 15), {1, 0, 0, 0, 0});
        day(f.db(), QDate(2024, 5, 6), {0, 2, 0, 0, 0});
        day(f.db(), QDate(2024, 5, 12), {0, 3, 0, 0, 0});
        day(f.db(), QDate(2024, 5, 13), {0, 50, 0, 0, 0});
        day(f.db(), QDate(2024, 4, 30), {0, 0, 4, 0, 0});
        generic::origem_consulta = QStringLiteral("B");
        TT_eventos_de_frota form(f.db());
        QVERIFY(!form.informs());
        QCOMPARE(fixture::child<QTabWidget>(form, "paginas")->count(), 2);
        form.Timer1Timer();
        QCOMPARE(text(form, "subtit2"), QStringLiteral("HOJE (15/05/2024)"));
        QCOMPARE(text(form, "retorno2"), QStringLiteral("1"));
        QCOMPARE(text(form, "socorro3"), QStringLiteral("5"));
        QCOMPARE(text(form, "reboque4"), QStringLiteral("4"));
        QCOMPARE(form.chart().series.at(2).points.size(), 2);
        auto* view = fixture::child<QChartView>(form, "Chart1");
        QCOMPARE(view->chart()->series().size(), 5);
    }

    // The print page: only the month typed completes with the year; a final period before the
    // initial one is refused; "Gráfico" hides the period and leaves only "&Imprimir".
    void printChoices() {
        fixture::FollowUp f;
        generic::origem_consulta = QStringLiteral("B");
        TT_eventos_de_frota form(f.db());
        form.show();
        auto* d1 = fixture::child<QLineEdit>(form, "d1");
        auto* d2 = fixture::child<QLineEdit>(form, "d2");
        d1->setText("03");
        form.d1Exit(d1);
        QCOMPARE(d1->text(), QStringLiteral("03/2024"));
        QVERIFY(!enabled(form, "visualizar"));
        d2->setText("02/2024");
        form.d1Exit(d2);
        QCOMPARE(f.d().texts(), QStringList{FinalBeforeInitial});
        QCOMPARE(d2->text(), QStringLiteral("/"));
        d2->setText("04/2024");
        form.d1Exit(d2);
        QVERIFY(enabled(form, "visualizar") && enabled(form, "imprimir"));
        QCOMPARE(form.monthlyPages().texts(1, "total"), QStringList{"TOTAL"});
        fixture::child<QTabWidget>(form, "paginas")->setCurrentIndex(1);
        QVERIFY(fixture::child<QWidget>(form, "d1")->isVisibleTo(&form));
        click(form, "ordem2");
        QVERIFY(!fixture::child<QWidget>(form, "d1")->isVisibleTo(&form));
        QVERIFY(!enabled(form, "visualizar") && enabled(form, "imprimir"));
        click(form, "ordem1");
        QVERIFY(enabled(form, "visualizar"));
        // The preview runs through the dialogs seam.
        f.d().clear();
        click(form, "visualizar");
        QCOMPARE(f.d().modalForms.size(), 1);
    }
};

DARVO_TEST(TestFleetEvents)

} // namespace test_fleet_events

#include "test_fleet_events.moc"
