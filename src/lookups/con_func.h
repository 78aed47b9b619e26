#pragma once

#include "lookups/picker.h"

#include "db/database.h"

class QComboBox;

namespace lookups {

// "Consulta de Funcionários": active employees of the company chosen in its own list (which
// only re-lists; the program's company stays as it is). The service request's reviser and
// driver buttons see non-drivers and drivers only.
class TT_con_func : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_func");
    explicit TT_con_func(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The company of the list: the first three characters of the chosen item.
    QString company() const;

protected:
    std::optional<db::ListRequest> listFor(int column) override;

private:
    QComboBox* empresas_;
};

} // namespace lookups
