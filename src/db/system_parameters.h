#pragma once

#include "core/fixed.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {

class Database;

// The installation's switches and limits: the MANPARAM row of company "001", whatever company
// the user works in. Flags hold "S" or "N"; texts are read without trailing blanks and NULL
// reads as empty.
struct SystemParameters {
    // The company code of the one row every reader uses.
    static inline const QString Row = QStringLiteral("001");

    QString P_EMP;
    // Null when the column is null: the editor then leaves its radio buttons as designed.
    std::optional<int> P_ABA;
    std::optional<int> P_TDI;
    QString P_MOT, P_HOR, P_HOD_INI;
    QString P_ICA, P_IHI, P_IFR, P_IDI, P_IGR, P_ARL, P_TAN;
    Fixed P_CRITICA1, P_CRITICA2, P_CRITICA3;
    QDate P_DATA_KM; // invalid when null
    QString P_DIGS, P_NUMA, P_IMPS;
    int P_IMPS2 = 0;
    QString P_DIGD, P_INFE, P_ZER, P_DIG_RECLAMACAO;
    QString P_OSS, P_TETO;
    std::array<QString, 8> P_MAT; // P_MAT1..P_MAT8
    std::array<QString, 8> P_CC;  // P_CC1..P_CC8
    QString P_ASSOC_ABA_EST;
    Fixed P_MEDIA1, P_TOLER1, P_TOLER2;
    QString P_COMBOIO, P_COMP_EXT;
    std::array<QString, 4> P_OUTROS; // P_OUTROS1..P_OUTROS4

    // A flag is on only when it is exactly "S".
    static bool isOn(const QString& flag) { return flag == u"S"; }
    // Any ceiling other than "C" (by chassis) is by floor type.
    bool ceilingByChassis() const { return P_TETO == u"C"; }

    // The columns that differ between two rows as stored (texts compared without trailing
    // blanks, numbers at their column's scale).
    QStringList changedColumns(const SystemParameters& other) const;

    bool operator==(const SystemParameters& other) const { return changedColumns(other).isEmpty(); }
};

// Reads the row "001"; nothing when it is not there.
std::optional<SystemParameters> loadParameters(Database& db);

// Writes into the row "001" the columns whose values differ between `loaded` (what the editor
// showed) and `edited`, in one transaction; columns nobody changed (the date of the last km
// update written by the daily integration, say) keep what another workstation stored meanwhile.
// False when the row is no longer there. Database errors throw after the error policy.
bool writeParameters(Database& db, const SystemParameters& loaded, const SystemParameters& edited);

} // namespace db
