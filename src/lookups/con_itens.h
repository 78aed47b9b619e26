#pragma once

#include "lookups/picker.h"

#include "db/database.h"

class QComboBox;
class QLineEdit;

namespace lookups {

struct ItemSelection;

// "Consulta Cadastro de Itens de Estoque": the items of one warehouse, filtered by division and
// group, by description or by the maker's code; the warehouse chosen here becomes the current
// one (`almoxarifado_atual`). Its titles do not reorder the list.
class TT_con_itens : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_con_itens");
    explicit TT_con_itens(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The filter controls.
    void almChange();
    void mtmChange();
    // "&Seleciona".
    void SelecionaClick();

protected:
    std::optional<db::ListRequest> listFor(int) override { return std::nullopt; }
    void activate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void list(const ItemSelection& selection);
    // The code part of a division or group item; empty for "<todos>".
    static QString codeOf(const QComboBox* list);
    QComboBox* alm_;
    QComboBox* mtm_;
    QComboBox* d1_;
    QLineEdit* desc_;
    QLineEdit* original_;
};

} // namespace lookups
