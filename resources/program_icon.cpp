#include "resources/program_icon.h"

#include <QIcon>

QIcon ProgramIcon()
{
    // Static resources of a static library must be registered by hand.
    static const bool registered = [] {
        Q_INIT_RESOURCE(korvel);
        return true;
    }();
    (void)registered;
    return QIcon(QStringLiteral(":/korvel/korvel.svg"));
}
