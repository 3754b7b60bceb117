// The record list in a temporary home with the real library behind the gateway; files it
// would show in their folders are recorded instead.
#pragma once

#include "cfileshower.h"
#include "cplaybackrecordlist.h"
#include "gatewayfixture.h"
#include "waitfor.h"

#include <QStandardItemModel>
#include <QToolButton>
#include <cstring>
#include <functional>
#include <memory>

// Waits for the condition while the GUI thread's events run.
inline bool settle(const std::function<bool()>& condition)
{
    return waitFor([&] {
        // Events run before each look at the condition, so work queued to this thread can make it
        // true while the caller is still blocked here.
        QCoreApplication::processEvents();
        return condition();
    });
}

class RecordingShower : public IFileShower
{
public:
    // Paths are kept in call order with repeats, so a test can also see a file shown twice.
    void showFile(const QString& path) override { shown.append(path); }
    QStringList shown;
};

class RecordListFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        m_list = std::make_unique<CPlaybackRecordList>(256);
        m_list->setFileShower(&m_shower);
        m_list->resize(900, 300);
    }

    void TearDown() override
    {
        // The list is destroyed first, while what the base fixture set up is still in place.
        m_list.reset();
        GatewayFixture::TearDown();
    }

    static OVK_RecordInfo record(int device, int channel, const char* path, qint64 begin,
                                 qint64 seconds, int sizeKB, int type = 3, int deviceFile = 1)
    {
        OVK_RecordInfo r;
        r.deviceId = device;
        r.channel = channel;
        r.isDeviceFile = deviceFile;
        r.recordType = type;
        r.sizeKB = sizeKB;
        std::strncpy(r.path, path, sizeof r.path - 1);
        r.startTime = begin;
        // The end is derived from a length: begin 1000 with seconds 600 gives 1600.
        r.endTime = begin + seconds;
        return r;
    }

    QStandardItemModel* model() const { return m_list->model(); }
    // Roles are read from column 0 only, and the row must already exist, because item() returns
    // null for a missing one.
    QVariant role(int row, int role) const { return model()->item(row, 0)->data(role); }
    QString text(int row, int column) const { return model()->item(row, column)->text(); }
    QString tooltip(int row) const { return m_list->operationButton(row)->toolTip(); }

    // Declared before m_list and so destroyed after it, since the list is handed this member's
    // address.
    RecordingShower m_shower;
    std::unique_ptr<CPlaybackRecordList> m_list;
};
