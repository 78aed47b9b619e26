#pragma once

#include "db/database.h"

#include <QDialog>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TTextEdit;

namespace maintenance {

// The shape of the monthly km procedures: "&Ajustar" and "&Sair", a progress bar, read-only
// lists of fixed-width lines emptied each time the form is shown, Enter moving on.
class AjusteForm : public QDialog {
    Q_OBJECT
public:
    virtual void IncluirClick() = 0;

protected:
    AjusteForm(const QString& formName, const QString& caption, db::Database& db, QWidget* parent);

    // A list under its heading lines, both in a fixed-width font, wide enough for lines of
    // `characters`.
    QListWidget* addList(QBoxLayout* layout, const QString& name, const QStringList& heading,
                         int characters);
    // The progress bar (with `progress`) and the buttons, at the bottom of `layout`.
    void addButtons(QBoxLayout* layout, bool progress);
    // Moves the progress bar and lets the window repaint.
    void advance(int value);
    // The lists emptied and the progress bar at 0.
    void clearLists();

    void showEvent(QShowEvent* event) override;

    db::Database& db_;
    QPushButton* ajustar_ = nullptr;
    QProgressBar* progresso_ = nullptr;
    QList<QListWidget*> lists_;
};

// "Ajuste de Km´s (Hodômetro/Serviços e Agregados/Chassi)": the odometer of each active vehicle
// against its last fuelling day, and its km plan counters against the fuellings since their
// last execution.
class TT_i_ajuste : public AjusteForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_ajuste");
    explicit TT_i_ajuste(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    void IncluirClick() override;

private:
    TTextEdit *car1_, *car2_, *ser1_, *ser2_;
    QRadioButton *cara1_, *cara2_;
    QCheckBox* gravar_;
    QListWidget *hodometro_, *servicos_;
};

// "Ajuste de Km (Serviços Executados)": the km recorded on past executions of the services that
// zero the counter, against the fuellings between two executions on the same vehicle.
class TT_i_ajuste2 : public AjusteForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_ajuste2");
    explicit TT_i_ajuste2(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    void IncluirClick() override;

private:
    TTextEdit *ser1_, *ser2_;
    QCheckBox *gravar_, *somente_;
    QListWidget* lista_;
};

// "Exclusão DEFINITIVA de Serviços Executados": the executed services of a range of the current
// company, the orders left without services and, when asked, the services themselves.
class TT_i_ajuste3 : public AjusteForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_i_ajuste3");
    explicit TT_i_ajuste3(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    void IncluirClick() override;
    void ser1Exit(TTextEdit* field);

private:
    TTextEdit *ser1_, *ser2_;
    QLabel *desSer1_, *desSer2_, *status_;
    QCheckBox *movimento_, *cadastro_;
    QListWidget* lista_;
};

} // namespace maintenance
