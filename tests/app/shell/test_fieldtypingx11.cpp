// Keys the operator types on the X server, with a window manager and without one: a field that
// takes a host name refuses each key that breaks the host-name rule and tells the rule at once,
// and a number field that brings a number into its range turns 300 into 255 at the keystroke
// that makes it 300, and says so then.
#include "caddressfield.h"
#include "cnumberrange.h"
#include "fancymessagebox.h"
#include "windowmanagerprocess.h"
#include "xdisplay.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QTest>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <memory>

namespace {

// A character's key pressed and let go on the server, as the operator's keyboard would; the key
// symbols of unshifted printable ASCII characters are their codes.
void typeCharacter(char c)
{
    const KeyCode code = XKeysymToKeycode(x(), KeySym(c));
    XTestFakeKeyEvent(x(), code, True, CurrentTime);
    XTestFakeKeyEvent(x(), code, False, CurrentTime);
    XFlush(x());
}

void clickInto(QWidget* widget)
{
    const QPoint at = widget->mapToGlobal(widget->rect().center());
    XTestFakeMotionEvent(x(), -1, at.x(), at.y(), CurrentTime);
    XTestFakeButtonEvent(x(), 1, True, CurrentTime);
    XTestFakeButtonEvent(x(), 1, False, CurrentTime);
    XFlush(x());
}

QStringList texts(const QSignalSpy& tips)
{
    QStringList told;
    for (const QList<QVariant>& tip : tips)
        told << tip.first().toString();
    return told;
}

class FieldTypingX11 : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        if (!testDisplay().display())
            GTEST_SKIP() << "no X server";
        if (GetParam()) {
            if (WindowManagerProcess::program().isEmpty())
                GTEST_SKIP() << "openbox is not installed";
            ASSERT_TRUE(m_manager.start());
        }
        m_form = std::make_unique<QWidget>();
        auto* rows = new QFormLayout(m_form.get());
        m_server = new QLineEdit(m_form.get());
        rows->addRow(QStringLiteral("SMTP Server"), m_server);
        CAddressField::attachHostOrAddress(m_server, QStringLiteral("SMTP Server"));
        m_address = new QLineEdit(m_form.get());
        m_address->setMaxLength(4);
        m_address->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]+"))));
        rows->addRow(QStringLiteral("Address"), m_address);
        CNumberRange::attach(m_address, QStringLiteral("Address"), 0, 255)->correctTo(1, 255);
        m_form->setGeometry(100, 100, 400, 120);
        m_form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get(), 20000));
        if (GetParam())
            ASSERT_TRUE(framedAndPlaced(m_form.get()));
    }

    // Clicks into the field unless it has the keys, and types the text key by key, each key
    // taken before the next. A second click would make a double click, which selects the text;
    // a key pressed before the server gives the window its focus would go elsewhere.
    void type(QLineEdit* field, const char* text)
    {
        if (!field->hasFocus())
            clickInto(field);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return field->hasFocus() && field->window()->isActiveWindow(); }, 5000));
        for (const char* c = text; *c; ++c) {
            const QString before = field->text();
            QSignalSpy told(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
            typeCharacter(*c);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return field->text() != before || !told.isEmpty(); }, 5000))
                << "key " << *c;
        }
    }

    WindowManagerProcess m_manager;
    std::unique_ptr<QWidget> m_form;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_address = nullptr;
};

TEST_P(FieldTypingX11, AHostNameFieldRefusesAKeyThatBreaksItsRuleAndTellsIt)
{
    const struct
    {
        const char* typed;
        const char* shown;
        int refused;
    } cases[] = {
        {"mail host", "mailhost", 1},
        {"1.2.3.4x", "1.2.3.4", 1},
        {"relay-7.example.org", "relay-7.example.org", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        m_server->clear();
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        ASSERT_NO_FATAL_FAILURE(type(m_server, c.typed));
        EXPECT_EQ(m_server->text(), QLatin1String(c.shown));
        const QStringList told = texts(tips);
        ASSERT_EQ(told.size(), c.refused);
        for (const QString& tip : told)
            EXPECT_TRUE(tip.startsWith(QStringLiteral("\"SMTP Server\" takes an address of four "
                                                      "numbers from 0 to 255 or a host name: "
                                                      "parts of 1 to 63 Latin letters")))
                << tip.toStdString();
        tips.clear();
        EXPECT_EQ(CAddressField::stopsSave(m_server), c.refused > 0);
    }
}

TEST_P(FieldTypingX11, ANumberPastItsTopBecomesTheTopAtTheKeystroke)
{
    m_address->clear();
    QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
    ASSERT_NO_FATAL_FAILURE(type(m_address, "30"));
    EXPECT_EQ(m_address->text(), QStringLiteral("30"));
    EXPECT_TRUE(tips.isEmpty());
    ASSERT_NO_FATAL_FAILURE(type(m_address, "0"));
    EXPECT_EQ(m_address->text(), QStringLiteral("255"));
    EXPECT_EQ(texts(tips), QStringList{QStringLiteral(
                               "\"Address\" takes a number from 0 to 255: 300 became 255")});
    EXPECT_TRUE(m_address->hasFocus());
    EXPECT_FALSE(CNumberRange::stopsSave(m_address));
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutAWindowManager, FieldTypingX11, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Openbox") : std::string("BareX");
                         });

} // namespace
