// The client users that may log in locally: users.db in the "data/users" folder of the program's
// home, one file for every user of the installation, mirrored in a map from which the logins and
// the user exports read. Passwords are kept enciphered in the file.
#pragma once

#include "ovkclient.h"

#include <QObject>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class CSqlStore;

class CUserInfoManager : public QObject
{
    Q_OBJECT

public:
    static constexpr const char* kFileName = "users.db";
    static constexpr const char* kAdminName = "admin";
    // The built-in administrator's first password: a setting of the global config.ini.
    static constexpr const char* kAdminPasswordKey = "Users/DefaultAdminPassword";
    static constexpr const char* kAdminPasswordDefault = "watch";

    // The process's store, made and loaded at the first call.
    static CUserInfoManager& instance();
    CUserInfoManager();
    ~CUserInfoManager() override;

    // Replaces the map with the table; false, with the map unchanged, when the select fails.
    // An account change that a crash cut short is then finished or undone (CFolderMoveJournal).
    bool load();

    // Copies of the records; names compare byte for byte.
    std::optional<OVK_UserInfo> findUser(const char* name);
    // One cursor shared by every caller.
    std::optional<OVK_UserInfo> firstUser();
    std::optional<OVK_UserInfo> nextUser();

    // The record carries Name, plain Password, Type and Right: the new ID, or 0 when not stored.
    int addUser(const OVK_UserInfo& user);
    // New Name, plain Password and Right for the user of that ID: 1 done, -2 the name belongs to
    // another user, -1 any other failure.
    int editUser(int id, const OVK_UserInfo& user);
    bool removeUser(const char* name);

    static QByteArray defaultAdminPassword();

private:
    std::map<int, OVK_UserInfo> m_users;
    std::recursive_mutex m_lock;
    // Key of the user the cursor returned last; none before the first call and at the end.
    std::optional<int> m_cursor;
    std::unique_ptr<CSqlStore> m_sql;
};
