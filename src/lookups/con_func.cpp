/*
 * Adds a company chooser to a picker of employees. Each list request combines the chosen company,
 * the group derived from the caller's code and the requested column. The program's current company
 * is only read here, as the first choice.
 */
#include "lookups/con_func.h"

#include "core/generic.h"
#include "core/session.h"
#include "lookups/lists.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace lookups {

TT_con_func::TT_con_func(db::Database& db, QWidget* parent)
    : Picker(FormName, QStringLiteral("Consulta de Funcionários"),
             {{QStringLiteral("REGISTRO")},
              {QStringLiteral("NOME")},
              {QStringLiteral("APELIDO")},
              {QStringLiteral("FUNÇÃO")}},
             db, parent) {
    resize(560, 380);
    empresas_ = new QComboBox(this);
    empresas_->setObjectName(QStringLiteral("todas_as_empresas"));
    empresas_->addItems(Session::instance().companyItems());
    const QString current = generic::cod_empresa.trimmed();
    // Items are matched by their first three characters; when none matches, the chooser stays on
    // its first item.
    for (int i = 0; i < empresas_->count(); ++i)
        if (empresas_->itemText(i).left(3) == current) {
            empresas_->setCurrentIndex(i);
            break;
        }
    filterArea()->addWidget(empresas_);
    // activated comes only from the user's choice, so preselecting the company above lists
    // nothing.
    connect(empresas_, &QComboBox::activated, this, [this] { TitleClick(0); });
}

QString TT_con_func::company() const {
    // Without a list of companies the current one is listed.
    if (empresas_->currentIndex() < 0)
        return generic::cod_empresa.trimmed();
    return empresas_->currentText().left(3);
}

std::optional<db::ListRequest> TT_con_func::listFor(int column) {
    return employeeList(company(), employeeGroupFor(callerCode()), column);
}

} // namespace lookups
