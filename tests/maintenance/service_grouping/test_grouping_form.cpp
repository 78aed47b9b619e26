// The service grouping form: the revision typed, grouping and ungrouping by double click.

#include "controls/textedit.h"
#include "maintenance/service_grouping/ass_servicos.h"
#include "maintenance/service_grouping/service_grouping.h"
#include "scripted_dialogs.h"
#include "shared/maintenance_form_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QLabel>
#include <QTest>

namespace test_grouping_form {

using namespace maintenance;
using fixture::typeAndLeave;

namespace {

void doubleClick(ui::RowsGrid* g, int row) {
    emit g->doubleClicked(g->model()->index(row, 0));
}

int rowOf(ui::RowsGrid* g, const QString& code) {
    return int(g->columnTexts(0).indexOf(code));
}

} // namespace

class TestGroupingForm : public QObject {
    Q_OBJECT

private slots:
    // Only a periodic revision is accepted; a refused code leaves the grids empty.
    void revisaoRecusada_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("normal") << "002"
                                << "Indique um Serviço de Revisão Periódica";
        QTest::newRow("tarefa") << "003"
                                << "Indique um Serviço de Revisão Periódica";
        QTest::newRow("inexistente") << "009"
                                     << "Serviço/Agregado não encontrado !";
    }
    void revisaoRecusada() {
        QFETCH(QString, codigo);
        QFETCH(QString, mensagem);
        TestDb t;
        for (const auto& [cod, tip] : {std::pair{"001", "R"}, {"002", "N"}, {"003", "T"}})
            QVERIFY(!fixture::incluiServico(t.db(), fixture::servico(cod, tip)));
        ScriptedDialogs d;
        Tass_servicos f(t.db());
        f.show();
        typeAndLeave(f, "cod", codigo);
        QCOMPARE(d.texts(), QStringList{mensagem});
        QCOMPARE(f.findChild<TTextEdit*>("cod")->text(), QString());
        QCOMPARE(f.disponiveis()->rowCount(), 0);
        QCOMPARE(f.agrupados()->rowCount(), 0);
    }

    // A double click groups; the same service again is refused with the message and writes
    // nothing; another revision can take it; the revision can be grouped under itself; a double
    // click on the grouped grid ungroups.
    void agrupa() {
        TestDb t;
        for (const auto& [cod, tip] : {std::pair{"001", "R"}, {"002", "N"}, {"004", "R"}})
            QVERIFY(!fixture::incluiServico(t.db(), fixture::servico(cod, tip)));
        ScriptedDialogs d;
        fixture::StatusBar status;
        Tass_servicos f(t.db());
        f.show();
        typeAndLeave(f, "cod", "1");
        QCOMPARE(f.findChild<QLabel*>("des_cod")->text(), QStringLiteral("SERVICO 001"));
        QCOMPARE(f.disponiveis()->columnTexts(0), QStringList({"001", "002", "004"}));
        doubleClick(f.disponiveis(), rowOf(f.disponiveis(), "002"));
        QCOMPARE(f.agrupados()->columnTexts(0), QStringList{"002"});
        QVERIFY(d.shown.isEmpty());
        doubleClick(f.disponiveis(), rowOf(f.disponiveis(), "002"));
        QCOMPARE(d.texts(), QStringList{AlreadyGroupedMessage});
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOCIA"), 1);
        doubleClick(f.disponiveis(), rowOf(f.disponiveis(), "001"));
        QCOMPARE(f.agrupados()->columnTexts(0), QStringList({"001", "002"}));

        typeAndLeave(f, "cod", "004");
        QVERIFY(f.agrupados()->columnTexts(0).isEmpty());
        doubleClick(f.disponiveis(), rowOf(f.disponiveis(), "002"));
        QCOMPARE(f.agrupados()->columnTexts(0), QStringList{"002"});
        doubleClick(f.agrupados(), 0);
        QVERIFY(f.agrupados()->columnTexts(0).isEmpty());
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOCIA WHERE A_COD = ?", {"004"}),
                 0);
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOCIA WHERE A_COD = ?", {"001"}),
                 2);
        // Each grouping and ungrouping says so; the refused one does not.
        QCOMPARE(status.told, (QStringList{"Registro incluído.", "Registro incluído.",
                                           "Registro incluído.", "Registro excluído."}));
    }

    // Without a revision a title click still lists the available services, and a double click
    // there stores nothing.
    void semRevisaoNadaGrava() {
        TestDb t;
        QVERIFY(!fixture::incluiServico(t.db(), fixture::servico("002", "N")));
        ScriptedDialogs d;
        Tass_servicos f(t.db());
        f.show();
        emit f.disponiveis()->titleClicked(1);
        QCOMPARE(f.disponiveis()->columnTexts(0), QStringList{"002"});
        doubleClick(f.disponiveis(), 0);
        QCOMPARE(fixture::conta(t.db(), "SELECT COUNT(*) FROM MANASSOCIA"), 0);
        QVERIFY(d.shown.isEmpty());
    }
};

DARVO_TEST(TestGroupingForm)

} // namespace test_grouping_form

#include "test_grouping_form.moc"
