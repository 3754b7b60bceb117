/*
 * Moves data between the library's records and the device pages. Text goes into a fixed field only
 * after it has been shortened to fit, while device records and groups are fetched through
 * CGlobalLogic. The device list model supplies the ids that listed() looks up.
 */
#include "cdevicerecords.h"

#include "cgloballogic.h"
#include "cmodelmanager.h"

#include <QByteArray>
#include <QComboBox>
#include <QStandardItemModel>
#include <cstring>
#include <vector>

void CDeviceRecords::putText(char* field, size_t size, const QString& text)
{
    if (size == 0)
        return;
    QString kept = text;
    QByteArray bytes = kept.toLocal8Bit();
    // A UTF-8 character may take several bytes: drop whole characters until the rest fits.
    while (size_t(bytes.size()) >= size) {
        // Emoji and other surrogate pairs go as one unit, so no half pair is encoded. With size 4
        // and "abcé" in UTF-8, 5 bytes become "abc", 3 bytes, and the NUL lands at index 3.
        kept.chop(kept.size() >= 2 && kept.back().isLowSurrogate() ? 2 : 1);
        bytes = kept.toLocal8Bit();
    }
    std::memcpy(field, bytes.constData(), size_t(bytes.size()));
    field[bytes.size()] = '\0';
}

std::vector<OVK_DeviceInfo> CDeviceRecords::listed(int exceptId)
{
    std::vector<OVK_DeviceInfo> devices;
    const QStandardItemModel* list = CModelManager::instance()->model(CModelManager::DeviceList);
    for (int row = 0; row < list->rowCount(); ++row) {
        const QStandardItem* first = list->item(row, 0);
        // A missing item or id yields 0, which the id > 0 test below skips.
        const int id = first ? first->data(CModelManager::IdRole).toInt() : 0;
        OVK_DeviceInfo device;
        if (id > 0 && id != exceptId && CGlobalLogic::instance()->getDeviceInfo(id, &device) > 0)
            devices.push_back(device);
    }
    return devices;
}

void CDeviceRecords::fillGroups(QComboBox* combo)
{
    // The library's name of the default group, which the program shows translated.
    [[maybe_unused]] static const char* const kDefaultGroupName = QT_TR_NOOP("Default Group");
    combo->clear();
    std::vector<OVK_DeviceGroupInfo> groups(kMaxGroups);
    // Goes in as the room in groups and is read back as the number filled.
    int count = kMaxGroups;
    if (CGlobalLogic::instance()->getGroupList(groups.data(), &count) <= 0)
        return;
    for (int i = 0; i < count; ++i) {
        const OVK_DeviceGroupInfo& group = groups[size_t(i)];
        const QByteArray name(group.Name, int(strnlen(group.Name, sizeof group.Name)));
        const QString text = group.ID == 0 ? tr(name.constData()) : QString::fromLocal8Bit(name);
        combo->addItem(text, group.ID);
    }
}
