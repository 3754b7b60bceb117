// Main windows against the real library with the stand-in pages plugged into the page factory;
// each window's LAN search asks loopback only.
#pragma once

#include "capptiming.h"
#include "chomewidget.h"
#include "cmaintab.h"
#include "cmaintabbar.h"
#include "cmodelmanager.h"
#include "culpmainwidget.h"
#include "pagefixture.h"
#include "skin.h"

#include <QToolButton>
#include <memory>

class MainWindowTest : public PageFactoryFixture
{
protected:
    void SetUp() override
    {
        // Every window searches the LAN once: briefly, and only here.
        CAppTiming::instance().lanSearchMs = kSearchMs;
        PageFactoryFixture::SetUp();
        loadSkin();
        plugTestPages();
    }

    void TearDown() override
    {
        m_window.reset();
        CFuncWidgetManager::destroyInstance();
        // The models go after the library, as at the program's end.
        CSqlLogManager::resetForTest();
        CGlobalLogic::destroyInstance();
        CModelManager::destroyInstance();
        PageFactoryFixture::TearDown();
        CAppTiming::instance().lanSearchMs = CAppTiming().lanSearchMs;
    }

    void configure(QSettings& settings) override
    {
        for (const char* layer : {"Native", "Dahua", "Discovery"}) {
            settings.setValue(QString("Search/%1Address").arg(layer), "127.0.0.1");
            settings.setValue(QString("Search/%1Port").arg(layer), m_searchPort);
        }
    }

    static constexpr int kSearchMs = 200;
    // Nobody answers there unless a test starts an emulator first.
    int m_searchPort = 9;

    CULPMainWidget* window()
    {
        if (!m_window)
            m_window = std::make_unique<CULPMainWidget>();
        return m_window.get();
    }

    static QList<int> tabs(CULPMainWidget* window) { return window->tabBar()->tabIds(); }

    static QStringList homeButtons(CULPMainWidget* window)
    {
        QStringList texts;
        for (const QToolButton* button :
             window->homeWidget()->findChildren<QToolButton*>("PannelButton"))
            texts << button->text();
        return texts;
    }

    static sTabInfo record(CULPMainWidget* window, int id)
    {
        return window->tabBar()->tab(id)->info();
    }

    // The size new windows take and their least size, as the global settings give them.
    void setWindowSizes(QSize size, QSize least)
    {
        {
            QSettings settings(m_home.filePath("config.ini"), QSettings::IniFormat);
            settings.setValue("GUI/width", size.width());
            settings.setValue("GUI/height", size.height());
            settings.setValue("GUI/minimizewidth", least.width());
            settings.setValue("GUI/minimizeheight", least.height());
        }
        CAppSettings::resetForTest();
        CAppSettings::load();
    }

    std::unique_ptr<CULPMainWidget> m_window;
};
