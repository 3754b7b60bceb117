// The buttons that show a picture and no text must say what they are: a tool tip for the
// operator's mouse, and the same words as the name assistive tools read.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QWidget>

// Each enabled picture-only button under the widget, shown or not, that lacks its tip or whose
// name is not its tip; a disabled one is a picture the operator cannot act on.
inline QStringList mutePictureButtons(const QWidget* root)
{
    QStringList mute;
    for (const QAbstractButton* button : root->findChildren<QAbstractButton*>()) {
        if (!button->text().trimmed().isEmpty() || !button->isEnabled())
            continue;
        if (button->toolTip().trimmed().isEmpty() || button->accessibleName() != button->toolTip())
            mute << QStringLiteral("%1 \"%2\" in %3: tip \"%4\", name \"%5\"")
                        .arg(QString::fromLatin1(button->metaObject()->className()),
                             button->objectName(),
                             QString::fromLatin1(button->parent()->metaObject()->className()),
                             button->toolTip(), button->accessibleName());
    }
    return mute;
}
