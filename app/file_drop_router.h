#pragma once

#include "app/drop_target.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

class QLineEdit;
class QMimeData;
class QWidget;

// Lets the Programming page take files dropped from a file manager: onto the
// flash or EEPROM file box the path goes into that box; anywhere else on the
// page each file goes to the box its name calls for. Only local files are
// taken; every other drop is refused, so the no-drop cursor shows. A drop
// only fills the boxes: it starts nothing.
class FileDropRouter : public QObject
{
    Q_OBJECT

public:
    void Attach(QWidget* page, QLineEdit* flashBox, QLineEdit* eepromBox);

    // The local files (no folders) among the dropped data's URLs, in order.
    static QStringList LocalFiles(const QMimeData* data);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<DropPlace> PlaceOf(const QObject* watched) const;
    void Fill(DropPlace place, const QStringList& files);

    QPointer<QWidget> m_page;
    QPointer<QLineEdit> m_flashBox;
    QPointer<QLineEdit> m_eepromBox;
};
