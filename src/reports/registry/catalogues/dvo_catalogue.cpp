/*
 * One parameter form serves the catalogue listings, driven by the CatalogueMember it is given. The
 * base form is set up from the entry, text-only entries have their output choice locked, and the
 * two run methods pass the entry on to the catalogue's layout or text writer. The entry is held by
 * reference and has to outlive the form.
 */
#include "reports/registry/catalogues/dvo_catalogue.h"

#include "reports/registry/shared/listing_form.h"

#include <QComboBox>

namespace reports::registry {

namespace {

ReportForm::Options options(const catalogue::CatalogueMember& m) {
    ReportForm::Options o = listing::formOptions();
    o.impressaoChecked = m.impressao;
    o.impressaoEnabled = false;
    return o;
}

} // namespace

CatalogueReportForm::CatalogueReportForm(const catalogue::CatalogueMember& member, db::Database& db,
                                         QWidget* parent)
    : ReportForm(member.form, member.caption, db, parent, options(member))
    , member_(member) {
    if (member_.layoutTitle.isEmpty()) {
        tipoImp()->setCurrentIndex(1);
        tipoImp()->setEnabled(false);
    }
    // The pump and tank forms start on "&Cancelar".
    if (member_.table == QStringLiteral("MANBOMBA") || member_.table == QStringLiteral("MANTANQU"))
        setFirstField(findChild<QPushButton*>(QStringLiteral("BitBtn2")));
    // The visibility test comes first so that no query runs while the form is hidden; hasFirstCode
    // reads the table again at each evaluation.
    setEnabling([this] { return isVisible() && catalogue::hasFirstCode(database(), member_); });
    finishLayout();
}

void CatalogueReportForm::activated() {
    updateEnabling();
}

bool CatalogueReportForm::graphicChosen() const {
    return !member_.layoutTitle.isEmpty() && ReportForm::graphicChosen();
}

void CatalogueReportForm::runGraphic(Output sender) {
    graphicOutput(sender, {catalogue::layout(database(), member_)});
}

void CatalogueReportForm::runText(Output sender) {
    textOutput(
        sender, member_.spool,
        [this](const QString& path, const std::function<void(int)>& progress) {
            catalogue::writeText(database(), member_, path, progress);
        },
        false);
}

} // namespace reports::registry
