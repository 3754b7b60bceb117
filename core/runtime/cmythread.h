// A worker thread that runs one task with a user pointer, then ends.
#pragma once

#include "cthread.h"

class CMyThread : public CThread
{
    Q_OBJECT

public:
    using Task = void (*)(void* user);

    explicit CMyThread(QObject* parent = nullptr);
    ~CMyThread() override;

    void setTask(Task task, void* user);
    static void sleepMs(int ms);

protected:
    void run() override;

private:
    Task m_task = nullptr;
    void* m_user = nullptr;
};
