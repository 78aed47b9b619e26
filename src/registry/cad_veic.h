#pragma once

#include "db/database.h"
#include "registry/vehicles.h"

#include <QDialog>
#include <QList>
#include <array>

class CompanyCombo;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class TCurrencyEdit;
class TDataEdit;
class TIntEdit;
class TTextEdit;

namespace lookups {
class StockItemEdit;
}

namespace registry {

// "Cadastro de Veículos": creates, changes and deletes vehicles (with their km plan rows), and
// keeps the vehicle's scanned documents on its last tab. Every rule lives in vehicles.h and
// documents.h; the form gathers the controls into a Vehicle and shows what comes back.
class TT_cad_veic : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_cad_veic");
    // Tabs, in order.
    enum Tab {
        Documentacao,
        Chassi,
        Carroceria,
        Caracteristicas,
        Financiamento,
        Mecanica,
        Motor,
        Integracao,
        Documentos
    };

    explicit TT_cad_veic(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    ~TT_cad_veic() override;

    void FormActivate();
    void ecExit();
    void IncluirClick();
    void AlterarClick();
    void ExcluirClick();
    void LimparClick();
    void SairClick();
    // The exits of the catalogue code fields (cha_mar, car_mar, mec_fre, mec_tra, mot_mar,
    // mot_tip), by objectName.
    void catalogueExit(const QString& field);
    void cha_forExit();
    void car_forExit();
    // The exit shared by the eight stock item fields (0..7).
    void mat1Exit(int row);
    void atreladoEnter();
    void atreladoExit();
    void tipoClick(int index);
    void Label39DblClick();
    void bt_placaClick();
    void mec_medExit();
    // The documents tab.
    void docs_buscarClick();
    void doc_tipChange();
    void docs_salvarClick();
    void DBGrid5CellClick();
    void docs_excluirClick();
    void DBGrid5DblClick();

    // The vehicle as the controls show it; for an alteration C_OUTROS is left out when its
    // ticked radio is hidden.
    Vehicle shown(bool alteration = false) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct RadioGroup {
        QString column;
        QList<QRadioButton*> radios;
        int base = 0; // the code of the first radio
    };
    void build();
    QWidget* buildHeader();
    void fill(const Vehicle& v);
    void supplierExit(QLineEdit* field, QLabel* panel, int tab);
    void refuse(const Refusal& r);
    void setKmEnabled(bool on);
    void setTrailerEnabled(bool on);
    void openList();
    void closeList();
    int currentSequence() const;
    QString code() const;

    db::Database& db_;
    QString compExt_;
    QString keptTrailer_;

    CompanyCombo* empresas_;
    TTextEdit* ecodi_;
    QLineEdit* placa_;
    QPushButton* btPlaca_;
    QLabel* desCond_;
    QLineEdit* ecodi2_;
    QComboBox* garagem_;
    QComboBox* tipo_;
    QLabel* tipoLabel_;
    QLabel* atreladoLabel_;
    TTextEdit* atrelado_;
    QTabWidget* paginas_;
    QTableWidget* gradeExt_;
    QWidget* extintores_;
    TCurrencyEdit* km_;
    QLabel* kmLabel_;
    QLineEdit* chaFor_;
    QLineEdit* carFor_;
    QLabel* chaForNome_;
    QLabel* carForNome_;
    TCurrencyEdit* mecMed_;
    std::array<QRadioButton*, 4> outros_{};
    std::array<lookups::StockItemEdit*, 8> mat_{};
    std::array<QLabel*, 8> matDes_{};
    QWidget* integracao_;
    QComboBox* docTip_;
    QLineEdit* docsArq_;
    QPushButton *docsBuscar_, *docsSalvar_, *docsExcluir_;
    QTableWidget* grid5_;
    QPushButton *incluir_, *excluir_, *alterar_;

    // Controls by column.
    QList<std::pair<QString, QLineEdit*>> texts_;
    QList<std::pair<QString, QComboBox*>> editableCombos_;
    QList<std::pair<QString, TDataEdit*>> dates_;
    QList<std::pair<QString, TIntEdit*>> integers_;
    QList<std::pair<QString, TCurrencyEdit*>> decimals_;
    QList<std::pair<QString, QCheckBox*>> invertedFlags_;
    QList<RadioGroup> radios_;
    QList<std::pair<QString, TTextEdit*>> catalogueFields_;
    QHash<QString, QList<QLabel*>> cataloguePanels_;
};

} // namespace registry
