#pragma once

#include <QObject>
#include <QPointer>

#include <string>

class ComboList;

// Keeps a port list in step with the boards plugged in: it fills the list,
// and fills it again each time the list is about to open, from the devices
// present at that moment. The text in the list's edit field, typed or
// picked, stays exactly as it was, whether or not it is still an item.
class PortListRefresher : public QObject
{
    Q_OBJECT

public:
    // Fills `list` from the devices in `deviceFolder` (normally "/dev") now
    // and each time the list opens.
    void Follow(ComboList* list, std::string deviceFolder);

    // Fills the list again now.
    void Refill();

private:
    QPointer<ComboList> m_list;
    std::string m_deviceFolder;
};
