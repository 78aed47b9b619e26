#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class EditControl;
class QAbstractButton;

// Actions that work on what fields hold (a day to integrate, take back or close, a period to
// import): each is enabled exactly while every one of the fields holds a value the clerk gave
// (EditControl::holdsGivenValue()) and the form, by its own rules, has them ready. What a field's
// exit writes into it when left empty (today's date) is no value given: once a refusal or
// "&Limpar" empties the field the actions are disabled, and pressing one again, which leaves the
// empty field first, finds it disabled and acts on nothing. The actions follow every change of
// the fields' text, typing included.
class GivenValueActions : public QObject {
public:
    GivenValueActions(const QList<EditControl*>& fields, const QList<QAbstractButton*>& actions,
                      QObject* parent);

    // The form's own condition for the actions (a tank given, a day's status read); true until
    // set.
    void setReady(bool ready);
    // Every field holds a value the clerk gave.
    bool given() const;
    // Enables the actions as the fields and the form's condition say, again: after the form
    // enabled or disabled them itself (a panel shown over it, then closed).
    void apply();

private:
    QList<QPointer<EditControl>> fields_;
    QList<QPointer<QAbstractButton>> actions_;
    bool ready_ = true;
};
