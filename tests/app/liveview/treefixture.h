// The device tree panel over the real item models and library: emulated devices in a group,
// a record of every signal a panel emits in order, and a probe that reads and answers the
// context menus the panel opens.
#pragma once

#include "cdevicetree.h"
#include "cdevicetreeview.h"
#include "cdevicetreewidget.h"
#include "cfuncwidgetmanager.h"
#include "modelfixture.h"
#include "mouse.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMetaMethod>
#include <QScopedValueRollback>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using CM = CModelManager;

// Every signal of an object as "name(arguments)", in the order they were emitted: those its own
// class declares, or those from the base class `from` on.
class SignalLog : public QObject
{
public:
    explicit SignalLog(const QObject* sender, const QMetaObject* from = nullptr)
    {
        const QMetaObject* meta = sender->metaObject();
        for (int i = (from ? from : meta)->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal)
                continue;
            // Each signal calls its own method number past QObject's, which qt_metacall knows.
            QMetaObject::connect(sender, i, this,
                                 QObject::staticMetaObject.methodCount() + int(m_signals.size()),
                                 Qt::DirectConnection);
            m_signals.append(method);
        }
    }

    int qt_metacall(QMetaObject::Call call, int id, void** args) override
    {
        id = QObject::qt_metacall(call, id, args);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod || id >= m_signals.size())
            return id;
        const QMetaMethod& signal = m_signals.at(id);
        QStringList arguments;
        for (int i = 0; i < signal.parameterCount(); ++i)
            arguments << QVariant(signal.parameterMetaType(i), args[i + 1]).toString();
        m_log << QStringLiteral("%1(%2)").arg(QString::fromLatin1(signal.name()),
                                              arguments.join(QLatin1Char(',')));
        return -1;
    }

    // The entries since the last call.
    QStringList take() { return std::exchange(m_log, {}); }
    // Those of one signal since the last call.
    QStringList take(const QString& name)
    {
        QStringList matching;
        for (const QString& entry : take())
            if (entry.startsWith(name + QLatin1Char('(')))
                matching << entry;
        return matching;
    }

private:
    QList<QMetaMethod> m_signals;
    QStringList m_log;
};

struct MenuEntry
{
    QString text;
    int operation;
    bool checkable;
    bool checked;

    bool operator==(const MenuEntry&) const = default;
};

inline void PrintTo(const MenuEntry& e, std::ostream* out)
{
    *out << '"' << e.text.toStdString() << "\":" << e.operation << (e.checkable ? " checkable" : "")
         << (e.checked ? " checked" : "");
}

// Shorthands for the table rows.
inline MenuEntry entry(const char* text, int operation)
{
    return {QString::fromLatin1(text), operation, false, false};
}
inline MenuEntry checkable(const char* text, int operation, bool checked = false)
{
    return {QString::fromLatin1(text), operation, true, checked};
}

// Watches for the context menu that a click opens inside its own event loop: records its
// entries, then picks the chosen entry with the keyboard or closes the menu.
class MenuProbe : public QObject
{
public:
    MenuProbe()
    {
        m_timer.setInterval(2);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    // The entry, by its text, that the next menu answers with.
    void choose(const QString& text) { m_choice = text; }
    // For a test that answers the menus itself, as the operator does.
    void stop() { m_timer.stop(); }
    // Work done while the next menu is open, before it is answered.
    void whileOpen(std::function<void()> work) { m_work = std::move(work); }
    // Entries of the last menu seen since the last call; empty when none opened.
    std::optional<QList<MenuEntry>> take() { return std::exchange(m_last, std::nullopt); }

private:
    void poll()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (m_busy || !menu || !menu->isVisible())
            return;
        if (m_work) {
            // The work may wait for events, and with them for this timer.
            const QScopedValueRollback busy(m_busy, true);
            std::exchange(m_work, nullptr)();
        }
        QList<MenuEntry> entries;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            entries.append({action->text(), action->data().toInt(), action->isCheckable(),
                            action->isChecked()});
            if (!m_choice.isEmpty() && action->text() == m_choice)
                chosen = action;
        }
        m_last = entries;
        m_choice.clear();
        if (chosen) {
            menu->setActiveAction(chosen);
            QTest::keyClick(menu, Qt::Key_Return);
        } else {
            menu->close();
        }
    }

    QTimer m_timer;
    QString m_choice;
    std::function<void()> m_work;
    bool m_busy = false;
    std::optional<QList<MenuEntry>> m_last;
};

class DeviceTreeFixture : public ModelFixture
{
protected:
    enum Sim
    {
        Recorder,      // four channels, native
        Camera,        // one channel, native
        DahuaRecorder, // four channels, the second vendor's dialect
    };

    void SetUp() override
    {
        ModelFixture::SetUp();
        if (HasFatalFailure())
            return;
        logIn();
        if (HasFatalFailure())
            return;
        // The stored groups, the default one among them, as the main window loads them.
        m_gateway->loadDeviceList();
        DevSimConfig config;
        const struct
        {
            int vendor;
            int channels;
            int type;
        } sims[] = {{DevSimDevice::kNative, 4, 0},
                    {DevSimDevice::kNative, 1, 2},
                    {DevSimDevice::kDahua, 4, 0}};
        for (const auto& sim : sims) {
            const std::string n = std::to_string(config.devices.size());
            config.devices.push_back({.vendor = sim.vendor,
                                      .serial = "SN" + n,
                                      .deviceType = sim.type,
                                      .analogChannels = sim.channels,
                                      .users = {{"admin", "pw", false}},
                                      .mac = "00:11:22:33:44:1" + n});
        }
        m_sim = std::make_unique<DevSim>(config);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        for (size_t i = 0; i < config.devices.size(); ++i)
            config.devices[i].port = m_sim->devicePort(int(i));
        m_simConfig = config;
    }

    // Every emulated device away: its connections end and nothing answers on its port.
    void endSim() { m_sim->stop(); }

    // The devices back on the ports the library knows them by.
    testing::AssertionResult startSimAgain()
    {
        m_sim = std::make_unique<DevSim>(m_simConfig);
        std::string error;
        if (m_sim->start(&error))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << error;
    }

    void TearDown() override
    {
        m_panels.clear();
        CFuncWidgetManager::destroyInstance();
        ModelFixture::TearDown();
    }

    int addGroup(const char* name)
    {
        const int group = m_gateway->addGroup(QString::fromLatin1(name));
        EXPECT_GT(group, 0);
        return group;
    }

    int add(int group, Sim sim, const char* name, const char* password = "pw")
    {
        return m_gateway->addDevice(group, false, "127.0.0.1", m_sim->devicePort(sim), QString(),
                                    "admin", password, name,
                                    sim == DahuaRecorder ? OVK_VENDOR_DAHUA : OVK_VENDOR_NATIVE);
    }

    // Adds the device and waits until both trees show it connected with its channels.
    int addConnected(int group, Sim sim, const char* name)
    {
        const int id = add(group, sim, name);
        EXPECT_GT(id, 0);
        const int channels = sim == Camera ? 0 : 4;
        EXPECT_TRUE(settle([&] {
            for (CM::ModelType tree : {CM::DeviceTree, CM::CheckDeviceTree}) {
                QStandardItem* item = m_manager->deviceItem(tree, id);
                if (!item || item->data(CM::ConnectedRole).toInt() != 1 ||
                    item->rowCount() != channels)
                    return false;
            }
            return true;
        })) << name;
        return id;
    }

    // Opens live video of the channel in its own window and waits until the tree shows it.
    void play(int device, int channel, int window, int stream)
    {
        ASSERT_EQ(m_gateway->createPlayWindow(window, 0, 0), 0);
        ASSERT_EQ(m_gateway->startPreview(device, channel, window, stream), 1);
        ASSERT_TRUE(settle([&] {
            QStandardItem* item =
                m_manager->channelItem(CM::DeviceTree, device, channel, CM::ChannelItem);
            return item && item->data(CM::LiveRole).toInt() == 1;
        }));
    }

    CDeviceTreeWidget* panel(int mode)
    {
        m_panels.push_back(std::make_unique<CDeviceTreeWidget>(nullptr, mode));
        CDeviceTreeWidget* p = m_panels.back().get();
        p->resize(180, 600);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p));
        return p;
    }

    static CDeviceTreeView* viewOf(CDeviceTreeWidget* p) { return p->tree()->view(); }

    // A point of the item's row, x pixels right of the row's left edge.
    static QPoint pointOf(CDeviceTreeWidget* p, QStandardItem* item, int x)
    {
        CDeviceTreeView* view = viewOf(p);
        view->expandAll();
        view->scrollTo(item->index());
        const QRect rect = view->visualRect(item->index());
        return {rect.left() + x, rect.center().y()};
    }

    // A point right of the check area, where a click only selects.
    static QPoint onText(CDeviceTreeWidget* p, QStandardItem* item)
    {
        return pointOf(p, item, CDeviceTreeView::kCheckAreaWidth + 15);
    }

    static void click(CDeviceTreeWidget* p, const QPoint& at, Qt::MouseButton button)
    {
        QWidget* viewport = viewOf(p)->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, at, button);
        sendMouse(viewport, QEvent::MouseButtonRelease, at, button);
    }

    static void doubleClick(CDeviceTreeWidget* p, const QPoint& at)
    {
        QWidget* viewport = viewOf(p)->viewport();
        sendMouse(viewport, QEvent::MouseButtonPress, at);
        sendMouse(viewport, QEvent::MouseButtonRelease, at);
        sendMouse(viewport, QEvent::MouseButtonDblClick, at);
        sendMouse(viewport, QEvent::MouseButtonRelease, at);
    }

    // The context menu a right click on the item opens, answered with the entry `choose`.
    std::optional<QList<MenuEntry>> menuOf(CDeviceTreeWidget* p, QStandardItem* item,
                                           const QString& choose = QString())
    {
        m_menus.choose(choose);
        click(p, onText(p, item), Qt::RightButton);
        return m_menus.take();
    }

    QStandardItem* device(CM::ModelType tree, int id) const
    {
        return m_manager->deviceItem(tree, id);
    }

    QStandardItem* channel(CM::ModelType tree, int id, int c) const
    {
        return m_manager->channelItem(tree, id, c, CM::ChannelItem);
    }

    MenuProbe m_menus;
    std::vector<std::unique_ptr<CDeviceTreeWidget>> m_panels;
    DevSimConfig m_simConfig;
};
