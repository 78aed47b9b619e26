#include "scripted_dialogs.h"
#include "shared/form_fixture.h"
#include "shared/registry_fixture.h"
#include "shared/rows_fixture.h"
#include "test_registry.h"

#include "controls/dataedit.h"
#include "controls/typed_guard.h"
#include "core/clock.h"
#include "db/error_policy.h"
#include "registry/shared/vehicles.h"
#include "registry/vehicle_exclusion/i_excluir.h"
#include "registry/vehicle_exclusion/vehicle_exclusion.h"
#include "registry/vehicle_transfer/i_venda.h"
#include "registry/vehicle_transfer/vehicle_condition.h"

#include <QApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

namespace test_condition_exclusion {

using namespace registry;

namespace {

const QString Company = QStringLiteral("001");
const QString Code = QStringLiteral("500");

QRadioButton* radio(QWidget& form, const QString& name) {
    return fixture::child<QRadioButton>(form, qPrintable(name));
}

} // namespace

// The condition change with its tyre rule, and the exclusion with its ordered deletions.
class TestConditionExclusion : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void conditionChange_data();
    void conditionChange();
    void conditionRefusals();
    void conditionForm();
    void conditionChangeOverTypedDate_data();
    void conditionChangeOverTypedDate();

    void exclusionRemovesHistory();
    void exclusionRefusals_data();
    void exclusionRefusals();
    void failedExclusionKeepsEverything();
    void exclusionForm();
    void procedureActsOnTheVehicleLookedUp_data();
    void procedureActsOnTheVehicleLookedUp();

private:
    std::unique_ptr<fixture::FormSession> session_;
    db::Database& db() { return session_->t->db(); }
    void vehicle(const QString& company, const QString& code, const QString& condition) {
        registry::Vehicle v = fixture::validVehicle(code);
        v.C_CNU = QStringLiteral("CH-") + code;
        QCOMPARE(includeVehicle(db(), v, company), std::nullopt);
        db::execute(db(),
                    QStringLiteral("UPDATE MANCARRO SET C_CON = ? WHERE C_EMP = ? AND C_COD = ?"),
                    {condition, company, code});
    }
    // The vehicle as a look-up of the procedure finds it in that company and condition.
    VehicleIdentity found(const QString& company, const QString& condition) {
        return findVehicleIdentity(db(), company, Code, condition).value_or(VehicleIdentity{});
    }
    void tyre(const QString& company, const QString& vehicle, const QString& condition) {
        fixture::insertRow(db(), QStringLiteral("PNEPNEU"),
                           {{QStringLiteral("P_EM"), company},
                            {QStringLiteral("P_CA"), vehicle},
                            {QStringLiteral("P_CO"), condition}});
    }
    QStringList tyres(const QString& company, const QString& vehicle) {
        return fixture::columnValues(db(), QStringLiteral("PNEPNEU"), QStringLiteral("P_CO"),
                                     QStringLiteral("P_EM = ? AND P_CA = ?"), {company, vehicle});
    }
};

void TestConditionExclusion::init() {
    session_ = std::make_unique<fixture::FormSession>();
    Clock::setFixed(QDateTime(QDate(2025, 6, 10), QTime(9, 0)));
    db::ErrorPolicy::setNotice([](db::Database&, const QString& m) { QFAIL(qPrintable(m)); });
}

void TestConditionExclusion::cleanup() {
    db::ErrorPolicy::setNotice({});
    Clock::setFixed({});
    session_.reset();
}

// Sold moves the vehicle's tyres of company 001 from "1" to "4", active brings them back,
// scrapped leaves them; the exit date is kept for sold and scrapped and cleared for active.
void TestConditionExclusion::conditionChange_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("tyres"); // company 001, after the change (before: 1, 2, 4)
    QTest::addColumn<bool>("exitDate");
    QTest::newRow("active sold") << "A"
                                 << "V" << QStringList{"2", "4", "4"} << true;
    QTest::newRow("active scrapped") << "A"
                                     << "S" << QStringList{"1", "2", "4"} << true;
    QTest::newRow("sold brought back") << "V"
                                       << "A" << QStringList{"1", "1", "2"} << false;
    QTest::newRow("scrapped brought back") << "S"
                                           << "A" << QStringList{"1", "1", "2"} << false;
    QTest::newRow("scrapped sold") << "S"
                                   << "V" << QStringList{"2", "4", "4"} << true;
}

void TestConditionExclusion::conditionChange() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, tyres);
    QFETCH(bool, exitDate);
    vehicle(Company, Code, from);
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_SOP = ?"), {QDate(2020, 1, 1)});
    vehicle(QStringLiteral("002"), QStringLiteral("501"), from);
    // An old duplicate of the number in another company is another vehicle.
    fixture::insertRow(db(), QStringLiteral("MANCARRO"),
                       {{QStringLiteral("C_EMP"), QStringLiteral("002")},
                        {QStringLiteral("C_COD"), Code},
                        {QStringLiteral("C_CON"), from}});
    for (const char* c : {"1", "2", "4"}) {
        tyre(Company, Code, QString::fromLatin1(c));
        tyre(QStringLiteral("002"), Code, QString::fromLatin1(c));
        tyre(Company, QStringLiteral("501"), QString::fromLatin1(c));
    }
    const QDate exit(2025, 5, 31);
    QCOMPARE(changeCondition(db(), {Company, Code, from, to, exit}, found(Company, from)),
             std::nullopt);

    db::Query q(db());
    q.exec(QStringLiteral("SELECT C_CON, C_SOP FROM MANCARRO WHERE C_EMP = ? AND C_COD = ?"),
           {Company, Code});
    QVERIFY(q.next());
    QCOMPARE(q.text(0), to);
    QCOMPARE(q.date(1), exitDate ? exit : QDate());
    QCOMPARE(this->tyres(Company, Code), tyres);
    // Tyres of other companies and other vehicles, and the other vehicle, stay.
    QCOMPARE(this->tyres(QStringLiteral("002"), Code), (QStringList{"1", "2", "4"}));
    QCOMPARE(this->tyres(Company, QStringLiteral("501")), (QStringList{"1", "2", "4"}));
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_CON"),
                                   QStringLiteral("C_COD = '501'")),
             QStringList{from});
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_CON"),
                                   QStringLiteral("C_EMP = '002' AND C_COD = ?"), {Code}),
             QStringList{from});
}

// Without an exit date, or with the vehicle no longer in its present condition (or in another
// company), nothing is written.
void TestConditionExclusion::conditionRefusals() {
    vehicle(Company, Code, QStringLiteral("A"));
    tyre(Company, Code, QStringLiteral("1"));
    QCOMPARE(changeCondition(db(), {Company, Code, "A", "V", QDate()}, found(Company, "A")),
             (Refusal{QStringLiteral("sop"), ExitDateMissing}));
    const QDate exit(2025, 5, 31);
    const Refusal changed = changedElsewhere(KeyAction::Alteration, QStringLiteral("car"));
    QCOMPARE(changeCondition(db(), {Company, Code, "V", "A", exit}, found(Company, "V")), changed);
    QCOMPARE(changeCondition(db(), {QStringLiteral("002"), Code, "A", "V", exit},
                             found(QStringLiteral("002"), "A")),
             changed);
    // Found active, then sold at another workstation: no longer the vehicle found.
    const VehicleIdentity active = found(Company, "A");
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = 'V'"));
    QCOMPARE(changeCondition(db(), {Company, Code, "A", "S", exit}, active), changed);
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_CON = 'A'"));
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_CON")),
             QStringList{"A"});
    QCOMPARE(tyres(Company, Code), QStringList{"1"});
}

// The form: the present condition chooses the new one and disables its equal; "Ativo" as new
// condition empties and disables the exit date; the vehicle is looked up in the present condition;
// the transfer asks for the date, then writes and clears.
void TestConditionExclusion::conditionForm() {
    ScriptedDialogs& d = *session_->dialogs;
    vehicle(Company, Code, QStringLiteral("V"));
    TT_i_venda form(db());
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(radio(form, "condicao0")->isChecked());
    QVERIFY(!radio(form, "nova0")->isEnabled());
    QVERIFY(radio(form, "nova1")->isChecked());

    fixture::typeAndLeave(form, "car", Code);
    QCOMPARE(d.lastText(), VehicleNotFound);
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QString());

    radio(form, "condicao1")->click();
    QVERIFY(radio(form, "nova0")->isChecked());
    QVERIFY(!radio(form, "nova1")->isEnabled());
    QVERIFY(!fixture::child<TDataEdit>(form, "sop")->isEnabled());
    fixture::typeAndLeave(form, "car", Code);
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QStringLiteral("500     "));
    QCOMPARE(fixture::child<QLabel>(form, "chassi")->text(), QStringLiteral("CH-500"));
    QVERIFY(fixture::enabled(form, "transferir"));

    // Choosing the present condition again empties the vehicle.
    radio(form, "condicao1")->click();
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QString());
    QVERIFY(!fixture::enabled(form, "transferir"));
    fixture::typeAndLeave(form, "car", Code);

    radio(form, "nova2")->click();
    QVERIFY(fixture::child<TDataEdit>(form, "sop")->isEnabled());
    d.clear();
    fixture::child<QPushButton>(form, "transferir")->click();
    QCOMPARE(d.texts(), QStringList{ExitDateMissing});
    QCOMPARE(QApplication::focusWidget(), fixture::child<QWidget>(form, "sop"));

    fixture::typeAndLeave(form, "sop", QStringLiteral("310525"));
    fixture::child<QPushButton>(form, "transferir")->click();
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_CON")),
             QStringList{"S"});
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QString());
    QVERIFY(radio(form, "condicao0")->isChecked());
}

// A condition chosen over a typed exit date, which it would empty, asks first: "No" puts the
// conditions back and keeps the date and the vehicle; "Yes" goes on as without a date. A choice
// over an empty date asks nothing.
void TestConditionExclusion::conditionChangeOverTypedDate_data() {
    QTest::addColumn<QString>("vehicleCondition");
    QTest::addColumn<QStringList>("before"); // clicked before the vehicle and the date
    QTest::addColumn<QString>("choice");     // clicked over the typed date
    QTest::addColumn<QStringList>("kept");   // checked after "No"
    QTest::addColumn<QStringList>("taken");  // checked after "Yes"
    QTest::addColumn<bool>("vehicleStays");  // after "Yes"
    QTest::newRow("present condition")
        << "A" << QStringList{} << "condicao1" << QStringList{"condicao0", "nova1"}
        << QStringList{"condicao1", "nova0"} << false;
    QTest::newRow("new condition active")
        << "V" << QStringList{"condicao1", "nova2"} << "nova0" << QStringList{"condicao1", "nova2"}
        << QStringList{"condicao1", "nova0"} << true;
}

void TestConditionExclusion::conditionChangeOverTypedDate() {
    QFETCH(QString, vehicleCondition);
    QFETCH(QStringList, before);
    QFETCH(QString, choice);
    QFETCH(QStringList, kept);
    QFETCH(QStringList, taken);
    QFETCH(bool, vehicleStays);
    ScriptedDialogs& d = *session_->dialogs;
    vehicle(Company, Code, vehicleCondition);
    TT_i_venda form(db());
    form.show();
    QApplication::setActiveWindow(&form);
    for (const QString& r : before)
        radio(form, r)->click();
    fixture::typeAndLeave(form, "car", Code);
    QVERIFY(fixture::enabled(form, "transferir"));
    QVERIFY(d.shown.isEmpty());
    auto* sop = fixture::child<TDataEdit>(form, "sop");
    fixture::typeAndLeave(form, "sop", QStringLiteral("310525"));
    const QString date = sop->text();

    radio(form, choice)->click();
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    for (const QString& r : kept)
        QVERIFY2(radio(form, r)->isChecked(), qPrintable(r));
    QCOMPARE(sop->text(), date);
    QVERIFY(sop->isEnabled());
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QStringLiteral("500     "));
    QVERIFY(fixture::enabled(form, "transferir"));

    d.clear();
    d.answer(dialogs::Answer::Yes);
    radio(form, choice)->click();
    QCOMPARE(d.texts(), QStringList{formrules::DiscardTyped});
    for (const QString& r : taken)
        QVERIFY2(radio(form, r)->isChecked(), qPrintable(r));
    QVERIFY(!sop->isEnabled());
    QVERIFY(!sop->date().isValid());
    QCOMPARE(fixture::enabled(form, "transferir"), vehicleStays);

    // What shows now was not typed: closing asks nothing.
    d.clear();
    form.close();
    QVERIFY(d.shown.isEmpty());
    QVERIFY(!form.isVisible());
}

// Every table of the vehicle's history loses the vehicle's rows of its company, with the
// defects, services and executors of its orders; other vehicles, other orders and the same
// number's vehicle in another company keep every row, its orders' lines included.
void TestConditionExclusion::exclusionRemovesHistory() {
    vehicle(Company, Code, QStringLiteral("V"));
    // An old duplicate of the number in another company (the registry no longer lets one in).
    fixture::insertRow(db(), QStringLiteral("MANCARRO"),
                       {{QStringLiteral("C_EMP"), QStringLiteral("002")},
                        {QStringLiteral("C_COD"), Code},
                        {QStringLiteral("C_CON"), QStringLiteral("V")}});
    vehicle(Company, QStringLiteral("600"), QStringLiteral("A"));
    const std::pair<const char*, const char*> history[] = {
        {"MANTROCA", "T_CAR"},  {"MANABAST", "A_CAR"}, {"MANOCORR", "B_VEI"}, {"MANTACOG", "T_CAR"},
        {"PNEMOVTR", "MT_CAR"}, {"ESTMOVIM", "M_CAR"}, {"ESTSAIDA", "S_CAR"}, {"MANKMSER", "K_CAR"},
        {"RECAVARI", "A_CAR"},  {"RECESPEC", "E_CAR"}, {"RECINFMO", "I_CAR"}, {"RECMULTA", "M_NUM"},
        {"MANMOVIM", "M_CAR"},
    };
    // The company column of each table: the vehicle column's prefix and EMP.
    const auto companyColumn = [](const char* vehicleColumn) {
        const QString v = QString::fromLatin1(vehicleColumn);
        return v.left(v.indexOf(u'_') + 1) + QStringLiteral("EMP");
    };
    int order = 0;
    for (const auto& [table, column] : history)
        for (const char* company : {"001", "002"})
            for (const QString& car : {Code, QStringLiteral("600")}) {
                QVariantMap row{{QString::fromLatin1(column), car},
                                {companyColumn(column), QString::fromLatin1(company)}};
                if (QLatin1String(table) == "MANMOVIM")
                    row.insert(QStringLiteral("M_OSE"), ++order);
                fixture::insertRow(db(), QString::fromLatin1(table), row);
            }
    // Each order with a defect, a service and an executor: 1 is this vehicle's, 2-4 are not.
    const std::pair<const char*, const char*> lines[] = {
        {"MANDEFEI", "D_OSE"}, {"MANSEXEC", "E_OSE"}, {"MANEXECU", "X_OSE"}};
    for (const auto& [table, column] : lines)
        for (int o = 1; o <= order; ++o)
            fixture::insertRow(db(), QString::fromLatin1(table),
                               {{QString::fromLatin1(column), o}});
    QStringList statuses;
    QCOMPARE(excludeVehicle(db(), Company, Code, QStringLiteral("V"), found(Company, "V"),
                            [&](const QString& s) { statuses << s; }),
             std::nullopt);

    for (const auto& [table, column] : history) {
        const QString t = QString::fromLatin1(table), company = companyColumn(column);
        QCOMPARE(fixture::columnValues(db(), t, company,
                                       QString::fromLatin1(column) + QStringLiteral(" = ?"),
                                       {Code}),
                 QStringList{"002"});
        QCOMPARE(fixture::columnValues(db(), t, company,
                                       QString::fromLatin1(column) + QStringLiteral(" = '600'")),
                 (QStringList{"001", "002"}));
    }
    for (const auto& [table, column] : lines)
        QCOMPARE(
            fixture::columnValues(db(), QString::fromLatin1(table), QString::fromLatin1(column)),
            (QStringList{"2", "3", "4"}));
    QCOMPARE(fixture::columnValues(db(), QStringLiteral("MANCARRO"), QStringLiteral("C_EMP"),
                                   QStringLiteral("C_COD = ?"), {Code}),
             QStringList{"002"});
    QCOMPARE(statuses.first(),
             QStringLiteral(" Apagando movimento de Troca de Motores (MANTROCA)..."));
    QCOMPARE(statuses.last(), QStringLiteral(" Apagando Multas de Transito (RECMULTA)..."));
    QCOMPARE(statuses.size(), 13);
}

// An active vehicle, one in the other condition, another company's or a missing one is not
// excluded.
void TestConditionExclusion::exclusionRefusals_data() {
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message");
    const QString changed = changedElsewhere(KeyAction::Deletion).message;
    QTest::newRow("active") << "001"
                            << "A" << VehicleNotFound;
    QTest::newRow("scrapped asked, sold found") << "001"
                                                << "S" << changed;
    QTest::newRow("other company") << "002"
                                   << "V" << changed;
}

void TestConditionExclusion::exclusionRefusals() {
    QFETCH(QString, company);
    QFETCH(QString, condition);
    QFETCH(QString, message);
    vehicle(Company, Code, QStringLiteral("V"));
    fixture::insertRow(db(), QStringLiteral("MANABAST"), {{QStringLiteral("A_CAR"), Code}});
    QCOMPARE(excludeVehicle(db(), company, Code, condition, found(company, condition)),
             (Refusal{QStringLiteral("car"), message}));
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANABAST")), 1);
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 1);
}

// A deletion that fails undoes those before it; the status line names the table that failed.
void TestConditionExclusion::failedExclusionKeepsEverything() {
    ScriptedDialogs& d = *session_->dialogs;
    QStringList notices;
    db::ErrorPolicy::setNotice([&](db::Database&, const QString& m) { notices << m; });
    vehicle(Company, Code, QStringLiteral("V"));
    fixture::insertRow(db(), QStringLiteral("MANABAST"), {{QStringLiteral("A_CAR"), Code}});
    db::execute(db(), QStringLiteral("DROP TABLE RECINFMO"));
    TT_i_excluir form(db());
    form.show();
    fixture::typeAndLeave(form, "car", Code);
    d.clear();
    fixture::child<QPushButton>(form, "exclusao")->click();
    QCOMPARE(notices.size(), 1);
    QCOMPARE(fixture::child<QLabel>(form, "status")->text(),
             QStringLiteral(" Apagando Movimento de Infrações (RECINFMO)..."));
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANABAST")), 1);
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 1);
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QStringLiteral("500     "));
}

// The form looks the vehicle up in the chosen condition, never offers "Ativo", and is ready for
// the next vehicle after an exclusion.
void TestConditionExclusion::exclusionForm() {
    ScriptedDialogs& d = *session_->dialogs;
    vehicle(Company, Code, QStringLiteral("S"));
    TT_i_excluir form(db());
    form.show();
    QVERIFY(!radio(form, "condicao2")->isEnabled());
    QVERIFY(!fixture::enabled(form, "exclusao"));
    fixture::typeAndLeave(form, "car", Code);
    QCOMPARE(d.texts(), QStringList{VehicleNotFound});
    radio(form, "condicao1")->click();
    fixture::typeAndLeave(form, "car", Code);
    QCOMPARE(fixture::child<QLabel>(form, "placa")->text(), QStringLiteral("ABC1234"));
    QVERIFY(fixture::enabled(form, "exclusao"));
    fixture::child<QPushButton>(form, "exclusao")->click();
    QCOMPARE(d.texts(), QStringList{VehicleNotFound});
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO")), 0);
    QCOMPARE(fixture::child<QLabel>(form, "status")->text(), QString());
    QCOMPARE(fixture::child<QLineEdit>(form, "car")->text(), QString());
    QVERIFY(radio(form, "condicao0")->isChecked());
    QVERIFY(!fixture::enabled(form, "exclusao"));
}

// The exclusion and the condition change act on the vehicle the fleet number's exit looked up,
// whose plate and chassis the panels show: a number typed over without leaving the field (the
// button pressed by its Alt letter), a number emptied, or the company switched elsewhere since,
// writes nothing and says why.
void TestConditionExclusion::procedureActsOnTheVehicleLookedUp_data() {
    QTest::addColumn<bool>("exclusion");
    QTest::addColumn<QString>("shown"); // the number typed over; "002": the company switched
    QTest::addColumn<QString>("message");
    for (const bool exclusion : {true, false}) {
        const char* form = exclusion ? "exclusion" : "condition";
        const QString nothing = exclusion ? QStringLiteral(" Nada foi excluído.")
                                          : QStringLiteral(" Nada foi alterado.");
        const QString notShown =
            "Atenção !  A tela não mostra o veículo consultado (500)." + nothing;
        QTest::addRow("%s, another number", form) << exclusion << "600" << notShown;
        QTest::addRow("%s, number emptied", form) << exclusion << "" << notShown;
        QTest::addRow("%s, company switched", form)
            << exclusion << "002"
            << "Atenção !  A empresa mudou para 002: o veículo consultado (500) é da empresa 001." +
                   nothing;
    }
}

void TestConditionExclusion::procedureActsOnTheVehicleLookedUp() {
    QFETCH(bool, exclusion);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    ScriptedDialogs& d = *session_->dialogs;
    const QString condition = exclusion ? QStringLiteral("V") : QStringLiteral("A");
    vehicle(Company, Code, condition);
    vehicle(Company, QStringLiteral("600"), condition);
    vehicle(QStringLiteral("002"), QStringLiteral("700"), condition);
    db::execute(db(), QStringLiteral("UPDATE MANCARRO SET C_COD = '500' WHERE C_COD = '700'"));
    std::unique_ptr<QDialog> form;
    if (exclusion)
        form = std::make_unique<TT_i_excluir>(db());
    else
        form = std::make_unique<TT_i_venda>(db());
    form->show();
    fixture::typeAndLeave(*form, "car", Code);
    if (!exclusion)
        fixture::child<TDataEdit>(*form, "sop")->setDate(QDate(2024, 3, 1));
    if (shown == u"002")
        QVERIFY(Session::instance().switchCompany(shown));
    else
        fixture::child<QLineEdit>(*form, "car")->setText(shown);
    d.clear();
    fixture::child<QPushButton>(*form, exclusion ? "exclusao" : "transferir")->click();
    QCOMPARE(d.texts(), QStringList{message});
    QCOMPARE(fixture::count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARRO WHERE C_CON = ?"),
                            {condition}),
             3);
}

DARVO_TEST(TestConditionExclusion)

} // namespace test_condition_exclusion

#include "test_condition_exclusion.moc"
