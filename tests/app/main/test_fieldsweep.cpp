// Every number field, every text field with a limit and every address field behaves one way,
// wherever it is: on each page the program's page table builds (the main window's pages, the
// configuration window's pages and its tool tabs), on the dialogs those pages hold, and on the
// dialogs the pages make only when the operator asks for one. Fields are found by what they are (a
// spin box, a line edit with an integer validator or a told range, a line edit with a length or
// byte limit, a line edit masked for an address or with an address rule), not from a list: a field
// added later is swept too.
//
// A number field refuses a key or paste that leaves its range with a tip naming it and its range,
// or brings the number into its range at the keystroke with such a tip, never cuts a paste, can
// be emptied while typing, and stops a save while it holds no number or what the refusal left,
// telling that it shows what was not typed; a number in its range saves. A
// text field refuses a paste or key that does not fit whole, never cut, with a tip naming it and
// its limit. An address field refuses a group above 255, typed or pasted, with a tip naming it and
// its rule, and stops a save while it holds what the refusal left or no whole address. A field
// that takes a host name, found by its rule or by a name that says so (a server, a domain, a
// host), refuses a key or paste that breaks the host-name rule with a tip naming it, takes a name
// and an address, and stops a save while its digits and dots are no address. No tip about a
// field covers it, nor, where its window shows, another control.
#include "caddgroupdlg.h"
#include "caddressfield.h"
#include "caddviewprojectdlg.h"
#include "cconfigpageregistry.h"
#include "cdeviceconfigpanel.h"
#include "cdeviceconfigwidget.h"
#include "cdeviceeditdlg.h"
#include "cfuncwidgetmanager.h"
#include "cinputvalidators.h"
#include "citemdevicenamedelegate.h"
#include "clogindlg.h"
#include "cmodifyipwidget.h"
#include "cnumberrange.h"
#include "configfunction.h"
#include "configurationwalk.h"
#include "ctextfieldlimit.h"
#include "ctourprojectconfig.h"
#include "cusermanagermodifypassword.h"
#include "fancymessagebox.h"
#include "modelfixture.h"
#include "morrow.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QIntValidator>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <vector>

namespace {

// Set before main() makes the QApplication.
const bool onWideScreen = [] {
    setenv("QT_QPA_PLATFORM", "offscreen:configfile=" WIDE_SCREEN, 1);
    return true;
}();

// A line edit's length when none is set.
constexpr int kUnlimited = 32767;

enum class Kind
{
    Number,
    Text,
    Address,
    HostName,
};

// A field whose name says it takes a host name, whatever rule it has.
bool namesAHost(const QLineEdit* edit)
{
    QString name = edit->accessibleName();
    if (const CTextFieldLimit* limit = CTextFieldLimit::of(edit))
        name += QLatin1Char(' ') + limit->name();
    static const QRegularExpression words(QStringLiteral("\\b(server|domain|host)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return words.match(name).hasMatch();
}

QString describe(const QWidget* field)
{
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(field->metaObject()->className()), field->objectName());
}

// What a widget is as a field: the line edits of spin boxes and combo boxes belong to those, a
// masked address field tells its form by its mask, and a text field may take an address.
QList<Kind> kindsOf(QWidget* widget)
{
    if (qobject_cast<QSpinBox*>(widget))
        return {Kind::Number};
    auto* edit = qobject_cast<QLineEdit*>(widget);
    if (!edit || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) ||
        qobject_cast<QComboBox*>(edit->parentWidget()))
        return {};
    if (edit->inputMask() == QLatin1String(CIPv4Field::kMask))
        return {Kind::Address};
    if (!edit->inputMask().isEmpty())
        return {};
    if (CNumberRange::of(edit) || qobject_cast<const QIntValidator*>(edit->validator()))
        return {Kind::Number};
    QList<Kind> kinds;
    if (CTextFieldLimit::of(edit) || edit->maxLength() < kUnlimited ||
        qobject_cast<const CTextLimitValidator*>(edit->validator()))
        kinds << Kind::Text;
    if (const CAddressField* address = CAddressField::of(edit))
        kinds << (address->takesHostNames() ? Kind::HostName : Kind::Address);
    else if (namesAHost(edit))
        kinds << Kind::HostName;
    return kinds;
}

// The field's own line edit: a spin box's is inside it.
QLineEdit* lineOf(QWidget* field)
{
    if (auto* edit = qobject_cast<QLineEdit*>(field))
        return edit;
    return field->findChild<QLineEdit*>();
}

// Whether a tip names the field and gives the numbers of its range or limit.
bool tells(const QString& tip, const QString& name, const std::vector<int>& numbers)
{
    if (!tip.contains(QLatin1Char('"') + name + QLatin1Char('"')))
        return false;
    for (int number : numbers)
        if (!tip.contains(QString::number(number)))
            return false;
    return true;
}

class TipSpy
{
public:
    TipSpy() : m_spy(FancyMessageBox::instance(), &FancyMessageBox::tipShown)
    {
        FancyMessageBox* box = FancyMessageBox::instance();
        QObject::connect(box, &FancyMessageBox::tipShown, &m_context,
                         [this, box] { m_places << box->geometry(); });
    }

    void clear() { m_spy.clear(); }
    bool any() const { return !m_spy.isEmpty(); }
    QString last() const { return m_spy.isEmpty() ? QString() : m_spy.last().at(0).toString(); }
    // Whether a tip shown since the spy began stood over the field.
    bool covered(const QWidget* field) const
    {
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        return std::any_of(m_places.cbegin(), m_places.cend(),
                           [&at](const QRect& place) { return place.intersects(at); });
    }

    // Where the tips about a field stood wrong: over it, or, where its window shows, over
    // another control the operator clicks or types into.
    QStringList placeFaults(const QWidget* field) const
    {
        QStringList faults;
        if (covered(field))
            faults << QStringLiteral("is covered by its tip");
        if (!field->isVisible())
            return faults;
        const QWidget* window = field->window();
        for (const QWidget* other : window->findChildren<QWidget*>()) {
            if (other->window() == window && other->isVisible() &&
                other->focusPolicy() != Qt::NoFocus && other != field &&
                !field->isAncestorOf(other) && !other->isAncestorOf(field) && covered(other))
                faults << QStringLiteral("has a tip over %1").arg(describe(other));
        }
        return faults;
    }

private:
    QSignalSpy m_spy;
    QObject m_context;
    QList<QRect> m_places;
};

// Shows a field as the operator finds it: its window shown, the tab or stacked page that holds
// it current. A field its page hides on purpose stays hidden.
void bringIntoView(QWidget* field)
{
    for (QWidget* widget = field; !widget->isWindow(); widget = widget->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(widget);
        else
            stack->setCurrentWidget(widget);
    }
    field->window()->show();
}

void emptyByKeys(QWidget* field)
{
    lineOf(field)->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
}

// The checks of one number field; its faults.
QStringList checkNumber(QWidget* field)
{
    QStringList faults;
    CNumberRange* range = CNumberRange::of(field);
    if (!range)
        return {QStringLiteral("refuses keys without telling its range")};
    if (range->name().isEmpty())
        faults << QStringLiteral("tells its range without a name");
    const std::vector<int> numbers = {range->bottom(), range->top()};
    QLineEdit* line = lineOf(field);
    TipSpy tips;

    // A number typed first: the field may start empty, the page's record not loaded.
    emptyByKeys(field);
    QTest::keyClicks(field, QString::number(range->bottom()));
    emptyByKeys(field);
    if (!line->text().isEmpty())
        faults << QStringLiteral("cannot be emptied while typing: shows \"%1\"").arg(line->text());
    tips.clear();
    if (!CNumberRange::stopsSave(field))
        faults << QStringLiteral("lets an empty field be saved");
    else if (!tells(tips.last(), range->name(), numbers))
        faults << QStringLiteral("refuses an empty field with \"%1\"").arg(tips.last());

    // The digits of its top and more: some key must be refused.
    emptyByKeys(field);
    tips.clear();
    QTest::keyClicks(field, QString::number(range->top()) + QStringLiteral("999999999999"));
    const QString refusal = tips.last();
    if (!tips.any())
        faults
            << QStringLiteral("refuses a key without a word, left with \"%1\"").arg(line->text());
    else if (!tells(refusal, range->name(), numbers))
        faults << QStringLiteral("refuses a key with \"%1\"").arg(refusal);
    const QString shown = line->text();
    tips.clear();
    if (range->corrects()) {
        // A field that brings a typed number into its range shows its top, told, and saves it.
        if (shown != QString::number(range->top()))
            faults
                << QStringLiteral("brings digits past %1 to \"%2\"").arg(range->top()).arg(shown);
        if (CNumberRange::stopsSave(field))
            faults << QStringLiteral("refuses to save %1, told as corrected").arg(shown);
    } else {
        // A number in the range that the refusal left is not what was typed, and its range would
        // not say why it is refused.
        bool number = false;
        const qlonglong value = shown.toLongLong(&number);
        const bool inRange = number && value >= range->bottom() && value <= range->top();
        if (!CNumberRange::stopsSave(field))
            faults << QStringLiteral("saves \"%1\", left by a refused key").arg(shown);
        else if (inRange ? !tells(tips.last(), range->name(), {}) || !tips.last().contains(shown) ||
                               tips.last() == refusal
                         : !tells(tips.last(), range->name(), numbers))
            faults << QStringLiteral("stops a save of %1 with \"%2\"").arg(shown, tips.last());
    }

    // More digits than it shows, and a letter: refused whole, not cut to fit.
    emptyByKeys(field);
    tips.clear();
    const QString paste = QString::number(range->top()) + QStringLiteral("0000x");
    line->insert(paste);
    if (!line->text().isEmpty())
        faults << QStringLiteral("takes a paste of \"%1\" as \"%2\"").arg(paste, line->text());
    if (!tips.any())
        faults << QStringLiteral("refuses a paste without a word");

    emptyByKeys(field);
    QTest::keyClicks(field, QString::number(range->bottom()));
    if (CNumberRange::stopsSave(field))
        faults << QStringLiteral("refuses to save %1, in its range").arg(range->bottom());
    return faults << tips.placeFaults(field);
}

// The checks of one text field with a limit; its faults.
QStringList checkText(QLineEdit* edit)
{
    CTextFieldLimit* limit = CTextFieldLimit::of(edit);
    if (!limit)
        return {QStringLiteral("refuses text past its limit without a word")};
    QStringList faults;
    if (limit->name().isEmpty())
        faults << QStringLiteral("tells its limit without a name");
    if (edit->maxLength() != kUnlimited)
        faults << QStringLiteral("cuts a paste at %1 characters").arg(edit->maxLength());
    std::vector<int> numbers;
    for (int number : {limit->characters(), limit->bytes()})
        if (number > 0)
            numbers.push_back(number);
    if (numbers.empty())
        return faults << QStringLiteral("tells no limit");
    const int most = limit->characters() > 0 ? limit->characters() : limit->bytes();
    TipSpy tips;

    edit->clear();
    tips.clear();
    edit->insert(QString(most + 1, QLatin1Char('a')));
    if (!edit->text().isEmpty())
        faults << QStringLiteral("takes a too long paste as \"%1\"").arg(edit->text());
    if (!tips.any())
        faults << QStringLiteral("refuses a too long paste without a word");
    else if (!tells(tips.last(), limit->name(), numbers))
        faults << QStringLiteral("refuses a paste with \"%1\"").arg(tips.last());

    // Dots keep each part short enough for a field that takes a host name: a text its rule
    // refused would take further keys unchecked.
    QString full(most, QLatin1Char('a'));
    for (int dot = 31; dot < most - 1; dot += 32)
        full[dot] = QLatin1Char('.');
    edit->setText(full);
    edit->end(false);
    tips.clear();
    QTest::keyClick(edit, Qt::Key_A);
    if (edit->text().size() != most)
        faults << QStringLiteral("takes %1 characters").arg(edit->text().size());
    if (!tips.any())
        faults << QStringLiteral("refuses a key past its limit without a word");
    else if (!tells(tips.last(), limit->name(), numbers))
        faults << QStringLiteral("refuses a key with \"%1\"").arg(tips.last());
    emptyByKeys(edit);
    if (!edit->text().isEmpty())
        faults << QStringLiteral("cannot be emptied while typing");
    return faults << tips.placeFaults(edit);
}

// Empties an address field and types from its start, as the operator does.
void typeAddress(QLineEdit* edit, const QString& keys)
{
    emptyByKeys(edit);
    edit->home(false);
    QTest::keyClicks(edit, keys);
}

// The checks of one address field; its faults.
QStringList checkAddress(QLineEdit* edit)
{
    CAddressField* address = CAddressField::of(edit);
    if (!address)
        return {QStringLiteral("refuses a group above 255 without a word")};
    QStringList faults;
    if (address->name().isEmpty())
        faults << QStringLiteral("tells its rule without a name");
    const std::vector<int> rule = {0, 255};
    TipSpy tips;

    tips.clear();
    typeAddress(edit, QStringLiteral("300.1.1.1"));
    if (!tips.any())
        faults << QStringLiteral("takes 300 without a word, left with \"%1\"").arg(edit->text());
    else if (!tells(tips.last(), address->name(), rule))
        faults << QStringLiteral("refuses a key with \"%1\"").arg(tips.last());
    const QString shown = edit->text();
    tips.clear();
    if (!CAddressField::stopsSave(edit))
        faults << QStringLiteral("saves \"%1\", left by a refused key").arg(shown);
    else if (!tells(tips.last(), address->name(), rule) || !tips.last().contains(shown))
        faults << QStringLiteral("stops a save of %1 with \"%2\"").arg(shown, tips.last());

    edit->setText(QStringLiteral("10.0.0.1"));
    QGuiApplication::clipboard()->setText(QStringLiteral("300.1.1.1"));
    tips.clear();
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    if (edit->text() != QLatin1String("10.0.0.1"))
        faults << QStringLiteral("takes a paste of 300.1.1.1 as \"%1\"").arg(edit->text());
    if (!tips.any())
        faults << QStringLiteral("refuses a paste without a word");
    else if (!tells(tips.last(), address->name(), rule))
        faults << QStringLiteral("refuses a paste with \"%1\"").arg(tips.last());

    typeAddress(edit, QStringLiteral("10.1"));
    tips.clear();
    if (!CAddressField::stopsSave(edit))
        faults << QStringLiteral("saves \"%1\", no whole address").arg(edit->text());
    typeAddress(edit, QStringLiteral("192.168.1.10"));
    if (CAddressField::stopsSave(edit))
        faults << QStringLiteral("refuses to save 192.168.1.10");
    return faults << tips.placeFaults(edit);
}

// The checks of one field that takes a host name; its faults.
QStringList checkHostName(QLineEdit* edit)
{
    CAddressField* address = CAddressField::of(edit);
    if (!address || !address->takesHostNames())
        return {QStringLiteral("takes a host name without the host-name rule")};
    QStringList faults;
    if (address->name().isEmpty())
        faults << QStringLiteral("tells its rule without a name");
    TipSpy tips;
    // The rule's tip gives the lengths of a name and of its parts; a length limit of the field
    // tells its own numbers.
    const auto told = [&](const QString& how, const QString& text) {
        const QString tip = tips.last();
        if (!tips.any())
            faults << QStringLiteral("takes %1 \"%2\" without a word, left with \"%3\"")
                          .arg(how, text, edit->text());
        else if (!tells(tip, address->name(), {}) ||
                 (!tells(tip, address->name(), {63, 253}) && !CTextFieldLimit::of(edit)))
            faults << QStringLiteral("refuses %1 \"%2\" with \"%3\"").arg(how, text, tip);
    };
    const QString kept = QStringLiteral("10.1.2.3");
    for (const QString& text :
         {QStringLiteral("mail host"), QStringLiteral("my cam!"), QStringLiteral("-a.b"),
          QString(64, QLatin1Char('a')), QStringLiteral("1.2.3.4x")}) {
        emptyByKeys(edit);
        tips.clear();
        QTest::keyClicks(edit, text);
        if (edit->text() == text)
            faults << QStringLiteral("takes \"%1\" typed").arg(text);
        told(QStringLiteral("typed"), text);

        edit->setText(kept);
        edit->selectAll();
        QGuiApplication::clipboard()->setText(text);
        tips.clear();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        if (edit->text() != kept)
            faults << QStringLiteral("takes a paste of \"%1\" as \"%2\"").arg(text, edit->text());
        told(QStringLiteral("a paste of"), text);
    }
    for (const char* text : {"relay-7.example.org", "10.1.2.3"}) {
        emptyByKeys(edit);
        tips.clear();
        QTest::keyClicks(edit, QLatin1String(text));
        if (edit->text() != QLatin1String(text) || tips.any())
            faults << QStringLiteral("shows \"%1\" typed as \"%2\", told \"%3\"")
                          .arg(QLatin1String(text), edit->text(), tips.last());
        else if (CAddressField::stopsSave(edit))
            faults << QStringLiteral("refuses to save \"%1\"").arg(QLatin1String(text));
    }
    for (const char* text : {"300.1.1.1", "10.1.1"}) {
        edit->setText(QLatin1String(text));
        tips.clear();
        if (!CAddressField::stopsSave(edit))
            faults << QStringLiteral("saves \"%1\"").arg(QLatin1String(text));
        else if (!tells(tips.last(), address->name(), {0, 255}))
            faults << QStringLiteral("refuses \"%1\" with \"%2\"")
                          .arg(QLatin1String(text), tips.last());
    }
    return faults << tips.placeFaults(edit);
}

QString limitOf(QWidget* field, Kind kind)
{
    if (kind == Kind::Number) {
        const CNumberRange* range = CNumberRange::of(field);
        return range ? QStringLiteral("\"%1\" number %2 to %3")
                           .arg(range->name())
                           .arg(range->bottom())
                           .arg(range->top())
                     : QStringLiteral("number, no told range");
    }
    if (kind == Kind::Address || kind == Kind::HostName) {
        const CAddressField* address = CAddressField::of(field);
        if (!address)
            return QStringLiteral("address, no told rule");
        return QStringLiteral("\"%1\" %2")
            .arg(address->name(), address->takesHostNames() ? QStringLiteral("host or address")
                                                            : QStringLiteral("address"));
    }
    const CTextFieldLimit* limit = CTextFieldLimit::of(qobject_cast<QLineEdit*>(field));
    return limit ? QStringLiteral("\"%1\" text, %2 characters, %3 bytes")
                       .arg(limit->name())
                       .arg(limit->characters())
                       .arg(limit->bytes())
                 : QStringLiteral("text, no told limit");
}

class FieldSweep : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
    }

    void TearDown() override
    {
        m_owned.clear();
        CFuncWidgetManager::destroyInstance();
        ModelFixture::TearDown();
    }

    // Sweeps every field of a widget and the widgets it holds, hidden ones and dialogs among them.
    void sweep(QWidget* root, const QString& where)
    {
        ASSERT_NE(root, nullptr) << qPrintable(where);
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : widgets) {
            const QList<Kind> kinds = kindsOf(widget);
            if (kinds.isEmpty())
                continue;
            // A field out of reach (a hidden tab, a disabled page, a form the record has not
            // filled) is reached as the operator will reach it.
            bringIntoView(widget);
            for (QWidget* w = widget; w; w = w->parentWidget())
                w->setEnabled(true);
            auto* edit = qobject_cast<QLineEdit*>(widget);
            if (edit)
                edit->setReadOnly(false);
            for (const Kind kind : kinds) {
                QStringList faults;
                switch (kind) {
                case Kind::Number:
                    faults = checkNumber(widget);
                    ++m_numbers;
                    break;
                case Kind::Text:
                    faults = checkText(edit);
                    ++m_texts;
                    break;
                case Kind::Address:
                    faults = checkAddress(edit);
                    ++m_addresses;
                    break;
                case Kind::HostName:
                    faults = checkHostName(edit);
                    ++m_hostNames;
                    break;
                }
                std::cout << qPrintable(where) << " | " << qPrintable(describe(widget)) << " | "
                          << qPrintable(limitOf(widget, kind)) << '\n';
                for (const QString& fault : faults)
                    ADD_FAILURE() << qPrintable(where + QStringLiteral(", ") + describe(widget) +
                                                QStringLiteral(": ") + fault);
            }
        }
    }

    // Keeps a widget the test made for as long as the test runs.
    QWidget* own(QWidget* widget)
    {
        m_owned.emplace_back(widget);
        return widget;
    }

    int m_numbers = 0;
    int m_texts = 0;
    int m_addresses = 0;
    int m_hostNames = 0;
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

TEST_F(FieldSweep, EveryPageOfThePageTable)
{
    CFuncWidgetManager* pages = CFuncWidgetManager::instance();
    int built = 0;
    for (int id = 0; id < 64; ++id) {
        if (!pages->hasPage(id))
            continue;
        ++built;
        sweep(pages->getFuncWidget(id), QStringLiteral("page %1").arg(id));
    }
    EXPECT_GT(built, 0);
    EXPECT_GT(m_numbers, 0);
    EXPECT_GT(m_texts, 0);
    EXPECT_GT(m_hostNames, 0);
}

TEST_F(FieldSweep, EveryConfigurationPageAndToolTab)
{
    ConfigurationWalk walked;
    ASSERT_TRUE(walkConfiguration(
        [this](QWidget* page, const QString& where) { sweep(page, where); }, m_owned, &walked));
    EXPECT_GT(walked.functions, 0);
    EXPECT_GT(walked.toolTabs, 0);
    EXPECT_GT(m_numbers, 0);
    EXPECT_GT(m_texts, 0);
    EXPECT_GT(m_addresses, 0);
    EXPECT_GT(m_hostNames, 0);
}

// The dialogs a page makes only when the operator asks for one or holds for it: the login, a new
// group, device or view, a tour project, a device's address form, a device account's password
// and the in-place rename of a device.
TEST_F(FieldSweep, EveryDialogAPageMakesOnDemand)
{
    const std::vector<std::pair<const char*, std::function<QWidget*()>>> dialogs = {
        {"login", [] { return new CLoginDlg; }},
        {"add group", [] { return new CAddGroupDlg; }},
        {"add device", [] { return new CDeviceEditDlg; }},
        {"add view", [] { return new CAddViewProjectDlg; }},
        {"tour project", [] { return new CTourProjectConfig; }},
        {"device address", [] { return new CModifyIPWidget; }},
        {"account password", [] { return new CUserManagerModifyPassword; }},
    };
    for (const auto& [name, make] : dialogs) {
        QWidget* dialog = own(make());
        dialog->show();
        sweep(dialog, QStringLiteral("dialog %1").arg(QLatin1String(name)));
    }

    QWidget* table = own(new QWidget);
    QStandardItemModel model(1, 1);
    CItemDeviceNameDelegate names;
    sweep(names.createEditor(table, QStyleOptionViewItem(), model.index(0, 0)),
          QStringLiteral("device rename"));
    EXPECT_GT(m_numbers, 0);
    EXPECT_GT(m_texts, 0);
    EXPECT_GT(m_addresses, 0);
}

} // namespace
