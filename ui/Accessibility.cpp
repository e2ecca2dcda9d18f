#include "ui/Accessibility.h"

#include <QAccessible>
#include <QString>
#include <QWidget>

namespace jibeloom {

void InstallAccessibility() {}

void Announce(QWidget* context, const QString& text) {
    if (context == nullptr || !QAccessible::isActive()) {
        return;
    }
    context->setAccessibleDescription(text);
    QAccessibleEvent event(context, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

}  // namespace jibeloom
