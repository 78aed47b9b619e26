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

// True when that day of the current company is closed by the daily closing. The parameter
// P_ASSOC_ABA_EST "N" leaves every day open.
bool dia_fechado(db::Database& db, const QDate& day);
// The same for a date as typed in the program's display format; a text that is not a date throws
// std::invalid_argument (callers pass a date their date field has accepted).
bool dia_fechado(db::Database& db, const QString& typed);

} // namespace app
