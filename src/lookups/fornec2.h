// Menu: Consultas > Cadastro > Fornecedores. Rules: lookups/lists.h
#pragma once

#include "lookups/picker.h"

#include "db/database.h"

class QTabBar;

namespace lookups {

// "Consulta de Fornecedores": every supplier, or those whose code begins with the letter of the
// clicked tab. Its titles do not reorder the list.
class TT_fornec2 : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_fornec2");
    explicit TT_fornec2(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // A click on a letter tab.
    void TabSet1Click(int index);

protected:
    std::optional<db::ListRequest> listFor(int) override { return std::nullopt; }
    void activate() override;

private:
    QTabBar* letras_;
};

} // namespace lookups
