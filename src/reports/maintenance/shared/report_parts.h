#pragma once

#include "reports/base/report_form.h"

#include <QList>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QGridLayout;
class QLineEdit;
class QProgressBar;
class TDataEdit;

namespace reports::maintenance {

// The controls the maintenance listings share besides the report frame: code bounds beside their
// captions, option groups whose buttons carry names of their own, and the fields that every
// activation empties.
class ListingForm : public ReportForm {
    Q_OBJECT
public:
    using ReportForm::ReportForm;

protected:
    // A code bound at (row, column) of `grid`. Vehicle bounds ("car...") are plain edits trimmed,
    // blank-filled and cut to 8 on exit; the others zero-filled code fields, or with `plain`
    // edits taken as typed.
    QLineEdit* code(QGridLayout* grid, int row, int column, const QString& name,
                    const QString& caption, int width, bool plain = false);
    // A pair of bounds on one row: `stem`1 "<noun> Inicial:" and `stem`2 "<noun> Final:".
    struct Bounds {
        QLineEdit* lower = nullptr;
        QLineEdit* upper = nullptr;
        // Both texts as typed.
        void into(QString& first, QString& last) const;
    };
    Bounds bounds(QGridLayout* grid, int row, const QString& stem, const QString& noun, int width,
                  bool plain = false);
    // The period and the vehicle and driver bounds that open the request and occurrence listings:
    // `dat1`, `dat2`, `car1`/`car2` (8) and `mot1`/`mot2` (6) on rows 0 to 3 of a new untitled
    // group, whose grid is returned for the report's further rows.
    QGridLayout* periodBounds(TDataEdit*& dat1, TDataEdit*& dat2, Bounds& car, Bounds& mot);
    // The same with the sector and group bounds (`set1`/`set2`, `gru1`/`gru2`, 2 each) on rows 4
    // and 5: the filter of the service-request listings.
    struct RequestBounds {
        TDataEdit* dat1 = nullptr;
        TDataEdit* dat2 = nullptr;
        Bounds car, mot, set, gru;
        // The four code bounds into a report's parameters.
        template <class P> void into(P& p) const {
            car.into(p.car1, p.car2);
            mot.into(p.mot1, p.mot2);
            set.into(p.set1, p.set2);
            gru.into(p.gru1, p.gru2);
        }
    };
    RequestBounds requestBounds();
    // A group box titled `title` with one radio button per caption, named by `names` (or, when
    // `names` holds one name, that name followed by the button's number from 0); button ids count
    // from 0 and `checked` is chosen. The box goes into body() unless `into` is given.
    QButtonGroup* options(const QString& boxName, const QString& title, const QStringList& names,
                          const QStringList& captions, int checked, QGridLayout* into = nullptr,
                          int row = 0, int column = 0);
    // The progress bar `status` under the report's controls, and the progress callback of the
    // logic that fills a scratch table (the window stays painted meanwhile).
    void addStatus();
    std::function<void(int done, int total)> statusProgress();
    // Runs `fill`, showing `failure` when it throws (then rethrows for the error notice).
    void filling(const QString& failure, const std::function<void()>& fill);

    // Emptied at every activation (also when the preview or the viewer closes).
    void clearOnActivation(QList<QLineEdit*> fields) { cleared_ = std::move(fields); }

    void activated() override;

private:
    QList<QLineEdit*> cleared_;
    QProgressBar* status_ = nullptr;
};

} // namespace reports::maintenance
