#include "app/file_drop_router.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>

void FileDropRouter::Attach(QWidget* page, QLineEdit* flashBox, QLineEdit* eepromBox)
{
    m_page = page;
    m_flashBox = flashBox;
    m_eepromBox = eepromBox;
    if (page == nullptr) {
        return;
    }
    // The boxes already take drops (of text, which this router refuses);
    // everything else on the page hands a drop on to the page.
    page->setAcceptDrops(true);
    for (QObject* watched : {static_cast<QObject*>(page), static_cast<QObject*>(flashBox),
                             static_cast<QObject*>(eepromBox)}) {
        if (watched != nullptr) {
            watched->installEventFilter(this);
        }
    }
}

QStringList FileDropRouter::LocalFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && !QFileInfo(url.toLocalFile()).isDir()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

std::optional<DropPlace> FileDropRouter::PlaceOf(const QObject* watched) const
{
    if (watched == m_flashBox) {
        return DropPlace::FlashBox;
    }
    if (watched == m_eepromBox) {
        return DropPlace::EepromBox;
    }
    if (watched == m_page) {
        return DropPlace::Elsewhere;
    }
    return std::nullopt;
}

bool FileDropRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
        return false;
    }
    const std::optional<DropPlace> place = PlaceOf(watched);
    if (!place) {
        return false;
    }
    // DragEnter and DragMove events are drop events too.
    auto* drop = static_cast<QDropEvent*>(event);
    const QStringList files = LocalFiles(drop->mimeData());
    // Only a copy: a file manager that is told "moved" may delete the file.
    if (files.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        Fill(*place, files);
    }
    return true;
}

void FileDropRouter::Fill(DropPlace place, const QStringList& files)
{
    // Onto a box: the first file. Elsewhere: the first file for each box, so
    // that a flash image and an EEPROM image dropped together both land.
    bool filled[2] = {false, false};
    for (const QString& file : files) {
        const DropBox box = DropTargetBox(place, file.toStdString());
        bool& done = filled[box == DropBox::Eeprom ? 1 : 0];
        if (!done) {
            QLineEdit* target = box == DropBox::Eeprom ? m_eepromBox : m_flashBox;
            if (target != nullptr) {
                target->setText(file);
            }
            done = true;
        }
    }
}
