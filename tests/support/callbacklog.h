// The program's side of the library callback for tests: keeps every row it is given.
#pragma once

#include "ovkclient.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

struct CallbackRow
{
    OVK_ClientMessage message;
    std::string text; // copy of the text a6 points to, for rows that carry one
};

// The program's side of the callback: keeps every row it is given.
struct CallbackLog
{
    std::mutex mutex;
    std::vector<CallbackRow> rows;
    // Runs on the library's thread before a row is kept: a test holds that thread with it.
    std::function<void(const OVK_ClientMessage&)> hook;

    static void OVK_CALL record(int32_t type, int32_t subType, intptr_t a3, intptr_t a4,
                                intptr_t a5, intptr_t a6, intptr_t a7, intptr_t a8, intptr_t user)
    {
        auto* log = reinterpret_cast<CallbackLog*>(user);
        CallbackRow row{{type, subType, a3, a4, a5, a6, a7, a8, user}, {}};
        const bool carriesText = (type == 1 && (subType == 10 || subType == 11 || subType == 12)) ||
                                 (type == 3 && subType == 2) || (type == 7 && subType == 2);
        if (carriesText && a6)
            row.text = reinterpret_cast<const char*>(a6);
        std::function<void(const OVK_ClientMessage&)> hook;
        {
            std::lock_guard lock(log->mutex);
            hook = log->hook;
        }
        if (hook)
            hook(row.message);
        std::lock_guard lock(log->mutex);
        log->rows.push_back(row);
    }
    void setHook(std::function<void(const OVK_ClientMessage&)> f)
    {
        std::lock_guard lock(mutex);
        hook = std::move(f);
    }
    size_t size()
    {
        std::lock_guard lock(mutex);
        return rows.size();
    }
    CallbackRow at(size_t i)
    {
        std::lock_guard lock(mutex);
        return rows.at(i);
    }
    // The messages of one kind, in the order they came.
    std::vector<OVK_ClientMessage> of(int type, int subType)
    {
        std::lock_guard lock(mutex);
        std::vector<OVK_ClientMessage> out;
        for (const CallbackRow& row : rows)
            if (row.message.type == type && row.message.subType == subType)
                out.push_back(row.message);
        return out;
    }
};
