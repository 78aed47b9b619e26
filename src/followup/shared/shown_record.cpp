/*
 * Decides whether a deletion or an alteration may go ahead, by comparing the loaded record's
 * company and keys with those on screen. The company is checked before the keys, so a switch of
 * company gets its own message even when the keys still match.
 */
#include "followup/shared/shown_record.h"

namespace followup {

namespace {

QString nothingDone(Acting acting) {
    return acting == Acting::Deleting ? QStringLiteral("Nada foi excluído.")
                                      : QStringLiteral("Nada foi alterado.");
}

bool sameKeys(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    // Keys are matched by position, so both lists must be built in the same order; "12 " and "12"
    // count as equal.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).trimmed() != b.at(i).trimmed())
            return false;
    return true;
}

} // namespace

QString dateKey(const QDate& date) {
    // An emptied or invalid date becomes a blank key, which no longer matches the date the record
    // was loaded with.
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

std::optional<Refusal> refuseUnlessShown(const std::optional<RecordKeys>& loaded,
                                         const RecordKeys& shown, Acting acting) {
    // With nothing loaded there is no company to compare, and the next check refuses instead.
    if (loaded && loaded->company.trimmed() != shown.company.trimmed())
        return Refusal{{},
                       QStringLiteral("Atenção !  O registro foi consultado na empresa %1 e a "
                                      "empresa atual é %2. ")
                               .arg(loaded->company.trimmed(), shown.company.trimmed()) +
                           nothingDone(acting)};
    if (!loaded || !sameKeys(loaded->keys, shown.keys))
        return Refusal{{},
                       QStringLiteral("Atenção !  A tela não mostra mais a chave do registro "
                                      "consultado. ") +
                           nothingDone(acting)};
    return std::nullopt;
}

} // namespace followup
