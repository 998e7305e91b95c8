#include "app/baud_rate_list.h"

#include <QComboBox>

namespace {

constexpr int kBaudRates[] = {1200,  2400,  4800,   9600,   14400,  19200,
                              38400, 57600, 115200, 230400, 460800, 921600};

} // namespace

void FillBaudRateList(QComboBox* list)
{
    if (list == nullptr) {
        return;
    }
    list->addItem(QString());
    // The empty item still needs a name for a screen reader.
    list->setItemData(0, QStringLiteral("avrdude's default"), Qt::AccessibleTextRole);
    for (int rate : kBaudRates) {
        list->addItem(QString::number(rate));
    }
    list->setCurrentIndex(0);
}
