// The address fields of the forms: what a masked address field takes by key and by paste, what it
// tells when it refuses one and when it stops a save; and a field that takes host names too.
#include "caddressfield.h"
#include "fancymessagebox.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kRule = QStringLiteral("\"IP\" takes an address of four numbers from 0 to 255");

QString leftTip(const QString& shown)
{
    return QStringLiteral(
               "\"IP\" shows %1, not what was typed: type an address of four numbers from 0 to 255")
        .arg(shown);
}

QStringList texts(const QSignalSpy& tips)
{
    QStringList told;
    for (const QList<QVariant>& tip : tips)
        told << tip.first().toString();
    return told;
}

class AddressField : public testing::Test
{
protected:
    void SetUp() override
    {
        m_field = new QLineEdit(&m_form);
        CAddressField::attach(m_field, QStringLiteral("IP"));
        m_form.show();
        m_field->setFocus();
    }

    // Empties the field and types from its start, key by key; the tips the keys showed.
    QStringList type(const QString& keys)
    {
        m_field->selectAll();
        QTest::keyClick(m_field, Qt::Key_Delete);
        m_field->home(false);
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClicks(m_field, keys);
        return texts(tips);
    }

    // The tips a save shows; none when the save goes ahead.
    QStringList save()
    {
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        const bool stopped = CAddressField::stopsSave(m_field);
        EXPECT_EQ(stopped, !tips.isEmpty());
        return texts(tips);
    }

    QWidget m_form;
    QLineEdit* m_field = nullptr;
};

TEST_F(AddressField, AKeyItRefusesIsToldAndWhatItLeftIsNotSaved)
{
    const struct
    {
        const char* keys;
        const char* shown;
        int refused;
        QStringList saved;
    } cases[] = {
        {"192.168.1.10", "192.168.1.10", 0, {}},
        {"300.1.1.1", "30.1.1.1", 1, {leftTip("30.1.1.1")}},
        {"256.1.1.1", "25.1.1.1", 1, {leftTip("25.1.1.1")}},
        {"10.1a.2.3", "10.1.2.3", 1, {leftTip("10.1.2.3")}},
        {"1.2.3.4.5", "1.2.3.45", 1, {leftTip("1.2.3.45")}},
        // Not whole: the mask's blanks are no address.
        {"10.1", "10.1..", 0, {kRule}},
        {"", "...", 0, {kRule}},
    };
    EXPECT_EQ(m_field->inputMask(), QStringLiteral("000.000.000.000"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(type(QLatin1String(c.keys)), QStringList(c.refused, kRule));
        EXPECT_EQ(m_field->text(), QLatin1String(c.shown));
        EXPECT_EQ(save(), c.saved);
    }
}

// What a refusal left stays refused while the operator only adds to it; changing it, or the page
// putting an address there, mends it.
TEST_F(AddressField, WhatARefusalLeftIsMendedByChangingIt)
{
    type(QStringLiteral("300.1.1.1"));
    EXPECT_EQ(save(), QStringList{leftTip("30.1.1.1")});
    m_field->home(false);
    m_field->cursorForward(true, 2);
    QTest::keyClicks(m_field, QStringLiteral("25"));
    EXPECT_EQ(m_field->text(), QStringLiteral("25.1.1.1"));
    EXPECT_EQ(save(), QStringList());

    type(QStringLiteral("300"));
    m_field->setText(QStringLiteral("10.0.0.1"));
    EXPECT_EQ(save(), QStringList());
}

// A paste is an address, which replaces the field's address, or it is refused whole and told:
// by the keys or from the edit's menu. Nothing pasted changes nothing.
TEST_F(AddressField, APasteIsTakenWholeOrRefusedWhole)
{
    const std::function<void(QLineEdit*, const QString&)> ways[] = {
        [](QLineEdit* field, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        },
        [](QLineEdit* field, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(4, 4),
                                    field->mapToGlobal(QPoint(4, 4)));
            QApplication::sendEvent(field, &event);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QStringLiteral("&Paste")))
                    action->trigger();
            }
            menu->close();
        },
    };
    const struct
    {
        const char* pasted;
        const char* shown;
        bool refused;
    } cases[] = {
        {"300.1.1.1", "172.16.5.20", true},
        {"10.1.x.1", "172.16.5.20", true},
        {"1.2.3.4.5", "172.16.5.20", true},
        {"1234.1.1.1", "172.16.5.20", true},
        {"10.1", "172.16.5.20", true},
        {" \n", "172.16.5.20", false},
        {" 192.168.010.001\n", "192.168.10.1", false},
    };
    for (size_t way = 0; way < std::size(ways); ++way) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "way " << way << " \"" << c.pasted << '"');
            m_field->setText(QStringLiteral("172.16.5.20"));
            m_field->setCursorPosition(8);
            QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
            ways[way](m_field, QLatin1String(c.pasted));
            EXPECT_EQ(m_field->text(), QLatin1String(c.shown));
            EXPECT_EQ(texts(tips), c.refused ? QStringList{kRule} : QStringList());
            // The page's own address goes back as it came; a pasted one is the operator's.
            EXPECT_EQ(save(), QStringList());
        }
    }
    // Into an address the operator typed, a refused paste leaves what was typed, not saved.
    type(QStringLiteral("10.0.0.1"));
    ways[0](m_field, QStringLiteral("10.0.0.300"));
    EXPECT_EQ(save(), QStringList{leftTip("10.0.0.1")});
    ways[0](m_field, QStringLiteral("10.0.0.3"));
    EXPECT_EQ(save(), QStringList());
}

const QString kHostRule = QStringLiteral(
    "\"IP/Domain\" takes an address of four numbers from 0 to 255 or a host name: parts of 1 to 63 "
    "Latin letters, digits and hyphens between dots, none starting or ending with a hyphen, the "
    "first two not both numbers, 253 characters at most");

// A field for a host name or an address: a name by the rule, and digits and dots alone a whole
// address. A text the page put there that breaks the rule stops the save too.
TEST(HostOrAddressField, TakesANameOrAWholeAddress)
{
    QLineEdit field;
    CAddressField::attachHostOrAddress(&field, QStringLiteral("IP/Domain"));
    EXPECT_TRUE(field.inputMask().isEmpty());
    const struct
    {
        const char* text;
        bool stops;
    } cases[] = {
        {"", false},         {"cam.example.net", false}, {"10.0.0.1", false},
        {"163.com", false},  {"123.example", false},     {" 10.0.0.1 ", true},
        {"300.1.1.1", true}, {"10.1.1", true},           {"1.2.3.4.5", true},
        {"10..0.1", true},   {"1.2.3.4x", true},         {"mail host", true},
        {"-a.b", true},      {"relay-.example", true},   {"300", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        field.setText(QLatin1String(c.text));
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        EXPECT_EQ(CAddressField::stopsSave(&field), c.stops);
        EXPECT_EQ(texts(tips), c.stops ? QStringList{kHostRule} : QStringList());
    }
}

// Each key and paste that breaks the rule is refused whole and told with the rule at once; what
// the refused keys left is not what was typed and stops the save.
TEST(HostOrAddressField, AKeyOrPasteThatBreaksTheRuleIsRefusedAndTold)
{
    QWidget form;
    auto* field = new QLineEdit(&form);
    CAddressField::attachHostOrAddress(field, QStringLiteral("IP/Domain"));
    form.show();
    field->setFocus();
    const struct
    {
        const char* typed;
        const char* shown;
        int refused;
    } cases[] = {
        {"mail host", "mailhost", 1},
        {"my cam!", "mycam", 2},
        {"1.2.3.4x", "1.2.3.4", 1},
        {"relay-7.example.org", "relay-7.example.org", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        field->clear();
        QSignalSpy tips(FancyMessageBox::instance(), &FancyMessageBox::tipShown);
        QTest::keyClicks(field, QLatin1String(c.typed));
        EXPECT_EQ(field->text(), QLatin1String(c.shown));
        EXPECT_EQ(texts(tips), QStringList(c.refused, kHostRule));
        tips.clear();
        EXPECT_EQ(CAddressField::stopsSave(field), c.refused > 0);
        if (c.refused > 0) {
            EXPECT_EQ(texts(tips),
                      QStringList{QStringLiteral("\"IP/Domain\" shows %1, not what was typed: type "
                                                 "a host name or an address of four numbers from "
                                                 "0 to 255")
                                      .arg(QLatin1String(c.shown))});
        }

        field->setText(QStringLiteral("10.1.2.3"));
        field->selectAll();
        QApplication::clipboard()->setText(QLatin1String(c.typed));
        tips.clear();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(field->text(),
                  c.refused > 0 ? QStringLiteral("10.1.2.3") : QLatin1String(c.typed));
        EXPECT_EQ(texts(tips), c.refused > 0 ? QStringList{kHostRule} : QStringList());
    }
}

} // namespace
