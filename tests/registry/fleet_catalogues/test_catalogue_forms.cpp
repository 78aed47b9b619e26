// The registry forms and pickers of the fleet catalogues, driven by objectName.

#include "controls/currencyedit.h"
#include "controls/intedit.h"
#include "controls/textedit.h"
#include "controls/typed_guard.h"
#include "form_driver.h"
#include "form_ground.h"
#include "lookups/caller_table.h"
#include "registry/fleet_catalogues/body_picture.h"
#include "registry/fleet_catalogues/catalogue_forms.h"
#include "registry/shared/form_parts.h"
#include "shared/loaded_key_rows.h"
#include "shared/registry_fixture.h"
#include "test_registry.h"

#include <QAbstractButton>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(const registry::CatalogueFormSpec*)
Q_DECLARE_METATYPE(const registry::CataloguePickerSpec*)

namespace test_catalogue_forms {

using namespace registry;

using fixture::count;
using namespace fixture::drive;

namespace {

QString description(const QWidget& w) {
    return child<QLineEdit>(w, "Edesc")->text();
}

void setDescription(const QWidget& w, const QString& text) {
    child<QLineEdit>(w, "Edesc")->setText(text);
}

const QString Inclusao = QStringLiteral("Você Confirma a Inclusão ?");
const QString Exclusao = QStringLiteral("Você Confirma a Exclusão ?");

} // namespace

class TestCatalogueForms : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void registryCycle_data();
    void registryCycle();
    void duplicateKeyKeepsTheForm();
    void actsOnTheRecordLoaded_data();
    void actsOnTheRecordLoaded();
    void typedFieldsStayUntilLetGo();
    void negativeTyresRefused();
    void engineFlagFixedOnceIncluded();
    void bodyChecksComeBeforeTheQuestion();
    void bodyPictureRoundTrip();
    void bodyVehicles();
    void searchButtonReturnsIntoTheCode();
    void pickerReturnsIntoARegisteredCaller();
    void browsingWritesNothing();
    void titleClickOrders_data();
    void titleClickOrders();

private:
    std::unique_ptr<fixture::FormGround> g_;
    QTemporaryDir dir_;
    db::Database& db() { return g_->db(); }
};

void TestCatalogueForms::init() {
    g_ = std::make_unique<fixture::FormGround>();
}

void TestCatalogueForms::cleanup() {
    g_.reset();
}

// "&Excluir" and "&Alterar" act on the record the code's exit loaded: a code typed over without
// leaving the field (the button pressed by its Alt letter) or emptied writes nothing, says why and
// keeps the form; neither record changes.
void TestCatalogueForms::actsOnTheRecordLoaded_data() {
    fixture::loadedKeyRows({{"excluir", true}, {"alterar", false}},
                           QStringLiteral("o registro consultado"), QStringLiteral("001"),
                           QStringLiteral("2"));
}

void TestCatalogueForms::actsOnTheRecordLoaded() {
    QFETCH(QString, button);
    QFETCH(QString, shown);
    QFETCH(QString, message);
    for (const char* code : {"001", "002"})
        db::execute(db(),
                    QStringLiteral("INSERT INTO MANFREIO (F_EM, F_CO, F_DE) VALUES ('001', ?, ?)"),
                    {QString::fromLatin1(code), QStringLiteral("FREIO ") + code});
    CatalogueForm f(brakeForm(), db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("1"));
    QCOMPARE(buttons(f), QStringLiteral("011"));
    setDescription(f, QStringLiteral("OUTRO"));
    f.codeField()->setText(shown);
    g_->dialogs.answer(dialogs::Answer::Ok);
    // Pressed as the clerk presses it: the form checks the record shown first.
    fixture::child<QAbstractButton>(f, button)->click();
    QCOMPARE(g_->dialogs.texts(), QStringList{message});
    QCOMPARE(description(f), QStringLiteral("OUTRO"));
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANFREIO")), 2);
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANFREIO WHERE F_DE = 'OUTRO'")), 0);
}

void TestCatalogueForms::registryCycle_data() {
    QTest::addColumn<const CatalogueFormSpec*>("setup");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("code");
    QTest::newRow("chassis") << &chassisForm() << "7"
                             << "007";
    QTest::newRow("brake") << &brakeForm() << "12"
                           << "012";
    QTest::newRow("transmission") << &transmissionForm() << "3"
                                  << "003";
    QTest::newRow("component type") << &componentTypeForm() << "4"
                                    << "04";
    QTest::newRow("component brand") << &componentBrandForm() << "25"
                                     << "025";
}

// The shape every catalogue shares: the code's exit decides the buttons, a code not found keeps
// what the fields hold and includes it, alteration asks nothing and keeps the code and company,
// a cancelled question still clears the form.
void TestCatalogueForms::registryCycle() {
    QFETCH(const CatalogueFormSpec*, setup);
    QFETCH(QString, typed);
    QFETCH(QString, code);
    const Catalogue& cat = *setup->catalogue;
    const QString descColumn = cat.fields.first().column;
    CatalogueForm f(*setup, db());
    f.show();
    QCOMPARE(buttons(f), QStringLiteral("000"));
    QCOMPARE(f.windowTitle(), setup->caption);

    // Not found: the description typed before stays, "&Incluir" only.
    setDescription(f, QStringLiteral("ANTES"));
    typeAndLeave(f, "Ecodi", typed);
    QCOMPARE(f.codeField()->text(), code);
    QCOMPARE(buttons(f), QStringLiteral("100"));
    QCOMPARE(description(f), QStringLiteral("ANTES"));

    // A cancelled inclusion clears the form and writes nothing.
    f.IncluirClick();
    QCOMPARE(g_->dialogs.texts(), QStringList{Inclusao});
    QVERIFY(!findInCatalogue(db(), cat, code));
    QCOMPARE(f.codeField()->text(), QString());
    QCOMPARE(description(f), QString());
    QCOMPARE(buttons(f), QStringLiteral("000"));

    // A confirmed one stores the company "001", the code and the fields, then clears.
    typeAndLeave(f, "Ecodi", typed);
    setDescription(f, QStringLiteral("ALFA"));
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    auto stored = findInCatalogue(db(), cat, code);
    QVERIFY(stored);
    QCOMPARE(stored->values.value(descColumn).toString(), QStringLiteral("ALFA"));
    QCOMPARE(db::scalar(db(), QStringLiteral("SELECT %1 FROM %2").arg(cat.companyColumn, cat.table))
                 .toString()
                 .trimmed(),
             QStringLiteral("001"));
    QCOMPARE(f.codeField()->text(), QString());
    QCOMPARE(f.focusWidget(), f.codeField());

    // Found: the fields show the row, "&Excluir" and "&Alterar".
    typeAndLeave(f, "Ecodi", typed);
    QCOMPARE(buttons(f), QStringLiteral("011"));
    QCOMPARE(description(f), QStringLiteral("ALFA"));

    // Alteration asks nothing and changes the description only.
    g_->dialogs.clear();
    setDescription(f, QStringLiteral("BETA"));
    f.AlterarClick();
    QVERIFY(g_->dialogs.shown.isEmpty());
    stored = findInCatalogue(db(), cat, code);
    QCOMPARE(stored->values.value(descColumn).toString(), QStringLiteral("BETA"));
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(cat.table)), 1);
    QCOMPARE(buttons(f), QStringLiteral("000"));

    // A cancelled exclusion clears and keeps the row; a confirmed one deletes it.
    typeAndLeave(f, "Ecodi", typed);
    f.ExcluirClick();
    QCOMPARE(g_->dialogs.lastText(), Exclusao);
    QVERIFY(findInCatalogue(db(), cat, code));
    QCOMPARE(f.codeField()->text(), QString());
    typeAndLeave(f, "Ecodi", typed);
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.ExcluirClick();
    QVERIFY(!findInCatalogue(db(), cat, code));

    // Shown here, deleted from another workstation: the deletion says so, and the form keeps
    // the code.
    typeAndLeave(f, "Ecodi", typed);
    setDescription(f, QStringLiteral("GAMA"));
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    typeAndLeave(f, "Ecodi", typed);
    db::execute(db(), QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(cat.table, cat.codeColumn),
                {code});
    g_->dialogs.clear();
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.ExcluirClick();
    QCOMPARE(g_->dialogs.texts(),
             (QStringList{Exclusao, changedElsewhere(KeyAction::Deletion).message}));
    QCOMPARE(f.codeField()->text(), code);
    f.LimparClick();

    // "&Limpar" empties the fields and disables the three buttons.
    typeAndLeave(f, "Ecodi", typed);
    setDescription(f, QStringLiteral("X"));
    f.LimparClick();
    QCOMPARE(f.codeField()->text(), QString());
    QCOMPARE(description(f), QString());
    QCOMPARE(buttons(f), QStringLiteral("000"));

    // An empty code looks nothing up.
    typeAndLeave(f, "Ecodi", QString());
    QCOMPARE(buttons(f), QStringLiteral("000"));
}

// The number of tyres cannot be negative: refused with the message, the field keeps its value.
// The code's exit loads its record over the fields only when nothing typed would be lost: the
// code the typing belongs to keeps it (Enter passing through the code), another code's record
// replaces it when the clerk lets it go, and a code not found keeps it as ever.
void TestCatalogueForms::typedFieldsStayUntilLetGo() {
    CatalogueForm f(chassisForm(), db());
    f.show();
    for (const char* code : {"7", "8"}) {
        typeAndLeave(f, "Ecodi", code);
        setDescription(f, QStringLiteral("CHASSI ") + code);
        g_->dialogs.answer(dialogs::Answer::Ok);
        f.IncluirClick();
    }
    g_->dialogs.clear();
    typeAndLeave(f, "Ecodi", "7");
    setDescription(f, QStringLiteral("TYPED"));
    typeAndLeave(f, "Ecodi", "7");
    QCOMPARE(description(f), QStringLiteral("TYPED"));
    QCOMPARE(buttons(f), QStringLiteral("011"));
    QVERIFY(g_->dialogs.shown.isEmpty());

    typeAndLeave(f, "Ecodi", "8");
    QCOMPARE(g_->dialogs.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(f.codeField()->text(), QStringLiteral("007"));
    QCOMPARE(description(f), QStringLiteral("TYPED"));
    QCOMPARE(buttons(f), QStringLiteral("011"));

    g_->dialogs.clear();
    typeAndLeave(f, "Ecodi", "9");
    QVERIFY(g_->dialogs.shown.isEmpty());
    QCOMPARE(description(f), QStringLiteral("TYPED"));
    QCOMPARE(buttons(f), QStringLiteral("100"));

    g_->dialogs.answer(dialogs::Answer::Yes);
    typeAndLeave(f, "Ecodi", "8");
    QCOMPARE(g_->dialogs.texts(), QStringList{formrules::DiscardTyped});
    QCOMPARE(description(f), QStringLiteral("CHASSI 8"));
    QCOMPARE(buttons(f), QStringLiteral("011"));
}

void TestCatalogueForms::negativeTyresRefused() {
    CatalogueForm f(chassisForm(), db());
    f.show();
    typeAndLeave(f, "np", QStringLiteral("-6"));
    QCOMPARE(g_->dialogs.texts(), QStringList{EditControl::NegativeRefused});
    QCOMPARE(child<TIntEdit>(f, "np")->value(), 0);
}

// A code included meanwhile from another workstation is reported with the guard message; the
// form keeps what was typed.
void TestCatalogueForms::duplicateKeyKeepsTheForm() {
    CatalogueForm f(chassisForm(), db());
    f.show();
    typeAndLeave(f, "Ecodi", QStringLiteral("9"));
    setDescription(f, QStringLiteral("SCANIA"));
    db::execute(db(), QStringLiteral("INSERT INTO MANCHASS (C_EM, C_CO, C_MA) VALUES "
                                     "('001', '009', 'OUTRA')"));
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    QCOMPARE(g_->dialogs.lastText(),
             QStringLiteral("Tentativa de violação de Chave Primária !\r\nCadastro de Chassis. "
                            "Tabela MANCHASS"));
    QCOMPARE(f.codeField()->text(), QStringLiteral("009"));
    QCOMPARE(description(f), QStringLiteral("SCANIA"));
    QCOMPARE(findInCatalogue(db(), chassisCatalogue(), "009")->values.value("C_MA").toString(),
             QStringLiteral("OUTRA"));
    // The connection is usable afterwards.
    f.LimparClick();
    typeAndLeave(f, "Ecodi", QStringLiteral("10"));
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    QVERIFY(findInCatalogue(db(), chassisCatalogue(), "010"));
}

// The engine flag of a type is chosen at inclusion only; a found type shows it disabled and the
// alteration leaves it; clearing opens the buttons again without changing the choice.
void TestCatalogueForms::engineFlagFixedOnceIncluded() {
    CatalogueForm f(componentTypeForm(), db());
    f.show();
    auto* sim = child<QRadioButton>(f, "sim");
    auto* nao = child<QRadioButton>(f, "nao");
    QVERIFY(nao->isChecked());
    typeAndLeave(f, "Ecodi", QStringLiteral("1"));
    QVERIFY(sim->isEnabled() && nao->isEnabled());
    sim->setChecked(true);
    setDescription(f, QStringLiteral("MOTOR"));
    g_->dialogs.answer(dialogs::Answer::Ok);
    child<QPushButton>(f, "incluir")->click();
    QCOMPARE(
        db::scalar(db(), QStringLiteral("SELECT T_MO FROM MANMOTTI WHERE T_CO = '01'")).toString(),
        QStringLiteral("S"));
    QVERIFY(sim->isChecked());

    // The choice changed over the cleared form gives way to the type's own when let go.
    nao->setChecked(true);
    g_->dialogs.clear();
    g_->dialogs.answer(dialogs::Answer::Yes);
    typeAndLeave(f, "Ecodi", QStringLiteral("1"));
    QCOMPARE(g_->dialogs.texts(), QStringList{formrules::DiscardTyped});
    QVERIFY(sim->isChecked());
    QVERIFY(!sim->isEnabled() && !nao->isEnabled());
    f.AlterarClick();
    QCOMPARE(
        db::scalar(db(), QStringLiteral("SELECT T_MO FROM MANMOTTI WHERE T_CO = '01'")).toString(),
        QStringLiteral("S"));
    QVERIFY(sim->isEnabled() && nao->isEnabled());
    QVERIFY(sim->isChecked());
}

// Capacity, then area, are refused before the question; a cancelled question leaves the body
// form as it is.
void TestCatalogueForms::bodyChecksComeBeforeTheQuestion() {
    CatalogueForm f(bodyForm(), db());
    f.show();
    QVERIFY(!f.findChild<QPushButton*>(QStringLiteral("sair")));
    typeAndLeave(f, "Ecodi", QStringLiteral("5"));
    setDescription(f, QStringLiteral("MARCOPOLO"));
    f.IncluirClick();
    QCOMPARE(g_->dialogs.texts(), QStringList{"Indique a capacidade de passageiros sentados"});
    QCOMPARE(f.focusWidget(), child(f, "lot"));
    typeAndLeave(f, "lot", QStringLiteral("40"));
    f.IncluirClick();
    QCOMPARE(g_->dialogs.lastText(), QStringLiteral("Indique a área útil desta carroceria"));
    QCOMPARE(f.focusWidget(), child(f, "are"));
    typeAndLeave(f, "are", QStringLiteral("12.5"));
    g_->dialogs.clear();
    f.IncluirClick(); // cancelled
    QCOMPARE(g_->dialogs.texts(), QStringList{Inclusao});
    QCOMPARE(f.codeField()->text(), QStringLiteral("005"));
    QCOMPARE(description(f), QStringLiteral("MARCOPOLO"));
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARCE")), 0);
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    const auto r = findInCatalogue(db(), bodyCatalogue(), "005");
    QVERIFY(r);
    QCOMPARE(r->values.value("A_LOT").toLongLong(), 40);
    QCOMPARE(Fixed::fromVariant(r->values.value("A_ARE")), Fixed::fromDouble(12.5));
    QVERIFY(r->values.value("A_IMA").toByteArray().isEmpty());
    QCOMPARE(buttons(f), QStringLiteral("000"));
    QCOMPARE(child<TIntEdit>(f, "lot")->value(), 0);
    QCOMPARE(child<TCurrencyEdit>(f, "are")->value(), Fixed());
}

// A picture loaded from a file is stored with its own bytes and shown again; cancelling the file
// dialog or choosing a file that is no picture keeps the picture the body has.
void TestCatalogueForms::bodyPictureRoundTrip() {
    const QString png = fixture::pictureFile(dir_, "PNG", QStringLiteral("a.png"));
    const QString bmp = fixture::pictureFile(dir_, "BMP", QStringLiteral("b.bmp"));
    const QString junk = dir_.filePath(QStringLiteral("c.jpg"));
    {
        QFile j(junk);
        QVERIFY(j.open(QIODevice::WriteOnly));
        j.write("not a picture");
    }
    auto bytesOf = [](const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    CatalogueForm f(bodyForm(), db());
    f.show();
    auto* carregar = child<QPushButton>(f, "carregar");
    auto* foto = child<QLabel>(f, "foto");
    QVERIFY(!carregar->isEnabled());

    typeAndLeave(f, "Ecodi", QStringLiteral("2"));
    QVERIFY(carregar->isEnabled());
    typeAndLeave(f, "lot", QStringLiteral("38"));
    typeAndLeave(f, "are", QStringLiteral("10"));
    g_->dialogs.answerFile(png);
    QTest::mouseClick(carregar, Qt::LeftButton);
    QVERIFY(!foto->pixmap().isNull());
    g_->dialogs.answer(dialogs::Answer::Ok);
    f.IncluirClick();
    QCOMPARE(findInCatalogue(db(), bodyCatalogue(), "002")->values.value("A_IMA").toByteArray(),
             bytesOf(png));
    QVERIFY(foto->pixmap().isNull());

    // Read back, then a cancelled dialog and an undecodable file: the picture stays.
    typeAndLeave(f, "Ecodi", QStringLiteral("2"));
    QVERIFY(!foto->pixmap().isNull());
    QTest::mouseClick(carregar, Qt::LeftButton);
    g_->dialogs.answerFile(junk);
    QTest::mouseClick(carregar, Qt::LeftButton);
    QCOMPARE(g_->dialogs.lastText(), PictureNotLoaded);
    QVERIFY(!foto->pixmap().isNull());
    f.AlterarClick();
    QCOMPARE(findInCatalogue(db(), bodyCatalogue(), "002")->values.value("A_IMA").toByteArray(),
             bytesOf(png));

    // Another picture replaces it.
    typeAndLeave(f, "Ecodi", QStringLiteral("2"));
    g_->dialogs.answerFile(bmp);
    QTest::mouseClick(carregar, Qt::LeftButton);
    f.AlterarClick();
    QCOMPARE(findInCatalogue(db(), bodyCatalogue(), "002")->values.value("A_IMA").toByteArray(),
             bytesOf(bmp));

    // A stored value that does not decode is not shown and is written back as null.
    db::Query q(db());
    q.prepare(QStringLiteral("UPDATE MANCARCE SET A_IMA = ? WHERE A_CO = '002'"));
    q.bind(QVariant(QByteArray("garbage")));
    q.exec();
    typeAndLeave(f, "Ecodi", QStringLiteral("2"));
    QVERIFY(foto->pixmap().isNull());
    f.AlterarClick();
    QCOMPARE(count(db(), QStringLiteral("SELECT COUNT(*) FROM MANCARCE WHERE A_IMA IS NULL")), 1);

    // With no code the button does nothing.
    g_->dialogs.answerFile(png);
    carregar->setEnabled(true);
    QTest::mouseClick(carregar, Qt::LeftButton);
    QVERIFY(foto->pixmap().isNull());
}

// "Carros" lists the active vehicles on the body; a new look-up resets the button.
void TestCatalogueForms::bodyVehicles() {
    fixture::seedCatalogues(db());
    for (const char* v : {"0020", "0010"})
        db::execute(db(),
                    QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_AMA) VALUES "
                                   "('002', ?, 'A', '001')"),
                    {QString::fromLatin1(v)});
    db::execute(db(), QStringLiteral("INSERT INTO MANCARRO (C_EMP, C_COD, C_CON, C_AMA) VALUES "
                                     "('001', '0030', 'V', '001')"));
    CatalogueForm f(bodyForm(), db());
    f.show();
    auto* carros = child<QPushButton>(f, "carros");
    auto* todos = child<QListView>(f, "todos_os_carros")->model();
    typeAndLeave(f, "Ecodi", QStringLiteral("3"));
    QVERIFY(!carros->isEnabled());
    typeAndLeave(f, "Ecodi", QStringLiteral("1"));
    QVERIFY(carros->isEnabled());
    QCOMPARE(description(f), QStringLiteral("MARCOPOLO"));
    QCOMPARE(child<TIntEdit>(f, "lot")->value(), 40);
    QTest::mouseClick(carros, Qt::LeftButton);
    QCOMPARE(carros->text(), QStringLiteral("Carros (2)"));
    QCOMPARE(todos->rowCount(), 2);
    QCOMPARE(todos->index(0, 0).data().toString(), QStringLiteral("0010"));
    typeAndLeave(f, "Ecodi", QStringLiteral("1"));
    QCOMPARE(carros->text(), QStringLiteral("Carros"));
    QCOMPARE(todos->rowCount(), 0);
}

// The search button opens the picker with its own code; "&Ok" writes the code, runs the code's
// exit (which fills the form) and moves the focus to the description.
void TestCatalogueForms::searchButtonReturnsIntoTheCode() {
    fixture::seedCatalogues(db());
    db::execute(db(), QStringLiteral("INSERT INTO MANMOTMA (M_EM, M_CO, M_DE) VALUES "
                                     "('001', '002', 'ALFA')"));
    CatalogueForm f(componentBrandForm(), db());
    f.show();
    QString code;
    g_->dialogs.onModal = [&](QDialog* d) {
        auto* p = static_cast<lookups::Picker*>(d);
        d->show();
        code = p->callerCode();
        p->grid()->setCurrentIndex(p->model()->index(1, 0));
        p->OkClick();
        return d->result();
    };
    f.ConsultaClick();
    QCOMPARE(g_->dialogs.modalForms, QStringList{"TT_con_motm"});
    QCOMPARE(code, QStringLiteral("D"));
    QCOMPARE(f.codeField()->text(), QStringLiteral("002"));
    QCOMPARE(description(f), QStringLiteral("ALFA"));
    QCOMPARE(buttons(f), QStringLiteral("011"));
    QCOMPARE(f.focusWidget(), child(f, "Edesc"));
}

// Another form's field registered under a code gets the row's code and its exit runs, the code
// compared whole; the keyboard stays on the code, where the caller says it stays.
void TestCatalogueForms::pickerReturnsIntoARegisteredCaller() {
    fixture::seedCatalogues(db());
    QWidget caller;
    auto* one = new TTextEdit(&caller);
    auto* ten = new TTextEdit(&caller);
    auto* next = new QLineEdit(&caller);
    int exits = 0;
    connect(ten, &EditControl::exited, &caller, [&] { ++exits; });
    caller.show();
    lookups::registerCaller(QStringLiteral("TT_con_chas"), QStringLiteral("1"),
                            {one, lookups::leaving(one), next});
    g_->dialogs.onModal = [](QDialog* d) {
        d->show();
        static_cast<lookups::Picker*>(d)->OkClick();
        return d->result();
    };
    openCataloguePicker(chassisPicker(), &caller, QStringLiteral("10"),
                        {ten, lookups::leaving(ten), ten}, db());
    QCOMPARE(ten->text(), QStringLiteral("001"));
    QCOMPARE(one->text(), QString());
    QCOMPARE(exits, 1);
    QCOMPARE(caller.focusWidget(), static_cast<QWidget*>(ten));
}

// Opened from the menu the picker only shows: "&Ok" closes and writes nothing.
void TestCatalogueForms::browsingWritesNothing() {
    fixture::seedCatalogues(db());
    CatalogueForm f(brakeForm(), db());
    f.show();
    lookups::registerCaller(QStringLiteral("TT_con_frei"), QStringLiteral("A"),
                            {f.codeField(), lookups::leaving(f.codeField()), nullptr});
    generic::origem_consulta = lookups::Browse;
    CataloguePicker p(brakePicker(), db());
    p.show();
    QCOMPARE(keys(p), QStringList{"001"});
    QVERIFY(p.okButton()->isEnabled());
    QTest::mouseClick(p.okButton(), Qt::LeftButton);
    QVERIFY(!p.isVisible());
    QCOMPARE(f.codeField()->text(), QString());
    QCOMPARE(buttons(f), QStringLiteral("000"));
}

void TestCatalogueForms::titleClickOrders_data() {
    QTest::addColumn<const CataloguePickerSpec*>("setup");
    QTest::addColumn<int>("column");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("chassis code") << &chassisPicker() << 0 << QStringList{"001", "002", "003"};
    QTest::newRow("chassis brand") << &chassisPicker() << 1 << QStringList{"003", "001", "002"};
    QTest::newRow("chassis tyres") << &chassisPicker() << 3 << QStringList{"002", "003", "001"};
    QTest::newRow("body model") << &bodyPicker() << 2 << QStringList{"002", "001", "003"};
    QTest::newRow("body capacity, no order") << &bodyPicker() << 3 << QStringList{};
    QTest::newRow("body area, no order") << &bodyPicker() << 4 << QStringList{};
    QTest::newRow("brake description") << &brakePicker() << 1 << QStringList{"002", "001", "003"};
    QTest::newRow("transmission description")
        << &transmissionPicker() << 1 << QStringList{"003", "001", "002"};
    QTest::newRow("type description")
        << &componentTypePicker() << 1 << QStringList{"02", "01", "03"};
    QTest::newRow("brand description")
        << &componentBrandPicker() << 1 << QStringList{"003", "001", "002"};
}

// A title click lists every row ordered by that column and colours its title (also a title that
// does not order); the first list is by code.
void TestCatalogueForms::titleClickOrders() {
    QFETCH(const CataloguePickerSpec*, setup);
    QFETCH(int, column);
    QFETCH(QStringList, expected);
    const auto rows = [&](const char* sql) { db::execute(db(), QString::fromLatin1(sql)); };
    rows("INSERT INTO MANCHASS (C_EM, C_CO, C_MA, C_MO, C_NP) VALUES ('001', '002', 'VOLVO', "
         "'B', 4), ('001', '001', 'MERCEDES', 'C', 10), ('001', '003', 'AGRALE', 'A', 6)");
    rows("INSERT INTO MANCARCE (A_EM, A_CO, A_MA, A_MO, A_LOT, A_ARE) VALUES ('001', '003', "
         "'X', 'VIALE', 40, 1), ('001', '001', 'Y', 'TORINO', 30, 2), ('001', '002', 'Z', "
         "'PARADISO', 20, 3)");
    rows("INSERT INTO MANFREIO (F_EM, F_CO, F_DE) VALUES ('001', '003', 'TAMBOR'), ('001', "
         "'001', 'DISCO'), ('001', '002', 'AR')");
    rows("INSERT INTO MANTRANS (T_EM, T_CO, T_DE) VALUES ('001', '001', 'MANUAL'), ('001', "
         "'003', 'AUTOMATICA'), ('001', '002', 'MANUAL 6')");
    rows("INSERT INTO MANMOTTI (T_EM, T_CO, T_DE, T_MO) VALUES ('001', '03', 'TURBINA', 'N'), "
         "('001', '01', 'MOTOR', 'S'), ('001', '02', 'CAMBIO', 'N')");
    rows("INSERT INTO MANMOTMA (M_EM, M_CO, M_DE) VALUES ('001', '002', 'MWM'), ('001', '001', "
         "'MERCEDES'), ('001', '003', 'CUMMINS')");
    generic::origem_consulta = lookups::Browse;
    CataloguePicker p(*setup, db());
    p.show();
    QCOMPARE(p.windowTitle(), setup->caption);
    QCOMPARE(p.orderedColumn(), 0);
    const QStringList byCode = setup->catalogue->codeWidth == 2 ? QStringList{"01", "02", "03"}
                                                                : QStringList{"001", "002", "003"};
    QCOMPARE(keys(p), byCode);
    p.TitleClick(column);
    if (expected.isEmpty()) {
        // Re-read with no order: the same rows, in whatever order the server gives them.
        QStringList got = keys(p);
        got.sort();
        QCOMPARE(got, byCode);
    } else {
        QCOMPARE(keys(p), expected);
    }
    QCOMPARE(p.orderedColumn(), column);
    QCOMPARE(p.model()->headerData(column, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>(),
             QBrush(lookups::Picker::orderedTitleColour()));
}

DARVO_TEST(TestCatalogueForms)

} // namespace test_catalogue_forms

#include "test_catalogue_forms.moc"
