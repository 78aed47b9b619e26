/*
 * Checks the two functions that build refusals for a form: refuseUnlessShown, which compares the
 * keys and company on screen with those loaded, and changedElsewhere, which reports a record
 * altered at another workstation. Each test is table driven: its _data slot fills rows, and the
 * slot of the same name fetches one row, calls the function and compares message and field. The
 * expected texts are written out whole, so a change of wording, accent or spacing in a message
 * fails here. The tests share no state and open no database.
 */
#include "core/shown_keys.h"
#include "test_registry.h"

#include <QtTest>

namespace test_shown_keys {
using LoadedKeys = std::optional<ShownKeys>;
}
// QFETCH and addColumn need these types known to Qt's meta-type system. The macro specialises a Qt
// template and so has to stand at global scope, which is why the namespace is closed above and
// opened again below.
Q_DECLARE_METATYPE(test_shown_keys::LoadedKeys)
Q_DECLARE_METATYPE(ShownKeys)
Q_DECLARE_METATYPE(KeyAction)

namespace test_shown_keys {

// The one check of every form that deletes or alters the record it loaded: the keys and company
// it shows now against those it loaded, and the one family of refusals.
class TestShownKeys : public QObject {
    Q_OBJECT
private slots:
    void refusesWhatTheFormNoLongerShows_data();
    void refusesWhatTheFormNoLongerShows();
    void changedElsewhereSaysWhatWasNotDone_data();
    void changedElsewhereSaysWhatWasNotDone();
};

void TestShownKeys::refusesWhatTheFormNoLongerShows_data() {
    QTest::addColumn<LoadedKeys>("loaded");
    QTest::addColumn<ShownKeys>("shown");
    QTest::addColumn<KeyAction>("action");
    QTest::addColumn<QString>("message"); // empty: the form shows the record loaded
    const QString day = dateKey(QDate(2024, 3, 5));
    // The second key is padded to eight characters on purpose: the expected text names it as plain
    // 100, so a message has to trim the keys it shows.
    const ShownKeys fuelling{"001", {day, "100     ", "1"}};
    const QString fuellingNamed = "o abastecimento consultado (05/03/2024, 100, 1)";
    QTest::newRow("the keys loaded")
        << LoadedKeys(fuelling) << fuelling << KeyAction::Deletion << QString();
    // Blanks at either end do not count as a difference: " 001" matches "001", "100" matches "100
    // " and "1 " matches "1".
    QTest::newRow("codes padded or not, company too")
        << LoadedKeys(fuelling) << ShownKeys{" 001", {day, "100", "1 "}} << KeyAction::Deletion
        << QString();
    QTest::newRow("another key") << LoadedKeys(fuelling) << ShownKeys{"001", {day, "100", "2"}}
                                 << KeyAction::Deletion
                                 << "Atenção !  A tela não mostra " + fuellingNamed +
                                        ". Nada foi excluído.";
    // An invalid date gives a key unlike that of 05/03/2024, so it is refused as another key would
    // be. The message still names the loaded date.
    QTest::newRow("a date the control refused")
        << LoadedKeys(fuelling) << ShownKeys{"001", {dateKey(QDate()), "100", "1"}}
        << KeyAction::Alteration
        << "Atenção !  A tela não mostra " + fuellingNamed + ". Nada foi alterado.";
    QTest::newRow("company switched")
        << LoadedKeys(fuelling) << ShownKeys{"002", fuelling.keys} << KeyAction::Storing
        << "Atenção !  A empresa mudou para 002: " + fuellingNamed +
               " é da empresa 001. Nada foi gravado.";
    // Both the company and the second key differ here, and the company message wins: 200 on screen
    // against 100 loaded is not mentioned.
    QTest::newRow("company switched and a key typed over")
        << LoadedKeys(fuelling) << ShownKeys{"002", {day, "200", "1"}} << KeyAction::Deletion
        << "Atenção !  A empresa mudou para 002: " + fuellingNamed +
               " é da empresa 001. Nada foi excluído.";
    // A record loaded with an empty company skips the company check, so 002 on screen is no reason
    // to refuse and the equal key 7 lets the action through.
    QTest::newRow("a record of no company, whatever the company")
        << LoadedKeys(ShownKeys{{}, {"7"}}) << ShownKeys{"002", {"7"}} << KeyAction::Alteration
        << QString();
    // The blank first key is left out with its separator, giving "(7)" and not "(, 7)".
    QTest::newRow("a blank key is not named")
        << LoadedKeys(ShownKeys{{}, {"", "7"}}) << ShownKeys{{}, {"", "8"}} << KeyAction::Alteration
        << "Atenção !  A tela não mostra o abastecimento consultado (7). Nada foi alterado.";
    // With nothing loaded there are no keys to name, so the text has no parentheses, and the
    // action is refused although the form shows a full set of keys.
    QTest::newRow("none loaded") << LoadedKeys() << fuelling << KeyAction::Storing
                                 << "Atenção !  A tela não mostra o abastecimento consultado. "
                                    "Nada foi gravado.";
}

void TestShownKeys::refusesWhatTheFormNoLongerShows() {
    QFETCH(LoadedKeys, loaded);
    QFETCH(ShownKeys, shown);
    QFETCH(KeyAction, action);
    QFETCH(QString, message);
    const std::optional<Refusal> r =
        refuseUnlessShown(loaded, shown, action, "o abastecimento consultado", "car");
    // An empty expected message stands for no refusal, so this line checks both outcomes. The
    // return below keeps an empty optional from being dereferenced.
    QCOMPARE(r.has_value(), !message.isEmpty());
    if (!r)
        return;
    QCOMPARE(r->message, message);
    // The field name given by the caller must come back unchanged in the refusal.
    QCOMPARE(r->field, QStringLiteral("car"));
}

void TestShownKeys::changedElsewhereSaysWhatWasNotDone_data() {
    QTest::addColumn<KeyAction>("action");
    QTest::addColumn<QString>("nothingDone");
    QTest::newRow("deletion") << KeyAction::Deletion << "Nada foi excluído.";
    QTest::newRow("alteration") << KeyAction::Alteration << "Nada foi alterado.";
    QTest::newRow("storing") << KeyAction::Storing << "Nada foi gravado.";
}

void TestShownKeys::changedElsewhereSaysWhatWasNotDone() {
    QFETCH(KeyAction, action);
    QFETCH(QString, nothingDone);
    const Refusal r = changedElsewhere(action, "car");
    QCOMPARE(r.message, "O registro foi alterado ou excluído em outra estação; consulte-o "
                        "novamente. " +
                            nothingDone);
    QCOMPARE(r.field, QStringLiteral("car"));
}

DARVO_TEST(TestShownKeys)

} // namespace test_shown_keys

#include "test_shown_keys.moc"
