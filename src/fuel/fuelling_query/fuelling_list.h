#pragma once

#include "db/list_query.h"

#include <QDate>
#include <QString>
#include <optional>

namespace fuel {

// The look-up's list: the fuellings of a day, of one company or all ("Consolidar Empresas"),
// within the tank and pump ranges (each limit only when filled), ordered by company and date and
// then by the clicked column. Columns: VEÍCULO, SEQ, DIESEL, REPOS, ÁGUA, ARLA, HOD INICIAL,
// HOD FINAL, KM, followed by the key and codes the choice needs.
struct FuellingListFilter {
    QDate day;
    QString company;
    bool consolidar = false;
    QString tan1, tan2, bom1, bom2;
};
std::optional<db::ListRequest> fuellingList(const FuellingListFilter& f, int column);

} // namespace fuel
