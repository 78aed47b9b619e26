// Menu: Auxiliares > Agendamento de Veículos para Revisão. Rules: followup/service_scheduling/revision_scheduling.h
#pragma once

#include "core/shown_keys.h"
#include "followup/service_scheduling/revision_scheduling.h"
#include "maintenance/shared/service_ceiling.h"

#include <QDialog>

class CompanyCombo;
class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;
class TCurrencyEdit;
class TDataEdit;
class TTextEdit;
class QLineEdit;

namespace ui {
class RowsGrid;
}

namespace db {
class Database;
}

namespace followup {

// "Agendamento de Veículos para Revisão": the due revisions, the book of bookings, the work
// orders generated from a day's bookings and the prints of the book.
class TT_dvo_agendamento : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_dvo_agendamento");
    explicit TT_dvo_agendamento(db::Database& db, QWidget* parent = nullptr);

    void FormActivate();
    void dat1Exit(bool fromPeriod = false);
    void margemClick();
    void processarClick();
    void vencidasDblClick(int row);
    void agregadosDblClick(int row);
    void b_agendarClick();
    void DBGrid1DblClick();
    void b_redefinirClick();
    void ExcluirClick();
    void closePanel();
    // "Relatórios"
    void dat_relExit();
    void gerarClick();
    void ImprimirClick();
    void BitBtn1Click();
    void BitBtn2Click();
    void bot_visClick(bool preview);

    const QList<DueRevision>& due() const { return due_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The pages and the panels over them, in the order they are built (the order of the tab key).
    QWidget* buildProcessingPage();
    QWidget* buildResultPage();
    QWidget* buildReportsPage();
    void buildBookingPanel();
    void buildBookedPanel();
    void buildCalendarPanel();

    QWidget* panel(const QString& name, const QString& title);
    void showPanel(QWidget* p);
    void showDue();
    void showItems();

    db::Database& db_;
    maintenance::CeilingMode ceilingMode_ = maintenance::CeilingMode::PerChassis;
    QList<DueRevision> due_;
    int currentRow_ = -1;
    QList<BookingItem> items_;
    BookEntry entry_;
    // The company the book was read in, and the booking opened from it, which "Redefinir" and
    // "&Excluir" act on while the program works in that company.
    QString bookCompany_;

    CompanyCombo* companies_;
    QTabWidget* paginas_;
    TDataEdit *dat1_, *dat2_, *dat0_, *dag_, *datRel_, *calDat1_, *calDat2_;
    TTextEdit *car1_, *car2_, *car9_;
    QLineEdit *ser1_, *ser2_;
    QRadioButton *margem1_, *margem2_, *tp1_, *tp2_, *t1_, *t2_, *t3_;
    TCurrencyEdit *margem11_, *margem12_;
    QProgressBar* status_;
    QPushButton *process_, *remove_, *reset_, *generate_, *print_, *bookButton_, *calendarPreview_;
    QComboBox* periodo_;
    ui::RowsGrid *vencidasGrid_, *agregados_, *book_, *dia_;
    QWidget *agendar_, *agendados_, *telaCalendario_;
    QLabel *ag1_, *ag2_;
};

} // namespace followup
