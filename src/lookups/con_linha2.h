#pragma once

#include "lookups/picker.h"

#include "db/database.h"

class QComboBox;

namespace lookups {

// "Consulta Cadastro de Linhas": several active lines are chosen at once and handed to the
// caller's list, one 59-character item per line.
class Tcon_linha2 : public Picker {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("Tcon_linha2");
    explicit Tcon_linha2(db::Database& db = db::Database::main(), QWidget* parent = nullptr);

    // The items of the chosen rows, in list order.
    QStringList chosenItems() const;

protected:
    std::optional<db::ListRequest> listFor(int column) override;
    void activate() override { TitleClick(1); }
    void returnChoice() override;
    void cancelChoice() override;

private:
    QComboBox* selLinhas_;
};

} // namespace lookups
