#pragma once

#include "reports/base/report_form.h"
#include "reports/fuel/shared/months.h"

#include <array>

class QCheckBox;
class TTextEdit;

namespace reports::fuel {

// The parameter form of the monthly reports: the year `ano` in " Exercício " and the month boxes
// `mes1`..`mes12`, all checked at start. Leaving the year proposes the months.
class MonthsForm : public ReportForm {
    Q_OBJECT
public:
    MonthsForm(const QString& formName, const QString& caption, db::Database& db, QWidget* parent,
               const Options& options, bool resetOthers);

protected:
    // The year and the boxes, then the caller's own controls; Enter moves on from `ano` and the
    // boxes.
    void addYearAndMonths();
    void anoExit();
    months::Boxes boxes() const;
    int year() const;

    TTextEdit* ano_ = nullptr;
    std::array<QCheckBox*, 12> mes_{};

private:
    bool resetOthers_;
};

} // namespace reports::fuel
