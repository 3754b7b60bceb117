#include "cmythread.h"

CMyThread::CMyThread(QObject* parent) : CThread(parent) {}

CMyThread::~CMyThread()
{
    // A task still running is waited for, so it never runs on a freed object; an owner whose
    // task loops stops the task first.
    wait();
}

void CMyThread::setTask(Task task, void* user)
{
    m_task = task;
    m_user = user;
}

void CMyThread::sleepMs(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

void CMyThread::run()
{
    if (m_task)
        m_task(m_user);
}
