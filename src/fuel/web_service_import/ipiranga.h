// Menu: Digitação > Integração de Sistemas de Abastecimento > Sistema Ipiranga - CTASmart. Rules: fuel/web_service_import/fuelling_service.h
#pragma once

#include "db/database.h"
#include "fuel/shared/import_form_parts.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QPushButton;
class TDataEdit;
class THoraEdit;

namespace ui {
class RowsModel;
}

namespace fuel {

struct ServiceFuelling;

// "Integração Sistema Ipiranga - CTASmart": fetches a period's fuellings from the fuelling web
// service, checks them and, with "Grava Movimento", writes the consistent ones. Created per use,
// modal.
class TT_ipiranga : public QDialog {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("TT_ipiranga");
    static inline const QString FimDoProcesso = QStringLiteral("Fim do processo.");
    explicit TT_ipiranga(db::Database& db = db::Database::main(), QWidget* parent = nullptr);
    ~TT_ipiranga() override;

    // Exit of comp, dat1, hor1, dat2 and hor2.
    void periodoExit();
    void tanExit();
    void bomExit();
    void IncluirClick();
    void LimparClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void mostraStatus(const QString& text);
    void mostraLinhas(const QList<ServiceFuelling>& linhas);

    db::Database& db_;
    TDataEdit *comp_, *dat1_, *dat2_;
    THoraEdit *hor1_, *hor2_;
    importparts::CodeField tan_, bom_;
    QCheckBox* gravar_;
    QLabel *status_, *total_, *qtd_;
    ui::RowsModel* registros_;
    QPushButton* incluir_;
};

} // namespace fuel
