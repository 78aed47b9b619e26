/*
 * Compares the record a form loaded with what it shows now and words the refusal when they differ.
 * refuseUnlessShown tests in a fixed order: nothing loaded, then another company, then other keys.
 * Each refusal ends with the sentence nothingDone picks for the action.
 */
#include "core/shown_keys.h"

namespace {

QString nothingDone(KeyAction action) {
    switch (action) {
    case KeyAction::Deletion:
        return QStringLiteral(" Nada foi excluído.");
    case KeyAction::Storing:
        return QStringLiteral(" Nada foi gravado.");
    case KeyAction::Alteration:
        break;
    }
    // Alteration leaves the switch to arrive here, as would a value outside the enumeration, so a
    // text is returned in every case.
    return QStringLiteral(" Nada foi alterado.");
}

bool sameKeys(const QStringList& a, const QStringList& b) {
    if (a.size() != b.size())
        return false;
    // Keys are compared by position, so both sides must list them in the same order.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).trimmed() != b.at(i).trimmed())
            return false;
    return true;
}

// "o veículo consultado (500)"; a blank key says nothing.
QString named(const QString& what, const QStringList& keys) {
    // Blank keys are left out of the brackets: "500" and "" give "(500)", and with no key left the
    // brackets go too.
    QStringList shown;
    for (const QString& k : keys)
        if (!k.trimmed().isEmpty())
            shown << k.trimmed();
    return shown.isEmpty() ? what
                           : what + QStringLiteral(" (") + shown.join(QStringLiteral(", ")) + u')';
}

} // namespace

QString dateKey(const QDate& date) {
    // An invalid date becomes an empty key, which differs from any loaded date, so a date field
    // emptied after the load is refused.
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

std::optional<Refusal> refuseUnlessShown(const std::optional<ShownKeys>& loaded,
                                         const ShownKeys& shown, KeyAction action,
                                         const QString& what, const QString& field) {
    const QString attention = QStringLiteral("Atenção !  ");
    if (!loaded)
        return Refusal{field, attention + QStringLiteral("A tela não mostra ") + what + u'.' +
                                  nothingDone(action)};
    const QString company = loaded->company.trimmed();
    const QString current = shown.company.trimmed();
    // Tested before the keys, so when both differ the message speaks of the company. Loaded in
    // "001" and now in "002", the text names 002 as the current company and 001 as the record's; a
    // blank current company is reported without a code.
    if (!company.isEmpty() && company != current) {
        const QString switched = current.isEmpty() ? QStringLiteral("A empresa mudou: ")
                                                   : QStringLiteral("A empresa mudou para ") +
                                                         current + QStringLiteral(": ");
        return Refusal{field, attention + switched + named(what, loaded->keys) +
                                  QStringLiteral(" é da empresa ") + company + u'.' +
                                  nothingDone(action)};
    }
    if (!sameKeys(loaded->keys, shown.keys))
        return Refusal{field, attention + QStringLiteral("A tela não mostra ") +
                                  named(what, loaded->keys) + u'.' + nothingDone(action)};
    return std::nullopt;
}

Refusal changedElsewhere(KeyAction action, const QString& field) {
    return Refusal{field, QStringLiteral("O registro foi alterado ou excluído em outra estação; "
                                         "consulte-o novamente.") +
                              nothingDone(action)};
}
