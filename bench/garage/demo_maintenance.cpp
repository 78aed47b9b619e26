#include "db/query.h"
#include "garage/batch_insert.h"
#include "garage/demo_parts.h"

namespace garage {

void addDemoMaintenance(db::Database& db, const DemoGarage&) {
    // Changing the engine oil changes its filter too; the 40,000 km revision brings the brake
    // adjustment along. The associated service's sector and group are copied, as the form does.
    BatchInsert associations(db, "MANASSOC", {"A_COD", "A_SETA", "A_GRUA", "A_CODA"});
    for (const auto& [service, associated] :
         {std::pair{"001", "002"}, {"001", "007"}, {"006", "010"}}) {
        db::Query q(db);
        q.exec(QStringLiteral("SELECT S_SET, S_GRU FROM MANSERVI WHERE S_COD = ?"),
               {QString::fromLatin1(associated)});
        if (q.next())
            associations.add({service, q.text(0), q.text(1), associated});
    }
    associations.flush();

    // The services printed under each periodic revision.
    BatchInsert groupings(db, "MANASSOCIA", {"A_COD", "A_ASS"});
    for (const auto& [revision, service] : {std::pair{"005", "007"},
                                            {"005", "010"},
                                            {"005", "012"},
                                            {"006", "001"},
                                            {"006", "002"},
                                            {"006", "003"},
                                            {"006", "004"},
                                            {"006", "011"},
                                            {"006", "013"}})
        groupings.add({revision, service});
    groupings.flush();
}

} // namespace garage
