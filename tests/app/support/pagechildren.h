// A configuration page's widgets as the page tests find them: by object name, or a command button
// by its text; a missing one is a test failure, not a crash further on.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLatin1String>
#include <QLineEdit>
#include <QStringList>
#include <QToolButton>
#include <gtest/gtest.h>

template <class Widget> Widget* child(QWidget& page, const char* name)
{
    auto* found = page.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

inline QComboBox* combo(QWidget& page, const char* name)
{
    return child<QComboBox>(page, name);
}

inline QCheckBox* box(QWidget& page, const char* name)
{
    return child<QCheckBox>(page, name);
}

inline QLineEdit* edit(QWidget& page, const char* name)
{
    return child<QLineEdit>(page, name);
}

// The page's command button with this text (the skin's name replaces their own).
inline QToolButton* button(QWidget& page, const char* text)
{
    for (QToolButton* found : page.findChildren<QToolButton*>())
        if (found->text() == QLatin1String(text))
            return found;
    ADD_FAILURE() << text;
    return nullptr;
}

// The texts a list offers, in order.
inline QStringList items(const QComboBox* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}
