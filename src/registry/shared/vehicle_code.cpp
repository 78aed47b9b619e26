/*
 * Pads or zero-fills typed fleet numbers; the form that depends on the company starts from the
 * plain padded one and falls back to it.
 */
#include "registry/shared/vehicle_code.h"

#include "core/generic.h"

namespace registry {

bool digitsOnly(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString padVehicleCode(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return {};
    return t.leftJustified(VehicleCodeWidth, u' ', true);
}

QString normaliseVehicleCode(const QString& typed, const QString& companyName) {
    const QString padded = padVehicleCode(typed);
    if (padded.isEmpty())
        return {};
    if (!companyName.contains(QStringLiteral("KOVA")))
        return padded;
    // The fill blanks come off again, or digitsOnly would reject every short number: "123" is
    // padded to eight characters, then leaves as "0000123".
    const QString code = padded.trimmed();
    if (!digitsOnly(code))
        return padded;
    return generic::preenche_zeros(code, 7);
}

} // namespace registry
