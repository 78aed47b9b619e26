#include "controls/typed_guard.h"

#include "controls/edit_control.h"
#include "controls/form_windows.h"
#include "controls/number_edit.h"
#include "core/dialogs.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <limits>
#include <utility>

namespace formrules {

namespace {

QString valueOf(const QWidget* w) {
    // A text of separators and blanks only (an empty mask, shown or not) holds nothing typed.
    if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
        const QString t = e->text();
        return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isLetterOrNumber(); })
                   ? t
                   : QString();
    }
    if (const auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + u' ' + c->currentText();
    return {};
}

// Codes are stored padded with blanks and shown trimmed as a field is left: trailing blanks make
// no other value.
bool sameValue(QStringView a, QStringView b) {
    while (a.endsWith(u' '))
        a.chop(1);
    while (b.endsWith(u' '))
        b.chop(1);
    return a == b;
}

// A field the clerk can type into now; what the program writes into a read-only or disabled
// one (a clock, a description) is none of the clerk's typing.
bool typable(const QWidget* w) {
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return w->isEnabled() && !(e && e->isReadOnly());
}

bool isValueField(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           (b && b->isCheckable());
}

} // namespace

void ShownValues::keep(const QList<QWidget*>& fields) {
    fields_.clear();
    texts_.clear();
    for (QWidget* f : fields) {
        fields_ << f;
        texts_ << valueOf(f);
    }
}

void ShownValues::keep(const QList<QLineEdit*>& fields) {
    keep(QList<QWidget*>(fields.begin(), fields.end()));
}

void ShownValues::keepAgain(const QList<QWidget*>& fields) {
    for (qsizetype i = 0; i < fields_.size(); ++i)
        if (fields_.at(i) && fields.contains(fields_.at(i).data()))
            texts_[i] = valueOf(fields_.at(i));
}

void ShownValues::restore() const {
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        QWidget* f = fields_.at(i);
        const QString& t = texts_.at(i);
        if (auto* e = qobject_cast<QLineEdit*>(f)) {
            e->setText(t);
            // A number field's value follows its text only when left: take it now, or the form
            // would act on the key just refused.
            if (auto* n = qobject_cast<NumberEdit*>(f); n && !t.trimmed().isEmpty())
                n->LeTexto();
        } else if (auto* l = qobject_cast<QLabel*>(f)) {
            if (l->text() != t)
                l->setText(t);
        } else if (auto* b = qobject_cast<QAbstractButton*>(f))
            b->setChecked(t == u"1");
        else if (auto* c = qobject_cast<QComboBox*>(f))
            c->setCurrentIndex(t.section(u' ', 0, 0).toInt());
    }
}

bool ShownValues::typedOver() const {
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        const QWidget* f = fields_.at(i);
        if (!f || sameValue(valueOf(f), texts_.at(i)) || !typable(f))
            continue;
        // A field kept empty that its exit filled of its own (today's date in a day left for a
        // button) holds nothing the clerk typed.
        const auto* e = qobject_cast<const EditControl*>(f);
        if (texts_.at(i).isEmpty() && e && e->showsProposal())
            continue;
        return true;
    }
    return false;
}

QList<QWidget*> valueFields(QWidget* form, const QList<QWidget*>& except) {
    const auto excluded = [&](const QWidget* w) {
        for (const QWidget* e : except)
            if (e == w || e->isAncestorOf(w))
                return true;
        return qobject_cast<const QComboBox*>(w->parentWidget()) != nullptr || notTyped(w);
    };
    QList<QWidget*> fields;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->window() == form->window() && !excluded(w) && isValueField(w))
            fields << w;
    return fields;
}

QList<QWidget*> panelsBeside(const QWidget* field) {
    QWidget* window = field->window();
    if (!field->isVisibleTo(window))
        return {};
    const QRect at(field->mapTo(window, QPoint(0, 0)), field->size());
    // Where a widget of the field's row starts, right of the field; -1 when it is elsewhere.
    const auto startOnRow = [&](const QWidget* w) {
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        const bool onRow = w != field && w->window() == window && w->isVisibleTo(window) &&
                           r.left() > at.right() &&
                           std::abs(r.center().y() - at.center().y()) <= at.height() / 2;
        return onRow ? r.left() : -1;
    };
    int end = std::numeric_limits<int>::max();
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (const int left = startOnRow(w); left >= 0 && isValueField(w))
            end = std::min(end, left);
    QList<QWidget*> panels;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (const int left = startOnRow(l);
            left >= 0 && left < end && l->frameShape() != QFrame::NoFrame)
            panels << l;
    return panels;
}

bool discardTyped(QWidget* form) {
    return dialogs::yesNo(DiscardTyped, {}, form, true);
}

namespace {

constexpr const char* HoldsNoValuesProperty = "formrules_holdsNoValues";

// Every guard alive, to find a window's and to ask them all when the program ends.
QList<TypedGuard*>& guards() {
    static QList<TypedGuard*> all;
    return all;
}

// The guard a form owns when it made none of its own.
class OwnedGuard : public QObject {
public:
    explicit OwnedGuard(QWidget* form)
        : QObject(form)
        , guard(form) {}
    TypedGuard guard;
};

} // namespace

TypedGuard::TypedGuard(QWidget* form, const QList<QWidget*>& keys)
    : form_(form) {
    addKeys(keys);
    guards() << this;
}

TypedGuard::~TypedGuard() {
    guards().removeOne(this);
}

void TypedGuard::addKeys(const QList<QWidget*>& keys) {
    for (QWidget* k : keys)
        keys_ << k;
}

void TypedGuard::addChoices(const QList<QWidget*>& choices) {
    for (QWidget* c : choices)
        choices_ << c;
}

QList<QWidget*> TypedGuard::keyFields() const {
    QList<QWidget*> choices;
    for (const QPointer<QWidget>& c : choices_)
        if (c)
            choices << c;
    QList<QWidget*> fields;
    for (const QPointer<QWidget>& k : keys_) {
        if (!k)
            continue;
        const QList<QWidget*> inner = valueFields(k, choices);
        fields << (inner.isEmpty() ? QList<QWidget*>{k} : inner);
    }
    return fields;
}

void TypedGuard::keepLookedUp() {
    const QList<QWidget*> keys = keyFields();
    lookedUp_.keep(keys);
    QList<QWidget*> panels;
    for (const QWidget* k : keys)
        panels << panelsBeside(k);
    keyPanels_.keep(panels);
}

void TypedGuard::keepShown() {
    QList<QWidget*> notValues;
    for (const QList<QPointer<QWidget>>* list : {&keys_, &choices_})
        for (const QPointer<QWidget>& w : *list)
            if (w)
                notValues << w;
    shown_.keep(valueFields(form_, notValues));
    keepLookedUp();
    keysShown_.keep(keyFields());
    keptExtra_ = extra_ ? extra_() : QString();
    kept_ = true;
}

void TypedGuard::keepShown(const QList<QWidget*>& fields) {
    shown_.keepAgain(fields);
    // A key the program wrote (a proposed number) is the key the form holds now.
    lookedUp_.keepAgain(fields);
    keysShown_.keepAgain(fields);
}

void TypedGuard::keysFound() {
    keysShown_.keep(keyFields());
}

bool TypedGuard::typedOver() const {
    return shown_.typedOver() || (kept_ && extra_ && extra_() != keptExtra_);
}

bool TypedGuard::wouldLose() const {
    return typedOver() || keysShown_.typedOver();
}

bool TypedGuard::mayLose() {
    return !typedOver() || discardTyped(form_);
}

bool TypedGuard::mayShow(bool found) {
    if (found && typedOver()) {
        if (!lookedUp_.typedOver())
            return false;
        if (!discardTyped(form_)) {
            lookedUp_.restore();
            keyPanels_.restore();
            return false;
        }
    }
    keepLookedUp();
    return true;
}

void TypedGuard::clearsOnClose(std::function<void()> clear) {
    clear_ = std::move(clear);
}

bool TypedGuard::closing() {
    if (keepsOnClose_ || !wouldLose())
        return true;
    if (!discardTyped(form_))
        return false;
    if (clear_) {
        clear_();
    } else {
        shown_.restore();
        keysShown_.restore();
        keyPanels_.restore();
    }
    keepShown();
    return true;
}

bool TypedGuard::quitting() {
    if (!wouldLose())
        return true;
    // The clerk sees what would be lost.
    QWidget* window = form_->window();
    window->show();
    window->raise();
    window->activateWindow();
    if (!discardTyped(form_))
        return false;
    keepShown();
    return true;
}

void TypedGuard::opening() {
    typedAtOpening_ = wouldLose();
}

void TypedGuard::opened() {
    if (!typedAtOpening_)
        keepShown();
}

TypedGuard* findGuard(const QWidget* window) {
    for (TypedGuard* g : guards())
        if (g->form()->window() == window)
            return g;
    return nullptr;
}

TypedGuard& guardOf(QWidget* form) {
    for (TypedGuard* g : guards())
        if (g->form() == form)
            return *g;
    return (new OwnedGuard(form))->guard;
}

void holdsNoValues(QWidget* form) {
    form->setProperty(HoldsNoValuesProperty, true);
}

void entryForm(QWidget* form) {
    if (!form->property(HoldsNoValuesProperty).toBool())
        guardOf(form);
}

bool mayQuit() {
    // A guard asked may go with its form meanwhile: each is looked for again.
    const QList<TypedGuard*> all = guards();
    for (TypedGuard* g : all)
        if (guards().contains(g) && !g->quitting())
            return false;
    return true;
}

namespace {

// The guard of a window the event is sent to.
TypedGuard* windowGuard(QObject* watched) {
    auto* w = qobject_cast<QWidget*>(watched);
    return w && w->isWindow() ? findGuard(w) : nullptr;
}

class GuardFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::Show:
            if (watched->isWidgetType() && !event->spontaneous())
                if (TypedGuard* g = windowGuard(watched))
                    g->opening();
            break;
        case QEvent::ShowToParent:
            if (TypedGuard* g = windowGuard(watched))
                g->opened();
            break;
        // Every way a window closes ("&Sair", Esc, its close box, a dialog's end, the program's
        // end) comes here first, before the window and its own filters see it.
        case QEvent::Close:
            if (TypedGuard* g = windowGuard(watched); g && !g->closing()) {
                event->ignore();
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }
};

} // namespace

QObject* guardFilter(QObject* parent) {
    return new GuardFilter(parent);
}

} // namespace formrules
