// An alteration or deletion of a registry record acts on the record as it is stored now: one that
// another workstation changed, deleted, or deleted and entered again since the form loaded it is
// left as that workstation left it, and the form says why.

#include "elsewhere.h"
#include "shared/form_fixture.h"
#include "shared/rows_fixture.h"
#include "test_registry.h"

#include "core/shown_keys.h"
#include "registry/batteries/batteries.h"
#include "registry/batteries/cad_bateria.h"
#include "registry/components/cad_componente.h"
#include "registry/components/components.h"
#include "registry/fleet_catalogues/catalogue_forms.h"
#include "registry/monitoring_equipment/cad_monitoring.h"
#include "registry/monitoring_equipment/monitoring.h"
#include "registry/renumbering/i_troca.h"
#include "registry/shared/code_catalogues.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_exclusion/i_excluir.h"
#include "registry/vehicle_record/cad_veic.h"
#include "registry/vehicle_record/documents.h"
#include "registry/vehicle_transfer/i_venda.h"
#include "registry/workshop_equipment/cad_equipamentos.h"
#include "registry/workshop_equipment/workshop.h"
#include "ui/rows_grid.h"

#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <stdexcept>

namespace test_records_changed_elsewhere {

using namespace registry;
using namespace fixture::drive;
using testsupport::Meanwhile;
using testsupport::written;

namespace {

// A registry record as a form loads it, and how another workstation changes it.
struct RecordKind {
    // Builds the form on the connection given. The plain QWidget type lets forms of different
    // classes share one test, which then reaches their controls by object name.
    std::function<std::unique_ptr<QWidget>(db::Database&)> open;
    // Stores the record (the first workstation's, and the one entered again).
    std::function<void(db::Database&)> store;
    testsupport::RecordRow row; // the record's row and the column the form alters
    // Object names of the code field and of the field to alter, with the code as a user types it.
    // That can differ from the stored one, so the row's condition is built separately.
    QString codeField, code, editField;
    // Object name of the button that stores an alteration. The monitoring registers and the
    // workshop equipment use "incluir" for this too.
    QString alter = QStringLiteral("alterar");
    // The answer that confirms the form's question, which some forms put as Ok and others as Yes.
    // The wrong one would leave the action unconfirmed.
    dialogs::Answer yes = dialogs::Answer::Ok;
};

// A record of a fleet catalogue form, beside the rows every registry test has.
RecordKind catalogueKind(const CatalogueFormSpec& spec, const QString& column) {
    // The two functions built here are kept in the static map of kinds() and refer to the
    // specification and its catalogue without copying them, so both must live until the tests end.
    const Catalogue& c = *spec.catalogue;
    // Padded to the width of the catalogue, such as 009 for a chassis and 09 for a component type,
    // because the condition on the row compares the stored code.
    const QString code = catalogueCode(c, QStringLiteral("9"));
    RecordKind k;
    k.open = [&spec](db::Database& db) { return std::make_unique<CatalogueForm>(spec, db); };
    k.store = [&c, code, column](db::Database& db) {
        CatalogueRecord r;
        r.code = code;
        // Fills each text field that an alteration may change, so one function serves all the
        // catalogues without naming their columns.
        for (const CatalogueField& f : c.fields)
            if (f.kind == CatalogueField::Kind::Text && f.altered)
                r.values.insert(f.column, QStringLiteral("X"));
        // A body is refused without a capacity and an area. The two values are set for each
        // catalogue alike.
        r.values.insert(QStringLiteral("A_LOT"), qint64(40));
        r.values.insert(QStringLiteral("A_ARE"), QVariant::fromValue(Fixed::fromInt(12)));
        written(includeInCatalogue(db, c, r));
    };
    k.row.table = c.table;
    k.row.where = c.codeColumn + QStringLiteral(" = '") + code + u'\'';
    k.row.column = column;
    k.codeField = QStringLiteral("Ecodi");
    k.code = code;
    k.editField = QStringLiteral("Edesc");
    return k;
}

// One form class serves all the registers, and the id chooses among them. It is captured by value
// because the parameter is gone by the time the form is opened, whereas the kind is held by
// reference and must stay alive.
RecordKind monitoringKindOf(MonitoringKindId id) {
    const MonitoringKind& m = monitoringKind(id);
    RecordKind k;
    k.open = [id](db::Database& db) { return std::make_unique<MonitoringRegisterForm>(id, db); };
    k.store = [&m](db::Database& db) {
        Unit u;
        u.code = QStringLiteral("1");
        u.brand = QStringLiteral("MARCA");
        u.serial = QStringLiteral("S1");
        written(includeUnit(db, m, u));
    };
    k.row.table = m.table;
    // The table holds the normalised code, so the condition needs it, although the form is given
    // the plain 1.
    k.row.where = m.column("COD") + QStringLiteral(" = '") +
                  normaliseUnitCode(m, QStringLiteral("1")) + u'\'';
    k.row.column = m.column("MAR");
    k.codeField = QStringLiteral("cod");
    k.code = QStringLiteral("1");
    k.editField = QStringLiteral("mar");
    k.alter = QStringLiteral("incluir");
    k.yes = dialogs::Answer::Yes;
    return k;
}

// Built on the first call and shared afterwards. QMap keeps its keys sorted, so the data rows run
// in the order of the names and not in that of the insertions.
const QMap<QString, RecordKind>& kinds() {
    static const QMap<QString, RecordKind> all = [] {
        QMap<QString, RecordKind> m;
        m.insert(QStringLiteral("chassis"), catalogueKind(chassisForm(), QStringLiteral("C_MA")));
        m.insert(QStringLiteral("body"), catalogueKind(bodyForm(), QStringLiteral("A_MA")));
        m.insert(QStringLiteral("brake"), catalogueKind(brakeForm(), QStringLiteral("F_DE")));
        m.insert(QStringLiteral("transmission"),
                 catalogueKind(transmissionForm(), QStringLiteral("T_DE")));
        m.insert(QStringLiteral("component type"),
                 catalogueKind(componentTypeForm(), QStringLiteral("T_DE")));
        m.insert(QStringLiteral("component brand"),
                 catalogueKind(componentBrandForm(), QStringLiteral("M_DE")));
        // These five are filed under the name of their form. The list of kinds tested on every
        // path must use that same name, or the register gets just one data row without any error.
        for (MonitoringKindId id :
             {MonitoringKindId::Gps, MonitoringKindId::Dvr, MonitoringKindId::Camera,
              MonitoringKindId::Extinguisher, MonitoringKindId::Brelum})
            m.insert(monitoringKind(id).formName, monitoringKindOf(id));

        RecordKind battery;
        battery.open = [](db::Database& db) { return std::make_unique<TT_cad_bateria>(db); };
        battery.store = [](db::Database& db) {
            Battery b;
            b.B_NO = QStringLiteral("9");
            b.B_MA = QStringLiteral("MOURA");
            written(includeBattery(db, QStringLiteral("001"), b));
        };
        battery.row.table = QStringLiteral("MANBATER");
        // The number is normalised as the inclusion stores it, while the field below receives the
        // 9 as typed.
        battery.row.where =
            QStringLiteral("B_EM = '001' AND B_NO = '") + normaliseBatteryNumber("9") + u'\'';
        battery.row.column = QStringLiteral("B_MA");
        battery.codeField = QStringLiteral("seq");
        battery.code = QStringLiteral("9");
        battery.editField = QStringLiteral("marca");
        m.insert(QStringLiteral("battery"), battery);

        RecordKind component;
        component.open = [](db::Database& db) { return std::make_unique<TT_cad_componente>(db); };
        component.store = [](db::Database& db) {
            Component c;
            c.M_COD = QStringLiteral("M1");
            c.M_MAR = QStringLiteral("001");
            c.M_TIP = QStringLiteral("01");
            c.M_FOR = QStringLiteral("A-0012");
            c.M_NF = QStringLiteral("NF1");
            written(includeComponent(db, QStringLiteral("001"), c));
        };
        component.row.table = QStringLiteral("MANMOTOR");
        component.row.where = QStringLiteral("M_EMP = '001' AND M_COD = 'M1'");
        component.row.column = QStringLiteral("M_NF");
        component.codeField = QStringLiteral("codi");
        component.code = QStringLiteral("M1");
        component.editField = QStringLiteral("nf");
        m.insert(QStringLiteral("component"), component);

        RecordKind vehicle;
        vehicle.open = [](db::Database& db) { return std::make_unique<TT_cad_veic>(db); };
        vehicle.store = [](db::Database& db) {
            written(includeVehicle(db, fixture::validVehicle(QStringLiteral("10")),
                                   QStringLiteral("001")));
        };
        vehicle.row.table = QStringLiteral("MANCARRO");
        vehicle.row.where = QStringLiteral("C_COD = '10'");
        vehicle.row.column = QStringLiteral("C_COR");
        vehicle.codeField = QStringLiteral("Ecodi");
        vehicle.code = QStringLiteral("10");
        vehicle.editField = QStringLiteral("cor");
        m.insert(QStringLiteral("vehicle"), vehicle);

        RecordKind equipment;
        equipment.open = [](db::Database& db) { return std::make_unique<TT_cad_equipamentos>(db); };
        // The same function serves the first inclusion and the one made at the other workstation,
        // so a record entered again has the same contents as the first.
        equipment.store = [](db::Database& db) {
            written(includeEquipment(db, QStringLiteral("001"),
                                     {7, QStringLiteral("PRENSA"), QStringLiteral("M"),
                                      QStringLiteral("S"), QDate(), 0}));
        };
        equipment.row.table = QStringLiteral("MANEQUIPA_MASTER");
        // The code is a number in this table, hence no quotes and no padding, unlike the text
        // codes of the other kinds.
        equipment.row.where = QStringLiteral("EM_EMP = '001' AND EM_COD = 7");
        equipment.row.column = QStringLiteral("EM_DES");
        equipment.codeField = QStringLiteral("cod");
        equipment.code = QStringLiteral("7");
        equipment.editField = QStringLiteral("des");
        equipment.alter = QStringLiteral("incluir");
        equipment.yes = dialogs::Answer::Yes;
        m.insert(QStringLiteral("workshop equipment"), equipment);
        return m;
    }();
    return all;
}

} // namespace

// The tests share one sequence: store a record, load it in a form, change it over another
// connection, then press the button. They check that the table stays as the other workstation left
// it and that the last dialog gives the reason.
class TestRecordsChangedElsewhere : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void actsOnTheRecordAsStored_data();
    void actsOnTheRecordAsStored();
    void serviceDeletedOnlyAsListed();
    void documentDeletedOnlyAsListed();
    void procedureActsOnTheVehicleAsStored_data();
    void procedureActsOnTheVehicleAsStored();

private:
    // Holds the database and the dialogs that answer in the user's place. The forms are local to a
    // test, so they are gone before cleanup() drops the session they work on.
    std::unique_ptr<fixture::FormSession> session_;
    db::Database& db() { return session_->t->db(); }
    // Runs `work` at another workstation, on a connection of its own.
    void elsewhere(const std::function<void(db::Database&)>& work) {
        // The helper returns the errors of the stations as texts, so an empty list means that the
        // work went through. A failed QCOMPARE leaves only this function: the test is marked as
        // failed but goes on after the call.
        QCOMPARE(testsupport::onWorkstations(*session_->t, 1,
                                             [&](db::Database& other, int) { work(other); }),
                 QStringList());
    }
    // The rows of `sql`, their columns as texts joined by "|".
    QStringList rows(const QString& sql) {
        db::Query q(db());
        q.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < 5; ++i)
                cells << q.text(i);
            out << cells.join(u'|');
        }
        return out;
    }
    // The record's row as it stands: how many there are and the altered column.
    QString row(const RecordKind& k) {
        db::Query q(db());
        // COUNT and MAX return one row even when nothing matches, so a deleted record reads as a
        // count of 0 instead of giving no row. With a single match, MAX is simply the value of the
        // altered column.
        q.exec(QStringLiteral("SELECT COUNT(*), MAX(%1) FROM %2 WHERE %3")
                   .arg(k.row.column, k.row.table, k.row.where));
        q.next();
        return QString::number(q.integer(0)) + u'|' + q.text(1);
    }
};

// A new session for each data row, so a record changed or deleted in one does not reach the next.
void TestRecordsChangedElsewhere::init() {
    session_ = std::make_unique<fixture::FormSession>();
}

void TestRecordsChangedElsewhere::cleanup() {
    session_.reset();
}

// Every registry form that alters or deletes a record loaded by its code: each member of a family
// that shares one base (the catalogues, the monitoring registers) at least where a record entered
// again under its code would be deleted, the first of each family and every other form on every
// path.
void TestRecordsChangedElsewhere::actsOnTheRecordAsStored_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("deletion");
    QTest::addColumn<int>("meanwhile");
    const auto row = [](const QString& kind, bool deletion, Meanwhile m) {
        QTest::addRow("%s, %s, %s", qPrintable(kind), deletion ? "deleted" : "altered",
                      testsupport::meanwhileName(m))
            << kind << deletion << int(m);
    };
    // These kinds get four rows each and the others just the last one. With fifteen kinds, and all
    // six names found among the keys, that makes 6 x 4 + 9 = 33 rows.
    const QStringList everyPath = {QStringLiteral("chassis"), QStringLiteral("TT_cad_gps"),
                                   QStringLiteral("battery"), QStringLiteral("component"),
                                   QStringLiteral("vehicle"), QStringLiteral("workshop equipment")};
    for (const QString& kind : kinds().keys()) {
        if (everyPath.contains(kind)) {
            row(kind, false, Meanwhile::Changed);
            row(kind, false, Meanwhile::Deleted);
            row(kind, true, Meanwhile::Changed);
        }
        // Outside the condition, so it applies to each kind. A form that deleted by code alone
        // would remove the record entered again, as its code is the same.
        row(kind, true, Meanwhile::EnteredAgain);
    }
}

void TestRecordsChangedElsewhere::actsOnTheRecordAsStored() {
    QFETCH(QString, kind);
    QFETCH(bool, deletion);
    QFETCH(int, meanwhile);
    // QMap::value() returns a copy, and the reference keeps that copy alive to the end of the
    // test. The functions inside it are used several times below.
    const RecordKind& k = kinds().value(kind);
    // The record has to be stored before the form looks it up by its code.
    k.store(db());
    const std::unique_ptr<QWidget> form = k.open(db());
    form->show();
    // Leaving the code field is what makes the form load the record. From here on it holds the
    // values from before the other workstation's change.
    typeAndLeave(*form, k.codeField, k.code);
    // The deletion button is enabled once a record is loaded. Without this check, a form that had
    // found nothing would also leave the row untouched and seem to pass.
    QVERIFY(enabled(*form, QStringLiteral("excluir")));

    QCOMPARE(testsupport::changeElsewhere(*session_->t, Meanwhile(meanwhile), k.row, k.store),
             QStringList());
    // Read after the other workstation has finished, so one comparison fits a record that was
    // changed, deleted or entered again.
    const QString left = row(k);

    // The answer must be in place before the click, because the question comes up while the click
    // is being handled.
    session_->dialogs->answer(k.yes);
    if (deletion) {
        child<QAbstractButton>(*form, QStringLiteral("excluir"))->click();
    } else {
        // A text that store() does not use, so a write that went through would show in the altered
        // column.
        child<QLineEdit>(*form, k.editField)->setText(QStringLiteral("DE A"));
        child<QAbstractButton>(*form, k.alter)->click();
    }
    QCOMPARE(row(k), left);
    // The wording depends on the action. The last dialog is the one to look at, since a question
    // may have come before it.
    QCOMPARE(session_->dialogs->lastText(),
             changedElsewhere(deletion ? KeyAction::Deletion : KeyAction::Alteration).message);
}

// The services panel deletes the service the list gave it: one deleted and added again under its
// sequence at another workstation meanwhile is another service, and stays.
void TestRecordsChangedElsewhere::serviceDeletedOnlyAsListed() {
    // The equipment comes first, as the services are added under its code 4.
    written(includeEquipment(db(), QStringLiteral("001"),
                             {4, QStringLiteral("ELEVADOR"), {}, {}, QDate(), 0}));
    for (const char* s : {"LUBRIFICAR", "AJUSTAR"})
        QVERIFY(!addService(db(), QStringLiteral("001"), 4, QString::fromLatin1(s), 0).refusal);
    TT_cad_equipamentos form(db());
    form.show();
    // Row 1 is the second in the list, AJUSTAR, which has sequence 2.
    child<ui::RowsGrid>(form, QStringLiteral("consulta2"))->setCurrentRow(1);
    // The handler is called directly in place of a double click. It makes the form take the
    // selected service, the one it will later be asked to delete.
    form.consulta2DblClick();
    // Removing sequence 2, the highest, leaves it free, and the next service added takes it.
    // TROCAR OLEO thus stands exactly where the form remembers AJUSTAR.
    elsewhere([](db::Database& other) {
        db::execute(other, QStringLiteral("DELETE FROM MANEQUIPA_DETALHES WHERE ED_SEQ = 2"));
        written(
            addService(other, QStringLiteral("001"), 4, QStringLiteral("TROCAR OLEO"), 3).refusal);
    });
    session_->dialogs->answer(dialogs::Answer::Yes);
    child<QAbstractButton>(form, QStringLiteral("ser_ex"))->click();
    // A deletion that went by the sequence alone would leave only LUBRIFICAR.
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANEQUIPA_DETALHES"),
                                   QStringLiteral("ED_DES"), QStringLiteral("ED_COD = 4")),
             (QStringList{"LUBRIFICAR", "TROCAR OLEO"}));
    QCOMPARE(session_->dialogs->lastText(), changedElsewhere(KeyAction::Deletion).message);
}

// The vehicle record's "Excluir" of a document deletes the one listed: one deleted and stored
// again under its sequence at another workstation meanwhile is another document, and stays.
void TestRecordsChangedElsewhere::documentDeletedOnlyAsListed() {
    QTemporaryDir dir;
    // Writes a file and returns its path. It throws on failure because QVERIFY ends in a return
    // without a value, which does not fit a lambda that returns a QString.
    const auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            throw std::runtime_error("the file cannot be written");
        return path;
    };
    const QString first = file("a.pdf", "%PDF-1.4 a");
    const QString other = file("b.pdf", "%PDF-1.4 another document");
    // Stores vehicle 10 just as the forms test does, to have a record that the documents can
    // belong to.
    kinds().value(QStringLiteral("vehicle")).store(db());
    db::execute(db(), QStringLiteral("INSERT INTO MANDOCTIPO (DT_COD, DT_DES) VALUES (1, 'CRLV')"));
    // storeDocument() returns the sequence it gave, so the loop also checks that the two documents
    // got 1 and 2. Both have the same content, which differs from that of the file stored later.
    for (int seq = 1; seq <= 2; ++seq)
        QCOMPARE(storeDocument(db(), QStringLiteral("001"), QStringLiteral("10"), 1, first), seq);
    TT_cad_veic form(db());
    form.show();
    typeAndLeave(form, QStringLiteral("Ecodi"), QStringLiteral("10"));
    // The second row of the grid is the document with sequence 2, the one replaced below.
    child<ui::RowsGrid>(form, QStringLiteral("DBGrid5"))->setCurrentRow(1);
    form.DBGrid5CellClick();
    // The new document must get sequence 2 again. If it got another number, the form's document
    // would merely be missing and the test would show something else, so that case throws.
    elsewhere([&](db::Database& station) {
        db::execute(station, QStringLiteral("DELETE FROM MANIMAGE_DOC WHERE ID_SEQ = 2"));
        if (storeDocument(station, QStringLiteral("001"), QStringLiteral("10"), 1, other) != 2)
            throw std::runtime_error("not stored again under its sequence");
    });
    session_->dialogs->answer(dialogs::Answer::Ok);
    form.docs_excluirClick();
    // The sequence is the same for the old and the new document, so only the bytes tell which of
    // them is there. Finding the new content shows that the deletion did not reach it.
    QCOMPARE(documentBytes(db(), QStringLiteral("001"), QStringLiteral("10"), 2),
             QByteArray("%PDF-1.4 another document"));
    QCOMPARE(session_->dialogs->lastText(), changedElsewhere(KeyAction::Deletion).message);
}

// The fleet procedures act on the vehicle they found: one whose plate changed, that was deleted,
// or deleted and entered again under its number at another workstation meanwhile is left as it
// stands, and the form says why.
void TestRecordsChangedElsewhere::procedureActsOnTheVehicleAsStored_data() {
    // Three procedures with three kinds of change each make nine rows.
    QTest::addColumn<QString>("procedure");
    QTest::addColumn<int>("meanwhile");
    for (const char* procedure : {"renumbering", "condition", "exclusion"})
        for (const Meanwhile m : {Meanwhile::Changed, Meanwhile::Deleted, Meanwhile::EnteredAgain})
            QTest::addRow("%s, %s", procedure, testsupport::meanwhileName(m))
                << QString::fromLatin1(procedure) << int(m);
}

void TestRecordsChangedElsewhere::procedureActsOnTheVehicleAsStored() {
    QFETCH(QString, procedure);
    QFETCH(int, meanwhile);
    const bool exclusion = procedure == u"exclusion";
    // The exclusion form is given a vehicle with condition V, the other two procedures one with A.
    // The condition has to be right for the button to be enabled further down.
    const QString condition = exclusion ? QStringLiteral("V") : QStringLiteral("A");
    // Includes vehicle 500 with the chassis number given, then sets its condition. The UPDATE has
    // no WHERE and so reaches the whole fleet table, which matters if a test ever needs a second
    // vehicle.
    const auto store = [&](db::Database& db, const QString& chassis) {
        Vehicle v = fixture::validVehicle(QStringLiteral("500"));
        v.C_CNU = chassis;
        written(includeVehicle(db, v, QStringLiteral("001")));
        db::execute(db, QStringLiteral("UPDATE MANCARRO SET C_CON = ?"), {condition});
    };
    store(db(), QStringLiteral("CH-500"));
    // All three forms are dialogs, so one pointer serves them, and button names the control that
    // carries out the procedure.
    std::unique_ptr<QDialog> form;
    QString button;
    if (procedure == u"renumbering") {
        form = std::make_unique<TT_i_troca>(db());
        button = QStringLiteral("incluir");
    } else if (exclusion) {
        form = std::make_unique<TT_i_excluir>(db());
        button = QStringLiteral("exclusao");
    } else {
        form = std::make_unique<TT_i_venda>(db());
        button = QStringLiteral("transferir");
    }
    form->show();
    typeAndLeave(*form, QStringLiteral("car"), QStringLiteral("500"));
    // Renumbering is also given the new number and the change of condition a date, while for
    // exclusion the vehicle alone is enough to enable the button.
    if (procedure == u"renumbering")
        typeAndLeave(*form, QStringLiteral("car2"), QStringLiteral("200"));
    else if (!exclusion)
        child<TDataEdit>(*form, QStringLiteral("sop"))->setDate(QDate(2024, 3, 1));
    // An enabled button shows that the form accepted the vehicle, so a fleet left unchanged later
    // is due to the other workstation and not to a form that was never ready.
    QVERIFY(enabled(*form, button));

    elsewhere([&](db::Database& other) {
        // Only the plate differs here. Number and chassis are as before, so a form that compared
        // just these would go ahead.
        if (Meanwhile(meanwhile) == Meanwhile::Changed) {
            db::execute(other, QStringLiteral("UPDATE MANCARRO SET C_PLA = 'OUT9999'"));
            return;
        }
        db::execute(other, QStringLiteral("DELETE FROM MANKMSER"));
        db::execute(other, QStringLiteral("DELETE FROM MANCARRO"));
        // The deletion above serves both remaining cases, and one of them stores number 500 again.
        // The other chassis number tells this vehicle from the first.
        if (Meanwhile(meanwhile) == Meanwhile::EnteredAgain)
            store(other, QStringLiteral("CH-OUTRO"));
    });
    // Five columns, as rows() reads them.
    const QString fleet =
        QStringLiteral("SELECT C_EMP, C_COD, C_PLA, C_CNU, C_CON FROM MANCARRO ORDER BY C_COD");
    // Taken before the click, so the comparison covers number, plate, chassis and condition, which
    // are what the procedures or the other workstation may have altered.
    const QStringList left = rows(fleet);
    // Removes what was shown while the form was being filled in, so the text checked at the end
    // comes from the click.
    session_->dialogs->clear();
    child<QAbstractButton>(*form, button)->click();
    QCOMPARE(rows(fleet), left);
    // Excluding a vehicle is reported as a deletion, while renumbering and a change of condition
    // count as alterations.
    QCOMPARE(session_->dialogs->lastText(),
             changedElsewhere(exclusion ? KeyAction::Deletion : KeyAction::Alteration).message);
}

DARVO_TEST(TestRecordsChangedElsewhere)

} // namespace test_records_changed_elsewhere

#include "test_records_changed_elsewhere.moc"
