#include "widgets/zugang.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace fribo {

namespace {

// A combo box named by its accessible name, once it has one. Its children are the list that drops
// down and, when it takes typing, its text field; its actions open and close the list.
class TAuswahlZugang : public QAccessibleWidget {
public:
    explicit TAuswahlZugang(QComboBox* Box) : QAccessibleWidget(Box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text Art) const override {
        // Without a name of its own the box is known by its text, as Qt has it on Linux.
        if (Art == QAccessible::Value ||
            (Art == QAccessible::Name && Box()->accessibleName().isEmpty()))
            return Box()->currentText();
        return QAccessibleWidget::text(Art);
    }

    int childCount() const override { return Box()->isEditable() ? 2 : 1; }

    QAccessibleInterface* child(int Index) const override {
        if (Index == 0)
            return QAccessible::queryAccessibleInterface(Box()->view());
        if (Index == 1 && Box()->isEditable())
            return QAccessible::queryAccessibleInterface(Box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface* Kind) const override {
        if (!Kind)
            return -1;
        if (Kind->object() == Box()->view())
            return 0;
        if (Box()->isEditable() && Kind->object() == Box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        if (Box()->isEditable() &&
            Box()->lineEdit()->rect().contains(Box()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    QAccessible::State state() const override {
        QAccessible::State Zustand = QAccessibleWidget::state();
        Zustand.expandable = true;
        Zustand.expanded = Box()->view()->isVisible();
        Zustand.editable = Box()->isEditable();
        return Zustand;
    }

    QStringList actionNames() const override {
        return {QAccessibleActionInterface::showMenuAction(),
                QAccessibleActionInterface::pressAction()};
    }

    void doAction(const QString& Aktion) override {
        if (Aktion != QAccessibleActionInterface::showMenuAction() &&
            Aktion != QAccessibleActionInterface::pressAction())
            return;
        if (Box()->view()->isVisible())
            Box()->hidePopup();
        else
            Box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* Box() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* Zugangsfabrik(const QString& Klasse, QObject* Objekt) {
    if (Klasse != QLatin1String("QComboBox"))
        return nullptr;
    // Asked already while the form is built, before the box gets its name.
    auto* Box = qobject_cast<QComboBox*>(Objekt);
    return Box ? new TAuswahlZugang(Box) : nullptr;
}

} // namespace

void InstalliereZugang() {
    // Factories installed later are asked first, before Qt's own for its widgets. Once is
    // enough; a second call would only ask the same factory twice.
    static const bool Installiert = [] {
        QAccessible::installFactory(&Zugangsfabrik);
        return true;
    }();
    (void)Installiert;
}

} // namespace fribo
