// The vehicle impediments form: the day's grid coloured by class, the required class, and the
// vehicle and day exits.

#include "followup/vehicle_impediments/carros_impedidos.h"
#include "followup/vehicle_impediments/impediments.h"
#include "shared/followup_fixture.h"
#include "test_registry.h"
#include "ui/rows_grid.h"

#include <QLineEdit>

namespace test_impediments {

using namespace followup;
using namespace fixture::drive;

namespace {

const QDate Day(2024, 5, 15);

void seed(db::Database& db) {
    fixture::vehicle(db, "001", "100", "A", "ABC-1234");
    fixture::vehicle(db, "001", "101", "A", "DEF-5678");
    fixture::vehicle(db, "001", "102", "V", "OLD-0001");
}

// A form whose vehicle "100", not impeded on the day, is offered for inclusion as a priority.
void readyToInclude(TT_carros_impedidos& form) {
    form.show();
    typeAndLeave(form, "dat", "15/05/2024");
    typeAndLeave(form, "car", "100");
    form.op1Click(Priority);
}

// The grid's cell as shown, and its background.
QString cell(const TT_carros_impedidos& form, int row, int column) {
    const QAbstractItemModel* m = form.grid()->model();
    return m->data(m->index(row, column)).toString();
}
QColor background(const TT_carros_impedidos& form, int row, int column) {
    const QAbstractItemModel* m = form.grid()->model();
    return m->data(m->index(row, column), Qt::BackgroundRole).value<QColor>();
}

} // namespace

class TestImpediments : public QObject {
    Q_OBJECT

private slots:
    // Inclusion needs a class; the grid shows the day coloured by class; a vehicle impeded that
    // day fills the form and offers only "&Excluir".
    void entryCycle() {
        fixture::FollowUp f;
        seed(f.db());
        includeImpediment(f.db(), "001", Day, "101", Priority, "SEM FREIO", Clock::now());
        TT_carros_impedidos form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        QCOMPARE(form.grid()->rowCount(), 1);
        typeAndLeave(form, "car", "100");
        QCOMPARE(text(form, "des_car"), QStringLiteral("ABC-1234"));
        QVERIFY(enabled(form, "incluir") && !enabled(form, "excluir"));
        fixture::child<QLineEdit>(form, "mot")->setText("PARA-BRISA TRINCADO");
        click(form, "incluir");
        QCOMPARE(f.d().texts(), QStringList{ImpedimentUnclassified});
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANCARROS_IMPEDIDOS"),
                 QStringList{"1"});
        QTest::mouseClick(fixture::child<QWidget>(form, "op2"), Qt::LeftButton);
        QCOMPARE(form.chosenClass(), int(IfPossible));
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(f.d().texts(), QStringList{"Você Confirma a Inclusão ?"});
        QCOMPARE(fixture::rows(f.db(), "SELECT CI_CAR, CI_CLA, CI_MOT FROM MANCARROS_IMPEDIDOS "
                                       "ORDER BY CI_CAR"),
                 QStringList({"100|1|PARA-BRISA TRINCADO", "101|0|SEM FREIO"}));
        // Cleared, the day and its list stay.
        QCOMPARE(text(form, "car"), QString());
        QCOMPARE(form.chosenClass(), -1);
        QCOMPARE(text(form, "dat"), QStringLiteral("15/05/2024"));
        QCOMPARE(form.grid()->rowCount(), 2);
        QCOMPARE(cell(form, 0, 3), QStringLiteral("Impedimento (se possível)"));
        QCOMPARE(background(form, 0, 3), QColor(Qt::yellow));
        QCOMPARE(cell(form, 1, 3), QStringLiteral("Prioridade (não deve sair)"));
        QCOMPARE(background(form, 1, 3), QColor(Qt::red));

        typeAndLeave(form, "car", "101");
        QCOMPARE(text(form, "mot"), QStringLiteral("SEM FREIO"));
        QCOMPARE(form.chosenClass(), int(Priority));
        QVERIFY(!enabled(form, "incluir") && enabled(form, "excluir"));
        // Another day re-reads the vehicle there.
        typeAndLeave(form, "dat", "16/05/2024");
        QVERIFY(enabled(form, "incluir") && !enabled(form, "excluir"));
        QCOMPARE(form.grid()->rowCount(), 0);
    }

    // The day's grid shows every column whole, the longest reason and class too.
    void gridShowsItsColumnsWhole() {
        fixture::FollowUp f;
        seed(f.db());
        includeImpediment(f.db(), "001", Day, "101", IfPossible,
                          "FREIO EM REVISAO NA OFICINA CENTRAL, AGUARDANDO PECA NOVA",
                          Clock::now());
        TT_carros_impedidos form(f.db());
        QVERIFY(opened(form));
        typeAndLeave(form, "dat", "15/05/2024");
        QCOMPARE(form.grid()->rowCount(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(fixture::cutColumns(form.grid()), QStringList());
    }

    // A double click on the grid loads its vehicle and offers only the exclusion.
    void gridRowLoadsTheVehicle() {
        fixture::FollowUp f;
        seed(f.db());
        includeImpediment(f.db(), "001", Day, "101", Priority, "SEM FREIO", Clock::now());
        TT_carros_impedidos form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        form.grid()->setCurrentIndex(form.grid()->model()->index(0, 0));
        form.DBGrid1DblClick();
        QCOMPARE(text(form, "car"), QStringLiteral("101"));
        QVERIFY(!enabled(form, "incluir") && enabled(form, "excluir"));
        f.d().answer(dialogs::Answer::Ok);
        click(form, "excluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANCARROS_IMPEDIDOS"),
                 QStringList{"0"});
        QCOMPARE(form.grid()->rowCount(), 0);
    }

    void vehicleRefused_data() {
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("message");
        QTest::newRow("sold") << "102" << VehicleNotActive;
        QTest::newRow("unknown") << "999" << VehicleNotFound;
    }
    void vehicleRefused() {
        QFETCH(QString, car);
        QFETCH(QString, message);
        fixture::FollowUp f;
        seed(f.db());
        TT_carros_impedidos form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", car);
        QCOMPARE(f.d().texts(), QStringList{message});
        QCOMPARE(text(form, "car"), QString());
        QVERIFY(!enabled(form, "incluir"));
    }

    // The exit judges the vehicle as the inclusion does: a number sold in this company and
    // active in another is an active vehicle of some company, which an impediment may name.
    void vehicleJudgedAsTheInclusionJudges() {
        fixture::FollowUp f;
        fixture::vehicle(f.db(), "001", "150", "V", "OLD-0150");
        fixture::vehicle(f.db(), "002", "150", "A", "NEW-0150");
        TT_carros_impedidos form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", "150");
        QCOMPARE(f.d().texts(), QStringList());
        QCOMPARE(text(form, "des_car"), QStringLiteral("NEW-0150"));
        form.op1Click(Priority);
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT CI_CAR FROM MANCARROS_IMPEDIDOS"),
                 QStringList{"150"});
    }

    // The vehicle sold on another workstation after its exit passed it: the inclusion refuses
    // with the exit's words and writes nothing.
    void vehicleCheckedAgainOnWriting() {
        fixture::FollowUp f;
        seed(f.db());
        TT_carros_impedidos form(f.db());
        readyToInclude(form);
        fixture::run(f.db(), "UPDATE MANCARRO SET C_CON = 'V' WHERE C_COD = '100'");
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANCARROS_IMPEDIDOS"),
                 QStringList{"0"});
        QCOMPARE(f.d().lastText(), VehicleNotActive);
    }

    void deletesTheDayShown_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("a date the control refused, the field emptied") << "31/02/2026";
        QTest::newRow("another day typed, not left") << "16/05/2024";
    }
    // The vehicle's impediment of the day shown, then the date typed over and "&Excluir" pressed
    // by its Alt letter from the date: neither that impediment nor the other day's is deleted.
    void deletesTheDayShown() {
        QFETCH(QString, typed);
        fixture::FollowUp f;
        seed(f.db());
        for (const QDate& d : {Day, Day.addDays(1)})
            fixture::run(f.db(),
                         "INSERT INTO MANCARROS_IMPEDIDOS (CI_EMP, CI_DAT, CI_CAR, CI_CLA, CI_MOT) "
                         "VALUES ('001', ?, '101', 0, 'SEM FREIO')",
                         {d});
        TT_carros_impedidos form(f.db());
        form.show();
        typeAndLeave(form, "dat", "15/05/2024");
        typeAndLeave(form, "car", "101");
        QVERIFY(enabled(form, "excluir"));
        fixture::typeOverDate(form, typed);
        f.d().clear();
        f.d().answer(dialogs::Answer::Ok);
        fixture::pressFromField(form, "excluir");
        QCOMPARE(fixture::rows(f.db(), "SELECT COUNT(*) FROM MANCARROS_IMPEDIDOS"),
                 QStringList{"2"});
        QCOMPARE(f.d().lastText(), QStringLiteral("Atenção !  A tela não mostra o impedimento "
                                                  "consultado (15/05/2024, 101). Nada foi "
                                                  "excluído."));
    }

    // An impediment stored meanwhile elsewhere: the guard message, what was typed stays.
    void storedMeanwhile() {
        fixture::FollowUp f;
        seed(f.db());
        TT_carros_impedidos form(f.db());
        readyToInclude(form);
        includeImpediment(f.db(), "001", Day, "100", IfPossible, "OUTRA ESTACAO", Clock::now());
        f.d().answer(dialogs::Answer::Ok);
        click(form, "incluir");
        QVERIFY(f.d().lastText().startsWith("Tentativa de violação de Chave Primária !"));
        QCOMPARE(text(form, "car"), QStringLiteral("100"));
        QCOMPARE(form.chosenClass(), int(Priority));
    }
};

DARVO_TEST(TestImpediments)

} // namespace test_impediments

#include "test_impediments.moc"
