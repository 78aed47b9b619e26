// Menu: Consultas > Cadastro > Componentes. Rules: registry/components/components.h
#pragma once

#include "db/database.h"
#include "lookups/picker.h"

class QButtonGroup;
class QGroupBox;
class TTextEdit;

namespace registry {

// "Consulta do Cadastro de Componentes": the components of the current company in one condition,
// optionally within a range of codes. The caller code fixes the condition; only the registry
// ("A") and the menu may choose another one. Its titles do not reorder the list.
class TT_con_moto : public lookups::Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_moto");
    explicit TT_con_moto(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    void SelecionaClick();
    // The chosen condition (0 Estoque .. 4 Vendido).
    int condition() const;

protected:
    std::optional<db::ListRequest> listFor(int) override { return std::nullopt; }
    void activate() override;

private:
    QGroupBox* group_;
    QButtonGroup* condicao_;
    TTextEdit* inicial_;
    TTextEdit* final_;
};

} // namespace registry
