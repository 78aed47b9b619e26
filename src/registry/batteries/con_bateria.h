// Opened from: Cadastro > Cadastro de Baterias. Rules: registry/batteries/batteries.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"

class QButtonGroup;

namespace registry {

// "Consulta de Baterias": the batteries of the current company in the chosen condition, or all of
// them ("Todos", chosen at first). Choosing a condition re-reads the list by number.
class TT_con_bateria : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_bateria");
    // The position of "Todos" in the condition group.
    static constexpr int Todos = 5;
    explicit TT_con_bateria(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The chosen condition, -1 for "Todos".
    int condition() const;

protected:
    std::optional<db::ListRequest> listFor(int column) override;

private:
    QButtonGroup* condicao_;
};

} // namespace registry
