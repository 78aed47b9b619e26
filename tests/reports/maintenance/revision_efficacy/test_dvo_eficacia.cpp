// The revision efficacy form: the service check and the enabling of the outputs.

#include "eficacia_garage.h"
#include "reports/maintenance/revision_efficacy/dvo_eficacia.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace test_dvo_eficacia {

using namespace reports::maintenance;

// The form is tested on the shared fleet, so the figure in its preview can be checked against the
// known distances.
class TestDvoEficacia : public fixture::ReportTestCase {
    Q_OBJECT

private slots:
    // An unknown service is refused and emptied; the buttons wait for the service and both
    // sectors.
    void form() {
        TestDb t;
        fixture::eficacia::garage(t.db());
        ScriptedDialogs d;
        Tdvo_eficacia f(t.db());
        f.show();
        auto* vis = f.findChild<QPushButton*>("visualizar");
        QVERIFY(!vis->isEnabled());
        auto* cod = f.findChild<QLineEdit*>("cod");
        cod->setText("999");
        // The service is looked up when the field is left, not while it is typed, so each new code
        // needs its own exit.
        QMetaObject::invokeMethod(cod, "exited");
        QCOMPARE(d.lastText(), QStringLiteral("Serviço não encontrado."));
        QVERIFY(cod->text().isEmpty());
        cod->setText("050");
        QMetaObject::invokeMethod(cod, "exited");
        QCOMPARE(f.findChild<QLabel*>("des_ser")->text(), QStringLiteral("REVISAO GERAL"));
        QVERIFY(!vis->isEnabled());
        // The first sector is filled without an exit; leaving the second one is enough, as the
        // check then finds all three fields filled.
        f.findChild<QLineEdit*>("set1")->setText("02");
        auto* set2 = f.findChild<QLineEdit*>("set2");
        set2->setText("04");
        QMetaObject::invokeMethod(set2, "exited");
        QVERIFY(vis->isEnabled());
        QTest::mouseClick(vis, Qt::LeftButton);
        QCOMPARE(d.modalForms, QStringList{"preview"});
        // Sectors 02 to 04 give vehicle 100 its 600 km and vehicle 200 no failure, hence 0 km: 600
        // / 2 = 300. Vehicle 300, never revised, is not in the divisor.
        QCOMPARE(f.lastPageModel().texts(1, "b3"), QStringList{"300.0"});
    }
};

DARVO_TEST(TestDvoEficacia)

} // namespace test_dvo_eficacia

#include "test_dvo_eficacia.moc"
