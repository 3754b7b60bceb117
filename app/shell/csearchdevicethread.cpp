/*
 * The search blocks run() between two pairs of signals; these are emitted on the worker thread, so
 * receivers living in another thread get them queued.
 */
#include "csearchdevicethread.h"

#include "cgloballogic.h"
#include "cmodelmanager.h"

CSearchDeviceThread::CSearchDeviceThread(QObject* parent) : QThread(parent)
{
    connect(this, &CSearchDeviceThread::searchStarted, CModelManager::instance(),
            &CModelManager::onStartSearchDevice);
    connect(this, &CSearchDeviceThread::searchEnded, CModelManager::instance(),
            &CModelManager::onSearchDeviceEnded);
}

CSearchDeviceThread::~CSearchDeviceThread()
{
    // Destroying a QThread that still runs aborts the program; with none running this returns at
    // once.
    wait();
}

void CSearchDeviceThread::setTimeout(int ms)
{
    m_timeoutMs = ms;
}

void CSearchDeviceThread::setShowAdded(bool on)
{
    m_showAdded = on;
}

void CSearchDeviceThread::run()
{
    emit searchStateChanged(true);
    emit searchStarted();
    CGlobalLogic::instance()->searchDevice(m_timeoutMs, m_showAdded ? 1 : 0);
    emit searchStateChanged(false);
    emit searchEnded();
}
