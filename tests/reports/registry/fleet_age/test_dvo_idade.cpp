// The fleet summary form: the buttons at activation and the choices passed on.

#include "form_driver.h"
#include "idade_fleet.h"
#include "reports/registry/fleet_age/dvo_idade.h"
#include "scripted_dialogs.h"
#include "test_registry.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTest>

namespace test_dvo_idade {

using namespace reports::registry;

class TestDvoIdade : public fixture::ReportTestCase {
    Q_OBJECT

    void prepare() override { fixture::idade::serial = 0; }

private slots:
    // The form: buttons on at activation, the choices passed on, nothing ticked does nothing.
    void form() {
        TestDb t;
        fixture::idade::fleet(t.db());
        ScriptedDialogs d;
        Tdvo_idade f(t.db());
        QVERIFY(!fixture::enabled(f, "visualizar"));
        QVERIFY(fixture::opened(f));
        QVERIFY(fixture::enabled(f, "visualizar"));
        fixture::child<QRadioButton>(f, "tipo_t")->setChecked(true);
        fixture::child<QRadioButton>(f, "ano2")->setChecked(true);
        for (const char* name : {"list1", "list2", "list3", "list4"})
            fixture::child<QCheckBox>(f, name)->setChecked(false);
        fixture::click(f, "visualizar");
        QVERIFY(d.modalForms.isEmpty());
        fixture::child<QCheckBox>(f, "list3")->setChecked(true);
        fixture::click(f, "visualizar");
        QCOMPARE(d.modalForms, QStringList{"preview"});
        QCOMPARE(f.lastPageModel().pageCount(), 1);
        QCOMPARE(f.params().condicao, QChar('T'));
        QVERIFY(f.params().modelYear);
    }
};

DARVO_TEST(TestDvoIdade)

} // namespace test_dvo_idade

#include "test_dvo_idade.moc"
