// The rows of the vehicle impediments: the class, the reason and the moment it was typed;
// deletion by its key.

#include "followup/vehicle_impediments/impediments.h"
#include "shared/followup_rows.h"
#include "test_registry.h"

#include <QTest>

namespace test_impediment_rows {

using namespace followup;

class TestImpedimentRows : public QObject {
    Q_OBJECT

private slots:
    // The row: the class, the reason and the moment it was typed; deletion by its key.
    void writesExactRows() {
        fixture::FollowUpRules f;
        fixture::vehicle(f.db(), "001", "100");
        QVERIFY(!includeImpediment(f.db(), "001", QDate(2024, 5, 15), "100", IfPossible,
                                   "PNEU CARECA", QDateTime(QDate(2024, 5, 14), QTime(17, 5, 59))));
        QVERIFY(!includeImpediment(f.db(), "002", QDate(2024, 5, 15), "100", Priority, "FREIO",
                                   Clock::now()));
        QCOMPARE(fixture::rows(f.db(), "SELECT CI_EMP, CI_DAT, CI_CAR, CI_CLA, CI_MOT, CI_DIG, "
                                       "CI_HOR FROM MANCARROS_IMPEDIDOS ORDER BY CI_EMP"),
                 QStringList({"001|2024-05-15|100|1|PNEU CARECA|2024-05-14|17:05",
                              "002|2024-05-15|100|0|FREIO|2024-05-15|10:30"}));
        const Impediment loaded = *findImpediment(f.db(), "001", QDate(2024, 5, 15), "100");
        QCOMPARE(deleteImpediment(f.db(), "001", QDate(2024, 5, 15), "100", loaded), std::nullopt);
        QCOMPARE(fixture::rows(f.db(), "SELECT CI_EMP FROM MANCARROS_IMPEDIDOS"),
                 QStringList{"002"});
        QCOMPARE(fixture::refusalText(
                     deleteImpediment(f.db(), "001", QDate(2024, 5, 15), "100", loaded)),
                 changedElsewhere(KeyAction::Deletion).message);
    }
};

DARVO_TEST(TestImpedimentRows)

} // namespace test_impediment_rows

#include "test_impediment_rows.moc"
