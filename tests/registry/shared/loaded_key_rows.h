#pragma once

#include <QString>
#include <QTest>
#include <initializer_list>

// Rows for a form that alters or deletes the record it loaded only while it shows that record's
// keys: for each button, another key typed over without leaving the field, the key emptied and,
// where the record belongs to a company, the company switched elsewhere since the load. Columns
// "button", "shown" (the key typed over; `switchedTo` for the company switched) and "message".
namespace fixture {

struct KeyButton {
    const char* name;
    bool deletion; // else an alteration
};

inline void loadedKeyRows(std::initializer_list<KeyButton> buttons, const QString& what,
                          const QString& loaded, const QString& other, const QString& company = {},
                          const QString& switchedTo = "002") {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("message");
    for (const KeyButton& b : buttons) {
        const QString nothing = b.deletion ? QStringLiteral(" Nada foi excluído.")
                                           : QStringLiteral(" Nada foi alterado.");
        const QString notShown =
            "Atenção !  A tela não mostra " + what + " (" + loaded + ")." + nothing;
        QTest::addRow("%s, another key", b.name) << b.name << other << notShown;
        QTest::addRow("%s, key emptied", b.name) << b.name << "" << notShown;
        if (!company.isEmpty())
            QTest::addRow("%s, company switched", b.name)
                << b.name << switchedTo
                << "Atenção !  A empresa mudou para " + switchedTo + ": " + what + " (" + loaded +
                       ") é da empresa " + company + "." + nothing;
    }
}

} // namespace fixture
