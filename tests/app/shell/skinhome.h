// A temporary home whose skin is loaded: the built "default" one, or a theme without pictures.
#pragma once

#include "apphome.h"
#include "cappsettings.h"
#include "skin.h"

#include <QApplication>
#include <QString>
#include <gtest/gtest.h>

class SkinHome : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        CAppSettings::resetForTest();
        useTheme(QStringLiteral("default"));
    }

    void TearDown() override
    {
        qApp->setStyleSheet(QString());
        CAppSettings::resetForTest();
    }

    // Loads the theme and sets its style sheet as the program does.
    void useTheme(const QString& theme)
    {
        CAppSettings::setTheme(theme);
        loadSkin();
        qApp->setStyleSheet(skinStyleSheet());
    }

    AppHome m_home;
};
