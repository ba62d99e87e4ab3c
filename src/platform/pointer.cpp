/*
 * Converts Qt's cursor position to our points, after checking for the QGuiApplication that QCursor
 * needs.
 */
#include "platform/pointer.h"

#include <QCursor>
#include <QGuiApplication>

#include "platform/screens.h"

namespace pelm {

Point pointerLocation() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
    return Screens::fromQt(QPointF(QCursor::pos()));
}

}  // namespace pelm
