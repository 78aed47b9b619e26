// Menu: Auxiliares > Informar Eventos de Frota; Auxiliares > Consultar Eventos de Frota. Rules: followup/fleet_events/fleet_events.h
#pragma once

#include "db/database.h"
#include "followup/fleet_events/fleet_events_print.h"

#include <QDialog>

class QButtonGroup;
class QChartView;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;

namespace followup {

// "Eventos de Frota". Opened with the caller code "A" it informs: today's five counters under a
// running clock, raised and lowered with "+" and "-". With "B" it consults: today's, last
// week's and last month's totals, the year's chart, and the monthly print or the chart printed.
class TT_eventos_de_frota : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_eventos_de_frota");
    explicit TT_eventos_de_frota(db::Database& db = db::Database::main(),
                                 QWidget* parent = nullptr);

    bool informs() const { return informs_; }
    // The clock; the rest runs once in each new minute.
    void Timer1Timer();
    // A "+" (1) or "-" (-1) of an event.
    void retorno_maisClick(int event, int delta);
    // Leaving either period field.
    void d1Exit(QLineEdit* field);
    void ordem1Click();
    // "&Visualizar" (preview) and "&Imprimir".
    void visualizarClick(bool print);

    const printing::chart::Spec& chart() const { return chart_; }
    // The monthly print of the period typed.
    printing::report::PageModel monthlyPages() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void showDay(const EventCounts& counts);
    void showConsultation(const QDate& today);
    void setButtons();

    db::Database& db_;
    bool informs_ = true;
    QString ultimoMinuto_ = QStringLiteral("  :  ");
    QDate day_;
    QTimer* timer_;
    QTabWidget* paginas_;
    QLabel *dat_, *hor_, *subtit2_;
    QList<QLabel*> counters_, today_, week_, month_;
    QChartView* chart1_;
    printing::chart::Spec chart_;
    QLineEdit *d1_, *d2_;
    QButtonGroup* ordem_;
    QGroupBox* filterBox_;
    QPushButton *visualizar_, *imprimir_;
};

} // namespace followup
