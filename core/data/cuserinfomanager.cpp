/*
 * Keeps the local accounts in an SQL table and mirrors them in a map by ID. A change goes to the
 * table first and reaches the map only when the table took it, while lookups and the cursor read
 * the map alone. Passwords are plain in the map and enciphered in the table, so they are converted
 * on each way in and out. m_lock guards the map and the cursor and is not held while SQL runs.
 */
#include "cuserinfomanager.h"

#include "capphome.h"
#include "cfoldermovejournal.h"
#include "cipher.h"
#include "csqlstore.h"
#include "fixedtext.h"

#include <QDir>
#include <QSettings>
#include <cstring>

namespace {

const QString kSelectByName = QStringLiteral("SELECT * FROM Users WHERE name=?");
const QString kInsertUser =
    QStringLiteral("INSERT INTO Users (Name, Password, Type, Right)VALUES(?,?, ?, ?)");

// A null QString would be bound as SQL NULL, which the NOT NULL Name column refuses; an empty text
// is accepted.
QVariant userText(const QByteArray& local)
{
    const QString text = QString::fromLocal8Bit(local);
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

QByteArray encipherPassword(const QByteArray& plain)
{
    char cipher[256] = {};
    encryptPassword(plain.constData(), cipher, sizeof cipher);
    // Taken up to the first NUL, so the enciphered password is handled as text, and userFromRow
    // reads it back as such.
    return QByteArray(cipher);
}

// The whole column is deciphered, so passwords longer than 32 characters survive.
OVK_UserInfo userFromRow(const QVariantList& row)
{
    OVK_UserInfo user;
    // Columns in the order of CREATE TABLE: ID 0, Name 1, Password 2, Type 3, Right 4. Moving a
    // column there means changing these numbers.
    user.ID = row.value(0).toInt();
    fixedtext::write(user.Name, row.value(1).toString().toLocal8Bit());
    const QByteArray cipher = row.value(2).toString().toLatin1();
    decryptPassword(cipher.constData(), user.Password, sizeof user.Password);
    // The table has no column for this; rows read from it are local accounts.
    user.cloudAccount = 0;
    user.Type = row.value(3).toInt();
    user.Right = row.value(4).toInt();
    return user;
}

QString usersFile()
{
    const QString home = CAppHome::path();
    // Without a home there is no file name, and no folder is made relative to the working
    // directory.
    if (home.isEmpty())
        return {};
    const QString folder = QDir(home).absoluteFilePath(QStringLiteral("data/users"));
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + QString::fromLatin1(CUserInfoManager::kFileName);
}

// The administrator row is made only together with a new table.
void createTable(QSqlDatabase& db)
{
    // UNIQUE on Name is what makes a second user of the same name fail, and addUser and editUser
    // rely on it. SQLite does not enforce the VARCHAR length, so a longer enciphered password is
    // not cut.
    const CSqlResult created = CSqlStore::exec(
        db, QStringLiteral("CREATE TABLE Users (ID INTEGER PRIMARY KEY AUTOINCREMENT,Name "
                           "VARCHAR(64) NOT NULL UNIQUE,Password VARCHAR(64),Type INTEGER NOT "
                           "NULL,Right INTEGER NOT NULL)"));
    // The statement fails when the table is already there, and nothing is then inserted into it.
    if (!created.ok)
        return;
    const CSqlResult admins =
        CSqlStore::exec(db, QStringLiteral("SELECT * FROM Users WHERE Type=0"));
    if (!admins.ok || !admins.rows.isEmpty())
        return;
    CSqlStore::exec(db,
                    QStringLiteral("INSERT INTO Users (Name, Password, Type, Right)VALUES(?,?, "
                                   "0, 65535)"),
                    {userText(CUserInfoManager::kAdminName),
                     userText(encipherPassword(CUserInfoManager::defaultAdminPassword()))});
}

} // namespace

CUserInfoManager& CUserInfoManager::instance()
{
    // Loading inside the initialiser makes other threads wait until the map is filled. Nothing
    // reached from load may call instance(), since that would enter the unfinished initialiser
    // again; the settling step therefore works through this.
    static CUserInfoManager* store = [] {
        auto* made = new CUserInfoManager;
        made->load();
        return made;
    }();
    return *store;
}

CUserInfoManager::CUserInfoManager()
    : m_sql(std::make_unique<CSqlStore>(QStringLiteral("users"), usersFile, createTable))
{}

CUserInfoManager::~CUserInfoManager() = default;

QByteArray CUserInfoManager::defaultAdminPassword()
{
    const QSettings settings(CAppHome::globalSettingsFile(), QSettings::IniFormat);
    const QByteArray configured =
        settings.value(QLatin1String(kAdminPasswordKey)).toString().toLocal8Bit();
    // A setting that is present but empty counts as missing.
    return configured.isEmpty() ? QByteArray(kAdminPasswordDefault) : configured;
}

bool CUserInfoManager::load()
{
    const CSqlResult selected = m_sql->exec(QStringLiteral("SELECT * FROM Users"));
    if (!selected.ok)
        return false;
    std::map<int, OVK_UserInfo> loaded;
    for (const QVariantList& row : selected.rows) {
        const OVK_UserInfo user = userFromRow(row);
        loaded.emplace(user.ID, user);
    }
    {
        // The new map is built before the lock is taken, so readers wait only for the swap. The
        // lock is released again before the settling, which looks names up in the new map.
        std::lock_guard lock(m_lock);
        m_users.swap(loaded);
    }
    // An account change cut short is settled by the row it left.
    CFolderMoveJournal::settle(
        [this](const QByteArray& name) { return findUser(name.constData()).has_value(); });
    return true;
}

std::optional<OVK_UserInfo> CUserInfoManager::findUser(const char* name)
{
    if (!name)
        return std::nullopt;
    const QByteArray wanted(name);
    std::lock_guard lock(m_lock);
    for (const auto& [id, user] : m_users) {
        // The map is ordered by ID, so a name is found by walking it.
        if (fixedtext::bytes(user.Name) == wanted)
            return user;
    }
    return std::nullopt;
}

std::optional<OVK_UserInfo> CUserInfoManager::firstUser()
{
    std::lock_guard lock(m_lock);
    if (m_users.empty()) {
        m_cursor.reset();
        return std::nullopt;
    }
    // The cursor is a key and not an iterator, so it stays usable when its user is removed or the
    // map is replaced.
    m_cursor = m_users.begin()->first;
    return m_users.begin()->second;
}

std::optional<OVK_UserInfo> CUserInfoManager::nextUser()
{
    std::lock_guard lock(m_lock);
    // After the end was reached, only firstUser starts the walk again.
    if (!m_cursor)
        return std::nullopt;
    // Finds the next higher ID even if the cursor's own user is gone: with IDs 1, 3 and 7, the
    // cursor at 3 and user 3 removed, it still moves on to 7.
    auto it = m_users.upper_bound(*m_cursor);
    if (it == m_users.end()) {
        m_cursor.reset();
        return std::nullopt;
    }
    m_cursor = it->first;
    return it->second;
}

int CUserInfoManager::addUser(const OVK_UserInfo& user)
{
    const QByteArray name = fixedtext::bytes(user.Name);
    const QVariantList values{userText(name),
                              userText(encipherPassword(fixedtext::bytes(user.Password))),
                              user.Type, user.Right};
    // SQLite assigns the ID, so the row is read back by its name, which is unique, to learn it.
    const CSqlResult selected = m_sql->run([&](QSqlDatabase& db) {
        // The default result has no rows, so a refused insert, such as a name already taken, ends
        // in the answer 0.
        if (!CSqlStore::exec(db, kInsertUser, values).ok)
            return CSqlResult();
        return CSqlStore::exec(db, kSelectByName, {userText(name)});
    });
    if (!selected.ok || selected.rows.isEmpty())
        return 0;
    // Copied from the caller's record and not from the row, as the map holds the plain password.
    OVK_UserInfo stored = user;
    stored.ID = selected.rows.first().value(0).toInt();
    stored.cloudAccount = 0;
    std::lock_guard lock(m_lock);
    m_users[stored.ID] = stored;
    return stored.ID;
}

int CUserInfoManager::editUser(int id, const OVK_UserInfo& user)
{
    const QByteArray name = fixedtext::bytes(user.Name);
    // Type is not among the columns set, so an edit cannot turn a user into another type.
    const CSqlResult updated =
        m_sql->exec(QStringLiteral("UPDATE Users SET Name=?,Password=?, Right=? WHERE ID=?"),
                    {userText(name), userText(encipherPassword(fixedtext::bytes(user.Password))),
                     user.Right, id});
    if (!updated.ok)
        return updated.constraintFailed() ? -2 : -1;
    std::lock_guard lock(m_lock);
    auto it = m_users.find(id);
    if (it != m_users.end()) {
        // Only the fields the statement wrote are changed; Type and cloudAccount keep their
        // values.
        fixedtext::write(it->second.Name, name);
        fixedtext::write(it->second.Password, fixedtext::bytes(user.Password));
        it->second.Right = user.Right;
    }
    return 1;
}

bool CUserInfoManager::removeUser(const char* name)
{
    if (!name)
        return false;
    const QByteArray wanted(name);
    // A DELETE that matches no row succeeds too, so an unknown name also gives true.
    if (!m_sql->exec(QStringLiteral("DELETE From Users WHERE name=?"), {userText(wanted)}).ok)
        return false;
    std::lock_guard lock(m_lock);
    for (auto it = m_users.begin(); it != m_users.end(); ++it) {
        if (fixedtext::bytes(it->second.Name) == wanted) {
            m_users.erase(it);
            // The erased iterator must not be advanced, and a unique name leaves nothing more to
            // find.
            break;
        }
    }
    return true;
}
