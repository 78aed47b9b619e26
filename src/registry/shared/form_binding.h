#pragma once

#include "controls/currencyedit.h"
#include "controls/dataedit.h"
#include "controls/intedit.h"
#include "core/fixed.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <functional>

// The one binding between a form's controls and its typed record: each control is tied once to
// a member, and load, save and clear all follow from that list, so a new column is one more line.
// Controls hand over typed values (QDate, Fixed, integers); no text is parsed here.
namespace registry::parts {

namespace fields {

inline void show(QLineEdit* w, const QString& v) {
    w->setText(v);
}
inline void take(const QLineEdit* w, QString& v) {
    // A masked field (the supplier code) is taken as shown, separator included.
    v = w->inputMask().isEmpty() ? w->text() : w->displayText();
}
// The edit controls write their text their own way (a masked one keeps its shape).
inline void show(EditControl* w, const QString& v) {
    w->setText(v);
}
inline void show(TDataEdit* w, const QDate& v) {
    w->setDate(v);
}
inline void take(const TDataEdit* w, QDate& v) {
    v = w->date();
}
inline void show(TIntEdit* w, qint64 v) {
    w->setValue(qint32(v));
    w->MostraValor();
}
inline void take(const TIntEdit* w, qint64& v) {
    v = w->value();
}
// A decimal column shown in whole units.
inline void show(TIntEdit* w, const Fixed& v) {
    w->setValue(qint32(v.rounded(0).raw() / Fixed::Scale));
    w->MostraValor();
}
inline void take(const TIntEdit* w, Fixed& v) {
    v = Fixed::fromInt(w->value());
}
inline void show(TCurrencyEdit* w, const Fixed& v) {
    w->setValue(v);
    w->MostraValor();
}
inline void take(const TCurrencyEdit* w, Fixed& v) {
    v = w->value();
}
// An editable combo holds a text; a plain one the index of its item.
inline void show(QComboBox* w, const QString& v) {
    w->setCurrentIndex(w->findText(v));
    w->setEditText(v);
}
inline void take(const QComboBox* w, QString& v) {
    v = w->currentText();
}
inline void show(QComboBox* w, qint64 v) {
    w->setCurrentIndex(v >= 0 && v < w->count() ? int(v) : 0);
}
inline void take(const QComboBox* w, qint64& v) {
    v = w->currentIndex();
}
// A button group: the id of the checked button is the value; an unknown value checks none.
inline void show(QButtonGroup* w, qint64 v) {
    if (QAbstractButton* b = w->button(int(v)))
        b->setChecked(true);
}
inline void take(const QButtonGroup* w, qint64& v) {
    if (w->checkedId() != -1)
        v = w->checkedId();
}

} // namespace fields

template <class R> class Binding {
public:
    struct Entry {
        std::function<void(const R&)> load;
        std::function<void(R&)> save;
        std::function<void()> clear;
    };

    // A control tied to a member; cleared to `blank`.
    template <class W, class T> void bind(W* w, T R::*member, T blank = T{}) {
        entries_.append({[w, member](const R& r) { fields::show(w, r.*member); },
                         [w, member](R& r) { fields::take(w, r.*member); },
                         [w, blank] { fields::show(w, blank); }});
    }
    // A tie the plain ones do not cover (an inverted check box, a value kept when hidden).
    void bind(Entry e) { entries_.append(std::move(e)); }

    void load(const R& r) const {
        for (const Entry& e : entries_)
            if (e.load)
                e.load(r);
    }
    // The record as the controls show it, over `base` (what no control shows stays as in base).
    R save(R base = {}) const {
        for (const Entry& e : entries_)
            if (e.save)
                e.save(base);
        return base;
    }
    void clear() const {
        for (const Entry& e : entries_)
            if (e.clear)
                e.clear();
    }

private:
    QList<Entry> entries_;
};

} // namespace registry::parts
