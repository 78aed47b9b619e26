#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace db {
class Database;
}

namespace app {

// What the company selection gives back to the main window.
struct CompanySelection {
    bool found = false;
    QString name;      // E_NO, for the name panel; empty when not found
    QStringList items; // "code name" of every company in code order; empty when not found
};

// cod_empExit: selects the company `code`. Found only when the company exists and so does the
// parameter row "001". A found company becomes current (cod_empresa, nome_empresa, usa_comboio,
// mascara_fornecedor); a blank or unknown code changes none of them, so the shared state always
// describes one company.
CompanySelection selectCompany(db::Database& db, const QString& code);

// The stock system's supplier code format as an edit mask.
QString supplierMask(const QString& format);

} // namespace app
