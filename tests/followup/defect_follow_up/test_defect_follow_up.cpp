// The follow-up of the drivers' defect communications: the list's cells and counters, the idle
// refresh, the status repair and the answer panel's save and undo.

#include "controls/typed_guard.h"
#include "core/clock.h"
#include "followup/defect_follow_up/communication_cells.h"
#include "followup/defect_follow_up/defect_follow_up.h"
#include "followup/defect_follow_up/dig_acompanhamento.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <array>

namespace test_defect_follow_up {

using namespace followup;

namespace {

// Checks the follow-up of defect communications from the stored rows to the screen: the texts and
// colours of the cells, the filtered list and its counters, the timed refresh, the status repair
// and the panel where answers are given. The helpers com and detalhe write rows directly, and the
// cases read them back through the list functions or a form. Forms are driven by the names of
// their controls, and what they saved is compared as rows of text. Time comes from a clock the
// tests can set, and the user name is shared state, which the cases that change it reset at their
// end.
const QDate Dia(2024, 5, 10);

// Describes one communication for com. The tests fill it by position, so the order of the members
// matters, and members left off at the end take defaults: one from terminal G01 on the common day.
// A defect is written as "101=TRASEIRO", or as "999" when it has no complement.
struct Com {
    qint64 num;
    QString ok, sta;
    QStringList defeitos; // code=complement
    QString vago = QStringLiteral("1");
    QDate dat = Dia;
    QString terminal = QStringLiteral("G01");
};

// Accepts at most four defects, one for each pair of columns; a fifth would index past the lists.
// Every row also gets the same fixed values: order 44, the date 12/05/2024, ANA as the note and a
// text for the second defect only. Expected cells elsewhere depend on them.
void com(db::Database& db, const Com& c) {
    QVariantList de{QString(), QString(), QString(), QString()};
    QVariantList comp = de;
    for (int i = 0; i < c.defeitos.size(); ++i) {
        // For "101=TRASEIRO" this gives 101 and the next line TRASEIRO. Without an equals sign the
        // whole text is the code and the complement is empty.
        de[i] = c.defeitos.at(i).section(u'=', 0, 0);
        comp[i] = c.defeitos.at(i).section(u'=', 1);
    }
    fixture::run(db,
                 "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, CD_CAR, "
                 "CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_DE2, CD_DE3, CD_DE4, CD_COMP1, CD_COMP2, "
                 "CD_COMP3, CD_COMP4, CD_TEXTO2, CD_OS_NUM, CD_OS_DAT, CD_OS_OBS2, CD_TERMINAL) "
                 "VALUES ('001', ?, ?, '07:45:10', '000123', '100', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, 'RUIDO', 44, ?, 'ANA', ?)",
                 {c.num, c.dat, c.vago, c.ok, c.sta, de[0], de[1], de[2], de[3], comp[0], comp[1],
                  comp[2], comp[3], QDate(2024, 5, 12), c.terminal});
}

// Writes the answer to a single defect, used by companies that answer defect by defect. The date
// and the note X are fixed, so a later save can be recognised by the note changing to a user name.
void detalhe(db::Database& db, qint64 num, const QString& def, const QString& comp,
             const QString& sta, qint64 os = 0) {
    fixture::run(db,
                 "INSERT INTO COM_DEFEITOS_DETALHE (DD_EMP, DD_NUM, DD_DEF, DD_COMP, DD_STA, "
                 "DD_OS_NUM, DD_OS_DAT, DD_OS_OBS2) VALUES ('001', ?, ?, ?, ?, ?, ?, 'X')",
                 {num, def, comp, sta, os, QDate(2024, 5, 11)});
}

} // namespace

// The cases run as Qt Test slots, with the _data slots supplying rows to their namesakes. Plain
// functions such as Montar_Lista and checkAnswer are tested without a window; the form cases cover
// what only shows in use, such as focus, timers and questions.
class TestDefectFollowUp : public QObject {
    Q_OBJECT

private slots:
    // The cells of a communication by its status: texts and colours.
    void celulas_data() {
        // The first three columns are the input and the rest the expected cells. The third input
        // also picks the word under the vehicle number: 1 to 5 each have one, while 9 has none and
        // leaves the number alone.
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("sta");
        QTest::addColumn<QString>("vago");
        QTest::addColumn<QString>("carro");
        QTest::addColumn<QString>("defeitos");
        QTest::addColumn<QString>("corDefeitos");
        QTest::addColumn<QString>("providencias");
        QTest::addColumn<QString>("corProvidencias");
        // Shared by the rows that have defects. Code 999 has no registered description, so its
        // place is empty, and the trailing dots mark the free text that com stores for the second
        // defect.
        const QString defs = "101 FREIO - TRASEIRO\n999 ...";
        // With ok at S the status plays no part: the cells say Nenhum and Ok, although the same
        // status 0 with ok at N means not answered.
        QTest::newRow("sem defeito") << "S"
                                     << "0"
                                     << "2"
                                     << "100\nRetorno"
                                     << "Nenhum"
                                     << "#ff0000"
                                     << "Ok"
                                     << "#ff0000";
        QTest::newRow("não atendida") << "N"
                                      << "0"
                                      << "5"
                                      << "100\nInspeção Externa" << defs << "#ff0000"
                                      << ""
                                      << "#ff0000";
        QTest::newRow("em andamento") << "N"
                                      << "A"
                                      << "1"
                                      << "100\nLargando" << defs << "#008040"
                                      << "Em Andamento...\nANA"
                                      << "#008000";
        QTest::newRow("programada") << "N"
                                    << "R"
                                    << "9"
                                    << "100" << defs << "#008040"
                                    << "Serviço Programado\nANA"
                                    << "#008040";
        // The date and the order number in the expected text are the fixed ones written by com.
        QTest::newRow("solucionada") << "N"
                                     << "P"
                                     << "3"
                                     << "100\nSocorro" << defs << "#0000ff"
                                     << "Solucionado em 12/05/2024 O/S Nº 44\nANA"
                                     << "#0000ff";
        QTest::newRow("improcedente") << "N"
                                      << "I"
                                      << "4"
                                      << "100\nRevisão" << defs << "#0000ff"
                                      << "Improcedente\nANA"
                                      << "#0000ff";
    }
    void celulas() {
        QFETCH(QString, ok);
        QFETCH(QString, sta);
        QFETCH(QString, vago);
        fixture::FollowUp f;
        // Only 101 is registered, which leaves 999 as the code without a description.
        fixture::breakdownType(f.db(), "101", "FREIO");
        com(f.db(), {1, ok, sta, {"101=TRASEIRO", "999"}, vago});
        DefectDescriptions d;
        d.load(f.db());
        const Communication c = *readCommunication(f.db(), "001", 1);
        QTEST(vehicleCell(c).text, "carro");
        // The vehicle cell is black except for value 5, the external inspection, which has its own
        // colour.
        QCOMPARE(vehicleCell(c).color.name(),
                 vago == "5" ? QString("#ff00ff") : QString("#000000"));
        QTEST(defectsCell(c, d).text, "defeitos");
        QTEST(defectsCell(c, d).color.name(), "corDefeitos");
        QTEST(actionsCell(c).text, "providencias");
        QTEST(actionsCell(c).color.name(), "corProvidencias");
        // The grid asks for the colours separately from the texts: the same colours.
        FollowUpModel model(d, nullptr);
        model.setRows({c});
        // The array follows the model's columns 4, 5 and 6, hence the index of col - 4. Comparing
        // with the functions checked above ties the grid to the same rules.
        const ListCell cells[] = {vehicleCell(c), defectsCell(c, d), actionsCell(c)};
        for (int col = 4; col <= 6; ++col) {
            QCOMPARE(model.data(model.index(0, col), Qt::DisplayRole).toString(),
                     cells[col - 4].text);
            QCOMPARE(model.data(model.index(0, col), Qt::ForegroundRole).value<QColor>(),
                     cells[col - 4].color);
        }
    }

    // A period's list holds every value as stored, whether a value comes again row after row or
    // once: many drivers, vehicles, times and codes, more complements than a few, a blank
    // complement distinct from a missing one, a text beyond ASCII; the defects' cells as made one
    // by one.
    void listaLidaComoGravada() {
        fixture::FollowUp f;
        auto& db = f.db();
        // Descriptions exist for 100 to 134 only. The rows below use codes up to 139, so some
        // defects have none.
        for (int code = 100; code < 135; ++code)
            fixture::breakdownType(db, QString::number(code),
                                   QStringLiteral("DEFEITO %1").arg(code));
        // A string variant without a value, to be stored as missing. It differs from the empty
        // string that follows it in the list, and the reading must keep the two apart.
        const QVariant missing(QMetaType(QMetaType::QString));
        const QList<QVariant> complements{missing,
                                          QStringLiteral(""),
                                          QStringLiteral("LADO ESQUERDO"),
                                          QStringLiteral("LADO DIREITO"),
                                          QStringLiteral("DIANTEIRO"),
                                          QStringLiteral("TRASEIRO"),
                                          QStringLiteral("TETO"),
                                          QStringLiteral("PISO"),
                                          QStringLiteral("JANELA 1"),
                                          QStringLiteral("JANELA 2"),
                                          QStringLiteral("PORTA DE AÇÃO"),
                                          QStringLiteral("CATRACA")};
        const QStringList statuses{"0", "A", "R", "P", "I"};
        // Keeps what was written for each row, so that the list is compared with the source values
        // and not with a second reading of the table. Codes and complements stay variants because
        // a plain string would blur missing and blank.
        struct Stored {
            QString hor, mot, car, vago, ok, sta, terminal;
            std::array<QVariant, 4> de, comp;
            std::array<QString, 4> texto;
            QString obs;
        };
        QList<Stored> stored;
        // The remainders make the values recur at different distances: drivers after 70 rows,
        // vehicles after 45 and complements after 12. Times are unique, from 04:00 to 06:29. A
        // reader that reuses repeated values must therefore cope with both repeated and single
        // ones.
        for (int k = 0; k < 150; ++k) {
            Stored r;
            r.de.fill(missing);
            r.comp.fill(missing);
            r.hor = QStringLiteral("%1:%2:00")
                        .arg(4 + k / 60, 2, 10, QChar(u'0'))
                        .arg(k % 60, 2, 10, QChar(u'0'));
            r.mot = QStringLiteral("D%1").arg(k % 70, 5, 10, QChar(u'0'));
            r.car = QStringLiteral("V%1").arg(k % 45);
            r.vago = QString::number(k % 5 + 1);
            // Every seventh row reports no defect and is forced to status 0. The others cycle
            // through the five statuses, and those at 0 have a missing note.
            r.ok = k % 7 == 0 ? "S" : "N";
            r.sta = r.ok == "S" ? "0" : statuses.at(k % 5);
            r.terminal = k % 2 ? "G01" : "G02";
            r.obs = r.sta == "0" ? QString() : QStringLiteral("ANA");
            // A row has one to four defects, and none when ok is S. For k = 11 there are four:
            // codes 133, 100, 107 and 114, with complements CATRACA, missing, blank and LADO
            // ESQUERDO. That one row holds a missing and a blank complement side by side.
            for (int j = 0; r.ok == "N" && j < 1 + k % 4; ++j) {
                r.de[j] = QString::number(100 + (k * 3 + j * 7) % 40);
                r.comp[j] = complements.at((k + j) % complements.size());
                if (k % 3 == 0)
                    r.texto[j] = QStringLiteral("RELATO");
            }
            // The number stored is k + 1, so that the row at position k of the list can be checked
            // against it. Empty texts and notes are passed as missing, the form the later null
            // checks expect.
            fixture::run(db,
                         "INSERT INTO COM_DEFEITOS (CD_EMP, CD_NUM, CD_DAT, CD_HOR, CD_MOT, "
                         "CD_CAR, CD_VAGO, CD_OK, CD_STA, CD_DE1, CD_DE2, CD_DE3, CD_DE4, "
                         "CD_COMP1, CD_COMP2, CD_COMP3, CD_COMP4, CD_TEXTO1, CD_TEXTO2, "
                         "CD_TEXTO3, CD_TEXTO4, CD_OS_NUM, CD_OS_DAT, CD_OS_OBS2, CD_TERMINAL) "
                         "VALUES ('001', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                         "?, ?, ?, ?, ?)",
                         {k + 1,
                          Dia,
                          r.hor,
                          r.mot,
                          r.car,
                          r.vago,
                          r.ok,
                          r.sta,
                          r.de[0],
                          r.de[1],
                          r.de[2],
                          r.de[3],
                          r.comp[0],
                          r.comp[1],
                          r.comp[2],
                          r.comp[3],
                          r.texto[0].isEmpty() ? missing : r.texto[0],
                          r.texto[1].isEmpty() ? missing : r.texto[1],
                          r.texto[2].isEmpty() ? missing : r.texto[2],
                          r.texto[3].isEmpty() ? missing : r.texto[3],
                          k * 11,
                          Dia,
                          r.obs.isNull() ? missing : r.obs,
                          r.terminal});
            stored << r;
        }
        DefectDescriptions d;
        d.load(db);
        // Start and end are the same day, so that day counts as inside the period. The filter
        // normally hides communications without defects; switching that off lets the list match
        // all the stored rows.
        FollowUpFilter todas{Dia, Dia};
        todas.withDefects = false;
        const QList<Communication> lista = Montar_Lista(db, "001", todas);
        // The size is checked first, since the loop below indexes stored by the position in the
        // list.
        QCOMPARE(lista.size(), stored.size());
        for (int k = 0; k < lista.size(); ++k) {
            const Communication& c = lista.at(k);
            const Stored& r = stored.at(k);
            const QString at = QStringLiteral("row %1").arg(k);
            // The message carries the row index, so a shift in the order is reported at the place
            // where it starts.
            QVERIFY2(c.CD_NUM == k + 1, qPrintable(at));
            QCOMPARE((QStringList{c.CD_HOR, c.CD_MOT, c.CD_CAR, c.CD_VAGO, c.CD_OK, c.CD_STA,
                                  c.CD_TERMINAL, c.CD_OS_OBS2}),
                     (QStringList{r.hor, r.mot, r.car, r.vago, r.ok, r.sta, r.terminal, r.obs}));
            // Comparing the strings is not enough, because Qt treats a null string and an empty
            // one as equal. The null flags are therefore compared on their own.
            QCOMPARE(c.CD_OS_OBS2.isNull(), r.obs.isNull());
            QString defeitos;
            for (int j = 0; j < 4; ++j) {
                QCOMPARE(c.CD_DE[j], r.de[j].toString());
                QCOMPARE(c.CD_COMP[j], r.comp[j].toString());
                // A blank complement stays distinct from a missing one.
                QCOMPARE(c.CD_COMP[j].isNull(), r.comp[j].isNull());
                QCOMPARE(c.CD_TEXTO[j], r.texto[j]);
                // An unused slot adds nothing to the expected text, not even a line break.
                if (r.de[j].isNull())
                    continue;
                const int code = r.de[j].toInt();
                // Builds the expected text apart from the tested function: code, a blank, the
                // description if known, the complement after a dash if not blank, and dots if
                // there is a free text. For k = 12 the only defect is 136, without description or
                // complement but with a text, which gives "136 ...".
                defeitos +=
                    (defeitos.isEmpty() ? QString() : QStringLiteral("\n")) + r.de[j].toString() +
                    u' ' + (code < 135 ? QStringLiteral("DEFEITO %1").arg(code) : QString()) +
                    (r.comp[j].toString().isEmpty() ? QString() : " - " + r.comp[j].toString()) +
                    (r.texto[j].isEmpty() ? QString() : QStringLiteral("..."));
            }
            // Rows without defects are left out here, as their cell shows a fixed word instead of
            // a list.
            if (r.ok == "N")
                QCOMPARE(defectsText(c, d), defeitos);
        }
    }

    // The descriptions read again show what is stored now, for a code looked up before.
    void descricoesLidasDeNovo() {
        fixture::FollowUp f;
        auto& db = f.db();
        fixture::breakdownType(db, "101", "FREIO");
        // The same code with blanks around it must give the same answer, before and after each
        // reload.
        const QString code = QStringLiteral("101"), padded = QStringLiteral(" 101 ");
        DefectDescriptions d;
        d.load(db);
        QCOMPARE(d.description(code), QStringLiteral("FREIO"));
        QCOMPARE(d.description(padded), QStringLiteral("FREIO"));
        // Both codes were looked up before this change. If an answer remembered from the first
        // load outlived the second, it would still say FREIO.
        fixture::run(db, "UPDATE MANPANE SET P_DE = 'FREIO DE MAO' WHERE P_CO = '101'", {});
        fixture::breakdownType(db, "102", "PORTA");
        d.load(db);
        QCOMPARE(d.description(code), QStringLiteral("FREIO DE MAO"));
        QCOMPARE(d.description(padded), QStringLiteral("FREIO DE MAO"));
        // A deleted code must lose its description at the next load, while 102 next to it keeps
        // its own.
        fixture::run(db, "DELETE FROM MANPANE WHERE P_CO = '101'", {});
        d.load(db);
        QCOMPARE(d.description(code), QString());
        QCOMPARE(d.description(padded), QString());
        QCOMPARE(d.description(QStringLiteral("102")), QStringLiteral("PORTA"));
        // A code made of blanks only is nothing once trimmed and gives an empty description, not
        // an error.
        QCOMPARE(d.description(QStringLiteral("   ")), QString());
        // A code whose characters are held elsewhere and written over: its own description each
        // time.
        char16_t held[3] = {u'1', u'0', u'2'};
        // fromRawData does not copy the characters, so the string keeps reading from held, which
        // must outlive it. Writing into held changes the string without touching the string
        // object.
        const QString raw = QString::fromRawData(reinterpret_cast<const QChar*>(held), 3);
        QCOMPARE(d.description(raw), QStringLiteral("PORTA"));
        // The string now reads 101, at the same address and with the same length as before. As 101
        // was deleted above the answer must be empty; a result remembered by address would still
        // say PORTA.
        held[2] = u'1';
        QCOMPARE(d.description(raw), QString());
    }

    // The counters cover the whole period whatever the filters; the list follows them and the
    // column clicked last.
    void listaEContadores() {
        fixture::FollowUp f;
        auto& db = f.db();
        // The rows go in out of number order, so a list that merely kept the order of insertion
        // would fail. Each status is present, one row is from another terminal, one is a day later
        // and one lies beyond the period.
        com(db, {5, "N", "A", {"101"}});
        com(db, {3, "N", "R", {"101"}, "1", Dia.addDays(1)});
        com(db, {4, "N", "P", {"101"}, "1", Dia, "G02"});
        com(db, {2, "N", "0", {"101"}});
        com(db, {1, "S", "0", {}});
        com(db, {6, "N", "0", {"101"}, "1", Dia.addDays(9)}); // outside
        const auto nums = [](const QList<Communication>& l) {
            QStringList out;
            for (const Communication& c : l)
                out << QString::number(c.CD_NUM);
            return out;
        };
        // The default filter sorts by number and leaves out communication 1, which reports no
        // defect. Number 3 is on the last day and counts as inside.
        FollowUpFilter filtro{Dia, Dia.addDays(1)};
        QCOMPARE(nums(Montar_Lista(db, "001", filtro)), (QStringList{"2", "3", "4", "5"}));
        filtro.withDefects = false;
        // Order 1 is by date: 1, 2, 4 and 5 share the first day and stay in number order, and 3 of
        // the next day goes last.
        filtro.order = 1;
        QCOMPARE(nums(Montar_Lista(db, "001", filtro)), (QStringList{"1", "2", "4", "5", "3"}));
        // Keeps status 0 only. Communication 1 is among them because the ones without defects are
        // still being shown.
        filtro.only = 1;
        QCOMPARE(nums(Montar_Lista(db, "001", filtro)), (QStringList{"1", "2"}));
        filtro.only = 0;
        filtro.terminal = "G02";
        QCOMPARE(nums(Montar_Lista(db, "001", filtro)), QStringList{"4"});
        // The counters take the period but no filter, so the terminal set above has no effect.
        // Statuses A and R both count as in progress, which gives 2, and communication 1 counts
        // only as without defect. The total of 5 leaves out number 6.
        const Counters c = countCommunications(db, "001", Dia, Dia.addDays(1));
        QCOMPARE((QList<qint64>{c.noDefect, c.inProgress, c.answered, c.notAnswered, c.total()}),
                 (QList<qint64>{1, 2, 1, 1, 5}));
    }

    // The form: after 30 seconds without input the list is rebuilt (a row answered meanwhile
    // leaves it) and the time shown; input restarts the count; clearing a date stops it.
    void atualizacaoOciosa() {
        fixture::FollowUp f;
        auto& db = f.db();
        com(db, {1, "N", "0", {"101"}});
        com(db, {2, "N", "0", {"101"}});
        TT_dig_acompanhamento form(db);
        form.show();
        fixture::typeAndLeave(form, "dat1", "10/05/2024");
        fixture::typeAndLeave(form, "dat2", "10/05/2024");
        // Shows only the communications not yet answered, so that answering one makes it leave the
        // list.
        fixture::child<QComboBox>(form, "somente")->setCurrentIndex(1);
        auto* lista = fixture::child<QTableView>(form, "consulta2");
        QCOMPARE(fixture::column(lista, 0), (QStringList{"1", "2"}));
        QCOMPARE(fixture::text(form, "def4"), QStringLiteral("2"));
        // The change is made behind the form, which can learn of it only by reading the table
        // again.
        fixture::run(db, "UPDATE COM_DEFEITOS SET CD_STA = 'A' WHERE CD_NUM = 1");
        const QDateTime t0 = Clock::now();
        // The clock is set by hand and the timer's slot called directly, so no real waiting is
        // needed. At 29 seconds nothing may happen yet; the limit is reached at exactly 30.
        Clock::setFixed(t0.addSecs(29));
        form.tempo_ociosidadeTimer();
        QCOMPARE(fixture::column(lista, 0), (QStringList{"1", "2"}));
        Clock::setFixed(t0.addSecs(30));
        form.tempo_ociosidadeTimer();
        QCOMPARE(fixture::column(lista, 0), QStringList{"2"});
        // The counters are refreshed together with the list: the row just answered is now counted
        // as in progress.
        QCOMPARE(fixture::text(form, "def2"), QStringLiteral("1"));
        QCOMPARE(fixture::text(form, "StatusBar1"), QStringLiteral("Ult atulização: 10:30:30"));
        // The next refresh comes 30 seconds later; a key typed restarts the count.
        Clock::setFixed(t0.addSecs(45));
        // The key comes 45 seconds after the start. At 70 the last refresh is 40 seconds old but
        // the key only 25, so nothing is read; at 75 the key is 30 seconds old and the refresh
        // runs, shown as 10:31:15.
        QTest::keyClick(lista, Qt::Key_Down);
        Clock::setFixed(t0.addSecs(70));
        form.tempo_ociosidadeTimer();
        QCOMPARE(fixture::text(form, "StatusBar1"), QStringLiteral("Ult atulização: 10:30:30"));
        Clock::setFixed(t0.addSecs(75));
        form.tempo_ociosidadeTimer();
        QCOMPARE(fixture::text(form, "StatusBar1"), QStringLiteral("Ult atulização: 10:31:15"));
        QVERIFY(form.findChild<QTimer*>("tempo_ociosidade")->isActive());
        // Without a complete period there is nothing to refresh, so the timer stops and the list
        // is emptied.
        fixture::typeAndLeave(form, "dat2", "");
        QVERIFY(!form.findChild<QTimer*>("tempo_ociosidade")->isActive());
        QCOMPARE(lista->model()->rowCount(), 0);
    }

    // A click on a heading sorts the rows by that column at once, the two text columns too.
    void ordemPorTitulo_data() {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QStringList>("order");
        QTest::newRow("REM") << 0 << QStringList{"1", "2", "3"};
        // Sorted by the text of the cell, which begins with the code: 101, 202 and 303 belong to
        // communications 3, 1 and 2.
        QTest::newRow("DEFEITOS RELATADOS") << 5 << QStringList{"3", "1", "2"};
        // The unanswered communication has an empty cell and comes first, followed by the texts
        // for in progress and then programmed.
        QTest::newRow("PROVIDÊNCIAS") << 6 << QStringList{"2", "1", "3"};
    }
    void ordemPorTitulo() {
        QFETCH(int, coluna);
        QFETCH(QStringList, order);
        fixture::FollowUp f;
        auto& db = f.db();
        com(db, {1, "N", "A", {"202"}});
        com(db, {2, "N", "0", {"303"}});
        com(db, {3, "N", "R", {"101"}});
        TT_dig_acompanhamento form(db);
        form.show();
        fixture::typeAndLeave(form, "dat1", "10/05/2024");
        fixture::typeAndLeave(form, "dat2", "10/05/2024");
        auto* lista = fixture::child<QTableView>(form, "consulta2");
        QCOMPARE(fixture::column(lista, 0), (QStringList{"1", "2", "3"}));
        // The heading's own signal is emitted in place of a mouse click, which avoids having to
        // work out the position of each column.
        emit lista->horizontalHeader()->sectionClicked(coluna);
        QCOMPARE(fixture::column(lista, 0), order);
    }

    // The repair marks solved the communications of orders closed in the period; only the
    // users of the setting see it or may run it.
    void acertoDeStatus() {
        fixture::FollowUp f;
        auto& db = f.db();
        // Both start in progress and tied to order 44. The second is then moved to order 77, which
        // is open, while 44 is closed, so only the first qualifies for the repair.
        com(db, {1, "N", "A", {"101"}});
        com(db, {2, "N", "A", {"101"}});
        fixture::run(db, "UPDATE COM_DEFEITOS SET CD_OS_NUM = 77 WHERE CD_NUM = 2");
        fixture::run(db,
                     "INSERT INTO MANMOVIM (M_EMP, M_OSE, M_SIT, M_DAB) VALUES ('001', 44, "
                     "'F', ?), ('001', 77, 'A', ?)",
                     {Dia, Dia});
        generic::cod_usuario = "MARIA";
        {
            // The inner block destroys this form before the user changes. A second form is needed
            // because the button's visibility is checked on a newly built one for each user.
            TT_dig_acompanhamento form(db);
            QVERIFY(!fixture::child<QWidget>(form, "bt_acerto")->isVisibleTo(&form));
            fixture::typeAndLeave(form, "dat1", "01/05/2024");
            fixture::typeAndLeave(form, "dat2", "31/05/2024");
            // Calls the handler although its button is hidden, to show that it refuses by itself.
            // No message and unchanged statuses mean that nothing ran.
            form.bt_acertoClick();
            QVERIFY(f.d().shown.isEmpty());
        }
        QCOMPARE(fixture::rows(db, "SELECT CD_STA FROM COM_DEFEITOS ORDER BY CD_NUM"),
                 (QStringList{"A", "A"}));
        generic::cod_usuario = "PELVO";
        TT_dig_acompanhamento form(db);
        QVERIFY(fixture::child<QWidget>(form, "bt_acerto")->isVisibleTo(&form));
        fixture::typeAndLeave(form, "dat1", "01/05/2024");
        fixture::typeAndLeave(form, "dat2", "31/05/2024");
        fixture::click(form, "bt_acerto");
        QCOMPARE(f.d().lastText(), QStringLiteral("Fim da Atualização de Status"));
        // Only the communication of the closed order became solved. The other stays in progress,
        // though its order falls in the same period.
        QCOMPARE(fixture::rows(db, "SELECT CD_STA FROM COM_DEFEITOS ORDER BY CD_NUM"),
                 (QStringList{"P", "A"}));
        // The user name outlives this case, so it is emptied again for the ones that follow.
        generic::cod_usuario = QString();
    }

    // The panel: its checks in order; "Programado" on page 1 writes the status only; a detailed
    // company writes each page's detail row; "Desfazer" resets the page shown.
    void painel() {
        fixture::FollowUp f;
        auto& db = f.db();
        generic::cod_usuario = "JOAO";
        // Makes the company a detailed one: each defect then has its own answer, and pages 2 to 4
        // are checked and saved along with page 1.
        fixture::run(db, "INSERT INTO DEF_PARAMETROS (DP_EMP, DP_DETALHA) VALUES ('001', 'S')");
        com(db, {1, "N", "0", {"101=A", "102", "103=C"}});
        com(db, {2, "S", "0", {}});
        // The first two defects are unanswered and the third is already solved under order 55.
        // That gives the panel both pages to fill and one that must load as answered.
        detalhe(db, 1, "101", "A", "0");
        detalhe(db, 1, "102", "", "0");
        detalhe(db, 1, "103", "C", "P", 55);
        TT_dig_acompanhamento form(db);
        form.show();
        fixture::typeAndLeave(form, "dat1", "10/05/2024");
        fixture::typeAndLeave(form, "dat2", "10/05/2024");
        fixture::child<QComboBox>(form, "somente")->setCurrentIndex(0);
        fixture::click(form, "sem"); // every communication
        auto* dig = fixture::child<QWidget>(form, "dig");
        // Row 1 is the communication without defects, which can be listed only because the filters
        // were opened up just before.
        form.consulta2DblClickCell(1);
        QVERIFY(!dig->isVisible()); // no defect: no panel
        form.consulta2DblClickCell(0);
        QVERIFY(dig->isVisible());
        auto* telas = fixture::child<QTabWidget>(form, "telas");
        // The tabs carry the defect codes. The fourth stays disabled because the communication has
        // only three defects.
        QCOMPARE(telas->tabText(2), QStringLiteral("103"));
        QVERIFY(!telas->isTabEnabled(3));
        QVERIFY(fixture::checked(form, "stc1"));
        QCOMPARE(fixture::text(form, "os_num3"), QStringLiteral("55"));

        // Checks in order: page 1 without status, then page 2.
        fixture::click(form, "Fechar");
        QCOMPARE(f.d().lastText(), QStringLiteral("Indique a natureza da Comunicação"));
        QCOMPARE(telas->currentIndex(), 0);
        fixture::child<QAbstractButton>(form, "sta0")->setChecked(true); // as loaded with "A"
        fixture::click(form, "Fechar");
        QCOMPARE(f.d().lastText(), QStringLiteral("Indique a natureza da Comunicação"));
        QCOMPARE(telas->currentIndex(), 1);
        // Selects programmed for page 2, the status saved as R. On this page it needs a date, so
        // the field is emptied to bring out that message.
        fixture::child<QAbstractButton>(form, "stb3")->setChecked(true);
        fixture::typeAndLeave(form, "os_dat2", "");
        fixture::click(form, "Fechar");
        QCOMPARE(f.d().lastText(),
                 QStringLiteral("Indique a data da Execução da O/S ou Data Programada para "
                                "Execução."));
        fixture::typeAndLeave(form, "os_dat2", "20/05/2024");
        // The third page needed no input, because its stored answer already meets the checks. With
        // the second page complete the save goes through and closes the panel.
        fixture::click(form, "Fechar");
        QVERIFY(!dig->isVisible());
        // The communication takes the answer of page 1. In progress has no order or date, so the
        // 44 and 12/05/2024 stored at the start are gone, and the note becomes the user's name.
        QCOMPARE(fixture::rows(db, "SELECT CD_STA, CD_OS_DAT, CD_OS_NUM, CD_OS_OBS2 FROM "
                                   "COM_DEFEITOS WHERE CD_NUM = 1"),
                 QStringList{"A||0|JOAO"});
        const QString detalhes = "SELECT DD_DEF, DD_STA, DD_OS_NUM, DD_OS_DAT, DD_OS_OBS2 FROM "
                                 "COM_DEFEITOS_DETALHE ORDER BY DD_DEF";
        // Each page went to its own row: 101 lost its old date, 102 got the one typed, and 103
        // kept its order and date. All three notes changed, so the save rewrites the solved page
        // too.
        QCOMPARE(
            fixture::rows(db, detalhes),
            (QStringList{"101|A|0||JOAO", "102|R|0|2024-05-20|JOAO", "103|P|55|2024-05-11|JOAO"}));

        // "Programado" on page 1: the status alone.
        form.consulta2DblClickCell(0);
        // Choosing programmed on page 1 moves the communication to R without asking for a date.
        // The detail of 101 stays at A, as shown by the same three rows being expected again.
        fixture::child<QAbstractButton>(form, "sta3")->setChecked(true);
        fixture::click(form, "Fechar");
        QCOMPARE(fixture::rows(db, "SELECT CD_STA, CD_OS_DAT, CD_OS_NUM, CD_OS_OBS2 FROM "
                                   "COM_DEFEITOS WHERE CD_NUM = 1"),
                 QStringList{"R||0|JOAO"});
        QCOMPARE(
            fixture::rows(db, detalhes),
            (QStringList{"101|A|0||JOAO", "102|R|0|2024-05-20|JOAO", "103|P|55|2024-05-11|JOAO"}));

        // "Desfazer" on page 3: the communication and that detail row.
        generic::cod_usuario = "PEDRO";
        // The user was changed so that the rows written by the undo can be told from the earlier
        // ones. The page is chosen before the click, because the undo acts on the page shown.
        form.consulta2DblClickCell(0);
        telas->setCurrentIndex(2);
        fixture::click(form, "BitBtn1");
        QCOMPARE(fixture::rows(db, "SELECT CD_STA, CD_OS_DAT, CD_OS_NUM, CD_OS_OBS2 FROM "
                                   "COM_DEFEITOS WHERE CD_NUM = 1"),
                 QStringList{"0||0|PEDRO"});
        // Only the detail of the page shown was reset, with its order and date cleared. The other
        // two keep their answers and the former user's name.
        QCOMPARE(fixture::rows(db, detalhes),
                 (QStringList{"101|A|0||JOAO", "102|R|0|2024-05-20|JOAO", "103|0|0||PEDRO"}));
        generic::cod_usuario = QString();
    }

    // The panel by the keyboard: Enter on a row opens it, as a double click does; from the status
    // Tab goes through the date and the number to "Gravar", "Re-Imprimir" and "Desfazer", and
    // Enter goes where Tab goes, on to "Gravar", which it presses.
    void painelPeloTeclado() {
        fixture::FollowUp f;
        auto& db = f.db();
        com(db, {1, "N", "0", {"101=A"}});
        TT_dig_acompanhamento form(db);
        // The case depends on which control has the focus, so it first makes sure that the window
        // has opened.
        QVERIFY(fixture::opened(form));
        fixture::typeAndLeave(form, "dat1", "10/05/2024");
        fixture::typeAndLeave(form, "dat2", "10/05/2024");
        fixture::child<QComboBox>(form, "somente")->setCurrentIndex(0);
        auto* lista = fixture::child<QTableView>(form, "consulta2");
        QCOMPARE(lista->model()->rowCount(), 1);
        // Enter acts on the current row of the list, so both the focus and the current row are set
        // before the key is sent.
        lista->setFocus();
        lista->setCurrentIndex(lista->model()->index(0, 0));
        fixture::keys("\r");
        auto* dig = fixture::child<QWidget>(form, "dig");
        QVERIFY(dig->isVisible());
        QCOMPARE(fixture::focusName(), QStringLiteral("sta3"));
        // Sends the key the given number of times and notes where the focus is after each press.
        // Comparing the whole trail shows the exact step at which the order breaks.
        const auto path = [](const QString& key, int steps) {
            QStringList names;
            for (int i = 0; i < steps; ++i) {
                fixture::keys(key);
                names << fixture::focusName();
            }
            return names;
        };
        QCOMPARE(path("\t", 5),
                 (QStringList{"os_dat", "os_num", "Fechar", "Impressao", "BitBtn1"}));
        // Goes back to the status so that Enter starts where Tab did. The space bar selects the
        // focused button, since arriving there by keyboard does not answer the question by itself.
        fixture::child<QWidget>(form, "sta3")->setFocus();
        fixture::keys(" ");
        QVERIFY(fixture::checked(form, "sta3"));
        QCOMPARE(path("\r", 3), (QStringList{"os_dat", "os_num", "Fechar"}));
        // On a button Enter presses instead of moving on. The saved R shows that the answer was
        // written and the panel not merely closed.
        fixture::keys("\r");
        QVERIFY(!dig->isVisible());
        QCOMPARE(fixture::rows(db, "SELECT CD_STA FROM COM_DEFEITOS WHERE CD_NUM = 1"),
                 QStringList{"R"});
    }

    // An answer typed in the panel stays until let go: "X", Esc in the panel or closing the form
    // over it asks first, "No" keeping the panel open as typed; an untouched panel closes
    // silently.
    void painelDigitadoPerguntaAntesDeFechar() {
        fixture::FollowUp f;
        auto& db = f.db();
        com(db, {1, "N", "0", {"101=A"}});
        TT_dig_acompanhamento form(db);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        fixture::typeAndLeave(form, "dat1", "10/05/2024");
        fixture::typeAndLeave(form, "dat2", "10/05/2024");
        auto* dig = fixture::child<QWidget>(form, "dig");
        // Opened and closed without typing, to show that the question depends on something having
        // been changed and not on the panel being open.
        form.consulta2DblClickCell(0);
        QVERIFY(dig->isVisible());
        fixture::click(form, "Label6");
        QVERIFY(f.d().shown.isEmpty());
        QVERIFY(!dig->isVisible());

        form.consulta2DblClickCell(0);
        fixture::click(form, "sta3");
        fixture::typeAndLeave(form, "os_dat", "20/05/2024");
        // Run after each of the three ways of closing. It expects exactly one question and both
        // entries still in place, then drops the recorded text so that the next attempt starts
        // from an empty list.
        const auto keptAsTyped = [&] {
            QCOMPARE(f.d().texts(), QStringList{formrules::DiscardTyped});
            QVERIFY(form.isVisible());
            QVERIFY(dig->isVisible());
            QVERIFY(fixture::checked(form, "sta3"));
            QCOMPARE(fixture::text(form, "os_dat"), QStringLiteral("20/05/2024"));
            f.d().clear();
        };
        // No answer is queued for this attempt or the two that follow, so the question is not
        // confirmed and the panel has to stay.
        fixture::click(form, "Label6");
        keptAsTyped();
        auto* date = fixture::child<QWidget>(form, "os_dat");
        // Esc has to come from a field inside the panel, so the focus is put there first.
        date->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(date, Qt::Key_Escape);
        keptAsTyped();
        // Closing the whole form must also be held back, which is why the helper checks that the
        // form itself is still visible.
        form.close();
        keptAsTyped();

        // Only a Yes lets the typed answer go. The status is still 0 afterwards, so leaving this
        // way saves nothing.
        f.d().answer(dialogs::Answer::Yes);
        fixture::click(form, "Label6");
        QVERIFY(!dig->isVisible());
        QCOMPARE(fixture::rows(db, "SELECT CD_STA FROM COM_DEFEITOS WHERE CD_NUM = 1"),
                 QStringList{"0"});
    }

    // Solved needs the date and the order number of page 1, in that order.
    void solucionadoExigeDataENumero() {
        // The check works on the answer alone, with no form or database. Each step supplies just
        // what the last refusal asked for, which fixes the order of the checks: date first, then
        // number.
        Answer r;
        r.pages[0] = {"101", "", "P", {}, 0};
        QCOMPARE(checkAnswer(r, false)->field, QStringLiteral("data"));
        r.pages[0].date = Dia;
        QCOMPARE(checkAnswer(r, false)->message, QStringLiteral("Indique o Número da O/S"));
        r.pages[0].number = 9;
        QVERIFY(!checkAnswer(r, false));
        // The second page has a code but no status. It passes when the company is not detailed and
        // is refused when it is, and the tab reported is 1 because pages are counted from zero.
        r.pages[1] = {"102", "", "", {}, 0};
        QVERIFY(!checkAnswer(r, false)); // pages 2-4 only when detailed
        QCOMPARE(checkAnswer(r, true)->tab, 1);
    }
};

DARVO_TEST(TestDefectFollowUp)

} // namespace test_defect_follow_up

#include "test_defect_follow_up.moc"
