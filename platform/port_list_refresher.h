#pragma once

#include <QObject>
#include <QPointer>

#include "platform/port_names.h"
#include "platform/usb_programmers.h"

#include <string>
#include <vector>

class ComboList;

// Keeps a port list in step with the boards plugged in: it fills the list,
// and fills it again each time the list is about to open, from the devices
// present at that moment. The text in the list's edit field, typed or
// picked, stays exactly as it was, whether or not it is still an item. Each
// device is shown with what the system knows of it, while the item's text,
// which the edit field takes, stays its port.
class PortListRefresher : public QObject
{
    Q_OBJECT

public:
    // Fills `list` from the devices in `deviceFolder` (normally "/dev") now
    // and each time the list opens.
    void Follow(ComboList* list, std::string deviceFolder);

    // Fills the list again now.
    void Refill();

    // The USB programmers looked for on the bus (from avrdude.conf), and
    // where the system describes its devices (normally "/sys").
    void SetUsbProgrammers(std::vector<UsbProgrammerId> programmers)
    {
        m_usbProgrammers = std::move(programmers);
    }
    void SetSystemFolder(std::string folder) { m_systemFolder = std::move(folder); }

    // The USB programmers of `programmerId` on the bus now.
    std::vector<PresentUsbProgrammer> PresentProgrammers(const std::string& programmerId) const;

private:
    // The open list is as wide as its longest entry, however narrow the box.
    void FitPopupWidth();

    QPointer<ComboList> m_list;
    std::string m_deviceFolder;
    std::string m_systemFolder = "/sys";
    std::vector<UsbProgrammerId> m_usbProgrammers;
};
