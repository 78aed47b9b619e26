/*
 * Checks the vehicle registry against a real database: inclusion, alteration, deletion, trailer
 * hitching, code and plate look-up, and the picker list. Qt Test calls init() before and cleanup()
 * after each test function and each data row, so every case starts from a new TestDb with seeded
 * catalogues and current company 001. Rows are mostly put in through store(), which uses the
 * registry's own inclusion; plain SQL supplies states that the registry itself would not write.
 * Expected refusals are compared as returned values, while the current company, the scripted
 * dialogs and the collected notices show the side effects.
 */
#include "core/generic.h"
#include "core/session.h"
#include "db/error_policy.h"
#include "registry/vehicle_lookup/vehicle_list.h"
#include "scripted_dialogs.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include <QtTest>
#include <memory>

namespace test_vehicles {

using namespace registry;

using fixture::count;

// The vehicle registry's rules on the server under test.
class TestVehicles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void inclusionCreatesOneKmPlanRowPerService();
    void inclusionRefusedByValidation_data();
    void inclusionRefusedByValidation();
    void inclusionRefusesANumberOfAnotherCompany();
    void inclusionRefusesTextsTooLong();
    void alterationByCodeInAnyCompany();
    void alterationOfATrailerUnhitchesIt();
    void deletion_data();
    void deletion();
    void trailerChecks_data();
    void trailerChecks();
    void lookUpSwitchesCompanyOnlyWhenAllowed_data();
    void lookUpSwitchesCompanyOnlyWhenAllowed();
    void lookUpNormalisesForKova();
    void plateSearch();
    void pickerListFilters_data();
    void pickerListFilters();

private:
    // Filled by init() and emptied by cleanup(); db() dereferences it, so neither db() nor the
    // helpers built on it may be used outside a running test.
    std::unique_ptr<TestDb> t_;
    std::unique_ptr<ScriptedDialogs> dialogs_;
    // Messages passed to the error policy's notice handler during the current test. An empty list
    // shows that a refusal came back as a return value and not as a database error.
    QStringList notices_;
    db::Database& db() { return t_->db(); }
    void store(const QString& company, const QString& code, int type = 0,
               const QString& trailer = {});
    // The alteration of the vehicle as stored into `v`.
    std::optional<Refusal> alter(const Vehicle& v) {
        // The state before the change is read from the database at this moment, so the alteration
        // sees no difference from another user. With no such code stored, an empty Vehicle stands
        // in for it.
        return alterVehicle(db(), findVehicle(db(), v.code()).value_or(Vehicle{}), v,
                            generic::cod_usuario);
    }
    // The look-up as the vehicle form calls it, from the current company.
    VehicleLookUp lookUp(const QString& typed) {
        // Both globals are read at the time of the call, so a test that needs another company name
        // must set it before calling this.
        return lookUpVehicle(db(), typed, generic::cod_empresa, generic::nome_empresa,
                             Session::instance());
    }
};

void TestVehicles::init() {
    notices_.clear();
    // The handler captures this test object, which is why cleanup() has to take it out again.
    db::ErrorPolicy::setNotice([this](db::Database&, const QString& m) { notices_ << m; });
    dialogs_ = std::make_unique<ScriptedDialogs>();
    t_ = std::make_unique<TestDb>();
    fixture::seedCatalogues(db());
    generic::cod_empresa = QStringLiteral("001");
    generic::nome_empresa = QStringLiteral("VIACAO TESTE");
    Session& s = Session::instance();
    // Company 009 is left out on purpose: the look-up test uses it as the company that the user
    // may not enter.
    s.setAllowedCompanies({QStringLiteral("001"), QStringLiteral("002")});
    // Stands in for the real company change: it accepts whatever code it is given and records it
    // in generic::cod_empresa, where a test can see whether a switch took place.
    s.setSelector([](const QString& code) {
        generic::cod_empresa = code;
        return true;
    });
}

void TestVehicles::cleanup() {
    // The database goes first, while the notice handler and the scripted dialogs are still in
    // place for anything raised as it closes.
    t_.reset();
    dialogs_.reset();
    db::ErrorPolicy::setNotice({});
    Session::instance().setSelector({});
}

// Stores a valid vehicle through includeVehicle(), so it passes validation and gets its km plan
// rows. Tests that count MANKMSER rows must therefore add their services before calling this. A
// failed QCOMPARE here leaves only this helper; the calling test carries on, already marked as
// failed.
void TestVehicles::store(const QString& company, const QString& code, int type,
                         const QString& trailer) {
    Vehicle v = fixture::validVehicle(code);
    v.C_TIPO = type;
    v.C_CARRETA = trailer;
    QCOMPARE(includeVehicle(db(), v, company), std::nullopt);
}

void TestVehicles::inclusionCreatesOneKmPlanRowPerService() {
    for (const char* s : {"010", "020", "030"})
        fixture::addService(db(), QString::fromLatin1(s));
    // The code comes padded with blanks to eight characters, as the look-up returns it, and must
    // be found again below as plain "12".
    Vehicle v = fixture::validVehicle(QStringLiteral("12      "));
    v.C_SEG = QStringLiteral("  SEGURADORA COM NOME MUITO MAIS LONGO QUE TRINTA");
    QCOMPARE(includeVehicle(db(), v, QStringLiteral("001")), std::nullopt);

    db::Query q(db());
    q.exec(QStringLiteral("SELECT K_EMP, K_CAR, K_SER, K_KM, K_PEN, K_EXE, K_STA, K_DAT, K_UEX "
                          "FROM MANKMSER ORDER BY K_SER"));
    QStringList services;
    while (q.next()) {
        QCOMPARE(q.text(0), QStringLiteral("001"));
        QCOMPARE(q.text(1), QStringLiteral("12"));
        services << q.text(2);
        QCOMPARE(q.fixed(3), Fixed());
        QCOMPARE(q.text(4), QStringLiteral("N"));
        QCOMPARE(q.integer(5), 0);
        QCOMPARE(q.text(6), QStringLiteral("A"));
        // Date and K_UEX must be NULL, not zero or an empty text: the service has a plan but has
        // not been carried out yet.
        QVERIFY(q.isNull(7));
        QVERIFY(q.isNull(8));
    }
    // One row for each service and no more; the ORDER BY in the query makes this comparison of
    // lists dependable.
    QCOMPARE(services, (QStringList{"010", "020", "030"}));

    const auto stored = findVehicle(db(), QStringLiteral("12"));
    QVERIFY(stored);
    QCOMPARE(stored->company(), QStringLiteral("001"));
    QCOMPARE(stored->C_FIL, QStringLiteral("001"));
    QCOMPARE(stored->C_CON, QStringLiteral("A"));
    QCOMPARE(stored->C_ANTERIOR, QString());
    QCOMPARE(stored->C_NPE, 0);
    QCOMPARE(stored->C_PLA, QStringLiteral("ABC1234"));
    // The text is cut to 30 characters before its leading blanks are removed: 2 blanks plus these
    // 28 characters make 30. Trimming first would have kept two letters more.
    QCOMPARE(stored->C_SEG, QStringLiteral("SEGURADORA COM NOME MUITO MA"));
    QCOMPARE(stored->C_KM, Fixed::fromDouble(1234.5));
    QCOMPARE(stored->C_DCE, QDate(2024, 3, 15));
    // An empty date comes back as an invalid QDate, so it is tested with isValid() and not against
    // some default day.
    QVERIFY(!stored->C_VSE.isValid());
    // A stock item without digits still carries the dashes of its mask, so code that looks for an
    // empty string would take it for filled.
    QCOMPARE(stored->P_MAT1, QStringLiteral("  -  -"));
}

// Each row spoils one column of an otherwise valid vehicle and names the complete refusal
// expected: the form field to go to, its tab and the message.
void TestVehicles::inclusionRefusedByValidation_data() {
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("message");
    // Codes such as 999, 002 and 777 get the same "Obrigatório" message as an empty text; these
    // fields have no separate "not found" message.
    QTest::newRow("chassis") << "C_CMA"
                             << "999"
                             << "cha_mar" << 1 << "Obrigatório informar a marca do Chassi";
    QTest::newRow("body") << "C_AMA"
                          << ""
                          << "car_mar" << 2 << "Obrigatório informar a marca da Carroceria";
    QTest::newRow("brake") << "C_MFE"
                           << "002"
                           << "mec_fre" << 5 << "Obrigatório informar o tipo de Freio";
    QTest::newRow("transmission") << "C_MTR"
                                  << ""
                                  << "mec_tra" << 5 << "Obrigatório informar o tipo de Transmissão";
    // A supplier field left blank keeps its mask: one blank, a dash and four blanks for the letter
    // form, six blanks for the digit form. Both must count as empty, whereas a filled but unknown
    // code such as A-0099 gets the "não encontrado" message.
    QTest::newRow("chassis supplier, letter mask")
        << "C_CFO"
        << " -    "
        << "cha_for" << 1 << "Obrigatório informar o Fornecedor do Chassi";
    QTest::newRow("body supplier, digit mask")
        << "C_AFO"
        << "      "
        << "car_for" << 2 << "Obrigatório informar o Fornecedor da Carroceria";
    QTest::newRow("engine brand") << "C_MAR"
                                  << "777"
                                  << "mot_mar" << 6 << "Obrigatório informar a Marca do Motor";
    QTest::newRow("engine type") << "C_TIP"
                                 << ""
                                 << "mot_tip" << 6 << "Obrigatório informar o Tipo do Motor";
    // What the exits refuse, the write refuses again whatever path filled the field.
    QTest::newRow("chassis supplier unknown")
        << "C_CFO"
        << "A-0099"
        << "cha_for" << 1 << "Atenção !  Fornecedor não encontrado";
    QTest::newRow("body supplier unknown")
        << "C_AFO"
        << "000099"
        << "car_for" << 2 << "Atenção !  Fornecedor não encontrado";
    QTest::newRow("stock item unknown")
        << "P_MAT3"
        << "01-02-0009"
        << "mat3" << 7 << "Atenção !  Item de Estoque não encontrado";
    // The test stores item 01-02-0003, so the last part "3" names an existing item only once it is
    // filled with zeros. Validation compares the code as it stands and does not fill it.
    QTest::newRow("stock item not zero-filled")
        << "P_MAT8"
        << "01-02-3   "
        << "mat8" << 7 << "Atenção !  Item de Estoque não encontrado";
}

void TestVehicles::inclusionRefusedByValidation() {
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, field);
    QFETCH(int, tab);
    QFETCH(QString, message);
    fixture::addService(db(), QStringLiteral("010"));
    Vehicle v = fixture::validVehicle(QStringLiteral("55"));
    // Links the column name of a data row to the member it spoils. A new row needs its column here
    // too; otherwise the vehicle stays valid and no refusal comes back.
    const std::pair<const char*, QString Vehicle::*> members[] = {
        {"C_CMA", &Vehicle::C_CMA},  {"C_AMA", &Vehicle::C_AMA}, {"C_MFE", &Vehicle::C_MFE},
        {"C_MTR", &Vehicle::C_MTR},  {"C_CFO", &Vehicle::C_CFO}, {"C_AFO", &Vehicle::C_AFO},
        {"C_MAR", &Vehicle::C_MAR},  {"C_TIP", &Vehicle::C_TIP}, {"P_MAT3", &Vehicle::P_MAT3},
        {"P_MAT8", &Vehicle::P_MAT8}};
    // Needed by the row with the item that is not zero-filled: the item exists, so only the way it
    // is written can cause the refusal.
    db::execute(db(),
                QStringLiteral("INSERT INTO ESTMATER (M_CO, M_DE) VALUES ('01-02-0003', 'OLEO')"));
    for (const auto& [name, member] : members)
        if (column == QLatin1String(name))
            v.*member = value;
    // A later failing test does not hide an earlier one.
    v.C_TIP = column == u"C_TIP" ? value : QStringLiteral("01");
    const auto refused = includeVehicle(db(), v, QStringLiteral("001"));
    QCOMPARE(refused, (Refusal{field, message, tab}));
    // A refusal must leave nothing half done. The service added above would have given the vehicle
    // one km plan row, so a zero in MANKMSER does mean that none was written.
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 0);
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANKMSER")), 0);
    // The alteration runs the same validation.
    store(QStringLiteral("001"), QStringLiteral("55"));
    // Vehicle 55 was just stored in a valid form, so the alteration has a row to work on; `v`
    // still carries the spoiled value and must get the identical refusal.
    QCOMPARE(alter(v), (Refusal{field, message, tab}));
}

void TestVehicles::inclusionRefusesANumberOfAnotherCompany() {
    fixture::addService(db(), QStringLiteral("010"));
    // Vehicle codes are unique over all companies, not within one: 77 belongs to company 002 and
    // so cannot be added to 001.
    store(QStringLiteral("002"), QStringLiteral("77"));
    const auto refused =
        includeVehicle(db(), fixture::validVehicle(QStringLiteral("77")), QStringLiteral("001"));
    QVERIFY(refused);
    QCOMPARE(refused->message, VehicleCodeTaken);
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 1);
    // The single row is that of the first 77, from the one service; the refused inclusion added no
    // plan row of its own.
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANKMSER")), 1);
}

void TestVehicles::inclusionRefusesTextsTooLong() {
    Vehicle v = fixture::validVehicle(QStringLiteral("88"));
    // This is 23 characters against a limit of 20. Colour is refused when too long, unlike C_SEG,
    // which is cut without a message.
    v.C_COR = QStringLiteral("AZUL MARINHO COM FAIXAS");
    const auto refused = includeVehicle(db(), v, QStringLiteral("001"));
    QVERIFY(refused);
    // For a length refusal the field holds the column name, not a form field name such as
    // "cha_mar".
    QCOMPARE(refused->field, QStringLiteral("C_COR"));
    QCOMPARE(refused->message, QStringLiteral("Cor aceita no máximo 20 caracteres."));
    // The colour is put right first, so that the next refusal can only come from C_LOT.
    v.C_COR = QStringLiteral("AZUL");
    v.C_LOT = 1000;
    QVERIFY(includeVehicle(db(), v, QStringLiteral("001")));
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 0);
    // The limits are checked before the database sees the values; otherwise its error would have
    // reached the notice handler.
    QVERIFY(notices_.isEmpty());
}

void TestVehicles::alterationByCodeInAnyCompany() {
    store(QStringLiteral("002"), QStringLiteral("40"));
    // Sets values behind the registry's back that the alteration must leave alone. No WHERE is
    // needed, since vehicle 40 is the only row.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = 'V', C_ANTERIOR = '39'"));
    Vehicle v = fixture::validVehicle(QStringLiteral("40      "));
    v.C_EMP = (QStringLiteral("001")); // never written by the alteration
    // Differs from the stored 'V' on purpose: the alteration must ignore the status it is handed
    // and keep the one in the table.
    v.C_CON = QStringLiteral("A");
    v.C_COR = QStringLiteral("verde");
    QCOMPARE(alter(v), std::nullopt);
    const auto stored = findVehicle(db(), QStringLiteral("40"));
    QVERIFY(stored);
    QCOMPARE(stored->company(), QStringLiteral("002"));
    QCOMPARE(stored->C_CON, QStringLiteral("V"));
    QCOMPARE(stored->C_ANTERIOR, QStringLiteral("39"));
    // Texts are put into capitals on writing, so "verde" comes back as "VERDE".
    QCOMPARE(stored->C_COR, QStringLiteral("VERDE"));
    QCOMPARE(stored->C_KM, Fixed::fromDouble(1234.5));
    QCOMPARE(stored->C_OUTROS, 2);
}

void TestVehicles::alterationOfATrailerUnhitchesIt() {
    // The trailer has to exist before B1 can name it.
    store(QStringLiteral("001"), QStringLiteral("T1"), 1);
    store(QStringLiteral("001"), QStringLiteral("B1"), 0, QStringLiteral("T1"));
    // The bus becomes a trailer: what it named is emptied.
    Vehicle v = fixture::validVehicle(QStringLiteral("B1"));
    v.C_TIPO = 1;
    // The trailer name is left filled although the vehicle is now a trailer itself. The alteration
    // must clear it and not refuse the change.
    v.C_CARRETA = QStringLiteral("T1");
    QCOMPARE(alter(v), std::nullopt);
    QCOMPARE(findVehicle(db(), QStringLiteral("B1"))->C_CARRETA, QString());
    QCOMPARE(findVehicle(db(), QStringLiteral("B1"))->C_TIPO, 1);
    // And back to a vehicle with nothing hitched.
    v.C_TIPO = 0;
    v.C_CARRETA = QString();
    QCOMPARE(alter(v), std::nullopt);
    QCOMPARE(findVehicle(db(), QStringLiteral("B1"))->C_TIPO, 0);
}

void TestVehicles::deletion_data() {
    QTest::addColumn<QString>("fuellingCompany"); // "": none
    QTest::addColumn<bool>("refused");
    // Only fuellings under the company passed to the deletion count, not those under the vehicle's
    // own company: the test deletes as 001 a vehicle of 002, and a fuelling under 003 does not
    // stop it.
    QTest::newRow("no fuelling") << "" << false;
    QTest::newRow("fuelling in the current company") << "001" << true;
    QTest::newRow("fuelling only in another company") << "003" << false;
}

void TestVehicles::deletion() {
    QFETCH(QString, fuellingCompany);
    QFETCH(bool, refused);
    // Two services give vehicles 61 and 62 two km plan rows each; the row inserted by hand for
    // company 003 brings 61 to three.
    fixture::addService(db(), QStringLiteral("010"));
    fixture::addService(db(), QStringLiteral("020"));
    store(QStringLiteral("002"), QStringLiteral("61"));
    store(QStringLiteral("001"), QStringLiteral("62"));
    // Km plan rows of the vehicle left under another company go too.
    db::execute(db(), QStringLiteral("INSERT INTO MANKMSER (K_EMP, K_CAR, K_SER, K_KM, K_PEN, "
                                     "K_EXE, K_STA) VALUES ('003', '61', '010', 0, 'N', 0, 'A')"));
    if (!fuellingCompany.isEmpty())
        db::execute(db(),
                    QStringLiteral("INSERT INTO MANABAST (A_EMP, A_DAT, A_CAR, A_SEQ) VALUES "
                                   "(?, ?, '61', 1)"),
                    {fuellingCompany, QDate(2024, 1, 2)});

    // Kept as a copy, because the second deletion below needs the record as it was loaded when the
    // row is already gone.
    const Vehicle loaded = *findVehicle(db(), QStringLiteral("61      "));
    const auto result = deleteVehicle(db(), QStringLiteral("001"), loaded);
    if (refused) {
        // value_or() turns a missing refusal into an empty message, so the comparison fails
        // cleanly where reading an empty optional would be undefined.
        QCOMPARE(result.value_or(Refusal{}).message, VehicleHasFuellings);
        // The check on its own must give the same answer as the deletion, so that a caller can ask
        // before trying.
        QCOMPARE(checkVehicleDeletion(db(), QStringLiteral("001"), QStringLiteral("61"))
                     .value_or(Refusal{})
                     .message,
                 VehicleHasFuellings);
        // All three plan rows remain: the refusal comes without any part of the vehicle having
        // been removed.
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANKMSER WHERE K_CAR = '61'")),
                 3);
        QVERIFY(findVehicle(db(), QStringLiteral("61")));
    } else {
        QCOMPARE(result, std::nullopt);
        QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANKMSER WHERE K_CAR = '61'")),
                 0);
        QVERIFY(!findVehicle(db(), QStringLiteral("61")));
        // Gone already: said, not passed off as deleted.
        QCOMPARE(deleteVehicle(db(), QStringLiteral("001"), loaded).value_or(Refusal{}).message,
                 changedElsewhere(KeyAction::Deletion).message);
    }
    // The other vehicle is untouched.
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANKMSER WHERE K_CAR = '62'")), 2);
    QVERIFY(findVehicle(db(), QStringLiteral("62")));
}

void TestVehicles::trailerChecks_data() {
    QTest::addColumn<QString>("vehicle");
    QTest::addColumn<QString>("trailer");
    QTest::addColumn<QString>("message"); // empty: accepted
    QTest::newRow("not found") << "B2"
                               << "XX"
                               << "Carreta não encontrada.";
    // A blank code is refused only by checkTrailer(), which is asked about a trailer by name; the
    // alteration takes an empty trailer as nothing hitched.
    QTest::newRow("blank") << "B2"
                           << ""
                           << "Carreta não encontrada.";
    QTest::newRow("not a trailer") << "B2"
                                   << "B1"
                                   << "Veículo não é uma Carreta.";
    QTest::newRow("hitched to another") << "B2"
                                        << "T1"
                                        << "Carreta encontra-se atrelada ao Veículo Nº B1";
    // A trailer already hitched to the vehicle in question is no conflict; otherwise saving B1
    // unchanged would be refused.
    QTest::newRow("already this vehicle's") << "B1"
                                            << "T1"
                                            << "";
    // T2 belongs to company 002 and B2 to 001, so hitching crosses companies. The padded code must
    // match as well.
    QTest::newRow("free trailer") << "B2"
                                  << "T2      "
                                  << "";
}

void TestVehicles::trailerChecks() {
    QFETCH(QString, vehicle);
    QFETCH(QString, trailer);
    QFETCH(QString, message);
    // T1 is hitched to B1, T2 is free and B2 pulls nothing. Together they supply each case of the
    // table; XX is stored nowhere.
    store(QStringLiteral("001"), QStringLiteral("T1"), 1);
    store(QStringLiteral("002"), QStringLiteral("T2"), 1);
    store(QStringLiteral("001"), QStringLiteral("B1"), 0, QStringLiteral("T1"));
    store(QStringLiteral("001"), QStringLiteral("B2"));
    const auto result = checkTrailer(db(), vehicle, trailer);
    QCOMPARE(result.value_or(Refusal{}).message, message);
    // The writes keep the rule too.
    Vehicle v = fixture::validVehicle(vehicle);
    v.C_CARRETA = trailer;
    const auto altered = alter(v);
    // Two kinds of row must be saved: those checkTrailer() accepts and the one with no trailer.
    // For the rest the alteration repeats the check's message and points to the field "atrelado".
    if (message.isEmpty() || trailer.isEmpty())
        QCOMPARE(altered, std::nullopt);
    else
        QCOMPARE(altered, (Refusal{QStringLiteral("atrelado"), message}));
}

void TestVehicles::lookUpSwitchesCompanyOnlyWhenAllowed_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("currentAfter");
    QTest::newRow("current company") << "001" << int(VehicleLookUp::Status::Found) << "001";
    QTest::newRow("another allowed company") << "002" << int(VehicleLookUp::Status::Found) << "002";
    // The vehicle exists, but its company is not in the list set by init(), so the look-up refuses
    // it and the current company stays 001.
    QTest::newRow("company not allowed") << "009" << int(VehicleLookUp::Status::Refused) << "001";
}

void TestVehicles::lookUpSwitchesCompanyOnlyWhenAllowed() {
    QFETCH(QString, company);
    QFETCH(int, status);
    QFETCH(QString, currentAfter);
    store(company, QStringLiteral("90"));
    const VehicleLookUp r = lookUp(QStringLiteral(" 90"));
    QCOMPARE(int(r.status), status);
    // The typed " 90" loses its leading blank and is filled to eight characters. The code comes
    // back in this form even when the vehicle is refused.
    QCOMPARE(r.code, QStringLiteral("90      "));
    QCOMPARE(generic::cod_empresa.str(), currentAfter);
    if (status == int(VehicleLookUp::Status::Found)) {
        QVERIFY(r.vehicle);
        QCOMPARE(r.vehicle->company(), company);
        QVERIFY(dialogs_->shown.isEmpty());
    } else {
        // A refused look-up hands out no vehicle data and tells the user through a dialog; a
        // successful switch of company shows none.
        QVERIFY(!r.vehicle);
        QCOMPARE(dialogs_->lastText(), Session::refusedMessage());
    }
    // An unknown code and a blank one are told apart, so the caller can treat an empty field
    // differently from a wrong number.
    QCOMPARE(int(lookUp(QStringLiteral("91")).status), int(VehicleLookUp::Status::NotFound));
    QCOMPARE(int(lookUp(QStringLiteral("  ")).status), int(VehicleLookUp::Status::Blank));
}

void TestVehicles::lookUpNormalisesForKova() {
    store(QStringLiteral("001"), QStringLiteral("0000012"));
    // The numbering rule depends on the company name alone. Set before the look-up, it turns the
    // typed "12" into seven digits by adding five zeros, with no blanks behind; init() restores
    // the usual name for the next test.
    generic::nome_empresa = QStringLiteral("KOVA TRANSPORTES");
    const VehicleLookUp r = lookUp(QStringLiteral("12"));
    QCOMPARE(int(r.status), int(VehicleLookUp::Status::Found));
    QCOMPARE(r.code, QStringLiteral("0000012"));
}

void TestVehicles::plateSearch() {
    // The vehicle is in company 002 while 001 is current: the plate search is not limited to one
    // company.
    store(QStringLiteral("002"), QStringLiteral("33"));
    QCOMPARE(vehicleCodeByPlate(db(), QStringLiteral("ABC1234")), QStringLiteral("33"));
    QCOMPARE(vehicleCodeByPlate(db(), QStringLiteral("abc1234")), QStringLiteral("33"));
    QCOMPARE(vehicleCodeByPlate(db(), QStringLiteral("ZZZ0000")), std::nullopt);
    // An empty plate finds nothing, so vehicles stored without a plate are not offered for it.
    QCOMPARE(vehicleCodeByPlate(db(), QString()), std::nullopt);
}

void TestVehicles::pickerListFilters_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("chassis");
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("active") << "001" << true << ""
                            << "" << QStringList{"10", "12"};
    QTest::newRow("the others") << "001" << false << ""
                                << "" << QStringList{"11"};
    // A body of one blank means no filter, just like an empty text. Row "another company" does the
    // same for a company code with a blank behind it.
    QTest::newRow("one chassis") << "001" << true << "001"
                                 << " " << QStringList{"10", "12"};
    QTest::newRow("one body") << "001" << true << ""
                              << "002" << QStringList{"12"};
    QTest::newRow("no such body") << "001" << true << ""
                                  << "003" << QStringList{};
    QTest::newRow("another company") << "002 " << true << ""
                                     << "" << QStringList{"20"};
}

// The vehicle picker's list: one company, active or not, by chassis and body model; a vehicle
// whose chassis model is gone is not listed.
void TestVehicles::pickerListFilters() {
    QFETCH(QString, company);
    QFETCH(bool, active);
    QFETCH(QString, chassis);
    QFETCH(QString, body);
    QFETCH(QStringList, codes);
    // Gives body model 002 a catalogue entry, so that vehicle 12, moved to it below, names a model
    // that exists.
    db::execute(db(), QStringLiteral("INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO, A_LOT, A_ARE) "
                                     "VALUES ('001', '002', 'CAIO', 'APACHE', 38, 11)"));
    for (const char* code : {"10", "11", "12", "13"})
        store(QStringLiteral("001"), QString::fromLatin1(code));
    store(QStringLiteral("002"), QStringLiteral("20"));
    // Done by SQL after storing, because inclusion sets the status to 'A' and validates the
    // chassis. The result: 11 is inactive, 12 has another body, and 13 names a chassis model that
    // is gone and must appear in none of the lists.
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = 'I' WHERE C_COD = '11'"));
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_AMA = '002' WHERE C_COD = '12'"));
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CMA = '009' WHERE C_COD = '13'"));

    const std::optional<db::ListRequest> request = vehicleList({company, active, chassis, body}, 0);
    QVERIFY(request);
    QStringList listed;
    for (const QVariantList& row : db::fetch(db(), *request))
        listed << row.value(0).toString().trimmed();
    // Order counts in this comparison, so the request has to deliver the codes in ascending order.
    QCOMPARE(listed, codes);
    // With 10 as second argument there is no request at all, so callers must test the optional
    // before fetching.
    QCOMPARE(vehicleList({company, active, chassis, body}, 10), std::nullopt);
}

DARVO_TEST(TestVehicles)

} // namespace test_vehicles

#include "test_vehicles.moc"
