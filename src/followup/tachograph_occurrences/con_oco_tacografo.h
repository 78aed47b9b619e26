// Opened from: Cadastro > Ocorrências de Tacógrafo. Rules: followup/tachograph/tachograph.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"

namespace followup {

// "Consulta Ocorrências de Tacógrafo" of the types: every type, ordered by the clicked title.
// From the registry ("A") "&Ok" returns the code.
class Tcon_oco_tacografo : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tcon_oco_tacografo");
    explicit Tcon_oco_tacografo(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

protected:
    std::optional<db::ListRequest> listFor(int column) override;
};

} // namespace followup
