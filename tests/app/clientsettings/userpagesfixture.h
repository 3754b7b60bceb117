// The user management page over the real library: the gateway in a temporary home, the skin
// loaded and the administrator logged in, as the page finds them when the program opens it.
#pragma once

#include "cuserauthoritywidget.h"
#include "cuserinfowidget.h"
#include "cuserlistwidget.h"
#include "cusermanagewidget.h"
#include "gatewayfixture.h"
#include "skin.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <memory>

// The accounts of the library's store, in its order.
inline QStringList storedNames()
{
    QStringList names;
    OVK_UserInfo user;
    // Both calls fill the same record and return a positive value while there is one, so an empty
    // store gives an empty list.
    for (int more = OVK_Client_GetFirstUser(&user); more > 0; more = OVK_Client_GetNextUser(&user))
        names << QString::fromLocal8Bit(user.Name);
    return names;
}

// Walks the store until the first match; an unknown name gives a default-constructed record, not a
// failure.
inline OVK_UserInfo storedUser(const QString& name)
{
    OVK_UserInfo user;
    for (int more = OVK_Client_GetFirstUser(&user); more > 0; more = OVK_Client_GetNextUser(&user))
        if (QString::fromLocal8Bit(user.Name) == name)
            return user;
    return OVK_UserInfo();
}

// The page is built by the first list() call, which cards(), card() and add() go through. Cards
// are looked up afresh on each call, so a pointer kept from before an add or a removal may no
// longer match what is shown.
class UserPagesFixture : public GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Skin and login come before the page exists, because list() builds it only when a test
        // first asks.
        loadSkin();
        loginAdmin();
    }

    void TearDown() override
    {
        // The page is destroyed before the base takes the gateway down.
        m_page.reset();
        GatewayFixture::TearDown();
    }

    CUserListWidget* list()
    {
        if (!m_page) {
            m_page = std::make_unique<CUserManageWidget>();
            m_page->resize(1280, 600);
            m_page->show();
        }
        return m_page->userList();
    }

    // The cards still shown, in row order.
    QList<CUserInfoWidget*> cards()
    {
        QList<CUserInfoWidget*> shown;
        // findChildren also returns hidden cards and does not order them by position, so the
        // visible ones are filtered out and sorted by their left edge.
        const QList<CUserInfoWidget*> all = list()->findChildren<CUserInfoWidget*>();
        for (CUserInfoWidget* card : all)
            if (card->isVisible())
                shown << card;
        std::sort(shown.begin(), shown.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return shown;
    }

    QStringList cardNames()
    {
        QStringList names;
        for (CUserInfoWidget* card : cards())
            names << name(card)->text();
        return names;
    }

    // Compares the record the card holds, not the text in its name field, so a name typed but not
    // saved is not found.
    CUserInfoWidget* card(const QString& shownName)
    {
        for (CUserInfoWidget* c : cards())
            if (QString::fromLocal8Bit(c->userInfo().Name) == shownName)
                return c;
        return nullptr;
    }

    void add()
    {
        QTest::mouseClick(list()->addButton(), Qt::LeftButton);
        // Lets queued work run, so that the next cards() call sees its effect.
        QCoreApplication::processEvents();
    }

    // Fields are told apart only by their order among the card's children: 0 name, 1 password, 2
    // confirmation. Reordering them in the card breaks the three helpers below; a missing one
    // gives null.
    static QLineEdit* edit(CUserInfoWidget* c, int n)
    {
        return c->findChildren<QLineEdit*>().value(n);
    }
    static QLineEdit* name(CUserInfoWidget* c) { return edit(c, 0); }
    static QLineEdit* password(CUserInfoWidget* c) { return edit(c, 1); }
    static QLineEdit* confirm(CUserInfoWidget* c) { return edit(c, 2); }

    static QToolButton* named(CUserInfoWidget* c, const char* objectName)
    {
        return c->findChild<QToolButton*>(objectName, Qt::FindDirectChildrenOnly);
    }

    // The search goes through all descendants, so the parent check drops buttons of nested widgets
    // with the same text.
    static QToolButton* textButton(QWidget* w, const QString& text)
    {
        for (QToolButton* b : w->findChildren<QToolButton*>())
            if (b->text() == text && b->parentWidget() == w)
                return b;
        return nullptr;
    }

    // A hidden label is returned too, so its visibility is for the caller to test.
    static QLabel* matchMark(CUserInfoWidget* c)
    {
        for (QLabel* label : c->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("√"))
                return label;
        return nullptr;
    }

    // isHidden reads the field's own state, whereas isVisible would also depend on its parents
    // being shown.
    static bool inEditMode(CUserInfoWidget* c) { return !confirm(c)->isHidden(); }

    // Edit, type name and password into both fields, OK.
    void save(CUserInfoWidget* c, const QString& newName, const QString& newPassword)
    {
        // The click comes first to put the card into edit mode before the fields are filled.
        QTest::mouseClick(named(c, "EditDeviceButton"), Qt::LeftButton);
        name(c)->setText(newName);
        password(c)->setText(newPassword);
        confirm(c)->setText(newPassword);
        QTest::mouseClick(textButton(c, "OK"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<CUserManageWidget> m_page;
};
