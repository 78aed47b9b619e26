#pragma once

// Driving a form the way a user does: its controls by objectName, typed into and left, clicked.
// The names live in fixture::drive as well, so a test file may take them all with one
// using-directive.

#include "controls/dataedit.h"
#include "controls/edit_control.h"
#include "lookups/picker.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace fixture {
inline namespace drive {

template <class W = QWidget> W* child(const QWidget& form, const QString& name) {
    W* w = form.findChild<W*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

inline void typeAndLeave(const QWidget& form, const QString& name, const QString& text) {
    auto* e = child<EditControl>(form, name);
    e->setText(text);
    e->leave();
}

// What a label or an edit shows.
inline QString text(const QWidget& form, const QString& name) {
    if (auto* l = form.findChild<QLabel*>(name))
        return l->text();
    return child<QLineEdit>(form, name)->text();
}

inline bool enabled(const QWidget& form, const QString& name) {
    return child<QWidget>(form, name)->isEnabled();
}

inline bool checked(const QWidget& form, const QString& name) {
    return child<QAbstractButton>(form, name)->isChecked();
}

// A radio button takes clicks on its circle and caption only: it is clicked near its left edge.
inline void click(const QWidget& form, const QString& name) {
    auto* b = child<QAbstractButton>(form, name);
    if (qobject_cast<QRadioButton*>(b))
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    else
        QTest::mouseClick(b, Qt::LeftButton);
}

// "incluir", "excluir", "alterar" as enabled, e.g. "100".
inline QString buttons(const QWidget& form) {
    QString s;
    for (const char* b : {"incluir", "excluir", "alterar"})
        s += child<QPushButton>(form, QString::fromLatin1(b))->isEnabled() ? QChar(u'1')
                                                                           : QChar(u'0');
    return s;
}

// One column of a picker's grid, as the user sees it.
inline QStringList column(const lookups::Picker& p, int c) {
    QStringList out;
    for (int r = 0; r < p.model()->rowCount(); ++r)
        out << p.model()->index(r, c).data().toString();
    return out;
}

// A picker's first column: the keys it lists.
inline QStringList keys(const lookups::Picker& p) {
    return column(p, 0);
}

// Shows a picker as its modal run shows it, with the keyboard; a look-up of a day's records lists
// a year of them. False when it does not get the keyboard.
inline bool shownAsModal(lookups::Picker& p) {
    p.setWindowModality(Qt::ApplicationModal);
    p.show();
    p.activateWindow();
    if (!QTest::qWaitForWindowActive(&p))
        return false;
    if (auto* day = p.findChild<TDataEdit*>(QStringLiteral("dat1"));
        day && p.model()->rowCount() == 0) {
        day->setDate(QDate::currentDate().addYears(-1));
        day->leave();
    }
    return true;
}

// Makes the `skip`-th row that holds a key (from 0) the current one: its key, empty when the
// list has no such row.
inline QString keyedRow(lookups::Picker& p, int skip) {
    for (int r = 0, keyed = 0; r < p.model()->rowCount(); ++r)
        if (!p.model()->index(r, 0).data().toString().trimmed().isEmpty() && keyed++ == skip) {
            p.grid()->setCurrentIndex(p.model()->index(r, 0));
            return p.currentKey();
        }
    return {};
}

// A code field that shows no code (a masked one keeps its separators).
inline bool showsNoCode(const QLineEdit& field) {
    const QString text = field.text();
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// Shows the form as the menu does and waits until it has the keyboard.
inline bool opened(QWidget& form) {
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

inline QString focusName() {
    QWidget* w = QApplication::focusWidget();
    return w ? w->objectName() : QStringLiteral("<none>");
}

// Keys as the clerk types them into whatever has the keyboard: "\r" is Enter, "\t" Tab.
inline void keys(const QString& typed) {
    for (QChar c : typed) {
        QWidget* at = QApplication::focusWidget();
        if (c == u'\r')
            QTest::keyClick(at, Qt::Key_Return);
        else if (c == u'\t')
            QTest::keyClick(at, Qt::Key_Tab);
        else
            QTest::keyClicks(at, QString(c));
    }
}

// Presses the button `name` by its Alt letter while `field` keeps the keyboard, as a clerk
// does without leaving the field: the field's exit does not run first. Waits for the click,
// which a mnemonic makes a moment later (the button shows pressed till then); false when the
// letter pressed nothing.
inline bool pressByAltLetter(const QWidget& form, const QString& name, QWidget* field) {
    auto* b = child<QAbstractButton>(form, name);
    const qsizetype amp = b->text().indexOf(u'&');
    if (amp < 0 || amp + 1 >= b->text().size())
        qFatal("no Alt letter on %s", qPrintable(name));
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    field->setFocus();
    QTest::keyClick(field, Qt::Key(b->text().at(amp + 1).toUpper().unicode()), Qt::AltModifier);
    if (clicked.isEmpty() && !b->isDown())
        return false;
    return !clicked.isEmpty() || clicked.wait(2000);
}

// Keys typed over what a field shows, the field keeping the keyboard afterwards: its exit has not
// run when the clerk presses an action by its Alt letter next.
inline void typeInto(const QWidget& form, const QString& name, const QString& typed) {
    auto* e = child<EditControl>(form, name);
    e->setFocus();
    e->selectAll();
    keys(typed);
}

} // namespace drive
} // namespace fixture
