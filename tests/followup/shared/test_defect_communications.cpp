// Drivers' complaints: the work order's picker (which complaints, which defects), their transfer
// into an open order as units, the look-up of a period and the technical-record sheet.

#include "followup/defect_reports/con_defeitos.h"
#include "followup/defect_reports/con_reclamacoes.h"
#include "followup/defect_reports/qr_rtm.h"
#include "followup/shared/defect_communications.h"
#include "maintenance/shared/work_order.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QTableView>
#include <QTimer>

namespace test_defect_communications {

using namespace followup;

namespace {

// Runs the complaint screens and the transfer to a work order against a fresh database, and
// compares what they show or store with written-out lists. complaint() turns a Complaint into a
// row, and seed() lays down seven of them, most set apart by one trait, so a number missing from
// an expected list points to the rule that left it out. The tests build their own fixture and seed
// it before opening a form, so the rows and the failing trigger of one do not reach the next.
// Tests that need a later date add complaints 8 and 9 themselves.
struct Complaint {
    qint64 num;
    QString car, sta, ok;
    QDate dat;
    QString hor;
    QStringList defects; // code=complement pairs
    QString emp = QStringLiteral("001");
};

// Writes the pairs into the four code and four complement columns, padding the unused ones with
// empty strings; the row has room for four defects, so `defects` may hold no more. The free text
// goes in only when there is a defect, and the order number starts at 0.
void complaint(db::Database& db, const Complaint& c) {
    QVariantList de{QString(), QString(), QString(), QString()};
    QVariantList comp = de;
    for (int i = 0; i < c.defects.size(); ++i) {
        // value() gives an empty string for a part that is absent: "101=TRASEIRO" becomes code 101
        // with complement TRASEIRO, and a bare "101" becomes code 101 with no complement.
        const QStringList parts = c.defects.at(i).split(u'=');
        de[i] = parts.value(0);
        comp[i] = parts.value(1);
    }
    fixture::run(db,
                 "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, "
                 "CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_DE2, CD_DE3, CD_DE4, CD_COMP1, CD_COMP2, "
                 "CD_COMP3, CD_COMP4, CD_TEXTO1, CD_OS_NUM) VALUES (?, ?, ?, ?, '000123', ?, '1', "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)",
                 {c.emp, c.num, c.dat, c.hor, c.car, c.ok, c.sta, de[0], de[1], de[2], de[3],
                  comp[0], comp[1], comp[2], comp[3],
                  c.defects.isEmpty() ? QString() : QStringLiteral("BARULHO FORTE")});
}

// The rows behind every expected list here. A change to a date, hour, status or defect moves the
// results of several tests at once.
void seed(db::Database& db) {
    fixture::breakdownType(db, "101", "FREIO");
    fixture::breakdownType(db, "102", "PORTA");
    fixture::breakdownType(db, "103", "LUZ DO PAINEL");
    const QDate d(2024, 5, 10);
    complaint(db, {1, "100", "0", "N", d, "08:00:00", {"101=TRASEIRO"}});
    // Entered after complaint 1 but an hour earlier on the same day, so an order by time (2, 1)
    // differs from an order by number (1, 2).
    complaint(db, {2, "100", "R", "N", d, "07:00:00", {"101", "102=DIANTEIRA", "103"}});
    complaint(db, {3, "100", "A", "N", d, "09:00:00", {"101"}});        // taken already
    complaint(db, {4, "100", "0", "S", d, "10:00:00", {}});             // no defect
    complaint(db, {5, "200", "0", "N", d, "10:00:00", {"101"}});        // another vehicle
    complaint(db, {6, "100", "0", "N", d, "11:00:00", {"999"}});        // unknown code
    complaint(db, {7, "100", "0", "N", d, "12:00:00", {"101"}, "002"}); // another company
}

// Flattens the choice to one "number=description" text per defect, so a complaint with two chosen
// defects appears twice.
QStringList chosen(const QList<maintenance::ChosenComplaint>& list) {
    QStringList out;
    for (const auto& r : list)
        out << QString::number(r.number) + u'=' + r.description;
    return out;
}

// A statement that fails for one complaint, as another workstation's lock or a broken row would.
void failUpdateOf(db::Database& db, qint64 num) {
    // The two dialects need different triggers: PostgreSQL calls a separate function, while the
    // other form carries its body inline. The number is pasted into the text because these
    // definitions take no bound values.
    if (db.dialect() == db::Dialect::Postgres) {
        fixture::run(db, QStringLiteral("CREATE FUNCTION falha() RETURNS trigger AS $$ BEGIN IF "
                                        "NEW.CD_NUM = %1 THEN RAISE EXCEPTION 'falha'; END IF; "
                                        "RETURN NEW; END $$ LANGUAGE plpgsql")
                             .arg(num));
        // Fires before the row is written. RETURN NEW lets updates of the other complaints go
        // through, and inserts do not fire it.
        fixture::run(db, "CREATE TRIGGER falha BEFORE UPDATE ON COM_DEFEITOS FOR EACH ROW "
                         "EXECUTE FUNCTION falha()");
    } else {
        fixture::run(db, QStringLiteral("CREATE TRIGGER falha BEFORE UPDATE ON COM_DEFEITOS WHEN "
                                        "NEW.CD_NUM = %1 BEGIN SELECT RAISE(ABORT, 'falha'); END")
                             .arg(num));
    }
}

} // namespace

// Qt Test runs the private slots as tests, except the one ending in _data, which supplies the
// cases of the slot it is named after.
class TestDefectCommunications : public QObject {
    Q_OBJECT

private slots:
    // The picker lists the vehicle's open complaints of the company by date and time, scheduled
    // ones in red; ticking chooses the first defect, or opens the choice of several.
    void picker() {
        fixture::FollowUp f;
        seed(f.db());
        QStringList seen; // what the picker showed, step by step
        // complaintPicker() opens the dialog itself, so the steps are driven from this callback,
        // set before the call. They are gathered in `seen` and compared afterwards, since QCOMPARE
        // leaves its function with a plain return, which a callback that returns a result cannot
        // hold.
        f.d().onModal = [&](QDialog* d) {
            auto* p = qobject_cast<TT_con_reclamacoes*>(d);
            // The panel's isVisible() below is true only while the dialog around it is shown too.
            p->show();
            auto* grid = fixture::child<QTableView>(*p, "reclamacoes");
            QAbstractItemModel* m = grid->model();
            const auto colour = [&](int row) {
                return m->data(m->index(row, 1), Qt::ForegroundRole).value<QColor>().name();
            };
            // Rows come as 2 (07:00), 1 (08:00) and 6 (11:00). Left out are 3 (taken), 4 (no
            // defect), 5 (vehicle 200) and 7 (company 002). Row 0 is red for its status R, and row
            // 1 is black.
            seen << p->windowTitle() << fixture::column(grid, 1).join(u',')
                 << fixture::column(grid, 4).join(u',') << colour(0) + colour(1);
            // Three defects: the panel offers them; the first and third are kept.
            m->setData(m->index(0, 0), Qt::Checked, Qt::CheckStateRole);
            // While the panel is open the grid is disabled. Complaint 2 has three defects, so the
            // third box is offered and the fourth is not; the second one's text joins description
            // and complement as "PORTA  [DIANTEIRA]".
            auto* sel = fixture::child<QWidget>(*p, "tela_sel");
            seen << QStringLiteral("panel %1 grid %2 item3 %3 item4 %4 ")
                            .arg(sel->isVisible())
                            .arg(fixture::enabled(*p, "reclamacoes"))
                            .arg(fixture::child<QCheckBox>(*p, "item3")->isVisibleTo(p))
                            .arg(fixture::child<QCheckBox>(*p, "item4")->isVisibleTo(p)) +
                        fixture::child<QCheckBox>(*p, "item2")->text();
            // Just the third box is ticked here, yet the result also holds FREIO: the first defect
            // is already chosen when the panel opens. PORTA, left alone, stays out.
            fixture::child<QCheckBox>(*p, "item3")->setChecked(true);
            fixture::click(*p, "BitBtn6");
            // One defect: ticked at once; ticked and unticked again: left out.
            m->setData(m->index(1, 0), Qt::Checked, Qt::CheckStateRole);
            // Row 2 is complaint 6; ticked and then unticked, it must leave no "6=" in the result.
            m->setData(m->index(2, 0), Qt::Checked, Qt::CheckStateRole);
            m->setData(m->index(2, 0), Qt::Unchecked, Qt::CheckStateRole);
            seen << QStringLiteral("panel %1").arg(sel->isVisible());
            fixture::click(*p, "Sair");
            return d->result();
        };
        // The choice comes back in grid order, with the two kept defects of complaint 2 before the
        // one of complaint 1.
        const auto result = complaintPicker(f.db())(nullptr, "Consulta Reclamações [100]", "100");
        QCOMPARE(seen,
                 (QStringList{"Consulta Reclamações [100]", "2,1,6", "FREIO,FREIO  [TRASEIRO],",
                              "#ff0000#000000", "panel 1 grid 0 item3 1 item4 0 PORTA  [DIANTEIRA]",
                              "panel 0"}));
        QCOMPARE(chosen(result),
                 (QStringList{"2=FREIO", "2=LUZ DO PAINEL", "1=FREIO  [TRASEIRO]"}));
    }

    // "Marcar Todas" takes every defect of every complaint; unticking it takes none.
    void marcarTodas() {
        fixture::FollowUp f;
        seed(f.db());
        TT_con_reclamacoes p(f.db(), "100");
        p.show();
        // click() emits clicked() as a user's press does, whereas setChecked() would emit just
        // toggled().
        fixture::child<QCheckBox>(p, "todas")->click();
        // Three rows give five entries, and no panel opens for complaint 2. Code 999 has no
        // breakdown type, so complaint 6 is taken with an empty description.
        QCOMPARE(chosen(p.chosenComplaints()),
                 (QStringList{"2=FREIO", "2=PORTA  [DIANTEIRA]", "2=LUZ DO PAINEL",
                              "1=FREIO  [TRASEIRO]", "6="}));
        fixture::child<QCheckBox>(p, "todas")->click();
        QVERIFY(p.chosenComplaints().isEmpty());
    }

    // Into an open order: each line with its complaint taken, numbered after the order's lines;
    // a complaint whose update fails leaves neither its line nor its status, and is listed.
    void transferenciaOrdemAberta() {
        fixture::FollowUp f;
        auto& db = f.db();
        seed(db);
        fixture::run(db,
                     "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_DAB, M_CAR) VALUES "
                     "('001', 900, 'A', ?, '100')",
                     {QDate(2024, 5, 14)});
        fixture::run(db, "INSERT INTO MANDEFEI (D_OSE, D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, "
                         "D_DEF) VALUES (900, 1, '01', '02', 3, 'JA', 'P', 0)");
        // Set after seed(), before the transfer updates the complaints' status.
        failUpdateOf(db, 6);
        maintenance::WorkOrderHeader cab;
        cab.M_EMP = "001";
        cab.M_OSE = 900;
        cab.M_DAB = QDate(2024, 5, 14);
        QList<maintenance::WorkOrderDefect> rows;
        for (const auto& [num, des] : QList<std::pair<qint64, QString>>{
                 {1, "FREIO  [TRASEIRO]"}, {6, QString()}, {2, "PORTA  [DIANTEIRA]"}}) {
            maintenance::WorkOrderDefect d;
            d.D_SET = d.D_GRU = "00";
            d.D_TIP = 0;
            d.D_DES = des;
            d.D_DEF = num;
            rows.append(d);
        }
        // The name is passed with blanks around it and must be stored as "MARIA".
        const QStringList ignorados = maintenance::addComplaintDefects(db, cab, rows, "  MARIA ");
        QCOMPARE(ignorados, QStringList{"Defeito 00/00 "});
        // The rows leave D_NAT unset, and the stored lines hold 'P'. D_DEF keeps the complaint's
        // number, which ties the line to its complaint.
        QCOMPARE(fixture::rows(db, "SELECT D_SEQ, D_SET, D_GRU, D_TIP, D_DES, D_NAT, D_DEF FROM "
                                   "MANDEFEI WHERE D_OSE = 900 ORDER BY D_SEQ"),
                 (QStringList{"1|01|02|3|JA|P|0", "2|00|00|0|FREIO  [TRASEIRO]|P|1",
                              "3|00|00|0|PORTA  [DIANTEIRA]|P|2"}));
        // The date stored is the order's own, 14 May, and not the fixed clock's 15 May. Complaint
        // 6 keeps status 0, order 0 and an empty date and name.
        QCOMPARE(fixture::rows(db, "SELECT CD_NUM, CD_STA, CD_OS_NUM, CD_OS_DAT, CD_OS_OBS2 FROM "
                                   "COM_DEFEITOS WHERE CD_NUM IN (1, 2, 6) ORDER BY CD_NUM"),
                 (QStringList{"1|A|900|2024-05-14|MARIA", "2|A|900|2024-05-14|MARIA", "6|0|0||"}));
        // The caller's list is updated in place: a line that was written gets its number and its
        // `saved` mark.
        QCOMPARE(rows.at(0).D_SEQ, 2);
        QVERIFY(rows.at(0).saved && !rows.at(1).saved && rows.at(2).saved);
    }

    // The look-up lists the period's communications with defects of the company, whatever their
    // status, drawing the four defects; the timer refreshes nothing.
    void consulta() {
        fixture::FollowUp f;
        seed(f.db());
        // Dated after the first period, so it appears only once the period is widened.
        complaint(f.db(), {8, "300", "P", "N", QDate(2024, 5, 20), "08:00:00", {"102"}});
        TT_con_defeitos form(f.db());
        form.show();
        auto* grid = fixture::child<QTableView>(form, "DBGrid1");
        // Nothing is listed until both ends of the period are filled in.
        QCOMPARE(grid->model()->rowCount(), 0);
        fixture::typeAndLeave(form, "dat1", "10/05/2024");
        QCOMPARE(grid->model()->rowCount(), 0);
        fixture::typeAndLeave(form, "dat2", "15/05/2024");
        // Taken complaint 3 and vehicle 200's complaint 5 are in; complaint 4 has no defect and 7
        // belongs to company 002.
        QCOMPARE(fixture::column(grid, 0), (QStringList{"1", "2", "3", "5", "6"}));
        // The four defect places are parted by line breaks whether filled or not, so three defects
        // end in one break and the single unknown code 999 in three. Complements are not shown.
        QCOMPARE(fixture::column(grid, 5).at(1), QStringLiteral("101 FREIO\n102 PORTA\n103 LUZ "
                                                                "DO PAINEL\n"));
        QCOMPARE(fixture::column(grid, 5).at(4), QStringLiteral("999 \n\n\n"));
        // Ticking the box must start the timer; complaint 8 then comes in through the new end
        // date.
        fixture::child<QCheckBox>(form, "automatico")->click();
        QVERIFY(form.findChild<QTimer*>("Timer1")->isActive());
        fixture::typeAndLeave(form, "dat2", "20/05/2024");
        QCOMPARE(fixture::column(grid, 0).last(), QStringLiteral("8"));
    }

    // The period's list: only the company's communications that reported defects, both ends of
    // the period included, by date and number.
    void defectCommunicationsList_data() {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("numbers");
        // Equal ends make a period of one whole day.
        QTest::newRow("the day") << "001" << QDate(2024, 5, 10) << QDate(2024, 5, 10)
                                 << QStringList{"1", "2", "3", "5", "6"};
        QTest::newRow("up to the last day") << "001" << QDate(2024, 5, 10) << QDate(2024, 5, 20)
                                            << QStringList{"1", "2", "3", "5", "6", "8"};
        QTest::newRow("from the last day")
            << "001" << QDate(2024, 5, 20) << QDate(2024, 5, 20) << QStringList{"8"};
        QTest::newRow("another company")
            << "002" << QDate(2024, 5, 1) << QDate(2024, 5, 31) << QStringList{"7"};
        // The days strictly between the two seeded dates, 10 and 20 May, so a period that spilled
        // over either end would show.
        QTest::newRow("nothing in the period")
            << "001" << QDate(2024, 5, 11) << QDate(2024, 5, 19) << QStringList{};
    }
    void defectCommunicationsList() {
        QFETCH(QString, company);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        fixture::FollowUp f;
        seed(f.db());
        complaint(f.db(), {8, "300", "P", "N", QDate(2024, 5, 20), "08:00:00", {"102"}});
        // Shares its day with complaint 8 but has no defects, so the cases that reach 20 May must
        // not list it.
        complaint(f.db(), {9, "300", "0", "S", QDate(2024, 5, 20), "09:00:00", {}});
        QStringList numbers;
        for (const QVariantList& row :
             db::fetch(f.db(), followup::defectCommunicationsList(company, from, to)))
            numbers << QString::number(row.at(0).toLongLong());
        QTEST(numbers, "numbers");
    }

    // The sheet: the communication's header, the defects with complement and text, on its own
    // paper; also printed without defects, with the driver's name left empty when unknown.
    void folhaRtm() {
        fixture::FollowUp f;
        seed(f.db());
        // 000123 is the driver that complaint() writes on its rows.
        fixture::employee(f.db(), "001", "000123", "JOSE DA SILVA");
        // The descriptions are read from the table here, so seed() has to come first.
        DefectDescriptions d;
        d.load(f.db());
        // Dereferenced without a check, which holds because seed() wrote this number for this
        // company.
        const Communication c = *readCommunication(f.db(), "001", 2);
        const auto m = Tqr_rtm(c, driverName(f.db(), c.CD_MOT), d);
        QCOMPARE(m.pageCount(), 1);
        QCOMPARE(m.pages[0].size, QSizeF(80, 200));
        QCOMPARE(m.texts(1, "seq"), QStringList{"2"});
        QCOMPARE(m.texts(1, "hor"), QStringList{"07:00"});
        QCOMPARE(m.texts(1, "nom_mot"), QStringList{"JOSE DA SILVA"});
        // An empty list means the sheet has no such text at all, unlike the unknown driver below,
        // whose text is present but empty.
        QVERIFY(m.texts(1, "impressao").isEmpty());
        QVERIFY(m.texts(1, "externa").isEmpty());
        // A line with a single blank precedes each defect. The free text follows the first defect,
        // and a complement takes its own line only where there is one, as DIANTEIRA does under
        // 102.
        QCOMPARE(m.texts(1, "defeitos"),
                 QStringList{" \n101  FREIO\nBARULHO FORTE\n \n102  PORTA\nDIANTEIRA\n \n103  "
                             "LUZ DO PAINEL"});

        const Communication semDefeito = *readCommunication(f.db(), "001", 4);
        const auto vazio = Tqr_rtm(semDefeito, driverName(f.db(), "999999"), d);
        QCOMPARE(vazio.pageCount(), 1);
        QCOMPARE(vazio.texts(1, "nom_mot"), QStringList{QString()});
        QCOMPARE(vazio.texts(1, "t_os"), QStringList{"O / S"});
    }
};

DARVO_TEST(TestDefectCommunications)

} // namespace test_defect_communications

#include "test_defect_communications.moc"
