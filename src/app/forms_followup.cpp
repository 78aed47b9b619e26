#include "app/form_registry.h"
#include "db/database.h"
#include "followup/cad_oco_tacografo.h"
#include "followup/carros_impedidos.h"
#include "followup/con_defeitos.h"
#include "followup/con_grade.h"
#include "followup/con_ocor.h"
#include "followup/con_reclamacoes.h"
#include "followup/dig_acompanhamento.h"
#include "followup/dig_ocor.h"
#include "followup/dig_reti.h"
#include "followup/dig_retidos.h"
#include "followup/dig_taco.h"
#include "followup/dvo_agendamento.h"
#include "followup/eventos_de_frota.h"

namespace app {

namespace {

// A form of the follow-up built on the program's connection.
template <class F> void addForm(FormRegistry& forms) {
    forms.add(F::FormName, [](QWidget* owner) { return new F(db::Database::main(), owner); });
}

} // namespace

void registerFollowUpForms(FormRegistry& forms) {
    addForm<followup::TT_dig_ocor>(forms);
    addForm<followup::TT_con_ocor>(forms);
    addForm<followup::Tdvo_grade_ocor>(forms);
    addForm<followup::Tdvo_grade_os>(forms);
    addForm<followup::TT_dig_retidos>(forms);
    addForm<followup::TT_cad_oco_tacografo>(forms);
    addForm<followup::TT_dig_taco>(forms);
    addForm<followup::TT_con_taco>(forms);
    addForm<followup::TT_dig_reti>(forms);
    addForm<followup::TT_con_reti>(forms);
    addForm<followup::TT_dig_troc>(forms);
    addForm<followup::TT_con_troc>(forms);
    addForm<followup::TT_carros_impedidos>(forms);
    addForm<followup::TT_eventos_de_frota>(forms);
    addForm<followup::TT_con_defeitos>(forms);
    addForm<followup::TT_dvo_agendamento>(forms);
    addForm<followup::TT_dig_acompanhamento>(forms);
    maintenance::setSeletorReclamacoes(followup::seletorReclamacoes(db::Database::main()));
}

} // namespace app
