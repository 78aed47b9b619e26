/*
 * Builds the characteristics page as a grid of two rows: three radio groups above, a box of ticks
 * and a fourth radio group below. The shared builders create each control and bind it to its
 * Vehicle column, so no value is read or written here; that happens later through binding_. The
 * only pointers kept are the four buttons of the last group, in outros_.
 */
#include "registry/vehicle_record/cad_veic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

// Tab "Características": type, floor, model and the other characteristics.
namespace registry {

QWidget* TT_cad_veic::caracteristicasTab() {
    auto* page = new QWidget(this);
    auto* g = new QGridLayout(page);
    // The codes start at 0, so "Apoio" is code 2, and "&Limpar" goes back to "Intermunicipal".
    g->addWidget(radios(&Vehicle::C_TFO, QStringLiteral("c_tfo"), QStringLiteral(" Tipo "),
                        {QStringLiteral("Intermunicipal"), QStringLiteral("Municipal"),
                         QStringLiteral("Apoio")},
                        0, false, page),
                 0, 0);
    // " Tipo de Piso ", " Modelo " and the characteristics keep their choice on "&Limpar".
    g->addWidget(
        radios(&Vehicle::C_PISO, QStringLiteral("c_piso"), QStringLiteral(" Tipo de Piso "),
               {QStringLiteral("Piso I"), QStringLiteral("Piso II"), QStringLiteral("Piso III"),
                QStringLiteral("Piso IV"), QStringLiteral("Piso V")},
               1, true, page),
        0, 1);
    // A caption's position fixes its code: from base 0 "Rodoviário" is 4, while "Piso V" above,
    // from base 1, is 5. A caption inserted in the middle would change the meaning of the codes
    // already stored.
    g->addWidget(radios(&Vehicle::C_TFO2, QStringLiteral("c_tfo2"), QStringLiteral(" Modelo "),
                        {QStringLiteral("Convencional "), QStringLiteral("Convencional com ar"),
                         QStringLiteral("Micro Onibus "), QStringLiteral("Micro Onibus com ar"),
                         QStringLiteral("Rodoviário")},
                        0, true, page),
                 0, 2);
    auto* flags = new QGroupBox(QStringLiteral(" Outras Características "), page);
    auto* vf = new QVBoxLayout(flags);
    const struct {
        qint64 Vehicle::*column;
        const char* name;
        const char* caption;
    } boxes[] = {{&Vehicle::C_ROL, "c_rol", "Possui Roleta"},
                 {&Vehicle::C_RAD, "c_rad", "Rádio Instalado"},
                 {&Vehicle::C_REL, "c_rel", "Apresentação em Relatórios"},
                 {&Vehicle::C_BUSDOOR, "c_busdoor", "Possui BusDoor pago"},
                 {&Vehicle::C_ARCOND, "c_arcond", "Ar Condicionado"}};
    // A tick stands for 0 in the column, not 1. The comparison with C_REL is true for one row of
    // the table, so "&Limpar" ticks the reports box and leaves the other four unticked.
    for (const auto& b : boxes)
        vf->addWidget(tickedForZero(b.column, QString::fromLatin1(b.name),
                                    QString::fromUtf8(b.caption), b.column == &Vehicle::C_REL,
                                    flags));
    g->addWidget(flags, 1, 0);
    QGroupBox* outros =
        radios(&Vehicle::C_OUTROS, QStringLiteral("c_outros"),
               QStringLiteral(" Outras Características "), {{}, {}, {}, {}}, 1, true, page);
    // This relies on radios() creating the buttons in code order as children of the group, so that
    // outros_[0] is the button of code 1. With fewer than four captions, at(i) would run past the
    // list.
    const QList<QRadioButton*> buttons = outros->findChildren<QRadioButton*>();
    for (int i = 0; i < 4; ++i) {
        outros_[size_t(i)] = buttons.at(i);
        outros_[size_t(i)]->setObjectName(QStringLiteral("outros") + QString::number(i + 1));
    }
    g->addWidget(outros, 1, 1);
    return page;
}

} // namespace registry
